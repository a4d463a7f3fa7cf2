// Adds or removes one mount option in fstab entries, keeping every other byte of the file.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class FstabEditor
{
public:
    FstabEditor() = delete;

    using TargetTest = std::function<bool(const QString &source)>;

    // A field as the mount-table reader decodes it (\040, \011, \012, \134 and \\).
    static QString decodeField(const QByteArray &field);

    // The content with the option added to or removed from the option field of every entry
    // whose decoded device source passes isTarget. Comments, blank lines, other entries and the
    // separators stay as they are; an option field left empty becomes "defaults".
    static QByteArray editOption(const QByteArray &content, const TargetTest &isTarget,
                                 const QByteArray &option, bool add, int *targetCount = nullptr);

    // The option items of one option field.
    static QList<QByteArray> optionItems(const QByteArray &field);
};
