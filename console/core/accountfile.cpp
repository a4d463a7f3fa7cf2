// Reads the local accounts from a passwd or group file.
#include "accountfile.h"

#include <ovk/systemroot.h>

#include <QCoreApplication>
#include <QFile>
#include <QSet>

// Turns passwd-style text into name and id pairs; read() fetches the bytes through SystemRoot and
// hands them to parse(), which works on memory alone.
QList<Account> AccountFile::parse(const QByteArray &content)
{
    QList<Account> accounts;
    QSet<QString> seen;
    const QList<QByteArray> lines = content.split('\n');
    for (const QByteArray &rawLine : lines) {
        QByteArray line = rawLine;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith('#'))
            continue;
        // "root:x:0:0" yields name "root" and id "0", the third field; the id stays text.
        const QList<QByteArray> fields = line.split(':');
        if (fields.size() < 3 || fields.at(0).isEmpty())
            continue;
        const QString name = QString::fromLocal8Bit(fields.at(0));
        // The first entry of a name wins; ConsoleHost builds node ids from type and name, so a
        // repeat would give two nodes one id.
        if (seen.contains(name))
            continue;
        seen.insert(name);
        accounts.append(Account{name, QString::fromLocal8Bit(fields.at(2))});
    }
    return accounts;
}

bool AccountFile::read(const QString &logicalPath, QList<Account> *accounts, QString *message)
{
    QFile file(SystemRoot::path(logicalPath));
    // On failure *accounts keeps its old content; both output pointers may be null.
    if (!file.open(QIODevice::ReadOnly)) {
        if (message)
            *message = QCoreApplication::translate("AccountFile", "Unable to read file \"%1\": %2")
                           .arg(logicalPath, file.errorString());
        return false;
    }
    const QByteArray content = file.readAll();
    if (accounts)
        *accounts = parse(content);
    return true;
}
