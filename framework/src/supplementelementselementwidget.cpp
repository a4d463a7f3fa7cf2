// A list page with Create, Open and Delete for the rows of a container.
#include "ovk/supplementelementselementwidget.h"

#include "ovk/element.h"
#include "ovk/elementswidgetproxymodel.h"
#include "ovk/elementtreeview.h"
#include "ovk/frameworknotifier.h"
#include "ovk/module.h"
#include "ovk/treenodemodel.h"
#include "ovk/vieweditelementwidget.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the page without any rows: the model has no root node until read() is called with an
// element bound. The proxy hides one leading column, so the first visible column is source column
// 1, while the row icon is still taken from source column 0.
SupplementElementsElementWidget::SupplementElementsElementWidget(const QString &type,
                                                                 const QString &title,
                                                                 Module &module,
                                                                 AccessPredicate predicate,
                                                                 QWidget *parent)
    : ListElementWidget(type, module, predicate, parent)
    , m_proxyModel(new ElementsWidgetProxyModel(1, this))
{
    setObjectName(QStringLiteral("SupplementElementsElementWidget"));
    setWindowTitle(title);
    m_proxyModel->setSourceModel(treeNodeModel());

    auto *layout = new QVBoxLayout(this);
    _elementTreeView = new ElementTreeView(this);
    _elementTreeView->setObjectName(QStringLiteral("_elementTreeView"));
    _elementTreeView->setRootIsDecorated(false);
    _elementTreeView->setModel(m_proxyModel);
    // Turning sorting on sorts at once by the header's indicator, which ElementTreeView has set to
    // the first column ascending. It comes after setModel() so that the proxy is what gets sorted.
    _elementTreeView->setSortingEnabled(true);
    layout->addWidget(_elementTreeView);

    auto *buttons = new QHBoxLayout;
    _createPushButton = new QPushButton(tr("Create"), this);
    _createPushButton->setObjectName(QStringLiteral("_createPushButton"));
    _openPushButton = new QPushButton(tr("Open"), this);
    _openPushButton->setObjectName(QStringLiteral("_openPushButton"));
    _deletePushButton = new QPushButton(tr("Delete"), this);
    _deletePushButton->setObjectName(QStringLiteral("_deletePushButton"));
    buttons->addWidget(_createPushButton);
    buttons->addWidget(_openPushButton);
    buttons->addWidget(_deletePushButton);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(_createPushButton, &QPushButton::clicked, this,
            &SupplementElementsElementWidget::createElement);
    connect(_openPushButton, &QPushButton::clicked, this,
            &SupplementElementsElementWidget::openElement);
    connect(_deletePushButton, &QPushButton::clicked, this,
            &SupplementElementsElementWidget::deleteElement);
    // A double click acts on the selected row, as the Open button does; the index it passes is not
    // used.
    connect(_elementTreeView, &QAbstractItemView::doubleClicked, this,
            &SupplementElementsElementWidget::openElement);
    // Focus and selection both set the page's context element, and the later signal wins. An empty
    // selection sets it to null.
    connect(_elementTreeView, &ElementTreeView::elementContextOperationChangedFocused, this,
            &ElementWidget::elementContextOperationChanged);
    connect(_elementTreeView, &ElementTreeView::elementContextOperationChangedSelected, this,
            &ElementWidget::elementContextOperationChanged);
    connect(_elementTreeView, &ElementTreeView::elementContextOperationChangedSelected, this,
            &SupplementElementsElementWidget::updateButtons);
    // The view reports the position relative to its viewport, while listeners of this page's
    // signal expect page coordinates. With the viewport at (10, 40) in the page, a click at (5, 5)
    // is passed on as (15, 45).
    connect(_elementTreeView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &position) {
                emit customContextMenuRequested(
                    mapFromGlobal(_elementTreeView->viewport()->mapToGlobal(position)));
            });
    // A model reset clears the selection without a selectionChanged signal, so the buttons must
    // follow the model too. These connections are made after setModel(), which lets the view and
    // its selection handle each change first.
    connect(m_proxyModel, &QAbstractItemModel::modelReset, this,
            &SupplementElementsElementWidget::updateButtons);
    connect(m_proxyModel, &QAbstractItemModel::rowsRemoved, this,
            &SupplementElementsElementWidget::updateButtons);
    connect(m_proxyModel, &QAbstractItemModel::rowsInserted, this,
            &SupplementElementsElementWidget::updateButtons);
    updateButtons();
}

SupplementElementsElementWidget::~SupplementElementsElementWidget() = default;

// Fills the list on the first call and asks for the rows again only when needed. It does nothing
// unless the page is bound to an element in the view/edit role.
void SupplementElementsElementWidget::read()
{
    if (role != ViewEditElementWidgetRole || !element)
        return;
    if (!treeNodeModel()->rootNode()) {
        // The view's lazy fetch asks for the rows.
        treeNodeModel()->setRootNode(element);
    } else {
        Module *owner = element->module();
        const bool paranoid = owner && owner->isParanoid();
        // A paranoid module has its rows read again on every call. Otherwise a container that was
        // already asked keeps the rows it has, because its canFetchMore() turns false with the
        // first request.
        if (paranoid || element->canFetchMore())
            element->performOperation(ReadChildrenOperation, nullptr, 0);
    }
    updateButtons();
}

ElementTreeView *SupplementElementsElementWidget::treeView() const
{
    return _elementTreeView;
}

ElementsWidgetProxyModel *SupplementElementsElementWidget::proxyModel() const
{
    return m_proxyModel;
}

QPushButton *SupplementElementsElementWidget::createButton() const
{
    return _createPushButton;
}

QPushButton *SupplementElementsElementWidget::openButton() const
{
    return _openPushButton;
}

QPushButton *SupplementElementsElementWidget::deleteButton() const
{
    return _deletePushButton;
}

// Only announces the request through the notifier, passing the container and the page to use;
// showing that page is up to whoever listens.
void SupplementElementsElementWidget::createElement()
{
    ViewEditElementWidget *page = createPage();
    // The slot can also be reached without a click, so the button's state is checked here as well.
    if (!page || !_createPushButton->isEnabled())
        return;
    FrameworkNotifier::instance()->requestCreate(element, page);
}

void SupplementElementsElementWidget::openElement()
{
    // The page opens nothing itself: the row signals that it should become the current node.
    if (Element *row = selectedRow())
        row->emitSetCurrentNode();
}

void SupplementElementsElementWidget::deleteElement()
{
    // The row's rights come from a predicate that can change without a signal, so the button state
    // is refreshed before it is relied on.
    updateButtons();
    Element *row = selectedRow();
    if (!row || !_deletePushButton->isEnabled())
        return;
    // The question runs its own event loop, during which the row may be destroyed, for example by
    // a reload. The guarded pointer is then null and nothing is deleted.
    QPointer<Element> guarded(row);
    const QMessageBox::StandardButton answer
        = QMessageBox::question(this, windowTitle(), tr("Delete \"%1\"?").arg(row->title()),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer == QMessageBox::Yes && guarded)
        guarded->performOperation(DeleteOperation, nullptr, 0);
}

// Rights may have changed while the page was hidden, and no connection here reports that.
void SupplementElementsElementWidget::showEvent(QShowEvent *event)
{
    updateButtons();
    ListElementWidget::showEvent(event);
}

// Selection is by single whole rows, so every selected index belongs to the same row and the first
// one will do. elementAt() maps it through the proxy to its node.
Element *SupplementElementsElementWidget::selectedRow() const
{
    const QModelIndexList indexes = _elementTreeView->selectionModel()->selectedIndexes();
    return indexes.isEmpty() ? nullptr : _elementTreeView->elementAt(indexes.first());
}

// Null without an element, or when the element offers no create page or one that is not a
// ViewEditElementWidget. Create is then disabled.
ViewEditElementWidget *SupplementElementsElementWidget::createPage() const
{
    if (!element)
        return nullptr;
    return qobject_cast<ViewEditElementWidget *>(element->elementWidget(CreateElementWidgetRole));
}

// Create needs an element that offers CreateOperation, edit rights on both page and element, and a
// create page. Open needs just a selected row. Delete also asks the row itself: an OrdinaryElement
// inside a ContainerElement offers it if editable, while a SupplementElement does not by default.
void SupplementElementsElementWidget::updateButtons()
{
    const bool canCreate = element && (element->availableOperations() & CreateOperation)
                           && isEditable() && element->isEditable() && createPage();
    _createPushButton->setEnabled(canCreate);
    Element *row = selectedRow();
    _openPushButton->setEnabled(row != nullptr);
    _deletePushButton->setEnabled(row && (row->availableOperations() & DeleteOperation)
                                  && row->isEditable());
}
