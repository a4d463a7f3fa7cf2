// The expiration template tasks over a real templates.conf in a temporary system root.
#include "localpolicypasswordexpirationtemplatecreatetask.h"
#include "localpolicypasswordexpirationtemplatedeletetask.h"
#include "localpolicypasswordexpirationtemplateelement.h"
#include "localpolicypasswordexpirationtemplatereadtask.h"
#include "localpolicypasswordexpirationtemplatesreadtask.h"
#include "localpolicypasswordexpirationtemplateupdatetask.h"
#include "localpolicypasswordexpirtaiontemplateselement.h"
#include "localpolicytemplatefile.h"

#include <ovk/atomicfilewriter.h>
#include <ovk/elementdata.h>
#include <ovk/frameworknotifier.h>
#include <ovk/module.h>
#include <ovktest/systemrootfixture.h>
#include <ovktest/testmain.h>

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSignalSpy>
#include <libconfig.h++>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using Status = TaskDescription::TaskStatus;
using Records = QList<QVariantMap>;
// Needed for the Status columns. Records needs no such line, because Qt registers a QList of a
// known meta type by itself.
Q_DECLARE_METATYPE(Status)

namespace {

// The path without the fixture root. Messages are expected to name this path, while direct file
// system calls need m_root->path(path).
const QString path = QStringLiteral("/usr/share/vorn/data/ovk-local-policy-plugin/templates.conf");

// The groups hold five settings, one and none, so full, partial and empty templates are all
// covered. The L suffix marks 64-bit integers in libconfig. Refused and failed changes are checked
// by comparing the file with these exact bytes.
const QByteArray threeTemplates
    = "students : { passMaxDays = 90L; passMinDays = 1L; "
      "passWarnAge = 7L; passInactAge = 3L; passExpireDate = 19000L; };\n"
      "staff : { passMaxDays = 180L; };\n"
      "guests : { };\n";

// The name goes in last, so it replaces a "name" that the values might already hold.
QVariantMap record(const QString &name, const QVariantMap &values = QVariantMap())
{
    QVariantMap map = values;
    map.insert(QStringLiteral("name"), name);
    return map;
}

// What the first group of the fixture file must read as: passMaxDays becomes maxInterval,
// passInactAge becomes inactiveInterval, and so on. The numbers are qlonglong because the list
// read delivers that type.
QVariantMap students()
{
    return record(QStringLiteral("students"), {{QStringLiteral("maxInterval"), qlonglong(90)},
                                               {QStringLiteral("minInterval"), qlonglong(1)},
                                               {QStringLiteral("warningInterval"), qlonglong(7)},
                                               {QStringLiteral("inactiveInterval"), qlonglong(3)},
                                               {QStringLiteral("expireDate"), qlonglong(19000)}});
}

// Settings that the group lacks are missing from the map. They are not present as 0.
QVariantMap staff()
{
    return record(QStringLiteral("staff"), {{QStringLiteral("maxInterval"), qlonglong(180)}});
}

// Each call makes a new object for the task or row that receives it, and the callers do not delete
// it. Two receivers must not be given the same pointer.
ElementData *newRecord(const QVariantMap &map)
{
    auto *data = new ElementData;
    data->map() = map;
    return data;
}

} // namespace

// The tasks work in two steps, and the tests follow them. run() reads or changes the file and sets
// status and message, then afterRun() brings the tree rows in line with the result. Tests that
// look only at the file leave out afterRun(), and tests of failures call it to show that the rows
// stay as they were.
class TestLocalPolicyPasswordExpirationTemplates : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listReadsTheFile_data();
    void listReadsTheFile();
    void listRebuildsTheRows();
    void listWhenParanoidNotifiesTheContainer();
    void readOneTemplate_data();
    void readOneTemplate();
    void createAddsTheTemplateLast();
    void createRefused_data();
    void createRefused();
    void createWhenParanoidAddsNoRow();
    void failedWriteLeavesTheFileIntact();
    void writeKeepsModeAndSavesValuesOfEitherType();
    void updateWithoutRename();
    void updateWithRename();
    void updateRefused_data();
    void updateRefused();
    void deleteRemovesOnlyItsTemplate();
    void deleteRefused_data();
    void deleteRefused();
    void libconfigExceptionsBecomeMessages_data();
    void libconfigExceptionsBecomeMessages();

private:
    // Reads the file back through the list task, so a written template is checked by what a reader
    // gets and not by its text.
    Records listed();
    // A row under the container holding the given record, as the list read leaves it.
    LocalPolicyPasswordExpirationTemplateElement *addRow(const QVariantMap &map);

    // The members are destroyed in reverse order, so the module goes before the fixture, the same
    // order as in cleanup().
    std::unique_ptr<SystemRootFixture> m_root;
    std::unique_ptr<Module> m_module;
    // A plain pointer to the element that init() gives to m_module. The test does not delete it,
    // and it is valid only while the module lives.
    LocalPolicyPasswordExpirtaionTemplatesElement *m_container = nullptr;
};

// QTest calls this before each test function and again for each data row, so every row starts with
// the three templates and an empty container. If a check fails here, the test function is not run.
void TestLocalPolicyPasswordExpirationTemplates::init()
{
    m_root = std::make_unique<SystemRootFixture>();
    QVERIFY(m_root->isValid());
    QVERIFY(m_root->writeFile(path, threeTemplates));
    m_module = std::make_unique<Module>(QStringLiteral("LocalPolicyPasswordModule"), nullptr);
    m_container = new LocalPolicyPasswordExpirtaionTemplatesElement(
        *m_module, Module::isAdministratorHierarchy);
    // The container hangs in the module's node list, as the rows added later hang in the
    // container.
    m_module->elementNodes().append(m_container);
}

// The module goes first, while the temporary root still exists. The container pointer is then
// cleared so that it does not point to an element of the old module.
void TestLocalPolicyPasswordExpirationTemplates::cleanup()
{
    m_module.reset();
    m_container = nullptr;
    m_root.reset();
}

// afterRun() is left out on purpose: the rows under the container stay as the calling test made
// them. The maps are copied out before the task and its results end. A failed read gives an empty
// list.
Records TestLocalPolicyPasswordExpirationTemplates::listed()
{
    LocalPolicyPasswordExpirationTemplatesReadTask task(m_container, nullptr);
    task.run();
    Records records;
    for (const ElementData *data : qAsConst(task.results))
        records.append(data->map());
    return records;
}

// The name goes into both the title and the record. Tests can then drop the record and keep the
// title, or see which of the two a task changes.
LocalPolicyPasswordExpirationTemplateElement *
TestLocalPolicyPasswordExpirationTemplates::addRow(const QVariantMap &map)
{
    auto *row = new LocalPolicyPasswordExpirationTemplateElement(*m_module,
                                                                 Module::isAdministratorHierarchy);
    row->setTitle(map.value(QStringLiteral("name")).toString());
    row->setElementData(newRecord(map));
    m_container->append(row);
    return row;
}

void TestLocalPolicyPasswordExpirationTemplates::listReadsTheFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<Status>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<Records>("records");

    QTest::newRow("three groups list in file order, an empty group holds only its name")
        << threeTemplates << Status::Done << QString()
        << Records{students(), staff(), record(QStringLiteral("guests"))};
    // No templates is a valid state, told apart from a failure by the Done status.
    QTest::newRow("an empty file is a store without templates")
        << QByteArray() << Status::Done << QString() << Records{};
    // The row mixes what libconfig accepts: an equals sign for a colon, integers without the L
    // suffix and three comment styles. The plain integers must still arrive as qlonglong, and -1
    // and 0 must be kept as values.
    QTest::newRow("a hand-written file with plain integers and comments")
        << QByteArray("# templates\n// kept by hand\nlab = {\n  passMinDays = 2; /* two */\n"
                      "  passMaxDays = -1;\n  passExpireDate = 0;\n};\n")
        << Status::Done << QString()
        << Records{record(QStringLiteral("lab"), {{QStringLiteral("minInterval"), qlonglong(2)},
                                                  {QStringLiteral("maxInterval"), qlonglong(-1)},
                                                  {QStringLiteral("expireDate"), qlonglong(0)}})};
    // Two levels are filtered. The root member "version" is a number and gives no record, and in
    // the group the string and 4.5 are dropped, so 4.5 does not become 4. The valid setting beside
    // them is still read.
    QTest::newRow("settings that are not integers and members that are not groups are left out")
        << QByteArray("version = 3;\nlab = { passMinDays = \"two\"; passMaxDays = 4.5; "
                      "passWarnAge = 6L; };\n")
        << Status::Done << QString()
        << Records{
               record(QStringLiteral("lab"), {{QStringLiteral("warningInterval"), qlonglong(6)}})};
    // The value after the equals sign is missing. One syntax error fails the whole list, and no
    // partial result is delivered.
    QTest::newRow("a file that does not parse fails the list")
        << QByteArray("students : { passMaxDays = ; };\n") << Status::Failed
        << QStringLiteral("Fail parcing file: \"%1\"").arg(path) << Records{};
}

void TestLocalPolicyPasswordExpirationTemplates::listReadsTheFile()
{
    QFETCH(QByteArray, content);
    // Replaces the three templates that init() wrote.
    QVERIFY(m_root->writeFile(path, content));
    LocalPolicyPasswordExpirationTemplatesReadTask task(m_container, nullptr);
    QCOMPARE(task.description(), QStringLiteral("Read password expiration policy template list"));
    task.run();
    QVERIFY(task.runCompleted());
    QTEST(task.status(), "status");
    QTEST(task.message(), "message");
    Records records;
    for (const ElementData *data : qAsConst(task.results))
        records.append(data->map());
    // The comparison covers the order of the records as well as their content.
    QTEST(records, "records");
    // Equal numbers of different integer types count as equal QVariants, so the type is checked
    // separately. The name is a string and is skipped.
    for (const QVariantMap &map : qAsConst(records)) {
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (it.key() != QLatin1String("name"))
                QCOMPARE(it.value().userType(), int(QMetaType::LongLong));
        }
    }
}

void TestLocalPolicyPasswordExpirationTemplates::listRebuildsTheRows()
{
    // This row has no template in the file, so it must be gone after the read. Merely adding the
    // three templates would leave four rows.
    addRow(record(QStringLiteral("stale")));
    {
        // The block ends the task before the rows are examined. Their records must therefore not
        // depend on the task being alive.
        LocalPolicyPasswordExpirationTemplatesReadTask task(m_container, nullptr);
        task.run();
        task.afterRun();
    }
    QCOMPARE(m_container->childCount(), 3);
    const QStringList titles{"students", "staff", "guests"};
    for (int row = 0; row < 3; ++row) {
        // The cast gives null for a row of another type, and the check below then stops the test
        // before the pointer is used.
        auto *element
            = qobject_cast<LocalPolicyPasswordExpirationTemplateElement *>(m_container->child(row));
        QVERIFY(element);
        QCOMPARE(element->title(), titles.at(row));
        QVERIFY(element->elementData());
        QCOMPARE(element->elementData()->value(QStringLiteral("name")).toString(), titles.at(row));
    }
    // Column 3 of the row shows maxInterval, which is 90 for students.
    QCOMPARE(m_container->child(0)->data(3, Qt::DisplayRole), QVariant(qlonglong(90)));

    // A failed list leaves the rows alone.
    QVERIFY(m_root->writeFile(path, "broken {"));
    LocalPolicyPasswordExpirationTemplatesReadTask failed(m_container, nullptr);
    failed.run();
    failed.afterRun();
    QCOMPARE(failed.status(), Status::Failed);
    QCOMPARE(m_container->childCount(), 3);
}

// The rows are rebuilt with and without the paranoid flag. The difference is the extra signal from
// the container, which is sent only with the flag set.
void TestLocalPolicyPasswordExpirationTemplates::listWhenParanoidNotifiesTheContainer()
{
    QSignalSpy childrenChanged(m_container, &TreeNode::nodeChildsDataChanged);
    {
        LocalPolicyPasswordExpirationTemplatesReadTask task(m_container, nullptr);
        task.run();
        task.afterRun();
    }
    QCOMPARE(childrenChanged.count(), 0);
    // The flag is module data and is set between the two runs. The count must go from 0 to 1, so
    // the signal comes from the second run.
    m_module->setData(QStringLiteral("paranoid"), true);
    LocalPolicyPasswordExpirationTemplatesReadTask task(m_container, nullptr);
    task.run();
    task.afterRun();
    // Still three rows and not six: the second read has replaced the rows of the first.
    QCOMPARE(m_container->childCount(), 3);
    QCOMPARE(childrenChanged.count(), 1);
}

void TestLocalPolicyPasswordExpirationTemplates::readOneTemplate_data()
{
    QTest::addColumn<QVariantMap>("rowRecord");
    QTest::addColumn<Status>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QVariantMap>("rowAfter");

    // The row starts with nothing but a name, so the five numbers it ends with must come from the
    // file.
    QTest::newRow("a template in the file is read into the row")
        << record(QStringLiteral("students")) << Status::Done << QString() << students();
    // The value 4 is not in the file. Finding it afterwards proves that the failed read did not
    // overwrite the row with the task's own, nearly empty record.
    QTest::newRow("a template no longer in the file fails and the row keeps its record")
        << record(QStringLiteral("gone"), {{QStringLiteral("minInterval"), qlonglong(4)}})
        << Status::Failed << QStringLiteral("Template \"gone\" not exists")
        << record(QStringLiteral("gone"), {{QStringLiteral("minInterval"), qlonglong(4)}});
    // libconfig takes a dot in a lookup path as a step into a group, so this path would lead to
    // the number 90 inside students. The name must be matched against the template names as a
    // whole.
    QTest::newRow("a name with a dot does not reach a setting inside another template")
        << record(QStringLiteral("students.passMaxDays")) << Status::Failed
        << QStringLiteral("Template \"students.passMaxDays\" not exists")
        << record(QStringLiteral("students.passMaxDays"));
}

void TestLocalPolicyPasswordExpirationTemplates::readOneTemplate()
{
    QFETCH(QVariantMap, rowRecord);
    LocalPolicyPasswordExpirationTemplateElement *row = addRow(rowRecord);
    LocalPolicyPasswordExpirationTemplateReadTask task(row);
    QCOMPARE(task.description(), QStringLiteral("Read password expiration policy template"));
    // The task takes over only the name from the row. For "gone" the row also holds minInterval 4,
    // which must not appear in the task's record.
    QCOMPARE(task.data()->map(), record(rowRecord.value(QStringLiteral("name")).toString()));
    task.run();
    task.afterRun();
    QTEST(task.status(), "status");
    QTEST(task.message(), "message");
    // The row is checked after afterRun(), the step that hands a successful result to it.
    QTEST(row->elementData()->map(), "rowAfter");
}

void TestLocalPolicyPasswordExpirationTemplates::createAddsTheTemplateLast()
{
    // One value is an int and one a qlonglong, and one of them is 0. Both must be written as
    // 64-bit integers, and the 0 must not be taken for unset.
    const QVariantMap created
        = record(QStringLiteral("interns"), {{QStringLiteral("minInterval"), 5},
                                             {QStringLiteral("expireDate"), qlonglong(0)}});
    // The notifier is a shared instance, so the spy is set up before the task runs and counts from
    // there.
    QSignalSpy current(FrameworkNotifier::instance(), &FrameworkNotifier::setCurrentNodeRequested);
    // One row stands against three templates in the file. The later counts of 2 rows and 4
    // templates show that afterRun() adds a single row and does not read the list again.
    addRow(students());
    LocalPolicyPasswordExpirationTemplateCreateTask task(m_container, newRecord(created));
    QCOMPARE(task.description(), QStringLiteral("Create password expiration policy template"));
    task.run();
    QCOMPARE(task.status(), Status::Done);
    QCOMPARE(task.message(), QString());
    task.afterRun();

    const QByteArray content = m_root->readFile(path);
    QVERIFY(content.contains("passMinDays = 5L;"));
    QVERIFY(content.contains("passExpireDate = 0L;"));
    // A key missing from the record must not be written as 0.
    QVERIFY(!content.contains("passMaxDays = 0"));
    QVERIFY(content.indexOf("passMinDays") < content.indexOf("passExpireDate"));
    const Records after = listed();
    QCOMPARE(after.size(), 4);
    QCOMPARE(after.last(),
             record(QStringLiteral("interns"), {{QStringLiteral("minInterval"), qlonglong(5)},
                                                {QStringLiteral("expireDate"), qlonglong(0)}}));
    QCOMPARE(after.first(), students());

    QCOMPARE(m_container->childCount(), 2);
    auto *row = qobject_cast<Element *>(m_container->child(1));
    QCOMPARE(row->title(), QStringLiteral("interns"));
    // The new row carries the record that was handed to the task, so no second read is needed to
    // show it.
    QCOMPARE(row->elementData()->map(), created);
    QCOMPARE(current.count(), 1);
    // The new row is the node asked for as the current one. The cast gives both sides of QCOMPARE
    // the same pointer type.
    QCOMPARE(current.first().first().value<TreeNode *>(), static_cast<TreeNode *>(row));
}

void TestLocalPolicyPasswordExpirationTemplates::createRefused_data()
{
    // Plain literals may be streamed into a QString column, as QTest converts them.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");

    QTest::newRow("a name that is taken")
        << "staff" << QStringLiteral("Template \"staff\" already exists");
    // libconfig allows letters, digits, dashes, underscores and asterisks in a name, and the first
    // character must be a letter or an asterisk. A blank breaks the first rule, the leading digit
    // in the next row the second.
    QTest::newRow("a name with a blank") << "new staff"
                                         << "Invalid template name \"new staff\"";
    QTest::newRow("a name with a leading digit") << "1st"
                                                 << "Invalid template name \"1st\"";
    // The part before the dot is an existing template, yet the answer is "invalid" and not
    // "already exists".
    QTest::newRow("a name with a dot") << "staff.x"
                                       << "Invalid template name \"staff.x\"";
    // The letter is outside the ASCII range that libconfig names are limited to. The message must
    // still show it unharmed.
    QTest::newRow("a name with letters outside ASCII")
        << QStringLiteral("\u00e9tudiants")
        << QStringLiteral("Invalid template name \"\u00e9tudiants\"");
    QTest::newRow("an empty name") << ""
                                   << "Invalid template name \"\"";
    // Creating a template needs an existing file and does not start a new one. The name "later" is
    // valid, so the missing file is the sole cause of the failure.
    QTest::newRow("a missing file")
        << "later" << QStringLiteral("Fail read file: \"%1\"").arg(path);
}

void TestLocalPolicyPasswordExpirationTemplates::createRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    // The data row has no column for the missing file, so its name serves as the mark. If the row
    // is renamed, this line has to follow.
    if (name == QLatin1String("later"))
        QVERIFY(m_root->remove(path));
    LocalPolicyPasswordExpirationTemplateCreateTask task(
        m_container, newRecord(record(name, {{QStringLiteral("maxInterval"), 3}})));
    task.run();
    // Called after a failure on purpose, to show that a refused template gets no row.
    task.afterRun();
    QCOMPARE(task.status(), Status::Failed);
    QCOMPARE(task.message(), message);
    QVERIFY(task.runCompleted());
    // In the row that removed the file there is normally nothing to compare. Had the task created
    // a file after all, it would be compared here and fail.
    if (m_root->exists(path))
        QCOMPARE(m_root->readFile(path), threeTemplates);
    QCOMPARE(m_container->childCount(), 0);
}

// With the flag set the template is still written, but the tree gets no row for it.
void TestLocalPolicyPasswordExpirationTemplates::createWhenParanoidAddsNoRow()
{
    m_module->setData(QStringLiteral("paranoid"), true);
    LocalPolicyPasswordExpirationTemplateCreateTask task(
        m_container, newRecord(record(QStringLiteral("interns"))));
    task.run();
    task.afterRun();
    QCOMPARE(task.status(), Status::Done);
    QCOMPARE(m_container->childCount(), 0);
    QCOMPARE(listed().last(), record(QStringLiteral("interns")));
}

void TestLocalPolicyPasswordExpirationTemplates::failedWriteLeavesTheFileIntact()
{
    const QString directory = QFileInfo(m_root->path(path)).absolutePath();
    // Hidden entries are listed as well, so a leftover temporary file whose name starts with a dot
    // would show up in the comparison at the end.
    const QStringList before
        = QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // This makes the next write fail, and so it is called again before the delete task further
    // down.
    AtomicFileWriter::failNextWriteForTesting(QStringLiteral("disk full"));
    LocalPolicyPasswordExpirationTemplateCreateTask create(
        m_container, newRecord(record(QStringLiteral("interns"))));
    create.run();
    QCOMPARE(create.status(), Status::Failed);
    // The text "disk full" does not reach the user. The task reports its own message with the
    // path.
    QCOMPARE(create.message(), QStringLiteral("Fail write file \"%1\"").arg(path));
    QCOMPARE(m_root->readFile(path), threeTemplates);

    // The delete task is tried too, since it changes the file by another operation but has to keep
    // it just as intact.
    LocalPolicyPasswordExpirationTemplateElement *row = addRow(staff());
    AtomicFileWriter::failNextWriteForTesting(QStringLiteral("disk full"));
    LocalPolicyPasswordExpirationTemplateDeleteTask remove(row);
    remove.run();
    QCOMPARE(remove.status(), Status::Failed);
    QCOMPARE(remove.message(), QStringLiteral("Fail write file \"%1\"").arg(path));
    QCOMPARE(m_root->readFile(path), threeTemplates);
    // No temporary file is left beside the template file.
    QCOMPARE(QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             before);
}

// A file that is replaced on writing would get a new mode and owner unless they are carried over,
// which could shut out readers of the old file. The same write also checks how values of different
// types are saved.
void TestLocalPolicyPasswordExpirationTemplates::writeKeepsModeAndSavesValuesOfEitherType()
{
    QVERIFY(m_root->writeFile(path, threeTemplates, 0640));
    // chown and stat take bytes in the file system encoding and know nothing of the fixture, hence
    // the full, encoded path.
    const QByteArray realPath = QFile::encodeName(m_root->path(path));
    // Another owner, when the test may give one.
    const bool canChown = ::geteuid() == 0;
    if (canChown)
        QCOMPARE(::chown(realPath.constData(), 12345, 54321), 0);
    LocalPolicyPasswordExpirationTemplateElement *row = addRow(staff());
    // The values arrive as an int, a qlonglong and a string. The string "14" must be saved as the
    // number 14, and -1 must keep its sign.
    LocalPolicyPasswordExpirationTemplateUpdateTask task(
        row, newRecord(record(QStringLiteral("staff"),
                              {{QStringLiteral("maxInterval"), 120},
                               {QStringLiteral("minInterval"), qlonglong(-1)},
                               {QStringLiteral("warningInterval"), QStringLiteral("14")}})));
    task.run();
    QCOMPARE(task.status(), Status::Done);
    struct stat info;
    QCOMPARE(::stat(realPath.constData(), &info), 0);
    // st_mode also holds the file type. The mask keeps the permission bits, so 0100640 for a
    // regular file becomes 0640.
    QCOMPARE(info.st_mode & 07777, mode_t(0640));
    if (canChown) {
        QCOMPARE(int(info.st_uid), 12345);
        QCOMPARE(int(info.st_gid), 54321);
    }
    // staff was second of three and is now last, because an updated template is put at the end of
    // the file.
    QCOMPARE(listed().last(),
             record(QStringLiteral("staff"), {{QStringLiteral("maxInterval"), qlonglong(120)},
                                              {QStringLiteral("minInterval"), qlonglong(-1)},
                                              {QStringLiteral("warningInterval"), qlonglong(14)}}));
}

void TestLocalPolicyPasswordExpirationTemplates::updateWithoutRename()
{
    LocalPolicyPasswordExpirationTemplateElement *row = addRow(students());
    // The new record has maxInterval alone. The other four settings of students must disappear, so
    // an update replaces a template and does not merge into it.
    const QVariantMap changed
        = record(QStringLiteral("students"), {{QStringLiteral("maxInterval"), qlonglong(60)}});
    // Views learn of the new values by this signal. The check asks for at least one and leaves the
    // exact number open.
    QSignalSpy dataChanged(row, &TreeNode::nodeDataChanged);
    LocalPolicyPasswordExpirationTemplateUpdateTask task(row, newRecord(changed));
    QCOMPARE(task.description(), QStringLiteral("Update password expiration policy template"));
    task.run();
    QCOMPARE(task.status(), Status::Done);
    task.afterRun();
    // The name did not change, yet students moves from first to last place.
    QCOMPARE(listed(), (Records{staff(), record(QStringLiteral("guests")), changed}));
    QCOMPARE(row->elementData()->map(), changed);
    QCOMPARE(row->title(), QStringLiteral("students"));
    QVERIFY(dataChanged.count() >= 1);
}

// The old name comes from the row and the new one from the record given to the task. After the
// update the file must hold pupils and no longer students.
void TestLocalPolicyPasswordExpirationTemplates::updateWithRename()
{
    LocalPolicyPasswordExpirationTemplateElement *row = addRow(students());
    const QVariantMap renamed
        = record(QStringLiteral("pupils"), {{QStringLiteral("warningInterval"), 2}});
    LocalPolicyPasswordExpirationTemplateUpdateTask task(row, newRecord(renamed));
    task.run();
    QCOMPARE(task.status(), Status::Done);
    task.afterRun();
    QCOMPARE(listed(), (Records{staff(), record(QStringLiteral("guests")),
                                record(QStringLiteral("pupils"),
                                       {{QStringLiteral("warningInterval"), qlonglong(2)}})}));
    // Title and record of the row are both brought up to date, or the next task on this row would
    // look for a name that is gone.
    QCOMPARE(row->title(), QStringLiteral("pupils"));
    QCOMPARE(row->elementData()->map(), renamed);

    // With the module paranoid the row is left to the next read.
    m_module->setData(QStringLiteral("paranoid"), true);
    // This rename has to find pupils, the name that the first afterRun() left in the row's record.
    // The file then says scholars while the row still says pupils.
    LocalPolicyPasswordExpirationTemplateUpdateTask again(
        row, newRecord(record(QStringLiteral("scholars"))));
    again.run();
    again.afterRun();
    QCOMPARE(again.status(), Status::Done);
    QCOMPARE(row->title(), QStringLiteral("pupils"));
    QCOMPARE(listed().last(), record(QStringLiteral("scholars")));
}

void TestLocalPolicyPasswordExpirationTemplates::updateRefused_data()
{
    QTest::addColumn<bool>("rowHasRecord");
    QTest::addColumn<QString>("oldName");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("message");

    // Without this check two templates would compete for one name, or staff would be lost.
    QTest::newRow("renaming to the name of another template")
        << true << "students"
        << "staff" << QStringLiteral("Template \"staff\" already exists");
    // Both names are equal, so this is a plain update. It must fail and not add the template anew.
    QTest::newRow("a template that another console removed")
        << true << "gone"
        << "gone" << QStringLiteral("Template \"gone\" not exists");
    QTest::newRow("a new name that libconfig refuses")
        << true << "students"
        << "new students" << QStringLiteral("Invalid template name \"new students\"");
    // The title still says students and the file has such a template. The failure shows that the
    // old name is taken from the row's record and not from the title.
    QTest::newRow("a row without a record")
        << false << "students"
        << "students" << QStringLiteral("Internal error: undefined target");
}

void TestLocalPolicyPasswordExpirationTemplates::updateRefused()
{
    QFETCH(bool, rowHasRecord);
    QFETCH(QString, oldName);
    QFETCH(QString, newName);
    QFETCH(QString, message);
    LocalPolicyPasswordExpirationTemplateElement *row = addRow(record(oldName));
    // addRow() always sets a record, so it is taken away again here.
    if (!rowHasRecord)
        row->setElementData(nullptr);
    LocalPolicyPasswordExpirationTemplateUpdateTask task(row, newRecord(record(newName)));
    task.run();
    task.afterRun();
    QCOMPARE(task.status(), Status::Failed);
    QCOMPARE(task.message(), message);
    // The old template must still be there after a refused rename, so removing it may not reach
    // the disk before the new name is accepted.
    QCOMPARE(m_root->readFile(path), threeTemplates);
    QCOMPARE(row->title(), oldName);
    // A row without a record has no map to compare.
    if (rowHasRecord)
        QCOMPARE(row->elementData()->map(), record(oldName));
}

void TestLocalPolicyPasswordExpirationTemplates::deleteRemovesOnlyItsTemplate()
{
    LocalPolicyPasswordExpirationTemplateElement *row = addRow(staff());
    // The pointer turns null when the row is destroyed, so its end can be seen without touching
    // freed memory.
    QPointer<Element> watched(row);
    // The task is on the heap so that it can be deleted before the row is checked. The test thus
    // holds whether the row goes in afterRun() or together with the task.
    auto *task = new LocalPolicyPasswordExpirationTemplateDeleteTask(row);
    QCOMPARE(task->description(), QStringLiteral("Remove password expiration policy template"));
    QCOMPARE(task->data()->map(), staff());
    // The task needs a record of its own, because the row and its record are destroyed.
    QVERIFY(task->data() != row->elementData());
    task->run();
    QCOMPARE(task->status(), Status::Done);
    task->afterRun();
    delete task;
    QVERIFY(watched.isNull());
    // The neighbours keep their order and their values.
    QCOMPARE(listed(), (Records{students(), record(QStringLiteral("guests"))}));
}

void TestLocalPolicyPasswordExpirationTemplates::deleteRefused_data()
{
    QTest::addColumn<bool>("rowHasRecord");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");

    QTest::newRow("a template that another console removed")
        << true << "gone" << QStringLiteral("Template \"gone\" not exists");
    // Taken as a libconfig path, this name would point to a setting inside students. Neither that
    // setting nor the template may be removed.
    QTest::newRow("a dotted name does not remove the template it starts with")
        << true << "students.passMaxDays"
        << QStringLiteral("Template \"students.passMaxDays\" not exists");
    // staff is in the file, but without a record the row gives the task no name, and the title is
    // not used in its place.
    QTest::newRow("a row without a record")
        << false << "staff" << QStringLiteral("Internal error: undefined target");
}

void TestLocalPolicyPasswordExpirationTemplates::deleteRefused()
{
    QFETCH(bool, rowHasRecord);
    QFETCH(QString, name);
    QFETCH(QString, message);
    LocalPolicyPasswordExpirationTemplateElement *row = addRow(record(name));
    if (!rowHasRecord)
        row->setElementData(nullptr);
    QPointer<Element> watched(row);
    LocalPolicyPasswordExpirationTemplateDeleteTask task(row);
    task.run();
    task.afterRun();
    QCOMPARE(task.status(), Status::Failed);
    QCOMPARE(task.message(), message);
    QCOMPARE(m_root->readFile(path), threeTemplates);
    // A refused delete must keep its row, even one without a record.
    QVERIFY(!watched.isNull());
}

// The number in the first column selects one of three faulty calls in the test body.
void TestLocalPolicyPasswordExpirationTemplates::libconfigExceptionsBecomeMessages_data()
{
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("message");

    QTest::newRow("a setting added to a number is a format error")
        << 0 << QStringLiteral("Invalid file format \"%1\"").arg(path);
    QTest::newRow("a name libconfig refuses")
        << 1 << QStringLiteral("Invalid template name \"bad name\"");
    QTest::newRow("a member looked up that is not there")
        << 2 << QStringLiteral("Invalid file format \"%1\"").arg(path);
}

void TestLocalPolicyPasswordExpirationTemplates::libconfigExceptionsBecomeMessages()
{
    QFETCH(int, failure);
    // The configuration exists in memory only, so the path in the expected messages comes from
    // LocalPolicyTemplateFile and not from a file that was read.
    libconfig::Config config;
    // add() returns the new setting, which takes the value 3 at once. It is the single member of
    // the root, so root[0] is this number.
    config.getRoot().add("version", libconfig::Setting::TypeInt) = 3;
    QString message;
    // The guard runs the function, turns a libconfig exception into false and a message, and
    // otherwise hands on the function's own result.
    const bool ok = LocalPolicyTemplateFile::guard(
        [&]() {
            libconfig::Setting &root = config.getRoot();
            // root[0] is an integer and cannot take members, the blank makes "bad name" invalid,
            // and root[5] is past the single member. libconfig answers each of these with an
            // exception.
            if (failure == 0)
                root[0].add("passMaxDays", libconfig::Setting::TypeInt64);
            else if (failure == 1)
                LocalPolicyTemplateFile::addTemplate(root, QStringLiteral("bad name"),
                                                     ElementData());
            else
                root[5].getName();
            // Reached only when nothing was thrown. The guard would then return true and the check
            // after it would fail, so a missing exception does not go unnoticed.
            return true;
        },
        &message, QStringLiteral("bad name"));
    QVERIFY(!ok);
    QTEST(message, "message");
}

// The moc output has to follow in this source file, since the Q_OBJECT class is defined here and
// not in a header.
OVK_TEST_GUILESS_MAIN(TestLocalPolicyPasswordExpirationTemplates)
#include "tst_localpolicypasswordexpirationtemplates.moc"
