// The tree view of console elements; reports the focused and the selected element.
#include "ovk/elementtreeview.h"

#include "ovk/element.h"
#include "ovk/elementswidgetproxymodel.h"

#include <QHeaderView>

ElementTreeView::ElementTreeView(QWidget *parent)
    : QTreeView(parent)
{
    setContextMenuPolicy(Qt::CustomContextMenu);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows are one line each; without this the view measures every row of a long list.
    setUniformRowHeights(true);
    header()->setSortIndicator(0, Qt::AscendingOrder);
}

ElementTreeView::~ElementTreeView() = default;

// Null for an invalid index and for a node that is not an element.
Element *ElementTreeView::elementAt(const QModelIndex &index) const
{
    return qobject_cast<Element *>(ElementsWidgetProxyModel::treeNodeOf(index));
}

void ElementTreeView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // The base class goes first, so the view is up to date when listeners run.
    QTreeView::currentChanged(current, previous);
    emit elementContextOperationChangedFocused(elementAt(current));
}

void ElementTreeView::selectionChanged(const QItemSelection &selected,
                                       const QItemSelection &deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    // Asks for the full selection, as the arguments hold just the difference to the previous one.
    const QModelIndexList indexes
        = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    // The indexes belong to a single row, so the first is enough. An empty selection is reported
    // as null.
    emit elementContextOperationChangedSelected(indexes.isEmpty() ? nullptr
                                                                  : elementAt(indexes.first()));
}
