// A dialog that lets the user choose one row of a subtree.
#pragma once

#include "ovkcommon_export.h"

#include <QDialog>
#include <QSet>

// Shows a tree through a proxy and gives back the chosen node. The columns that count for a choice
// are kept as a set, so their order and repeats do not matter.
class ElementTreeView;
class ElementsWidgetProxyModel;
class QAbstractItemModel;
class QDialogButtonBox;
class TreeNode;
class TreeNodeModel;

class OVK_COMMON_EXPORT SingleChoiceDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SingleChoiceDialog(QWidget *parent = nullptr);
    ~SingleChoiceDialog() override;

    QAbstractItemModel *model() const;
    void setAcceptColumns(const QSet<int> &columns);
    QSet<int> acceptColumns() const;
    // Returns a plain pointer to a node of the tree, not a copy.
    TreeNode *choosenTreeNode() const;
    void selectNode(TreeNode *node);
    ElementTreeView *treeView() const;

private:
    void applyColumns();
    void activateIndex(const QModelIndex &index);

    TreeNodeModel *m_model = nullptr;
    ElementsWidgetProxyModel *m_proxy = nullptr;
    ElementTreeView *_treeView = nullptr;
    QDialogButtonBox *_buttonBox = nullptr;
    QSet<int> m_acceptColumns;
};
