// The executable's start-up: the command line is read before any display is opened.
#include <ovktest/testmain.h>

#include <QProcess>

// Starts the built console as a separate process for each row and checks its exit code and both
// output streams. The rows vary the arguments and whether a display is available.
class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void commandLine_data();
    void commandLine();
};

void TestStartup::commandLine_data()
{
    // The text columns hold the beginning of a stream, not all of it. An empty text means that the
    // stream must stay empty.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("display");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("standardOutput");
    QTest::addColumn<QString>("standardError");

    // Only the start of the usage is fixed here; commandLine() looks for two of its options
    // separately.
    const QString usage = QStringLiteral("Usage: ");
    QTest::newRow("an unknown option without a display prints the usage and exits 2")
        << QStringList{"--demo"} << false << 2 << QString()
        << QStringLiteral("Unknown option 'demo'.\n\n") + usage;
    // The same result as in the row before, which shows that a display makes no difference to a
    // bad option.
    QTest::newRow("an unknown option with a display prints the usage and exits 2")
        << QStringList{"--demo"} << true << 2 << QString()
        << QStringLiteral("Unknown option 'demo'.\n\n") + usage;
    QTest::newRow("a stray argument prints the usage and exits 2")
        << QStringList{"extra"} << false << 2 << QString()
        << QStringLiteral("Unexpected argument \"extra\"\n\n") + usage;
    QTest::newRow("help needs no display")
        << QStringList{"--help"} << false << 0 << usage << QString();
    QTest::newRow("the short help needs no display")
        << QStringList{"-h"} << false << 0 << usage << QString();
    // The version row includes the line end, so nothing may follow the version on its line.
    QTest::newRow("the version needs no display")
        << QStringList{"--version"} << false << 0
        << QStringLiteral("ovk-console (vorn-admin-ovk) " OVK_PROJECT_VERSION "\n") << QString();
    // Exit code 2 and not 1 proves the order: the directory is checked before the missing display
    // is noticed.
    QTest::newRow("a missing system root is a bad command line, also without a display")
        << QStringList{"--system-root", "/nonexistent/root"} << false << 2 << QString()
        << QStringLiteral("The system root \"/nonexistent/root\" is not a directory\n\n") + usage;
    // The one row whose arguments are all good, so it is the one that gets as far as the display
    // check and its exit code 1.
    QTest::newRow("a good command line without a display says so and exits 1")
        << QStringList{"--read-only"} << false << 1 << QString()
        << QStringLiteral("ovk-console: no display to open the window on; set DISPLAY or start "
                          "it in a graphical session.\n");
}

void TestStartup::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, display);
    QFETCH(int, exitCode);
    QFETCH(QString, standardOutput);
    QFETCH(QString, standardError);

    // Starts from the environment of the test run, so library paths and the like still reach the
    // console.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // All three are removed for every row. Otherwise a test run inside a desktop session would
    // hand its display to the rows that must have none.
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    // The offscreen platform of Qt stands in for a display and needs no display server.
    if (display)
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // No plugin directory: nothing may get as far as loading plugins.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    QProcess console;
    console.setProcessEnvironment(environment);
    console.start(QStringLiteral(OVK_CONSOLE_EXECUTABLE), arguments);
    // False here means that the console did not start or was still running after 30 seconds, for
    // example because it opened a window and waited.
    QVERIFY(console.waitForFinished(30000));
    // A crash must not pass as an ordinary exit code.
    QCOMPARE(console.exitStatus(), QProcess::NormalExit);
    const QString output = QString::fromUtf8(console.readAllStandardOutput());
    const QString errors = QString::fromUtf8(console.readAllStandardError());
    QVERIFY2(console.exitCode() == exitCode, qPrintable(errors));
    // startsWith() is true for any output when the expected text is empty, so that case is tested
    // separately as "no output at all".
    QVERIFY2(standardOutput.isEmpty() ? output.isEmpty() : output.startsWith(standardOutput),
             qPrintable(output));
    QVERIFY2(standardError.isEmpty() ? errors.isEmpty() : errors.startsWith(standardError),
             qPrintable(errors));
    // The usage goes to standard output for help and to standard error for mistakes, so both
    // streams are searched together.
    if (standardOutput.startsWith(QLatin1String("Usage: "))
        || standardError.contains(QLatin1String("Usage: "))) {
        QVERIFY((output + errors).contains(QLatin1String("--system-root <directory>")));
        QVERIFY((output + errors).contains(QLatin1String("--version")));
    }
}

OVK_TEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
