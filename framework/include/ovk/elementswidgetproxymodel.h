// Sort and filter proxy over a tree node model: hides leading columns and hidden rows.
#pragma once

#include "ovkcommon_export.h"

#include <QSortFilterProxyModel>

#include <vector>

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
    struct SortKey
    {
        const void *node = nullptr;
        QVariant value;
        // The value again when it is a text, compared without asking the variant.
        QString text;
        bool isText = false;
    };

    const SortKey *keptSortKey(const QModelIndex &sourceIndex) const;
    const SortKey &readSortKey(const QModelIndex &sourceIndex) const;
    void forgetSortKeys() const;

    int m_hiddenLeadingColumns = 0;
    // The rows' sort values by source row, each with the tree node it was read from, read once
    // per sort instead of once per comparison. Forgotten on every change of the source and
    // when control returns to the event loop. Only over a tree node model, whose rows the
    // filter also reads as nodes directly.
    bool m_keepSortKeys = false;
    mutable std::vector<SortKey> m_sortKeys;
    mutable int m_sortKeysRole = -1;
    mutable int m_sortKeysColumn = -1;
    QList<QMetaObject::Connection> m_sourceConnections;
};
