// The console host: loads the plugins and shows the local computer's tree.
#include "consolehost.h"
#include "consoleoptions.h"
#include "consolesession.h"

#include <QApplication>
#include <QTextStream>

// Runs the console: picks a platform, parses the options, starts a session, then either prints the
// tree or enters the event loop, and finishes the session before leaving. The exit code is 2 for a
// bad command line, 1 for a failed start, 0 for help or a printed tree, and otherwise the event
// loop's result.
int main(int argc, char *argv[])
{
    // Printing the tree or the help needs no display.
    for (int i = 1; i < argc; ++i) {
        const bool windowless = qstrcmp(argv[i], "--dump-tree") == 0
                                || qstrcmp(argv[i], "--help") == 0 || qstrcmp(argv[i], "-h") == 0;
        // Has to happen before QApplication is constructed, since the constructor picks the
        // platform. A value set by the user is kept.
        if (windowless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("vorn"));
    QApplication::setApplicationName(QStringLiteral("vorn-admin-console"));

    ConsoleOptions options;
    QString message;
    if (!ConsoleOptions::parse(QApplication::arguments(), &options, &message)) {
        // parse() also returns false for help; that text goes to standard output with code 0,
        // errors to standard error.
        const bool help = QApplication::arguments().contains(QStringLiteral("--help"))
                          || QApplication::arguments().contains(QStringLiteral("-h"));
        QTextStream(help ? stdout : stderr) << message << '\n';
        return help ? 0 : 2;
    }

    int result = 0;
    {
        // The inner block destroys the session while the application object still exists.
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
