// Adds or removes one mount option in fstab entries, keeping every other byte of the file.
#include "fstabeditor.h"

#include <QList>
#include <QVector>

namespace {

// The content is walked line by line, and each line is cut into byte spans so that a change can be
// spliced in without rebuilding the rest. The decoded first field decides whether an entry is a
// target, and only the fourth field is then edited as a comma-separated list. Nothing is kept
// between calls and the input is not modified; the caller gets a new byte array.
bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A half-open byte range within its line: "/dev/sda1 / ext4" gives 0 to 9, 10 to 11 and 12 to 16.
struct FieldSpan
{
    int begin = 0;
    int end = 0;
};

// The blank-separated fields of one line, as the mount-table reader splits it; a trailing
// carriage return belongs to no field.
QVector<FieldSpan> splitFields(const QByteArray &line)
{
    QVector<FieldSpan> fields;
    int end = line.size();
    if (end > 0 && line.at(end - 1) == '\r')
        --end;
    int position = 0;
    while (position < end) {
        while (position < end && isBlank(line.at(position)))
            ++position;
        // Blanks at the end of the line lead here, so they do not produce an empty field.
        if (position >= end)
            break;
        FieldSpan span;
        span.begin = position;
        while (position < end && !isBlank(line.at(position)))
            ++position;
        span.end = position;
        fields.append(span);
    }
    return fields;
}

// Items are compared whole, so "quota" does not match "usrquota". Adding "usrquota" to "defaults"
// gives "defaults,usrquota"; removing it from "rw,usrquota,usrquota" gives "rw". When nothing has
// to change, the field comes back as it was, and editOption then leaves the line alone.
QByteArray editField(const QByteArray &field, const QByteArray &option, bool add)
{
    QList<QByteArray> items = FstabEditor::optionItems(field);
    if (add) {
        if (items.contains(option))
            return field;
        items.append(option);
    } else {
        if (!items.contains(option))
            return field;
        items.removeAll(option);
    }
    QByteArray result = items.join(',');
    // Removing the only option would leave no field at all and shift the numbers after it into its
    // place.
    if (result.isEmpty())
        result = QByteArrayLiteral("defaults");
    return result;
}

} // namespace

// Works in a single pass over the bytes, so decoded output is not decoded again: \134040 becomes
// the text \040. A backslash that starts no known escape is kept. Conversion from the local
// encoding comes last, on the complete byte string.
QString FstabEditor::decodeField(const QByteArray &field)
{
    QByteArray decoded;
    decoded.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        const char c = field.at(i);
        if (c == '\\') {
            const QByteArray code = field.mid(i + 1, 3);
            if (code == "040") {
                // Three digits are skipped here and the backslash by the loop's own step.
                decoded.append(' ');
                i += 3;
                continue;
            }
            if (code == "011") {
                decoded.append('\t');
                i += 3;
                continue;
            }
            if (code == "012") {
                decoded.append('\n');
                i += 3;
                continue;
            }
            if (code == "134") {
                decoded.append('\\');
                i += 3;
                continue;
            }
            if (field.mid(i + 1, 1) == "\\") {
                decoded.append('\\');
                i += 1;
                continue;
            }
        }
        decoded.append(c);
    }
    return QString::fromLocal8Bit(decoded);
}

QList<QByteArray> FstabEditor::optionItems(const QByteArray &field)
{
    return field.split(',');
}

QByteArray FstabEditor::editOption(const QByteArray &content, const TargetTest &isTarget,
                                   const QByteArray &option, bool add, int *targetCount)
{
    int targets = 0;
    QByteArray result;
    result.reserve(content.size() + option.size() + 16);
    int position = 0;
    while (position < content.size()) {
        int lineEnd = content.indexOf('\n', position);
        const bool hasNewline = lineEnd >= 0;
        // A last line without a newline is handled like the others and is written back without
        // one.
        if (!hasNewline)
            lineEnd = content.size();
        const QByteArray line = content.mid(position, lineEnd - position);
        position = hasNewline ? lineEnd + 1 : lineEnd;

        QByteArray newLine = line;
        const QVector<FieldSpan> fields = splitFields(line);
        // A source, a directory and a type are the least an entry needs. The size test comes first
        // because a blank line has no first field to look at.
        const bool isEntry = fields.size() >= 3 && line.at(fields.first().begin) != '#';
        if (isEntry) {
            const FieldSpan source = fields.first();
            if (isTarget(decodeField(line.mid(source.begin, source.end - source.begin)))) {
                // Counts matching entries, not changes, so a caller can tell "no such entry" from
                // "option already as wanted".
                ++targets;
                if (fields.size() >= 4) {
                    const FieldSpan span = fields.at(3);
                    const QByteArray field = line.mid(span.begin, span.end - span.begin);
                    const QByteArray edited = editField(field, option, add);
                    if (edited != field)
                        newLine = line.left(span.begin) + edited + line.mid(span.end);
                } else if (add) {
                    // An entry without an option field gets one after its type.
                    const FieldSpan type = fields.at(2);
                    // "/dev/sda1 /home ext4" becomes "/dev/sda1 /home ext4 usrquota". Whatever
                    // follows the type, such as a carriage return, stays behind the new field.
                    newLine = line.left(type.end) + ' ' + option + line.mid(type.end);
                }
            }
        }
        result += newLine;
        if (hasNewline)
            result += '\n';
    }
    if (targetCount)
        *targetCount = targets;
    return result;
}
