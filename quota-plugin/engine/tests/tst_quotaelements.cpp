// Tests the quota tree nodes: their places, list cells, row visibility and display change.
#include "abstractelement.h"
#include "generalelement.h"
#include "groupdata.h"
#include "groupqelement.h"
#include "groupselement.h"
#include "localgroupquotaelement.h"
#include "localuserquotaelement.h"
#include "memorysizetransfer.h"
#include "userdata.h"
#include "userelement.h"
#include "userselement.h"

#include <ovk/elementdata.h>
#include <ovk/module.h>
#include <ovktest/testmain.h>

#include <QIcon>
#include <QSignalSpy>

#include <memory>

// Lets QVariant itself be the type of the "expected" column in rowCells_data() and be fetched from
// there.
Q_DECLARE_METATYPE(QVariant)

class TestQuotaElements : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void fixedElements_data();
    void fixedElements();
    void iconRoleIsDecorationRole();
    void supplementTitleCell();
    void rowCells_data();
    void rowCells();
    void rowWithoutFittingRecordAnswersNothing();
    void rowGivenAnotherRecordShowsIt();
    void headerData_data();
    void headerData();
    void graceTimeText_data();
    void graceTimeText();
    void rowVisibility_data();
    void rowVisibility();
    void changeDisplay_data();
    void changeDisplay();

private:
    // Replaced by init() before each test function and each data row. The elements refer to it and
    // are locals of the tests, so they are gone before it is exchanged.
    std::unique_ptr<Module> m_module;
};

namespace {

// The values are chosen for the texts rowCells_data() expects, and block and inode figures differ
// so that a cell reading the wrong field shows up.
DeviceQuota sampleQuota(const QString &device)
{
    MemorySizeTransfer transfer;
    DeviceQuota quota;
    quota.device = device;
    quota.fileSystem = QStringLiteral("ext4");
    quota.quotaOn = true;
    quota.deviceQuotaOn = true;
    // 1536 bytes are 1.5 times 1024 and appear as "1.5 Kb", 1048576 bytes appear as "1 Mb", and
    // the zero hard limit gives an empty cell.
    quota.usedBlocks = transfer.fromBytes(1536);
    quota.softBlocks = transfer.fromBytes(1048576);
    quota.hardBlocks = transfer.fromBytes(0);
    quota.usedInodes = 1;
    quota.softInodes = 0;
    quota.hardInodes = 25;
    // A week and a day, shown as "1w 1d". The inode period of 3661 seconds is 3600 + 60 + 1, shown
    // as "1h 1min 1sec".
    quota.blockGrace = GraceTime::fromSeconds(604800 + 86400);
    quota.inodeGrace = GraceTime::fromSeconds(3661);
    // Only the block deadline is set. The inode deadline keeps its default, and the row for column
    // 12 expects an empty text for it.
    quota.blocksDeadline = QDateTime(QDate(2026, 3, 4), QTime(5, 6));
    return quota;
}

// The record is created with new. The tests pass it to a row and do not delete it themselves.
UserData *sampleUser(int id = 1000)
{
    auto *record = new UserData;
    record->name = QStringLiteral("alice");
    record->id = id;
    record->devices.insert(QStringLiteral("/dev/sdb1"), sampleQuota(QStringLiteral("/dev/sdb1")));
    DeviceQuota other;
    other.device = QStringLiteral("/dev/sda1");
    // The hard inode limit tells the devices apart: 7 here, 25 on /dev/sdb1. This device is
    // inserted second but comes first by name, so order of insertion cannot be mistaken for order
    // by name.
    other.hardInodes = 7;
    record->devices.insert(QStringLiteral("/dev/sda1"), other);
    return record;
}

// Has the same id as sampleUser() gives by default, so a row that refuses it must do so because of
// the record's kind and not its number.
GroupData *sampleUserAsGroup()
{
    auto *record = new GroupData;
    record->name = QStringLiteral("staff");
    record->id = 1000;
    return record;
}

} // namespace

void TestQuotaElements::init()
{
    // QTest calls this before each data row too, so signals and elements of one row cannot affect
    // the next.
    m_module = std::make_unique<Module>(QStringLiteral("QuotaTestModule"), nullptr);
}

void TestQuotaElements::fixedElements_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("parentId");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("caption");
    // The numbers are sums of bits: 96 is 64 + 32 and 2088 is 2048 + 32 + 8. changeDisplay_data()
    // uses 2048 as the display change and 32 as the read, so only the two lists offer a display
    // change.
    QTest::addColumn<int>("operations");

    QTest::newRow("the general element hangs under the local computer")
        << "general"
        << "QuotaGeneralElement"
        << "QuotaGeneralElement"
        << "LocalComputer" << 2 << "Quota management"
        << "General quota management settings" << 96;
    // The parent id is the id of the general element in the row above. The two have to match for
    // the list to find its place in the tree, and the level grows from 2 to 3.
    QTest::newRow("the users list hangs under the general element")
        << "users"
        << "QuotaUsersElement"
        << "QuotaUsersElement"
        << "QuotaGeneralElement" << 3 << "Users"
        << "Users quota management" << 2088;
    QTest::newRow("the groups list hangs under the general element")
        << "groups"
        << "QuotaGroupsElement"
        << "QuotaGroupsElement"
        << "QuotaGeneralElement" << 3 << "Groups"
        << "Groups quota management" << 2088;
    // No id, no parent and level 0: the element does not fix a place of its own.
    QTest::newRow("the user page is placed by its module") << "localUser"
                                                           << "LocalUserQuotaElement"
                                                           << ""
                                                           << "" << 0 << "bob"
                                                           << "User quota settings: bob" << 96;
    QTest::newRow("the group page is placed by its module") << "localGroup"
                                                            << "LocalGroupQuotaElement"
                                                            << ""
                                                            << "" << 0 << "staff"
                                                            << "Group quota settings: staff" << 96;
    QTest::newRow("a user row is titled with the account") << "userRow"
                                                           << "QuotaUserElement"
                                                           << ""
                                                           << "" << 0 << "alice"
                                                           << "User quota settings: alice" << 96;
    QTest::newRow("a group row is titled with the account") << "groupRow"
                                                            << "QuotaGroupElement"
                                                            << ""
                                                            << "" << 0 << "staff"
                                                            << "Group quota settings: staff" << 96;
}

void TestQuotaElements::fixedElements()
{
    QFETCH(QString, kind);
    QFETCH(QString, type);
    QFETCH(QString, id);
    QFETCH(QString, parentId);
    QFETCH(int, level);
    QFETCH(QString, title);
    QFETCH(QString, caption);
    QFETCH(int, operations);

    Module &module = *m_module;
    std::unique_ptr<Element> element;
    if (kind == QLatin1String("general"))
        element = std::make_unique<GeneralElement>(module, Module::isAdministratorHierarchy);
    else if (kind == QLatin1String("users"))
        element = std::make_unique<UsersElement>(module, Module::isAdministratorHierarchy);
    else if (kind == QLatin1String("groups"))
        element = std::make_unique<GroupsElement>(module, Module::isAdministratorHierarchy);
    else if (kind == QLatin1String("localUser"))
        element = std::make_unique<LocalUserQuotaElement>(module, Module::isAdministratorHierarchy);
    else if (kind == QLatin1String("localGroup"))
        element
            = std::make_unique<LocalGroupQuotaElement>(module, Module::isAdministratorHierarchy);
    else if (kind == QLatin1String("userRow"))
        element
            = std::make_unique<UserElement>(module, Module::isAdministratorHierarchy, new UserData);
    else
        element = std::make_unique<GroupQElement>(module, Module::isAdministratorHierarchy,
                                                  new GroupData);
    // Elements that come with a title keep it and are compared with the row's title. The others
    // take it from the row, and for them it is the caption that shows the title being used.
    if (element->title().isEmpty())
        element->setTitle(title);

    QCOMPARE(element->elementType(), type);
    QCOMPARE(element->id(), id);
    QCOMPARE(element->parentId(), parentId);
    QCOMPARE(element->level(), level);
    QCOMPARE(element->title(), title);
    QCOMPARE(element->caption(), caption);
    QCOMPARE(element->availableOperations(), operations);
}

void TestQuotaElements::iconRoleIsDecorationRole()
{
    Module &module = *m_module;
    std::vector<std::unique_ptr<Element>> elements;
    elements.push_back(std::make_unique<GeneralElement>(module, Module::isAdministratorHierarchy));
    elements.push_back(std::make_unique<UsersElement>(module, Module::isAdministratorHierarchy));
    elements.push_back(std::make_unique<GroupsElement>(module, Module::isAdministratorHierarchy));
    elements.push_back(
        std::make_unique<LocalUserQuotaElement>(module, Module::isAdministratorHierarchy));
    elements.push_back(
        std::make_unique<LocalGroupQuotaElement>(module, Module::isAdministratorHierarchy));
    // The user row gets a filled record and the group row an empty one. For the icon it is enough
    // that the record is of the fitting kind.
    elements.push_back(
        std::make_unique<UserElement>(module, Module::isAdministratorHierarchy, sampleUser()));
    elements.push_back(
        std::make_unique<GroupQElement>(module, Module::isAdministratorHierarchy, new GroupData));
    for (const auto &element : elements) {
        const QVariant decoration = element->data(0, Qt::DecorationRole);
        const QVariant icon = element->data(0, ElementIconRole);
        QVERIFY2(decoration.canConvert<QIcon>(), qPrintable(element->elementType()));
        // Copies of one icon share a cache key, while two icons built separately have different
        // keys even if they look the same. The two roles therefore have to hand out the same icon.
        QCOMPARE(icon.value<QIcon>().cacheKey(), decoration.value<QIcon>().cacheKey());
        // The icon belongs to column 0 only. In column 1 it would appear a second time, next to
        // the name.
        QVERIFY(!element->data(1, Qt::DecorationRole).canConvert<QIcon>());
    }
}

void TestQuotaElements::supplementTitleCell()
{
    LocalUserQuotaElement user(*m_module, Module::isAdministratorHierarchy);
    // The title "bob" goes into the caption, but the list cell and its tool tip must show the
    // fixed word "Quota" instead.
    user.setTitle(QStringLiteral("bob"));
    QCOMPARE(user.data(0, Qt::DisplayRole).toString(), QStringLiteral("Quota"));
    QCOMPARE(user.data(0, Qt::ToolTipRole).toString(), QStringLiteral("Quota"));
    LocalGroupQuotaElement group(*m_module, Module::isAdministratorHierarchy);
    QCOMPARE(group.data(0, Qt::DisplayRole).toString(), QStringLiteral("Quota"));
}

void TestQuotaElements::rowCells_data()
{
    QTest::addColumn<QString>("deviceForData");
    QTest::addColumn<bool>("withDevices");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("role");
    // The type of the value counts as well as its text: inode numbers are expected as quint64, the
    // other cells as strings.
    QTest::addColumn<QVariant>("expected");

    const int display = Qt::DisplayRole;
    QTest::newRow("the name is in column 1") << "" << true << 1 << display << QVariant("alice");
    QTest::newRow("the tool tip of the name is the name")
        << "" << true << 1 << int(Qt::ToolTipRole) << QVariant("alice");
    // No device is chosen, so /dev/sda1 is used, the first by name, and its hard inode limit is 7.
    QTest::newRow("without a device the first device by name is shown")
        << "" << true << 10 << display << QVariant::fromValue<quint64>(7);
    QTest::newRow("the chosen device is shown")
        << "/dev/sdb1" << true << 10 << display << QVariant::fromValue<quint64>(25);
    QTest::newRow("quota on") << "/dev/sdb1" << true << 2 << display << QVariant("on");
    QTest::newRow("quota off on the first device") << "" << true << 2 << display << QVariant("off");
    QTest::newRow("used blocks") << "/dev/sdb1" << true << 3 << display << QVariant("1.5 Kb");
    QTest::newRow("soft block limit") << "/dev/sdb1" << true << 4 << display << QVariant("1 Mb");
    QTest::newRow("a zero limit is an empty cell")
        << "/dev/sdb1" << true << 5 << display << QVariant("");
    QTest::newRow("block grace in short form")
        << "/dev/sdb1" << true << 6 << display << QVariant("1w 1d");
    QTest::newRow("block deadline")
        << "/dev/sdb1" << true << 7 << display << QVariant("04.03.2026 05:06");
    QTest::newRow("one used inode shows 1")
        << "/dev/sdb1" << true << 8 << display << QVariant::fromValue<quint64>(1);
    // Zero inodes give an invalid value, while a zero block limit gives a valid empty text. The
    // test tells the two apart.
    QTest::newRow("zero inodes give no value") << "/dev/sdb1" << true << 9 << display << QVariant();
    QTest::newRow("inode grace in short form")
        << "/dev/sdb1" << true << 11 << display << QVariant("1h 1min 1sec");
    QTest::newRow("no inode deadline is an empty text")
        << "/dev/sdb1" << true << 12 << display << QVariant("");
    // Falls back to the defaults of an empty quota entry and not to another device of the record.
    QTest::newRow("a device missing from the record shows quota off")
        << "/dev/sdc1" << true << 2 << display << QVariant("off");
    QTest::newRow("a device missing from the record shows no inodes")
        << "/dev/sdc1" << true << 10 << display << QVariant();
    QTest::newRow("a record without devices shows quota off")
        << "" << false << 2 << display << QVariant("off");
    QTest::newRow("a record without devices shows no used blocks")
        << "" << false << 3 << display << QVariant("");
    QTest::newRow("the edit role gives nothing")
        << "/dev/sdb1" << true << 2 << int(Qt::EditRole) << QVariant();
    // The last column is 12, so 13 is the first number past the end.
    QTest::newRow("column 13 gives nothing") << "" << true << 13 << display << QVariant();
}

void TestQuotaElements::rowCells()
{
    QFETCH(QString, deviceForData);
    QFETCH(bool, withDevices);
    QFETCH(int, column);
    QFETCH(int, role);
    QFETCH(QVariant, expected);

    UserData *record = sampleUser();
    // Emptied before the row sees the record, so the row has no first device to fall back on.
    if (!withDevices)
        record->devices.clear();
    UserElement row(*m_module, Module::isAdministratorHierarchy, record);
    row.setTitle(QStringLiteral("alice"));
    // "/dev/sdc1" is not in the record. A lookup that inserts a default entry for it would raise
    // the number of devices from 2 to 3, which the last check would notice.
    row.setDeviceForData(deviceForData);
    const QVariant value = row.data(column, role);
    // Validity is compared first, because an invalid value also turns into an empty text and would
    // otherwise pass for an empty cell.
    QCOMPARE(value.isValid(), expected.isValid());
    if (expected.isValid()) {
        QCOMPARE(value.toString(), expected.toString());
        // toString() makes the number 7 and the text "7" look equal. The type comparison separates
        // them.
        QCOMPARE(value.userType(), expected.userType());
    }
    // The row shows a copy; its record stays as it was.
    QCOMPARE(record->devices.size(), withDevices ? 2 : 0);
}

void TestQuotaElements::rowWithoutFittingRecordAnswersNothing()
{
    // Each row gets the record kind of the other, and the third gets none at all. A row has to
    // check what it was given before reading it as its own kind.
    UserElement withGroup(*m_module, Module::isAdministratorHierarchy, sampleUserAsGroup());
    GroupQElement withUser(*m_module, Module::isAdministratorHierarchy, sampleUser());
    UserElement withNone(*m_module, Module::isAdministratorHierarchy, nullptr);
    for (Element *row : {static_cast<Element *>(&withGroup), static_cast<Element *>(&withUser),
                         static_cast<Element *>(&withNone)}) {
        // With a title set, a cell that falls back on the title instead of the record would give a
        // valid value and be caught.
        row->setTitle(QStringLiteral("x"));
        // Covers the columns 0 to 12 of the lists, so neither the icon nor a default such as "off"
        // may appear.
        for (int column = 0; column < 13; ++column) {
            for (int role : {int(Qt::DisplayRole), int(Qt::DecorationRole), int(Qt::ToolTipRole),
                             ElementIconRole})
                QVERIFY(!row->data(column, role).isValid());
        }
    }
}

void TestQuotaElements::rowGivenAnotherRecordShowsIt()
{
    UserElement row(*m_module, Module::isAdministratorHierarchy, sampleUser());
    // No title is set in this test, so the name in column 1 has to come from the record.
    QCOMPARE(row.data(1, Qt::DisplayRole).toString(), QStringLiteral("alice"));
    UserData *other = sampleUser(1001);
    other->name = QStringLiteral("bob");
    // From here on the cells must follow the new record, with nothing kept from the first. The 7
    // below is again the first device by name.
    row.setElementData(other);
    QCOMPARE(row.data(1, Qt::DisplayRole).toString(), QStringLiteral("bob"));
    QCOMPARE(row.data(10, Qt::DisplayRole).toULongLong(), quint64(7));
    // A record of the other kind: the row answers nothing again.
    row.setElementData(sampleUserAsGroup());
    QVERIFY(!row.data(1, Qt::DisplayRole).isValid());
    QVERIFY(!row.data(10, Qt::DisplayRole).isValid());
}

void TestQuotaElements::headerData_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("title");

    // Section n takes titles[n - 1]: section 1 is "Name" at index 0, and section 12 is "Inodes
    // time to force" at index 11.
    const QStringList titles{"Name",
                             "Quota is on",
                             "Used blocks",
                             "Soft block limit",
                             "Hard block limit",
                             "Grace block period",
                             "Blocks time to force",
                             "Used inodes",
                             "Soft inode limit",
                             "Hard inode limit",
                             "Grace inode period",
                             "Inodes time to force"};
    for (int section = 1; section <= 12; ++section)
        QTest::addRow("section %d", section)
            << section << int(Qt::Horizontal) << int(Qt::DisplayRole) << titles.at(section - 1);
    // A null string stands for "no value at all", and the test derives the expected validity from
    // it. An empty but non-null text would demand a valid empty title.
    QTest::newRow("section 0 has no title")
        << 0 << int(Qt::Horizontal) << int(Qt::DisplayRole) << QString();
    QTest::newRow("section 13 has no title")
        << 13 << int(Qt::Horizontal) << int(Qt::DisplayRole) << QString();
    QTest::newRow("the vertical header has no titles")
        << 1 << int(Qt::Vertical) << int(Qt::DisplayRole) << QString();
    QTest::newRow("the tool tip role has no titles")
        << 1 << int(Qt::Horizontal) << int(Qt::ToolTipRole) << QString();
}

void TestQuotaElements::headerData()
{
    QFETCH(int, section);
    QFETCH(int, orientation);
    QFETCH(int, role);
    QFETCH(QString, title);

    UsersElement users(*m_module, Module::isAdministratorHierarchy);
    GroupsElement groups(*m_module, Module::isAdministratorHierarchy);
    // Thirteen columns are the untitled section 0 and the twelve titled ones.
    QCOMPARE(users.columnCount(), 13);
    QCOMPARE(groups.columnCount(), 13);
    // Both lists go through the same checks, so a title changed in only one of them fails here.
    for (Element *container : {static_cast<Element *>(&users), static_cast<Element *>(&groups)}) {
        const QVariant value
            = container->headerData(section, static_cast<Qt::Orientation>(orientation), role);
        QCOMPARE(value.isValid(), !title.isNull());
        QCOMPARE(value.toString(), title);
    }
}

void TestQuotaElements::graceTimeText_data()
{
    // The values below carry the suffix u because their type has to match this unsigned column.
    QTest::addColumn<quint32>("seconds");
    QTest::addColumn<QString>("text");

    QTest::newRow("no grace period gives an empty text") << 0u << "";
    // Parts that are zero are left out completely, so there is no "0d" behind the week.
    QTest::newRow("exactly one week") << 604800u << "1w";
    QTest::newRow("59 seconds") << 59u << "59sec";
    QTest::newRow("a week and a day") << 691200u << "1w 1d";
    // 604800 + 86400 + 3600 + 60 + 1 = 694861, one of each unit.
    QTest::newRow("every part") << 694861u << "1w 1d 1h 1min 1sec";
}

void TestQuotaElements::graceTimeText()
{
    QFETCH(quint32, seconds);
    QFETCH(QString, text);
    QCOMPARE(AbstractElement::graceTimeText(GraceTime::fromSeconds(seconds)), text);
}

void TestQuotaElements::rowVisibility_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("variant");
    QTest::addColumn<bool>("hidden");

    const struct
    {
        int id;
        // Whether the account counts as a system account. The ids lie on both sides of the limits:
        // 999 and 1000, 65533 and 65534, with -1 for an id that is not valid.
        bool system;
    } accounts[]
        = {{0, true}, {999, true}, {65534, true}, {-1, true}, {1000, false}, {65533, false}};
    for (const auto &account : accounts) {
        // Variant 1 hides the system accounts and variant 2 the others, so every id is hidden
        // under exactly one of the two. Variants 0 and 3 hide nothing.
        QTest::addRow("id %d under the ordinary variant", account.id)
            << account.id << 1 << account.system;
        QTest::addRow("id %d under the system variant", account.id)
            << account.id << 2 << !account.system;
        QTest::addRow("id %d under variant 0", account.id) << account.id << 0 << false;
        QTest::addRow("id %d under variant 3", account.id) << account.id << 3 << false;
    }
}

void TestQuotaElements::rowVisibility()
{
    QFETCH(int, id);
    QFETCH(int, variant);
    QFETCH(bool, hidden);

    UsersElement users(*m_module, Module::isAdministratorHierarchy);
    auto *row = new UserElement(*m_module, Module::isAdministratorHierarchy, sampleUser(id));
    // Which rows are hidden is decided by the variant of the parent list. Without a parent even a
    // system account has no flag.
    QCOMPARE(row->treeNodeSpecialFlags(), 0); // no parent yet
    users.append(row);
    // Variant 1 is the starting state, so a new list hides system accounts until it is told
    // otherwise.
    QCOMPARE(users.displayChildrenVariant(), 1);
    users.setDisplayChildrenVariant(variant);
    // Other flags may be set as well, so only the hidden bit is compared, turned into a bool to
    // match the column.
    QCOMPARE(bool(row->treeNodeSpecialFlags() & TreeNode::HiddenNodeFlag), hidden);
}

void TestQuotaElements::changeDisplay_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("variant");
    // How often the list announces changed children. Views need this signal to apply a new variant
    // to the rows, and it must not be sent when nothing changed.
    QTest::addColumn<int>("childSignals");

    QTest::newRow("a display change sets the variant") << 2048 << "display" << 2 << 1;
    // The expected 1 is the starting variant. The request itself is allowed, but without a record
    // there is no variant to switch to.
    QTest::newRow("a display change without record changes nothing") << 2048 << "none" << 1 << 0;
    QTest::newRow("a display change with another record changes nothing")
        << 2048 << "other" << 1 << 0;
    // The record asks for variant 2, but the operation is a read. Both the operation and the kind
    // of record have to fit.
    QTest::newRow("a read with a display record changes nothing") << 32 << "display" << 1 << 0;
}

void TestQuotaElements::changeDisplay()
{
    QFETCH(int, operation);
    QFETCH(QString, record);
    QFETCH(int, variant);
    QFETCH(int, childSignals);

    UsersElement users(*m_module, Module::isAdministratorHierarchy);
    QCOMPARE(users.displayChildrenVariants(), QStringList({"Ordinary", "System"}));
    QSignalSpy baseSpy(m_module.get(), &Module::operationReachedBase);
    QSignalSpy childSpy(&users, &TreeNode::nodeChildsDataChanged);
    // Both records are locals passed by pointer, so performOperation() must not delete them.
    ChangeDisplayElementData display(2);
    ElementData other;
    ElementData *data = record == QLatin1String("display")
                            ? static_cast<ElementData *>(&display)
                            : (record == QLatin1String("other") ? &other : nullptr);
    // The 5 is passed through unchanged and is looked for again in the signal below.
    users.performOperation(static_cast<OperationType>(operation), data, 5);
    QCOMPARE(users.displayChildrenVariant(), variant);
    QCOMPARE(childSpy.count(), childSignals);
    // The base is reached once in all rows, whether the display changed or not. Handling the
    // change in the list does not replace the ordinary course of an operation.
    QCOMPARE(baseSpy.count(), 1);
    QCOMPARE(baseSpy.first().at(1).toInt(), operation);
    QCOMPARE(baseSpy.first().at(3).toInt(), 5);
}

OVK_TEST_MAIN(TestQuotaElements)
#include "tst_quotaelements.moc"
