// The console host: its own modules and nodes, the plugins and their placement.
#include "consolehost.h"

#include "accountfile.h"
#include "consoleoptions.h"
#include "hostelement.h"

#include <ovk/element.h>
#include <ovk/module.h>
#include <ovk/plugin.h>
#include <ovk/systemroot.h>
#include <ovk/taskobserver.h>
#include <ovk/vieweditelementwidget.h>

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QTranslator>
#include <QtDebug>

#ifndef OVK_TRANSLATIONS_DIR
#error "OVK_TRANSLATIONS_DIR must name the installed translation directory"
#endif

namespace {

// Plugin modules name these ids as their parentId to hang under the host's modules, so they must
// stay as they are. The two types below serve both to create account nodes and to recognise them
// in accountElements.
const QString computerModuleId = QStringLiteral("LocalComputerModule");
const QString userModuleId = QStringLiteral("LocalUserModule");
const QString groupModuleId = QStringLiteral("LocalGroupModule");
const QString userType = QStringLiteral("LocalUser");
const QString groupType = QStringLiteral("LocalGroup");

Module *makeHostModule(const QString &id, const QString &parentId, int level,
                       const QString &description, QObject *parent)
{
    auto *module = new Module(id, parent, true);
    module->parentId = parentId;
    module->level = level;
    module->setData(QStringLiteral("description"), description);
    // Evaluated once, here. That is why start sets the administrator override for read-only mode
    // before it builds the host tree.
    module->setData(QStringLiteral("administrator"), Module::isAdministrator(*module));
    return module;
}

QString hostName()
{
    // Read through the system root, so the caption names the system being managed. Just the first
    // line is used, without its newline; an empty result leaves the plain caption.
    QFile file(SystemRoot::path(QStringLiteral("/etc/hostname")));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(file.readLine()).trimmed();
}

// Writes one line per node, parents before children, indented by two spaces per depth: a node at
// depth 2 starts after four spaces. A node that is no Element gets empty brackets.
void dumpNode(const TreeNode *node, int depth, QString *out)
{
    const auto *element = qobject_cast<const Element *>(node);
    QString line = QString(2 * depth, QLatin1Char(' '));
    line += node->id();
    line += QStringLiteral(" [%1]").arg(element ? element->elementType() : QString());
    line += QStringLiteral(" \"%1\" level %2").arg(node->title()).arg(node->level());
    if (qobject_cast<const SupplementElement *>(node))
        line += QStringLiteral(" supplement");
    out->append(line + QLatin1Char('\n'));
    for (const TreeNode *child : node->childNodes())
        dumpNode(child, depth + 1, out);
}

} // namespace

ConsoleHost::ConsoleHost(QObject *parent)
    : QObject(parent)
{}

ConsoleHost::~ConsoleHost()
{
    teardown();
}

// The order matters. The system root comes first because translations, host name and accounts are
// read through it; then override, task mode and translator, before any node or plugin exists.
// Modules are placed before the last steps, which work on m_placedModules. A bad root is the one
// failure that stops the start; others are logged and the console runs with what it has.
bool ConsoleHost::start(const ConsoleOptions &options)
{
    if (!options.systemRoot.isEmpty() && !SystemRoot::setRoot(options.systemRoot)) {
        addLog(tr("The system root \"%1\" is not a directory").arg(options.systemRoot));
        return false;
    }
    m_readOnly = options.readOnly;
    if (options.readOnly)
        Module::setAdministratorOverride(0);
    TaskObserver::instance(qApp)->setMode(options.synchronous ? TaskObserver::Synchronous
                                                              : TaskObserver::Threaded);
    // Installed before the tree is built, since tr() resolves the node titles at the moment they
    // are created. A translator that finds no file is deleted again.
    auto *translator = new QTranslator(qApp);
    if (translator->load(QLocale::system(), QStringLiteral("vorn-admin-console"),
                         QStringLiteral("_"),
                         SystemRoot::path(QStringLiteral(OVK_TRANSLATIONS_DIR))))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;

    buildHostTree();
    loadPlugins(options.pluginDirectory);
    place();
    if (options.paranoid)
        setParanoid(true);
    linkExternalElements();
    attachSupplements();
    return true;
}

// Does nothing when a root exists, so a second call adds no second tree. The modules are made
// before the nodes, because each HostElement refers to its module.
void ConsoleHost::buildHostTree()
{
    if (m_root)
        return;
    m_computerModule = makeHostModule(computerModuleId, QString(), 1, tr("Local computer"), this);
    m_userModule = makeHostModule(userModuleId, computerModuleId, 2, tr("Local users"), this);
    m_groupModule = makeHostModule(groupModuleId, computerModuleId, 2, tr("Local groups"), this);
    for (Module *module : {m_computerModule.data(), m_userModule.data(), m_groupModule.data()})
        Module::registerModule(module);

    m_root = new TreeNode;
    m_root->setObjectName(QStringLiteral("root"));
    m_localComputer = new HostElement(*m_computerModule, QStringLiteral("LocalComputer"),
                                      QStringLiteral("LocalComputer"), tr("Local computer"), 1);
    const QString name = hostName();
    if (!name.isEmpty())
        m_localComputer->setCaption(tr("Local computer: %1").arg(name));
    m_localUsers = new HostElement(*m_userModule, QStringLiteral("LocalUsers"),
                                   QStringLiteral("LocalUsers"), tr("Users"), 2);
    m_localGroups = new HostElement(*m_groupModule, QStringLiteral("LocalGroups"),
                                    QStringLiteral("LocalGroups"), tr("Groups"), 2);
    auto *accountPolicies
        = new HostElement(*m_computerModule, QStringLiteral("LocalPolicyAccount"),
                          QStringLiteral("LocalPolicyAccount"), tr("Account policies"), 2);
    auto *security = new HostElement(*m_computerModule, QStringLiteral("LocalSecurity"),
                                     QStringLiteral("LocalSecurity"), tr("Security"), 2);
    m_root->append(m_localComputer.data());
    m_localComputer->append(
        QList<TreeNode *>{m_localUsers.data(), m_localGroups.data(), accountPolicies, security});
    // Fixed nodes are entered in their module's list; the account nodes added next are not, and
    // are found through accountElements.
    m_computerModule->elementNodes().append(m_localComputer.data());
    m_computerModule->elementNodes().append(accountPolicies);
    m_computerModule->elementNodes().append(security);
    m_userModule->elementNodes().append(m_localUsers.data());
    m_groupModule->elementNodes().append(m_localGroups.data());
    addAccounts();
}

// Fills the two lists, at start and again from reloadAccounts, which empties them first. An
// unreadable file is logged and its list stays empty, while the other file is still read.
void ConsoleHost::addAccounts()
{
    struct Source
    {
        QString path;
        Module *module;
        HostElement *list;
        QString type;
        QString toolTip;
    };
    const QList<Source> sources
        = {{QStringLiteral("/etc/passwd"), m_userModule, m_localUsers, userType, tr("uid %1")},
           {QStringLiteral("/etc/group"), m_groupModule, m_localGroups, groupType, tr("gid %1")}};
    for (const Source &source : sources) {
        QList<Account> accounts;
        QString message;
        if (!AccountFile::read(source.path, &accounts, &message)) {
            addLog(message);
            continue;
        }
        QList<TreeNode *> nodes;
        for (const Account &account : qAsConst(accounts)) {
            // The type in front of the name keeps ids apart when a user and a group share a name:
            // "LocalUser/mail" and "LocalGroup/mail". For the user root with uid 0 the tool tip
            // reads "uid 0".
            auto *node
                = new HostElement(*source.module, source.type + QLatin1Char('/') + account.name,
                                  source.type, account.name, 3);
            node->setToolTip(source.toolTip.arg(account.id));
            nodes.append(node);
        }
        source.list->append(nodes);
    }
}

void ConsoleHost::loadPlugins(const QString &directory)
{
    QStringList lines;
    const QList<LoadedPlugin> loaded = PluginLoader::loadDirectory(directory, &lines);
    for (const QString &line : qAsConst(lines))
        addLog(line);
    // Appended, so that plugins given to addPlugin before start are kept and come first.
    m_plugins.append(loaded);
}

// The host takes the plugin over and deletes it in teardown. It has to be added before place runs,
// which reads the modules of the plugins; null is ignored.
void ConsoleHost::addPlugin(Plugin *plugin, const QString &origin)
{
    if (plugin)
        m_plugins.append(
            LoadedPlugin{origin, QString::fromLatin1(plugin->metaObject()->className()), plugin});
}

// Three steps: make the module ids unique, drop modules without a parent module, then hang the
// remaining elements into the tree.
void ConsoleHost::place()
{
    const QList<Module *> registered = registerModules();
    placeInPasses(checkModules(registered));
}

// Registers the host's and the plugins' modules under their ids, the first of an id only.
QList<Module *> ConsoleHost::registerModules()
{
    // The host's modules lead the list, so a plugin module that repeats one of their ids is the
    // one logged and left out. Among plugins, the one loaded first keeps the id.
    QList<Module *> candidates = hostModules();
    for (const LoadedPlugin &loaded : qAsConst(m_plugins)) {
        if (loaded.plugin)
            candidates.append(loaded.plugin->modules);
    }
    QList<Module *> registered;
    QSet<QString> ids;
    for (Module *module : qAsConst(candidates)) {
        if (!module)
            continue;
        if (ids.contains(module->id())) {
            addLog(tr("Module %1: the id is already in use; not placed").arg(module->id()));
            continue;
        }
        ids.insert(module->id());
        // All modules are registered before checkModules looks up any parent, so a module may name
        // a parent from a plugin loaded later.
        Module::registerModule(module);
        registered.append(module);
    }
    return registered;
}

// Keeps the modules whose parent module exists; returns their elements still to be placed.
QList<TreeNode *> ConsoleHost::checkModules(const QList<Module *> &registered)
{
    m_placedModules.clear();
    QList<TreeNode *> pending;
    for (Module *module : registered) {
        // Host modules skip the checks, as their nodes are in the tree already, but they still
        // count as placed.
        if (!module->isHostModule()) {
            Module *parentModule = Module::findModule(module->parentId);
            if (!parentModule) {
                addLog(tr("Module %1: parent module \"%2\" not found; its elements are not placed")
                           .arg(module->id(), module->parentId));
                continue;
            }
            // A wrong level is logged without rejecting the module: under a parent of level 2,
            // level 3 is expected.
            if (module->level != parentModule->level + 1)
                addLog(tr("Module %1: level %2 under %3 of level %4")
                           .arg(module->id())
                           .arg(module->level)
                           .arg(parentModule->id())
                           .arg(parentModule->level));
            for (TreeNode *node : module->elementNodes()) {
                // Nodes that already have a parent are left where they are; they enter the tree
                // together with the node they hang under.
                if (!node->parentNode())
                    pending.append(node);
            }
        }
        m_placedModules.append(module);
    }
    return pending;
}

// Elements may hang under elements placed later in the same pass or in a later pass. The ids
// of the tree are looked up in one index, which grows with every placed element.
void ConsoleHost::placeInPasses(QList<TreeNode *> pending)
{
    QHash<QString, TreeNode *> nodes;
    // The first node with an id keeps it, and a later one with the same id does not take over its
    // children. Nodes without an id cannot be found as parents.
    const auto index = [&nodes](TreeNode *node) {
        if (!node->id().isEmpty() && !nodes.contains(node->id()))
            nodes.insert(node->id(), node);
    };
    if (m_root) {
        const QList<TreeNode *> placed = m_root->allChildNodes();
        for (TreeNode *node : placed)
            index(node);
    }
    bool progress = true;
    // Example: C names B as parent, B names A, and A is in the tree. With C before B in the list,
    // pass one defers C and places B, and pass two places C. A pass that places nothing ends the
    // loop, so missing parents and elements that name each other cannot keep it running.
    while (progress && !pending.isEmpty()) {
        progress = false;
        QList<TreeNode *> remaining;
        for (TreeNode *node : qAsConst(pending)) {
            TreeNode *parent = node->parentId().isEmpty() ? nullptr : nodes.value(node->parentId());
            if (!parent || parent == node) {
                remaining.append(node);
                continue;
            }
            if (node->level() != parent->level() + 1)
                addLog(tr("Element %1: level %2 under %3 of level %4")
                           .arg(node->id())
                           .arg(node->level())
                           .arg(parent->id())
                           .arg(parent->level()));
            parent->append(node);
            index(node);
            // A placed node may bring its own subtree, whose nodes can be parents for elements
            // still waiting.
            const QList<TreeNode *> below = node->allChildNodes();
            for (TreeNode *child : below)
                index(child);
            progress = true;
        }
        pending = remaining;
    }
    // What is left has no reachable parent; it is logged and stays outside the tree.
    for (TreeNode *node : qAsConst(pending))
        addLog(
            tr("Element %1: parent \"%2\" not found; not shown").arg(node->id(), node->parentId()));
}

// Reaches the placed modules, the host's own included, so it has an effect only after place.
void ConsoleHost::setParanoid(bool paranoid)
{
    for (const QPointer<Module> &module : qAsConst(m_placedModules)) {
        if (module)
            module->setData(QStringLiteral("paranoid"), paranoid);
    }
}

// Runs after placing, when the elements of all placed modules are in the tree.
void ConsoleHost::linkExternalElements()
{
    for (const QPointer<Module> &module : qAsConst(m_placedModules)) {
        if (!module)
            continue;
        const QList<ElementWidget *> pages = module->elementWidgets();
        for (ElementWidget *page : pages) {
            if (auto *viewEdit = qobject_cast<ViewEditElementWidget *>(page))
                viewEdit->linkExternalElements();
        }
    }
}

// Asks each plugin module below an account's module to attach its supplement to that account: one
// with parentId "LocalUserModule" is called for every user and for no group. Accounts already
// handled are skipped, so calling it again after a reload serves just the new ones.
void ConsoleHost::attachSupplements()
{
    QList<QPointer<Module>> attaching;
    for (const QPointer<Module> &module : qAsConst(m_placedModules)) {
        if (module && !module->isHostModule())
            attaching.append(module);
    }
    const QList<Element *> accounts = accountElements();
    for (Element *account : accounts) {
        // The cast holds because accountElements collects nothing but HostElement nodes.
        auto *hostAccount = static_cast<HostElement *>(account);
        if (hostAccount->supplementsAttached)
            continue;
        hostAccount->supplementsAttached = true;
        Module *hostModule = account->module();
        if (!hostModule)
            continue;
        const QString hostModuleId = hostModule->id();
        // An operation may lead to the account or a module being destroyed, hence the guarded
        // pointers and the checks before each call.
        QPointer<Element> guarded(account);
        for (const QPointer<Module> &module : qAsConst(attaching)) {
            if (!guarded)
                break;
            if (module && module->parentId == hostModuleId)
                module->performOperation(account, AttachSupplementOperation, nullptr, 0);
        }
    }
}

void ConsoleHost::removeSupplements(TreeNode *node)
{
    if (!node)
        return;
    // Collected first, because removing a supplement changes the child list being walked. The
    // pointers are guarded since the operation may delete the supplement itself.
    QList<QPointer<SupplementElement>> supplements;
    for (TreeNode *child : node->childNodes()) {
        if (auto *supplement = qobject_cast<SupplementElement *>(child))
            supplements.append(supplement);
    }
    for (const QPointer<SupplementElement> &supplement : qAsConst(supplements)) {
        if (supplement)
            supplement->performOperation(RemoveSupplementOperation, nullptr, 0);
        // Whatever the module left behind goes with the host, while the plugin is loaded.
        if (supplement)
            delete supplement.data();
    }
}

// Supplements go first, then the accounts, then both are built again from the files. The two lists
// themselves stay, so if a selected account is deleted the controller can fall back to its list.
void ConsoleHost::reloadAccounts()
{
    if (!m_root)
        return;
    const QList<Element *> accounts = accountElements();
    for (Element *account : accounts)
        removeSupplements(account);
    // From the last: each account leaves its list without moving the rows after it.
    const QList<Element *> left = accountElements();
    for (auto account = left.crbegin(); account != left.crend(); ++account)
        delete *account;
    addAccounts();
    attachSupplements();
}

// Tasks are stopped before anything is deleted. Supplements and tree go next, while the plugins
// they may come from still exist; then the plugins, last loaded first, and finally the host's
// modules. The flag lets the destructor call this again after an explicit teardown.
void ConsoleHost::teardown()
{
    if (m_tornDown)
        return;
    m_tornDown = true;
    if (TaskObserver *observer = TaskObserver::instance())
        observer->shutdown();
    for (Element *account : accountElements())
        removeSupplements(account);
    delete m_root;
    // root() gives null from here on, which also makes the controller refuse to reload accounts.
    m_root = nullptr;
    for (int i = m_plugins.size() - 1; i >= 0; --i)
        delete m_plugins.at(i).plugin.data();
    m_plugins.clear();
    delete m_computerModule.data();
    delete m_userModule.data();
    delete m_groupModule.data();
}

TreeNode *ConsoleHost::root() const
{
    return m_root;
}

Element *ConsoleHost::localComputer() const
{
    return m_localComputer.data();
}

Element *ConsoleHost::localUsers() const
{
    return m_localUsers.data();
}

Element *ConsoleHost::localGroups() const
{
    return m_localGroups.data();
}

// Empty before the host tree is built and after teardown.
QList<Module *> ConsoleHost::hostModules() const
{
    QList<Module *> modules;
    for (Module *module : {m_computerModule.data(), m_userModule.data(), m_groupModule.data()}) {
        if (module)
            modules.append(module);
    }
    return modules;
}

QList<LoadedPlugin> ConsoleHost::plugins() const
{
    return m_plugins;
}

// Returns users, then groups, each in list order. Other children of the two lists, such as
// elements placed there by plugins, are left out by the type check, so a reload does not delete
// them.
QList<Element *> ConsoleHost::accountElements() const
{
    QList<Element *> accounts;
    for (Element *list : {localUsers(), localGroups()}) {
        if (!list)
            continue;
        const QString type = list == localUsers() ? userType : groupType;
        for (TreeNode *child : list->childNodes()) {
            auto *element = qobject_cast<HostElement *>(child);
            if (element && element->elementType() == type)
                accounts.append(element);
        }
    }
    return accounts;
}

QStringList ConsoleHost::log() const
{
    return m_log;
}

QString ConsoleHost::managedSystem() const
{
    return managedSystemFor(SystemRoot::root());
}

// Read-only is tested first, so it is the reported reason even for an administrator. Without a
// computer module, before start or after teardown, the answer is that there are no rights.
ConsoleHost::ChangeAccess ConsoleHost::changeAccess() const
{
    if (m_readOnly)
        return ReadOnlyConsole;
    return m_computerModule && Module::isAdministratorHierarchy(*m_computerModule)
               ? ChangesAllowed
               : NoRightsToChange;
}

QString ConsoleHost::changesDisabledReason() const
{
    return changesDisabledReasonFor(changeAccess(), SystemRoot::isDefault());
}

// An empty root and "/" both mean the running system; any other path is shown, so "/mnt/sys" gives
// "System tree: /mnt/sys".
QString ConsoleHost::managedSystemFor(const QString &systemRoot)
{
    if (systemRoot.isEmpty() || systemRoot == QLatin1String("/"))
        return tr("Local computer");
    return tr("System tree: %1").arg(systemRoot);
}

QString ConsoleHost::changesDisabledReasonFor(ChangeAccess access, bool defaultRoot)
{
    // ChangesAllowed leaves the switch and yields an empty string, which means there is nothing to
    // explain. The missing rights are worded by root: the running system needs root, another tree
    // belongs to someone else.
    switch (access) {
    case ChangesAllowed:
        break;
    case ReadOnlyConsole:
        return tr("Changes are disabled: the console was started read-only.");
    case NoRightsToChange:
        return defaultRoot ? tr("Changes are disabled: changing the system needs root.")
                           : tr("Changes are disabled: the system tree belongs to another user.");
    }
    return QString();
}

QString ConsoleHost::dumpTree() const
{
    QString out;
    if (m_root) {
        // The root is not printed; its children start at depth 0.
        for (const TreeNode *child : m_root->childNodes())
            dumpNode(child, 0, &out);
    }
    return out;
}

bool ConsoleHost::isTornDown() const
{
    return m_tornDown;
}

void ConsoleHost::addLog(const QString &line)
{
    // Stored before the signal is emitted, so a receiver that calls log() already finds the line.
    m_log.append(line);
    qInfo().noquote() << line;
    emit logged(line);
}
