// Binds pages to the selected node and carries out Apply, Cancel, Create and Refresh.
#include "consolecontroller.h"

#include "consolehost.h"
#include "messagepresenter.h"

#include <ovk/element.h>
#include <ovk/elementdata.h>
#include <ovk/frameworknotifier.h>
#include <ovk/listelementwidget.h>
#include <ovk/taskobserver.h>
#include <ovk/vieweditelementwidget.h>

#include <QLabel>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

namespace {

// True when node is ancestor or ancestor's descendant.
bool isWithin(const TreeNode *node, const TreeNode *ancestor)
{
    // The walk starts at node itself, so a node counts as within itself. A null node gives false,
    // and so does a null ancestor, because the loop ends before it could compare null with null;
    // reselectLater therefore tests for a missing root on its own.
    for (const TreeNode *current = node; current; current = current->parentNode()) {
        if (current == ancestor)
            return true;
    }
    return false;
}

} // namespace

// The page area stacks the placeholder, the tab widget and the module pages that showPage and
// clearTabs add. Requests from the framework arrive as notifier signals and end in select,
// startCreate or nodeAboutToBeDestroyed; task events come from the observer. Buttons and menus are
// expected to ask the can... methods again whenever stateChanged is emitted, since no enabled
// state is stored here.
ConsoleController::ConsoleController(ConsoleHost *host, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_pageArea(new QStackedWidget)
    , m_placeholder(new QLabel)
    , m_tabs(new QTabWidget)
{
    m_pageArea->setObjectName(QStringLiteral("_pageStackedWidget"));
    m_placeholder->setObjectName(QStringLiteral("_placeholderLabel"));
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_pageArea->addWidget(m_placeholder);
    m_tabs->setObjectName(QStringLiteral("_attachedPagesTabWidget"));
    m_pageArea->addWidget(m_tabs);
    // QTabWidget emits this also when code adds, removes or switches tabs; m_fillingTabs tells
    // tabChosen to ignore those.
    connect(m_tabs, &QTabWidget::currentChanged, this, &ConsoleController::tabChosen);

    FrameworkNotifier *notifier = FrameworkNotifier::instance();
    // Passed on as InternalSource, so a request from a module goes through while a task is
    // running, where a user's selection would be refused.
    connect(notifier, &FrameworkNotifier::setCurrentNodeRequested, this,
            [this](TreeNode *node) { select(node, InternalSource); });
    connect(notifier, &FrameworkNotifier::createRequested, this, &ConsoleController::startCreate);
    connect(notifier, &FrameworkNotifier::createFinished, this, &ConsoleController::createFinished);
    connect(notifier, &FrameworkNotifier::nodeAboutToBeDestroyed, this,
            &ConsoleController::nodeAboutToBeDestroyed);
    connect(notifier, &FrameworkNotifier::pageChangedStateChanged, this,
            &ConsoleController::stateChanged);
    connect(notifier, &FrameworkNotifier::pageContentChanged, this,
            &ConsoleController::stateChanged);

    TaskObserver *observer = TaskObserver::instance();
    // Nearly every can... method depends on isBusy, so a change of it also counts as a change of
    // state.
    connect(observer, &TaskObserver::busyChanged, this, [this](bool busy) {
        emit busyChanged(busy);
        emit stateChanged();
    });
    // The description is kept for prepareClose, which names the running task when it refuses to
    // close.
    connect(observer, &TaskObserver::taskStarted, this, [this](const QString &description) {
        m_runningTask = description;
        emit taskStarted(description);
    });
    connect(observer, &TaskObserver::taskFinished, this, &ConsoleController::taskFinished);
}

// The pages must leave the area first: a widget deletes its children, and the module pages are not
// the controller's to delete. An area with a parent widget is left to that parent.
ConsoleController::~ConsoleController()
{
    detachPages();
    // Module pages are out of the area by now; only the area and the placeholder remain.
    if (!m_pageArea->parentWidget())
        delete m_pageArea;
}

QStackedWidget *ConsoleController::pageArea() const
{
    return m_pageArea;
}

void ConsoleController::setPresenter(MessagePresenter *presenter)
{
    m_presenter = presenter;
}

MessagePresenter *ConsoleController::presenter() const
{
    return m_presenter.data();
}

TreeNode *ConsoleController::currentNode() const
{
    return m_current.data();
}

Element *ConsoleController::currentElement() const
{
    return qobject_cast<Element *>(m_current.data());
}

ElementWidget *ConsoleController::currentPage() const
{
    return m_page.data();
}

QTabWidget *ConsoleController::attachedPages() const
{
    return m_tabs;
}

QString ConsoleController::heading() const
{
    return m_heading;
}

bool ConsoleController::isBusy() const
{
    return TaskObserver::instance()->isBusy();
}

bool ConsoleController::isCreateMode() const
{
    return m_page && m_page->role == CreateElementWidgetRole;
}

Element *ConsoleController::createContainer() const
{
    return isCreateMode() ? m_createContainer.data() : nullptr;
}

// In create mode valid content is enough, since there is no element yet whose rights could be
// checked. For an existing element the page must be filled, changed and not blocked, and both
// element and page must allow the update. Validity is not tested in that case, so apply tests it
// and tells the user.
bool ConsoleController::canApply() const
{
    auto *page = qobject_cast<ViewEditElementWidget *>(m_page.data());
    if (!page || isBusy())
        return false;
    if (isCreateMode())
        return page->isContentValid();
    Element *element = page->element;
    return element && page->role == ViewEditElementWidgetRole && page->isFilled()
           && page->isChanged() && !page->editBlocked
           && (element->availableOperations() & UpdateOperation) && element->isEditable()
           && page->isEditable();
}

// Create mode can be cancelled even when nothing was entered, because cancelling is the way back
// to the container.
bool ConsoleController::canCancel() const
{
    if (isBusy())
        return false;
    if (isCreateMode())
        return true;
    auto *page = qobject_cast<ViewEditElementWidget *>(m_page.data());
    return page && page->isChanged();
}

bool ConsoleController::canRefresh() const
{
    return !isBusy() && m_current && !m_closing;
}

bool ConsoleController::canReloadAccounts() const
{
    return !isBusy() && m_host && m_host->root() && !m_closing;
}

bool ConsoleController::canDelete(Element *element) const
{
    return element && !isBusy() && (element->availableOperations() & DeleteOperation)
           && element->isEditable();
}

// An empty list stands for "no choice offered": no element, create mode, or an element without
// ChangeDisplayOperation. The two methods for the variant index rely on this to rule out a null
// element.
QStringList ConsoleController::displayVariants() const
{
    Element *element = currentElement();
    if (!element || isCreateMode() || !(element->availableOperations() & ChangeDisplayOperation))
        return QStringList();
    return element->displayChildrenVariants();
}

int ConsoleController::currentDisplayVariant() const
{
    Element *element = currentElement();
    if (displayVariants().isEmpty())
        return -1;
    // Elements count variants from 1, the index from 0: variant 2 is reported as index 1, and
    // chooseDisplayVariant(1) sends 2 again.
    return element->displayChildrenVariant() - 1;
}

// Refusals come first and leave everything as it was; after confirmDiscard the old page is
// unbound, the new node recorded, and then tabs, a single page or the placeholder shown. A refusal
// while busy or over unsaved changes emits currentNodeChanged with the old node, so that a view
// which has already moved its selection can move it back.
bool ConsoleController::select(TreeNode *node, Source source)
{
    if (m_closing)
        return false;
    if (source == UserSource && isBusy()) {
        emit currentNodeChanged(m_current.data());
        return false;
    }
    if (!confirmDiscard()) {
        emit currentNodeChanged(m_current.data());
        return false;
    }
    // A second selection of the same node keeps the tab that was shown.
    Element *shownTab = nullptr;
    // Must be read before clearTabs empties m_tabElements and sets m_shownTab to -1. The element
    // is remembered rather than the index, because the rebuilt tabs may stand in another order.
    if (node == m_current && m_shownTab >= 0 && m_shownTab < m_tabElements.size())
        shownTab = m_tabElements.at(m_shownTab).data();
    // Both steps cancel a reselection still waiting in the event loop: its callback checks the
    // flag and the serial, so the node chosen here stays selected.
    m_reselectPending = false;
    ++m_selectionSerial;
    unbindPage();
    m_current = node;
    rememberAncestors();
    m_heading.clear();

    auto *element = qobject_cast<Element *>(node);
    const QList<Element *> tabs = tabElements(element);
    // An element whose own page is the sole entry is shown without tabs. An element with no page
    // of its own but one attached child also has one entry, yet it is the child's, so it gets the
    // tab widget.
    if (!tabs.isEmpty() && (tabs.size() > 1 || tabs.first() != element)) {
        showTabs(element, tabs, shownTab);
        return true;
    }
    // Also needed when no tabs follow: the page about to be shown may still sit in the tab widget
    // of the previous node.
    clearTabs();
    ElementWidget *page = element ? element->elementWidget(ViewEditElementWidgetRole) : nullptr;
    if (page) {
        bindPage(element, page);
        m_heading = page->caption();
        showPage(page);
    } else {
        m_heading = element ? element->caption() : (node ? node->title() : QString());
        m_placeholder->setText(m_heading);
        showPage(m_placeholder);
    }
    emit currentNodeChanged(node);
    emit stateChanged();
    // The read comes last, when the page is bound and visible and the views already know the node.
    readPage();
    return true;
}

QList<Element *> ConsoleController::tabElements(Element *element)
{
    QList<Element *> elements;
    if (!element)
        return elements;
    if (element->elementWidget(ViewEditElementWidgetRole))
        elements.append(element);
    QList<Element *> attached;
    // An element with an empty type gets no attached pages; otherwise each child page that names
    // no type to attach to would match it.
    const QString hostType = element->elementType();
    for (TreeNode *child : element->childNodes()) {
        auto *childElement = qobject_cast<Element *>(child);
        ElementWidget *page
            = childElement ? childElement->elementWidget(ViewEditElementWidgetRole) : nullptr;
        if (page && !hostType.isEmpty() && page->attachElementType == hostType)
            attached.append(childElement);
    }
    // The sort is stable, so equal numbers keep the child order: children A, B, C with numbers 2,
    // 1, 2 give B, A, C. The element itself is put in front afterwards, whatever its own number.
    std::stable_sort(attached.begin(), attached.end(), [](Element *left, Element *right) {
        return left->elementWidget(ViewEditElementWidgetRole)->widgetNumber
               < right->elementWidget(ViewEditElementWidgetRole)->widgetNumber;
    });
    return elements + attached;
}

// Binds page to element and resets it with its changes not counted.
void ConsoleController::bindPage(Element *element, ElementWidget *page)
{
    // Callers run unbindPage first, and m_page is set after the binding. Whatever asks the
    // controller for its page in between finds none, rather than a half-bound one.
    if (auto *viewEdit = qobject_cast<ViewEditElementWidget *>(page)) {
        viewEdit->bind(element);
    } else {
        page->element = element;
        page->role = ViewEditElementWidgetRole;
    }
    m_page = page;
}

// Asks for the read of the bound page: the element's read, or the page's own for a list.
void ConsoleController::readPage()
{
    // Nothing is read for the placeholder or when the bound element has been destroyed. An element
    // that does not offer ReadOperation is skipped too.
    ElementWidget *page = m_page.data();
    Element *element = page ? page->element.data() : nullptr;
    if (!element)
        return;
    if (qobject_cast<ViewEditElementWidget *>(page)) {
        if (element->availableOperations() & ReadOperation)
            element->performOperation(ReadOperation, nullptr, 0);
    } else {
        page->read();
    }
}

// Called by select once the old page is unbound and m_current is the host. It fills the tabs,
// binds the page of the shown one and then announces and reads it just as select does for a single
// page.
void ConsoleController::showTabs(Element *host, const QList<Element *> &elements, Element *shown)
{
    clearTabs();
    // Set after clearTabs, which resets the flag when it ends. The first addTab makes its tab
    // current and would otherwise reach tabChosen before the tabs are complete.
    m_fillingTabs = true;
    for (Element *element : elements) {
        ElementWidget *page = element->elementWidget(ViewEditElementWidgetRole);
        QString title = element == host ? host->caption() : page->windowTitle();
        if (title.isEmpty())
            title = element->title();
        m_tabs->addTab(page, title);
        // Kept parallel to the tabs: tabChosen uses the tab index to look up the element here.
        m_tabElements.append(element);
    }
    // indexOf gives -1 when no tab was remembered or its element is no longer among the tabs; qMax
    // turns that into the first tab.
    const int index = qMax(0, m_tabElements.indexOf(shown));
    m_tabs->setCurrentIndex(index);
    m_shownTab = index;
    showPage(m_tabs);
    m_fillingTabs = false;
    ElementWidget *page = elements.at(index)->elementWidget(ViewEditElementWidgetRole);
    bindPage(elements.at(index), page);
    m_heading = elements.at(index) == host ? page->caption() : host->caption();
    emit currentNodeChanged(host);
    emit stateChanged();
    readPage();
}

// The pages go back to the page area, which keeps every module page it shows until close.
void ConsoleController::clearTabs()
{
    // removeTab does not delete the page, and the tabs after it move down, so index 0 is taken
    // until none is left. The flag is cleared at the end, even if a caller had set it.
    m_fillingTabs = true;
    while (m_tabs->count() > 0) {
        QWidget *page = m_tabs->widget(0);
        m_tabs->removeTab(0);
        m_pageArea->addWidget(page);
    }
    m_tabElements.clear();
    m_shownTab = -1;
    m_fillingTabs = false;
}

// The current node stays the host while its tabs change, so only page, heading and state are
// updated and currentNodeChanged is not emitted. When this runs the widget has already switched; a
// refusal therefore has to switch it back.
void ConsoleController::tabChosen(int index)
{
    if (m_fillingTabs || index == m_shownTab)
        return;
    // Returns to the tab that is still bound, with the flag set so that the switch does not call
    // tabChosen again.
    const auto restore = [this]() {
        m_fillingTabs = true;
        m_tabs->setCurrentIndex(m_shownTab);
        m_fillingTabs = false;
    };
    if (isBusy() || index < 0 || index >= m_tabElements.size()) {
        restore();
        return;
    }
    auto *shown = qobject_cast<ViewEditElementWidget *>(m_page.data());
    if (shown && shown->isChanged()) {
        // Ask over the tab that holds the changes, not over the one chosen.
        restore();
        if (!confirmDiscard())
            return;
        // restore went back to the old tab for the question, so the chosen one has to be made
        // current again.
        m_fillingTabs = true;
        m_tabs->setCurrentIndex(index);
        m_fillingTabs = false;
    }
    Element *element = m_tabElements.at(index).data();
    ElementWidget *page = element ? element->elementWidget(ViewEditElementWidgetRole) : nullptr;
    if (!page) {
        restore();
        return;
    }
    unbindPage();
    m_shownTab = index;
    bindPage(element, page);
    // The host's own tab shows its page's caption; an attached tab keeps the caption of the host.
    if (element == m_current)
        m_heading = page->caption();
    else if (auto *host = qobject_cast<Element *>(m_current.data()))
        m_heading = host->caption();
    emit stateChanged();
    readPage();
    emit stateChanged();
}

void ConsoleController::apply()
{
    auto *page = qobject_cast<ViewEditElementWidget *>(m_page.data());
    if (!page || !canApply())
        return;
    // Reached with invalid content just for an existing element, since canApply already demands
    // validity in create mode.
    if (!page->isContentValid()) {
        QMessageBox::information(dialogParent(), tr("Apply"),
                                 tr("The entered data are incomplete."));
        return;
    }
    if (isCreateMode()) {
        ElementData *record = page->exportElementData();
        if (!record)
            return;
        RecordHandOver handOver(record);
        // The page remains in create mode after this call; createFinished leaves it when the
        // framework reports the container.
        page->performOperation(CreateOperation, record, 0);
        return;
    }
    page->applyContentChanges();
}

void ConsoleController::cancel()
{
    if (!canCancel())
        return;
    if (isCreateMode()) {
        // Copied because unbindPage clears m_createContainer. Unbinding before select also keeps
        // confirmDiscard from asking about the entries being cancelled.
        QPointer<Element> container = m_createContainer;
        unbindPage();
        select(container.data(), InternalSource);
        return;
    }
    // Marked unchanged so that select does not ask; selecting the same node again then binds and
    // reads the page anew, on the same tab.
    if (auto *page = qobject_cast<ViewEditElementWidget *>(m_page.data()))
        page->setUnchanged();
    select(m_current.data(), InternalSource);
}

void ConsoleController::refresh()
{
    if (!canRefresh() || isCreateMode())
        return;
    Element *element = currentElement();
    // A list page has its children read again in place. Other pages are selected afresh, which
    // asks first if there are unsaved changes.
    if (qobject_cast<ListElementWidget *>(m_page.data()) && element) {
        if (element->availableOperations() & ReadChildrenOperation)
            element->performOperation(ReadChildrenOperation, nullptr, 0);
        return;
    }
    select(m_current.data(), InternalSource);
}

void ConsoleController::reloadAccounts()
{
    if (!canReloadAccounts())
        return;
    m_host->reloadAccounts();
}

void ConsoleController::chooseDisplayVariant(int index)
{
    Element *element = currentElement();
    // The range check also covers a missing element, for which displayVariants is empty.
    if (isBusy() || index < 0 || index >= displayVariants().size())
        return;
    ChangeDisplayElementData record(index + 1);
    element->performOperation(ChangeDisplayOperation, &record, 0);
    emit stateChanged();
}

bool ConsoleController::deleteElement(Element *element)
{
    if (!canDelete(element))
        return false;
    // The question runs its own event loop, in which the element may be destroyed; the guarded
    // pointer is checked afterwards. True means that the deletion was requested, not that it
    // succeeded.
    QPointer<Element> guarded(element);
    const QMessageBox::StandardButton answer = QMessageBox::question(
        dialogParent(), tr("Delete"), tr("Delete \"%1\"?").arg(element->title()),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes || !guarded)
        return false;
    guarded->performOperation(DeleteOperation, nullptr, 0);
    return true;
}

void ConsoleController::open(Element *element)
{
    if (element)
        select(element, UserSource);
}

// Once it has succeeded, m_closing stays set: select and startCreate refuse from then on, and a
// second call returns true at once.
bool ConsoleController::prepareClose(QString *reason)
{
    if (m_closing)
        return true;
    TaskObserver *observer = TaskObserver::instance();
    if (observer->isBusy()) {
        if (reason)
            *reason = tr("Please wait until \"%1\" has finished.").arg(m_runningTask);
        return false;
    }
    detachPages();
    return true;
}

void ConsoleController::detachPages()
{
    // Set first, so that nodes destroyed later no longer trigger a reselection. clearTabs has to
    // run before the search below, which looks at direct children of the area and would miss pages
    // inside the tab widget.
    m_closing = true;
    unbindPage();
    m_current = nullptr;
    clearTabs();
    // Module pages belong to their modules: take them out before the window goes.
    const QList<QWidget *> pages
        = m_pageArea->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *page : pages) {
        if (page != m_placeholder && qobject_cast<ElementWidget *>(page)) {
            m_pageArea->removeWidget(page);
            page->setParent(nullptr);
        }
    }
}

// Asks nothing about unsaved changes; that is up to the caller. Clearing role and page also ends
// create mode.
void ConsoleController::unbindPage()
{
    if (ElementWidget *page = m_page.data()) {
        page->role = NoElementWidgetRole;
        page->element = nullptr;
    }
    m_page = nullptr;
    m_createContainer = nullptr;
}

void ConsoleController::showPage(QWidget *page)
{
    if (m_pageArea->indexOf(page) < 0)
        m_pageArea->addWidget(page);
    m_pageArea->setCurrentWidget(page);
}

// The page is bound without an element, as none exists yet, and the container becomes the current
// node. Its ancestors are recorded after that, because rememberAncestors starts from m_current.
void ConsoleController::startCreate(Element *container, ViewEditElementWidget *page)
{
    if (m_closing || !container || !page || !confirmDiscard())
        return;
    m_reselectPending = false;
    unbindPage();
    m_current = container;
    rememberAncestors();
    page->bind(nullptr, CreateElementWidgetRole);
    m_page = page;
    m_createContainer = container;
    m_heading = page->caption();
    showPage(page);
    page->blockEditWidget(false);
    // After unblocking, so that the focus lands.
    page->beforeCreation();
    emit currentNodeChanged(container);
    emit stateChanged();
}

void ConsoleController::createFinished(Element *container)
{
    // A create whose page the user has already left is ignored: the stored container is then null
    // or another one.
    if (!container || m_createContainer != container)
        return;
    // At once: the row the create task appends next selects itself and must win.
    select(container, InternalSource);
}

void ConsoleController::nodeAboutToBeDestroyed(TreeNode *node)
{
    if (m_closing || !node)
        return;
    // A node matters if the current node, the create container or any tab's element lies in its
    // subtree. The tabs are checked because an attached child can go while its host stays.
    bool affected = isWithin(m_current.data(), node) || isWithin(m_createContainer.data(), node);
    for (const QPointer<Element> &tab : qAsConst(m_tabElements))
        affected = affected || isWithin(tab.data(), node);
    if (!affected)
        return;
    unbindPage();
    clearTabs();
    // A tab's element going shows its host again, with the tabs that are left.
    const bool hostStays = m_current && !isWithin(m_current.data(), node);
    // Candidates run from the nearest to the farthest: the host if it survives, then the ancestors
    // of the dying node. If B goes in A/B/C while C is current, A is tried first. A node already
    // cut off from its parent yields none, and the ancestors stored at selection time are used.
    m_reselectCandidates.clear();
    if (hostStays)
        m_reselectCandidates.append(m_current);
    m_current = nullptr;
    for (TreeNode *ancestor = node->parentNode(); ancestor; ancestor = ancestor->parentNode())
        m_reselectCandidates.append(ancestor);
    if (m_reselectCandidates.isEmpty())
        m_reselectCandidates = m_currentAncestors;
    m_placeholder->clear();
    showPage(m_placeholder);
    // Deferred to the event loop, because the node is still being destroyed and more may follow.
    reselectLater();
}

void ConsoleController::rememberAncestors()
{
    m_currentAncestors.clear();
    TreeNode *current = m_current.data();
    for (TreeNode *ancestor = current ? current->parentNode() : nullptr; ancestor;
         ancestor = ancestor->parentNode())
        m_currentAncestors.append(ancestor);
}

void ConsoleController::reselectLater()
{
    m_reselectPending = true;
    const quint64 serial = m_selectionSerial;
    // Does nothing if a selection or a create has happened meanwhile. If two callbacks are queued,
    // the first clears the flag and the second returns.
    QTimer::singleShot(0, this, [this, serial]() {
        if (!m_reselectPending || serial != m_selectionSerial)
            return;
        m_reselectPending = false;
        TreeNode *root = m_host ? m_host->root() : nullptr;
        for (const QPointer<TreeNode> &candidate : qAsConst(m_reselectCandidates)) {
            // Candidates may have been destroyed since they were listed. The root is passed over
            // as well, so it is not selected as a fallback.
            if (!candidate || candidate == root)
                continue;
            // A candidate cut off from the tree is skipped; without a root there is nothing to
            // compare with and the first living one is taken.
            const bool attached = isWithin(candidate.data(), root);
            if (attached || !root) {
                select(candidate.data(), InternalSource);
                return;
            }
        }
        emit currentNodeChanged(nullptr);
        emit stateChanged();
    });
}

void ConsoleController::taskFinished(const TaskReport &report)
{
    if (m_presenter)
        m_presenter->present(report);
    emit stateChanged();
}

// Pages other than edit pages count as unchanged. After a yes the page is marked unchanged, so
// that a further check during the same switch does not ask twice; No is the default button.
bool ConsoleController::confirmDiscard()
{
    auto *page = qobject_cast<ViewEditElementWidget *>(m_page.data());
    if (!page || !page->isChanged())
        return true;
    const QMessageBox::StandardButton answer = QMessageBox::question(
        dialogParent(), tr("Unsaved changes"), tr("The page has unsaved changes. Discard them?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return false;
    page->setUnchanged();
    return true;
}

QWidget *ConsoleController::dialogParent() const
{
    // The window that embeds the area, or the area itself as long as it has no parent.
    return m_pageArea->window();
}
