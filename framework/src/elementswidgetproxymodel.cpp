// Sort and filter proxy over a tree node model: hides leading columns and hidden rows.
#include "ovk/elementswidgetproxymodel.h"

#include "ovk/treenode.h"
#include "ovk/treenodemodel.h"

ElementsWidgetProxyModel::ElementsWidgetProxyModel(int hiddenLeadingColumns, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_hiddenLeadingColumns(qMax(0, hiddenLeadingColumns))
{
    setDynamicSortFilter(true);
}

ElementsWidgetProxyModel::~ElementsWidgetProxyModel() = default;

int ElementsWidgetProxyModel::hiddenLeadingColumns() const
{
    return m_hiddenLeadingColumns;
}

TreeNode *ElementsWidgetProxyModel::treeNode(const QModelIndex &proxyIndex) const
{
    if (!proxyIndex.isValid() || proxyIndex.model() != this)
        return nullptr;
    return treeNodeOf(mapToSource(proxyIndex));
}

TreeNode *ElementsWidgetProxyModel::treeNodeOf(const QModelIndex &index)
{
    QModelIndex current = index;
    while (current.isValid()) {
        const QAbstractItemModel *model = current.model();
        if (auto *proxy = qobject_cast<const QAbstractProxyModel *>(model)) {
            current = proxy->mapToSource(current);
            continue;
        }
        if (auto *nodes = qobject_cast<const TreeNodeModel *>(model))
            return nodes->treeNode(current);
        return nullptr;
    }
    return nullptr;
}

QVariant ElementsWidgetProxyModel::data(const QModelIndex &index, int role) const
{
    const QVariant value = QSortFilterProxyModel::data(index, role);
    if (role != Qt::DecorationRole || index.column() != 0 || value.isValid()
        || m_hiddenLeadingColumns == 0 || !sourceModel())
        return value;
    // Rows answer their icon in source column 0, which may be hidden here.
    const QModelIndex source = mapToSource(index);
    return source.isValid() ? source.sibling(source.row(), 0).data(Qt::DecorationRole) : value;
}

bool ElementsWidgetProxyModel::filterAcceptsColumn(int sourceColumn, const QModelIndex &) const
{
    return sourceColumn >= m_hiddenLeadingColumns;
}

bool ElementsWidgetProxyModel::filterAcceptsRow(int sourceRow,
                                                const QModelIndex &sourceParent) const
{
    if (!sourceModel())
        return false;
    TreeNode *node = treeNodeOf(sourceModel()->index(sourceRow, 0, sourceParent));
    if (node && (node->treeNodeSpecialFlags() & TreeNode::HiddenNodeFlag))
        return false;
    return QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
}

bool ElementsWidgetProxyModel::lessThan(const QModelIndex &sourceLeft,
                                        const QModelIndex &sourceRight) const
{
    // Sorting tens of thousands of rows compares their texts several hundred thousand times:
    // compare two texts in place instead of copying them out of their variants.
    const QVariant left = sourceLeft.data(sortRole());
    if (left.userType() == QMetaType::QString) {
        const QVariant right = sourceRight.data(sortRole());
        if (right.userType() == QMetaType::QString) {
            const QString &leftText = *static_cast<const QString *>(left.constData());
            const QString &rightText = *static_cast<const QString *>(right.constData());
            return isSortLocaleAware() ? leftText.localeAwareCompare(rightText) < 0
                                       : leftText.compare(rightText, sortCaseSensitivity()) < 0;
        }
    }
    return QSortFilterProxyModel::lessThan(sourceLeft, sourceRight);
}
