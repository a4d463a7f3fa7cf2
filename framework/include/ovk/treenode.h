// A node of the console tree; the tree owns its nodes.
#pragma once

#include "ovkcommon_export.h"

#include <QList>
#include <QObject>
#include <QVariant>

class OVK_COMMON_EXPORT TreeNode : public QObject
{
    Q_OBJECT
public:
    // A bit for treeNodeSpecialFlags(). ElementsWidgetProxyModel tests it with a bitwise AND and
    // drops rows that have it.
    enum SpecialFlag { HiddenNodeFlag = 1 };

    TreeNode();
    ~TreeNode() override;

    QString id() const;
    void setId(const QString &id);
    QString parentId() const;
    void setParentId(const QString &parentId);
    int level() const;
    void setLevel(int level);
    QString title() const;
    void setTitle(const QString &title);

    TreeNode *parentNode() const;
    int childCount() const;
    TreeNode *child(int row) const;
    const QList<TreeNode *> &childNodes() const { return m_children; }
    int row() const;
    QList<TreeNode *> allChildNodes() const;

    void append(TreeNode *child);
    void append(const QList<TreeNode *> &children);
    void clearDelete();

protected:
    // Sends the "about to be destroyed" notice for this node and everything under it, then
    // takes the node out of its parent; once only. Element destructors call it first, so that
    // models and pages let go of the node while it is still whole.
    void leaveTree();

public:
    virtual QVariant data(int column, int role) const;
    virtual int columnCount() const;
    virtual QVariant headerData(int section, Qt::Orientation orientation, int role) const;
    virtual int treeNodeSpecialFlags() const;
    virtual bool canFetchMore() const;

    void emitNodeDataChanged();
    void emitNodeChildsDataChanged();
    void emitSetCurrentNode();

signals:
    void nodeDataChanged(TreeNode *node);
    void nodeChildsDataChanged(TreeNode *node);
    void setCurrentNodeRequested(TreeNode *node);

private:
    void detachChild(TreeNode *child);
    void noticeDestruction();

    QString m_id;
    QString m_parentId;
    int m_level = 0;
    QString m_title;
    TreeNode *m_parent = nullptr;
    QList<TreeNode *> m_children;
    // The node's index among its parent's children, kept by append and detach so that row()
    // is no search; checked before use.
    mutable int m_row = -1;
    bool m_leftTree = false;
    bool m_beingAppended = false;
};
