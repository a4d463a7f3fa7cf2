// The console's command line.
#include "consoleoptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#ifndef OVK_PLUGIN_DIR
#error "OVK_PLUGIN_DIR must name the installed plugin directory"
#endif

// Turns the command line into a ConsoleOptions value. parse() declares the options, lets
// QCommandLineParser split the arguments, then looks at help, stray arguments and the system root
// in that order; the first of them that applies ends the call with false and a message. The result
// is built in a local object and copied out at the very end, so a refused command line leaves the
// caller's options as they were. The compiled-in plugin directory serves as the default of
// --plugin-dir.
QString ConsoleOptions::defaultPluginDirectory()
{
    return QStringLiteral(OVK_PLUGIN_DIR);
}

bool ConsoleOptions::parse(const QStringList &arguments, ConsoleOptions *options, QString *message)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "ConsoleOptions", "Administration console of the local computer"));
    parser.addHelpOption();
    const QCommandLineOption pluginDir(
        QStringLiteral("plugin-dir"),
        QCoreApplication::translate("ConsoleOptions", "Load the plugins from <directory>."),
        QStringLiteral("directory"), defaultPluginDirectory());
    const QCommandLineOption systemRoot(
        QStringLiteral("system-root"),
        QCoreApplication::translate("ConsoleOptions",
                                    "Manage the system tree under <directory> instead of /."),
        QStringLiteral("directory"));
    const QCommandLineOption paranoid(
        QStringLiteral("paranoid"),
        QCoreApplication::translate("ConsoleOptions", "Reread the lists on every showing."));
    const QCommandLineOption readOnly(
        QStringLiteral("read-only"),
        QCoreApplication::translate("ConsoleOptions", "Show everything, change nothing."));
    const QCommandLineOption synchronous(
        QStringLiteral("synchronous"),
        QCoreApplication::translate("ConsoleOptions", "Run the tasks on the window's thread."));
    const QCommandLineOption dumpTree(
        QStringLiteral("dump-tree"),
        QCoreApplication::translate("ConsoleOptions", "Print the console tree and exit."));
    parser.addOptions({pluginDir, systemRoot, paranoid, readOnly, synchronous, dumpTree});
    // parse() rather than process(), which would print and end the program itself; here the caller
    // gets the text and picks the stream and the exit code.
    if (!parser.parse(arguments)) {
        if (message)
            *message = parser.errorText();
        return false;
    }
    // Help returns false as well, so the caller has to tell it from an error by looking at the
    // arguments.
    if (parser.isSet(QStringLiteral("help"))) {
        if (message)
            *message = parser.helpText();
        return false;
    }
    if (!parser.positionalArguments().isEmpty()) {
        if (message)
            *message = QCoreApplication::translate("ConsoleOptions", "Unexpected argument \"%1\"")
                           .arg(parser.positionalArguments().first());
        return false;
    }
    ConsoleOptions result;
    result.pluginDirectory = parser.value(pluginDir);
    result.systemRoot = parser.value(systemRoot);
    // Without --system-root the value stays empty and is not checked; an empty value given
    // explicitly is refused, as it names no directory.
    if (parser.isSet(systemRoot) && !QFileInfo(result.systemRoot).isDir()) {
        if (message)
            *message = QCoreApplication::translate("ConsoleOptions",
                                                   "The system root \"%1\" is not a directory")
                           .arg(result.systemRoot);
        return false;
    }
    result.paranoid = parser.isSet(paranoid);
    result.readOnly = parser.isSet(readOnly);
    result.synchronous = parser.isSet(synchronous);
    result.dumpTree = parser.isSet(dumpTree);
    // Both pointers may be null; the call then only checks the arguments.
    if (options)
        *options = result;
    return true;
}
