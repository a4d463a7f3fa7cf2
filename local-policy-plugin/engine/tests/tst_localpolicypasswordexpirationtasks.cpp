// Tests of the default password expiration tasks over fixture login.defs and useradd files.
#include "localpolicypasswordexpirationreadtask.h"
#include "localpolicypasswordexpirationupdatetask.h"

#include <ovk/elementdata.h>
#include <ovktest/systemrootfixture.h>
#include <ovktest/testmain.h>

#include <QtTest>

using Status = TaskDescription::TaskStatus;
// Qt Test keeps column values by metatype, so a status can be a column in read_data() only once
// its type is declared here. The macro specialises a template and has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(TaskDescription::TaskStatus)

namespace {

const QString loginDefs = QStringLiteral("/etc/login.defs");
const QString useradd = QStringLiteral("/etc/default/useradd");
// update() compares this text with the whole task message, so a change of wording in the task
// breaks all update rows at once.
const QString notice = QStringLiteral(
    "Default password expiration policy will be applied only for new user creation");

// Tabs and runs of spaces both separate names from values here, and the last line has no line end.
// UID_MIN must not reach the record, as the first row of read_data() expects four keys and no
// more.
const QByteArray debianLoginDefs = "#\n"
                                   "# /etc/login.defs - Configuration control definitions\n"
                                   "#\n"
                                   "MAIL_DIR        /var/mail\n"
                                   "#PASS_MAX_DAYS  1\n"
                                   "PASS_MAX_DAYS\t99999\n"
                                   "PASS_MIN_DAYS\t0\n"
                                   "PASS_WARN_AGE\t7\n"
                                   "UID_MIN                  1000";

// Lets a row write its record as a braced list, which the language does not accept as an operand
// of <<. An empty list gives an empty map, meaning that nothing was read.
QVariantMap lifeRecord(const QVariantMap &values)
{
    return values;
}

} // namespace

// Qt Test runs read() and update() once for each row of the data slot with the same name plus
// "_data". There is no shared state: both functions build their own fixture, so files written for
// one row cannot affect the next.
class TestLocalPolicyPasswordExpirationTasks : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void update_data();
    void update();
};

void TestLocalPolicyPasswordExpirationTasks::read_data()
{
    // Rows are filled by position, so the << values must follow this column order and have exactly
    // these types. The names must match the QFETCH names in read().
    QTest::addColumn<QByteArray>("loginDefsContent");
    QTest::addColumn<QByteArray>("useraddContent");
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<Status>("status");
    QTest::addColumn<QString>("message");

    QTest::newRow("login.defs with comments and without a final line end")
        << debianLoginDefs << QByteArray("# useradd defaults\nSHELL=/bin/sh\nINACTIVE=-1\n")
        << lifeRecord({{QStringLiteral("maxInterval"), 99999},
                       {QStringLiteral("minInterval"), 0},
                       {QStringLiteral("warningInterval"), 7},
                       {QStringLiteral("inactiveInterval"), -1}})
        << TaskDescription::Done << QString();
    // The later line wins: 30 is read first and then replaced, which leaves 60.
    QTest::newRow("of two PASS_MAX_DAYS lines the later one is read")
        << QByteArray("PASS_MAX_DAYS 30\nPASS_MAX_DAYS   60\n") << QByteArray()
        << lifeRecord({{QStringLiteral("maxInterval"), 60}}) << TaskDescription::Done << QString();
    // The leading spaces matter as well: an indented setting still counts.
    QTest::newRow("a negative number in login.defs stays negative")
        << QByteArray("  PASS_WARN_AGE -1\n") << QByteArray()
        << lifeRecord({{QStringLiteral("warningInterval"), -1}}) << TaskDescription::Done
        << QString();
    // 99999999999 is above 2147483647, the largest 32-bit int. The key must then be missing from
    // the record, not cut down or wrapped to another number, and the read still ends as Done.
    QTest::newRow("a number too large for the record is not read")
        << QByteArray("PASS_MAX_DAYS 99999999999\n") << QByteArray() << lifeRecord({})
        << TaskDescription::Done << QString();
    // The count is 60 years of 365 days (21900), plus 15 leap days from 1972 to 2028, plus 30 days
    // into January, which makes 21945.
    QTest::newRow("a valid EXPIRE date is a day count since 1970")
        << QByteArray() << QByteArray("EXPIRE=2030-01-31\n")
        << lifeRecord({{QStringLiteral("expireDate"), qlonglong(21945)}}) << TaskDescription::Done
        << QString();
    // A present key with the value 0 differs from a missing key, so the read must not treat 0 as
    // "no date". Spaces around the equals sign and a missing final line end are accepted too.
    QTest::newRow("EXPIRE on the first day of 1970 is day 0, not unset")
        << QByteArray() << QByteArray("EXPIRE = 1970-01-01")
        << lifeRecord({{QStringLiteral("expireDate"), qlonglong(0)}}) << TaskDescription::Done
        << QString();
    QTest::newRow("an empty EXPIRE is not set")
        << QByteArray() << QByteArray("EXPIRE=\n") << lifeRecord({}) << TaskDescription::Done
        << QString();
    // The text has the right format, but February has no day 30, so the date must not roll over
    // into March.
    QTest::newRow("an impossible EXPIRE date is not set")
        << QByteArray() << QByteArray("EXPIRE=2030-02-30\n") << lifeRecord({})
        << TaskDescription::Done << QString();
    QTest::newRow("an EXPIRE date in another format is not set")
        << QByteArray() << QByteArray("EXPIRE=31.01.2030\n") << lifeRecord({})
        << TaskDescription::Done << QString();
    // -1 is a real value and has to appear in the record, unlike the empty and non-numeric values
    // in the rows below, which leave the key out.
    QTest::newRow("INACTIVE -1 is read as -1")
        << QByteArray() << QByteArray("INACTIVE=-1\n")
        << lifeRecord({{QStringLiteral("inactiveInterval"), -1}}) << TaskDescription::Done
        << QString();
    QTest::newRow("an empty INACTIVE is not set")
        << QByteArray() << QByteArray("INACTIVE=\nEXPIRE=\n") << lifeRecord({})
        << TaskDescription::Done << QString();
    QTest::newRow("a non-numeric INACTIVE is not set")
        << QByteArray() << QByteArray("INACTIVE=abc\n") << lifeRecord({}) << TaskDescription::Done
        << QString();
    // A # hides a setting both with and without a space after it.
    QTest::newRow("commented-out settings are not read")
        << QByteArray("# PASS_MIN_DAYS 5\n") << QByteArray("#INACTIVE=30\n# EXPIRE=2030-01-31\n")
        << lifeRecord({}) << TaskDescription::Done << QString();
}

void TestLocalPolicyPasswordExpirationTasks::read()
{
    QFETCH(QByteArray, loginDefsContent);
    QFETCH(QByteArray, useraddContent);
    QFETCH(QVariantMap, record);
    QFETCH(Status, status);
    QFETCH(QString, message);

    SystemRootFixture fixture;
    // Both files exist for each row, and a row without content for one of them gets an empty file.
    QVERIFY(fixture.writeFile(loginDefs, loginDefsContent));
    QVERIFY(fixture.writeFile(useradd, useraddContent));
    LocalPolicyPasswordExpirationReadTask task(nullptr);
    QCOMPARE(task.description(), QStringLiteral("Read default password expiration policy"));
    task.run();
    QVERIFY(task.runCompleted());
    QCOMPARE(task.status(), status);
    QCOMPARE(task.message(), message);
    // Compares whole maps, so an unexpected extra key fails the row just as a missing one does.
    QCOMPARE(task.data()->map(), record);
    // QVariant compares an int and a qlonglong by their number, so the map comparison above would
    // accept either type. This loop pins the types: intervals are int and expireDate is qlonglong.
    for (auto it = record.cbegin(); it != record.cend(); ++it)
        QCOMPARE(task.data()->value(it.key()).userType(), it.value().userType());
}

void TestLocalPolicyPasswordExpirationTasks::update_data()
{
    QTest::addColumn<QByteArray>("loginDefsBefore");
    QTest::addColumn<QByteArray>("useraddBefore");
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<QByteArray>("loginDefsAfter");
    QTest::addColumn<QByteArray>("useraddAfter");

    // Sets all five keys. Day 21945 is 2030-01-31, the date that the expected useradd contents
    // show.
    const QVariantMap all{{QStringLiteral("maxInterval"), 90},
                          {QStringLiteral("minInterval"), 1},
                          {QStringLiteral("warningInterval"), 7},
                          {QStringLiteral("inactiveInterval"), 30},
                          {QStringLiteral("expireDate"), qlonglong(21945)}};

    // The old last line has no line end. One must be put in before the addition, or PASS_WARN_AGE
    // would run on from the PASS_MIN_DAYS line.
    QTest::newRow("a missing PASS_WARN_AGE is added as a line of its own at the end")
        << QByteArray("# comment\nPASS_MAX_DAYS 99999\nPASS_MIN_DAYS 0")
        << QByteArray("INACTIVE=-1\nEXPIRE=\n") << all
        << QByteArray("# comment\nPASS_MAX_DAYS 90\nPASS_MIN_DAYS 1\nPASS_WARN_AGE 7\n")
        << QByteArray("INACTIVE=30\nEXPIRE=2030-01-31\n");
    // Only the text of the line goes and its line end stays, hence the expected content starts
    // with an empty line. The missing expireDate likewise adds no EXPIRE line.
    QTest::newRow("a record without maxInterval empties the PASS_MAX_DAYS line and adds none")
        << QByteArray("PASS_MAX_DAYS 99999\nPASS_MIN_DAYS 0\nPASS_WARN_AGE 7\n")
        << QByteArray("INACTIVE=-1\n")
        << QVariantMap{{QStringLiteral("minInterval"), 2},
                       {QStringLiteral("warningInterval"), 5},
                       {QStringLiteral("inactiveInterval"), -1}}
        << QByteArray("\nPASS_MIN_DAYS 2\nPASS_WARN_AGE 5\n") << QByteArray("INACTIVE=-1\n");
    // A rewritten line is built anew as name, one space and value, so the leading tab and the
    // trailing "# old" are lost. The comment line between the two is kept.
    QTest::newRow("two PASS_MAX_DAYS lines are both rewritten with the same value")
        << QByteArray("PASS_MAX_DAYS 30\n# between\n\tPASS_MAX_DAYS 60 # old\n") << QByteArray("")
        << QVariantMap{{QStringLiteral("maxInterval"), 45}}
        << QByteArray("PASS_MAX_DAYS 45\n# between\nPASS_MAX_DAYS 45\n") << QByteArray("");
    // Only what changes is rewritten: an untouched setting comes back with the value it had.
    QTest::newRow("a setting whose value stays keeps its line byte for byte")
        << QByteArray("PASS_MAX_DAYS\t99999\nPASS_MIN_DAYS\t0  # none\nPASS_WARN_AGE\t7\n")
        << QByteArray("INACTIVE = -1\nEXPIRE=2030-01-31 \n")
        << QVariantMap{{QStringLiteral("maxInterval"), 45},
                       {QStringLiteral("minInterval"), 0},
                       {QStringLiteral("warningInterval"), qlonglong(7)},
                       {QStringLiteral("inactiveInterval"), -1},
                       {QStringLiteral("expireDate"), qlonglong(21945)}}
        << QByteArray("PASS_MAX_DAYS 45\nPASS_MIN_DAYS\t0  # none\nPASS_WARN_AGE\t7\n")
        << QByteArray("INACTIVE = -1\nEXPIRE=2030-01-31 \n");
    // What the console read as not set, it exports as not set: an apply of another setting
    // must not rewrite those lines.
    QTest::newRow("lines that read as not set stay as written while the record does not set them")
        << QByteArray("PASS_MAX_DAYS 99999999999\nPASS_MIN_DAYS 0\n")
        << QByteArray("INACTIVE=\nINACTIVE=abc\nEXPIRE=\nEXPIRE=2030-02-30\n")
        << QVariantMap{{QStringLiteral("minInterval"), 3}}
        << QByteArray("PASS_MAX_DAYS 99999999999\nPASS_MIN_DAYS 3\n")
        << QByteArray("INACTIVE=\nINACTIVE=abc\nEXPIRE=\nEXPIRE=2030-02-30\n");
    // Counterpart of the row above: the same kind of unreadable line is replaced as soon as the
    // record holds a value for it.
    QTest::newRow("lines that read as not set are rewritten when the record sets them")
        << QByteArray("PASS_MAX_DAYS 99999999999\n") << QByteArray("INACTIVE=abc\nEXPIRE=\n")
        << QVariantMap{{QStringLiteral("maxInterval"), 90},
                       {QStringLiteral("inactiveInterval"), 30},
                       {QStringLiteral("expireDate"), qlonglong(21945)}}
        << QByteArray("PASS_MAX_DAYS 90\n") << QByteArray("INACTIVE=30\nEXPIRE=2030-01-31\n");
    // The comparison is by value, not by text: 007 reads as 7 and +5 as 5, both equal to the
    // record, so neither line is normalised.
    QTest::newRow("a line that reads as the record's value stays as written")
        << QByteArray("PASS_MIN_DAYS 007\n") << QByteArray("INACTIVE=+5\n")
        << QVariantMap{{QStringLiteral("minInterval"), 7}, {QStringLiteral("inactiveInterval"), 5}}
        << QByteArray("PASS_MIN_DAYS 007\n") << QByteArray("INACTIVE=+5\n");
    // The values in login.defs already match the record, so that file must come back unchanged
    // while useradd grows by two lines.
    QTest::newRow("a useradd file with neither setting gets INACTIVE, then EXPIRE")
        << QByteArray("PASS_MAX_DAYS 90\nPASS_MIN_DAYS 1\nPASS_WARN_AGE 7\n")
        << QByteArray("# defaults\nSHELL=/bin/sh") << all
        << QByteArray("PASS_MAX_DAYS 90\nPASS_MIN_DAYS 1\nPASS_WARN_AGE 7\n")
        << QByteArray("# defaults\nSHELL=/bin/sh\nINACTIVE=30\nEXPIRE=2030-01-31\n");
    // Guards against taking 0 for a missing date, which would empty the line instead of writing
    // 1970-01-01.
    QTest::newRow("expireDate 0 is written as the first day of 1970")
        << QByteArray() << QByteArray("EXPIRE=2030-01-31\n")
        << QVariantMap{{QStringLiteral("expireDate"), qlonglong(0)}} << QByteArray()
        << QByteArray("EXPIRE=1970-01-01\n");
    QTest::newRow("intervals that arrive as qlonglong are written like ints")
        << QByteArray("PASS_MIN_DAYS 0\n") << QByteArray("INACTIVE=5\n")
        << QVariantMap{{QStringLiteral("minInterval"), qlonglong(3)},
                       {QStringLiteral("inactiveInterval"), qlonglong(-1)}}
        << QByteArray("PASS_MIN_DAYS 3\n") << QByteArray("INACTIVE=-1\n");
    // Three emptied lines leave three line ends before UMASK. Lines of other settings, UMASK and
    // GROUP, are not touched.
    QTest::newRow("a record without keys empties every setting line and adds none")
        << QByteArray("PASS_MAX_DAYS 99999\nPASS_MIN_DAYS 0\nPASS_WARN_AGE 7\nUMASK 022\n")
        << QByteArray("GROUP=100\nINACTIVE=-1\nEXPIRE=2030-01-31\n") << QVariantMap()
        << QByteArray("\n\n\nUMASK 022\n") << QByteArray("GROUP=100\n\n\n");
    // The missing final line end must stay missing, since a line end is put in only when a line
    // has to be added after it.
    QTest::newRow("files whose every setting was rewritten get nothing added")
        << QByteArray("PASS_MAX_DAYS 90\nPASS_MIN_DAYS 1\nPASS_WARN_AGE 7")
        << QByteArray("INACTIVE=30\nEXPIRE=2030-01-31") << all
        << QByteArray("PASS_MAX_DAYS 90\nPASS_MIN_DAYS 1\nPASS_WARN_AGE 7")
        << QByteArray("INACTIVE=30\nEXPIRE=2030-01-31");
    // Fixes the order of added lines: maximum, minimum and warning in login.defs, then INACTIVE
    // before EXPIRE in useradd.
    QTest::newRow("empty files get the whole record")
        << QByteArray() << QByteArray() << all
        << QByteArray("PASS_MAX_DAYS 90\nPASS_MIN_DAYS 1\nPASS_WARN_AGE 7\n")
        << QByteArray("INACTIVE=30\nEXPIRE=2030-01-31\n");
}

void TestLocalPolicyPasswordExpirationTasks::update()
{
    QFETCH(QByteArray, loginDefsBefore);
    QFETCH(QByteArray, useraddBefore);
    QFETCH(QVariantMap, record);
    QFETCH(QByteArray, loginDefsAfter);
    QFETCH(QByteArray, useraddAfter);

    SystemRootFixture fixture;
    QVERIFY(fixture.writeFile(loginDefs, loginDefsBefore));
    QVERIFY(fixture.writeFile(useradd, useraddBefore));
    auto *data = new ElementData;
    // The record has to be in place before run(), which takes the values to write from it.
    data->map() = record;
    LocalPolicyPasswordExpirationUpdateTask task(nullptr, data);
    QCOMPARE(task.description(), QStringLiteral("Update default password expiration policy"));
    task.run();

    QVERIFY(task.runCompleted());
    // Every successful update ends with the notice, also when nothing changed.
    QCOMPARE(task.status(), TaskDescription::DoneWithWarnings);
    QCOMPARE(task.message(), notice);
    // The files are compared byte for byte, so changes in spacing, comments and line ends show up
    // too.
    QCOMPARE(fixture.readFile(loginDefs), loginDefsAfter);
    QCOMPARE(fixture.readFile(useradd), useraddAfter);
    // The update must leave its input record as it was given.
    QCOMPARE(task.data()->map(), record);
}

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output
// has to be included below for the test to link.
OVK_TEST_GUILESS_MAIN(TestLocalPolicyPasswordExpirationTasks)
#include "tst_localpolicypasswordexpirationtasks.moc"
