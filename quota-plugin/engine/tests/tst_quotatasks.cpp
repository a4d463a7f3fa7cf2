// Tests the quota tasks: their records, statuses, messages and follow-up steps.
#include "generaldata.h"
#include "groupdata.h"
#include "groupqelement.h"
#include "quotactlfake.h"
#include "quotasystemtree.h"
#include "readallgroups.h"
#include "readallusers.h"
#include "readgeneraldata.h"
#include "readgroupdata.h"
#include "readuserdata.h"
#include "updategeneraldata.h"
#include "updategroupdata.h"
#include "updateuserdata.h"
#include "userdata.h"
#include "userelement.h"
#include "userselement.h"

#include <ovk/taskobserver.h>
#include <ovktest/recording.h>
#include <ovktest/testmain.h>

#include <QPointer>

#include <cerrno>
#include <memory>

using Status = TaskDescription::TaskStatus;
Q_DECLARE_METATYPE(TaskDescription::TaskStatus)

class TestQuotaTasks : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() before and cleanup() after each test function, and again for each data
    // row. A slot ending in _data supplies the rows for the slot of the same name.
    void init();
    void cleanup();
    void descriptions();
    void readUserData();
    void readJoinsMessages();
    void readGroupAndGeneralData();
    void updateRejectsRecords_data();
    void updateRejectsRecords();
    void updateFollowUp_data();
    void updateFollowUp();
    void updateGeneralData();
    void readAllUsers_data();
    void readAllUsers();
    void readAllGroups();

private:
    UserData *aliceLimits(const QString &device) const;

    // Declared in the order they are built. Members are destroyed in reverse, which matches the
    // order in cleanup().
    std::unique_ptr<QuotaSystemTree> m_tree;
    std::unique_ptr<QuotactlFake> m_kernel;
    std::unique_ptr<RecordingModule> m_module;
    // Plain pointers to objects given to m_module. No test deletes them, they are stale once
    // cleanup() has run, and init() assigns them anew.
    RecordingPage *m_page = nullptr;
    UserElement *m_row = nullptr;
};

namespace {

// The device on which init() turns quota on for both types, 0 for users and 1 for groups.
const QString home = QStringLiteral("/dev/sdb1");

} // namespace

void TestQuotaTasks::init()
{
    m_tree = std::make_unique<QuotaSystemTree>();
    QVERIFY(m_tree->isValid());
    m_kernel = std::make_unique<QuotactlFake>();
    m_kernel->setQuotaOn(home, 0);
    m_kernel->setQuotaOn(home, 1);
    m_module = std::make_unique<RecordingModule>(QStringLiteral("QuotaModule"));
    m_page = new RecordingPage(*m_module, QStringLiteral("QuotaUserElement"));
    m_module->insertElementWidget(m_page);
    auto *record = new UserData;
    record->name = QStringLiteral("alice");
    record->id = 1000;
    m_row = new UserElement(*m_module, Module::isAdministratorHierarchy, record);
    m_row->setObjectName(QStringLiteral("alice"));
    m_row->setTitle(QStringLiteral("alice"));
    m_module->elementNodes().append(m_row);
    RecordingLog::clear();
    TaskObserver::instance()->clearReports();
}

void TestQuotaTasks::cleanup()
{
    m_module.reset();
    m_kernel.reset();
    m_tree.reset();
}

UserData *TestQuotaTasks::aliceLimits(const QString &device) const
{
    auto *record = new UserData;
    record->name = QStringLiteral("alice");
    record->id = 1000;
    DeviceQuota quota;
    quota.device = device;
    quota.hardInodes = 10;
    record->devices.insert(device, quota);
    return record;
}

void TestQuotaTasks::descriptions()
{
    UsersElement users(*m_module, Module::isAdministratorHierarchy);
    QCOMPARE(ReadGeneralData(m_row).description(), QStringLiteral("Read genaral quota settings"));
    QCOMPARE(ReadUserData(m_row).description(), QStringLiteral("Read user quota settings"));
    QCOMPARE(ReadGroupData(m_row).description(), QStringLiteral("Read group quota settings"));
    QCOMPARE(UpdateGeneralData(m_row, nullptr).description(),
             QStringLiteral("Update general settings"));
    QCOMPARE(UpdateUserData(m_row, nullptr).description(), QStringLiteral("Update user settings"));
    QCOMPARE(UpdateGroupData(m_row, nullptr).description(),
             QStringLiteral("Update group settings"));
    QCOMPARE(ReadAllUsers(&users).description(), QStringLiteral("Read all users list"));
    QCOMPARE(ReadAllGroups(&users).description(), QStringLiteral("Read all groups list"));
}

void TestQuotaTasks::readUserData()
{
    if_dqblk block{};
    block.dqb_bhardlimit = 10;
    m_kernel->setQuota(home, 0, 1000, block);
    ReadUserData task(m_row);
    task.run();
    QVERIFY(task.runCompleted());
    QCOMPARE(task.status(), Status::Done);
    QCOMPARE(task.message(), QString());
    const auto *record = dynamic_cast<const UserData *>(task.data());
    QVERIFY(record);
    QCOMPARE(record->name, QStringLiteral("alice"));
    QCOMPARE(record->id, 1000);
    QCOMPARE(record->devices.value(home).hardBlocks.bytes, quint64(10240));
}

void TestQuotaTasks::readJoinsMessages()
{
    m_kernel->setFailure(home, 0, EIO, Q_GETQUOTA);
    m_kernel->setFailure(home, 0, EPERM, Q_GETINFO);
    ReadUserData task(m_row);
    task.run();
    QCOMPARE(task.status(), Status::Failed);
    QCOMPARE(task.message(),
             QStringLiteral("Unknown error while executing quotactl\nThe caller does not have the "
                            "necessary rights (CAP_SYS_ADMIN) to perform the specified operation"));
    // The record is delivered all the same.
    QVERIFY(dynamic_cast<const UserData *>(task.data()));
}

void TestQuotaTasks::readGroupAndGeneralData()
{
    m_row->setTitle(QStringLiteral("staff"));
    ReadGroupData groupTask(m_row);
    groupTask.run();
    QCOMPARE(groupTask.status(), Status::Done);
    const auto *group = dynamic_cast<const GroupData *>(groupTask.data());
    QVERIFY(group);
    QCOMPARE(group->id, 50);
    QVERIFY(group->devices.value(home).deviceQuotaOn);

    ReadGeneralData generalTask(m_row);
    generalTask.run();
    QCOMPARE(generalTask.status(), Status::Done);
    const auto *general = dynamic_cast<const GeneralData *>(generalTask.data());
    QVERIFY(general);
    QCOMPARE(general->devices.keys(), QStringList({"/dev/sda1", "/dev/sda10", "/dev/sdb1"}));
}

void TestQuotaTasks::updateRejectsRecords_data()
{
    QTest::addColumn<QString>("task");
    QTest::addColumn<QString>("record");

    QTest::newRow("a user update without record") << "user"
                                                  << "none";
    QTest::newRow("a group update given a user record") << "group"
                                                        << "user";
    QTest::newRow("a user update given a group record") << "user"
                                                        << "group";
    QTest::newRow("a general update given a user record") << "general"
                                                          << "user";
    QTest::newRow("a user update given a plain record") << "user"
                                                        << "plain";
}

void TestQuotaTasks::updateRejectsRecords()
{
    QFETCH(QString, task);
    QFETCH(QString, record);

    ElementData *data = nullptr;
    if (record == QLatin1String("user"))
        data = aliceLimits(home);
    else if (record == QLatin1String("group"))
        data = new GroupData;
    else if (record == QLatin1String("plain"))
        data = new ElementData;
    std::unique_ptr<AbstractTask> update;
    if (task == QLatin1String("user"))
        update = std::make_unique<UpdateUserData>(m_row, data);
    else if (task == QLatin1String("group"))
        update = std::make_unique<UpdateGroupData>(m_row, data);
    else
        update = std::make_unique<UpdateGeneralData>(m_row, data);
    update->run();
    QVERIFY(update->runCompleted());
    QCOMPARE(update->status(), Status::Failed);
    QCOMPARE(update->message(), QString());
    QVERIFY(m_tree->root().callLog().isEmpty());
    QVERIFY(m_kernel->calls().isEmpty());
}

void TestQuotaTasks::updateFollowUp_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<bool>("offersRead");
    QTest::addColumn<Status>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("log");

    QTest::newRow("a successful update re-reads and settles the page")
        << home << true << Status::Done << ""
        << QStringList{"QuotaModule.op32(alice)", "page.afterSuccessfulUpdate"};
    QTest::newRow("a failed update re-reads and leaves the page changed")
        << "/dev/sdc1" << true << Status::Failed << "Device /dev/sdc1 is not a quota device"
        << QStringList{"QuotaModule.op32(alice)"};
    QTest::newRow("an element without read is not re-read")
        << home << false << Status::Done << "" << QStringList{"page.afterSuccessfulUpdate"};
}

void TestQuotaTasks::updateFollowUp()
{
    QFETCH(QString, device);
    QFETCH(bool, offersRead);
    QFETCH(Status, status);
    QFETCH(QString, message);
    QFETCH(QStringList, log);

    Element *target = m_row;
    RecordingPage *page = m_page;
    if (!offersRead) {
        auto *plain = new RecordingElement(*m_module, QStringLiteral("plain"), UpdateOperation);
        m_module->elementNodes().append(plain);
        page = new RecordingPage(*m_module, QStringLiteral("Recording"));
        m_module->insertElementWidget(page);
        target = plain;
    }
    page->changeContent();
    RecordingLog::clear();
    TaskObserver::instance()->performTask(new UpdateUserData(target, aliceLimits(device)));
    const QList<TaskReport> reports = TaskObserver::instance()->reports();
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports.first().status, status);
    QCOMPARE(reports.first().message, message);
    QCOMPARE(RecordingLog::entries(), log);
    QCOMPARE(page->isChanged(), status == Status::Failed);
    if (status == Status::Done)
        QCOMPARE(m_kernel->setCalls().size(), 1);
}

void TestQuotaTasks::updateGeneralData()
{
    auto *data = new GeneralData;
    DeviceInfo info;
    info.state[0].device = home;
    info.state[0].quotaOn = true;
    info.state[1].device = home;
    info.state[1].quotaOn = true;
    data->devices.insert(home, info);
    UpdateGeneralData task(m_row, data);
    task.run();
    QCOMPARE(task.status(), Status::Done);
    QCOMPARE(m_tree->root().callLog(),
             QStringList({"blkid", "mount /dev/sdb1 -o remount", "mount /dev/sdb1 -o remount"}));
    QCOMPARE(m_kernel->setCalls().size(), 2);
}

void TestQuotaTasks::readAllUsers_data()
{
    QTest::addColumn<bool>("failing");
    QTest::addColumn<Status>("status");

    QTest::newRow("a list read without failure") << false << Status::Done;
    QTest::newRow("a failed list read still replaces the rows") << true << Status::Failed;
}

void TestQuotaTasks::readAllUsers()
{
    QFETCH(bool, failing);
    QFETCH(Status, status);

    if (failing)
        m_kernel->setFailure(home, 0, EIO, Q_GETQUOTA, 1001);
    auto *users = new UsersElement(*m_module, Module::isAdministratorHierarchy);
    users->setObjectName(QStringLiteral("users"));
    m_module->elementNodes().append(users);
    auto *listPage = new RecordingPage(*m_module, QStringLiteral("QuotaUsersElement"));
    m_module->insertElementWidget(listPage);
    listPage->changeContent();
    QPointer<UserElement> oldRow
        = new UserElement(*m_module, Module::isAdministratorHierarchy, new UserData);
    users->append(oldRow.data());

    QStringList pageDevices;
    QStringList pageKeys;
    int pageReads = 0;
    m_module->taskFactory = [&](ContextOperation *context, OperationType operation,
                                ElementData *data) -> AbstractTask * {
        if (context == listPage && operation == ReadOperation && data) {
            ++pageReads;
            pageDevices = data->value(QStringLiteral("devices")).toStringList();
            pageKeys = data->keys();
        }
        return nullptr;
    };
    RecordingLog::clear();
    TaskObserver::instance()->performTask(new ReadAllUsers(users));

    const TaskReport report = TaskObserver::instance()->reports().value(0);
    QCOMPARE(report.status, status);
    QCOMPARE(report.message,
             failing ? QStringLiteral("Unknown error while executing quotactl") : QString());
    QVERIFY(oldRow.isNull());
    QStringList titles;
    for (TreeNode *node : users->childNodes()) {
        auto *row = qobject_cast<UserElement *>(node);
        QVERIFY(row);
        QCOMPARE(dynamic_cast<UserData *>(row->elementData())->name, row->title());
        titles.append(row->title());
    }
    QCOMPARE(titles, QStringList({"root", "daemon", "alice", "bob", "nobody"}));
    QCOMPARE(pageReads, 1);
    QCOMPARE(pageKeys, QStringList{"devices"});
    QCOMPARE(pageDevices, QStringList({"/dev/sda1", "/dev/sda10", "/dev/sdb1"}));
    QStringList expectedLog{"QuotaModule.op32(users)", "QuotaModule.op32(page)"};
    if (!failing)
        expectedLog << "page.afterSuccessfulUpdate";
    QCOMPARE(RecordingLog::entries(), expectedLog);
    QCOMPARE(listPage->isChanged(), failing);
    QCOMPARE(m_tree->root().calls(QStringLiteral("blkid")).size(), 1);
}

void TestQuotaTasks::readAllGroups()
{
    auto *groups = new UsersElement(*m_module, Module::isAdministratorHierarchy);
    m_module->elementNodes().append(groups);
    TaskObserver::instance()->performTask(new ReadAllGroups(groups));
    QCOMPARE(TaskObserver::instance()->reports().value(0).status, Status::Done);
    QStringList titles;
    for (TreeNode *node : groups->childNodes()) {
        QVERIFY(qobject_cast<GroupQElement *>(node));
        titles.append(node->title());
    }
    QCOMPARE(titles, QStringList({"root", "staff", "users"}));
}

OVK_TEST_MAIN(TestQuotaTasks)
#include "tst_quotatasks.moc"
