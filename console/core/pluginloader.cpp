// Finds the console plugins of a directory and creates their plugin objects.
#include "pluginloader.h"

#include <ovk/plugin.h>

#include <QDir>
#include <QJsonObject>
#include <QPluginLoader>
#include <QSet>

// Goes through the directory's libraries by name and keeps those that pass every check: readable
// metadata, the right interface id, a class not loaded yet, a Plugin object and its own validity.
// The cheap checks on metadata come first, and only a file that passes them is instantiated. A
// missing directory gives an empty list and one log line.
QList<LoadedPlugin> PluginLoader::loadDirectory(const QString &directory, QStringList *log)
{
    QList<LoadedPlugin> loaded;
    QSet<QString> classNames;
    const QDir dir(directory);
    if (!dir.exists()) {
        if (log)
            log->append(tr("Plugin directory \"%1\" does not exist").arg(directory));
        return loaded;
    }
    const QStringList files
        = dir.entryList({QStringLiteral("*.so")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString &file : files) {
        QPluginLoader loader(dir.absoluteFilePath(file));
        // metaData() reads the data embedded in the file without loading the library.
        const QJsonObject metaData = loader.metaData();
        const QString iid = metaData.value(QStringLiteral("IID")).toString();
        const QString className = metaData.value(QStringLiteral("className")).toString();
        QString line;
        if (metaData.isEmpty()) {
            line = tr("%1: skipped, not a plugin").arg(file);
        } else if (iid != QLatin1String(OvkPlugin_iid)) {
            line = tr("%1: skipped, interface id \"%2\"").arg(file, iid);
        } else if (classNames.contains(className)) {
            // Only accepted classes are in the set, so a file whose object proved invalid does not
            // block a later file with the same class.
            line = tr("%1: skipped, class %2 is already loaded").arg(file, className);
        } else {
            // This loads the library and creates its root object. Null means that loading failed
            // and errorString() tells why; an object of another type fails the cast below.
            QObject *instance = loader.instance();
            auto *plugin = qobject_cast<Plugin *>(instance);
            if (!plugin) {
                line = tr("%1: skipped, %2")
                           .arg(file,
                                instance ? tr("no console plugin object") : loader.errorString());
            } else if (!plugin->isValid()) {
                // Fetched before the delete below, as the object is gone afterwards.
                const QString reason = plugin->invalidReason();
                line = reason.isEmpty()
                           ? tr("%1: skipped, class %2 is not valid").arg(file, className)
                           : tr("%1: skipped, class %2 is not valid: %3")
                                 .arg(file, className, reason);
                delete plugin;
            } else {
                classNames.insert(className);
                loaded.append(LoadedPlugin{file, className, plugin});
                line = tr("%1: loaded class %2, flags %3, \"%4\"")
                           .arg(file, className)
                           .arg(plugin->flags)
                           .arg(plugin->title);
            }
        }
        if (log)
            log->append(line);
        // Libraries stay loaded: their static icons and pre-routines must stay valid.
    }
    return loaded;
}
