// The device listing printed by blkid, parsed into devices and their tags.
#include "blkidlisting.h"

namespace {

// Turns blkid output lines into device paths with their tags, then answers which device an fstab
// spec refers to. The constructor passes each line to parseLine() and keeps the devices in listing
// order. That order matters to resolve(), which returns the first match. The tag names listed here
// limit what resolve() will look up, not what parseLine() stores.
const QStringList &deviceTags()
{
    static const QStringList tags{QStringLiteral("UUID"), QStringLiteral("LABEL"),
                                  QStringLiteral("PARTLABEL"), QStringLiteral("PARTUUID")};
    return tags;
}

} // namespace

BlkidListing::BlkidListing(const QStringList &lines)
{
    for (const QString &line : lines) {
        // A fresh Device per line; rejected lines, such as the empty one left after a final
        // newline, add nothing.
        Device device;
        if (parseLine(line, &device))
            m_devices.append(device);
    }
}

// A line is "<path>: NAME="value" NAME="value" ..."; blkid escapes '"' and '\' in values
// with a backslash.
bool BlkidListing::parseLine(const QString &line, Device *device)
{
    const int separator = line.indexOf(QLatin1String(": "));
    // Rejects a line with no separator as well as one whose path would be empty.
    if (separator <= 0)
        return false;
    device->path = line.left(separator);
    device->tags.clear();
    // For /dev/sda1: UUID="ab" the separator is at 9, so tags start at 11. The equals sign is at
    // 15, the name is the 4 characters before it, and the value starts at 17.
    int position = separator + 2;
    const int length = line.size();
    while (position < length) {
        while (position < length && line.at(position) == QLatin1Char(' '))
            ++position;
        if (position >= length)
            break;
        // A malformed rest ends the tags; those read so far stay.
        const int equals = line.indexOf(QLatin1Char('='), position);
        if (equals < 0 || equals + 1 >= length || line.at(equals + 1) != QLatin1Char('"'))
            break;
        const QString name = line.mid(position, equals - position);
        // A space in the name means a bare word stood before the tag, so parsing stops there.
        if (name.isEmpty() || name.contains(QLatin1Char(' ')))
            break;
        QString value;
        position = equals + 2;
        bool closed = false;
        while (position < length) {
            const QChar c = line.at(position);
            // The escaped character is taken as it is, so an escaped quote doesn't end the value.
            if (c == QLatin1Char('\\') && position + 1 < length) {
                value.append(line.at(position + 1));
                position += 2;
                continue;
            }
            ++position;
            if (c == QLatin1Char('"')) {
                closed = true;
                break;
            }
            value.append(c);
        }
        // A value cut off before its closing quote is dropped, not stored in part.
        if (!closed)
            break;
        device->tags.append(qMakePair(name, value));
    }
    return true;
}

QString BlkidListing::resolve(const QString &source) const
{
    if (source.startsWith(QLatin1Char('/'))) {
        for (const Device &device : m_devices) {
            if (device.path == source)
                return device.path;
        }
        return QString();
    }
    const int equals = source.indexOf(QLatin1Char('='));
    if (equals <= 0)
        return QString();
    const QString name = source.left(equals);
    if (!deviceTags().contains(name))
        return QString();
    QString value = source.mid(equals + 1);
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
    for (const Device &device : m_devices) {
        for (const auto &tag : device.tags) {
            if (tag.first == name && tag.second == value)
                return device.path;
        }
    }
    return QString();
}
