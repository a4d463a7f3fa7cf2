// Sets one numeric option on the module lines of a PAM file that pam-auth-update generated.
#include "localpolicypamfilecorrection.h"

#include <ovk/atomicfilewriter.h>
#include <ovk/systemroot.h>

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QObject>
#include <QRegularExpression>

#include <cerrno>

namespace {

// On failure reason is filled and false returned. The content must not be used then, since a
// failed read may have left part of the file in it.
bool readFile(const QString &realPath, QByteArray *content, QString *reason)
{
    // A directory is turned away before the open, with the system's own text for that error.
    if (QFileInfo(realPath).isDir()) {
        *reason = qt_error_string(EISDIR);
        return false;
    }
    QFile file(realPath);
    if (!file.open(QIODevice::ReadOnly)) {
        *reason = file.errorString();
        return false;
    }
    *content = file.readAll();
    // readAll() cannot report a failure in its result. Without this check a partly read file would
    // pass for the whole one, and correct() could write it back cut short.
    if (file.error() != QFileDevice::NoError) {
        *reason = file.errorString();
        return false;
    }
    return true;
}

// No line outside a comment holds moduleMarker.
bool lacksModule(const QList<QByteArray> &lines, const QString &moduleMarker)
{
    for (const QByteArray &line : lines) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (!text.startsWith(QLatin1Char('#')) && text.contains(moduleMarker))
            return false;
    }
    return true;
}

} // namespace

bool LocalPolicyPamFileCorrection::correct(const QString &path, const QString &moduleMarker,
                                           const QString &option, int wanted, QString *message,
                                           bool *moduleLacking)
{
    *moduleLacking = false;
    const QString realPath = SystemRoot::path(path);
    if (!QFileInfo::exists(realPath))
        return true;
    QByteArray content;
    QString reason;
    if (!readFile(realPath, &content, &reason)) {
        *message = QObject::tr("Unable to read file \"%1\": %2").arg(path, reason);
        return false;
    }

    const QRegularExpression expression(QStringLiteral("\\b%1=(?<%1>\\d+)\\b").arg(option));
    // Split keeping empty parts, so that a final line end survives. Lines are decoded for the
    // match only; a line that is not changed keeps its bytes.
    QList<QByteArray> lines = content.split('\n');
    bool changed = false;
    for (QByteArray &line : lines) {
        const QString text = QString::fromUtf8(line);
        if (!text.contains(moduleMarker))
            continue;
        const QRegularExpressionMatch first = expression.match(text);
        if (!first.hasMatch())
            continue;
        const int captured = first.captured(option).toInt();
        int count = 0;
        QRegularExpressionMatchIterator matches = expression.globalMatch(text);
        while (matches.hasNext()) {
            matches.next();
            ++count;
        }
        if (captured == wanted && count < 2)
            continue;
        const QString corrected = text.split(expression, Qt::SkipEmptyParts).join(QString())
                                  + QStringLiteral(" %1=%2").arg(option).arg(wanted);
        line = corrected.toUtf8();
        changed = true;
    }
    // The lines as the file holds them once corrected.
    *moduleLacking = lacksModule(lines, moduleMarker);
    if (!changed)
        return true;

    QByteArray rewritten;
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            rewritten += '\n';
        rewritten += lines.at(i);
    }
    if (!AtomicFileWriter::write(realPath, rewritten, &reason)) {
        *message = QObject::tr("Unable to write file \"%1\": %2").arg(path, reason);
        return false;
    }
    return true;
}
