// A page that lists the children of a container element.
#include "ovk/listelementwidget.h"

#include "ovk/element.h"
#include "ovk/treenodemodel.h"

// Shows the children of its element through a tree node model that the page owns as its Qt parent.
// The type given here is the key by which Module::elementWidget() finds the page.
ListElementWidget::ListElementWidget(const QString &type, Module &module, AccessPredicate predicate,
                                     QWidget *parent)
    : ElementWidget(module, predicate, parent)
    , m_treeNodeModel(new TreeNodeModel(this))
{
    elementType = type;
}

ListElementWidget::~ListElementWidget() = default;

TreeNodeModel *ListElementWidget::treeNodeModel() const
{
    return m_treeNodeModel;
}

void ListElementWidget::read()
{
    // Sets the root once. Later reads leave the model alone, which keeps its indexes valid.
    if (role == ViewEditElementWidgetRole && element && !m_treeNodeModel->rootNode())
        m_treeNodeModel->setRootNode(element);
}
