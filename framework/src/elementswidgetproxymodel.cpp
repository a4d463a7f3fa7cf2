// Sort and filter proxy over a tree node model: hides leading columns and hidden rows.
#include "ovk/elementswidgetproxymodel.h"

#include "ovk/treenode.h"
#include "ovk/treenodemodel.h"

// Filters a tree node model by dropping a number of leading columns and the rows whose node is
// flagged as hidden, then applying Qt's usual row filter. It also maps view indexes back to tree
// nodes and fetches the row icon from the first source column when that column is hidden. A
// negative column count is treated as zero.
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

// Refuses indexes of other models, since mapToSource() accepts just this proxy's own.
TreeNode *ElementsWidgetProxyModel::treeNode(const QModelIndex &proxyIndex) const
{
    if (!proxyIndex.isValid() || proxyIndex.model() != this)
        return nullptr;
    return treeNodeOf(mapToSource(proxyIndex));
}

// Works for an index of this proxy, of a stack of proxies or of the node model itself. It unwraps
// one proxy per turn until it reaches a TreeNodeModel; an invalid index or another kind of model
// gives null.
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

// With one hidden column, proxy column 0 is source column 1, which may have no icon. The icon is
// then read from source column 0 of the same row. An icon that the cell supplies itself wins.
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
    // With 2 hidden columns, source columns 0 and 1 are refused and source column 2 becomes proxy
    // column 0.
    return sourceColumn >= m_hiddenLeadingColumns;
}

bool ElementsWidgetProxyModel::filterAcceptsRow(int sourceRow,
                                                const QModelIndex &sourceParent) const
{
    const QAbstractItemModel *source = sourceModel();
    if (!source)
        return false;
    // Asked once for every row of a long list: a tree node model names its node directly.
    const QModelIndex index = source->index(sourceRow, 0, sourceParent);
    TreeNode *node = m_keepSortKeys && index.isValid()
                         ? static_cast<const TreeNodeModel *>(source)->treeNode(index)
                         : treeNodeOf(index);
    if (node && (node->treeNodeSpecialFlags() & TreeNode::HiddenNodeFlag))
        return false;
    return QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
}

void ElementsWidgetProxyModel::setSourceModel(QAbstractItemModel *model)
{
    for (const QMetaObject::Connection &connection : qAsConst(m_sourceConnections))
        disconnect(connection);
    m_sourceConnections.clear();
    forgetSortKeys();
    // Node pointers name rows only in a tree node model.
    m_keepSortKeys = qobject_cast<TreeNodeModel *>(model) != nullptr;
    if (model) {
        // Connected before the proxy's own handlers, which sort with the keys: a removed row's
        // node may be freed and its address reused by a new row.
        const auto forget = [this] {
            forgetSortKeys();
        };
        m_sourceConnections = {
            connect(model, &QAbstractItemModel::dataChanged, this, forget),
            connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, forget),
            connect(model, &QAbstractItemModel::rowsInserted, this, forget),
            connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, forget),
            connect(model, &QAbstractItemModel::rowsRemoved, this, forget),
            connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this, forget),
            connect(model, &QAbstractItemModel::rowsMoved, this, forget),
            connect(model, &QAbstractItemModel::columnsAboutToBeInserted, this, forget),
            connect(model, &QAbstractItemModel::columnsInserted, this, forget),
            connect(model, &QAbstractItemModel::columnsAboutToBeRemoved, this, forget),
            connect(model, &QAbstractItemModel::columnsRemoved, this, forget),
            connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, forget),
            connect(model, &QAbstractItemModel::layoutChanged, this, forget),
            connect(model, &QAbstractItemModel::modelAboutToBeReset, this, forget),
            connect(model, &QAbstractItemModel::modelReset, this, forget),
        };
    }
    QSortFilterProxyModel::setSourceModel(model);
}

void ElementsWidgetProxyModel::sort(int column, Qt::SortOrder order)
{
    // An explicit sort reads every row afresh.
    forgetSortKeys();
    QSortFilterProxyModel::sort(column, order);
}

void ElementsWidgetProxyModel::forgetSortKeys() const
{
    std::vector<SortKey>().swap(m_sortKeys);
}

inline const ElementsWidgetProxyModel::SortKey *
ElementsWidgetProxyModel::keptSortKey(const QModelIndex &sourceIndex) const
{
    // A row's place is its source row; the node tells whether the key was read from this row
    // or from the same row of another parent.
    const size_t row = size_t(sourceIndex.row());
    if (row < m_sortKeys.size() && m_sortKeys[row].node == sourceIndex.internalPointer())
        return &m_sortKeys[row];
    return nullptr;
}

const ElementsWidgetProxyModel::SortKey &
ElementsWidgetProxyModel::readSortKey(const QModelIndex &sourceIndex) const
{
    const size_t row = size_t(sourceIndex.row());
    if (m_sortKeys.empty()) {
        // The keys never outlive the work in hand: a row may change without telling.
        QMetaObject::invokeMethod(
            const_cast<ElementsWidgetProxyModel *>(this), [this] { forgetSortKeys(); },
            Qt::QueuedConnection);
    }
    QVariant value = sourceIndex.data(m_sortKeysRole);
    if (row >= m_sortKeys.size()) {
        const int siblings = sourceIndex.model()->rowCount(sourceIndex.parent());
        m_sortKeys.resize(qMax(size_t(siblings), row + 1));
    }
    SortKey &key = m_sortKeys[row];
    key.node = sourceIndex.internalPointer();
    key.isText = value.userType() == QMetaType::QString;
    key.text = key.isText ? value.toString() : QString();
    key.value = std::move(value);
    return key;
}

bool ElementsWidgetProxyModel::lessThan(const QModelIndex &sourceLeft,
                                        const QModelIndex &sourceRight) const
{
    // Sorting tens of thousands of rows compares them several hundred thousand times: each
    // row's value is read once, and two texts are compared in place.
    if (!m_keepSortKeys || !sourceLeft.internalPointer() || !sourceRight.internalPointer())
        return QSortFilterProxyModel::lessThan(sourceLeft, sourceRight);
    if (m_sortKeysRole != sortRole() || m_sortKeysColumn != sourceLeft.column()) {
        forgetSortKeys();
        m_sortKeysRole = sortRole();
        m_sortKeysColumn = sourceLeft.column();
    }
    if (sourceRight.column() != m_sortKeysColumn)
        return QSortFilterProxyModel::lessThan(sourceLeft, sourceRight);
    const SortKey *left = keptSortKey(sourceLeft);
    if (!left)
        left = &readSortKey(sourceLeft);
    const SortKey *right = keptSortKey(sourceRight);
    if (!right) {
        right = &readSortKey(sourceRight);
        // Reading the right row may have grown the table or made the proxy forget every key:
        // the left key is looked up again.
        left = keptSortKey(sourceLeft);
        if (!left)
            return QSortFilterProxyModel::lessThan(sourceLeft, sourceRight);
    }
    if (!left->isText || !right->isText)
        return QSortFilterProxyModel::lessThan(sourceLeft, sourceRight);
    return isSortLocaleAware() ? left->text.localeAwareCompare(right->text) < 0
                               : left->text.compare(right->text, sortCaseSensitivity()) < 0;
}
