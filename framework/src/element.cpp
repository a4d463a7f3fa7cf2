// Elements and their three bases.
#include "ovk/element.h"

#include "ovk/elementdata.h"
#include "ovk/elementwidget.h"
#include "ovk/module.h"

// Constructing an element does not enter it in the module's elementNodes(); whoever creates it
// does that separately.
Element::Element(Module &module, AccessPredicate predicate)
    : m_module(&module)
    , m_predicate(predicate)
{}

Element::~Element()
{
    // Models and pages let go of the node while it is still an element.
    leaveTree();
    // Taking the node off the list keeps ~Module from deleting it a second time. When ~Module
    // itself is deleting it, takeLast() has already removed it and nothing is found here.
    if (m_module)
        m_module->elementNodes().removeAll(this);
    delete m_data;
    m_data = nullptr;
}

QString Element::elementType() const
{
    return m_elementType;
}

void Element::setElementType(const QString &elementType)
{
    m_elementType = elementType;
}

int Element::contextType() const
{
    return ElementContextType;
}

Element *Element::elementContext() const
{
    return const_cast<Element *>(this);
}

Module *Element::module() const
{
    return m_module.data();
}

// The predicate is asked on every call, so the answer may change between calls. Without a
// predicate, or once the module is gone, the element is read-only.
bool Element::isEditable() const
{
    return m_predicate && m_module && m_predicate(*m_module);
}

ElementData *Element::elementData() const
{
    return m_data;
}

// The element owns its data: a new pointer replaces and deletes the old one, and null just clears
// it.
void Element::setElementData(ElementData *data)
{
    // Setting the same pointer again must stop here, or the data would be deleted and then kept as
    // a dangling pointer.
    if (data == m_data)
        return;
    delete m_data;
    m_data = data;
}

int Element::displayChildrenVariant() const
{
    return m_displayChildrenVariant;
}

void Element::setDisplayChildrenVariant(int variant)
{
    m_displayChildrenVariant = variant;
}

QVariant Element::data(int column, int role) const
{
    return TreeNode::data(column, role);
}

QString Element::caption() const
{
    return title();
}

int Element::availableOperations() const
{
    return 0;
}

void Element::performOperation(OperationType operation, ElementData *data, int flag)
{
    if (m_module)
        m_module->performOperation(this, operation, data, flag);
}

// Only the view/edit role is answered, with the module's page for this element type.
// CreateElementWidgetRole gives null here, which keeps Create disabled on a list page.
ElementWidget *Element::elementWidget(ElementWidgetRole role) const
{
    if (role != ViewEditElementWidgetRole || !m_module)
        return nullptr;
    return m_module->elementWidget(elementType());
}

QStringList Element::displayChildrenVariants() const
{
    return QStringList();
}

OrdinaryElement::OrdinaryElement(Module &module, AccessPredicate predicate)
    : Element(module, predicate)
{}

OrdinaryElement::~OrdinaryElement()
{
    // Leaving already here lets whoever reacts still see an OrdinaryElement; in ~Element the
    // object's dynamic type has shrunk to Element.
    leaveTree();
}

int OrdinaryElement::availableOperations() const
{
    int operations = ReadOperation | UpdateOperation;
    // Delete depends on the current parent: under a ContainerElement the row can be deleted, under
    // another node or at the top it can only be read and updated.
    if (qobject_cast<ContainerElement *>(parentNode()))
        operations |= DeleteOperation;
    return operations;
}

ContainerElement::ContainerElement(Module &module, AccessPredicate predicate)
    : Element(module, predicate)
{}

ContainerElement::~ContainerElement()
{
    leaveTree();
}

int ContainerElement::availableOperations() const
{
    return ReadChildrenOperation | CreateOperation;
}

bool ContainerElement::canFetchMore() const
{
    return !m_fetchRequested;
}

void ContainerElement::performOperation(OperationType operation, ElementData *data, int flag)
{
    // Set before forwarding, so that a canFetchMore() call made while the request is being handled
    // already answers false.
    if (operation == ReadChildrenOperation)
        m_fetchRequested = true;
    Element::performOperation(operation, data, flag);
}

SupplementElement::SupplementElement(Module &module, AccessPredicate predicate)
    : Element(module, predicate)
{}

SupplementElement::~SupplementElement()
{
    leaveTree();
}

int SupplementElement::availableOperations() const
{
    return ReadOperation | UpdateOperation;
}
