// Elements: tree nodes owned by a module, with operations routed to that module.
#pragma once

#include "codes.h"
#include "contextoperation.h"
#include "treenode.h"

#include <QPointer>
#include <QStringList>

// Joins a place in the tree with an operation context, so the same object can be shown by a model
// and handed to a module as the target of an operation. The subclasses differ in the operations
// they offer, and the container also takes part in fetching its children. An element refers to its
// module without owning it.
class ElementData;
class ElementWidget;

class OVK_COMMON_EXPORT Element : public TreeNode, public ContextOperation
{
    Q_OBJECT
public:
    Element(Module &module, AccessPredicate predicate);
    ~Element() override;

    QString elementType() const;
    void setElementType(const QString &elementType);

    int contextType() const override;
    Element *elementContext() const override;
    Module *module() const override;
    bool isEditable() const;

    ElementData *elementData() const;
    // Takes the record over and deletes the one held before.
    virtual void setElementData(ElementData *data);

    int displayChildrenVariant() const;
    void setDisplayChildrenVariant(int variant);

    QVariant data(int column, int role) const override;
    virtual QString caption() const;
    // The operation codes are separate bits, so one int can hold several: read and update give 32
    // + 64 = 96.
    virtual int availableOperations() const;
    virtual void performOperation(OperationType operation, ElementData *data, int flag);
    virtual ElementWidget *elementWidget(ElementWidgetRole role) const;
    virtual QStringList displayChildrenVariants() const;

private:
    // Turns null when the module is destroyed, so an element that outlives it holds no dangling
    // pointer.
    QPointer<Module> m_module;
    AccessPredicate m_predicate = nullptr;
    QString m_elementType;
    ElementData *m_data = nullptr;
    int m_displayChildrenVariant = 0;
};

class OVK_COMMON_EXPORT OrdinaryElement : public Element
{
    Q_OBJECT
public:
    OrdinaryElement(Module &module, AccessPredicate predicate);
    ~OrdinaryElement() override;
    int availableOperations() const override;
};

class OVK_COMMON_EXPORT ContainerElement : public Element
{
    Q_OBJECT
public:
    ContainerElement(Module &module, AccessPredicate predicate);
    ~ContainerElement() override;
    int availableOperations() const override;
    bool canFetchMore() const override;
    void performOperation(OperationType operation, ElementData *data, int flag) override;

private:
    // canFetchMore is const and cannot change this flag; performOperation can.
    bool m_fetchRequested = false;
};

class OVK_COMMON_EXPORT SupplementElement : public Element
{
    Q_OBJECT
public:
    SupplementElement(Module &module, AccessPredicate predicate);
    ~SupplementElement() override;
    int availableOperations() const override;
};
