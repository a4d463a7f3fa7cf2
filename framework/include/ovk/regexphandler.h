// Line-by-line reading and rewriting of system configuration files.
#pragma once

#include "ovkcommon_export.h"

#include <QByteArray>
#include <QRegExp>
#include <QString>

// Separates walking through a file from deciding about each line: the static functions do the
// first, a subclass the second. The line is passed by pointer, so a handler can change it in
// place.
class OVK_COMMON_EXPORT RegExpHandler
{
public:
    explicit RegExpHandler(const QString &pattern);
    virtual ~RegExpHandler();

    virtual bool handleRegExp(QByteArray *line) = 0;
    virtual bool finalHandleRegExp(QByteArray *tail);

    static bool readSystemConfigureFile(const QString &path, RegExpHandler &handler,
                                        QString &message);
    static bool rewriteSystemConfigureFile(const QString &path, RegExpHandler &handler,
                                           QString &message, bool appendTail);

protected:
    QRegExp regExp;
};
