// Base of the users and groups lists: thirteen columns and the two display variants.
#pragma once

#include <ovk/element.h>

class AbstractContainerElement : public ContainerElement
{
    Q_OBJECT
public:
    AbstractContainerElement(Module &module, AccessPredicate predicate);
    ~AbstractContainerElement() override;

    int columnCount() const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QStringList displayChildrenVariants() const override;
    int availableOperations() const override;
    void performOperation(OperationType operation, ElementData *data, int flag) override;
    QString caption() const override = 0;
};
