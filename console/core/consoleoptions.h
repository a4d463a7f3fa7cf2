// The console's command line.
#pragma once

#include <QString>
#include <QStringList>

struct ConsoleOptions
{
    // What the command line asks for besides the console itself.
    enum Request { RunConsole, ShowHelp, ShowVersion };

    Request request = RunConsole;
    QString pluginDirectory;
    QString systemRoot;
    bool paranoid = false;
    bool readOnly = false;
    bool synchronous = false;
    bool dumpTree = false;

    // Parses arguments (with the program name first); false and a message on a bad command line.
    // For --help and --version, message is the text to print. A QCoreApplication is enough.
    static bool parse(const QStringList &arguments, ConsoleOptions *options, QString *message);
    static QString usage();
    static QString version();
    static QString projectVersion();
    static QString defaultPluginDirectory();
};
