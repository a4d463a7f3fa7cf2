// Reads a whole regular system file, never blocking on FIFOs or devices.
#pragma once

#include <QByteArray>
#include <QString>

class SystemFileReader
{
public:
    enum Result { Read, Missing, Unreadable };

    SystemFileReader() = delete;

    // path is the logical path; it is resolved through the system root here. Only regular
    // files (or links to them) are read; a relative path counts as missing.
    static Result read(const QString &path, QByteArray *content);
    // The bytes before the first NUL.
    static QByteArray textBytes(const QByteArray &content);
    // A NUL byte: what follows it is not text, and textBytes drops it.
    static bool holdsBinaryData(const QByteArray &content);
};
