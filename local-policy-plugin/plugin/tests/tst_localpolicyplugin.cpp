// The local policy plugin as the console loads it: structure, dispatch and supplements.
#include <pluginloader.h>

#include <ovktest/modalresponder.h>
#include <ovktest/pageopener.h>
#include <ovktest/systemrootfixture.h>
#include <ovktest/testmain.h>

#include <ovk/element.h>
#include <ovk/elementdata.h>
#include <ovk/elementtreeview.h>
#include <ovk/elementwidget.h>
#include <ovk/module.h>
#include <ovk/plugin.h>
#include <ovk/supplementelementselementwidget.h>
#include <ovk/taskobserver.h>
#include <ovk/tasks.h>
#include <ovk/vieweditelementwidget.h>

#include <QFile>
#include <QJsonObject>
#include <QLineEdit>
#include <QPluginLoader>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace {

// A path inside the fixture root. The plugin counts as valid when this file exists, even if empty,
// so init() writes it before the plugin is made.
const QString templatesFile
    = QStringLiteral("/usr/share/vorn/data/ovk-local-policy-plugin/templates.conf");

// The order matters: tests compare the titles as a list and take child 0 to be "students". The
// second template leaves out passMinDays.
const QByteArray twoTemplates = "students : { passMaxDays = 90L; passMinDays = 1L; };\n"
                                "staff : { passMaxDays = 180L; };\n";

// The titles keep the order of the child nodes, so comparing two lists checks the order as well as
// the content.
QStringList childTitles(const TreeNode *node)
{
    QStringList titles;
    for (const TreeNode *child : node->childNodes())
        titles.append(child->title());
    return titles;
}

// The headers of the plugin's task classes are not included here, so a task is identified by the
// name of its dynamic type. Dereferencing inside typeid is what gives the derived class instead of
// AbstractTask.
QString className(const AbstractTask *task)
{
    int status = 0;
    // The demangled name is allocated with malloc and has to be released with free(). On failure
    // the result is null, which free() accepts, and the mangled name is used.
    char *name = abi::__cxa_demangle(typeid(*task).name(), nullptr, nullptr, &status);
    const QString result = QString::fromLatin1(status == 0 ? name : typeid(*task).name());
    std::free(name);
    return result;
}

// What reached Module::performOperation of one module.
struct BaseCall
{
    // A plain pointer that describe() follows, so a call must be described while its context is
    // alive. It is null when the module was given no context or a lost element.
    QObject *context = nullptr;
    int operation = 0;
    // The tests expect false throughout, even where a record was passed to the module: the module
    // keeps the record from the base.
    bool hasRecord = false;
    int flag = 0;
    // Tasks already handed to the framework when the base was reached.
    int handedOver = 0;
};

// Calls are compared as text so that a failed comparison shows what differs, for instance "op 32,
// record 0, flag 1". The handedOver count is not in the text and needs a comparison of its own.
QString describe(const BaseCall &call)
{
    const QString context = call.context
                                ? QString::fromLatin1(call.context->metaObject()->className())
                                      + QLatin1Char(' ') + call.context->objectName()
                                : QStringLiteral("none");
    return QStringLiteral("%1, op %2, record %3, flag %4")
        .arg(context)
        .arg(call.operation)
        .arg(call.hasRecord)
        .arg(call.flag);
}

// The address is added because class and object name alone do not tell two contexts apart, such as
// two elements made for the same type.
QStringList describe(const QList<BaseCall> &calls)
{
    QStringList lines;
    for (const BaseCall &call : calls)
        lines.append(describe(call) + QStringLiteral(" @%1").arg(quintptr(call.context), 0, 16));
    return lines;
}

// The counterpart to describe(): it extracts the one field left out there, so that a test can
// check the order of tasks and base calls.
QList<int> handedOver(const QList<BaseCall> &calls)
{
    QList<int> counts;
    for (const BaseCall &call : calls)
        counts.append(call.handedOver);
    return counts;
}

// A context of the element kind whose element is gone.
class NullElementContext : public ContextOperation
{
public:
    explicit NullElementContext(Module *module)
        : m_module(module)
    {}
    // Announces an element although the object is not one, so a module that trusts the type and
    // converts the context has to cope with getting no element.
    int contextType() const override { return ElementContextType; }
    Module *module() const override { return m_module; }

private:
    Module *m_module = nullptr;
};

} // namespace

// The tests watch two places. The operationReachedBase signal of the modules fills m_baseCalls,
// and the TaskObserver holds the tasks the modules started. Most of the dispatch tests compare
// both, since a module may tell the base, start a task, do both or do neither.
class TestLocalPolicyPlugin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void catalogInstalledOnLoad();
    void metaData();
    void oneInstance();
    void pluginFields();
    void modules_data();
    void modules();
    void isValid_data();
    void isValid();
    void hostSkipsWithoutTemplates();

    void dispatch_data();
    void dispatch();
    void pageContexts_data();
    void pageContexts();
    void nullElements_data();
    void nullElements();
    void expirationRefresh_data();
    void expirationRefresh();
    void userRefresh_data();
    void userRefresh();
    void userRefreshRetriesLookup();

    void attachTwice();
    void attachToGroup();
    void removeSupplement();

    void deleteFromListPage();
    void createFromListPage();
    void userPageUnboundWhenSupplementRemoved();
    void templateEditorUnboundWhenRowsReplaced();
    void samplePagesOpenWithContent_data();
    void samplePagesOpenWithContent();

private:
    Module *module(const QString &id) const;
    Element *elementOfType(const QString &type);
    // Returns a copy, so a list obtained earlier does not change when further operations arrive or
    // m_baseCalls is cleared.
    QList<BaseCall> baseCalls() const { return m_baseCalls; }
    Element *readTemplates(const QByteArray &content);

    // One loader for the whole run: initTestCase() loads the library once, and init() asks it for
    // a new plugin whenever the old one has been deleted.
    QPluginLoader m_loader{QStringLiteral(OVK_POLICY_PLUGIN_FILE)};
    // The pointer turns null when the plugin is deleted, which is what init() checks before it
    // lets rows share a plugin.
    QPointer<Plugin> m_plugin;
    std::unique_ptr<SystemRootFixture> m_root;
    // Stand for the console's own modules. The user and group elements made by elementOfType()
    // refer to them, so those elements must be deleted first.
    std::unique_ptr<Module> m_hostUserModule;
    std::unique_ptr<Module> m_hostGroupModule;
    // Elements made for a test have no other owner; cleanup() deletes them.
    QList<TreeNode *> m_madeElements;
    QList<BaseCall> m_baseCalls;
    // Lets init() recognise a further row of the same function: the name then equals the one
    // stored by the previous call.
    QByteArray m_lastFunction;
};

void TestLocalPolicyPlugin::initTestCase()
{
    // The library installs its catalog while it is loaded: from a fixture root, never the system.
    SystemRootFixture loadRoot;
    // Read with the plain path from the build tree, then written below under the fixture root,
    // where the library will look for it.
    QFile built(QStringLiteral(OVK_TEST_CATALOG));
    QVERIFY(built.open(QIODevice::ReadOnly));
    // The bare catalog name is the file QTranslator tries last, whatever the locale.
    QVERIFY(loadRoot.writeFile(QStringLiteral(OVK_TRANSLATIONS_DIR "/ovk-local-policy-plugin"),
                               built.readAll()));
    // Loaded explicitly while loadRoot still exists. The application is already running, so the
    // startup function of the library runs inside this call; loading it later would look for the
    // catalog after the root is gone.
    QVERIFY2(m_loader.load(), qPrintable(m_loader.errorString()));
}

void TestLocalPolicyPlugin::init()
{
    // A fresh root and plugin for every test: the instance function makes a new plugin once the
    // old one is gone. The rows of one dispatch table leave nothing behind and share both.
    const QByteArray function = QTest::currentTestFunction();
    // The first row of "dispatch" follows another function and gets a fresh plugin; its second row
    // finds its own name stored and shares it. Rows of userRefresh and the like do not share,
    // because they change the fetched state and the module data.
    const bool sharedRows
        = function == m_lastFunction
          && (function == "dispatch" || function == "pageContexts" || function == "nullElements");
    m_lastFunction = function;
    if (!sharedRows || !m_plugin) {
        // Reset on its own line so that the old root is gone before the new one is made. A plain
        // assignment would construct the new root first and destroy the old one after it.
        m_root.reset();
        m_root = std::make_unique<SystemRootFixture>();
        QVERIFY(m_root->writeFile(templatesFile, QByteArray()));
        // Once the instance is deleted, the loader's instance() creates another. Deleting a null
        // pointer, as on the first call, does nothing.
        delete m_plugin.data();
        m_plugin = qobject_cast<Plugin *>(m_loader.instance());
        QVERIFY(m_plugin);
        // Connected once per plugin, not once per row, so shared rows do not record a call twice.
        // The connections end with the modules.
        for (Module *policyModule : qAsConst(m_plugin->modules))
            connect(
                policyModule, &Module::operationReachedBase, this,
                [this](QObject *context, int operation, bool hasRecord, int flag) {
                    // Taken inside the signal: 0 means that the base heard of the operation before
                    // any task was handed over, 1 that one task came earlier.
                    const int handedOver = TaskObserver::instance()->collectedTasks().size();
                    m_baseCalls.append(BaseCall{context, operation, hasRecord, flag, handedOver});
                });
    }
    QVERIFY(m_plugin);
    // Made anew for each row, also when the plugin is shared, because cleanup() resets them after
    // each row.
    m_hostUserModule = std::make_unique<Module>(QStringLiteral("LocalUserModule"), nullptr, true);
    m_hostGroupModule = std::make_unique<Module>(QStringLiteral("LocalGroupModule"), nullptr, true);
    m_baseCalls.clear();
    // Tasks are gathered without being run, so a dispatch test touches no files. Tests that need
    // the effect of a task switch to Synchronous themselves.
    TaskObserver::instance()->setMode(TaskObserver::Collecting);
}

void TestLocalPolicyPlugin::cleanup()
{
    // Undoes the override that some tests set to 1, so that it does not reach the next test.
    Module::setAdministratorOverride(-1);
    // Collected tasks point to elements, so they are deleted before the elements below.
    qDeleteAll(TaskObserver::instance()->takeCollected());
    TaskObserver::instance()->setMode(TaskObserver::Synchronous);
    // The elements refer to the host modules, so this loop has to come before the two resets at
    // the end.
    for (TreeNode *node : qAsConst(m_madeElements))
        delete node;
    m_madeElements.clear();
    m_hostUserModule.reset();
    m_hostGroupModule.reset();
}

void TestLocalPolicyPlugin::cleanupTestCase()
{
    // The plugin goes first, while the root it was made under still exists.
    delete m_plugin.data();
    m_root.reset();
}

// Returns null for an unknown id. Most callers use the result without a check, so an id in a test
// has to match one of the plugin's modules.
Module *TestLocalPolicyPlugin::module(const QString &id) const
{
    for (Module *candidate : qAsConst(m_plugin->modules)) {
        if (candidate->id() == id)
            return candidate;
    }
    return nullptr;
}

// An element of the type: a fixed element of the plugin, or one made for the test the way the
// tasks and the host make them.
Element *TestLocalPolicyPlugin::elementOfType(const QString &type)
{
    // The plugin's own elements take precedence, so for those types each call returns the same
    // object. For the types below each call makes another element, and a test has to keep the
    // pointer.
    for (Module *candidate : qAsConst(m_plugin->modules)) {
        if (Element *fixed = candidate->element(type))
            return fixed;
    }
    Element *made = nullptr;
    if (type == QLatin1String("LocalPolicyPasswordExpirationTemplate")) {
        made = new OrdinaryElement(*module(QStringLiteral("LocalPolicyPasswordModule")),
                                   Module::isAdministratorHierarchy);
        made->setTitle(QStringLiteral("students"));
    } else if (type == QLatin1String("LocalUserPolicyPasswordExpiaration")) {
        // A bare supplement without a user above it, enough for reads and updates. The tests of
        // attaching let the module make the real one.
        made = new SupplementElement(*module(QStringLiteral("LocalUserPolicyPasswordModule")),
                                     Module::isAdministratorHierarchy);
        made->setTitle(QStringLiteral("alice"));
    } else if (type == QLatin1String("LocalUser")) {
        made = new Element(*m_hostUserModule, Module::isAdministratorHierarchy);
        made->setTitle(QStringLiteral("alice"));
    } else if (type == QLatin1String("LocalGroup")) {
        made = new Element(*m_hostGroupModule, Module::isAdministratorHierarchy);
        made->setTitle(QStringLiteral("staff"));
    } else {
        // Unknown types give null, which dispatch() checks before it uses the element.
        return nullptr;
    }
    // The type is what the modules decide by when an operation arrives. The object name equals it,
    // so the text from describe() says which element was meant.
    made->setElementType(type);
    made->setObjectName(type);
    m_madeElements.append(made);
    return made;
}

// Without an installed catalog tr() returns its source text, so the German words prove that the
// library installed the one written in initTestCase().
void TestLocalPolicyPlugin::catalogInstalledOnLoad()
{
    QCOMPARE(tr("catalog of the plugin"), QStringLiteral("Katalog des Plugins"));
}

void TestLocalPolicyPlugin::metaData()
{
    // Read from the loader, not from the object: the identifier and class name embedded in the
    // library must agree with the object that it creates.
    const QJsonObject metaData = m_loader.metaData();
    QCOMPARE(metaData.value(QStringLiteral("IID")).toString(),
             QStringLiteral("vorn-admin-ovk/0.0"));
    QCOMPARE(metaData.value(QStringLiteral("className")).toString(),
             QStringLiteral("LocalPolicyPlugin"));
    QCOMPARE(QString::fromLatin1(m_plugin->metaObject()->className()),
             QStringLiteral("LocalPolicyPlugin"));
}

void TestLocalPolicyPlugin::oneInstance()
{
    QCOMPARE(m_loader.instance(), static_cast<QObject *>(m_plugin.data()));
    // Another loader for the same file shares the loaded library and its root object. Its
    // destruction at the end of the test does not unload the library.
    QPluginLoader second{QStringLiteral(OVK_POLICY_PLUGIN_FILE)};
    QCOMPARE(second.instance(), static_cast<QObject *>(m_plugin.data()));
}

void TestLocalPolicyPlugin::pluginFields()
{
    QCOMPARE(m_plugin->flags, qint64(1));
    QCOMPARE(m_plugin->title, QStringLiteral("LocalPolicyPlugin"));
    QCOMPARE(m_plugin->description, QStringLiteral("Support password and account policies"));
    QCOMPARE(m_plugin->modules.size(), 4);
    // The plugin as parent owns its modules, so the delete in init() frees them together with the
    // plugin.
    for (Module *policyModule : qAsConst(m_plugin->modules))
        QCOMPARE(policyModule->parent(), static_cast<QObject *>(m_plugin.data()));
}

// The list columns run in parallel: entry n of the pages belongs to entry n of the page types and
// of the attach types, and likewise for elements and their types.
void TestLocalPolicyPlugin::modules_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("moduleClass");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("parentId");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QStringList>("elements");
    QTest::addColumn<QStringList>("elementTypes");
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<QStringList>("pageTypes");
    // "*": the page serves any element of its type; "LocalUser": it hangs under the host's users.
    QTest::addColumn<QStringList>("attachTypes");

    // The index pins the order in which the modules were appended. The lockout module is
    // constructed after the password module and still comes first.
    QTest::newRow("the lockout module comes first")
        << 0 << "LocalPolicyLockoutModule"
        << "LocalPolicyLockoutModule"
        << "LocalComputerModule" << 2 << "Support account lockout policy"
        << QStringList{"LocalPolicyLockoutElement"} << QStringList{"LocalPolicyLockout"}
        << QStringList{"LocalPolicyLockoutElementWidget"} << QStringList{"LocalPolicyLockout"}
        << QStringList{""};
    // Elements and pages do not match one to one. The top element has no page, and the template
    // editor has no fixed element, because templates are rows read from the file under the
    // container.
    QTest::newRow("the password module holds expiration, templates and complexity")
        << 1 << "LocalPolicyPasswordModule"
        << "LocalPolicyPasswordModule"
        << "LocalComputerModule" << 2 << "Support password expiration and complexity policies"
        << QStringList{"LocalPolicyPasswordElement", "LocalPolicyPasswordExpirationElement",
                       "LocalPolicyPasswordExpirtaionTemplatesElement",
                       "LocalPolicyPasswordComplexityElement"}
        << QStringList{"LocalPolicyPassword", "LocalPolicyPasswordExpiration",
                       "LocalPolicyPasswordExpirationTemplates", "LocalPolicyPasswordComplexity"}
        << QStringList{"LocalPolicyPasswordChangeGlobalElementWidget",
                       "LocalPolicyPasswordChangeTemplateElementWidget",
                       "SupplementElementsElementWidget",
                       "LocalPolicyPasswordStructureElementWidget"}
        << QStringList{"LocalPolicyPasswordExpiration", "LocalPolicyPasswordExpirationTemplate",
                       "LocalPolicyPasswordExpirationTemplates", "LocalPolicyPasswordComplexity"}
        << QStringList{"*", "", "", "*"};
    // No element is listed because the module makes one for each user when it is asked to attach a
    // supplement.
    QTest::newRow("the user module hangs under the host's users and owns no element")
        << 2 << "LocalUserPolicyPasswordModule"
        << "LocalUserPolicyPasswordModule"
        << "LocalUserModule" << 3 << "Support user password expiration policy" << QStringList{}
        << QStringList{} << QStringList{"LocalUserPolicyPasswordChangeElementWidget"}
        << QStringList{"LocalUserPolicyPasswordExpiaration"} << QStringList{"LocalUser"};
    QTest::newRow("the system parameters module comes last")
        << 3 << "LocalSystemParametersModule"
        << "LocalSystemParametersModule"
        << "LocalComputerModule" << 2 << "System parameters"
        << QStringList{"LocalPolicySystemParametersElement"}
        << QStringList{"LocalPolicySystemParameters"}
        << QStringList{"LocalPolicySystemParametersElementWidget"}
        << QStringList{"LocalPolicySystemParameters"} << QStringList{""};
}

void TestLocalPolicyPlugin::modules()
{
    QFETCH(int, index);
    QFETCH(QString, moduleClass);
    QFETCH(QString, id);
    QFETCH(QString, parentId);
    QFETCH(int, level);
    QFETCH(QString, description);
    QFETCH(QStringList, elements);
    QFETCH(QStringList, elementTypes);
    QFETCH(QStringList, pages);
    QFETCH(QStringList, pageTypes);
    QFETCH(QStringList, attachTypes);

    Module *policyModule = m_plugin->modules.at(index);
    QCOMPARE(QString::fromLatin1(policyModule->metaObject()->className()), moduleClass);
    QCOMPARE(policyModule->id(), id);
    QVERIFY(!policyModule->isHostModule());
    QCOMPARE(policyModule->parentId, parentId);
    QCOMPARE(policyModule->level, level);
    const QVariant storedDescription = policyModule->getData(QStringLiteral("description"));
    // toString() would also convert other types, so the stored type is checked separately.
    QCOMPARE(storedDescription.userType(), int(QMetaType::QString));
    QCOMPARE(storedDescription.toString(), description);

    QStringList foundElements;
    QStringList foundTypes;
    for (TreeNode *node : policyModule->elementNodes()) {
        foundElements.append(QString::fromLatin1(node->metaObject()->className()));
        // The nodes come as TreeNode pointers. The cast gives null for anything else than an
        // element, hence the check before the type is read.
        auto *element = qobject_cast<Element *>(node);
        QVERIFY(element);
        foundTypes.append(element->elementType());
        QCOMPARE(element->module(), policyModule);
    }
    QCOMPARE(foundElements, elements);
    QCOMPARE(foundTypes, elementTypes);

    QStringList foundPages;
    QStringList foundPageTypes;
    for (ElementWidget *page : policyModule->elementWidgets()) {
        foundPages.append(QString::fromLatin1(page->metaObject()->className()));
        foundPageTypes.append(page->elementType);
        QCOMPARE(page->module(), policyModule);
        // The plugin hands out its pages without a parent widget.
        QVERIFY(!page->parentWidget());
        // The templates list is the one list page of the plugin.
        if (auto *list = qobject_cast<SupplementElementsElementWidget *>(page))
            QCOMPARE(list->windowTitle(), QStringLiteral("Expiration templates"));
    }
    QCOMPARE(foundPages, pages);
    QCOMPARE(foundPageTypes, pageTypes);
    QStringList foundAttachTypes;
    // A second pass over the same list, so the order matches foundPages and the "*" entries line
    // up with their pages.
    for (ElementWidget *page : policyModule->elementWidgets())
        foundAttachTypes.append(page->attachElementType);
    QCOMPARE(foundAttachTypes, attachTypes);
}

void TestLocalPolicyPlugin::isValid_data()
{
    QTest::addColumn<bool>("templatesPresent");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("reason");
    QTest::newRow("an empty templates file makes the plugin valid") << true << true << QString();
    QTest::newRow("without the templates file the plugin is not valid")
        << false << false
        << "the templates file "
           "\"/usr/share/vorn/data/ovk-local-policy-plugin/templates.conf\" is missing";
}

void TestLocalPolicyPlugin::isValid()
{
    QFETCH(bool, templatesPresent);
    QFETCH(bool, valid);
    QFETCH(QString, reason);
    // The file is removed after the plugin was made. The plugin looks for it at each call, so the
    // change still counts.
    if (!templatesPresent)
        QVERIFY(m_root->remove(templatesFile));
    // The rest of a policy system does not make up for the missing file.
    QVERIFY(m_root->writeFile(QStringLiteral("/etc/login.defs"), "PASS_MAX_DAYS 99999\n"));
    QVERIFY(m_root->writeFile(QStringLiteral("/etc/pam.d/common-auth"), "auth required x.so\n"));
    // The expected reason holds the path as the system knows it, without the directory of the
    // fixture, although the existence check goes through the fixture root.
    QCOMPARE(m_plugin->isValid(), valid);
    QCOMPARE(m_plugin->invalidReason(), reason);
}

// The host skips the plugin and its log line names the plugin and the missing file.
void TestLocalPolicyPlugin::hostSkipsWithoutTemplates()
{
    QVERIFY(m_root->remove(templatesFile));
    // A directory holding a single link gives the loader exactly one library under a known name,
    // so the log can be compared as a whole.
    QTemporaryDir directory;
    QVERIFY(QFile::link(QStringLiteral(OVK_POLICY_PLUGIN_FILE),
                        directory.filePath(QStringLiteral("libovk-local-policy-plugin.so"))));
    QStringList log;
    const QList<LoadedPlugin> loaded = PluginLoader::loadDirectory(directory.path(), &log);
    QVERIFY(loaded.isEmpty());
    // One line is expected: the file name, the class and the text of invalidReason(). A second
    // line from the loader would fail the comparison.
    QCOMPARE(log, QStringList{"libovk-local-policy-plugin.so: skipped, class LocalPolicyPlugin is "
                              "not valid: the templates file "
                              "\"/usr/share/vorn/data/ovk-local-policy-plugin/templates.conf\" "
                              "is missing"});
}

void TestLocalPolicyPlugin::dispatch_data()
{
    QTest::addColumn<QString>("moduleId");
    QTest::addColumn<QString>("elementType");
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("task");

    // What each module starts; every other module, type and operation only reaches the base.
    const QMap<QString, QString> started = {
        {"LocalPolicyLockoutModule LocalPolicyLockout 32", "LocalPolicyLockoutReadTask"},
        {"LocalPolicyLockoutModule LocalPolicyLockout 64", "LocalPolicyLockoutUpdateTask"},
        {"LocalPolicyPasswordModule LocalPolicyPasswordExpiration 32",
         "LocalPolicyPasswordExpirationReadTask"},
        {"LocalPolicyPasswordModule LocalPolicyPasswordExpiration 64",
         "LocalPolicyPasswordExpirationUpdateTask"},
        {"LocalPolicyPasswordModule LocalPolicyPasswordExpirationTemplates 8",
         "LocalPolicyPasswordExpirationTemplatesReadTask"},
        {"LocalPolicyPasswordModule LocalPolicyPasswordExpirationTemplate 32",
         "LocalPolicyPasswordExpirationTemplateReadTask"},
        {"LocalPolicyPasswordModule LocalPolicyPasswordExpirationTemplate 64",
         "LocalPolicyPasswordExpirationTemplateUpdateTask"},
        {"LocalPolicyPasswordModule LocalPolicyPasswordExpirationTemplate 128",
         "LocalPolicyPasswordExpirationTemplateDeleteTask"},
        {"LocalPolicyPasswordModule LocalPolicyPasswordComplexity 32",
         "LocalPolicyPasswordComplexityReadTask"},
        {"LocalPolicyPasswordModule LocalPolicyPasswordComplexity 64",
         "LocalPolicyPasswordComplexityUpdateTask"},
        {"LocalUserPolicyPasswordModule LocalUserPolicyPasswordExpiaration 32",
         "LocalUserPolicyPasswordExpirationReadTask"},
        {"LocalUserPolicyPasswordModule LocalUserPolicyPasswordExpiaration 64",
         "LocalUserPolicyPasswordExpirationUpdateTask"},
        {"LocalSystemParametersModule LocalPolicySystemParameters 32",
         "LocalPolicySystemParametersReadTask"},
        {"LocalSystemParametersModule LocalPolicySystemParameters 64",
         "LocalPolicySystemParametersUpdateTask"},
    };
    // Four modules, nine types and six operations make 216 rows. The table above has 14 entries,
    // so the other 202 rows check that nothing is started.
    const QStringList moduleIds = {"LocalPolicyLockoutModule", "LocalPolicyPasswordModule",
                                   "LocalUserPolicyPasswordModule", "LocalSystemParametersModule"};
    const QStringList types = {"LocalPolicyLockout",
                               "LocalPolicyPassword",
                               "LocalPolicyPasswordExpiration",
                               "LocalPolicyPasswordExpirationTemplates",
                               "LocalPolicyPasswordExpirationTemplate",
                               "LocalPolicyPasswordComplexity",
                               "LocalUserPolicyPasswordExpiaration",
                               "LocalPolicySystemParameters",
                               "LocalGroup"};
    // Attach and remove have tests of their own.
    const QList<int> operations = {4, 8, 32, 64, 128, 2048};
    for (const QString &moduleId : moduleIds) {
        for (const QString &type : types) {
            for (int operation : operations) {
                // The key is built as "module type operation", for instance
                // "LocalPolicyLockoutModule LocalPolicyLockout 32". A key that is not in the table
                // gives an empty string, which stands for no task.
                const QString task
                    = started.value(QStringLiteral("%1 %2 %3").arg(moduleId, type).arg(operation));
                const QString name
                    = QStringLiteral("%1: operation %2 on %3 %4")
                          .arg(moduleId)
                          .arg(operation)
                          .arg(type, task.isEmpty() ? QStringLiteral("only reaches the base")
                                                    : QStringLiteral("starts ") + task);
                // newRow() copies the tag, so the temporary text behind qPrintable need not
                // outlive this statement.
                QTest::newRow(qPrintable(name)) << moduleId << type << operation << task;
            }
        }
    }
}

// Flag 1 throughout: the templates refresh before an expiration read has its own test.
void TestLocalPolicyPlugin::dispatch()
{
    QFETCH(QString, moduleId);
    QFETCH(QString, elementType);
    QFETCH(int, operation);
    QFETCH(QString, task);

    Module *policyModule = module(moduleId);
    Element *element = elementOfType(elementType);
    QVERIFY(policyModule && element);
    auto *record = new ElementData;
    // A record accompanies create (4) and update (64); the other operations get a null pointer.
    const bool withRecord = operation == CreateOperation || operation == UpdateOperation;
    {
        RecordHandOver handOver(withRecord ? record : nullptr);
        policyModule->performOperation(element, OperationType(operation),
                                       withRecord ? record : nullptr, 1);
    }
    // Here the record was not handed to the module, so the test still owns it.
    if (!withRecord)
        delete record;

    // The third field is false for every row: with create and update too, the base is told of the
    // operation without the record.
    QCOMPARE(describe(baseCalls()),
             describe(QList<BaseCall>({BaseCall{element, operation, false, 1}})));
    // The base hears of the operation before the task goes to the framework.
    QCOMPARE(baseCalls().first().handedOver, 0);
    const QList<AbstractTask *> tasks = TaskObserver::instance()->collectedTasks();
    // For most rows the test ends here, with proof that no task was handed over.
    if (task.isEmpty()) {
        QCOMPARE(tasks.size(), 0);
        return;
    }
    QCOMPARE(tasks.size(), 1);
    QCOMPARE(className(tasks.first()), task);
    // The cast reaches the element and record behind the general task interface. A null result
    // would mean a task that is not bound to an element.
    auto *elementTask = dynamic_cast<ElementTask *>(tasks.first());
    QVERIFY(elementTask);
    QCOMPARE(elementTask->element(), element);
    // The task takes the exported record; the base gets none.
    if (withRecord)
        QCOMPARE(elementTask->data(), record);
}

void TestLocalPolicyPlugin::pageContexts_data()
{
    QTest::addColumn<QString>("moduleId");
    QTest::addColumn<QString>("pageType");
    QTest::addColumn<int>("operation");
    QTest::addColumn<bool>("creates");

    // The one row that starts a task. The rows after it change the operation, the page type or the
    // module, so each condition is shown to be needed.
    QTest::newRow("a create from the template editor adds a template to the container")
        << "LocalPolicyPasswordModule"
        << "LocalPolicyPasswordExpirationTemplate" << 4 << true;
    QTest::newRow("an update from the template editor only reaches the base")
        << "LocalPolicyPasswordModule"
        << "LocalPolicyPasswordExpirationTemplate" << 64 << false;
    QTest::newRow("a read from the template editor only reaches the base")
        << "LocalPolicyPasswordModule"
        << "LocalPolicyPasswordExpirationTemplate" << 32 << false;
    QTest::newRow("a create from the templates list page only reaches the base")
        << "LocalPolicyPasswordModule"
        << "LocalPolicyPasswordExpirationTemplates" << 4 << false;
    QTest::newRow("a create from the default expiration page only reaches the base")
        << "LocalPolicyPasswordModule"
        << "LocalPolicyPasswordExpiration" << 4 << false;
    // The page type is the right one and the module is not, so the type alone must not start a
    // create.
    QTest::newRow("a create from a template editor of the lockout module only reaches the base")
        << "LocalPolicyLockoutModule"
        << "LocalPolicyPasswordExpirationTemplate" << 4 << false;
    QTest::newRow("a create from a page of the user module only reaches the base")
        << "LocalUserPolicyPasswordModule"
        << "LocalPolicyPasswordExpirationTemplate" << 4 << false;
    QTest::newRow("a remove from a user's page only reaches the base")
        << "LocalUserPolicyPasswordModule"
        << "LocalUserPolicyPasswordExpiaration" << 2 << false;
}

void TestLocalPolicyPlugin::pageContexts()
{
    QFETCH(QString, moduleId);
    QFETCH(QString, pageType);
    QFETCH(int, operation);
    QFETCH(bool, creates);

    Module *policyModule = module(moduleId);
    // A plain page in place of the real editor. The type and role set below are what distinguish
    // it.
    ElementWidget page(*policyModule, Module::isAdministratorHierarchy);
    page.elementType = pageType;
    page.role = CreateElementWidgetRole;
    auto *record = new ElementData;
    record->insert(QStringLiteral("name"), QStringLiteral("students"));
    {
        RecordHandOver handOver(record);
        policyModule->performOperation(&page, OperationType(operation), record, 0);
    }

    QCOMPARE(describe(baseCalls()),
             describe(QList<BaseCall>({BaseCall{&page, operation, false, 0}})));
    // As in dispatch(), the base hears of the create before the task is handed over.
    QCOMPARE(baseCalls().first().handedOver, 0);
    // Taken out of the observer, so cleanup() no longer sees these tasks and this test deletes
    // them at its end.
    const QList<AbstractTask *> tasks = TaskObserver::instance()->takeCollected();
    QCOMPARE(tasks.size(), creates ? 1 : 0);
    if (creates) {
        QCOMPARE(className(tasks.first()),
                 QStringLiteral("LocalPolicyPasswordExpirationTemplateCreateTask"));
        auto *createTask = dynamic_cast<ElementTask *>(tasks.first());
        QVERIFY(createTask);
        // A template that does not exist yet has no element, so the task works on the container
        // that will hold it.
        QCOMPARE(createTask->element(),
                 elementOfType(QStringLiteral("LocalPolicyPasswordExpirationTemplates")));
        // Compares pointers: the task has to get the very record the page exported, not a copy.
        QCOMPARE(createTask->data(), record);
    }
    qDeleteAll(tasks);
}

void TestLocalPolicyPlugin::nullElements_data()
{
    QTest::addColumn<QString>("moduleId");
    QTest::addColumn<int>("operation");
    QTest::addColumn<bool>("reachesBase");
    QTest::addColumn<bool>("noContext");

    const QStringList moduleIds = {"LocalPolicyLockoutModule", "LocalPolicyPasswordModule",
                                   "LocalUserPolicyPasswordModule", "LocalSystemParametersModule"};
    // Four modules, five operations and two kinds of lost context make 40 rows. Two of them,
    // remove (2) in the user module, expect no base call.
    for (const QString &moduleId : moduleIds) {
        for (int operation : {1, 2, 8, 32, 64}) {
            for (bool noContext : {false, true}) {
                // Only the user module removes supplements, and a lost one is simply ignored.
                const bool reachesBase
                    = operation != RemoveSupplementOperation
                      || moduleId != QLatin1String("LocalUserPolicyPasswordModule");
                const QString name = QStringLiteral("%1: operation %2 %3 %4")
                                         .arg(moduleId)
                                         .arg(operation)
                                         .arg(noContext ? QStringLiteral("without a context")
                                                        : QStringLiteral("on a lost element"))
                                         .arg(reachesBase ? QStringLiteral("reaches the base")
                                                          : QStringLiteral("is ignored"));
                QTest::newRow(qPrintable(name))
                    << moduleId << operation << reachesBase << noContext;
            }
        }
    }
}

void TestLocalPolicyPlugin::nullElements()
{
    QFETCH(QString, moduleId);
    QFETCH(int, operation);
    QFETCH(bool, reachesBase);
    QFETCH(bool, noContext);

    Module *policyModule = module(moduleId);
    // It lives on the stack past the call and its checks, and is used by the rows that pass a
    // context without an element.
    NullElementContext lost(policyModule);
    policyModule->performOperation(noContext ? nullptr : &lost, OperationType(operation), nullptr,
                                   0);
    QCOMPARE(baseCalls().size(), reachesBase ? 1 : 0);
    // Both kinds of row expect a null context here, so a lost element and no context at all look
    // the same to the base.
    if (reachesBase)
        QCOMPARE(describe(baseCalls().mid(0, 1)),
                 describe(QList<BaseCall>{BaseCall{nullptr, operation, false, 0}}));
    // Without an element nothing may be started, not even for an operation that the module handles
    // otherwise.
    QCOMPARE(TaskObserver::instance()->collectedTasks().size(), 0);
}

// The expected refresh follows from the other columns: the flag is 0, and the templates are either
// not fetched yet or the module is paranoid.
void TestLocalPolicyPlugin::expirationRefresh_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<bool>("fetched");
    QTest::addColumn<bool>("paranoid");
    QTest::addColumn<bool>("refresh");

    QTest::newRow("the first read lists the templates first") << 0 << false << false << true;
    QTest::newRow("a later read does not list them again") << 0 << true << false << false;
    QTest::newRow("a later read lists them again when paranoid") << 0 << true << true << true;
    // Both other conditions ask for a refresh here, so the flag alone is what prevents it.
    QTest::newRow("a nested read never lists them") << 1 << false << true << false;
}

void TestLocalPolicyPlugin::expirationRefresh()
{
    QFETCH(int, flag);
    QFETCH(bool, fetched);
    QFETCH(bool, paranoid);
    QFETCH(bool, refresh);

    Module *passwordModule = module(QStringLiteral("LocalPolicyPasswordModule"));
    Element *container = elementOfType(QStringLiteral("LocalPolicyPasswordExpirationTemplates"));
    Element *expiration = elementOfType(QStringLiteral("LocalPolicyPasswordExpiration"));
    // The children are marked as fetched by an ordinary read whose task is collected and thrown
    // away. The recorded calls are cleared as well, so that the checks below see just the read
    // under test.
    if (fetched) {
        container->performOperation(ReadChildrenOperation, nullptr, 0);
        qDeleteAll(TaskObserver::instance()->takeCollected());
        m_baseCalls.clear();
    }
    // Confirms the starting state: the container counts as fetched once the read has been asked
    // for, although its task never ran.
    QCOMPARE(container->canFetchMore(), !fetched);
    passwordModule->setData(QStringLiteral("paranoid"), paranoid);

    // Called on the element, the way the console does it, instead of on the module directly.
    expiration->performOperation(ReadOperation, nullptr, flag);

    QList<BaseCall> expectedCalls;
    QStringList expectedTasks;
    if (refresh) {
        // The inner read carries flag 1, the mark of a nested read, whatever the outer flag was.
        // Its count is 0 because no task exists yet.
        expectedCalls.append(BaseCall{container, ReadChildrenOperation, false, 1, 0});
        expectedTasks.append(QStringLiteral("LocalPolicyPasswordExpirationTemplatesReadTask"));
    }
    // The list task is handed over before the read reaches the base.
    expectedCalls.append(BaseCall{expiration, ReadOperation, false, flag, refresh ? 1 : 0});
    expectedTasks.append(QStringLiteral("LocalPolicyPasswordExpirationReadTask"));
    QCOMPARE(describe(baseCalls()), describe(expectedCalls));
    // Needed beside the comparison above, since the texts leave the counts out. With a refresh
    // they are 0 and 1, without one just 0.
    QCOMPARE(handedOver(baseCalls()), handedOver(expectedCalls));
    QStringList tasks;
    for (const AbstractTask *task : TaskObserver::instance()->collectedTasks())
        tasks.append(className(task));
    QCOMPARE(tasks, expectedTasks);
    auto *listTask
        = dynamic_cast<ElementTask *>(TaskObserver::instance()->collectedTasks().first());
    // The first task belongs to the container if the list is refreshed first, otherwise to the
    // expiration element itself.
    QCOMPARE(listTask->element(), refresh ? container : expiration);
}

void TestLocalPolicyPlugin::userRefresh_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<bool>("fetched");
    QTest::addColumn<bool>("userParanoid");
    QTest::addColumn<bool>("passwordParanoid");
    // True when the flag is 0 and the templates are either not fetched yet or the user module's
    // own data is paranoid. The password module's setting is varied to show that it plays no part.
    QTest::addColumn<bool>("refresh");

    QTest::newRow("the first user read lists the templates first")
        << 0 << false << false << false << true;
    QTest::newRow("a later user read does not list them again")
        << 0 << true << false << false << false;
    QTest::newRow("the user module's own paranoid lists them again")
        << 0 << true << true << false << true;
    // The refresh asks the user module's data, not the password module's.
    QTest::newRow("the password module's paranoid does not count for a user read")
        << 0 << true << false << true << false;
    QTest::newRow("a nested user read never lists them") << 1 << false << true << false << false;
}

void TestLocalPolicyPlugin::userRefresh()
{
    QFETCH(int, flag);
    QFETCH(bool, fetched);
    QFETCH(bool, userParanoid);
    QFETCH(bool, passwordParanoid);
    QFETCH(bool, refresh);

    // The container belongs to the password module while the read goes to the user module, so the
    // refresh crosses from one module to the other.
    Element *container = elementOfType(QStringLiteral("LocalPolicyPasswordExpirationTemplates"));
    Element *supplement = elementOfType(QStringLiteral("LocalUserPolicyPasswordExpiaration"));
    if (fetched) {
        container->performOperation(ReadChildrenOperation, nullptr, 0);
        qDeleteAll(TaskObserver::instance()->takeCollected());
        m_baseCalls.clear();
    }
    // Both values are set in every row, so the two settings can differ and the test shows which
    // one is asked.
    module(QStringLiteral("LocalUserPolicyPasswordModule"))
        ->setData(QStringLiteral("paranoid"), userParanoid);
    module(QStringLiteral("LocalPolicyPasswordModule"))
        ->setData(QStringLiteral("paranoid"), passwordParanoid);

    supplement->performOperation(ReadOperation, nullptr, flag);

    QList<BaseCall> expectedCalls;
    QStringList expectedTasks;
    if (refresh) {
        // The user read triggers the same nested list read as the default expiration page does,
        // again with flag 1.
        expectedCalls.append(BaseCall{container, ReadChildrenOperation, false, 1, 0});
        expectedTasks.append(QStringLiteral("LocalPolicyPasswordExpirationTemplatesReadTask"));
    }
    // The list task is handed over before the read reaches the base.
    expectedCalls.append(BaseCall{supplement, ReadOperation, false, flag, refresh ? 1 : 0});
    expectedTasks.append(QStringLiteral("LocalUserPolicyPasswordExpirationReadTask"));
    QCOMPARE(describe(baseCalls()), describe(expectedCalls));
    QCOMPARE(handedOver(baseCalls()), handedOver(expectedCalls));
    QStringList tasks;
    for (const AbstractTask *task : TaskObserver::instance()->collectedTasks())
        tasks.append(className(task));
    QCOMPARE(tasks, expectedTasks);
}

// A user read has to work while the templates container cannot be found, and a later read has to
// find it again. A failed search must therefore not be remembered.
void TestLocalPolicyPlugin::userRefreshRetriesLookup()
{
    Module *passwordModule = module(QStringLiteral("LocalPolicyPasswordModule"));
    Element *container = elementOfType(QStringLiteral("LocalPolicyPasswordExpirationTemplates"));
    Element *supplement = elementOfType(QStringLiteral("LocalUserPolicyPasswordExpiaration"));
    const int at = passwordModule->elementNodes().indexOf(container);
    // Takes the container out of the list without deleting it, so the pointer stays usable for the
    // second half.
    passwordModule->elementNodes().removeAt(at);

    supplement->performOperation(ReadOperation, nullptr, 0);
    QStringList tasks;
    for (const AbstractTask *task : TaskObserver::instance()->takeCollected()) {
        tasks.append(className(task));
        delete task;
    }
    // With nothing to refresh, the read of the user goes ahead alone.
    QCOMPARE(tasks, QStringList{"LocalUserPolicyPasswordExpirationReadTask"});

    // Put back at its old position, so the order of the password module's elements is as before.
    passwordModule->elementNodes().insert(at, container);
    m_baseCalls.clear();
    supplement->performOperation(ReadOperation, nullptr, 0);
    for (const AbstractTask *task : TaskObserver::instance()->collectedTasks())
        tasks.append(className(task));
    // The list still holds the task of the first read. The second read adds the list task and the
    // user task, which makes three.
    QCOMPARE(tasks, QStringList({"LocalUserPolicyPasswordExpirationReadTask",
                                 "LocalPolicyPasswordExpirationTemplatesReadTask",
                                 "LocalUserPolicyPasswordExpirationReadTask"}));
    QCOMPARE(describe(baseCalls().mid(0, 1)),
             describe(QList<BaseCall>{BaseCall{container, ReadChildrenOperation, false, 1}}));
}

// The module does not look for an existing supplement: two attach operations give two of them.
// Keeping it to one is up to the caller.
void TestLocalPolicyPlugin::attachTwice()
{
    Module *userModule = module(QStringLiteral("LocalUserPolicyPasswordModule"));
    Element *user = elementOfType(QStringLiteral("LocalUser"));
    userModule->performOperation(user, AttachSupplementOperation, nullptr, 0);
    userModule->performOperation(user, AttachSupplementOperation, nullptr, 0);

    QCOMPARE(user->childCount(), 2);
    QVERIFY(user->child(0) != user->child(1));
    for (TreeNode *node : user->childNodes()) {
        auto *supplement = qobject_cast<SupplementElement *>(node);
        QVERIFY(supplement);
        QCOMPARE(QString::fromLatin1(supplement->metaObject()->className()),
                 QStringLiteral("LocalUserPolicyPasswordExpirationElement"));
        QCOMPARE(supplement->elementType(), QStringLiteral("LocalUserPolicyPasswordExpiaration"));
        // The supplement takes the title of the user it is attached to, which later names the
        // account for its tasks.
        QCOMPARE(supplement->title(), QStringLiteral("alice"));
        QCOMPARE(supplement->module(), userModule);
        QCOMPARE(supplement->caption(), QStringLiteral("User password expiration policy: alice"));
    }
    // The supplements belong to the host element, not to the module's own list.
    QVERIFY(userModule->elementNodes().isEmpty());
    QCOMPARE(describe(baseCalls()),
             describe(QList<BaseCall>({BaseCall{user, AttachSupplementOperation, false, 0},
                                       BaseCall{user, AttachSupplementOperation, false, 0}})));
    // Attaching takes effect within the call and starts no task.
    QCOMPARE(TaskObserver::instance()->collectedTasks().size(), 0);
}

// The module adds supplements to elements of the type LocalUser. For another type the base still
// hears of the operation, but nothing is attached.
void TestLocalPolicyPlugin::attachToGroup()
{
    Module *userModule = module(QStringLiteral("LocalUserPolicyPasswordModule"));
    Element *group = elementOfType(QStringLiteral("LocalGroup"));
    userModule->performOperation(group, AttachSupplementOperation, nullptr, 0);
    QCOMPARE(group->childCount(), 0);
    QCOMPARE(describe(baseCalls()),
             describe(QList<BaseCall>({BaseCall{group, AttachSupplementOperation, false, 0}})));
}

void TestLocalPolicyPlugin::removeSupplement()
{
    Module *userModule = module(QStringLiteral("LocalUserPolicyPasswordModule"));
    Element *user = elementOfType(QStringLiteral("LocalUser"));
    userModule->performOperation(user, AttachSupplementOperation, nullptr, 0);
    QCOMPARE(user->childCount(), 1);
    // The pointer turns null when the supplement is deleted, which is how the test sees the
    // removal.
    QPointer<Element> supplement = qobject_cast<Element *>(user->child(0));
    m_baseCalls.clear();

    // The way the host removes it: the operation on the supplement itself.
    supplement->performOperation(RemoveSupplementOperation, nullptr, 0);
    // The supplement is deleted during its own call, so a caller must not touch it afterwards.
    QVERIFY(!supplement);
    QCOMPARE(user->childCount(), 0);
    // The removal is handled without telling the base, unlike the remove on the host element
    // below.
    QCOMPARE(describe(baseCalls()), describe(QList<BaseCall>()));

    // Remove on the host element is not this module's to act on.
    userModule->performOperation(user, RemoveSupplementOperation, nullptr, 0);
    QCOMPARE(describe(baseCalls()),
             describe(QList<BaseCall>({BaseCall{user, RemoveSupplementOperation, false, 0}})));
}

// The templates list page as the console shows it: rows read from the file, one deleted.
void TestLocalPolicyPlugin::deleteFromListPage()
{
    // The delete task has to run at once here, because the checks look at the tree and the file
    // right after the call.
    TaskObserver::instance()->setMode(TaskObserver::Synchronous);
    QVERIFY(m_root->writeFile(templatesFile, twoTemplates));
    Element *container = elementOfType(QStringLiteral("LocalPolicyPasswordExpirationTemplates"));
    auto *listPage = qobject_cast<SupplementElementsElementWidget *>(
        container->elementWidget(ViewEditElementWidgetRole));
    QVERIFY(listPage);
    // Element and role are set before read(), the way the console binds a page.
    listPage->element = container;
    listPage->role = ViewEditElementWidgetRole;
    listPage->read();
    // The page may have fetched the rows already. A further read would replace them, so it is
    // asked for only when they are still to come.
    if (container->canFetchMore())
        container->performOperation(ReadChildrenOperation, nullptr, 0);
    QCOMPARE(childTitles(container), QStringList({"students", "staff"}));

    ElementTreeView *view = listPage->treeView();
    QModelIndex students;
    // The row is searched by title instead of assuming that the view keeps the order of the file.
    // elementAt() can give null, hence the double check.
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QModelIndex index = view->model()->index(row, 0);
        if (view->elementAt(index) && view->elementAt(index)->title() == QLatin1String("students"))
            students = index;
    }
    QVERIFY(students.isValid());
    // Clears an earlier selection and selects the whole row, so the page has exactly one template
    // to delete.
    view->selectionModel()->select(students,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ModalResponder responder;
    // Arranged before the call, because the question is modal: deleteElement() would otherwise
    // wait for an answer that no one gives.
    responder.clickButton(QMessageBox::Yes);
    listPage->deleteElement();

    // The prepared answer was used up, so the page did ask before it deleted.
    QCOMPARE(responder.pendingAnswers(), 0);
    QCOMPARE(childTitles(container), QStringList{"staff"});
    // The file is written anew in the layout of the configuration library, so the remaining
    // template, a single line before, is now spread over several.
    QCOMPARE(m_root->readFile(templatesFile),
             QByteArray("staff : \n{\n  passMaxDays = 180L;\n};\n"));
    // The page belongs to the plugin and outlives this function, so its binding to the container
    // is undone.
    listPage->role = NoElementWidgetRole;
    listPage->element = nullptr;
}

// The template rows as a read of the file leaves them, with tasks run at once.
Element *TestLocalPolicyPlugin::readTemplates(const QByteArray &content)
{
    TaskObserver::instance()->setMode(TaskObserver::Synchronous);
    // Makes the run count as an administrator's, whoever starts it; cleanup() takes it back.
    Module::setAdministratorOverride(1);
    // QVERIFY cannot be used in a function that returns a value, so a failed write is reported as
    // null and the caller verifies it.
    if (!m_root->writeFile(templatesFile, content))
        return nullptr;
    Element *container = elementOfType(QStringLiteral("LocalPolicyPasswordExpirationTemplates"));
    // Runs at once in the synchronous mode set above, so the rows exist when the container is
    // returned.
    container->performOperation(ReadChildrenOperation, nullptr, 0);
    return container;
}

void TestLocalPolicyPlugin::createFromListPage()
{
    Element *container = readTemplates(twoTemplates);
    QVERIFY(container);
    auto *listPage = qobject_cast<SupplementElementsElementWidget *>(
        container->elementWidget(ViewEditElementWidgetRole));
    QVERIFY(listPage);
    listPage->element = container;
    listPage->role = ViewEditElementWidgetRole;
    listPage->read();
    // The rows were read under the administrator override, so the page has to offer a create.
    QVERIFY(listPage->createButton()->isEnabled());

    // The page the list offers for a new row, started the way the console starts a create.
    auto *editor
        = qobject_cast<ViewEditElementWidget *>(container->elementWidget(CreateElementWidgetRole));
    QVERIFY(editor);
    QCOMPARE(QString::fromLatin1(editor->metaObject()->className()),
             QStringLiteral("LocalPolicyPasswordChangeTemplateElementWidget"));
    // Editing stays blocked while the page is emptied and marked unchanged, and is allowed again
    // before beforeCreation(). The element is null because the new template does not exist yet.
    editor->blockEditWidget(true);
    editor->element = nullptr;
    editor->role = CreateElementWidgetRole;
    editor->reset();
    editor->setUnchanged();
    editor->blockEditWidget(false);
    editor->beforeCreation();
    // Found by its object name, so renaming the field in the page breaks this test; the check
    // turns that into a plain failure.
    auto *name = editor->findChild<QLineEdit *>(QStringLiteral("_nameLineEdit"));
    QVERIFY(name);
    name->setText(QStringLiteral("guests"));
    // Checked after the name is entered and before the export, the order in which a console would
    // accept the page.
    QVERIFY(editor->isContentValid());
    ElementData *record = editor->exportElementData();
    QVERIFY(record);
    {
        RecordHandOver handOver(record);
        // The context is the page, not an element. This is the path that pageContexts() checks
        // with a plain page; here the task runs and its effect is visible.
        editor->performOperation(CreateOperation, record, 0);
    }

    // The new template comes after the two that were read, and in the file as well as in the tree.
    QCOMPARE(childTitles(container), QStringList({"students", "staff", "guests"}));
    QVERIFY(m_root->readFile(templatesFile).contains("guests"));
    editor->role = NoElementWidgetRole;
    listPage->role = NoElementWidgetRole;
    listPage->element = nullptr;
}

// The console removes a user's supplement while its page is bound: the page lets go of it and
// an apply afterwards reaches no task.
void TestLocalPolicyPlugin::userPageUnboundWhenSupplementRemoved()
{
    TaskObserver::instance()->setMode(TaskObserver::Synchronous);
    Module::setAdministratorOverride(1);
    // Opening the page reads the account, so alice needs an entry in both files, with "x" in
    // passwd to point to the shadow one.
    QVERIFY(m_root->writeFile(QStringLiteral("/etc/passwd"),
                              "alice:x:1000:1000::/home/alice:/bin/bash\n"));
    QVERIFY(m_root->writeFile(QStringLiteral("/etc/shadow"), "alice:!:19000:1:90:7:14::\n", 0640));
    Module *userModule = module(QStringLiteral("LocalUserPolicyPasswordModule"));
    Element *user = elementOfType(QStringLiteral("LocalUser"));
    userModule->performOperation(user, AttachSupplementOperation, nullptr, 0);
    QPointer<Element> supplement = qobject_cast<Element *>(user->child(0));
    QVERIFY(supplement);
    // Opening binds the page to the supplement and reads it. Both pointers are guarded, since
    // either object could be deleted by the removal that follows.
    QPointer<ViewEditElementWidget> page = PageOpener::open(supplement);
    QVERIFY(page);
    QCOMPARE(page->element.data(), supplement.data());
    QCOMPARE(page->attachElementType, QStringLiteral("LocalUser"));

    supplement->performOperation(RemoveSupplementOperation, nullptr, 0);
    QVERIFY(!supplement);
    // The page must survive its element: it belongs to the module, and other users share it.
    QVERIFY(page);
    QVERIFY(!page->element);

    // Drops the report of the read that opened the page, so the count at the end covers just the
    // calls on the unbound page.
    TaskObserver::instance()->clearReports();
    // Walks through what a user could still set off in a page that stays open: a change, an apply,
    // a reset and an export. None may reach a task or rely on the element.
    page->changeContent();
    page->applyContentChanges();
    page->blockEditWidget(false);
    page->reset();
    // The caller owns an exported record, and deleting a null result does nothing.
    delete page->exportElementData();
    QCOMPARE(TaskObserver::instance()->reports().size(), 0);
    page->role = NoElementWidgetRole;
}

// A templates read replaces every row, the one the template editor shows as well.
void TestLocalPolicyPlugin::templateEditorUnboundWhenRowsReplaced()
{
    Element *container = readTemplates(twoTemplates);
    QVERIFY(container);
    QCOMPARE(container->childCount(), 2);
    QPointer<Element> row = qobject_cast<Element *>(container->child(0));
    QPointer<ViewEditElementWidget> editor = PageOpener::open(row);
    QVERIFY(editor);
    QCOMPARE(editor->element.data(), row.data());
    auto *name = editor->findChild<QLineEdit *>(QStringLiteral("_nameLineEdit"));
    QVERIFY(name);
    QCOMPARE(name->text(), QStringLiteral("students"));
    // Taken after the first read, so a later difference can come only from what the editor does.
    const QByteArray before = m_root->readFile(templatesFile);

    // The file has not changed, and still the old rows are deleted and new ones with the same
    // titles take their place.
    container->performOperation(ReadChildrenOperation, nullptr, 0);
    QVERIFY(!row);
    QCOMPARE(childTitles(container), QStringList({"students", "staff"}));
    // The editor must not move on to the new "students" row either; it ends up with no element.
    QVERIFY(!editor->element);

    TaskObserver::instance()->clearReports();
    // Unblocked on purpose, so that the typed name is a real change and the apply is not stopped
    // by the block alone.
    editor->blockEditWidget(false);
    name->setText(QStringLiteral("renamed"));
    editor->applyContentChanges();
    QCOMPARE(TaskObserver::instance()->reports().size(), 0);
    // The file is the same byte for byte, so the new name was not written.
    QCOMPARE(m_root->readFile(templatesFile), before);
    editor->role = NoElementWidgetRole;
}

void TestLocalPolicyPlugin::samplePagesOpenWithContent_data()
{
    // The title is used by the row for a user, where it selects the account to read. The other
    // rows leave it empty.
    QTest::addColumn<QString>("elementType");
    QTest::addColumn<QString>("title");

    QTest::newRow("the lockout page") << "LocalPolicyLockout" << QString();
    QTest::newRow("the default expiration page") << "LocalPolicyPasswordExpiration" << QString();
    QTest::newRow("the complexity page") << "LocalPolicyPasswordComplexity" << QString();
    QTest::newRow("a template's page") << "LocalPolicyPasswordExpirationTemplate" << QString();
    QTest::newRow("a user's expiration page") << "LocalUserPolicyPasswordExpiaration"
                                              << "alice";
}

// The sample tree of the demonstration console fills every policy page.
void TestLocalPolicyPlugin::samplePagesOpenWithContent()
{
    QFETCH(QString, elementType);
    QFETCH(QString, title);

    // Copied over the fixture root of this row, so the sample's templates file replaces the empty
    // one from init().
    QVERIFY(m_root->copyTree(QStringLiteral(OVK_SAMPLE_ROOT)));
    TaskObserver::instance()->setMode(TaskObserver::Synchronous);
    Module::setAdministratorOverride(1);
    Element *container = elementOfType(QStringLiteral("LocalPolicyPasswordExpirationTemplates"));
    container->performOperation(ReadChildrenOperation, nullptr, 0);
    // The sample tree is expected to hold two templates; a change to it has to be followed here.
    QCOMPARE(container->childCount(), 2);

    Element *element = nullptr;
    // Taken from the rows just read. elementOfType() would make a loose element titled "students"
    // that need not exist in the sample files.
    if (elementType == QLatin1String("LocalPolicyPasswordExpirationTemplate")) {
        element = qobject_cast<Element *>(container->child(0));
    } else if (elementType == QLatin1String("LocalUserPolicyPasswordExpiaration")) {
        Element *user = elementOfType(QStringLiteral("LocalUser"));
        // Set before the attach, because the supplement copies the title when it is made.
        user->setTitle(title);
        module(QStringLiteral("LocalUserPolicyPasswordModule"))
            ->performOperation(user, AttachSupplementOperation, nullptr, 0);
        element = qobject_cast<Element *>(user->child(0));
    } else {
        element = elementOfType(elementType);
    }
    QVERIFY(element);
    // The templates read above is left out of the reports, so a failure below belongs to opening
    // the page.
    TaskObserver::instance()->clearReports();
    ViewEditElementWidget *page = PageOpener::open(element);
    QVERIFY(page);
    // Failures are gathered with description and message, so that one failed row names all the
    // tasks that went wrong.
    QStringList failures;
    for (const TaskReport &report : TaskObserver::instance()->reports()) {
        if (report.status != TaskDescription::Done)
            failures.append(report.description + QStringLiteral(": ") + report.message);
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    // The list of failures would also be empty if no read had happened. This check and the next
    // show that the page was read and can be edited.
    QCOMPARE(page->lastReadStatus(), TaskDescription::Done);
    QVERIFY(!page->editBlocked);
    // The binding is undone while the element still exists; cleanup() deletes the user made above,
    // and its supplement with it.
    page->role = NoElementWidgetRole;
    page->element = nullptr;
}

// The pages are widgets, so this test needs the full GUI application. The moc output follows
// because the test class is declared in this source file.
OVK_TEST_MAIN(TestLocalPolicyPlugin)
#include "tst_localpolicyplugin.moc"
