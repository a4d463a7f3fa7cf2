// Tests the quota modules: which operation starts which task, and the "Quota" supplements.
#include "localgroupquotaelement.h"
#include "localgroupquotamodule.h"
#include "localuserquotaelement.h"
#include "localuserquotamodule.h"
#include "quotageneralmodule.h"
#include "readallgroups.h"
#include "readallusers.h"
#include "readgeneraldata.h"
#include "readgroupdata.h"
#include "readnotificationsdata.h"
#include "readuserdata.h"
#include "updategeneraldata.h"
#include "updategroupdata.h"
#include "updatenotificationsdata.h"
#include "updateuserdata.h"
#include "userdata.h"
#include "userelement.h"
#include "userswidget.h"

#include <ovk/element.h>
#include <ovk/elementdata.h>
#include <ovk/taskobserver.h>
#include <ovktest/testmain.h>

#include <QIcon>
#include <QPointer>
#include <QSignalSpy>

#include <memory>

namespace {

// Sends operations to the three quota modules with hand-made contexts and compares two records of
// what followed: the operationReachedBase signals gathered in m_baseCalls and the tasks that the
// TaskObserver holds in collecting mode. init() builds new modules under one owner, hooks a
// recorder to each and switches the observer; cleanup() deletes the collected tasks and then lets
// the modules go. The dispatch table maps module, element type and operation to one task class or
// to none, and taskName() turns a task into the name used there. The other tests send contexts
// that are not elements, and attach and remove the supplement children of an account.
QString taskName(AbstractTask *task)
{
    if (!task)
        return QString();
    if (dynamic_cast<ReadGeneralData *>(task))
        return QStringLiteral("ReadGeneralData");
    if (dynamic_cast<UpdateGeneralData *>(task))
        return QStringLiteral("UpdateGeneralData");
    if (dynamic_cast<ReadAllUsers *>(task))
        return QStringLiteral("ReadAllUsers");
    if (dynamic_cast<ReadAllGroups *>(task))
        return QStringLiteral("ReadAllGroups");
    if (dynamic_cast<ReadNotificationsData *>(task))
        return QStringLiteral("ReadNotificationsData");
    if (dynamic_cast<UpdateNotificationsData *>(task))
        return QStringLiteral("UpdateNotificationsData");
    if (dynamic_cast<ReadUserData *>(task))
        return QStringLiteral("ReadUserData");
    if (dynamic_cast<UpdateUserData *>(task))
        return QStringLiteral("UpdateUserData");
    if (dynamic_cast<ReadGroupData *>(task))
        return QStringLiteral("ReadGroupData");
    if (dynamic_cast<UpdateGroupData *>(task))
        return QStringLiteral("UpdateGroupData");
    // No row of the dispatch table expects this name, so a task of a class not listed above makes
    // the comparison in dispatch() fail.
    return QStringLiteral("unknown");
}

// An element context whose element has gone.
class NullElementContext : public ContextOperation
{
public:
    explicit NullElementContext(Module *module)
        : m_module(module)
    {}
    // Reports the element type although the object is no Element, so a cast to Element gives null
    // and the module has to cope with that.
    int contextType() const override { return ElementContextType; }
    Module *module() const override { return m_module; }

private:
    // Not owned. The module outlives the context, which is a local of
    // nullElementContextGoesToTheBase().
    Module *m_module = nullptr;
};

// One emission of Module::operationReachedBase, as the lambda in watch() stores it. The braces
// there fill the fields by position, so a field added or moved here has to be matched there.
struct BaseCall
{
    // Compared by address and not dereferenced, since the call may stay listed after the context
    // has gone.
    QObject *context = nullptr;
    int operation = 0;
    bool hasRecord = false;
    int flag = 0;
    // How many tasks the observer held when the base was reached; 0 proves that the module's own
    // task came later.
    int tasksHandedOverBefore = 0;
};

} // namespace

// QTest runs init() and cleanup() around each table row, so modules, tasks and base calls do not
// carry over from one row to the next.
class TestQuotaModules : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void dispatch_data();
    void dispatch();
    void pageContextGoesToTheBase();
    void nullElementContextGoesToTheBase();
    void attachAndRemove_data();
    void attachAndRemove();

private:
    void watch(Module *module);
    Module *moduleNamed(const QString &name) const;

    // Parent of the three modules, so resetting it deletes them. The raw pointers below are valid
    // only between init() and cleanup().
    std::unique_ptr<QObject> m_owner;
    QuotaGeneralModule *m_general = nullptr;
    LocalUserQuotaModule *m_users = nullptr;
    LocalGroupQuotaModule *m_groups = nullptr;
    // Shared by the three modules, so a signal from a module other than the one under test is
    // counted as well.
    QList<BaseCall> m_baseCalls;
};

void TestQuotaModules::init()
{
    m_owner = std::make_unique<QObject>();
    m_general = new QuotaGeneralModule(m_owner.get());
    m_users = new LocalUserQuotaModule(m_owner.get());
    m_groups = new LocalGroupQuotaModule(m_owner.get());
    for (Module *module : {static_cast<Module *>(m_general), static_cast<Module *>(m_users),
                           static_cast<Module *>(m_groups)})
        watch(module);
    // cleanup() leaves the list as it is, so the entries of the previous row are dropped here.
    m_baseCalls.clear();
    // The observer now keeps the tasks handed to it, and the tests look through them with
    // collectedTasks().
    TaskObserver::instance()->setMode(TaskObserver::Collecting);
}

void TestQuotaModules::cleanup()
{
    // takeCollected() gives the tasks away, so they are deleted here, while the modules still
    // exist. The observer is a shared instance and is therefore put back to synchronous mode
    // afterwards.
    qDeleteAll(TaskObserver::instance()->takeCollected());
    TaskObserver::instance()->setMode(TaskObserver::Synchronous);
    m_owner.reset();
}

void TestQuotaModules::watch(Module *module)
{
    connect(module, &Module::operationReachedBase, this,
            [this](QObject *context, int operation, bool hasRecord, int flag) {
                // The task count is taken during the emission, because the lambda runs directly
                // inside it. Reading it later would no longer tell whether the base call or the
                // hand-over came first.
                m_baseCalls.append({context, operation, hasRecord, flag,
                                    TaskObserver::instance()->collectedTasks().size()});
            });
}

// A name other than "general" and "user" gives the group module, so a misspelt name in a table row
// would test that one.
Module *TestQuotaModules::moduleNamed(const QString &name) const
{
    if (name == QLatin1String("general"))
        return m_general;
    if (name == QLatin1String("user"))
        return m_users;
    return m_groups;
}

// The numbers are operation values, as the row titles tell: 8 reads children, 32 reads, 64 updates
// and 128 deletes. An empty task column means that the operation still reaches the base but must
// start no task.
void TestQuotaModules::dispatch_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("task");

    QTest::newRow("general read starts ReadGeneralData")
        << "general"
        << "QuotaGeneralElement" << 32 << "ReadGeneralData";
    QTest::newRow("general update starts UpdateGeneralData")
        << "general"
        << "QuotaGeneralElement" << 64 << "UpdateGeneralData";
    QTest::newRow("users list read children starts ReadAllUsers")
        << "general"
        << "QuotaUsersElement" << 8 << "ReadAllUsers";
    // The users list answers the reading of its children, not a plain read: 32 on the same type
    // must not end in ReadAllUsers.
    QTest::newRow("users list read starts nothing") << "general"
                                                    << "QuotaUsersElement" << 32 << "";
    QTest::newRow("groups list read children starts ReadAllGroups")
        << "general"
        << "QuotaGroupsElement" << 8 << "ReadAllGroups";
    QTest::newRow("notifications read starts ReadNotificationsData")
        << "general"
        << "QuotaNotificationsElement" << 32 << "ReadNotificationsData";
    QTest::newRow("notifications update starts UpdateNotificationsData")
        << "general"
        << "QuotaNotificationsElement" << 64 << "UpdateNotificationsData";
    QTest::newRow("user row read starts ReadUserData")
        << "general"
        << "QuotaUserElement" << 32 << "ReadUserData";
    QTest::newRow("user row update starts UpdateUserData")
        << "general"
        << "QuotaUserElement" << 64 << "UpdateUserData";
    QTest::newRow("user row delete starts nothing") << "general"
                                                    << "QuotaUserElement" << 128 << "";
    QTest::newRow("group row read starts ReadGroupData")
        << "general"
        << "QuotaGroupElement" << 32 << "ReadGroupData";
    QTest::newRow("group row update starts UpdateGroupData")
        << "general"
        << "QuotaGroupElement" << 64 << "UpdateGroupData";
    QTest::newRow("group row delete starts nothing") << "general"
                                                     << "QuotaGroupElement" << 128 << "";
    QTest::newRow("general read children starts nothing") << "general"
                                                          << "QuotaGeneralElement" << 8 << "";
    QTest::newRow("user supplement read starts ReadUserData")
        << "user"
        << "LocalUserQuotaElement" << 32 << "ReadUserData";
    QTest::newRow("user supplement update starts UpdateUserData")
        << "user"
        << "LocalUserQuotaElement" << 64 << "UpdateUserData";
    QTest::newRow("group supplement read starts ReadGroupData")
        << "group"
        << "LocalGroupQuotaElement" << 32 << "ReadGroupData";
    QTest::newRow("group supplement update starts UpdateGroupData")
        << "group"
        << "LocalGroupQuotaElement" << 64 << "UpdateGroupData";
    // Routing goes by the element's type and not by the supplement module that was asked, so the
    // user module starts ReadGroupData here.
    QTest::newRow("the user module routes a group supplement too")
        << "user"
        << "LocalGroupQuotaElement" << 32 << "ReadGroupData";
    // The same type and operation start ReadGeneralData when the general module gets them, as in
    // the first row.
    QTest::newRow("a supplement module does not route the general element")
        << "user"
        << "QuotaGeneralElement" << 32 << "";
    QTest::newRow("a supplement module does not route a list") << "group"
                                                               << "QuotaGroupsElement" << 8 << "";
    QTest::newRow("an unknown type starts nothing") << "general"
                                                    << "Other" << 32 << "";
    // LocalUser is the type that the user module attaches supplements to in attachAndRemove(), yet
    // reading such an account starts no quota task.
    QTest::newRow("a host user read reaches only the base") << "user"
                                                            << "LocalUser" << 32 << "";
}

void TestQuotaModules::dispatch()
{
    QFETCH(QString, module);
    QFETCH(QString, type);
    QFETCH(int, operation);
    QFETCH(QString, task);
    Module *target = moduleNamed(module);
    Element element(*target, Module::isAdministratorHierarchy);
    element.setElementType(type);
    auto *record = new ElementData;
    record->insert(QStringLiteral("marker"), 1);
    RecordHandOver handOver(record);
    // The 7 has no meaning of its own; it is a value that is easy to recognise when it arrives in
    // the base call.
    target->performOperation(&element, OperationType(operation), record, 7);

    QCOMPARE(m_baseCalls.size(), 1);
    QCOMPARE(m_baseCalls.at(0).context, static_cast<QObject *>(&element));
    QCOMPARE(m_baseCalls.at(0).operation, operation);
    // A record was passed in, yet the base call must carry none. Context, operation and flag go
    // through unchanged.
    QCOMPARE(m_baseCalls.at(0).hasRecord, false);
    QCOMPARE(m_baseCalls.at(0).flag, 7);
    // The task is handed over after the base call.
    QCOMPARE(m_baseCalls.at(0).tasksHandedOverBefore, 0);

    const QList<AbstractTask *> tasks = TaskObserver::instance()->collectedTasks();
    if (task.isEmpty()) {
        QCOMPARE(tasks.size(), 0);
        return;
    }
    QCOMPARE(tasks.size(), 1);
    QCOMPARE(taskName(tasks.at(0)), task);
    auto *elementTask = dynamic_cast<ElementTask *>(tasks.at(0));
    QVERIFY(elementTask);
    QCOMPARE(elementTask->element(), &element);
    // An update needs the caller's values, so its task must hold the very record passed in. The
    // task of a read must not hold that record.
    if (operation == UpdateOperation)
        QCOMPARE(elementTask->data(), record);
    else
        QVERIFY(elementTask->data() != record);
}

void TestQuotaModules::pageContextGoesToTheBase()
{
    UsersWidget *page = qobject_cast<UsersWidget *>(
        m_general->elementWidget(QStringLiteral("QuotaUsersElement")));
    QVERIFY(page);
    ElementData record;
    record.insert(QStringLiteral("devices"), QStringList{QStringLiteral("/dev/sda1")});
    m_general->performOperation(page, ReadOperation, &record, 3);
    m_general->performOperation(page, ReadChildrenOperation, nullptr, 0);
    // For an element of this type, reading the children starts ReadAllUsers. Asked for by a page,
    // neither operation may start a task.
    QCOMPARE(TaskObserver::instance()->collectedTasks().size(), 0);
    QCOMPARE(m_baseCalls.size(), 2);
    // The first call is the one checked because it carried a record and a flag: the record is
    // dropped on the way to the base, the 3 is kept.
    QCOMPARE(m_baseCalls.at(0).context, static_cast<QObject *>(page));
    QCOMPARE(m_baseCalls.at(0).hasRecord, false);
    QCOMPARE(m_baseCalls.at(0).flag, 3);
}

void TestQuotaModules::nullElementContextGoesToTheBase()
{
    for (Module *module : {static_cast<Module *>(m_general), static_cast<Module *>(m_users),
                           static_cast<Module *>(m_groups)}) {
        NullElementContext context(module);
        for (int operation : {1, 2, 8, 32, 64}) {
            // Cleared for each operation, so that the size of 1 below speaks for this operation
            // alone.
            m_baseCalls.clear();
            module->performOperation(&context, OperationType(operation), nullptr, 0);
            QCOMPARE(m_baseCalls.size(), 1);
            QCOMPARE(m_baseCalls.at(0).operation, operation);
        }
        m_baseCalls.clear();
        // Here there is no context object at all; the operation still has to reach the base
        // exactly once.
        module->performOperation(nullptr, ReadOperation, nullptr, 0);
        QCOMPARE(m_baseCalls.size(), 1);
    }
    // One check is enough, because tasks pile up in the observer over both loops: a task started
    // by any module for any operation would still be there.
    QCOMPARE(TaskObserver::instance()->collectedTasks().size(), 0);
}

void TestQuotaModules::attachAndRemove_data()
{
    QTest::addColumn<bool>("user");
    QTest::addColumn<QString>("hostType");
    QTest::addColumn<QString>("supplementType");
    QTest::addColumn<QString>("caption");
    QTest::newRow("a local user gets user quota pages") << true << "LocalUser"
                                                        << "LocalUserQuotaElement"
                                                        << "User quota settings: alice";
    QTest::newRow("a local group gets group quota pages") << false << "LocalGroup"
                                                          << "LocalGroupQuotaElement"
                                                          << "Group quota settings: alice";
}

void TestQuotaModules::attachAndRemove()
{
    QFETCH(bool, user);
    QFETCH(QString, hostType);
    QFETCH(QString, supplementType);
    QFETCH(QString, caption);
    // Plays the module that the account belongs to. It is declared before the account, which
    // refers to it, and so is destroyed after it.
    Module host(user ? QStringLiteral("LocalUserModule") : QStringLiteral("LocalGroupModule"),
                nullptr, true);
    Element account(host, Module::isAdministratorHierarchy);
    account.setElementType(hostType);
    account.setTitle(QStringLiteral("alice"));
    Module *module = user ? static_cast<Module *>(m_users) : static_cast<Module *>(m_groups);
    Module *other = user ? static_cast<Module *>(m_groups) : static_cast<Module *>(m_users);

    // Each request adds a supplement, so two requests leave two children. The removal below needs
    // both, to show that just the one named goes.
    module->performOperation(&account, AttachSupplementOperation, nullptr, 0);
    module->performOperation(&account, AttachSupplementOperation, nullptr, 0);
    // The other module's host type is not this one.
    other->performOperation(&account, AttachSupplementOperation, nullptr, 0);
    // Three requests, but two children: the one sent to the other module reaches the base and
    // attaches nothing.
    QCOMPARE(account.childCount(), 2);
    QCOMPARE(m_baseCalls.size(), 3);
    for (const BaseCall &call : qAsConst(m_baseCalls)) {
        QCOMPARE(call.operation, int(AttachSupplementOperation));
        QCOMPARE(call.context, static_cast<QObject *>(&account));
    }
    for (TreeNode *node : account.childNodes()) {
        auto *supplement = qobject_cast<SupplementElement *>(node);
        QVERIFY(supplement);
        QCOMPARE(supplement->elementType(), supplementType);
        QCOMPARE(supplement->module(), module);
        // The supplement takes its title from the account, while data() shows the fixed text
        // "Quota" in the tree and caption() joins a heading with the account's name.
        QCOMPARE(supplement->title(), QStringLiteral("alice"));
        QCOMPARE(supplement->caption(), caption);
        QCOMPARE(supplement->data(0, Qt::DisplayRole), QVariant(QStringLiteral("Quota")));
        QCOMPARE(supplement->data(0, Qt::ToolTipRole), QVariant(QStringLiteral("Quota")));
        QCOMPARE(supplement->data(0, Qt::DecorationRole).userType(), int(QMetaType::QIcon));
        QVERIFY(supplement->data(0, ElementIconRole).userType() == int(QMetaType::QIcon));
    }
    QCOMPARE(TaskObserver::instance()->collectedTasks().size(), 0);

    m_baseCalls.clear();
    // A QPointer turns null when its object is deleted, which shows below which of the two
    // supplements has gone.
    QPointer<Element> first = qobject_cast<Element *>(account.child(0));
    QPointer<Element> second = qobject_cast<Element *>(account.child(1));
    module->performOperation(first, RemoveSupplementOperation, nullptr, 0);
    // Checked right after the call, without running the event loop, so the removal has to delete
    // the element at once.
    QVERIFY(!first);
    QVERIFY(second);
    QCOMPARE(account.childCount(), 1);
    // Unlike attaching, removing a supplement ends in the module and does not go on to the base.
    QCOMPARE(m_baseCalls.size(), 0);
    // A remove request for anything else is not the module's: it only reaches the base.
    module->performOperation(&account, RemoveSupplementOperation, nullptr, 0);
    QCOMPARE(account.childCount(), 1);
    QCOMPARE(m_baseCalls.size(), 1);
}

// The Q_OBJECT class is defined in this source file, so the moc output has to be included after
// it.
OVK_TEST_MAIN(TestQuotaModules)
#include "tst_quotamodules.moc"
