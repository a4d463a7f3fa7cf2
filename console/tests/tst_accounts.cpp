// Local accounts from passwd and group, their supplements, reloading and teardown.
#include "accountfile.h"
#include "consolehost.h"

#include <ovk/element.h>
#include <ovk/module.h>
#include <ovk/plugin.h>
#include <ovktest/recording.h>
#include <ovktest/systemrootfixture.h>
#include <ovktest/testmain.h>

#include <QPointer>

namespace {

// Attaches a supplement for every operation 1 and ignores operation 2, so the host must
// delete what is left.
class LeavingSupplementModule : public RecordingModule
{
public:
    // Hangs the module below the host's user module at level 3, the level of the account nodes, so
    // user accounts get its supplements and groups do not.
    LeavingSupplementModule(const QString &id, QObject *parent)
        : RecordingModule(id, parent)
    {
        parentId = QStringLiteral("LocalUserModule");
        level = 3;
    }
    // The recording base runs first, so operation 2 is logged as well, although this class does
    // nothing more for it.
    void performOperation(ContextOperation *context, OperationType operation, ElementData *data,
                          int flag) override
    {
        RecordingModule::performOperation(context, operation, data, flag);
        // A missing context or one without an element leaves host null, and nothing is attached.
        Element *host = context ? context->elementContext() : nullptr;
        if (operation != AttachSupplementOperation || !host)
            return;
        // Named after the account, so alice's supplement is logged as sup-alice.
        auto *supplement = new SupplementElement(*this, Module::isAdministratorHierarchy);
        supplement->setObjectName(QStringLiteral("sup-") + host->title());
        supplement->setTitle(host->title());
        // The name is copied when the connection is made, so the lambda need not touch the
        // supplement while it is being destroyed.
        connect(supplement, &QObject::destroyed, [name = supplement->objectName()]() {
            RecordingLog::add(QStringLiteral("destroyed ") + name);
        });
        // From here on the supplement is a child of the account node, which is where the tests
        // look for it.
        host->append(supplement);
    }
};

// Joins the title and the column 0 tooltip of each child, so one comparison covers order, name and
// number: alice with uid 1000 gives "alice (uid 1000)".
QStringList titles(const Element *list)
{
    QStringList result;
    for (const TreeNode *child : list->childNodes())
        result.append(QStringLiteral("%1 (%2)").arg(child->title(),
                                                    child->data(0, Qt::ToolTipRole).toString()));
    return result;
}

// Writes both files below the fixture's root. The files must exist before buildHostTree() is
// called; the reload test calls this again to change the accounts under a living host.
void writeAccounts(SystemRootFixture &root, const QByteArray &passwd, const QByteArray &group)
{
    root.writeFile(QStringLiteral("/etc/passwd"), passwd);
    root.writeFile(QStringLiteral("/etc/group"), group);
}

// Lists the supplements in account order as "account id > supplement id". Children of other types
// are passed over by the cast.
QStringList supplementsUnder(const ConsoleHost &host)
{
    QStringList result;
    for (Element *account : host.accountElements()) {
        for (const TreeNode *child : account->childNodes()) {
            if (qobject_cast<const SupplementElement *>(child))
                result.append(account->id() + QStringLiteral(" > ") + child->id());
        }
    }
    return result;
}

} // namespace

class TestAccounts : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void accountNodes_data();
    void accountNodes();
    void unreadableFileGivesNoNodes();
    void attachOncePerElementAndModule();
    void reloadRemovesThenAttaches();
    void teardownRemovesSupplementsWhilePluginsLive();
};

// Qt Test calls this before every test function and data row; the recording log is shared by them,
// so each has to start with an empty one.
void TestAccounts::init()
{
    RecordingLog::clear();
}

// Each row pairs file content with the children expected in the user list. The same bytes also
// serve as the group file, so the expectations are written with uid and converted for the groups.
void TestAccounts::accountNodes_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("accounts");
    QTest::newRow("accounts in file order")
        << QByteArray("root:x:0:0:root:/root:/bin/bash\nalice:x:1000:1000::/home/alice:/bin/bash\n")
        << QStringList{"root (uid 0)", "alice (uid 1000)"};
    // The line of three spaces counts as blank too.
    QTest::newRow("comments and blank lines are skipped")
        << QByteArray("# local accounts\n\nalice:x:1000:1000::/home/alice:/bin/bash\n   \n")
        << QStringList{"alice (uid 1000)"};
    // "broken" has one field and "bob:x" has two; both end before the third field, which holds the
    // number.
    QTest::newRow("lines with fewer than three fields are skipped")
        << QByteArray("broken\nbob:x\ncarol:x:1002:1002::/home/carol:/bin/sh\n")
        << QStringList{"carol (uid 1002)"};
    // The number 5 is there, but the node's id and title are both made from the name.
    QTest::newRow("a line without a name is skipped")
        << QByteArray(":x:5:5::/:/bin/sh\ndave:x:1003:1003::/home/dave:/bin/sh\n")
        << QStringList{"dave (uid 1003)"};
    // The second alice is dropped and does not overwrite the first: 1000 stays, 2000 is ignored.
    // Since the name is part of the node id, this also keeps the ids distinct.
    QTest::newRow("a repeated name keeps its first line")
        << QByteArray("alice:x:1000:1000::/home/alice:/bin/sh\nalice:x:2000:2000::/tmp:/bin/sh\n")
        << QStringList{"alice (uid 1000)"};
    // The bytes c3 bc have to come out as one letter. In the literal the hex escape ends before
    // the r, which is no hex digit.
    QTest::newRow("UTF-8 names stay whole")
        << QByteArray("j\xc3\xbcrgen:x:1004:1004::/home/j\xc3\xbcrgen:/bin/sh\n")
        << QStringList{QString::fromUtf8("j\xc3\xbcrgen (uid 1004)")};
    QTest::newRow("the last line without a line end counts")
        << QByteArray("alice:x:1000:1000::/home/alice:/bin/sh\nbob:x:1001:1001::/home/bob:/bin/sh")
        << QStringList{"alice (uid 1000)", "bob (uid 1001)"};
    // An empty file is not an error: the log has to stay empty, unlike with a missing file.
    QTest::newRow("an empty file gives no accounts") << QByteArray() << QStringList();
}

// Builds the host tree from one row's content and checks both account lists, the node ids and
// levels, and the log.
void TestAccounts::accountNodes()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, accounts);
    SystemRootFixture root;
    writeAccounts(root, content, content);
    ConsoleHost host;
    host.buildHostTree();
    QCOMPARE(titles(host.localUsers()), accounts);
    QStringList groups = accounts;
    // Turns "alice (uid 1000)" into "alice (gid 1000)"; the number is the third field in both
    // files, so the same lines fit.
    groups.replaceInStrings(QStringLiteral("(uid "), QStringLiteral("(gid "));
    QCOMPARE(titles(host.localGroups()), groups);
    for (Element *account : host.accountElements()) {
        // The id is the element type, a slash and the name, as in LocalUser/alice.
        const QString prefix = account->elementType() + QLatin1Char('/');
        QCOMPARE(account->id(), prefix + account->title());
        QCOMPARE(account->level(), 3);
    }
    // Skipped lines are not reported, so this holds for the rows with broken lines as well.
    QVERIFY(host.log().isEmpty());
}

// Only the group file is written. The missing passwd file has to give an empty user list and one
// log line, without keeping the group list from being filled.
void TestAccounts::unreadableFileGivesNoNodes()
{
    SystemRootFixture root;
    root.writeFile(QStringLiteral("/etc/group"), "staff:x:50:\n");
    ConsoleHost host;
    host.buildHostTree();
    QCOMPARE(host.localUsers()->childCount(), 0);
    QCOMPARE(host.localGroups()->childCount(), 1);
    QCOMPARE(host.log().size(), 1);
    // Compares the beginning only; what follows the colon is left open.
    QVERIFY(host.log().first().startsWith(QStringLiteral("Unable to read file \"/etc/passwd\": ")));
}

// Mixes modules for users, groups, the computer and a parent that does not exist, attaches twice,
// and expects operation 1 once for each account and each module that belongs to its list.
void TestAccounts::attachOncePerElementAndModule()
{
    SystemRootFixture root;
    writeAccounts(root, "alice:x:1000:1000::/:/bin/sh\nbob:x:1001:1001::/:/bin/sh\n",
                  "staff:x:50:\n");
    ConsoleHost host;
    host.buildHostTree();
    auto *plugin = new Plugin;
    const QList<QPair<QString, QString>> modules = {{"UserQuota", "LocalUserModule"},
                                                    {"ComputerWide", "LocalComputerModule"},
                                                    {"GroupQuota", "LocalGroupModule"},
                                                    {"UserPolicy", "LocalUserModule"},
                                                    {"Orphan", "Missing"}};
    for (const auto &entry : modules) {
        auto *module = new RecordingModule(entry.first, plugin);
        module->parentId = entry.second;
        // The level follows the parent: 2 below the computer, 3 below the two account lists.
        module->level = entry.second == QLatin1String("LocalComputerModule") ? 2 : 3;
        plugin->modules.append(module);
    }
    host.addPlugin(plugin, QStringLiteral("test"));
    host.place();
    host.attachSupplements();
    // A second call finds nothing new.
    host.attachSupplements();
    // The order goes by account first and by module second: alice gets UserQuota and UserPolicy
    // before bob gets either. ComputerWide and Orphan do not appear, as neither belongs to an
    // account list.
    QCOMPARE(RecordingLog::entries(),
             (QStringList{"UserQuota.op1(LocalUser/alice)", "UserPolicy.op1(LocalUser/alice)",
                          "UserQuota.op1(LocalUser/bob)", "UserPolicy.op1(LocalUser/bob)",
                          "GroupQuota.op1(LocalGroup/staff)"}));
    for (Module *module : plugin->modules) {
        // The cast holds because the loop above put nothing but RecordingModule objects into this
        // plugin.
        for (const RecordingModule::Call &call : static_cast<RecordingModule *>(module)->calls) {
            QCOMPARE(call.contextType, int(ContextOperation::ElementContextType));
            QCOMPARE(call.data, nullptr);
            QCOMPARE(call.flag, 0);
        }
    }
}

// Changes the passwd file under a running host and reloads: bob disappears, dave is new and alice
// stays, which covers removing, adding and replacing supplements in one run.
void TestAccounts::reloadRemovesThenAttaches()
{
    SystemRootFixture root;
    writeAccounts(root, "alice:x:1000:1000::/:/bin/sh\nbob:x:1001:1001::/:/bin/sh\n",
                  "staff:x:50:\n");
    ConsoleHost host;
    host.buildHostTree();
    host.loadPlugins(QStringLiteral(OVK_FIXTURE_PLUGIN_DIR));
    host.place();
    host.attachSupplements();
    QCOMPARE(supplementsUnder(host),
             (QStringList{"LocalUser/alice > FixtureUserModuleSupplement/alice",
                          "LocalUser/bob > FixtureUserModuleSupplement/bob",
                          "LocalGroup/staff > FixtureGroupModuleSupplement/staff"}));
    // Guarded pointers become null on deletion, so after the reload they show whether the old
    // objects are really gone and not merely taken out of the tree.
    QList<QPointer<TreeNode>> oldSupplements;
    for (Element *account : host.accountElements())
        oldSupplements.append(account->child(0));

    writeAccounts(root, "alice:x:1000:1000::/:/bin/sh\ndave:x:1003:1003::/:/bin/sh\n",
                  "staff:x:50:\n");
    Module *users = Module::findModule(QStringLiteral("FixtureUserModule"));
    QVERIFY(users);
    // The fixture module keeps its log in its data; clearing it leaves only the operations of the
    // reload to compare.
    users->setData(QStringLiteral("log"), QStringList());
    host.reloadAccounts();
    // Every removal comes before the first attachment. bob is only removed, dave only attached,
    // alice both.
    QCOMPARE(
        users->getData(QStringLiteral("log")).toStringList(),
        (QStringList{"op2 FixtureUserModuleSupplement/alice", "op2 FixtureUserModuleSupplement/bob",
                     "op1 LocalUser/alice", "op1 LocalUser/dave"}));
    // This includes alice's and staff's: their supplements are replaced by new objects with the
    // same ids.
    for (const QPointer<TreeNode> &supplement : qAsConst(oldSupplements))
        QVERIFY(!supplement);
    QCOMPARE(supplementsUnder(host),
             (QStringList{"LocalUser/alice > FixtureUserModuleSupplement/alice",
                          "LocalUser/dave > FixtureUserModuleSupplement/dave",
                          "LocalGroup/staff > FixtureGroupModuleSupplement/staff"}));
    host.teardown();
}

// Deletes a host that has supplements of two kinds of modules, one from the fixture directory and
// one that never cleans up after itself, and checks what is destroyed and in which order.
void TestAccounts::teardownRemovesSupplementsWhilePluginsLive()
{
    SystemRootFixture root;
    writeAccounts(root, "alice:x:1000:1000::/:/bin/sh\nbob:x:1001:1001::/:/bin/sh\n",
                  "staff:x:50:\n");
    // On the heap, so that the test can delete it at a chosen point and look at what remains.
    auto *host = new ConsoleHost;
    host->buildHostTree();
    host->loadPlugins(QStringLiteral(OVK_FIXTURE_PLUGIN_DIR));
    auto *plugin = new Plugin;
    auto *leaving = new LeavingSupplementModule(QStringLiteral("Leaving"), plugin);
    plugin->modules.append(leaving);
    // Logs the plugin's end too, so that its place after the supplements can be compared.
    connect(plugin, &QObject::destroyed,
            []() { RecordingLog::add(QStringLiteral("plugin destroyed")); });
    host->addPlugin(plugin, QStringLiteral("test"));
    host->place();
    host->attachSupplements();
    QList<QPointer<TreeNode>> supplements;
    for (Element *account : host->accountElements()) {
        for (TreeNode *child : account->childNodes())
            supplements.append(child);
    }
    // Two users with two supplements each, one from the fixture module and one from Leaving, and
    // one for the group staff: 2 * 2 + 1 = 5.
    QCOMPARE(supplements.size(), 5);

    // Drops the operation 1 entries of the attaching, which are not under test here.
    RecordingLog::clear();
    // There is no teardown() call before this, so deleting the host has to do the whole clean-up
    // alone.
    delete host;
    for (const QPointer<TreeNode> &supplement : qAsConst(supplements))
        QVERIFY(!supplement);
    // The leftovers go after operation 2 and before their module's plugin.
    QCOMPARE(RecordingLog::entries(),
             (QStringList{"Leaving.op2(sup-alice)", "destroyed sup-alice", "Leaving.op2(sup-bob)",
                          "destroyed sup-bob", "plugin destroyed"}));
    // Neither the plugin's module nor the host's own may still be found once the host is gone.
    QCOMPARE(Module::findModule(QStringLiteral("FixtureUserModule")), nullptr);
    QCOMPARE(Module::findModule(QStringLiteral("LocalUserModule")), nullptr);
}

OVK_TEST_MAIN(TestAccounts)
#include "tst_accounts.moc"
