// The container of the password expiration templates, one row per template.
#pragma once

#include <ovk/element.h>

class LocalPolicyPasswordExpirtaionTemplatesElement : public ContainerElement
{
    Q_OBJECT
public:
    LocalPolicyPasswordExpirtaionTemplatesElement(Module &module, AccessPredicate predicate);
    ~LocalPolicyPasswordExpirtaionTemplatesElement() override;

    int columnCount() const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QVariant data(int column, int role) const override;
    // The list page for viewing, the template editor for every other role (creating one).
    ElementWidget *elementWidget(ElementWidgetRole role) const override;
    QString caption() const override;
};
