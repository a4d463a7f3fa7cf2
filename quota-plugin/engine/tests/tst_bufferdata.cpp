// Tests the cache of fstab, mtab, passwd, group and the blkid listing.
#include "bufferdata.h"

#include <ovk/systemroot.h>
#include <ovktest/systemrootfixture.h>

#include <ovktest/testmain.h>

#include <QSignalSpy>
#include <QTextCodec>
#include <QtTest>

#include <memory>

#include <unistd.h>

// Checks how BufferData parses its five sources, caches them until clear() and reports those it
// cannot read. init() gives a test its own fixture root, in which the test places files or a fake
// blkid before the first read, because that read fixes the result. Records are flattened to
// strings, so expected values can be written as plain lists. A signal spy on error() shows both
// the text and the number of the messages. cleanup() drops the root and restores the locale codec.
class TestBufferData : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void mountTables_data();
    void mountTables();
    void accounts();
    void localEncoding_data();
    void localEncoding();
    void readOncePerTask_data();
    void readOncePerTask();
    void missingFile_data();
    void missingFile();
    void mountTableFallback_data();
    void mountTableFallback();
    void blkidLines_data();
    void blkidLines();
    void blkidFailures_data();
    void blkidFailures();

private:
    // Held by pointer so that init() can build a new root and cleanup() can destroy it between
    // rows, leaving no files or call logs of the row before.
    std::unique_ptr<SystemRootFixture> m_fixture;
};

namespace {

FakeProgramBehaviour printing(const QByteArray &output)
{
    FakeProgramBehaviour behaviour;
    behaviour.standardOutput = output;
    return behaviour;
}

// Joins the fields with bars in file order, so one comparison covers a whole record:
// /dev/sdb1|/home|ext4|defaults,usrquota|0|2.
QString describe(const MountRecord &record)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(record.fsName, record.dir, record.type, record.options)
        .arg(record.freq)
        .arg(record.passNo);
}

QStringList describe(const QList<MountRecord> &records)
{
    QStringList result;
    for (const MountRecord &record : records)
        result << describe(record);
    return result;
}

// An empty field shows as two bars in a row, as for the gecos of nobody:
// nobody|*|65534|65534||/nonexistent|/usr/sbin/nologin.
QStringList describe(const QList<PasswdRecord> &records)
{
    QStringList result;
    for (const PasswdRecord &record : records) {
        result << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                      .arg(record.name, record.password)
                      .arg(record.uid)
                      .arg(record.gid)
                      .arg(record.gecos, record.home, record.shell);
    }
    return result;
}

// Members are joined by commas, so an empty list and a list with one empty name look alike here.
// accounts() checks that difference on the records themselves.
QStringList describe(const QList<GroupRecord> &records)
{
    QStringList result;
    for (const GroupRecord &record : records) {
        result << QStringLiteral("%1|%2|%3|%4")
                      .arg(record.name, record.password)
                      .arg(record.gid)
                      .arg(record.members.join(QLatin1Char(',')));
    }
    return result;
}

const QByteArray passwdText = "root:x:0:0:root:/root:/bin/bash\n"
                              "anna:x:1001:100:Anna Berg,,,:/home/anna:/bin/bash\n";
const QByteArray groupText = "root:x:0:\n"
                             "users:x:100:zoe,anna,bert\n";
// Serves as content for mtab too, and as blkid output in readOncePerTask(), where the lines are
// compared but not parsed.
const QByteArray fstabText = "/dev/sda1 / ext4 defaults,usrquota 0 1\n";

// Reads one source through the cache and describes the result.
QStringList readSource(BufferData &buffer, const QString &source)
{
    // Names must match these spellings exactly, since an unknown one falls through to blkid.
    if (source == "fstab")
        return describe(buffer.fstab());
    if (source == "mtab")
        return describe(buffer.mtab());
    if (source == "passwd")
        return describe(buffer.users());
    if (source == "group")
        return describe(buffer.groups());
    return buffer.blkid();
}

// Valid for the four file sources; blkid is a program and its callers branch off before they come
// here.
QString logicalPath(const QString &source)
{
    return QStringLiteral("/etc/") + source;
}

} // namespace

void TestBufferData::init()
{
    // The root has to exist before a BufferData reads anything, since the paths it opens are
    // resolved inside it.
    m_fixture.reset(new SystemRootFixture);
    QVERIFY(m_fixture->isValid());
}

void TestBufferData::cleanup()
{
    m_fixture.reset();
    // The locale codec is global to the process, so the Latin-1 row of localEncoding() would
    // otherwise affect the tests after it. QtTest runs cleanup() after a failed test as well.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
}

void TestBufferData::mountTables_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("records");

    // The comment between the two records is indented, so leading blanks must not turn it into a
    // record. /home stays ahead of / because the records are not sorted.
    QTest::newRow("comments and blank lines are skipped, order is kept")
        << QByteArray("# /etc/fstab\n\n/dev/sdb1 /home ext4 defaults,usrquota 0 2\n"
                      "   # indented comment\n/dev/sda1 / ext4 errors=remount-ro 0 1\n")
        << QStringList{"/dev/sdb1|/home|ext4|defaults,usrquota|0|2",
                       "/dev/sda1|/|ext4|errors=remount-ro|0|1"};
    QTest::newRow("tag forms keep their text")
        << QByteArray("UUID=0a1b-2c3d /data ext4 grpquota 0 2\nLABEL=backup /backup ext3 "
                      "defaults 0 0\nPARTLABEL=srv /srv ext4 defaults 0 0\n"
                      "PARTUUID=5e6f-01 /var ext4 defaults 1 2\n")
        << QStringList{
               "UUID=0a1b-2c3d|/data|ext4|grpquota|0|2", "LABEL=backup|/backup|ext3|defaults|0|0",
               "PARTLABEL=srv|/srv|ext4|defaults|0|0", "PARTUUID=5e6f-01|/var|ext4|defaults|1|2"};
    QTest::newRow("missing dump and pass fields read as 0")
        << QByteArray("/dev/sdc1 /mnt/c ext4 usrquota\n")
        << QStringList{"/dev/sdc1|/mnt/c|ext4|usrquota|0|0"};
    // The doubled backslash puts the four characters \040 into the file, the octal code that mount
    // tables use for a space within a field.
    QTest::newRow("an escaped space in the mount point is decoded")
        << QByteArray("/dev/sdd1 /mnt/my\\040disk ext4 defaults 0 0\n")
        << QStringList{"/dev/sdd1|/mnt/my disk|ext4|defaults|0|0"};
    QTest::newRow("a last line without a newline is read")
        << QByteArray("/dev/sde1 /e ext2 defaults 0 0")
        << QStringList{"/dev/sde1|/e|ext2|defaults|0|0"};
    // An empty file is a successful read: the test expects no message for it, unlike for a missing
    // file.
    QTest::newRow("an empty table has no records") << QByteArray() << QStringList();
}

void TestBufferData::mountTables()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, records);

    // The same text goes into both files, so fstab and mtab are held to the same parsing rules.
    QVERIFY(m_fixture->writeFile("/etc/fstab", content));
    QVERIFY(m_fixture->writeFile("/etc/mtab", content));
    BufferData buffer;
    QSignalSpy errors(&buffer, &BufferData::error);
    QCOMPARE(describe(buffer.fstab()), records);
    QCOMPARE(describe(buffer.mtab()), records);
    QCOMPARE(errors.size(), 0);
}

void TestBufferData::accounts()
{
    // The added text tests two things at once: a comment between records does not end the read,
    // and the last record counts without a newline.
    QVERIFY(m_fixture->writeFile("/etc/passwd",
                                 passwdText
                                     + "# a comment line\n"
                                       "nobody:*:65534:65534::/nonexistent:/usr/sbin/nologin"));
    // In solo::7:only the password is empty, which must not shift the group id and the members to
    // the left.
    QVERIFY(m_fixture->writeFile("/etc/group", groupText + "nogroup:*:65534:\nsolo::7:only"));
    BufferData buffer;
    QSignalSpy errors(&buffer, &BufferData::error);

    // The extra parentheses keep the commas of the initializer list from splitting the macro's
    // arguments.
    QCOMPARE(describe(buffer.users()),
             (QStringList{"root|x|0|0|root|/root|/bin/bash",
                          "anna|x|1001|100|Anna Berg,,,|/home/anna|/bin/bash",
                          "nobody|*|65534|65534||/nonexistent|/usr/sbin/nologin"}));
    const QList<GroupRecord> groups = buffer.groups();
    QCOMPARE(describe(groups), (QStringList{"root|x|0|", "users|x|100|zoe,anna,bert",
                                            "nogroup|*|65534|", "solo||7|only"}));
    // Splitting an empty member field could give one empty name, which the joined text above would
    // not show.
    QVERIFY(groups.first().members.isEmpty());
    QCOMPARE(groups.at(1).members, (QStringList{"zoe", "anna", "bert"}));
    QCOMPARE(errors.size(), 0);
}

void TestBufferData::localEncoding_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("bytes");

    // The two rows hold the same name in different bytes: the o umlaut is c3 b6 in UTF-8 and f6 in
    // Latin-1. Both must decode to one expected string.
    QTest::newRow("UTF-8 locale") << QByteArray("UTF-8") << QByteArray("J\xc3\xb6rg M\xc3\xbcller");
    QTest::newRow("Latin-1 locale") << QByteArray("ISO-8859-1") << QByteArray("J\xf6rg M\xfcller");
}

void TestBufferData::localEncoding()
{
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, bytes);

    // Set before the first read, because the bytes are decoded with the locale codec when a source
    // is loaded.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName(codec));
    // The escapes make the expected text independent of the encoding of the source file.
    const QString expected = QStringLiteral("J\u00f6rg M\u00fcller");
    QVERIFY(m_fixture->writeFile("/etc/passwd", "jm:x:1002:100:" + bytes + ":/home/jm:/bin/sh\n"));
    // The group name holds a lone fc byte, which is not valid UTF-8. In the UTF-8 row the line
    // must still parse far enough to give the right member.
    QVERIFY(m_fixture->writeFile("/etc/group", "m\xfc:x:1002:" + bytes + "\n"));
    // Blanks separate the fields of fstab, so just the first name goes into the mount point.
    QVERIFY(m_fixture->writeFile("/etc/fstab", "/dev/sdb1 /srv/" + bytes.split(' ').first()
                                                   + " ext4 usrquota 0 0\n"));
    QVERIFY(m_fixture->fakeProgram("blkid",
                                   printing("/dev/sdb1: LABEL=\"" + bytes + "\" TYPE=\"ext4\"\n")));

    BufferData buffer;
    // value(0) gives a default record when the list is empty, so a failed read ends in a failed
    // comparison, not in an access out of range.
    QCOMPARE(buffer.users().value(0).gecos, expected);
    QCOMPARE(buffer.groups().value(0).members, QStringList{expected});
    QCOMPARE(buffer.fstab().value(0).dir, QStringLiteral("/srv/J\u00f6rg"));
    QCOMPARE(buffer.blkid().value(0),
             QStringLiteral("/dev/sdb1: LABEL=\"%1\" TYPE=\"ext4\"").arg(expected));
}

void TestBufferData::readOncePerTask_data()
{
    QTest::addColumn<QString>("source");

    QTest::newRow("fstab is read once until cleared") << "fstab";
    QTest::newRow("mtab is read once until cleared") << "mtab";
    QTest::newRow("passwd is read once until cleared") << "passwd";
    QTest::newRow("group is read once until cleared") << "group";
    QTest::newRow("blkid runs once until cleared") << "blkid";
}

// Changes a source after its first read and expects the old content until clear() is called. The
// rows run the same steps for files and for blkid, which differ in how content is prepared.
void TestBufferData::readOncePerTask()
{
    QFETCH(QString, source);

    const QByteArray before = source == "passwd"  ? passwdText
                              : source == "group" ? groupText
                                                  : fstabText;
    const QByteArray after = source == "passwd"  ? QByteArray("zed:x:5:5::/:/bin/sh\n")
                             : source == "group" ? QByteArray("zed:x:5:\n")
                                                 : QByteArray("/dev/sdz9 /z ext3 defaults 0 0\n");
    // Writes the file or reinstalls the fake program, so calling it again with other content
    // simulates a change on the system between reads.
    const auto prepare = [&](const QByteArray &content) {
        if (source == "blkid")
            return m_fixture->fakeProgram("blkid", printing(content));
        return m_fixture->writeFile(logicalPath(source), content);
    };
    QVERIFY(prepare(before));

    BufferData buffer;
    const QStringList first = readSource(buffer, source);
    // With an empty first result the later comparisons would also hold for a cache that had read
    // nothing.
    QVERIFY(!first.isEmpty());
    QVERIFY(prepare(after));
    // The other sources do not disturb the cached one.
    for (const QString &other : QStringList{"fstab", "mtab", "passwd", "group", "blkid"}) {
        // Only the tested source was prepared, so these reads fail. Neither the reads nor their
        // failures may drop the cached result.
        if (other != source)
            readSource(buffer, other);
    }
    QCOMPARE(readSource(buffer, source), first);
    QCOMPARE(readSource(buffer, source), first);
    // The call log proves that blkid was not started again; equal output alone would not.
    if (source == "blkid")
        QCOMPARE(m_fixture->calls("blkid").size(), 1);

    buffer.clear();
    const QStringList fresh = readSource(buffer, source);
    // Guards against a clear() that keeps the old content, and the next read checks that the fresh
    // content is cached in turn.
    QVERIFY(fresh != first);
    QCOMPARE(readSource(buffer, source), fresh);
    if (source == "blkid") {
        // The log still holds the call from before clear(), hence two. An empty argument list
        // means that blkid is asked about the whole system.
        QCOMPARE(m_fixture->calls("blkid").size(), 2);
        QCOMPARE(m_fixture->calls("blkid").last(), QStringList());
    }
}

void TestBufferData::missingFile_data()
{
    QTest::addColumn<QString>("source");

    QTest::newRow("a missing fstab") << "fstab";
    QTest::newRow("a missing mtab") << "mtab";
    QTest::newRow("a missing passwd") << "passwd";
    QTest::newRow("a missing group") << "group";
}

// A failed read is cached like a successful one: the list stays empty and the message is not
// repeated until clear().
void TestBufferData::missingFile()
{
    QFETCH(QString, source);

    BufferData buffer;
    QSignalSpy errors(&buffer, &BufferData::error);
    QVERIFY(readSource(buffer, source).isEmpty());
    // The message is emitted during the read itself, so the spy can be checked without running an
    // event loop.
    QCOMPARE(errors.size(), 1);
    // The message names the logical path, whatever the root.
    QCOMPARE(errors.first().first().toString(),
             QStringLiteral("File %1 can not be open").arg(logicalPath(source)));

    // Later reads are silent, even once the file is there.
    QVERIFY(m_fixture->writeFile(logicalPath(source), source == "passwd"  ? passwdText
                                                      : source == "group" ? groupText
                                                                          : fstabText));
    // The file now exists, and an empty result shows that the failure was remembered and no second
    // attempt was made.
    QVERIFY(readSource(buffer, source).isEmpty());
    QCOMPARE(errors.size(), 1);

    // Clearing must reset the remembered failure as well, or a long-lived buffer would not see a
    // file that appears later.
    buffer.clear();
    QVERIFY(!readSource(buffer, source).isEmpty());
    QCOMPARE(errors.size(), 1);
}

// The kernel's table replaces /etc/mtab only when that path does not exist. A link without a
// target or a file without read permission is an error, reported under the name /etc/mtab.
void TestBufferData::mountTableFallback_data()
{
    QTest::addColumn<QString>("mtab");
    QTest::addColumn<bool>("kernelTable");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QStringList>("messages");

    // The two tables name different devices, /dev/vda and /dev/sda1, so the records show which one
    // was read.
    const QStringList kernelRecords{"/dev/vda / ext4 rw,usrquota 0 0"};
    const QStringList mtabRecords{"/dev/sda1 / ext4 rw 0 0"};
    const QStringList openFailure{"File /etc/mtab can not be open"};
    QTest::newRow("without /etc/mtab the kernel's table is read")
        << "missing" << true << kernelRecords << QStringList();
    QTest::newRow("an existing /etc/mtab is read instead of the kernel's table")
        << "file" << true << mtabRecords << QStringList();
    QTest::newRow("without either table the message names /etc/mtab")
        << "missing" << false << QStringList() << openFailure;
    // The link names a table that is not there: /etc/mtab exists but cannot be read.
    QTest::newRow("a dangling /etc/mtab link fails without falling back")
        << "dangling link" << true << QStringList() << openFailure;
    QTest::newRow("an unreadable /etc/mtab fails without falling back")
        << "unreadable" << true << QStringList() << openFailure;
}

void TestBufferData::mountTableFallback()
{
    QFETCH(QString, mtab);
    QFETCH(bool, kernelTable);
    QFETCH(QStringList, records);
    QFETCH(QStringList, messages);

    // The file mode does not stop root from reading, so the row could not produce its open failure
    // and is skipped.
    if (mtab == "unreadable" && ::geteuid() == 0)
        QSKIP("root reads a file without read permission");
    if (kernelTable)
        QVERIFY(m_fixture->writeFile("/proc/self/mounts", "/dev/vda / ext4 rw,usrquota 0 0\n"));
    // Mode 0 leaves the file in place but closes it to its owner, which separates a file that
    // cannot be read from one that is missing.
    if (mtab == "file" || mtab == "unreadable")
        QVERIFY(m_fixture->writeFile("/etc/mtab", "/dev/sda1 / ext4 rw 0 0\n",
                                     mtab == "file" ? 0644 : 0));
    // The target is not created, so the link dangles. /etc has to be made by hand because no file
    // has been written there in this row.
    if (mtab == "dangling link") {
        QVERIFY(m_fixture->makeDirectory("/etc"));
        QVERIFY(QFile::link(m_fixture->path("/etc/mtab.gone"), m_fixture->path("/etc/mtab")));
    }

    BufferData buffer;
    QSignalSpy errors(&buffer, &BufferData::error);
    QStringList read;
    for (const MountRecord &record : buffer.mtab()) {
        read << QStringLiteral("%1 %2 %3 %4 %5 %6")
                    .arg(record.fsName, record.dir, record.type, record.options)
                    .arg(record.freq)
                    .arg(record.passNo);
    }
    QCOMPARE(read, records);
    // Comparing the collected texts as a list checks the number of messages together with their
    // wording.
    QStringList emitted;
    for (const QList<QVariant> &arguments : errors)
        emitted << arguments.first().toString();
    QCOMPARE(emitted, messages);
}

// The lines are the output split at newlines with empty parts kept, so "a\n\nb\n" gives a, an
// empty line, b and a last empty line.
void TestBufferData::blkidLines_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("readsInput");

    QTest::newRow("a final newline gives a last empty line")
        << QByteArray("/dev/sda1: UUID=\"a\" TYPE=\"ext4\"\n/dev/sdb1: TYPE=\"swap\"\n") << 0
        << QStringList{"/dev/sda1: UUID=\"a\" TYPE=\"ext4\"", "/dev/sdb1: TYPE=\"swap\"", ""}
        << false;
    // One empty line means that blkid ran and printed nothing. A blkid that fails to run gives an
    // empty list instead, as blkidFailures() expects.
    QTest::newRow("empty output gives one empty line")
        << QByteArray() << 0 << QStringList{""} << false;
    QTest::newRow("output without a final newline")
        << QByteArray("/dev/sda1: TYPE=\"ext4\"") << 0 << QStringList{"/dev/sda1: TYPE=\"ext4\""}
        << false;
    QTest::newRow("empty lines inside are kept")
        << QByteArray("a\n\nb\n") << 0 << QStringList{"a", "", "b", ""} << false;
    // blkid exits with 2 when it finds nothing; the code is not looked at.
    QTest::newRow("the exit code is ignored")
        << QByteArray("/dev/sdc1: TYPE=\"xfs\"\n") << 2
        << QStringList{"/dev/sdc1: TYPE=\"xfs\"", ""} << false;
    // A tool that waits for input sees its end at once instead of waiting.
    QTest::newRow("a blkid that reads its input gets none")
        << QByteArray("/dev/sda1: TYPE=\"ext4\"\n") << 0
        << QStringList{"/dev/sda1: TYPE=\"ext4\"", ""} << true;
}

void TestBufferData::blkidLines()
{
    QFETCH(QByteArray, output);
    QFETCH(int, exitCode);
    QFETCH(QStringList, lines);
    QFETCH(bool, readsInput);

    FakeProgramBehaviour behaviour;
    behaviour.standardOutput = output;
    // Text on standard error must appear neither among the lines nor as an error message.
    behaviour.standardError = "blkid: some warning\n";
    behaviour.exitCode = exitCode;
    // cat returns once its input ends, so an input left open would hold the program until the wait
    // runs out.
    if (readsInput)
        behaviour.extraShell = "cat > /dev/null";
    QVERIFY(m_fixture->fakeProgram("blkid", behaviour));
    BufferData buffer;
    QSignalSpy errors(&buffer, &BufferData::error);
    QCOMPARE(buffer.blkid(), lines);
    QCOMPARE(errors.size(), 0);
}

void TestBufferData::blkidFailures_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("message");

    QTest::newRow("a blkid that cannot start") << false << "Process blkid can not started";
    QTest::newRow("a blkid that does not finish in time")
        << true << "Process blkid can not finished";
}

// Covers a program that is absent and one that outlasts the wait. Both give an empty list and one
// message, and the second read neither retries nor reports again.
void TestBufferData::blkidFailures()
{
    QFETCH(bool, installed);
    QFETCH(QString, message);

    if (installed) {
        FakeProgramBehaviour behaviour;
        behaviour.standardOutput = "/dev/sda1: TYPE=\"ext4\"\n";
        // The program sleeps for 3000 ms against a wait of 300 ms, so it is still running when the
        // wait ends. The wide gap keeps the outcome the same on a slow machine.
        behaviour.sleepMs = 3000;
        QVERIFY(m_fixture->fakeProgram("blkid", behaviour));
        SystemRoot::setWaitCap(300);
    }
    BufferData buffer;
    QSignalSpy errors(&buffer, &BufferData::error);
    QCOMPARE(buffer.blkid(), QStringList());
    // Asking again must use the remembered failure; a retry would cost another full wait and add a
    // second message.
    QCOMPARE(buffer.blkid(), QStringList());
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().first().toString(), message);
    // Checked only where the fake exists, since a program that did not start has no call to log.
    if (installed)
        QCOMPARE(m_fixture->calls("blkid").size(), 1);
}

OVK_TEST_GUILESS_MAIN(TestBufferData)
#include "tst_bufferdata.moc"
