// The "Quota management" branch under the local computer.
#pragma once

#include <ovk/element.h>

class GeneralElement : public OrdinaryElement
{
    Q_OBJECT
public:
    GeneralElement(Module &module, AccessPredicate predicate);
    ~GeneralElement() override;

    QVariant data(int column, int role) const override;
    QString caption() const override;
};
