// Base of the users and groups list pages: device chooser, column filters and the rows.
#include "abstractusersgroupswidget.h"

#include "ui_abstractusersgroupswidget.h"

#include "abstractelement.h"
#include "abstractelementdata.h"
#include "abstractquotawidget.h"
#include "devicesrecord.h"
#include "userselement.h"

#include <ovk/elementdata.h>
#include <ovk/elementswidgetproxymodel.h>
#include <ovk/module.h>
#include <ovk/treenodemodel.h>

#include <QHeaderView>
#include <QListWidgetItem>
#include <QSettings>
#include <QSignalBlocker>

namespace {

// Filter item i stands for column i + 1 of the lists; the proxy drops column 0, so the item
// hides view section i.
constexpr int filterCount = 12;

} // namespace

AbstractUsersGroupsWidget::AbstractUsersGroupsWidget(const QString &elementType, Module &module,
                                                     AccessPredicate predicate, QWidget *parent)
    : ListElementWidget(elementType, module, predicate, parent)
    , _ui(new Ui_AbstractUsersGroupsWidget)
{
    _ui->setupUi(this);
    _ui->_warningLabel->clear();

    m_proxyModel = new ElementsWidgetProxyModel(1, this);
    m_proxyModel->setSourceModel(treeNodeModel());
    m_proxyModel->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_proxyModel->setDynamicSortFilter(true);
    _ui->_elementTreeView->setModel(m_proxyModel);
    _ui->_elementTreeView->setSortingEnabled(true);
    _ui->_warningLabel->hide();

    connect(_ui->_elementTreeView, &ElementTreeView::elementContextOperationChangedFocused, this,
            &ElementWidget::elementContextOperationChanged);
    connect(_ui->_elementTreeView, &ElementTreeView::elementContextOperationChangedSelected, this,
            &ElementWidget::elementContextOperationChanged);
    connect(_ui->_elementTreeView, &QWidget::customContextMenuRequested, this,
            &AbstractUsersGroupsWidget::customContextMenuRequest);
    connect(_ui->_devicesComboBox, &QComboBox::currentTextChanged, this,
            &AbstractUsersGroupsWidget::deviceChanged);
    connect(_ui->_filtersPushButton, &QPushButton::clicked, this,
            &AbstractUsersGroupsWidget::showHideFiltersWidget);
    connect(_ui->_elementTreeView, &QAbstractItemView::doubleClicked, this,
            &AbstractUsersGroupsWidget::choiceElement);

    _ui->_filtersListWidget->hide();
    {
        // Both pages take the column titles of the users list.
        UsersElement titles(module, predicate);
        for (int i = 0; i < filterCount; ++i) {
            auto *item = new QListWidgetItem(_ui->_filtersListWidget);
            item->setData(Qt::CheckStateRole, Qt::Checked);
            item->setData(Qt::DisplayRole,
                          titles.headerData(i + 1, Qt::Horizontal, Qt::DisplayRole));
            item->setData(Qt::UserRole, i);
        }
    }
    connect(_ui->_filtersListWidget, &QListWidget::itemChanged, this,
            &AbstractUsersGroupsWidget::filterItemChanged);
    connect(_ui->_filtersListWidget, &QAbstractItemView::doubleClicked, this,
            &AbstractUsersGroupsWidget::filterItemDoubleCkicked);

    attachElementType = ContextOperation::allElementType;
}

AbstractUsersGroupsWidget::~AbstractUsersGroupsWidget()
{
    saveFilters();
    delete _ui;
}

void AbstractUsersGroupsWidget::performOperation(OperationType operation, ElementData *data,
                                                 int flag)
{
    // Without a record the chooser keeps its devices and its choice.
    if (data) {
        const QString previous = _ui->_devicesComboBox->currentText();
        {
            // The rows follow the chosen device once, below, not at every step of the refill.
            const QSignalBlocker blocker(_ui->_devicesComboBox);
            _ui->_devicesComboBox->clear();
            _ui->_devicesComboBox->addItems(DevicesRecord::devices(*data));
            _ui->_devicesComboBox->setCurrentText(previous);
        }
    }
    // Also when the text stayed the same: the rows may be new.
    deviceChanged(_ui->_devicesComboBox->currentText());
    ElementWidget::performOperation(operation, data, flag);
}

void AbstractUsersGroupsWidget::read()
{
    if (role != ViewEditElementWidgetRole || !element
        || !(element->availableOperations() & ReadChildrenOperation))
        return;
    if (!treeNodeModel()->rootNode()) {
        // The view's lazy fetch asks for the rows.
        treeNodeModel()->setRootNode(element);
        loadFilters();
        return;
    }
    Module *owner = module();
    const bool paranoid = owner && owner->isParanoid();
    if (paranoid || element->canFetchMore())
        element->performOperation(ReadChildrenOperation, nullptr, 0);
}

void AbstractUsersGroupsWidget::choiceElement(QModelIndex index)
{
    auto *row = qobject_cast<AbstractElement *>(m_proxyModel->treeNode(index));
    if (!row)
        return;
    auto *editor
        = qobject_cast<AbstractQuotaWidget *>(row->elementWidget(ViewEditElementWidgetRole));
    if (!editor)
        return;
    _ui->_elementTreeView->clearSelection();
    editor->setDeviceToNextShow(_ui->_devicesComboBox->currentText());
    row->emitSetCurrentNode();
}

void AbstractUsersGroupsWidget::customContextMenuRequest(QPoint point)
{
    QTreeView *view = _ui->_elementTreeView;
    const QPoint below(point.x(), point.y() + view->header()->height());
    emit customContextMenuRequested(view->mapToGlobal(below));
}

void AbstractUsersGroupsWidget::deviceChanged(QString deviceName)
{
    if (!element)
        return;
    bool warning = true;
    if (element->childCount() > 0) {
        const auto *first = qobject_cast<const AbstractElement *>(element->child(0));
        const auto *record
            = first ? dynamic_cast<const AbstractElementData *>(first->elementData()) : nullptr;
        if (record)
            warning = !record->devices.value(deviceName).deviceQuotaOn;
    }
    _ui->_warningLabel->setVisible(warning);

    const QList<TreeNode *> children = element->childNodes();
    for (TreeNode *child : children) {
        if (auto *row = qobject_cast<AbstractElement *>(child)) {
            row->setDeviceForData(deviceName);
            row->emitNodeDataChanged();
        }
    }
}

void AbstractUsersGroupsWidget::showHideFiltersWidget()
{
    _ui->_filtersListWidget->setVisible(_ui->_filtersListWidget->isHidden());
}

void AbstractUsersGroupsWidget::filterItemChanged(QListWidgetItem *item)
{
    if (!item)
        return;
    const int section = item->data(Qt::UserRole).toInt();
    const bool checked = item->checkState() != Qt::Unchecked;
    _ui->_elementTreeView->header()->setSectionHidden(section, !checked);
}

void AbstractUsersGroupsWidget::filterItemDoubleCkicked(QModelIndex index)
{
    QListWidgetItem *item = _ui->_filtersListWidget->item(index.row());
    if (!item)
        return;
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void AbstractUsersGroupsWidget::loadFilters()
{
    QSettings settings;
    for (int i = 0; i < _ui->_filtersListWidget->count(); ++i) {
        const bool checked = settings.value(settingsKey(i), true).toBool();
        _ui->_filtersListWidget->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    m_filtersLoaded = true;
}

void AbstractUsersGroupsWidget::saveFilters()
{
    if (!m_filtersLoaded)
        return;
    QSettings settings;
    for (int i = 0; i < _ui->_filtersListWidget->count(); ++i)
        settings.setValue(settingsKey(i),
                          _ui->_filtersListWidget->item(i)->checkState() == Qt::Checked);
}

void AbstractUsersGroupsWidget::setWarningText(const QString &text)
{
    _ui->_warningLabel->setText(text);
}

QString AbstractUsersGroupsWidget::settingsKey(int item) const
{
    return QStringLiteral("filtersForQuota/%1%2").arg(elementType).arg(item);
}
