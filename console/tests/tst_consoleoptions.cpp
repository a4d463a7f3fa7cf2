// The console's command line.
#include "consoleoptions.h"

#include <ovktest/testmain.h>

#include <QTemporaryDir>

// Checks how a command line turns into a ConsoleOptions object or into an error message. Every
// data row gives the arguments, the expected verdict and one text. The test parses the arguments
// and then compares that text with the message if parsing was refused, or with the filled options
// written out as one line if it succeeded.
class TestConsoleOptions : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
};

void TestConsoleOptions::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("summary");
    QTest::newRow("no options: the installed plugins on the real system")
        << QStringList() << true
        << "plugins=" + ConsoleOptions::defaultPluginDirectory() + " root= 0000";
    // The temporary directory does not exist yet while the rows are built, so "@root" marks the
    // places where parse() puts its path.
    QTest::newRow("every switch") << QStringList{"--plugin-dir",  "/opt/plugins", "--system-root",
                                                 "@root",         "--paranoid",   "--read-only",
                                                 "--synchronous", "--dump-tree"}
                                  << true << "plugins=/opt/plugins root=@root 1111";
    QTest::newRow("a system root that is no directory")
        << QStringList{"--system-root", "/nonexistent/root"} << false
        << "The system root \"/nonexistent/root\" is not a directory";
    QTest::newRow("an unknown option")
        << QStringList{"--demo"} << false << "Unknown option 'demo'.";
    QTest::newRow("a stray argument")
        << QStringList{"extra"} << false << "Unexpected argument \"extra\"";
}

void TestConsoleOptions::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, ok);
    QFETCH(QString, summary);
    QTemporaryDir root;
    // Arguments and expected text get the same path, and the directory exists, so the check that
    // refuses "/nonexistent/root" lets it pass.
    arguments.replaceInStrings(QStringLiteral("@root"), root.path());
    summary.replace(QStringLiteral("@root"), root.path());
    ConsoleOptions options;
    QString message;
    QCOMPARE(ConsoleOptions::parse(QStringList{"ovk-console"} + arguments, &options, &message), ok);
    if (!ok) {
        QCOMPARE(message, summary);
        return;
    }
    // Each flag prints as 1 or 0, in the order paranoid, readOnly, synchronous, dumpTree: all four
    // set give "1111", none "0000".
    QCOMPARE(QStringLiteral("plugins=%1 root=%2 %3%4%5%6")
                 .arg(options.pluginDirectory, options.systemRoot)
                 .arg(options.paranoid)
                 .arg(options.readOnly)
                 .arg(options.synchronous)
                 .arg(options.dumpTree),
             summary);
}

OVK_TEST_GUILESS_MAIN(TestConsoleOptions)
#include "tst_consoleoptions.moc"
