// Reads the schedule lines of a cron table file and writes a list of them back.
#include "crontabreader.h"

#include <ovk/atomicfilewriter.h>
#include <ovk/systemroot.h>

#include <QMap>
#include <QRegularExpression>
#include <QVector>

namespace {

// Parses a cron table into schedule lines and merges a changed list back into the file. For a
// write, the file is read again and its schedule lines are aligned with the new list by a longest
// common subsequence. The gaps between matches become replacements, removals and insertions, and
// one pass over the raw lines then builds the new bytes. Lines that are no schedule are carried
// through as bytes, which is why splitLines keeps them beside the parsed form.
const QRegularExpression lineRegExp(QStringLiteral(
    R"re((^\s*[\d\*,-\\]+)\s+([\d\*,-\\]+)\s+([\d\*,-\\]+)\s+([\d\*,-\\]+)\s+([\d\*,-\\]+)\s+([\w\d]+)\s+(.+?)(#+(.*))?$)re"));

// An environment line that sets cron's search path, as cron reads it ("name = value").
const QRegularExpression pathRegExp(QStringLiteral(R"re(^\s*PATH\s*=)re"));
// Debian's cron runs jobs with PATH=/usr/bin:/bin, where warnquota is not.
const QByteArray searchPathLine("PATH=/usr/sbin:/usr/bin:/sbin:/bin");

// A command whose program cron's shell finds through the search path.
bool looksUpProgram(const CrontabLine &line)
{
    static const QRegularExpression blank(QStringLiteral("\\s"));
    const QString program = line.command.trimmed().section(blank, 0, 0);
    return !program.isEmpty() && !program.contains(QLatin1Char('/'));
}

// One line of the file as bytes, without its "\n", and its schedule fields if it has them.
struct RawLine
{
    // A trailing "\r" stays here, so a kept line is written back exactly and write can see which
    // line end the file uses.
    QByteArray bytes;
    CrontabLine parsed;
    bool isSchedule = false;
};

QByteArray withoutCarriageReturn(const QByteArray &line)
{
    return line.endsWith('\r') ? line.left(line.size() - 1) : line;
}

QList<RawLine> splitLines(const QByteArray &content)
{
    QList<RawLine> lines;
    const QByteArray text = SystemFileReader::textBytes(content);
    if (text.isEmpty())
        return lines;
    QList<QByteArray> parts = text.split('\n');
    // A final "\n" makes split return an extra empty part: "a\nb\n" gives "a", "b" and "". Left
    // in, it would add an empty line on each write.
    if (text.endsWith('\n'))
        parts.removeLast();
    for (const QByteArray &part : qAsConst(parts)) {
        RawLine line;
        line.bytes = part;
        line.parsed = CrontabReader::parseLine(QString::fromLocal8Bit(withoutCarriageReturn(part)));
        // A matched line has at least one character in its minute, so an empty minute means that
        // parseLine found no schedule.
        line.isSchedule = !line.parsed.minute.isEmpty();
        lines.append(line);
    }
    return lines;
}

// Indices (slot, record) of a longest common subsequence of the two lists.
QList<QPair<int, int>> commonLines(const QList<CrontabLine> &old, const QList<CrontabLine> &now)
{
    const int m = old.size();
    const int n = now.size();
    // length[i][j] is the size of the longest common subsequence of old from i on and now from j
    // on. The extra row and column of zeros stand for the ends of the lists, which is why the
    // loops run backwards.
    QVector<QVector<int>> length(m + 1, QVector<int>(n + 1, 0));
    for (int i = m - 1; i >= 0; --i) {
        for (int j = n - 1; j >= 0; --j) {
            length[i][j] = old.at(i) == now.at(j) ? length[i + 1][j + 1] + 1
                                                  : qMax(length[i + 1][j], length[i][j + 1]);
        }
    }
    QList<QPair<int, int>> pairs;
    int i = 0;
    int j = 0;
    // Takes each match and otherwise skips the line whose loss keeps the longer subsequence. Old A
    // B C against new A C gives the pairs (0,0) and (2,1), with B skipped.
    while (i < m && j < n) {
        if (old.at(i) == now.at(j)) {
            pairs.append(qMakePair(i, j));
            ++i;
            ++j;
        } else if (length[i + 1][j] >= length[i][j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    return pairs;
}

} // namespace

CrontabReader::CrontabReader(QObject *parent)
    : QObject(parent)
{}

CrontabReader::~CrontabReader() = default;

CrontabLine CrontabReader::parseLine(const QString &line)
{
    CrontabLine result;
    const QRegularExpressionMatch match = lineRegExp.match(line);
    if (!match.hasMatch())
        return result;
    result.minute = match.captured(1);
    result.hour = match.captured(2);
    result.dayOfMonth = match.captured(3);
    result.month = match.captured(4);
    result.dayOfWeek = match.captured(5);
    result.user = match.captured(6);
    result.command = match.captured(7);
    // Group 8 is the comment with its hashes, group 9 the text after them. The command ends at the
    // first "#", and blanks before that stay part of the command.
    result.comment = match.captured(9);
    return result;
}

QString CrontabReader::formatLine(const CrontabLine &line)
{
    QString text = QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                       .arg(line.minute, line.hour, line.dayOfMonth, line.month, line.dayOfWeek,
                            line.user, line.command);
    if (!line.comment.isEmpty())
        text += QStringLiteral(" #%1").arg(line.comment);
    return text;
}

QList<CrontabLine> CrontabReader::parseContent(const QByteArray &content)
{
    QList<CrontabLine> result;
    const QList<RawLine> lines = splitLines(content);
    for (const RawLine &line : lines) {
        if (line.isSchedule)
            result.append(line.parsed);
    }
    return result;
}

QList<CrontabLine> CrontabReader::read(const QString &path, SystemFileReader::Result *result)
{
    QByteArray content;
    const SystemFileReader::Result readResult = SystemFileReader::read(path, &content);
    if (result)
        *result = readResult;
    if (readResult != SystemFileReader::Read) {
        emit error(tr("Can'n open %1 file").arg(path));
        return {};
    }
    if (SystemFileReader::holdsBinaryData(content))
        emit error(tr("The file %1 holds binary data").arg(path));
    return parseContent(content);
}

CrontabEdit CrontabReader::planWrite(const QByteArray &content, const QList<CrontabLine> &lines,
                                     const LineFilter &needsSearchPath)
{
    const QList<RawLine> raw = splitLines(content);
    QList<int> slotLines; // raw line index of each schedule line
    QList<CrontabLine> old;
    bool hasPath = false;
    for (int i = 0; i < raw.size(); ++i) {
        if (raw.at(i).isSchedule) {
            slotLines.append(i);
            old.append(raw.at(i).parsed);
        } else if (pathRegExp.match(QString::fromLocal8Bit(raw.at(i).bytes)).hasMatch()) {
            hasPath = true;
        }
    }

    // What becomes of each old schedule line, and what is inserted after which raw line
    // (-1: before the first one).
    enum Action { Keep, Replace, Remove };
    QVector<Action> actions(old.size(), Keep);
    QVector<int> replacements(old.size(), -1);
    QMap<int, QList<int>> insertions;
    CrontabEdit edit;

    QList<QPair<int, int>> pairs = commonLines(old, lines);
    pairs.append(qMakePair(old.size(), lines.size()));
    int previousSlot = -1;
    int previousRecord = -1;
    for (const auto &pair : qAsConst(pairs)) {
        const int gapSlots = pair.first - previousSlot - 1;
        const int gapRecords = pair.second - previousRecord - 1;
        const int replaced = qMin(gapSlots, gapRecords);
        for (int k = 0; k < gapSlots; ++k) {
            const int slot = previousSlot + 1 + k;
            edit.changed = true;
            if (k < replaced) {
                actions[slot] = Replace;
                replacements[slot] = previousRecord + 1 + k;
            } else {
                actions[slot] = Remove;
            }
        }
        if (gapRecords > replaced) {
            int after = raw.size() - 1;
            if (gapSlots > 0)
                after = slotLines.at(pair.first - 1);
            else if (previousSlot >= 0)
                after = slotLines.at(previousSlot);
            else if (pair.first < old.size())
                after = slotLines.at(pair.first) - 1;
            for (int k = replaced; k < gapRecords; ++k)
                insertions[after].append(previousRecord + 1 + k);
            edit.changed = true;
        }
        previousSlot = pair.first;
        previousRecord = pair.second;
    }

    // Only a file that is written anyway gains the search path, before the first line that
    // needs it: an unchanged file stays as it is, and so do the environments of the lines
    // before that one.
    bool pathNeeded = edit.changed && !hasPath;
    auto append = [&](CrontabEdit::Source source, int index) {
        const CrontabLine *line = nullptr;
        if (source == CrontabEdit::ScheduleLine)
            line = &lines.at(index);
        else if (raw.at(index).isSchedule)
            line = &raw.at(index).parsed;
        if (pathNeeded && line && looksUpProgram(*line)
            && (!needsSearchPath || needsSearchPath(*line))) {
            edit.steps.append({CrontabEdit::PathLine, -1});
            pathNeeded = false;
        }
        edit.steps.append({source, index});
    };
    auto appendRecords = [&](int after) {
        const QList<int> records = insertions.value(after);
        for (int record : records)
            append(CrontabEdit::ScheduleLine, record);
    };
    appendRecords(-1);
    int slot = 0;
    for (int i = 0; i < raw.size(); ++i) {
        if (!raw.at(i).isSchedule) {
            append(CrontabEdit::FileLine, i);
        } else {
            if (actions.at(slot) == Keep)
                append(CrontabEdit::FileLine, i);
            else if (actions.at(slot) == Replace)
                append(CrontabEdit::ScheduleLine, replacements.at(slot));
            ++slot;
        }
        appendRecords(i);
    }
    return edit;
}

QByteArray CrontabReader::renderWrite(const QByteArray &content, const CrontabEdit &edit,
                                      const QList<CrontabLine> &lines)
{
    const QList<RawLine> raw = splitLines(content);
    const bool crlf = !raw.isEmpty() && raw.first().bytes.endsWith('\r');
    const QByteArray lineEnd = crlf ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    QByteArray result;
    for (const CrontabEdit::Step &step : edit.steps) {
        switch (step.source) {
        case CrontabEdit::FileLine:
            result += raw.at(step.index).bytes + '\n';
            break;
        case CrontabEdit::ScheduleLine:
            result += formatLine(lines.at(step.index)).toUtf8() + lineEnd;
            break;
        case CrontabEdit::PathLine:
            result += searchPathLine + lineEnd;
            break;
        }
    }
    if (result.isEmpty())
        result = "\n";
    return result;
}

bool CrontabReader::write(const QString &path, const QList<CrontabLine> &lines,
                          const LineFilter &needsSearchPath)
{
    QByteArray content;
    const SystemFileReader::Result readResult = SystemFileReader::read(path, &content);
    return writeOver(path, content, readResult, lines, needsSearchPath);
}

bool CrontabReader::writeOver(const QString &path, const QByteArray &content,
                              SystemFileReader::Result readResult, const QList<CrontabLine> &lines,
                              const LineFilter &needsSearchPath)
{
    if (readResult == SystemFileReader::Unreadable) {
        // Its other lines could not be kept.
        emit error(tr("Can'n open %1 file").arg(path));
        return false;
    }
    const CrontabEdit edit = planWrite(content, lines, needsSearchPath);
    if (!edit.changed && readResult == SystemFileReader::Read)
        return true;
    // What follows a NUL byte is not in the plan: rewriting would delete it.
    if (SystemFileReader::holdsBinaryData(content)) {
        emit error(tr("The file %1 holds binary data and is not rewritten").arg(path));
        return false;
    }
    const QByteArray result = renderWrite(content, edit, lines);
    if (readResult == SystemFileReader::Read && result == content)
        return true;
    // The message is the fixed one of a file that cannot be created; the writer's reason has
    // no place in it.
    if (!AtomicFileWriter::write(SystemRoot::path(path), result, nullptr, 0644)) {
        emit error(tr("Can'n create %1 file").arg(path));
        return false;
    }
    return true;
}

bool CrontabReader::replaceLines(const QString &path, const QList<CrontabLine> &lines,
                                 const LineFilter &needsSearchPath)
{
    return write(path, lines, needsSearchPath);
}
