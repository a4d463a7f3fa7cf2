// The console's real window on an X server: mapped, and its tree on screen shows the host nodes.
#include "consolecontroller.h"
#include "consolehost.h"
#include "consoleoptions.h"
#include "consolesession.h"
#include "elementlookup.h"
#include "mainwindow.h"

#include <ovk/element.h>
#include <ovk/elementtreeview.h>
#include <ovk/elementwidget.h>
#include <ovk/taskobserver.h>
#include <ovktest/systemrootfixture.h>
#include <ovktest/testmain.h>

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>

// Runs the console on copied fixture roots and checks what the X server really shows, comparing
// screenshots taken by outside tools with what the widgets paint themselves. Two cases run a
// ConsoleSession inside the test process and reach its window, host and controller directly; the
// one between them starts the built executable and has to find its window through the server's
// window tree. A skip in initTestCase skips them all, so the cases can count on an X server and on
// both tools. Each case copies a root of its own.
class TestConsoleWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void windowShowsTheHostTree();
    void executableMapsItsWindow();
    void userPageShowsTheAttachedPages();
};

namespace {

// Runs a tool to its end and returns its standard output in the local encoding. A tool that cannot
// start, or takes longer than 20 seconds, gives a null string, so callers find no match instead of
// hanging. The exit code is not looked at: where a tool writes a file, callers judge the file.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000))
        return QString();
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

} // namespace

void TestConsoleWindow::initTestCase()
{
    // The test hands winId() to the server's own tools, which only works when Qt itself talks to
    // an X server. On another platform plugin, such as offscreen, there is no such window to ask
    // about.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server (run through run-under-xvfb.sh)");
    for (const char *tool : {"xwininfo", "import"}) {
        // xwininfo reports a window's state and import photographs it. Without either, the checks
        // cannot be made, so the class is skipped rather than failed.
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
    }
}

// Goes from the server towards the widget: first the window's map state, then the tree's rows by
// their geometry, last the pixels of a screenshot against a new painting of the same viewport.
void TestConsoleWindow::windowShowsTheHostTree()
{
    // Declared before the session, so the session is destroyed first and its root outlives it,
    // also when a failed check returns early.
    SystemRootFixture root;
    QVERIFY(root.copyTree(QStringLiteral(OVK_FIXTURE_DIR "/root")));
    ConsoleOptions options;
    QString message;
    // The list is a whole command line, with the program's name first. If parsing fails, message
    // becomes the text of the test failure.
    QVERIFY2(ConsoleOptions::parse({QStringLiteral("ovk-console"), QStringLiteral("--system-root"),
                                    root.root(), QStringLiteral("--plugin-dir"),
                                    QStringLiteral(OVK_FIXTURE_PLUGIN_DIR)},
                                   &options, &message),
             qPrintable(message));
    ConsoleSession session;
    QVERIFY(session.start(options));
    MainWindow *window = session.window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // An exposed window may still have layout and paint events pending; they get 300 ms to run
    // before the tree is measured and photographed.
    QTest::qWait(300);

    // The X server maps the window.
    const QString windowId = QString::number(window->winId());
    QProcess info;
    info.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), windowId});
    QVERIFY(info.waitForFinished(10000));
    const QString description = QString::fromLocal8Bit(info.readAllStandardOutput());
    // A window is viewable only when it and all its ancestors are mapped, so one that was merely
    // created fails here.
    QVERIFY2(description.contains(QStringLiteral("Map State: IsViewable")),
             qPrintable(description));

    // The host nodes are rows of the tree, inside its visible area.
    ElementTreeView *view = window->navigationView();
    const QStringList hostNodes
        = {QStringLiteral("LocalComputer"), QStringLiteral("LocalUsers"),
           QStringLiteral("LocalGroups"), QStringLiteral("LocalPolicyAccount"),
           QStringLiteral("LocalSecurity")};
    QStringList shown;
    // Keeps the order in which allChildNodes gives the nodes, so the comparison below checks the
    // order of the titles as well as their presence.
    for (TreeNode *node : session.host()->root()->allChildNodes()) {
        if (!hostNodes.contains(node->id()))
            continue;
        // The rectangle is empty for an invalid index and for a row under a collapsed parent; a
        // row scrolled away has its corner outside the viewport. In either case its title is
        // missing from the list and the comparison fails.
        const QRect rect = view->visualRect(window->navigationIndex(node));
        // The title is read back from the row found at the rectangle's centre, so it is the one a
        // user would meet at that place.
        if (!rect.isEmpty() && view->viewport()->rect().contains(rect.topLeft()))
            shown.append(view->indexAt(rect.center()).data().toString());
    }
    QCOMPARE(shown,
             (QStringList{"Local computer", "Users", "Groups", "Account policies", "Security"}));
    // Nothing has been selected so far: this is the node the console starts on.
    QCOMPARE(session.controller()->currentNode(), session.host()->localComputer());

    // What the screen shows is what the tree draws.
    QTemporaryDir directory;
    const QString shot = directory.filePath(QStringLiteral("window.png"));
    QProcess import;
    import.start(QStringLiteral("import"), {QStringLiteral("-window"), windowId, shot});
    QVERIFY(import.waitForFinished(20000));
    QCOMPARE(import.exitCode(), 0);
    QImage screen(shot);
    QVERIFY(!screen.isNull());
    // With equal sizes one image pixel is one widget unit, so the positions mapped below can be
    // used on the screenshot without scaling.
    QCOMPARE(screen.size(), window->size());
    // grab() paints the viewport anew, independent of the screen. Both images become RGB32 because
    // pixel() then gives opaque values; a difference in alpha alone would otherwise count as a
    // mismatch.
    const QImage drawn = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The viewport's corner in window coordinates. Cutting the screenshot there makes (x, y) the
    // same spot in both images.
    const QPoint origin = view->viewport()->mapTo(window, QPoint(0, 0));
    const QImage part
        = screen.copy(QRect(origin, drawn.size())).convertToFormat(QImage::Format_RGB32);
    int same = 0;
    // Filled from the screenshot alone. Two equally blank areas would match perfectly, so the
    // ratio by itself does not prove that anything was drawn.
    QSet<QRgb> colours;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            same += drawn.pixel(x, y) == part.pixel(x, y);
            colours.insert(part.pixel(x, y));
        }
    }
    // The cast comes before the division, as integers would give 0 for anything short of a full
    // match. A viewport of 200 by 300 has 60000 pixels; 58800 equal ones are exactly 0.98 and
    // still fail, 58801 pass.
    const double ratio = double(same) / (drawn.width() * drawn.height());
    QVERIFY2(ratio > 0.98,
             qPrintable(QStringLiteral("only %1 of the tree's pixels on screen").arg(ratio)));
    QVERIFY2(colours.size() > 8, "the tree area on screen is blank");
    session.finish();
}

// The console runs in a process of its own, so none of its objects can be reached. Its window is
// recognised by title and class, and the rest is judged from a screenshot, its standard error and
// the fixture's call log.
void TestConsoleWindow::executableMapsItsWindow()
{
    SystemRootFixture root;
    QVERIFY(root.copyTree(QStringLiteral(OVK_FIXTURE_DIR "/root")));
    QProcess console;
    console.start(QStringLiteral(OVK_CONSOLE_EXECUTABLE),
                  {QStringLiteral("--system-root"), root.root(), QStringLiteral("--plugin-dir"),
                   QStringLiteral(OVK_FIXTURE_PLUGIN_DIR)});
    QVERIFY(console.waitForStarted(10000));
    QString windowId;
    QElapsedTimer timer;
    timer.start();
    // Asks the server again and again, as the other process gives no sign when its window appears.
    // The time limit is checked between rounds, not within one.
    while (windowId.isEmpty() && timer.elapsed() < 20000) {
        const QStringList lines
            = run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")})
                  .split(QLatin1Char('\n'));
        // The test's own window of the first case may still be listed: take the new one.
        for (const QString &line : lines) {
            // A window's line starts, after its indentation, with the id, followed by the title in
            // quotes. A line such as 0x1200007 "Title" gives 0x1200007.
            const QString id = line.trimmed().section(QLatin1Char(' '), 0, 0);
            if (line.contains(QStringLiteral("\"Vorn administration console - System tree: ")
                              + root.root())
                && line.contains(QStringLiteral("\"ovk-console\"")))
                windowId = id;
        }
        if (windowId.isEmpty())
            QTest::qWait(100);
    }
    QVERIFY2(!windowId.isEmpty(), "the console's window never appeared");
    // A window can be listed before it is mapped, so its state is polled separately.
    QTRY_VERIFY_WITH_TIMEOUT(run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), windowId})
                                 .contains(QStringLiteral("Map State: IsViewable")),
                             10000);
    // Mapped does not mean painted, and Qt's wait for exposure works only on windows of this
    // process. The pause gives the console time to draw.
    QTest::qWait(500);
    QTemporaryDir directory;
    const QString shot = directory.filePath(QStringLiteral("console.png"));
    // The returned text is of no use here; a screenshot that failed shows as a null image.
    run(QStringLiteral("import"), {QStringLiteral("-window"), windowId, shot});
    QImage screen(shot);
    QVERIFY(!screen.isNull());
    QVERIFY(screen.width() >= 400 && screen.height() >= 300);
    QSet<QRgb> colours;
    // Every second pixel in both directions, about a quarter of them, is enough to tell a drawn
    // window from a blank one.
    for (int y = 0; y < screen.height(); y += 2) {
        for (int x = 0; x < screen.width(); x += 2)
            colours.insert(screen.pixel(x, y));
    }
    QVERIFY2(colours.size() > 8, "the console's window is blank");
    // On Unix this sends SIGTERM, and the process must be gone within 10 seconds. Its standard
    // error is read only afterwards, when it is complete.
    console.terminate();
    QVERIFY(console.waitForFinished(10000));
    QVERIFY(console.readAllStandardError().contains("loaded class FixturePlugin"));
    QCOMPARE(root.callLog(), QStringList());
}

// Uses the sample root and the plugins of the build, so its body is compiled only where
// OVK_REAL_PLUGINS is defined. Elsewhere the case reports a skip instead of passing with nothing
// checked.
void TestConsoleWindow::userPageShowsTheAttachedPages()
{
#ifndef OVK_REAL_PLUGINS
    QSKIP("the quota and local policy plugins are not built");
#else
    SystemRootFixture root;
    QVERIFY(root.copyTree(QStringLiteral(OVK_SAMPLE_ROOT)));
    ConsoleOptions options;
    QString message;
    QVERIFY2(ConsoleOptions::parse({QStringLiteral("ovk-console"), QStringLiteral("--system-root"),
                                    root.root(), QStringLiteral("--plugin-dir"),
                                    QStringLiteral(OVK_BUILD_PLUGIN_DIR)},
                                   &options, &message),
             qPrintable(message));
    ConsoleSession session;
    QVERIFY(session.start(options));
    MainWindow *window = session.window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    Element *alice = findElement(session.host(), QStringLiteral("LocalUser/alice"));
    QVERIFY(alice);
    // Idle is awaited on both sides of the selection: before it, so that no task from the start is
    // still running, and after it, so that the page's own tasks are done before the tabs are
    // looked at.
    TaskObserver::instance()->waitForIdle();
    QVERIFY(session.controller()->select(alice));
    TaskObserver::instance()->waitForIdle();
    QTest::qWait(300);

    // Her quota and her password expiration, as tabs of her page on screen.
    QTabWidget *tabs = session.controller()->attachedPages();
    QCOMPARE(session.controller()->pageArea()->currentWidget(), tabs);
    QVERIFY(tabs->isVisible());
    QStringList titles;
    for (int index = 0; index < tabs->count(); ++index)
        titles.append(tabs->tabText(index));
    // Sorted so that the check holds whatever order the tabs were added in.
    titles.sort();
    QCOMPARE(titles, (QStringList{"Expiration", "Quota"}));
    QVERIFY(session.controller()->currentPage());
    // A QTabWidget keeps its pages in an inner stacked widget, so the tab widget is the page's
    // grandparent. This shows that the current page is itself one of the tabs.
    QCOMPARE(session.controller()->currentPage()->parentWidget()->parentWidget(), tabs);

    const QString windowId = QString::number(window->winId());
    QTemporaryDir directory;
    const QString shot = directory.filePath(QStringLiteral("alice.png"));
    run(QStringLiteral("import"), {QStringLiteral("-window"), windowId, shot});
    const QImage screen(shot);
    QVERIFY(!screen.isNull());
    const QRect area(tabs->mapTo(window, QPoint(0, 0)), tabs->size());
    const QImage drawn = tabs->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage part = screen.copy(area).convertToFormat(QImage::Format_RGB32);
    int same = 0;
    // The loop ends at the edge of the smaller image, while the ratio divides by all drawn pixels:
    // those without a counterpart count as different.
    for (int y = 0; y < drawn.height() && y < part.height(); ++y) {
        for (int x = 0; x < drawn.width() && x < part.width(); ++x)
            same += drawn.pixel(x, y) == part.pixel(x, y);
    }
    const double ratio = double(same) / (drawn.width() * drawn.height());
    QVERIFY2(ratio > 0.95,
             qPrintable(QStringLiteral("only %1 of the tabs' pixels on screen").arg(ratio)));
    session.finish();
#endif
}

OVK_TEST_MAIN(TestConsoleWindow)
#include "tst_consolewindow.moc"
