// A node of the console tree.
#include "ovk/treenode.h"

#include "ovk/frameworknotifier.h"

// The notifier hears of every node's changes from the node itself: three connections for each
// of tens of thousands of rows cost more than the rows.
TreeNode::TreeNode() = default;

TreeNode::~TreeNode()
{
    leaveTree();
    // Nobody shows the children any more: detach them quietly, then delete them.
    const QList<TreeNode *> children = m_children;
    m_children.clear();
    for (TreeNode *child : children) {
        // Without a parent the child's destructor skips detachChild(), which would signal row
        // removals and search a list already emptied.
        child->m_parent = nullptr;
        delete child;
    }
}

// Announces the subtree first and cuts the link to the parent afterwards, so receivers still find
// the node in its place. A second call does nothing more: m_leftTree silences the notice and the
// parent is already null.
void TreeNode::leaveTree()
{
    if (!m_leftTree)
        noticeDestruction();
    if (m_parent)
        m_parent->detachChild(this);
}

void TreeNode::noticeDestruction()
{
    // Set before the signal, so that a receiver which triggers leaveTree() again does not cause a
    // second notice. Children that have already announced themselves are skipped below.
    m_leftTree = true;
    emit FrameworkNotifier::instance()->nodeAboutToBeDestroyed(this);
    for (TreeNode *child : qAsConst(m_children)) {
        if (!child->m_leftTree)
            child->noticeDestruction();
    }
}

void TreeNode::detachChild(TreeNode *child)
{
    // -1 stands for a node that is not a child of this one; nothing is signalled or changed then.
    const int index = child->m_parent == this ? child->row() : -1;
    if (index < 0)
        return;
    FrameworkNotifier *notifier = FrameworkNotifier::instance();
    // The list may change only between this signal and childrenRemoved(): models turn the pair
    // into beginRemoveRows() and endRemoveRows().
    emit notifier->childrenAboutToBeRemoved(this, index, index);
    m_children.removeAt(index);
    child->m_parent = nullptr;
    child->m_row = -1;
    // Later siblings move up by one: removing row 1 of four gives the former rows 2 and 3 the
    // numbers 1 and 2.
    for (int row = index; row < m_children.size(); ++row)
        m_children.at(row)->m_row = row;
    emit notifier->childrenRemoved(this, index, index);
}

QString TreeNode::id() const
{
    return m_id;
}

void TreeNode::setId(const QString &id)
{
    m_id = id;
}

QString TreeNode::parentId() const
{
    return m_parentId;
}

void TreeNode::setParentId(const QString &parentId)
{
    m_parentId = parentId;
}

int TreeNode::level() const
{
    return m_level;
}

void TreeNode::setLevel(int level)
{
    m_level = level;
}

QString TreeNode::title() const
{
    return m_title;
}

void TreeNode::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    emitNodeDataChanged();
}

TreeNode *TreeNode::parentNode() const
{
    return m_parent;
}

int TreeNode::childCount() const
{
    return m_children.size();
}

TreeNode *TreeNode::child(int row) const
{
    // A row out of range yields null.
    return m_children.value(row, nullptr);
}

int TreeNode::row() const
{
    if (!m_parent)
        return -1;
    // m_row is only a remembered position. It is checked against the parent's list in constant
    // time, and the linear search runs just when it does not match; value() makes an out-of-range
    // number a mismatch too.
    if (m_parent->m_children.value(m_row) != this)
        m_row = m_parent->m_children.indexOf(const_cast<TreeNode *>(this));
    return m_row;
}

// Depth first: each child is followed directly by its own descendants. The node itself is not in
// the list.
QList<TreeNode *> TreeNode::allChildNodes() const
{
    QList<TreeNode *> result;
    for (TreeNode *child : m_children) {
        result.append(child);
        result.append(child->allChildNodes());
    }
    return result;
}

void TreeNode::append(TreeNode *child)
{
    if (!child)
        return;
    append(QList<TreeNode *>{child});
}

void TreeNode::append(const QList<TreeNode *> &children)
{
    // A child listed twice goes in once. The accepted children carry a mark while the list is
    // read: a set of them would cost an allocation per row.
    QList<TreeNode *> accepted;
    accepted.reserve(children.size());
    for (TreeNode *child : children) {
        if (!child || child == this || child->m_beingAppended)
            continue;
        // A child may come from another parent or from this one; either way it leaves its old
        // place with the usual removal signals.
        if (child->m_parent)
            child->m_parent->detachChild(child);
        child->m_beingAppended = true;
        accepted.append(child);
    }
    // The marks go before the insertion is signalled, so an append() made by a receiver is not
    // refused.
    for (TreeNode *child : qAsConst(accepted))
        child->m_beingAppended = false;
    if (accepted.isEmpty())
        return;
    FrameworkNotifier *notifier = FrameworkNotifier::instance();
    // Read only after the detaching above, which may have shortened this very list. With children
    // A, B, C, append(A) first leaves B, C, then inserts at row 2 and ends as B, C, A.
    const int first = m_children.size();
    const int last = first + accepted.size() - 1;
    emit notifier->childrenAboutToBeInserted(this, first, last);
    m_children.reserve(m_children.size() + accepted.size());
    for (TreeNode *child : qAsConst(accepted)) {
        child->m_parent = this;
        // The size before the append is the new child's row.
        child->m_row = m_children.size();
        m_children.append(child);
    }
    emit notifier->childrenInserted(this, first, last);
}

void TreeNode::clearDelete()
{
    if (m_children.isEmpty())
        return;
    FrameworkNotifier *notifier = FrameworkNotifier::instance();
    const int last = m_children.size() - 1;
    // One removal covers all rows, instead of one signal pair per child.
    emit notifier->childrenAboutToBeRemoved(this, 0, last);
    const QList<TreeNode *> children = m_children;
    m_children.clear();
    for (TreeNode *child : children) {
        child->m_parent = nullptr;
        child->m_row = -1;
    }
    emit notifier->childrenRemoved(this, 0, last);
    // Deleted only after childrenRemoved(), when models have dropped the rows. Each child has no
    // parent by now, so its destructor signals its destruction but no further row removal.
    for (TreeNode *child : children)
        delete child;
}

QVariant TreeNode::data(int column, int role) const
{
    if (column == 0 && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
        return m_title;
    return QVariant();
}

int TreeNode::columnCount() const
{
    return 1;
}

QVariant TreeNode::headerData(int, Qt::Orientation, int) const
{
    return QVariant();
}

int TreeNode::treeNodeSpecialFlags() const
{
    return 0;
}

bool TreeNode::canFetchMore() const
{
    return false;
}

void TreeNode::emitNodeDataChanged()
{
    // The notifier serves listeners that follow every node, such as the models; the node's own
    // signal serves those connected to this node alone.
    emit FrameworkNotifier::instance()->nodeDataChanged(this);
    emit nodeDataChanged(this);
}

void TreeNode::emitNodeChildsDataChanged()
{
    emit FrameworkNotifier::instance()->nodeChildsDataChanged(this);
    emit nodeChildsDataChanged(this);
}

void TreeNode::emitSetCurrentNode()
{
    emit FrameworkNotifier::instance()->setCurrentNodeRequested(this);
    emit setCurrentNodeRequested(this);
}
