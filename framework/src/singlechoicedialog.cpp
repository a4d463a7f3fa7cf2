// A dialog that lets the user choose one row of a subtree.
#include "ovk/singlechoicedialog.h"

#include "ovk/elementswidgetproxymodel.h"
#include "ovk/elementtreeview.h"
#include "ovk/treenodemodel.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QVBoxLayout>

SingleChoiceDialog::SingleChoiceDialog(QWidget *parent)
    : QDialog(parent)
    , m_model(new TreeNodeModel(this))
    , m_proxy(new ElementsWidgetProxyModel(0, this))
{
    setObjectName(QStringLiteral("SingleChoiceDialog"));
    setWindowTitle(tr("Choose"));
    // Rows pass from m_model through m_proxy to the view, so indexes from the view belong to the
    // proxy and must be mapped before they are used on m_model.
    m_proxy->setSourceModel(m_model);

    auto *layout = new QVBoxLayout(this);
    _treeView = new ElementTreeView(this);
    _treeView->setObjectName(QStringLiteral("_treeView"));
    _treeView->setRootIsDecorated(false);
    _treeView->setModel(m_proxy);
    _treeView->setSortingEnabled(true);
    layout->addWidget(_treeView);

    _buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    _buttonBox->setObjectName(QStringLiteral("_buttonBox"));
    layout->addWidget(_buttonBox);

    connect(_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(_treeView, &QAbstractItemView::doubleClicked, this, &SingleChoiceDialog::activateIndex);
    // These connections follow setModel(), so the view's own slots handle a change first and
    // applyColumns() then sets the hidden sections on the updated header.
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &SingleChoiceDialog::applyColumns);
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, &SingleChoiceDialog::applyColumns);
    connect(m_proxy, &QAbstractItemModel::columnsInserted, this, &SingleChoiceDialog::applyColumns);
}

SingleChoiceDialog::~SingleChoiceDialog() = default;

QAbstractItemModel *SingleChoiceDialog::model() const
{
    return m_model;
}

// An empty set lifts the restriction: every column is shown and a double click on any of them can
// accept.
void SingleChoiceDialog::setAcceptColumns(const QSet<int> &columns)
{
    m_acceptColumns = columns;
    applyColumns();
}

QSet<int> SingleChoiceDialog::acceptColumns() const
{
    return m_acceptColumns;
}

TreeNode *SingleChoiceDialog::choosenTreeNode() const
{
    // Read from the live selection: rows replaced meanwhile leave nothing chosen.
    const QModelIndexList indexes = _treeView->selectionModel()->selectedIndexes();
    return indexes.isEmpty() ? nullptr : m_proxy->treeNode(indexes.first());
}

// Selects the whole row of the node. A node without a row in the proxy clears the selection, so
// that an earlier choice is not returned by mistake.
void SingleChoiceDialog::selectNode(TreeNode *node)
{
    const QModelIndex index = m_proxy->mapFromSource(m_model->indexOf(node));
    if (!index.isValid()) {
        _treeView->selectionModel()->clearSelection();
        return;
    }
    _treeView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect
                                                            | QItemSelectionModel::Rows);
}

ElementTreeView *SingleChoiceDialog::treeView() const
{
    return _treeView;
}

// Works on all sections each time, so columns hidden by an earlier set come back. With four
// columns and the set {0, 2}, sections 1 and 3 are hidden.
void SingleChoiceDialog::applyColumns()
{
    QHeaderView *header = _treeView->header();
    const int columns = m_proxy->columnCount();
    for (int section = 0; section < columns; ++section)
        header->setSectionHidden(section,
                                 !m_acceptColumns.isEmpty() && !m_acceptColumns.contains(section));
}

// A double click accepts the dialog only on a row with a node and in an accepted column; otherwise
// the dialog stays open.
void SingleChoiceDialog::activateIndex(const QModelIndex &index)
{
    if (!index.isValid() || !m_proxy->treeNode(index))
        return;
    if (!m_acceptColumns.isEmpty() && !m_acceptColumns.contains(index.column()))
        return;
    // The row is selected before accept() because choosenTreeNode() reads the selection, not the
    // index that was clicked.
    _treeView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect
                                                            | QItemSelectionModel::Rows);
    accept();
}
