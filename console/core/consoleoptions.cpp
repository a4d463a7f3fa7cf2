// The console's command line.
#include "consoleoptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#ifndef OVK_PLUGIN_DIR
#error "OVK_PLUGIN_DIR must name the installed plugin directory"
#endif
#ifndef OVK_PROJECT_VERSION
#error "OVK_PROJECT_VERSION must name the project's version"
#endif

namespace {

// Turns an argument list into a ConsoleOptions value with QCommandLineParser. Every parse builds a
// fresh Parser, whose option members are first registered with the parser and then serve as the
// keys to query it, so nothing is carried from one call to the next. parse() fills a local result
// and hands it over only when it succeeds. A help or version request ends the work early, with the
// text to print in message.
struct Parser
{
    Parser();

    QCommandLineParser parser;
    const QCommandLineOption help{
        {QStringLiteral("h"), QStringLiteral("help")},
        QCoreApplication::translate("ConsoleOptions", "Show this help and exit.")};
    const QCommandLineOption version{
        QStringLiteral("version"),
        QCoreApplication::translate("ConsoleOptions", "Show the version and exit.")};
    // The last argument is the default, so value() gives the built-in directory when the option is
    // absent.
    const QCommandLineOption pluginDir{
        QStringLiteral("plugin-dir"),
        QCoreApplication::translate("ConsoleOptions", "Load the plugins from <directory>."),
        QStringLiteral("directory"), ConsoleOptions::defaultPluginDirectory()};
    const QCommandLineOption systemRoot{
        QStringLiteral("system-root"),
        QCoreApplication::translate("ConsoleOptions",
                                    "Manage the system tree under <directory> instead of /."),
        QStringLiteral("directory")};
    const QCommandLineOption paranoid{
        QStringLiteral("paranoid"),
        QCoreApplication::translate("ConsoleOptions", "Reread the lists on every showing.")};
    const QCommandLineOption readOnly{
        QStringLiteral("read-only"),
        QCoreApplication::translate("ConsoleOptions", "Show everything, change nothing.")};
    const QCommandLineOption synchronous{
        QStringLiteral("synchronous"),
        QCoreApplication::translate("ConsoleOptions", "Run the tasks on the window's thread.")};
    const QCommandLineOption dumpTree{
        QStringLiteral("dump-tree"),
        QCoreApplication::translate("ConsoleOptions", "Print the console tree and exit.")};
};

Parser::Parser()
{
    parser.setApplicationDescription(QCoreApplication::translate(
        "ConsoleOptions", "Administration console of the local computer"));
    // Members are initialised before this body runs, so the options are complete here. A new
    // option must be added to this list too, or the parser rejects it as unknown.
    parser.addOptions(
        {help, version, pluginDir, systemRoot, paranoid, readOnly, synchronous, dumpTree});
}

} // namespace

QString ConsoleOptions::defaultPluginDirectory()
{
    return QStringLiteral(OVK_PLUGIN_DIR);
}

QString ConsoleOptions::usage()
{
    return Parser().parser.helpText();
}

QString ConsoleOptions::version()
{
    return QStringLiteral("ovk-console (vorn-admin-ovk) ") + projectVersion();
}

QString ConsoleOptions::projectVersion()
{
    return QStringLiteral(OVK_PROJECT_VERSION);
}

bool ConsoleOptions::parse(const QStringList &arguments, ConsoleOptions *options, QString *message)
{
    Parser parsed;
    QCommandLineParser &parser = parsed.parser;
    // parse() only reports an error, whereas process() would print it and end the program itself.
    if (!parser.parse(arguments)) {
        if (message)
            *message = parser.errorText();
        return false;
    }
    ConsoleOptions result;
    // Answered before the checks below, so --help together with a wrong --system-root still shows
    // the help. An unknown option has already failed above.
    if (parser.isSet(parsed.help) || parser.isSet(parsed.version)) {
        // With both options given, help wins.
        result.request = parser.isSet(parsed.help) ? ShowHelp : ShowVersion;
        if (message)
            *message = result.request == ShowHelp ? usage() : version();
        if (options)
            *options = result;
        return true;
    }
    if (!parser.positionalArguments().isEmpty()) {
        if (message)
            *message = QCoreApplication::translate("ConsoleOptions", "Unexpected argument \"%1\"")
                           .arg(parser.positionalArguments().first());
        return false;
    }
    result.pluginDirectory = parser.value(parsed.pluginDir);
    result.systemRoot = parser.value(parsed.systemRoot);
    // Checked only when the option was given; without it systemRoot stays empty and passes.
    if (parser.isSet(parsed.systemRoot) && !QFileInfo(result.systemRoot).isDir()) {
        if (message)
            *message = QCoreApplication::translate("ConsoleOptions",
                                                   "The system root \"%1\" is not a directory")
                           .arg(result.systemRoot);
        return false;
    }
    result.paranoid = parser.isSet(parsed.paranoid);
    result.readOnly = parser.isSet(parsed.readOnly);
    result.synchronous = parser.isSet(parsed.synchronous);
    result.dumpTree = parser.isSet(parsed.dumpTree);
    // The failing returns above never get here, so the caller's options keep their old values on
    // an error.
    if (options)
        *options = result;
    return true;
}
