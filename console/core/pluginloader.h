// Finds the console plugins of a directory and creates their plugin objects.
#pragma once

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class Plugin;

struct LoadedPlugin
{
    QString fileName;
    QString className;
    QPointer<Plugin> plugin;
};

class PluginLoader
{
    Q_DECLARE_TR_FUNCTIONS(PluginLoader)
public:
    // Every *.so in file-name order; the interface id is checked before any plugin code runs.
    // Each file gives one line in log.
    static QList<LoadedPlugin> loadDirectory(const QString &directory, QStringList *log);
};
