// An item model over a subtree of the console tree.
#pragma once

#include "ovkcommon_export.h"

#include <QAbstractItemModel>
#include <QList>
#include <QPointer>

// Presents the nodes below a chosen root as rows and columns of a Qt item model. Structure changes
// come in as pairs of calls, one before and one after the change, because Qt requires the begin
// and end notifications of a model to match.
class TreeNode;

// The root is a movable starting point, so one tree can be shown by several models with different
// roots.
class OVK_COMMON_EXPORT TreeNodeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit TreeNodeModel(QObject *parent = nullptr);
    ~TreeNodeModel() override;

    void setRootNode(TreeNode *root);
    TreeNode *rootNode() const;
    TreeNode *treeNode(const QModelIndex &index) const;
    QModelIndex indexOf(TreeNode *node, int column = 0) const;

    QModelIndex index(int row, int column,
                      const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Qt views ask this when deciding whether to draw an expander, separately from rowCount().
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    bool isShown(TreeNode *node) const;
    bool isRootOrAncestorOfRoot(TreeNode *node) const;
    void aboutToInsert(TreeNode *parent, int first, int last);
    // Takes no arguments, so what it needs to know about the change must have been noted by
    // aboutToInsert().
    void inserted();
    void aboutToRemove(TreeNode *parent, int first, int last);
    void removed();
    void nodeAboutToBeDestroyed(TreeNode *node);
    void nodeDataChanged(TreeNode *node);
    void nodeChildsDataChanged(TreeNode *node);

    // Becomes null by itself when the root node is destroyed.
    QPointer<TreeNode> m_root;
    // One entry per structure change in progress: whether this model announced it.
    QList<bool> m_pendingInserts;
    // Kept apart from the inserts, so a removal is matched with its own announcement.
    QList<bool> m_pendingRemovals;
};
