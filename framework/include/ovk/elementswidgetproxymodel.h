// Sort and filter proxy over a tree node model: hides leading columns and hidden rows.
#pragma once

#include "ovkcommon_export.h"

#include <QSortFilterProxyModel>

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

    // The tree node behind an index of any model stacked on a TreeNodeModel.
    static TreeNode *treeNodeOf(const QModelIndex &index);

protected:
    bool filterAcceptsColumn(int sourceColumn, const QModelIndex &sourceParent) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &sourceLeft, const QModelIndex &sourceRight) const override;

private:
    int m_hiddenLeadingColumns = 0;
};
