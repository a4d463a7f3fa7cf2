// A node of the console tree; the tree owns its nodes.
#pragma once

#include "ovkcommon_export.h"

#include <QList>
#include <QObject>
#include <QVariant>

// Holds one node with its identity, title, parent pointer and ordered children, and answers
// item-model questions through virtual methods that subclasses refine. Changes to a node are
// announced by signals that carry the node itself, so a listener can serve many nodes with one
// slot.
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
    // Returns a reference to the live list: copy it before a loop that adds or deletes children.
    const QList<TreeNode *> &childNodes() const;
    int row() const;
    QList<TreeNode *> allChildNodes() const;

    void append(TreeNode *child);
    void append(const QList<TreeNode *> &children);
    void clearDelete();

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

    QString m_id;
    QString m_parentId;
    int m_level = 0;
    QString m_title;
    TreeNode *m_parent = nullptr;
    QList<TreeNode *> m_children;
};
