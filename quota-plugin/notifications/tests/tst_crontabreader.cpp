// Tests of the cron schedule file reader and writer and of the schedule texts.
#include "crontabreader.h"

#include <ovk/atomicfilewriter.h>
#include <ovktest/filestamp.h>
#include <ovktest/systemrootfixture.h>
#include <ovktest/testmain.h>

#include <QSignalSpy>

#include <sys/stat.h>
#include <sys/types.h>

// Runs data-driven tests of CrontabReader and the schedule functions, from splitting a single line
// up to rewriting a whole file. A method ending in _data fills a table, and the test of the same
// name runs once per row. File tests set up a SystemRootFixture first, then a reader and a spy on
// its error signal, so that result, bytes and messages can be checked together. The writer tests
// build their records with the parser, so a broken parser shows up there as well. Declaring the
// metatype lets CrontabLine be the type of a table column.
Q_DECLARE_METATYPE(CrontabLine)

namespace {

// This is the logical path, which the reader takes as it stands; checks that touch the file
// directly must go through root.path(cronPath) to find it inside the fixture.
const QString cronPath = QStringLiteral("/etc/cron.d/warnquota");

// Stores the texts exactly as given, without trimming, so a row can expect blanks or tabs inside a
// field.
CrontabLine line(const QString &minute, const QString &hour, const QString &dayOfMonth,
                 const QString &month, const QString &dayOfWeek, const QString &user,
                 const QString &command, const QString &comment = QString())
{
    CrontabLine result;
    result.minute = minute;
    result.hour = hour;
    result.dayOfMonth = dayOfMonth;
    result.month = month;
    result.dayOfWeek = dayOfWeek;
    result.user = user;
    result.command = command;
    result.comment = comment;
    return result;
}

// A text that is no schedule line becomes an empty record here and is not dropped, so the list
// keeps the length and order of the texts.
QList<CrontabLine> parsed(const QStringList &texts)
{
    QList<CrontabLine> result;
    for (const QString &text : texts)
        result.append(CrontabReader::parseLine(text));
    return result;
}

// Takes the first argument of each recorded emission, so the spied signal must carry its text
// there. Comparing the whole list checks the number and the order of the messages at once.
QStringList messagesOf(const QSignalSpy &spy)
{
    QStringList messages;
    for (const QList<QVariant> &arguments : spy)
        messages.append(arguments.at(0).toString());
    return messages;
}

} // namespace

// Qt Test finds the slots by name through the meta-object, so a test and its _data partner must
// keep matching names; QFETCH fails in a test that has lost its table. As the class with Q_OBJECT
// stands in a .cpp file, the moc include at the end is needed to link.
class TestCrontabReader : public QObject
{
    Q_OBJECT
private slots:
    void parseLine_data();
    void parseLine();
    void formatLine_data();
    void formatLine();
    void readFile_data();
    void readFile();
    void readFailure_data();
    void readFailure();
    void writeFile_data();
    void writeFile();
    void unchangedFileIsNotWritten();
    void binaryFileIsNotRewritten();
    void planWrite_data();
    void planWrite();
    void writeFailure_data();
    void writeFailure();
    void parseSchedule_data();
    void parseSchedule();
    void scheduleValidity_data();
    void scheduleValidity();
};

// The rows pin down what the parser keeps and what it refuses. Blanks before the minute and after
// the command stay, whereas the whole run of hashes before a comment goes. A refused line is
// expected as a default CrontabLine, with every text field empty.
void TestCrontabReader::parseLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<CrontabLine>("expected");

    QTest::newRow("an hourly line reads field by field")
        << "0 */2 * * * root warnquota -u"
        << line("0", "*/2", "*", "*", "*", "root", "warnquota -u");
    QTest::newRow("a daily line reads field by field")
        << "30 6 */3 * * root warnquota -g"
        << line("30", "6", "*/3", "*", "*", "root", "warnquota -g");
    QTest::newRow("a monthly line reads field by field")
        << "15 4 12 */2 * root warnquota -u -g"
        << line("15", "4", "12", "*/2", "*", "root", "warnquota -u -g");
    QTest::newRow("a free schedule with lists and ranges reads as written")
        << "5,35 8-18 * 1-12/3 1-5 root warnquota -u"
        << line("5,35", "8-18", "*", "1-12/3", "1-5", "root", "warnquota -u");
    // The minute is "  30", the command ends at the first hash and keeps its blank as "warnquota
    // -g ", and the comment " nightly" keeps the blank that followed the two hashes.
    QTest::newRow("leading blanks stay in the minute and the comment follows the hash run")
        << "  30 1 * * * root warnquota -g ## nightly"
        << line("  30", "1", "*", "*", "*", "root", "warnquota -g ", " nightly");
    QTest::newRow("an indented line with a tab keeps the tab in the minute")
        << "\t0 1 * * * root warnquota" << line("\t0", "1", "*", "*", "*", "root", "warnquota");
    QTest::newRow("tabs separate the fields")
        << "0\t6\t*/3\t*\t*\troot\twarnquota -u -g"
        << line("0", "6", "*/3", "*", "*", "root", "warnquota -u -g");
    QTest::newRow("trailing blanks belong to the command")
        << "0 1 * * * root warnquota -u   "
        << line("0", "1", "*", "*", "*", "root", "warnquota -u   ");
    QTest::newRow("a task with configuration paths keeps them in the command")
        << "0 1 * * * root warnquota -u -q /etc/qt2 --config=/etc/wq.conf"
        << line("0", "1", "*", "*", "*", "root", "warnquota -u -q /etc/qt2 --config=/etc/wq.conf");
    QTest::newRow("a comment right after the command")
        << "0 1 * * * root warnquota#x" << line("0", "1", "*", "*", "*", "root", "warnquota", "x");
    // The line parser takes MON as a day of the week, while parseSchedule and isValidCronSchedule
    // refuse it, so a line that parses need not hold a valid schedule.
    QTest::newRow("capital day names match the time field class")
        << "0 1 * * MON root warnquota" << line("0", "1", "*", "*", "MON", "root", "warnquota");
    QTest::newRow("a comment line is no schedule line")
        << "# m h dom mon dow user command" << CrontabLine();
    QTest::newRow("a variable line is no schedule line") << "MAILTO=root" << CrontabLine();
    QTest::newRow("an at-style entry is no schedule line")
        << "@daily root warnquota" << CrontabLine();
    QTest::newRow("a lower-case day name is no schedule line")
        << "0 1 * * mon root warnquota" << CrontabLine();
    QTest::newRow("a user name with a dash is no schedule line")
        << "0 1 * * * www-data warnquota" << CrontabLine();
    QTest::newRow("a line without a command is no schedule line")
        << "0 1 * * * root" << CrontabLine();
    QTest::newRow("an empty line is no schedule line") << "" << CrontabLine();
}

// Comparing field by field, not with one operator==, makes a failing row name the field that
// differs.
void TestCrontabReader::parseLine()
{
    QFETCH(QString, text);
    QFETCH(CrontabLine, expected);
    const CrontabLine actual = CrontabReader::parseLine(text);
    QCOMPARE(actual.minute, expected.minute);
    QCOMPARE(actual.hour, expected.hour);
    QCOMPARE(actual.dayOfMonth, expected.dayOfMonth);
    QCOMPARE(actual.month, expected.month);
    QCOMPARE(actual.dayOfWeek, expected.dayOfWeek);
    QCOMPARE(actual.user, expected.user);
    QCOMPARE(actual.command, expected.command);
    QCOMPARE(actual.comment, expected.comment);
}

void TestCrontabReader::formatLine_data()
{
    QTest::addColumn<CrontabLine>("record");
    QTest::addColumn<QString>("expected");

    QTest::newRow("the seven fields joined by blanks")
        << line("0", "*/2", "*", "*", "*", "root", "warnquota -u")
        << "0 */2 * * * root warnquota -u";
    QTest::newRow("a comment follows after a blank and a hash")
        << line("0", "1", "*", "*", "*", "root", "warnquota", "note")
        << "0 1 * * * root warnquota #note";
    // The command already ends in a blank and the writer adds another before the hash, which gives
    // two; the comment's own leading blank then follows the hash.
    QTest::newRow("nothing is trimmed")
        << line("  30", "1", "*", "*", "*", "root", "warnquota -g ", " nightly")
        << "  30 1 * * * root warnquota -g  # nightly";
    // Seven empty fields need six separators, and an empty comment adds neither a blank nor a
    // hash.
    QTest::newRow("an empty record gives six blanks") << CrontabLine() << "      ";
}

// The check of the way back is skipped for a record without a minute, because its text of six
// blanks is no schedule line.
void TestCrontabReader::formatLine()
{
    QFETCH(CrontabLine, record);
    QFETCH(QString, expected);
    QCOMPARE(CrontabReader::formatLine(record), expected);
    if (!record.minute.isEmpty()) {
        // A written line reads back; a comment gains the blank before its hash in the command.
        CrontabLine back = record;
        // A command "warnquota" with the comment "note" is written as "warnquota #note". The
        // parser ends the command at the hash, so it comes back as "warnquota " with the blank
        // included.
        if (!record.comment.isEmpty())
            back.command += QLatin1Char(' ');
        QVERIFY(CrontabReader::parseLine(expected) == back);
    }
}

// Expected lines are given as formatted text, and an empty message means that no error may be
// emitted. The row with a NUL passes an explicit length, since a QByteArray built from a plain
// char pointer would end at that byte. Its escape is written with three octal digits, so the 0
// after it remains the minute.
void TestCrontabReader::readFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("message");

    QTest::newRow("schedule lines in file order, other lines skipped")
        << QByteArray("# warnquota\nMAILTO=root\n\n0 */2 * * * root warnquota -u\n"
                      "30 6 */3 * * root warnquota -g\n")
        << QStringList{"0 */2 * * * root warnquota -u", "30 6 */3 * * root warnquota -g"}
        << QString();
    QTest::newRow("a CRLF file gives commands without the carriage return")
        << QByteArray("MAILTO=root\r\n0 1 * * * root warnquota -u --config=/etc/wq.conf\r\n\r\n")
        << QStringList{"0 1 * * * root warnquota -u --config=/etc/wq.conf"} << QString();
    QTest::newRow("a last line without a newline is read")
        << QByteArray("0 1 * * * root warnquota") << QStringList{"0 1 * * * root warnquota"}
        << QString();
    // The read says so, and a rewrite is refused, for the lines after it would be lost.
    QTest::newRow("the text ends at the first NUL byte")
        << QByteArray("0 1 * * * root warnquota\n\0000 2 * * * root warnquota -g\n", 52)
        << QStringList{"0 1 * * * root warnquota"}
        << "The file /etc/cron.d/warnquota holds binary data";
    QTest::newRow("an empty file gives no lines") << QByteArray() << QStringList() << QString();
    QTest::newRow("a file holding a single newline gives no lines")
        << QByteArray("\n") << QStringList() << QString();
}

// A file with a NUL byte still counts as Read: the lines before the NUL are returned and one error
// is emitted alongside them, so callers cannot take an error signal to mean that the read gave
// nothing.
void TestCrontabReader::readFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, expected);
    QFETCH(QString, message);
    SystemRootFixture root;
    QVERIFY(root.writeFile(cronPath, content));
    CrontabReader reader(nullptr);
    QSignalSpy errors(&reader, &CrontabReader::error);
    // Starts with a value other than the expected one, so a read that never sets the result fails
    // the test.
    SystemFileReader::Result result = SystemFileReader::Missing;
    const QList<CrontabLine> lines = reader.read(cronPath, &result);
    QCOMPARE(result, SystemFileReader::Read);
    QCOMPARE(errors.count(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QCOMPARE(errors.first().first().toString(), message);
    // QCOMPARE leaves the function on a mismatch, so the loop below cannot index past the end of
    // the expected list.
    QCOMPARE(lines.size(), expected.size());
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(CrontabReader::formatLine(lines.at(i)), expected.at(i));
}

void TestCrontabReader::readFailure_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("expectedResult");

    QTest::newRow("a missing file") << "missing" << int(SystemFileReader::Missing);
    QTest::newRow("a directory in place of the file")
        << "directory" << int(SystemFileReader::Unreadable);
    QTest::newRow("a FIFO in place of the file, without waiting for a writer")
        << "fifo" << int(SystemFileReader::Unreadable);
}

// The directory is always made, so in the "missing" case only the file itself is absent. All three
// kinds give an empty list and the same message; the result value alone tells a missing file from
// an unreadable one.
void TestCrontabReader::readFailure()
{
    QFETCH(QString, kind);
    QFETCH(int, expectedResult);
    SystemRootFixture root;
    QVERIFY(root.makeDirectory(QStringLiteral("/etc/cron.d")));
    if (kind == QLatin1String("directory"))
        QVERIFY(root.makeDirectory(cronPath));
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here.
    // SystemFileReader checks the file type with stat before it opens anything, so the FIFO is
    // turned down without a wait.
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(root.path(cronPath)).constData(), 0644), 0);
    CrontabReader reader(nullptr);
    QSignalSpy errors(&reader, &CrontabReader::error);
    // Read is the one value that none of the rows expects, so a result left unset is noticed.
    SystemFileReader::Result result = SystemFileReader::Read;
    QVERIFY(reader.read(cronPath, &result).isEmpty());
    QCOMPARE(int(result), expectedResult);
    QCOMPARE(messagesOf(errors), QStringList{"Can'n open /etc/cron.d/warnquota file"});
}

// The records are the complete list of schedule lines wanted afterwards, not a list of additions:
// a schedule line of the file that is not among them is replaced or removed. Comments, variables
// and blank lines are not records and stay in place.
void TestCrontabReader::writeFile_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QByteArray>("after");

    // Without records there is no command that needs a search path, so no PATH line appears, and
    // the file holds one newline instead of nothing.
    QTest::newRow("an empty list creates a missing file holding a single newline")
        << false << QByteArray() << QStringList() << QByteArray("\n");
    QTest::newRow("lines are created in list order")
        << false << QByteArray()
        << QStringList{"0 */2 * * * root warnquota -u", "15 4 12 */2 * root warnquota -g"}
        << QByteArray("PATH=/usr/sbin:/usr/bin:/sbin:/bin\n0 */2 * * * root warnquota -u\n15 4 12 "
                      "*/2 * root warnquota -g\n");
    // The backup line is a schedule line too, so it must be in the records to survive. The first
    // task keeps its tab, which shows that a matching line is copied from the file; formatted
    // anew, it would read "0 1". Only the line at 2:30 gives way to the one at 3:00.
    QTest::newRow("a changed line is replaced where it stood, other lines stay byte for byte")
        << true
        << QByteArray("# header\nSHELL=/bin/sh\nMAILTO=root\n0\t1 * * * root warnquota -u\n\n"
                      "5 4 * * * root /usr/bin/backup --all\n30 2 * * * root warnquota -g\n")
        << QStringList{"0\t1 * * * root warnquota -u", "5 4 * * * root /usr/bin/backup --all",
                       "0 3 * * * root warnquota -g"}
        << QByteArray("# header\nSHELL=/bin/sh\nMAILTO=root\nPATH=/usr/sbin:/usr/bin:/sbin:/bin\n"
                      "0\t1 * * * root warnquota -u\n\n"
                      "5 4 * * * root /usr/bin/backup --all\n0 3 * * * root warnquota -g\n");
    // A removal alone also counts as a change, so the PATH line is added before the first
    // remaining task.
    QTest::newRow("a removed line goes and the lines after it keep their bytes")
        << true
        << QByteArray("0\t1 * * * root warnquota -u\n# keep\n0 2 * * * root warnquota -g\n"
                      "  0  3 * * * root warnquota\n")
        << QStringList{"0\t1 * * * root warnquota -u", "  0  3 * * * root warnquota"}
        << QByteArray("PATH=/usr/sbin:/usr/bin:/sbin:/bin\n0\t1 * * * root warnquota -u\n# keep\n"
                      "  0  3 * * * root warnquota\n");
    // The new task goes directly after the last schedule line and so ahead of "# tail", which
    // keeps the tasks together.
    QTest::newRow("a new line follows the last schedule line")
        << true << QByteArray("MAILTO=root\n0 1 * * * root warnquota -u\n# tail\n")
        << QStringList{"0 1 * * * root warnquota -u", "0 */4 * * * root warnquota -g"}
        << QByteArray(
               "MAILTO=root\nPATH=/usr/sbin:/usr/bin:/sbin:/bin\n0 1 * * * root warnquota -u\n"
               "0 */4 * * * root warnquota -g\n# tail\n");
    QTest::newRow("a new line goes to the end of a file without schedule lines")
        << true << QByteArray("# only comments\nMAILTO=root\n")
        << QStringList{"0 */4 * * * root warnquota -u"}
        << QByteArray("# only comments\nMAILTO=root\nPATH=/usr/sbin:/usr/bin:/sbin:/bin\n0 */4 * * "
                      "* root warnquota -u\n");
    // The replaced line and the inserted PATH line both take the file's CRLF, so a rewrite does
    // not mix line ends.
    QTest::newRow("a CRLF file keeps its line ends")
        << true << QByteArray("MAILTO=root\r\n0 1 * * * root warnquota -u\r\n# end\r\n")
        << QStringList{"0 2 * * * root warnquota -u"}
        << QByteArray("MAILTO=root\r\nPATH=/usr/sbin:/usr/bin:/sbin:/bin\r\n0 2 * * * root "
                      "warnquota -u\r\n# end\r\n");
    QTest::newRow("a changed file ends with a newline")
        << true << QByteArray("MAILTO=root\n0 1 * * * root warnquota -u")
        << QStringList{"0 2 * * * root warnquota -u"}
        << QByteArray(
               "MAILTO=root\nPATH=/usr/sbin:/usr/bin:/sbin:/bin\n0 2 * * * root warnquota -u\n");
    // With both tasks gone and nothing else in the file, a single newline is left, the same
    // content that an empty list gives a new file.
    QTest::newRow("removing every line of a file holding nothing else leaves a single newline")
        << true << QByteArray("0 1 * * * root warnquota -u\n0 2 * * * root warnquota -g\n")
        << QStringList() << QByteArray("\n");
    QTest::newRow("removing every schedule line keeps the comments")
        << true << QByteArray("# cron\n0 1 * * * root warnquota -u\nMAILTO=root\n") << QStringList()
        << QByteArray("# cron\nMAILTO=root\n");
}

// An existing file gets mode 0640, which differs from the 0644 of a new file, so a rewrite that
// lost the old mode would be caught. The mask 07777 strips the file type bits from st_mode before
// the comparison. An added PATH line is no schedule line and therefore does not disturb the final
// read.
void TestCrontabReader::writeFile()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, before);
    QFETCH(QStringList, records);
    QFETCH(QByteArray, after);
    SystemRootFixture root;
    QVERIFY(root.makeDirectory(QStringLiteral("/etc/cron.d")));
    if (exists)
        QVERIFY(root.writeFile(cronPath, before, 0640));
    CrontabReader reader(nullptr);
    QSignalSpy errors(&reader, &CrontabReader::error);
    QVERIFY(reader.replaceLines(cronPath, parsed(records)));
    QCOMPARE(errors.count(), 0);
    QCOMPARE(root.readFile(cronPath), after);
    struct stat status;
    QCOMPARE(::stat(QFile::encodeName(root.path(cronPath)).constData(), &status), 0);
    QCOMPARE(int(status.st_mode & 07777), exists ? 0640 : 0644);
    // What was written reads back as the given list.
    QCOMPARE(reader.read(cronPath), parsed(records));
}

// The content has a tab, no PATH line and no final newline, all of which a rewrite could alter.
// Equal bytes alone would not tell an untouched file from one written again with the same text, so
// the stamps are compared too.
void TestCrontabReader::unchangedFileIsNotWritten()
{
    SystemRootFixture root;
    const QByteArray content("# header\n0\t1 * * * root warnquota -u\n30 2 * * * root warnquota");
    QVERIFY(root.writeFile(cronPath, content));
    const FileStamp before = stampOf(root.path(cronPath));
    CrontabReader reader(nullptr);
    QSignalSpy errors(&reader, &CrontabReader::error);
    QVERIFY(reader.write(cronPath, reader.read(cronPath)));
    QCOMPARE(errors.count(), 0);
    QCOMPARE(root.readFile(cronPath), content);
    QVERIFY(stampOf(root.path(cronPath)) == before);
}

// In the steps text, "file N" keeps line N of the old file, "record N" writes entry N of the new
// list and "path" inserts the search path. Both numbers start at 0, and file lines count comments
// and variables, so the first task of twoTasks is file 1.
void TestCrontabReader::planWrite_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("changed");

    const QByteArray twoTasks(
        "# warnquota\n0 1 * * * root warnquota -u\n0 2 * * * root warnquota -g\n");
    QTest::newRow("the same lines keep every file line and change nothing")
        << twoTasks << QStringList{"0 1 * * * root warnquota -u", "0 2 * * * root warnquota -g"}
        << "file 0, file 1, file 2" << false;
    QTest::newRow("a changed line takes the place of the old one, after the search path")
        << twoTasks << QStringList{"0 1 * * * root warnquota -u", "0 3 * * * root warnquota -g"}
        << "file 0, path, file 1, record 1" << true;
    // Blanks around the equals sign do not stop the line from counting as a search path.
    QTest::newRow("an existing search path is kept and none is added")
        << QByteArray("PATH = /usr/local/bin:/usr/bin\n0 1 * * * root warnquota -u\n")
        << QStringList{"0 4 * * * root warnquota -u"} << "file 0, record 0" << true;
    QTest::newRow("a search path after the first line still counts as the file's own")
        << QByteArray("0 1 * * * root warnquota -u\nPATH=/bin\n")
        << QStringList{"0 4 * * * root warnquota -u"} << "record 0, file 1" << true;
    // The path goes directly before the first line that needs it, not before the first task: file
    // 1 names /usr/sbin/warnquota in full, so the path waits until record 1 with its bare
    // "warnquota".
    QTest::newRow("lines naming their program's directory need no search path")
        << QByteArray("# jobs\n0 1 * * * root /usr/sbin/warnquota -u\n")
        << QStringList{"0 1 * * * root /usr/sbin/warnquota -u", "0 5 * * * root warnquota -g"}
        << "file 0, file 1, path, record 1" << true;
    QTest::newRow("removing every line adds no search path")
        << twoTasks << QStringList() << "file 0" << true;
    QTest::newRow("lines for a new file start with the search path")
        << QByteArray() << QStringList{"0 1 * * * root warnquota -u", "0 2 * * * root warnquota"}
        << "path, record 0, record 1" << true;
}

// The plan is made from bytes and records alone, so no fixture or reader object is needed. Writing
// the steps as one text lets a single comparison cover their order, kind and index.
void TestCrontabReader::planWrite()
{
    QFETCH(QByteArray, before);
    QFETCH(QStringList, records);
    QFETCH(QString, steps);
    QFETCH(bool, changed);
    const CrontabEdit edit = CrontabReader::planWrite(before, parsed(records));
    QStringList shown;
    for (const CrontabEdit::Step &step : edit.steps) {
        // A path step is printed without its index, because it refers to neither a file line nor a
        // record.
        if (step.source == CrontabEdit::PathLine)
            shown.append(QStringLiteral("path"));
        else
            shown.append(QStringLiteral("%1 %2")
                             .arg(step.source == CrontabEdit::FileLine ? "file" : "record")
                             .arg(step.index));
    }
    QCOMPARE(shown.join(QStringLiteral(", ")), steps);
    QCOMPARE(edit.changed, changed);
}

// A rewrite is built from the text before the NUL, so it would lose what follows; the writer
// refuses and leaves the bytes as they were. The refusal applies only when something has to
// change: the second write lists exactly the one task found before the NUL and succeeds.
void TestCrontabReader::binaryFileIsNotRewritten()
{
    SystemRootFixture root;
    // The literal is split after the NUL escape on purpose: an octal escape takes up to three
    // digits, so in one piece it would swallow the 0 that is the next line's minute.
    const QByteArray content("0 1 * * * root warnquota\n\0"
                             "0 2 * * * root warnquota -g\n",
                             52);
    QVERIFY(root.writeFile(cronPath, content));
    CrontabReader reader(nullptr);
    QSignalSpy errors(&reader, &CrontabReader::error);
    QVERIFY(!reader.write(cronPath, parsed({"0 3 * * * root warnquota"})));
    QCOMPARE(errors.count(), 1);
    QCOMPARE(
        errors.first().first().toString(),
        QStringLiteral("The file /etc/cron.d/warnquota holds binary data and is not rewritten"));
    QCOMPARE(root.readFile(cronPath), content);
    // Lines that are already there need no write and are no failure.
    QVERIFY(reader.write(cronPath, parsed({"0 1 * * * root warnquota"})));
    QCOMPARE(root.readFile(cronPath), content);
}

void TestCrontabReader::writeFailure_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");

    QTest::newRow("a failing write keeps the old file")
        << "failing"
        << "Can'n create /etc/cron.d/warnquota file";
    QTest::newRow("a missing directory is not created")
        << "no directory"
        << "Can'n create /etc/cron.d/warnquota file";
    QTest::newRow("a directory in place of the file is left alone")
        << "directory"
        << "Can'n open /etc/cron.d/warnquota file";
}

// Each kind breaks a different stage: the write itself, the parent directory, or the reading of
// the old content. That is why the directory case reports that the file cannot be opened and the
// others that it cannot be created.
void TestCrontabReader::writeFailure()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    SystemRootFixture root;
    const QByteArray content("MAILTO=root\n0 1 * * * root warnquota -u\n");
    if (kind == QLatin1String("failing")) {
        QVERIFY(root.writeFile(cronPath, content));
        // This affects the next write only, so it is set after the old file is in place and
        // directly before the call under test; another atomic write in between would use it up.
        AtomicFileWriter::failNextWriteForTesting(QStringLiteral("disk full"));
    } else if (kind == QLatin1String("directory")) {
        QVERIFY(root.makeDirectory(cronPath));
    } else {
        QVERIFY(root.makeDirectory(QStringLiteral("/etc")));
    }
    CrontabReader reader(nullptr);
    QSignalSpy errors(&reader, &CrontabReader::error);
    QVERIFY(!reader.write(cronPath, parsed({"0 2 * * * root warnquota -g"})));
    QCOMPARE(messagesOf(errors), QStringList{message});
    if (kind == QLatin1String("failing"))
        QCOMPARE(root.readFile(cronPath), content);
    else if (kind == QLatin1String("directory"))
        QVERIFY(QFileInfo(root.path(cronPath)).isDir());
    else
        QVERIFY(!root.exists(QStringLiteral("/etc/cron.d")));
    // No temporary file is left behind.
    const QString directory = QFileInfo(root.path(cronPath)).absolutePath();
    // In the "no directory" case there is nothing to list. Otherwise the target must be the only
    // entry, and hidden names are included so that a leftover starting with a dot is found as
    // well.
    if (QFileInfo(directory).isDir()) {
        const QStringList entries
            = QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QCOMPARE(entries, QStringList{"warnquota"});
    }
}

// Unlike the line parser, parseSchedule drops blanks at both ends and treats runs of blanks as one
// separator. A text it refuses gives five empty fields, never a partly filled schedule, and those
// are written as the four separators alone.
void TestCrontabReader::parseSchedule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("written");

    QTest::newRow("an hourly schedule")
        << "0 */2 * * *" << QStringList{"0", "*/2", "*", "*", "*"} << "0 */2 * * *";
    QTest::newRow("a daily schedule")
        << "30 6 */3 * *" << QStringList{"30", "6", "*/3", "*", "*"} << "30 6 */3 * *";
    QTest::newRow("a monthly schedule")
        << "15 4 12 */2 *" << QStringList{"15", "4", "12", "*/2", "*"} << "15 4 12 */2 *";
    QTest::newRow("blanks around a free schedule are dropped")
        << " 5 1 * * 1-5 " << QStringList{"5", "1", "*", "*", "1-5"} << "5 1 * * 1-5";
    QTest::newRow("tabs and runs of blanks separate the fields")
        << "5\t1  *\t* 1,3" << QStringList{"5", "1", "*", "*", "1,3"} << "5 1 * * 1,3";
    QTest::newRow("four fields are no schedule")
        << "0 */2 * *" << QStringList{"", "", "", "", ""} << "    ";
    QTest::newRow("six fields are no schedule")
        << "0 */2 * * * *" << QStringList{"", "", "", "", ""} << "    ";
    QTest::newRow("a day name is no schedule")
        << "0 1 * * MON" << QStringList{"", "", "", "", ""} << "    ";
    QTest::newRow("an empty text is no schedule")
        << "" << QStringList{"", "", "", "", ""} << "    ";
}

void TestCrontabReader::parseSchedule()
{
    QFETCH(QString, text);
    QFETCH(QStringList, fields);
    QFETCH(QString, written);
    // The leading :: is needed, since inside this class the plain name finds the test slot, which
    // takes no argument.
    const CronSchedule schedule = ::parseSchedule(text);
    // The extra parentheses keep the commas in the braces from being read as separate macro
    // arguments.
    QCOMPARE((QStringList{schedule.minute, schedule.hour, schedule.dayOfMonth, schedule.month,
                          schedule.dayOfWeek}),
             fields);
    QCOMPARE(scheduleToString(schedule), written);
    // The written text reads back as the same schedule.
    QVERIFY(::parseSchedule(written) == schedule);
}

// The rows set the bounds: minute 0 to 59, hour 0 to 23, day of month 1 to 31, month 1 to 12 and
// day of week 0 to 7. A step must be above 0 and follow a star or a range, so "0-23/2" passes and
// "5/2" does not.
void TestCrontabReader::scheduleValidity_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");

    QTest::newRow("every field a star") << "* * * * *" << true;
    QTest::newRow("steps, ranges and lists") << "*/15 0-23/2 1,15,31 1-12 0-7" << true;
    QTest::newRow("the largest values") << "59 23 31 12 7" << true;
    QTest::newRow("the smallest values") << "0 0 1 1 0" << true;
    QTest::newRow("a minute of 60") << "60 * * * *" << false;
    QTest::newRow("an hour of 24") << "0 24 * * *" << false;
    QTest::newRow("day of month 0") << "0 1 0 * *" << false;
    QTest::newRow("month 13") << "0 1 * 13 *" << false;
    QTest::newRow("day of week 8") << "0 1 * * 8" << false;
    QTest::newRow("a step of 0") << "*/0 * * * *" << false;
    QTest::newRow("a backwards range") << "0 5-1 * * *" << false;
    QTest::newRow("an empty list item") << "0,,5 * * * *" << false;
    QTest::newRow("a step without a range") << "5/2 * * * *" << false;
    QTest::newRow("a range without an end") << "0 1- * * *" << false;
    QTest::newRow("a day name") << "0 1 * * MON" << false;
    QTest::newRow("a slash alone") << "/ * * * *" << false;
}

// The fields are split by hand because parseSchedule turns a text such as "0 1 * * MON" into an
// empty schedule, and the row would then no longer test the day name. Each row must therefore have
// five parts separated by single blanks.
void TestCrontabReader::scheduleValidity()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const QStringList parts = text.split(QLatin1Char(' '));
    CronSchedule schedule;
    schedule.minute = parts.at(0);
    schedule.hour = parts.at(1);
    schedule.dayOfMonth = parts.at(2);
    schedule.month = parts.at(3);
    schedule.dayOfWeek = parts.at(4);
    QCOMPARE(isValidCronSchedule(schedule), valid);
    // Blanks that indent the line are no fault; the other fields take none.
    schedule.minute.prepend(QStringLiteral("  "));
    // The verdict must be the same with the indent, for invalid rows too: "  60" is still out of
    // range.
    QCOMPARE(isValidCronSchedule(schedule), valid);
    // An all-empty schedule is what parseSchedule returns for a text it refuses, so such a text
    // also fails the validity check.
    CronSchedule empty;
    QVERIFY(!isValidCronSchedule(empty));
}

OVK_TEST_GUILESS_MAIN(TestCrontabReader)
#include "tst_crontabreader.moc"
