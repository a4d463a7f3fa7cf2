// The console's command line.
#pragma once

#include <QString>
#include <QStringList>

struct ConsoleOptions
{
    QString pluginDirectory;
    QString systemRoot;
    bool paranoid = false;
    bool readOnly = false;
    bool synchronous = false;
    bool dumpTree = false;

    // Parses arguments (with the program name first); false and a message on a bad command line.
    static bool parse(const QStringList &arguments, ConsoleOptions *options, QString *message);
    static QString defaultPluginDirectory();
};
