// An item model over a subtree of the console tree.
#include "ovk/treenodemodel.h"

#include "ovk/codes.h"
#include "ovk/element.h"
#include "ovk/frameworknotifier.h"
#include "ovk/treenode.h"

// Presents the nodes below a root as rows of a Qt item model without copying them: each index
// carries its node's pointer, and treeNode() reads it back. The root has no row of its own; the
// invalid index stands for it. Changes come from the shared FrameworkNotifier, which reports nodes
// of other trees too, so the slots first test whether a node concerns this root. Insertions and
// removals arrive as pairs of signals, and the pending lists carry the decision made at the first
// signal to the second.
TreeNodeModel::TreeNodeModel(QObject *parent)
    : QAbstractItemModel(parent)
{
    FrameworkNotifier *notifier = FrameworkNotifier::instance();
    connect(notifier, &FrameworkNotifier::childrenAboutToBeInserted, this,
            &TreeNodeModel::aboutToInsert);
    connect(notifier, &FrameworkNotifier::childrenInserted, this, &TreeNodeModel::inserted);
    connect(notifier, &FrameworkNotifier::childrenAboutToBeRemoved, this,
            &TreeNodeModel::aboutToRemove);
    connect(notifier, &FrameworkNotifier::childrenRemoved, this, &TreeNodeModel::removed);
    connect(notifier, &FrameworkNotifier::nodeAboutToBeDestroyed, this,
            &TreeNodeModel::nodeAboutToBeDestroyed);
    connect(notifier, &FrameworkNotifier::nodeDataChanged, this, &TreeNodeModel::nodeDataChanged);
    connect(notifier, &FrameworkNotifier::nodeChildsDataChanged, this,
            &TreeNodeModel::nodeChildsDataChanged);
}

TreeNodeModel::~TreeNodeModel() = default;

void TreeNodeModel::setRootNode(TreeNode *root)
{
    beginResetModel();
    m_root = root;
    endResetModel();
}

TreeNode *TreeNodeModel::rootNode() const
{
    return m_root.data();
}

TreeNode *TreeNodeModel::treeNode(const QModelIndex &index) const
{
    if (!index.isValid())
        return m_root.data();
    // An index of another model, a proxy for instance, holds a different internal pointer, which
    // must not be read as a node.
    if (index.model() != this)
        return nullptr;
    return static_cast<TreeNode *>(index.internalPointer());
}

// The invalid index is returned for the root as well as for nodes outside the subtree; callers
// that must tell them apart ask isShown() first.
QModelIndex TreeNodeModel::indexOf(TreeNode *node, int column) const
{
    if (!node || node == m_root || !isShown(node))
        return QModelIndex();
    return createIndex(node->row(), column, node);
}

QModelIndex TreeNodeModel::index(int row, int column, const QModelIndex &parent) const
{
    // Asked for twice per comparison when a proxy sorts the rows: the children are read in
    // place, and the first column always exists (see columnCount()).
    TreeNode *root = m_root.data();
    TreeNode *parentNode = parent.isValid() ? treeNode(parent) : root;
    if (!parentNode || row < 0 || column < 0)
        return QModelIndex();
    const QList<TreeNode *> &children = parentNode->childNodes();
    if (row >= children.size() || (column > 0 && (!root || column >= root->columnCount())))
        return QModelIndex();
    return createIndex(row, column, children.at(row));
}

QModelIndex TreeNodeModel::parent(const QModelIndex &child) const
{
    TreeNode *node = child.isValid() ? treeNode(child) : nullptr;
    if (!node)
        return QModelIndex();
    TreeNode *parentNode = node->parentNode();
    // Top-level rows have the invalid index as parent, because the root is not a row.
    if (!parentNode || parentNode == m_root)
        return QModelIndex();
    // Parents are always given in column 0, the only column under which rowCount() reports
    // children.
    return createIndex(parentNode->row(), 0, parentNode);
}

int TreeNodeModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    TreeNode *node = treeNode(parent);
    return node ? node->childCount() : 0;
}

int TreeNodeModel::columnCount(const QModelIndex &) const
{
    // One count for the whole model, also before any row exists.
    return m_root ? qMax(1, m_root->columnCount()) : 1;
}

QVariant TreeNodeModel::data(const QModelIndex &index, int role) const
{
    TreeNode *node = index.isValid() ? treeNode(index) : nullptr;
    if (!node)
        return QVariant();
    if (role == Qt::DecorationRole && index.column() == 0) {
        // An element's own icon role takes precedence over the ordinary decoration.
        const QVariant icon = node->data(0, ElementIconRole);
        return icon.isValid() ? icon : node->data(0, Qt::DecorationRole);
    }
    return node->data(index.column(), role);
}

QVariant TreeNodeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return m_root ? m_root->headerData(section, orientation, role) : QVariant();
}

Qt::ItemFlags TreeNodeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

bool TreeNodeModel::hasChildren(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return false;
    TreeNode *node = treeNode(parent);
    // A node whose children are not read yet counts as having some, so a view offers to expand it
    // and fetchMore() gets its chance.
    return node && (node->childCount() > 0 || node->canFetchMore());
}

bool TreeNodeModel::canFetchMore(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return false;
    TreeNode *node = treeNode(parent);
    return node && node->canFetchMore();
}

void TreeNodeModel::fetchMore(const QModelIndex &parent)
{
    if (parent.column() > 0)
        return;
    auto *element = qobject_cast<Element *>(treeNode(parent));
    // Only starts the operation; child rows show up through the notifier's insertion signals when
    // nodes are appended.
    if (element && element->canFetchMore())
        element->performOperation(ReadChildrenOperation, nullptr, 0);
}

// Climbs from the node towards the top, so the cost is its depth. The root itself counts as shown.
bool TreeNodeModel::isShown(TreeNode *node) const
{
    if (!m_root)
        return false;
    for (TreeNode *current = node; current; current = current->parentNode()) {
        if (current == m_root)
            return true;
    }
    return false;
}

// The opposite climb to isShown(): it starts at the root and looks for the node above it.
bool TreeNodeModel::isRootOrAncestorOfRoot(TreeNode *node) const
{
    for (TreeNode *current = m_root.data(); current; current = current->parentNode()) {
        if (current == node)
            return true;
    }
    return false;
}

void TreeNodeModel::aboutToInsert(TreeNode *parent, int first, int last)
{
    const bool shown = isShown(parent);
    // A false entry is stored too, so that every later inserted() takes the answer of its own
    // pair. For a change in another tree, false goes in, comes out again, and endInsertRows() is
    // not called.
    m_pendingInserts.append(shown);
    if (shown)
        beginInsertRows(indexOf(parent), first, last);
}

void TreeNodeModel::inserted()
{
    // The last entry comes off first, so nested insertions pair up from the inside. The list is
    // empty if the model was connected between the two signals.
    if (!m_pendingInserts.isEmpty() && m_pendingInserts.takeLast())
        endInsertRows();
}

// Keeps its answers apart from those for insertions, since the two kinds of change may be nested
// in each other.
void TreeNodeModel::aboutToRemove(TreeNode *parent, int first, int last)
{
    const bool shown = isShown(parent);
    m_pendingRemovals.append(shown);
    if (shown)
        beginRemoveRows(indexOf(parent), first, last);
}

void TreeNodeModel::removed()
{
    if (!m_pendingRemovals.isEmpty() && m_pendingRemovals.takeLast())
        endRemoveRows();
}

void TreeNodeModel::nodeAboutToBeDestroyed(TreeNode *node)
{
    // Deleting an ancestor takes the root with it, so both cases empty the model. Nodes below the
    // root need nothing here: their rows go through the removal signals.
    if (!m_root || !isRootOrAncestorOfRoot(node))
        return;
    beginResetModel();
    m_root = nullptr;
    endResetModel();
}

void TreeNodeModel::nodeDataChanged(TreeNode *node)
{
    // The root has no row that could be repainted.
    if (!node || node == m_root || !isShown(node))
        return;
    emit dataChanged(indexOf(node, 0), indexOf(node, columnCount() - 1));
}

void TreeNodeModel::nodeChildsDataChanged(TreeNode *node)
{
    // Without children there is no last row, and the range below would have no valid corner.
    if (!node || !isShown(node) || node->childCount() == 0)
        return;
    const QModelIndex parentIndex = indexOf(node);
    // Covers all direct children: with five rows and three columns it runs from (0, 0) to (4, 2).
    emit dataChanged(index(0, 0, parentIndex),
                     index(node->childCount() - 1, columnCount() - 1, parentIndex));
}
