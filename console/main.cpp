// The console host: loads the plugins and shows the local computer's tree.
#include "consolehost.h"
#include "consoleoptions.h"
#include "consolesession.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>

namespace {

// The command line is read before any display is opened, so that a wrong option, --help and
// --version work anywhere.
int parseCommandLine(int argc, char *argv[], ConsoleOptions *options)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ovk-console"));
    QString message;
    if (!ConsoleOptions::parse(QCoreApplication::arguments(), options, &message)) {
        QTextStream(stderr) << message << "\n\n" << ConsoleOptions::usage();
        return 2;
    }
    if (options->request != ConsoleOptions::RunConsole) {
        QTextStream(stdout) << message << (message.endsWith(QLatin1Char('\n')) ? "" : "\n");
        return 0;
    }
    return -1;
}

// The X platform aborts the process when it cannot connect; a local display without its
// socket is known to fail before that.
bool hasDisplay()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    const QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        return false;
    if (!display.startsWith(QLatin1Char(':')))
        return true;
    const QString number = display.mid(1).section(QLatin1Char('.'), 0, 0);
    return QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X") + number);
}

} // namespace

int main(int argc, char *argv[])
{
    ConsoleOptions options;
    const int parsed = parseCommandLine(argc, argv, &options);
    if (parsed >= 0)
        return parsed;
    // Printing the tree needs no display.
    if (options.dumpTree && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!hasDisplay()) {
        QTextStream(stderr) << QCoreApplication::translate(
            "ConsoleOptions",
            "ovk-console: no display to open the window on; set DISPLAY or start it "
            "in a graphical session.")
                            << '\n';
        return 1;
    }

    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("vorn"));
    QApplication::setApplicationName(QStringLiteral("vorn-admin-console"));

    int result = 0;
    {
        ConsoleSession session;
        if (!session.start(options))
            return 1;
        if (options.dumpTree)
            QTextStream(stdout) << session.host()->dumpTree();
        else
            result = application.exec();
        session.finish();
    }
    return result;
}
