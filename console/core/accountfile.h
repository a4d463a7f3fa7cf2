// Reads the local accounts from a passwd or group file.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct Account
{
    QString name;
    QString id;
    bool operator==(const Account &other) const { return name == other.name && id == other.id; }
};

class AccountFile
{
public:
    AccountFile() = delete;

    // One account per line with at least three ':'-separated fields and a name, in file order;
    // blank lines, comments, short lines and repeated names are skipped.
    static QList<Account> parse(const QByteArray &content);
    // Reads the logical path through the system root; false and a message when unreadable.
    static bool read(const QString &logicalPath, QList<Account> *accounts, QString *message);
};
