// Reading and rewriting configuration files line by line, and the atomic writer under it.
#include <ovk/atomicfilewriter.h>
#include <ovk/regexphandler.h>
#include <ovktest/systemrootfixture.h>
#include <ovktest/testmain.h>

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Replaces each offered line by `replacement` (or refuses it) and records what it was offered.
class ScriptedHandler : public RegExpHandler
{
public:
    // The base class gets the pattern. The other four arguments fix every answer in advance: what
    // an offered line becomes, whether it is accepted, which tail is supplied and whether that
    // tail counts.
    ScriptedHandler(const QString &pattern, const QByteArray &replacement, bool accept,
                    const QByteArray &tail, bool finalResult)
        : RegExpHandler(pattern)
        , m_replacement(replacement)
        , m_accept(accept)
        , m_tail(tail)
        , m_finalResult(finalResult)
    {}

    // The line is recorded before the decision, so refused lines show up in `offered` too. `*line`
    // is overwritten on acceptance alone; after a refusal the caller still holds the line as it
    // came.
    bool handleRegExp(QByteArray *line) override
    {
        offered.append(*line);
        // Relies on the caller having just matched the line with `regExp`, since no match is made
        // here. A pattern without a group, such as "^B=", gives an empty string, so `captures` and
        // `offered` keep the same length.
        captures.append(regExp.cap(1));
        if (!m_accept)
            return false;
        *line = m_replacement;
        return true;
    }

    // The tail is filled in even when the result is false. That lets a test show that the return
    // value decides about appending, and not an empty tail.
    bool finalHandleRegExp(QByteArray *tail) override
    {
        // The count lets tests demand one final call per pass, including passes over an empty
        // file.
        ++finalCalls;
        *tail = m_tail;
        return m_finalResult;
    }

    // Holds the bytes as they were offered, before any replacement is stored in the line.
    QList<QByteArray> offered;
    QStringList captures;
    int finalCalls = 0;

private:
    QByteArray m_replacement;
    bool m_accept;
    QByteArray m_tail;
    bool m_finalResult;
};

// A logical path: it is what RegExpHandler is given and what its messages must quote. Direct file
// calls such as stat need the real name from fixture.path() instead.
const QString configPath = QStringLiteral("/etc/test.conf");

} // namespace

// Qt Test runs a slot once per row of the `_data` slot that shares its name, or once if there is
// none. Each test creates its own SystemRootFixture, so no test builds on files set up by another.
class TestRegExpHandler : public QObject
{
    Q_OBJECT
private slots:
    void rewrite_data();
    void rewrite();
    void readOffersTheSameLines_data();
    void readOffersTheSameLines();
    void failuresAreReportedWithTheLogicalPath_data();
    void failuresAreReportedWithTheLogicalPath();
    void messagesAreAppendedNeverReplaced();
    void modeAndOwnerAreKept();
    void symbolicLinkTargetIsRewrittenAndTheLinkKept();
    void unchangedContentIsNotWritten();
    void failedWriteLeavesTheOriginal_data();
    void failedWriteLeavesTheOriginal();
    void writerUsesTheGivenTemporaryName();
};

// `replacement`, `accept`, `tail` and `finalResult` script the handler, while `appendTail` is the
// argument of the rewrite itself. An empty `message` demands that nothing at all was reported.
void TestRegExpHandler::rewrite_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QByteArray>("replacement");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<bool>("finalResult");
    QTest::addColumn<bool>("appendTail");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QString>("message");

    // The handler returns "B=5" without a line end, and the rewrite puts the "\n" back. The two
    // blanks before "C=3" show that lines without a match are not trimmed.
    QTest::newRow("a matching line is replaced, others kept byte for byte")
        << QByteArray("A=1\nB=2\n  C=3\n") << "^B=(\\d+)" << QByteArray("B=5") << true
        << QByteArray() << false << false << QByteArray("A=1\nB=5\n  C=3\n") << QString();
    // The pattern would match all three lines, so it is the comment rule that protects the first
    // two. A "#" after leading blanks counts as a comment as well.
    QTest::newRow("comments are never offered, even when they match")
        << QByteArray("#B=1\n   # B=1\nB=2\n") << "^.*B=(\\d+)" << QByteArray("B=9") << true
        << QByteArray() << false << false << QByteArray("#B=1\n   # B=1\nB=9\n") << QString();
    // The pattern has no "^". It is found at index 1 in " B=1" and "xB=1" and at index 0 in "B=1",
    // and just the last of these is rewritten.
    QTest::newRow("a match must start at column 0")
        << QByteArray(" B=1\nxB=1\nB=1\n") << "B=(\\d+)" << QByteArray("B=0") << true
        << QByteArray() << false << false << QByteArray(" B=1\nxB=1\nB=0\n") << QString();
    // The replacement stands for the whole line. The three blanks, taken in by "\\s*$", disappear
    // with the old text, and the result is "B=2\n".
    QTest::newRow("trailing blanks are part of the offered line")
        << QByteArray("B=1   \n") << "^B=(\\d+)\\s*$" << QByteArray("B=2") << true << QByteArray()
        << false << false << QByteArray("B=2\n") << QString();
    QTest::newRow("no final line end stays without one")
        << QByteArray("A=1\nB=2") << "^B=" << QByteArray("B=3") << true << QByteArray() << false
        << false << QByteArray("A=1\nB=3") << QString();
    // Lines are split at "\n" alone, so the handler is offered "A=1\r" and has to return the "\r"
    // itself. With "A=7" as replacement, this line would lose its carriage return while the next
    // one kept it.
    QTest::newRow("carriage returns stay part of their line")
        << QByteArray("A=1\r\nB=2\r\n") << "^A=" << QByteArray("A=7\r") << true << QByteArray()
        << false << false << QByteArray("A=7\r\nB=2\r\n") << QString();
    // A handler cannot delete a line this way: the "\n" stays, and the file still has two lines.
    QTest::newRow("an empty replacement leaves an empty line")
        << QByteArray("A=1\nB=2\n") << "^A=" << QByteArray() << true << QByteArray() << false
        << false << QByteArray("\nB=2\n") << QString();
    QTest::newRow("a refused line is kept with a warning naming it")
        << QByteArray("A=1\nB=2\n") << "^B=" << QByteArray("x") << false << QByteArray() << false
        << false << QByteArray("A=1\nB=2\n")
        << "Line 2 of file \"/etc/test.conf\" was left unchanged";
    // Appending directly would give "A=1B=2", so a "\n" has to go in between. "^Z=" matches no
    // line in this and the following rows, which leaves the tail as the one possible change.
    QTest::newRow("a tail is appended after a missing final line end")
        << QByteArray("A=1") << "^Z=" << QByteArray() << true << QByteArray("B=2\n") << true << true
        << QByteArray("A=1\nB=2\n") << QString();
    // Nothing is added after the tail: without a line end of its own, it leaves the file without
    // one.
    QTest::newRow("a tail is appended verbatim after a final line end")
        << QByteArray("A=1\n") << "^Z=" << QByteArray() << true << QByteArray("B=2") << true << true
        << QByteArray("A=1\nB=2") << QString();
    // Empty content does not end in "\n" either, but it must not be treated like "A=1" above, or
    // the file would start with a blank line.
    QTest::newRow("a tail goes into an empty file without a line end before it")
        << QByteArray() << "^Z=" << QByteArray() << true << QByteArray("B=2\n") << true << true
        << QByteArray("B=2\n") << QString();
    // Both switches are on here. Adding the separator without looking at the tail would turn "A=1"
    // into "A=1\n".
    QTest::newRow("an empty tail changes nothing")
        << QByteArray("A=1") << "^Z=" << QByteArray() << true << QByteArray() << true << true
        << QByteArray("A=1") << QString();
    // This row and the next switch off one condition each, `finalResult` here and `appendTail`
    // there. Together they show that both must be true before a tail is written.
    QTest::newRow("a tail is not appended when the final handler says false")
        << QByteArray("A=1\n") << "^Z=" << QByteArray() << true << QByteArray("B=2\n") << false
        << true << QByteArray("A=1\n") << QString();
    QTest::newRow("a tail is not appended when appending is off")
        << QByteArray("A=1\n") << "^Z=" << QByteArray() << true << QByteArray("B=2\n") << true
        << false << QByteArray("A=1\n") << QString();
}

// `actualMessage` starts out empty because the rewrite adds to the string it is given.
void TestRegExpHandler::rewrite()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, pattern);
    QFETCH(QByteArray, replacement);
    QFETCH(bool, accept);
    QFETCH(QByteArray, tail);
    QFETCH(bool, finalResult);
    QFETCH(bool, appendTail);
    QFETCH(QByteArray, after);
    QFETCH(QString, message);

    SystemRootFixture fixture;
    QVERIFY(fixture.writeFile(configPath, before));
    ScriptedHandler handler(pattern, replacement, accept, tail, finalResult);
    QString actualMessage;
    QVERIFY(
        RegExpHandler::rewriteSystemConfigureFile(configPath, handler, actualMessage, appendTail));
    QCOMPARE(fixture.readFile(configPath), after);
    QCOMPARE(actualMessage, message);
    // Holds for rows with `appendTail` off as well: the final handler is called even when its tail
    // cannot be used.
    QCOMPARE(handler.finalCalls, 1);
}

void TestRegExpHandler::readOffersTheSameLines_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QList<QByteArray>>("offered");
    QTest::addColumn<QStringList>("captures");

    // The two blanks after "deny=3" belong to the expected bytes, while the "\n" does not.
    QTest::newRow("every matching line, untrimmed, without its line end")
        << QByteArray("auth required pam_tally.so deny=3  \n#auth pam_tally.so\nother\n")
        << "^auth\\s+\\S+\\s+(pam_tally\\.so)"
        << QList<QByteArray>{"auth required pam_tally.so deny=3  "} << QStringList{"pam_tally.so"};
    // The second line has no line end and must be offered all the same.
    QTest::newRow("two matching lines in file order")
        << QByteArray("K=1\nK=2") << "^K=(\\d)" << QList<QByteArray>{"K=1", "K=2"}
        << QStringList{"1", "2"};
    // The handler receives raw bytes, but the capture is decoded text: the two bytes c3 a9 become
    // one "é", so five bytes give three characters. The expected value is decoded as UTF-8, so the
    // row relies on that being the local encoding.
    QTest::newRow("local 8-bit text is matched as text")
        << QByteArray("N=\xc3\xa9t\xc3\xa9\n") << "^N=(.+)$"
        << QList<QByteArray>{QByteArray("N=\xc3\xa9t\xc3\xa9")}
        << QStringList{QString::fromUtf8("été")};
}

void TestRegExpHandler::readOffersTheSameLines()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, pattern);
    QFETCH(QList<QByteArray>, offered);
    QFETCH(QStringList, captures);

    SystemRootFixture fixture;
    QVERIFY(fixture.writeFile(configPath, content));
    // This handler accepts every line, changes it and supplies a tail. A rewrite would alter the
    // file with these answers, so unchanged content at the end shows that a read ignores them.
    ScriptedHandler handler(pattern, "changed", true, "tail", true);
    QString message;
    QVERIFY(RegExpHandler::readSystemConfigureFile(configPath, handler, message));
    QCOMPARE(handler.offered, offered);
    QCOMPARE(handler.captures, captures);
    QCOMPARE(handler.finalCalls, 1);
    QVERIFY(message.isEmpty());
    // A read never writes.
    QCOMPARE(fixture.readFile(configPath), content);
}

// `messageStart` stops after ": " because the system's reason follows, and its wording is not
// fixed here.
void TestRegExpHandler::failuresAreReportedWithTheLogicalPath_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("rewrite");
    QTest::addColumn<QString>("messageStart");

    QTest::newRow("reading a missing file fails")
        << "missing" << false << "Unable to read file \"/etc/test.conf\": ";
    // The handler also offers "tail\n" with appending on. If a missing file were treated as an
    // empty one, a new file holding just the tail would appear.
    QTest::newRow("rewriting a missing file fails and does not create it")
        << "missing" << true << "Unable to read file \"/etc/test.conf\": ";
    QTest::newRow("reading a directory fails")
        << "directory" << false << "Unable to read file \"/etc/test.conf\": ";
    QTest::newRow("rewriting a directory fails")
        << "directory" << true << "Unable to read file \"/etc/test.conf\": ";
}

void TestRegExpHandler::failuresAreReportedWithTheLogicalPath()
{
    QFETCH(QString, setup);
    QFETCH(bool, rewrite);
    QFETCH(QString, messageStart);

    SystemRootFixture fixture;
    // The directory exists in all rows, so in the "missing" rows it is the file alone that is
    // absent.
    QVERIFY(fixture.makeDirectory("/etc"));
    if (setup == QLatin1String("directory"))
        QVERIFY(fixture.makeDirectory(configPath));
    ScriptedHandler handler("^A", "B", true, "tail\n", true);
    QString message;
    const bool result
        = rewrite ? RegExpHandler::rewriteSystemConfigureFile(configPath, handler, message, true)
                  : RegExpHandler::readSystemConfigureFile(configPath, handler, message);
    QVERIFY(!result);
    QVERIFY2(message.startsWith(messageStart), qPrintable(message));
    // The prefix is not enough; some reason must come after it.
    QVERIFY(message.size() > messageStart.size());
    if (setup == QLatin1String("missing"))
        QVERIFY(!fixture.exists(configPath));
}

// One string passes through two calls: a rewrite that succeeds with a warning and a read that
// fails. Both must add to it and keep the text that was already there.
void TestRegExpHandler::messagesAreAppendedNeverReplaced()
{
    SystemRootFixture fixture;
    QVERIFY(fixture.writeFile(configPath, "A=1\n"));
    QString message = QStringLiteral("earlier");
    ScriptedHandler refusing("^A", "", false, "", false);
    QVERIFY(RegExpHandler::rewriteSystemConfigureFile(configPath, refusing, message, false));
    ScriptedHandler reader("^A", "", true, "", false);
    QVERIFY(!RegExpHandler::readSystemConfigureFile("/etc/missing.conf", reader, message));
    const QStringList lines = message.split('\n');
    // Three parts mean that one "\n" separates the entries and that none trails the last, which
    // would give a fourth, empty part.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), QStringLiteral("earlier"));
    QCOMPARE(lines.at(1), QStringLiteral("Line 1 of file \"/etc/test.conf\" was left unchanged"));
    QVERIFY(lines.at(2).startsWith("Unable to read file \"/etc/missing.conf\": "));
}

void TestRegExpHandler::modeAndOwnerAreKept()
{
    SystemRootFixture fixture;
    // With the common umask 022 a new file would get 0644, so finding 0640 afterwards means the
    // mode was carried over to the replacement.
    QVERIFY(fixture.writeFile(configPath, "A=1\n", 0640));
    // The system calls below know nothing of the fixture, so they need the real path in the file
    // system's encoding.
    const QByteArray real = QFile::encodeName(fixture.path(configPath));
    // Another owner, when the test may give one.
    const bool canChown = geteuid() == 0;
    // Ordinarily just root may give a file to another user. For other users the owner checks are
    // left out, while the mode and content checks still run. The ids are plain numbers and need no
    // account behind them.
    if (canChown)
        QCOMPARE(::chown(real.constData(), 12345, 54321), 0);
    ScriptedHandler handler("^A=", "A=2", true, "", false);
    QString message;
    QVERIFY(RegExpHandler::rewriteSystemConfigureFile(configPath, handler, message, false));
    QCOMPARE(fixture.readFile(configPath), QByteArray("A=2\n"));
    struct stat after;
    QCOMPARE(::stat(real.constData(), &after), 0);
    // st_mode also carries the file type; the mask keeps the permission bits together with setuid,
    // setgid and sticky.
    QCOMPARE(int(after.st_mode & 07777), 0640);
    if (canChown) {
        QCOMPARE(int(after.st_uid), 12345);
        QCOMPARE(int(after.st_gid), 54321);
    }
    // No temporary file is left beside the target.
    QCOMPARE(QDir(fixture.path("/etc"))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"test.conf"});
}

// Renaming a new file over the link's own path would replace the link with a regular file and
// leave the real file at "A=1". The rewrite therefore has to work on the link's target.
void TestRegExpHandler::symbolicLinkTargetIsRewrittenAndTheLinkKept()
{
    SystemRootFixture fixture;
    QVERIFY(fixture.writeFile("/usr/share/real.conf", "A=1\n", 0600));
    QVERIFY(fixture.makeDirectory("/etc"));
    // The first argument is the target. It must be a real path, because the system follows the
    // link without regard to the fixture's root.
    QVERIFY(QFile::link(fixture.path("/usr/share/real.conf"), fixture.path(configPath)));
    ScriptedHandler handler("^A=", "A=2", true, "", false);
    QString message;
    QVERIFY(RegExpHandler::rewriteSystemConfigureFile(configPath, handler, message, false));
    QVERIFY(QFileInfo(fixture.path(configPath)).isSymLink());
    QCOMPARE(fixture.readFile("/usr/share/real.conf"), QByteArray("A=2\n"));
    struct stat after;
    QCOMPARE(::stat(QFile::encodeName(fixture.path("/usr/share/real.conf")).constData(), &after),
             0);
    QCOMPARE(int(after.st_mode & 07777), 0600);
}

// Without a final line end, with appending on and an empty tail, the new content must equal the
// old byte for byte, and then no write may happen at all.
void TestRegExpHandler::unchangedContentIsNotWritten()
{
    SystemRootFixture fixture;
    QVERIFY(fixture.writeFile(configPath, "A=1\nB=2"));
    const QByteArray real = QFile::encodeName(fixture.path(configPath));
    struct stat before;
    QCOMPARE(::stat(real.constData(), &before), 0);
    // The handler gives every line back as it was.
    ScriptedHandler handler("^A=1$", "A=1", true, "", true);
    QString message;
    // Lets the clock move on. A write within the same timestamp step would leave the modification
    // time equal and go unnoticed.
    QTest::qWait(20);
    QVERIFY(RegExpHandler::rewriteSystemConfigureFile(configPath, handler, message, true));
    struct stat after;
    QCOMPARE(::stat(real.constData(), &after), 0);
    // A file renamed into place would bring another inode number, and a write into the existing
    // file would change its modification time. Both are compared so that either kind of write is
    // caught.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

void TestRegExpHandler::failedWriteLeavesTheOriginal_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("a write failure after the temporary file was written") << "injected";
    QTest::newRow("a directory that does not accept new files") << "read-only directory";
}

void TestRegExpHandler::failedWriteLeavesTheOriginal()
{
    QFETCH(QString, failure);
    SystemRootFixture fixture;
    const QByteArray original("A=1\nkeep me\n");
    QVERIFY(fixture.writeFile(configPath, original, 0644));
    const QString directory = fixture.path("/etc");
    if (failure == QLatin1String("injected")) {
        // Arms the failure for the rewrite below, so it has to come before that call.
        AtomicFileWriter::failNextWriteForTesting(QStringLiteral("No space left on device"));
    } else {
        if (geteuid() == 0)
            QSKIP("root writes into read-only directories");
        // Read and execute without write: "test.conf" can still be found and read, but no
        // temporary file can be created beside it.
        QVERIFY(QFile::setPermissions(directory, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    ScriptedHandler handler("^A=", "A=2", true, "", false);
    QString message;
    const bool result
        = RegExpHandler::rewriteSystemConfigureFile(configPath, handler, message, false);
    // Runs before the first check, since a failed QVERIFY leaves the function at once and the
    // directory would stay read-only, its contents impossible to delete. That is why the outcome
    // is kept in `result` first.
    QFile::setPermissions(directory,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(!result);
    QVERIFY2(message.startsWith("Unable to write file \"/etc/test.conf\": "), qPrintable(message));
    QCOMPARE(fixture.readFile(configPath), original);
    // A single entry means that the failed attempt left no temporary file behind.
    QCOMPARE(QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"test.conf"});
}

// Calls the writer directly, with real paths from the fixture. The three stages build on each
// other: a blocked temporary name, a success, then a failure at the last step.
void TestRegExpHandler::writerUsesTheGivenTemporaryName()
{
    SystemRootFixture fixture;
    QVERIFY(fixture.writeFile("/etc/fstab", "old\n", 0644));
    QString error;
    // A directory where the temporary file should go: the write fails, the target stays.
    QVERIFY(fixture.makeDirectory("/etc/fstab.new"));
    AtomicFileWriter::Step step = AtomicFileWriter::Step::None;
    QVERIFY(!AtomicFileWriter::write(fixture.path("/etc/fstab"), "new\n", &error, 0644,
                                     fixture.path("/etc/fstab.new"), &step));
    QVERIFY(!error.isEmpty());
    // `step` tells how far the write came. It stopped at the temporary file, so the target was not
    // touched, and the directory in the way is not removed either.
    QCOMPARE(step, AtomicFileWriter::Step::TemporaryFile);
    QCOMPARE(fixture.readFile("/etc/fstab"), QByteArray("old\n"));
    QVERIFY(QFileInfo(fixture.path("/etc/fstab.new")).isDir());

    QVERIFY(fixture.remove("/etc/fstab.new"));
    QVERIFY(AtomicFileWriter::write(fixture.path("/etc/fstab"), "new\n", &error, 0644,
                                    fixture.path("/etc/fstab.new"), &step));
    QCOMPARE(fixture.readFile("/etc/fstab"), QByteArray("new\n"));
    // `step` still held TemporaryFile from the first call, so a success has to reset it.
    QCOMPARE(step, AtomicFileWriter::Step::None);
    QVERIFY(!fixture.exists("/etc/fstab.new"));

    // A leftover temporary name that is a hard link to the target is not written through.
    QCOMPARE(::link(QFile::encodeName(fixture.path("/etc/fstab")).constData(),
                    QFile::encodeName(fixture.path("/etc/fstab.new")).constData()),
             0);
    AtomicFileWriter::failNextWriteForTesting(QStringLiteral("Input/output error"));
    QVERIFY(!AtomicFileWriter::write(fixture.path("/etc/fstab"), "newer\n", &error, 0644,
                                     fixture.path("/etc/fstab.new"), &step));
    // The temporary file was written; putting it in place failed.
    QCOMPARE(step, AtomicFileWriter::Step::Replace);
    QCOMPARE(fixture.readFile("/etc/fstab"), QByteArray("new\n"));
    // The hard link existed before the call, yet the name is gone after the failure. "/etc/fstab"
    // still reads "new\n"; writing through the shared inode would have made it "newer\n".
    QVERIFY(!fixture.exists("/etc/fstab.new"));
}

OVK_TEST_GUILESS_MAIN(TestRegExpHandler)
#include "tst_regexphandler.moc"
