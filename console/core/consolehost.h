// The console host: its own modules and nodes, the plugins and their placement.
#pragma once

#include "pluginloader.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class Element;
class HostElement;
class Module;
class Plugin;
class TreeNode;
struct ConsoleOptions;

class ConsoleHost : public QObject
{
    Q_OBJECT
public:
    // Whether the pages may change the managed system, and if not, why.
    enum ChangeAccess { ChangesAllowed, ReadOnlyConsole, NoRightsToChange };

    explicit ConsoleHost(QObject *parent = nullptr);
    ~ConsoleHost() override;

    // Start-up after the application and the options: root, observer, host tree, plugins,
    // placement, page links and supplements.
    bool start(const ConsoleOptions &options);

    void buildHostTree();
    void loadPlugins(const QString &directory);
    // Takes a plugin object made elsewhere (tests); it is deleted at teardown.
    void addPlugin(Plugin *plugin, const QString &origin);
    void place();
    void setParanoid(bool paranoid);
    void linkExternalElements();
    // Operation 1 for every account node that has not had it yet.
    void attachSupplements();
    // Operation 2 for the supplements under node, then deletes what is left of them.
    void removeSupplements(TreeNode *node);
    void reloadAccounts();
    void teardown();

    TreeNode *root() const;
    Element *localComputer() const;
    Element *localUsers() const;
    Element *localGroups() const;
    QList<Module *> hostModules() const;
    QList<LoadedPlugin> plugins() const;
    QList<Element *> accountElements() const;
    QStringList log() const;
    // What the console manages: the local computer, or a system tree under --system-root.
    QString managedSystem() const;
    ChangeAccess changeAccess() const;
    // Empty while changes are allowed.
    QString changesDisabledReason() const;
    static QString managedSystemFor(const QString &systemRoot);
    static QString changesDisabledReasonFor(ChangeAccess access, bool defaultRoot);
    QString dumpTree() const;
    bool isTornDown() const;

signals:
    void logged(const QString &line);

private:
    void addLog(const QString &line);
    void addAccounts();
    QList<Module *> registerModules();
    QList<TreeNode *> checkModules(const QList<Module *> &registered);
    void placeInPasses(QList<TreeNode *> pending);

    TreeNode *m_root = nullptr;
    QPointer<Module> m_computerModule;
    QPointer<Module> m_userModule;
    QPointer<Module> m_groupModule;
    QPointer<HostElement> m_localComputer;
    QPointer<HostElement> m_localUsers;
    QPointer<HostElement> m_localGroups;
    QList<LoadedPlugin> m_plugins;
    QList<QPointer<Module>> m_placedModules;
    QStringList m_log;
    bool m_tornDown = false;
    bool m_readOnly = false;
};
