// The console's real window on an X server: mapped, and its tree on screen shows the host nodes.
#include "consolecontroller.h"
#include "consolehost.h"
#include "consoleoptions.h"
#include "consolesession.h"
#include "mainwindow.h"

#include <ovk/element.h>
#include <ovk/elementtreeview.h>
#include <ovktest/systemrootfixture.h>
#include <ovktest/testmain.h>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

class TestConsoleWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void windowShowsTheHostTree();
};

void TestConsoleWindow::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server (run through run-under-xvfb.sh)");
    for (const char *tool : {"xwininfo", "import"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
    }
}

void TestConsoleWindow::windowShowsTheHostTree()
{
    SystemRootFixture root;
    QVERIFY(root.copyTree(QStringLiteral(OVK_FIXTURE_DIR "/root")));
    ConsoleOptions options;
    QString message;
    QVERIFY2(ConsoleOptions::parse({QStringLiteral("ovk-console"), QStringLiteral("--system-root"),
                                    root.root(), QStringLiteral("--plugin-dir"),
                                    QStringLiteral(OVK_FIXTURE_PLUGIN_DIR)},
                                   &options, &message),
             qPrintable(message));
    ConsoleSession session;
    QVERIFY(session.start(options));
    MainWindow *window = session.window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::qWait(300);

    // The X server maps the window.
    const QString windowId = QString::number(window->winId());
    QProcess info;
    info.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), windowId});
    QVERIFY(info.waitForFinished(10000));
    const QString description = QString::fromLocal8Bit(info.readAllStandardOutput());
    QVERIFY2(description.contains(QStringLiteral("Map State: IsViewable")),
             qPrintable(description));

    // The host nodes are rows of the tree, inside its visible area.
    ElementTreeView *view = window->navigationView();
    const QStringList hostNodes
        = {QStringLiteral("LocalComputer"), QStringLiteral("LocalUsers"),
           QStringLiteral("LocalGroups"), QStringLiteral("LocalPolicyAccount"),
           QStringLiteral("LocalSecurity")};
    QStringList shown;
    for (TreeNode *node : session.host()->root()->allChildNodes()) {
        if (!hostNodes.contains(node->id()))
            continue;
        const QRect rect = view->visualRect(window->navigationIndex(node));
        if (!rect.isEmpty() && view->viewport()->rect().contains(rect.topLeft()))
            shown.append(view->indexAt(rect.center()).data().toString());
    }
    QCOMPARE(shown,
             (QStringList{"Local computer", "Users", "Groups", "Account policies", "Security"}));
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
    QCOMPARE(screen.size(), window->size());
    const QImage drawn = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint origin = view->viewport()->mapTo(window, QPoint(0, 0));
    const QImage part
        = screen.copy(QRect(origin, drawn.size())).convertToFormat(QImage::Format_RGB32);
    int same = 0;
    QSet<QRgb> colours;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            same += drawn.pixel(x, y) == part.pixel(x, y);
            colours.insert(part.pixel(x, y));
        }
    }
    const double ratio = double(same) / (drawn.width() * drawn.height());
    QVERIFY2(ratio > 0.98,
             qPrintable(QStringLiteral("only %1 of the tree's pixels on screen").arg(ratio)));
    QVERIFY2(colours.size() > 8, "the tree area on screen is blank");
    session.finish();
}

OVK_TEST_MAIN(TestConsoleWindow)
#include "tst_consolewindow.moc"
