// The main window while tasks run on the worker: overlay, progress, responsiveness, messages.
#include "busyoverlay.h"
#include "consolecontroller.h"
#include "consolehost.h"
#include "consoleoptions.h"
#include "consolesession.h"
#include "elementlookup.h"
#include "mainwindow.h"

#include <ovk/element.h>
#include <ovk/elementtreeview.h>
#include <ovk/module.h>
#include <ovk/supplementelementselementwidget.h>
#include <ovk/taskobserver.h>
#include <ovk/vieweditelementwidget.h>
#include <ovktest/modalresponder.h>
#include <ovktest/systemrootfixture.h>
#include <ovktest/testmain.h>

#include <QApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QThread>
#include <QTimer>

// Drives the console's window inside the test process and checks what a user sees and may do while
// a task runs on the worker and after it. Before each case init builds a new root and session, and
// cases tune the plugin's FixtureModule through its data: sleepMs makes a task slow, log collects
// the operations that ran. A case with a task selects an element, may look at the busy state,
// calls waitForIdle and then examines page, buttons or messages. The cases on titles restart the
// session with other options or ask the static text functions directly.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void windowStaysResponsiveWhileATaskRuns();
    void successNoticeGoesToTheTaskMessages();
    void applyFromTheWindow();
    void createFromTheListPage();
    void keysDoNotReachThePagesWhileATaskRuns();
    void focusReturnsToTheTreeAfterATask();
    void statusIndicators_data();
    void statusIndicators();
    void indicatorTexts_data();
    void indicatorTexts();
    void aboutNamesProjectAndPlugins();

private:
    // Both objects are owned by hand: init creates them, and cleanup deletes the session before
    // the root it runs on.
    SystemRootFixture *m_root = nullptr;
    ConsoleSession *m_session = nullptr;
};

void TestMainWindow::init()
{
    m_root = new SystemRootFixture;
    QVERIFY(m_root->copyTree(QStringLiteral(OVK_FIXTURE_DIR "/root")));
    // With 1 the test counts as administrator whatever account runs it, so applying and creating
    // are possible; cleanup puts back -1. It is set before the session starts, as the window shows
    // the rights from the beginning.
    Module::setAdministratorOverride(1);
    ConsoleOptions options;
    QString message;
    QVERIFY2(ConsoleOptions::parse({QStringLiteral("ovk-console"), QStringLiteral("--system-root"),
                                    m_root->root(), QStringLiteral("--plugin-dir"),
                                    QStringLiteral(OVK_FIXTURE_PLUGIN_DIR)},
                                   &options, &message),
             qPrintable(message));
    m_session = new ConsoleSession;
    QVERIFY(m_session->start(options));
    // The cases depend on this mode. If tasks ran synchronously, select() would return with the
    // work done and the checks for isBusy() could not hold.
    QCOMPARE(TaskObserver::instance()->mode(), TaskObserver::Threaded);
    QVERIFY(QTest::qWaitForWindowExposed(m_session->window()));
}

// A case that failed halfway can leave a task on the worker. It is awaited first, so that neither
// the session nor the root disappears while the task is using them.
void TestMainWindow::cleanup()
{
    TaskObserver::instance()->waitForIdle();
    delete m_session;
    m_session = nullptr;
    delete m_root;
    m_root = nullptr;
    Module::setAdministratorOverride(-1);
}

// Looks at one slow read at several moments: right after the selection, once the indicator shows,
// during a refused navigation and a refused close, and when all is idle.
void TestMainWindow::windowStaysResponsiveWhileATaskRuns()
{
    ConsoleController *controller = m_session->controller();
    MainWindow *window = m_session->window();
    Module *fixture = Module::findModule(QStringLiteral("FixtureModule"));
    QVERIFY(fixture);
    // 900 ms is longer than the 800 ms the indicator is given below, so the indicator has to
    // appear while the task is still asleep.
    fixture->setData(QStringLiteral("sleepMs"), 900);
    Element *settings = findElement(m_session->host(), QStringLiteral("FixtureSettings"));
    QVERIFY(settings);

    QVERIFY(controller->select(settings, ConsoleController::UserSource));
    QVERIFY(controller->isBusy());
    BusyOverlay *overlay = window->busyOverlay();
    QVERIFY(overlay->isVisible());
    // The overlay is up at once, but its indicator is not: it appears only when the task goes on
    // for a while.
    QVERIFY(!overlay->isIndicatorShown());

    // The event loop keeps running while run() sleeps on the worker.
    int ticks = 0;
    QTimer ticker;
    // The lambda refers to the local counter. The timer is declared after it and so destroyed
    // before it, and no tick can reach a counter that is gone.
    connect(&ticker, &QTimer::timeout, [&ticks]() { ++ticks; });
    ticker.start(20);
    QTRY_VERIFY_WITH_TIMEOUT(overlay->isIndicatorShown(), 800);
    // The text goes on after the bracket, so only its fixed beginning is compared.
    QVERIFY(overlay->indicatorText().startsWith(QStringLiteral("Read Fixture settings (")));
    // At one tick every 20 ms, five ticks take about 100 ms of a running event loop. Had the sleep
    // blocked the GUI thread, hardly any would have arrived.
    QVERIFY(ticks >= 5);
    // A click on the navigation is refused and the tree goes back to the shown node.
    ElementTreeView *navigation = window->navigationView();
    // Setting the current index stands for the click. The checks follow without running the event
    // loop, so the view has to be set back before this call returns.
    navigation->setCurrentIndex(window->navigationIndex(m_session->host()->localUsers()));
    QCOMPARE(controller->currentNode(), settings);
    QCOMPARE(navigation->currentIndex(), window->navigationIndex(settings));
    // Closing waits, and says why.
    ModalResponder responder;
    // Prepared before close(), because the box is modal and would otherwise wait for a click that
    // nobody makes.
    responder.clickButton(QMessageBox::Ok);
    QVERIFY(!window->close());
    QVERIFY(window->isVisible());
    QCOMPARE(responder.seen().size(), 1);
    QCOMPARE(responder.seen().first().text,
             QStringLiteral("Please wait until \"Read Fixture settings\" has finished."));

    TaskObserver::instance()->waitForIdle();
    QVERIFY(!overlay->isVisible());
    auto *page = qobject_cast<ViewEditElementWidget *>(controller->currentPage());
    QVERIFY(page);
    QVERIFY(!page->editBlocked);
    QCOMPARE(page->findChild<QLineEdit *>(QStringLiteral("_valueLineEdit"))->text(),
             QStringLiteral("value of Fixture settings"));
}

void TestMainWindow::successNoticeGoesToTheTaskMessages()
{
    Module *fixture = Module::findModule(QStringLiteral("FixtureModule"));
    // Gives the read a text to report along with its success.
    fixture->setData(QStringLiteral("readMessage"), QStringLiteral("Everything is fine"));
    MainWindow *window = m_session->window();
    // Hidden first, so that finding it visible later shows that the notice opened it.
    window->taskMessagesDock()->hide();
    ModalResponder responder;
    // If a box did open, it would be rejected and recorded, and the check on seen() would fail
    // instead of the test hanging.
    responder.reject();
    m_session->controller()->select(
        findElement(m_session->host(), QStringLiteral("FixtureSettings")));
    TaskObserver::instance()->waitForIdle();
    // Anything queued when the task ended gets 50 ms to appear before the absence of a box is
    // checked.
    QTest::qWait(50);
    QVERIFY2(responder.seen().isEmpty(), "a success notice must not open a box");
    QVERIFY(window->taskMessagesDock()->isVisible());
    QListWidget *messages = window->taskMessages();
    // New entries go to the end, so the last row belongs to this read. The status bar carries the
    // same notice without the word "done".
    QCOMPARE(messages->item(messages->count() - 1)->text(),
             QStringLiteral("Read Fixture settings: done: Everything is fine"));
    QCOMPARE(window->statusBar()->currentMessage(),
             QStringLiteral("Read Fixture settings: Everything is fine"));
}

// Follows the Apply button through one edit: disabled on a page just read, enabled by typing,
// disabled again once the click's tasks are finished.
void TestMainWindow::applyFromTheWindow()
{
    MainWindow *window = m_session->window();
    ConsoleController *controller = m_session->controller();
    Module *fixture = Module::findModule(QStringLiteral("FixtureModule"));
    controller->select(findElement(m_session->host(), QStringLiteral("FixtureSettings")));
    TaskObserver::instance()->waitForIdle();
    // The button is looked up in the window and the line edit in the current page: one button
    // serves whichever page is shown, while the edit belongs to this page.
    auto *apply = window->findChild<QPushButton *>(QStringLiteral("_applyPushButton"));
    auto *edit
        = controller->currentPage()->findChild<QLineEdit *>(QStringLiteral("_valueLineEdit"));
    QVERIFY(!apply->isEnabled());
    QTest::keyClicks(edit, QStringLiteral(" changed"));
    QVERIFY(apply->isEnabled());
    // Emptied after the selection's own task, so that the log holds only what the click starts.
    fixture->setData(QStringLiteral("log"), QStringList());
    QTest::mouseClick(apply, Qt::LeftButton);
    TaskObserver::instance()->waitForIdle();
    // The comparison covers order and number: op64 has to run before op32, both on this element,
    // with nothing else in between.
    QCOMPARE(fixture->getData(QStringLiteral("log")).toStringList(),
             (QStringList{"op64 FixtureSettings", "op32 FixtureSettings"}));
    QVERIFY(!apply->isEnabled());
}

// Leads from the list page through the editor for a new row to the page of the created element.
// The Apply button is the same object all the way; its text switches to "Create" and back.
void TestMainWindow::createFromTheListPage()
{
    MainWindow *window = m_session->window();
    ConsoleController *controller = m_session->controller();
    Element *rows = findElement(m_session->host(), QStringLiteral("FixtureRows"));
    QVERIFY(controller->select(rows));
    auto *list = qobject_cast<SupplementElementsElementWidget *>(controller->currentPage());
    QVERIFY(list);
    // The list's view asks for the rows once it is laid out.
    QTRY_COMPARE(rows->childCount(), 3);
    // The three rows can be there before the task that brought them has ended, so idle is awaited
    // before the button is tried.
    TaskObserver::instance()->waitForIdle();
    QTRY_VERIFY(list->createButton()->isEnabled());

    QTest::mouseClick(list->createButton(), Qt::LeftButton);
    // Checked without a wait: the click itself switches to create mode.
    QVERIFY(controller->isCreateMode());
    auto *apply = window->findChild<QPushButton *>(QStringLiteral("_applyPushButton"));
    QCOMPARE(apply->text(), QStringLiteral("Create"));
    QVERIFY2(!apply->isEnabled(), "nothing to create before a name is typed");
    // Looked up only now, because the list page was the current one until the click.
    auto *edit
        = controller->currentPage()->findChild<QLineEdit *>(QStringLiteral("_valueLineEdit"));
    QVERIFY(edit->isEnabled());
    QTest::keyClicks(edit, QStringLiteral("created"));
    QVERIFY(apply->isEnabled());
    QTest::mouseClick(apply, Qt::LeftButton);
    TaskObserver::instance()->waitForIdle();
    // A moment without a current node counts as an empty title, so the polling goes on instead of
    // using a null pointer.
    QTRY_COMPARE(controller->currentNode() ? controller->currentNode()->title() : QString(),
                 QStringLiteral("created"));
    QVERIFY(!controller->isCreateMode());
    // The three rows from before and the created one.
    QCOMPARE(rows->childCount(), 4);
    QCOMPARE(apply->text(), QStringLiteral("Apply"));
    auto *page = qobject_cast<ViewEditElementWidget *>(controller->currentPage());
    QVERIFY(page);
    QCOMPARE(page->element.data(), qobject_cast<Element *>(controller->currentNode()));
    // The page may still be blocked just after the switch to the new element, so this is polled
    // rather than checked once.
    QTRY_VERIFY(!page->editBlocked);
}

// Sends keys straight to the buttons, a way in that the overlay does not cover as it does for the
// mouse, and reads from the log and the mode whether any of them had an effect.
void TestMainWindow::keysDoNotReachThePagesWhileATaskRuns()
{
    ConsoleController *controller = m_session->controller();
    Module *fixture = Module::findModule(QStringLiteral("FixtureModule"));
    Element *rows = findElement(m_session->host(), QStringLiteral("FixtureRows"));
    QVERIFY(controller->select(rows));
    QTRY_COMPARE(rows->childCount(), 3);
    TaskObserver::instance()->waitForIdle();
    auto *list = qobject_cast<SupplementElementsElementWidget *>(controller->currentPage());
    QVERIFY(list);
    // Delete needs a row to act on, so the first one is made current before its button is checked.
    list->treeView()->setCurrentIndex(list->treeView()->model()->index(0, 0));
    QTRY_VERIFY(list->createButton()->isEnabled());
    QVERIFY(list->deleteButton()->isEnabled());

    // 400 ms leaves time for the four key clicks below to arrive while the refresh is still
    // running.
    fixture->setData(QStringLiteral("sleepMs"), 400);
    fixture->setData(QStringLiteral("log"), QStringList());
    controller->refresh();
    QVERIFY(controller->isBusy());
    // Tab moves the focus past the overlay onto the page's buttons; keys there do nothing.
    ModalResponder responder;
    // A key that got through to Delete would have its question answered with Yes and show in the
    // log as well as in seen(), instead of stopping at an open box.
    responder.clickButton(QMessageBox::Yes);
    for (QPushButton *button : {list->createButton(), list->deleteButton()}) {
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
        QTest::keyClick(button, Qt::Key_Return);
    }
    QVERIFY(!controller->isCreateMode());
    QVERIFY(responder.seen().isEmpty());
    TaskObserver::instance()->waitForIdle();
    QTest::qWait(20);
    // A single entry, the refresh's own operation. A deletion let through by the keys would have
    // added another.
    QCOMPARE(fixture->getData(QStringLiteral("log")).toStringList(),
             QStringList{QStringLiteral("op8 FixtureRows")});
    QCOMPARE(controller->currentPage(), list);

    // Once idle, the same keys work again.
    list->treeView()->setCurrentIndex(list->treeView()->model()->index(0, 0));
    QTRY_VERIFY(list->createButton()->isEnabled());
    list->createButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list->createButton(), Qt::Key_Space);
    QVERIFY(controller->isCreateMode());
}

void TestMainWindow::focusReturnsToTheTreeAfterATask()
{
    ConsoleController *controller = m_session->controller();
    MainWindow *window = m_session->window();
    Module *fixture = Module::findModule(QStringLiteral("FixtureModule"));
    // Slow enough for isBusy() to be seen right after the selection, so the overlay really comes
    // and goes during this case.
    fixture->setData(QStringLiteral("sleepMs"), 200);
    Element *settings = findElement(m_session->host(), QStringLiteral("FixtureSettings"));
    QVERIFY(settings);
    // A widget has the focus only in the active window. The window therefore has to be active
    // before the focus is set and relied upon.
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    ElementTreeView *navigation = window->navigationView();
    navigation->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(navigation->hasFocus());

    // Arrow keys walk the tree: the page's read must not leave the focus elsewhere.
    QVERIFY(controller->select(settings, ConsoleController::UserSource));
    QVERIFY(controller->isBusy());
    TaskObserver::instance()->waitForIdle();
    // The overlay has to be gone first, since the focus is judged in the state the user is left
    // with.
    QTRY_VERIFY(!window->busyOverlay()->isVisible());
    // On failure the message names the widget that holds the focus instead, or says that none
    // does.
    QVERIFY2(navigation->hasFocus(), QApplication::focusWidget()
                                         ? qPrintable(QApplication::focusWidget()->objectName())
                                         : "no focus");
}

// The administrator column goes to setAdministratorOverride: -1 sets no override, 0 takes the
// rights away. The fixture's path is known only when the case runs, so @root stands in its place.
// An empty banner means that none may be visible.
void TestMainWindow::statusIndicators_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("administrator");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("banner");
    QTest::newRow("a system tree its user may change")
        << QStringList() << -1 << "Vorn administration console - System tree: @root"
        << "System tree: @root" << QString();
    QTest::newRow("a read-only console")
        << QStringList{"--read-only"} << -1
        << "Vorn administration console - System tree: @root (read-only)"
        << "System tree: @root (read-only)"
        << "Changes are disabled: the console was started read-only.";
    QTest::newRow("a user without the rights to change the tree")
        << QStringList() << 0
        << "Vorn administration console - System tree: @root (no rights to change)"
        << "System tree: @root (no rights to change)"
        << "Changes are disabled: the system tree belongs to another user.";
}

void TestMainWindow::statusIndicators()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, administrator);
    QFETCH(QString, title);
    QFETCH(QString, status);
    QFETCH(QString, banner);
    // The session made by init is replaced, as options and rights have to be in place before a
    // start. The pointer is cleared at once, so cleanup does not delete the session twice if a
    // check fails before the new one exists.
    delete m_session;
    m_session = nullptr;
    Module::setAdministratorOverride(administrator);
    ConsoleOptions options;
    QString message;
    QVERIFY2(ConsoleOptions::parse(QStringList{QStringLiteral("ovk-console"),
                                               QStringLiteral("--system-root"), m_root->root(),
                                               QStringLiteral("--plugin-dir"),
                                               QStringLiteral(OVK_FIXTURE_PLUGIN_DIR)}
                                       + arguments,
                                   &options, &message),
             qPrintable(message));
    m_session = new ConsoleSession;
    QVERIFY(m_session->start(options));
    MainWindow *window = m_session->window();
    // With a root of /tmp/x, "System tree: @root (read-only)" becomes "System tree: /tmp/x
    // (read-only)".
    title.replace(QStringLiteral("@root"), m_root->root());
    status.replace(QStringLiteral("@root"), m_root->root());
    QCOMPARE(window->windowTitle(), title);
    auto *statusLabel = window->findChild<QLabel *>(QStringLiteral("_managedSystemLabel"));
    QVERIFY(statusLabel);
    QCOMPARE(statusLabel->text(), status);
    QVERIFY(statusLabel->isVisible());
    auto *bannerLabel = window->findChild<QLabel *>(QStringLiteral("_changesDisabledLabel"));
    QVERIFY(bannerLabel);
    // Checked in both directions: the label is hidden in the row with an empty banner and visible
    // in the other two.
    QCOMPARE(bannerLabel->isVisible(), !banner.isEmpty());
    if (!banner.isEmpty())
        QCOMPARE(bannerLabel->text(), banner);
}

// The rows describe the real system, "/", which no case here starts a console on. Root and access
// are plain values passed to static functions, so these texts can be checked without touching it.
void TestMainWindow::indicatorTexts_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<int>("access");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("reason");
    QTest::newRow("the local computer with the rights to change it")
        << "/" << int(ConsoleHost::ChangesAllowed) << "Vorn administration console - Local computer"
        << QString();
    QTest::newRow("the local computer without root")
        << "/" << int(ConsoleHost::NoRightsToChange)
        << "Vorn administration console - Local computer (no rights to change)"
        << "Changes are disabled: changing the system needs root.";
    QTest::newRow("the local computer read-only")
        << "/" << int(ConsoleHost::ReadOnlyConsole)
        << "Vorn administration console - Local computer (read-only)"
        << "Changes are disabled: the console was started read-only.";
}

void TestMainWindow::indicatorTexts()
{
    QFETCH(QString, root);
    QFETCH(int, access);
    QFETCH(QString, title);
    QFETCH(QString, reason);
    QCOMPARE(MainWindow::titleFor(ConsoleHost::managedSystemFor(root), access), title);
    // The second argument says whether the managed system is the local computer. It is true in
    // each of these rows, which is why the reason without rights speaks of root and not of a tree
    // that belongs to another user.
    QCOMPARE(ConsoleHost::changesDisabledReasonFor(ConsoleHost::ChangeAccess(access),
                                                   root == QLatin1String("/")),
             reason);
}

void TestMainWindow::aboutNamesProjectAndPlugins()
{
    // Takes the text directly, so no dialog has to be opened and closed.
    const QString text = m_session->window()->aboutText();
    QVERIFY(text.contains(QStringLiteral("vorn-admin-ovk ") + ConsoleOptions::projectVersion()));
    QVERIFY(text.contains(QStringLiteral("Fixture plugin")));
    QVERIFY(text.contains(QStringLiteral("Elements and pages for console tests")));
    // Class names, module ids and library files are the developers', not the administrator's.
    for (const char *internal : {"FixturePlugin", "FixtureModule", "LocalComputerModule", ".so"})
        QVERIFY2(!text.contains(QLatin1String(internal)), internal);
}

OVK_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
