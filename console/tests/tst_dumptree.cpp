// End to end: the console started on a fixture root prints the placed tree and runs no program.
#include <ovktest/systemrootfixture.h>
#include <ovktest/testmain.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// A file that cannot be opened reads as empty, so a missing golden file is compared with the dump
// as empty text.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// One case driven by data: each row pairs a set of plugins and a root with the exact text the
// console must print for them.
class TestDumpTree : public QObject
{
    Q_OBJECT
private slots:
    void placedTree_data();
    void placedTree();
};

// Each row names the directory of the plugins, the library files to take from it, the root to copy
// and the golden file. The second row needs OVK_CONSOLE_PLUGINS, a list of file names separated by
// commas.
void TestDumpTree::placedTree_data()
{
    QTest::addColumn<QString>("pluginDirectory");
    QTest::addColumn<QStringList>("plugins");
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("golden");
    QTest::newRow("the fixture plugin")
        << QStringLiteral(OVK_FIXTURE_PLUGIN_DIR) << QStringList{"libovk-fixture-plugin.so"}
        << QStringLiteral(OVK_FIXTURE_DIR "/root") << QStringLiteral("dumptree-fixture.txt");
#ifdef OVK_CONSOLE_PLUGINS
    // The tree the demo starts on.
    QTest::newRow("the quota and local policy plugins on the sample tree")
        << QStringLiteral(OVK_BUILD_PLUGIN_DIR)
        << QString::fromLatin1(OVK_CONSOLE_PLUGINS).split(QLatin1Char(','))
        << QStringLiteral(OVK_SAMPLE_ROOT) << QStringLiteral("dumptree-plugins.txt");
#endif
}

void TestDumpTree::placedTree()
{
    QFETCH(QString, pluginDirectory);
    QFETCH(QStringList, plugins);
    QFETCH(QString, tree);
    QFETCH(QString, golden);

    SystemRootFixture root;
    QVERIFY(root.copyTree(tree));
    // Every program a plugin may run; none may be started while the tree is built.
    const QStringList programs
        = {"blkid",           "mount", "quotaon",        "quotaoff",      "quotacheck",
           "pam-auth-update", "chage", "/bin/systemctl", "/usr/sbin/ufw", "/usr/bin/vorn-wmfunc",
           "warnquota"};
    // The fakes have to be there before the console starts; the empty call log at the end then
    // shows that none was called.
    for (const QString &program : programs)
        QVERIFY(root.fakeProgram(program));

    // Only the chosen plugins, from a directory of their own.
    QTemporaryDir plugDir;
    // Linking fails when the name is already taken, so a plugin listed twice stops the case here
    // with its file name.
    for (const QString &plugin : qAsConst(plugins))
        QVERIFY2(QFile::link(pluginDirectory + QLatin1Char('/') + plugin,
                             plugDir.path() + QLatin1Char('/') + plugin),
                 qPrintable(plugin));

    QProcess console;
    // Starts from the test's own environment, so that variables such as PATH stay. The offscreen
    // platform needs no display, and the fixed locale keeps the output in the UTF-8 that the
    // decoding below expects.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    console.setProcessEnvironment(environment);
    console.start(QStringLiteral(OVK_CONSOLE_EXECUTABLE),
                  {QStringLiteral("--dump-tree"), QStringLiteral("--system-root"), root.root(),
                   QStringLiteral("--plugin-dir"), plugDir.path()});
    QVERIFY(console.waitForFinished(30000));
    // Read before the checks because it is the message of those that follow.
    const QByteArray errors = console.readAllStandardError();
    // Checked ahead of the exit code, which has no meaning after a crash.
    QCOMPARE(console.exitStatus(), QProcess::NormalExit);
    QVERIFY2(console.exitCode() == 0, errors.constData());
    const QString dump = QString::fromUtf8(console.readAllStandardOutput());
    const QString expected
        = QString::fromUtf8(readAll(QStringLiteral(OVK_FIXTURE_DIR "/") + golden));
    QCOMPARE(dump, expected);
    // Looks for each library by file name: in the first row the text must contain
    // "libovk-fixture-plugin.so: loaded class".
    for (const QString &plugin : qAsConst(plugins))
        QVERIFY2(errors.contains(plugin.toUtf8() + ": loaded class"), errors.constData());
    QCOMPARE(root.callLog(), QStringList());
}

OVK_TEST_MAIN(TestDumpTree)
#include "tst_dumptree.moc"
