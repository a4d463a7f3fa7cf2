// Sort and filter proxy over a tree node model: hides leading columns and hidden rows.
#pragma once

#include "ovkcommon_export.h"

#include <QSortFilterProxyModel>

#include <unordered_map>

class TreeNode;

class OVK_COMMON_EXPORT ElementsWidgetProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit ElementsWidgetProxyModel(int hiddenLeadingColumns, QObject *parent = nullptr);
    ~ElementsWidgetProxyModel() override;

    int hiddenLeadingColumns() const;
    TreeNode *treeNode(const QModelIndex &proxyIndex) const;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    void setSourceModel(QAbstractItemModel *sourceModel) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The tree node behind an index of any model stacked on a TreeNodeModel.
    static TreeNode *treeNodeOf(const QModelIndex &index);

protected:
    bool filterAcceptsColumn(int sourceColumn, const QModelIndex &sourceParent) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &sourceLeft, const QModelIndex &sourceRight) const override;

private:
    const QVariant &sortKey(const QModelIndex &sourceIndex) const;
    void forgetSortKeys() const;

    int m_hiddenLeadingColumns = 0;
    // The rows' sort values by tree node, read once per sort instead of once per comparison.
    // Forgotten on every change of the source and when control returns to the event loop.
    // A standard map: a returned key keeps its place while others are added.
    bool m_keepSortKeys = false;
    mutable std::unordered_map<const void *, QVariant> m_sortKeys;
    mutable int m_sortKeysRole = -1;
    mutable int m_sortKeysColumn = -1;
    QList<QMetaObject::Connection> m_sourceConnections;
};
