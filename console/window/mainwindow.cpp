// The console's main window: navigation tree, page area, actions, task messages.
#include "mainwindow.h"

#include "busyoverlay.h"
#include "consolecontroller.h"
#include "consolehost.h"
#include "consoleoptions.h"
#include "messagepresenter.h"

#include <ovk/element.h>
#include <ovk/elementswidgetproxymodel.h>
#include <ovk/elementtreeview.h>
#include <ovk/elementwidget.h>
#include <ovk/frameworknotifier.h>
#include <ovk/module.h>
#include <ovk/plugin.h>
#include <ovk/treenodemodel.h>

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QVBoxLayout>

// Builds the widgets first, then the menus, then the connections, and ends with the host's earlier
// log lines and a first updateState(). Host, controller and presenter come from outside and are
// only used here.
MainWindow::MainWindow(ConsoleHost *host, ConsoleController *controller,
                       MessagePresenter *presenter, QWidget *parent)
    : QMainWindow(parent)
    , m_host(host)
    , m_controller(controller)
    , m_presenter(presenter)
    , m_navigationModel(new TreeNodeModel(this))
    , m_navigationProxy(new ElementsWidgetProxyModel(0, this))
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(titleFor(host->managedSystem(), host->changeAccess()));
    resize(960, 640);

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("_centralWidget"));
    auto *centralLayout = new QHBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    auto *splitter = new QSplitter(central);
    centralLayout->addWidget(splitter);

    // The view shows the host's tree through two models: the node model reads the tree, and the
    // proxy picks what the navigation shows.
    m_navigationModel->setRootNode(host->root());
    m_navigationProxy->setSourceModel(m_navigationModel);
    _navigationTreeView = new ElementTreeView(splitter);
    _navigationTreeView->setObjectName(QStringLiteral("_navigationTreeView"));
    _navigationTreeView->setHeaderHidden(true);
    _navigationTreeView->setModel(m_navigationProxy);
    // The navigation needs the first column only; the others stay in the model.
    for (int column = 1; column < m_navigationProxy->columnCount(); ++column)
        _navigationTreeView->hideColumn(column);
    // Depth 0 opens the top level, so the children of the topmost node are visible at the start.
    _navigationTreeView->expandToDepth(0);
    splitter->addWidget(_navigationTreeView);

    auto *pane = new QWidget(splitter);
    auto *paneLayout = new QVBoxLayout(pane);
    auto *headingLayout = new QHBoxLayout;
    _headingLabel = new QLabel(pane);
    _headingLabel->setObjectName(QStringLiteral("_headingLabel"));
    QFont headingFont = _headingLabel->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.2);
    _headingLabel->setFont(headingFont);
    _displayVariantComboBox = new QComboBox(pane);
    _displayVariantComboBox->setObjectName(QStringLiteral("_displayVariantComboBox"));
    headingLayout->addWidget(_headingLabel, 1);
    headingLayout->addWidget(_displayVariantComboBox);
    paneLayout->addLayout(headingLayout);
    // The reason is read once, when the window is built. An empty reason hides the label, so it
    // takes no room.
    _changesDisabledLabel = new QLabel(host->changesDisabledReason(), pane);
    _changesDisabledLabel->setObjectName(QStringLiteral("_changesDisabledLabel"));
    _changesDisabledLabel->setWordWrap(true);
    _changesDisabledLabel->setVisible(!_changesDisabledLabel->text().isEmpty());
    paneLayout->addWidget(_changesDisabledLabel);
    // The layout makes the page area a child of this pane although the controller owns it. The
    // destructor has to undo that.
    paneLayout->addWidget(controller->pageArea(), 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    _applyPushButton = new QPushButton(tr("Apply"), pane);
    _applyPushButton->setObjectName(QStringLiteral("_applyPushButton"));
    _cancelPushButton = new QPushButton(tr("Cancel"), pane);
    _cancelPushButton->setObjectName(QStringLiteral("_cancelPushButton"));
    buttons->addWidget(_applyPushButton);
    buttons->addWidget(_cancelPushButton);
    paneLayout->addLayout(buttons);
    splitter->addWidget(pane);
    // Index 1 is the page pane: it takes the extra width when the window grows, while the tree
    // keeps its size. The two starting widths add up to the window's 960.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({280, 680});
    setCentralWidget(central);
    // The overlay covers the tree and the pages. The menu bar, the status bar and the message dock
    // lie outside the central widget, so updateState() has to switch off actions there itself.
    m_overlay = new BusyOverlay(central);

    _taskMessagesDockWidget = new QDockWidget(tr("Task messages"), this);
    _taskMessagesDockWidget->setObjectName(QStringLiteral("_taskMessagesDockWidget"));
    _taskMessagesListWidget = new QListWidget(_taskMessagesDockWidget);
    _taskMessagesListWidget->setObjectName(QStringLiteral("_taskMessagesListWidget"));
    _taskMessagesDockWidget->setWidget(_taskMessagesListWidget);
    addDockWidget(Qt::BottomDockWidgetArea, _taskMessagesDockWidget);
    resizeDocks({_taskMessagesDockWidget}, {120}, Qt::Vertical);

    _busyStatusLabel = new QLabel(this);
    _busyStatusLabel->setObjectName(QStringLiteral("_busyStatusLabel"));
    statusBar()->addPermanentWidget(_busyStatusLabel);
    // The label repeats the system and the access note of the title; its tool tip gives the reason
    // why changes are disabled.
    _managedSystemLabel
        = new QLabel(withChangeAccess(host->managedSystem(), host->changeAccess()), this);
    _managedSystemLabel->setObjectName(QStringLiteral("_managedSystemLabel"));
    _managedSystemLabel->setToolTip(host->changesDisabledReason());
    statusBar()->addPermanentWidget(_managedSystemLabel);

    // Needs the dock, whose toggle action goes into the View menu, and must run before
    // updateState(), which uses the actions created in it.
    buildMenus();
    presenter->setDialogParent(this);
    controller->setPresenter(presenter);

    // setModel() gives the view a new selection model, so this connection must come after it and
    // would be lost if another model were set later.
    connect(_navigationTreeView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { navigationChanged(current); });
    // Item views report this point in viewport coordinates, so the viewport and not the view maps
    // it to the screen.
    connect(_navigationTreeView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &position) {
                showContextMenu(
                    _navigationTreeView->elementAt(_navigationTreeView->indexAt(position)),
                    _navigationTreeView->viewport()->mapToGlobal(position));
            });
    // The notifier is shared by all pages, so requests from a page other than the current one are
    // ignored. The element the page names is preferred; otherwise the page's own element is used.
    connect(FrameworkNotifier::instance(), &FrameworkNotifier::pageContextMenuRequested, this,
            [this](ElementWidget *page, const QPoint &) {
                // Pages report their point in differing coordinates (some map it to global
                // themselves); the menu opens where the click was.
                if (page && page == m_controller->currentPage())
                    showContextMenu(page->contextElement() ? page->contextElement()
                                                           : page->element.data(),
                                    QCursor::pos());
            });
    connect(_applyPushButton, &QPushButton::clicked, controller, &ConsoleController::apply);
    connect(_cancelPushButton, &QPushButton::clicked, controller, &ConsoleController::cancel);
    // activated() is sent only for a choice by the user, so filling the box in updateState() does
    // not come back as a choice.
    connect(_displayVariantComboBox, QOverload<int>::of(&QComboBox::activated), controller,
            &ConsoleController::chooseDisplayVariant);
    connect(controller, &ConsoleController::currentNodeChanged, this,
            &MainWindow::followCurrentNode);
    connect(controller, &ConsoleController::stateChanged, this, &MainWindow::updateState);
    // The state is updated on both edges, since the quit and about actions and the variant box
    // depend on the busy flag.
    connect(controller, &ConsoleController::busyChanged, this, [this](bool busy) {
        m_overlay->setBusy(busy);
        if (!busy)
            _busyStatusLabel->clear();
        updateState();
    });
    // The order of taskStarted and busyChanged does not matter to the overlay: it keeps a
    // description that arrives while idle.
    connect(controller, &ConsoleController::taskStarted, m_overlay,
            &BusyOverlay::setTaskDescription);
    connect(m_overlay, &BusyOverlay::indicatorTextChanged, _busyStatusLabel, &QLabel::setText);
    connect(presenter, &MessagePresenter::logEntryAdded, this, &MainWindow::addTaskMessage);
    // show() brings back a dock the user closed, and raise() puts it in front when docks are
    // tabbed.
    connect(presenter, &MessagePresenter::raiseLogRequested, this, [this]() {
        _taskMessagesDockWidget->show();
        _taskMessagesDockWidget->raise();
    });
    // The message leaves the status bar after 10 seconds.
    connect(presenter, &MessagePresenter::statusMessageRequested, this,
            [this](const QString &message) { statusBar()->showMessage(message, 10000); });
    // Host lines carry no task status; -1 keeps them in the normal colour.
    connect(m_host, &ConsoleHost::logged, this,
            [this](const QString &line) { addTaskMessage(line, -1); });
    // These lines were logged before the connection above existed, so they are copied once here.
    for (const QString &line : host->log())
        addTaskMessage(line, -1);
    updateState();
}

// This body runs before the base class deletes the child widgets. Without the release the page
// area would be deleted along with the pane, although the controller still owns it. The pointer
// check covers a controller that has gone first.
MainWindow::~MainWindow()
{
    // The page area and the module pages in it belong to the controller; it takes the pages
    // out when it goes.
    if (m_controller && m_controller->pageArea()->parentWidget())
        m_controller->pageArea()->setParent(nullptr);
}

ElementTreeView *MainWindow::navigationView() const
{
    return _navigationTreeView;
}

TreeNodeModel *MainWindow::navigationModel() const
{
    return m_navigationModel;
}

BusyOverlay *MainWindow::busyOverlay() const
{
    return m_overlay;
}

QListWidget *MainWindow::taskMessages() const
{
    return _taskMessagesListWidget;
}

QDockWidget *MainWindow::taskMessagesDock() const
{
    return _taskMessagesDockWidget;
}

QModelIndex MainWindow::navigationIndex(TreeNode *node) const
{
    // Two steps: node to source index, then source index to proxy index. A node that the proxy
    // does not show gives an invalid index, which callers must check for.
    return m_navigationProxy->mapFromSource(m_navigationModel->indexOf(node));
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    QString reason;
    // The controller can refuse to close and fills in the reason, which is shown to the user while
    // the window stays open.
    if (!m_controller->prepareClose(&reason)) {
        QMessageBox::information(this, windowTitle(), reason);
        event->ignore();
        return;
    }
    // Happens only once closing is certain. The model lets go of the tree here, so the view holds
    // no nodes when the host is taken down afterwards.
    m_navigationModel->setRootNode(nullptr);
    event->accept();
}

void MainWindow::buildMenus()
{
    QMenu *fileMenu = menuBar()->addMenu(tr("&File"));
    // Quit goes through close(), so it passes the same check in closeEvent() as the window's close
    // button.
    m_quitAction = fileMenu->addAction(tr("&Quit"), this, &QWidget::close);
    m_quitAction->setShortcut(QKeySequence::Quit);
    QMenu *viewMenu = menuBar()->addMenu(tr("&View"));
    m_refreshAction
        = viewMenu->addAction(tr("&Refresh"), m_controller.data(), &ConsoleController::refresh);
    m_refreshAction->setShortcut(QKeySequence(Qt::Key_F5));
    // The dock's own action keeps its check mark in step when the dock is closed by its button.
    viewMenu->addAction(_taskMessagesDockWidget->toggleViewAction());
    QMenu *accountsMenu = menuBar()->addMenu(tr("&Accounts"));
    m_reloadAction = accountsMenu->addAction(tr("Re&load accounts"), m_controller.data(),
                                             &ConsoleController::reloadAccounts);
    QMenu *helpMenu = menuBar()->addMenu(tr("&Help"));
    m_aboutAction = helpMenu->addAction(tr("&About"), this, &MainWindow::showAbout);
}

// Reads everything afresh from the controller and keeps nothing, so it can be called after any
// change, and more than once.
void MainWindow::updateState()
{
    const bool busy = m_controller->isBusy();
    _headingLabel->setText(m_controller->heading());
    _applyPushButton->setText(m_controller->isCreateMode() ? tr("Create") : tr("Apply"));
    _applyPushButton->setEnabled(m_controller->canApply());
    _cancelPushButton->setEnabled(m_controller->canCancel());
    m_refreshAction->setEnabled(m_controller->canRefresh());
    m_reloadAction->setEnabled(m_controller->canReloadAccounts());
    // The overlay does not cover the menu bar, so these two are switched off here while a task
    // runs.
    m_quitAction->setEnabled(!busy);
    m_aboutAction->setEnabled(!busy);
    const QStringList variants = m_controller->displayVariants();
    // Clearing and refilling change the current index several times; blocking keeps that from
    // being signalled. The earlier blocking state is restored at the end, not simply switched off.
    const bool blocked = _displayVariantComboBox->blockSignals(true);
    _displayVariantComboBox->clear();
    _displayVariantComboBox->addItems(variants);
    _displayVariantComboBox->setCurrentIndex(m_controller->currentDisplayVariant());
    // A page without variants shows no box at all.
    _displayVariantComboBox->setVisible(!variants.isEmpty());
    _displayVariantComboBox->setEnabled(!busy);
    _displayVariantComboBox->blockSignals(blocked);
}

// The controller's choice moves the tree, the opposite direction to navigationChanged(). The flag
// keeps the two from calling each other in a circle.
void MainWindow::followCurrentNode(TreeNode *node)
{
    m_following = true;
    const QModelIndex index = navigationIndex(node);
    if (index.isValid()) {
        _navigationTreeView->expand(index.parent());
        // currentChanged is sent from within this call, while the flag is still set; clearing the
        // flag any earlier would send the node back to the controller as a user's choice.
        _navigationTreeView->selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        _navigationTreeView->scrollTo(index);
    } else {
        // The current node is not shown in the tree, so no row may look selected.
        _navigationTreeView->selectionModel()->clearSelection();
    }
    m_following = false;
    updateState();
}

void MainWindow::navigationChanged(const QModelIndex &current)
{
    if (m_following)
        return;
    TreeNode *node = ElementsWidgetProxyModel::treeNodeOf(current);
    // Choosing the node that is already current does nothing. The source marks the selection as
    // coming from the user.
    if (node && node != m_controller->currentNode())
        m_controller->select(node, ConsoleController::UserSource);
}

// Serves both the tree and the pages, so the position must already be in screen coordinates. There
// is no menu for a point without an element or while a task runs.
void MainWindow::showContextMenu(Element *element, const QPoint &globalPosition)
{
    if (!element || m_controller->isBusy())
        return;
    // The menu runs its own event loop, in which the element can be deleted. The guarded pointer
    // turns null then, and the check after exec() ends the method.
    QPointer<Element> guarded(element);
    QMenu menu(this);
    QAction *openAction = menu.addAction(tr("Open"));
    QAction *refreshAction = menu.addAction(tr("Refresh"));
    QAction *deleteAction = menu.addAction(tr("Delete"));
    deleteAction->setEnabled(m_controller->canDelete(element));
    QAction *chosen = menu.exec(globalPosition);
    // A menu closed without a choice returns null.
    if (!chosen || !guarded)
        return;
    if (chosen == openAction) {
        m_controller->open(guarded);
    } else if (chosen == refreshAction) {
        // refresh() takes no element and works on the current one, so a clicked element that is
        // not current is opened first.
        if (m_controller->currentNode() != guarded)
            m_controller->open(guarded);
        m_controller->refresh();
    } else if (chosen == deleteAction) {
        m_controller->deleteElement(guarded);
    }
}

void MainWindow::addTaskMessage(const QString &entry, int status)
{
    // Creating the item with the list as its parent also appends it, so no separate insertion is
    // needed.
    auto *item = new QListWidgetItem(entry, _taskMessagesListWidget);
    // Only status 1 is shown in red; any other value, such as the -1 of host lines, keeps the
    // default colour.
    if (status == 1)
        item->setForeground(Qt::red);
    _taskMessagesListWidget->scrollToItem(item);
}

QString MainWindow::titleFor(const QString &managedSystem, int changeAccess)
{
    // The system name goes in first, then the access note: a read-only console for "alpha" gives
    // "Vorn administration console - alpha (read-only)".
    return withChangeAccess(tr("Vorn administration console - %1").arg(managedSystem),
                            changeAccess);
}

QString MainWindow::withChangeAccess(const QString &text, int changeAccess)
{
    // Without either restriction the text comes back unchanged, so a missing note means that
    // changes are possible.
    if (changeAccess == ConsoleHost::ReadOnlyConsole)
        return tr("%1 (read-only)").arg(text);
    if (changeAccess == ConsoleHost::NoRightsToChange)
        return tr("%1 (no rights to change)").arg(text);
    return text;
}

QString MainWindow::aboutText() const
{
    // The text is shown as HTML, so the version and the plugin texts are escaped; a "<" in a title
    // would otherwise be read as markup.
    QString text = tr("<h3>Vorn administration console</h3><p>vorn-admin-ovk %1</p>")
                       .arg(ConsoleOptions::projectVersion().toHtmlEscaped());
    for (const LoadedPlugin &loaded : m_host->plugins()) {
        // The list entry can outlive its plugin object, in which case there is no title to show.
        if (!loaded.plugin)
            continue;
        // Both texts go in with a single arg() call, so a "%2" inside a title is left as it is and
        // not replaced by the description.
        text += QStringLiteral("<p><b>%1</b><br>%2</p>")
                    .arg(loaded.plugin->title.toHtmlEscaped(),
                         loaded.plugin->description.toHtmlEscaped());
    }
    return text;
}

void MainWindow::showAbout()
{
    QMessageBox::about(this, tr("About"), aboutText());
}
