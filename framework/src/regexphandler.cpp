// Line-by-line reading and rewriting of system configuration files.
#include "ovk/regexphandler.h"

#include "ovk/atomicfilewriter.h"
#include "ovk/systemroot.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("RegExpHandler", text);
}

void appendMessage(QString &message, const QString &text)
{
    if (!message.isEmpty())
        message += QLatin1Char('\n');
    message += text;
}

// The file is opened below the system root, while the message names the logical path the caller
// asked for. After a read error content may hold part of the file, so callers must stop on false.
bool readWhole(const QString &logicalPath, QByteArray &content, QString &message)
{
    const QString realPath = SystemRoot::path(logicalPath);
    QFile file(realPath);
    QString reason;
    if (QFileInfo(realPath).isDir()) {
        reason = qt_error_string(EISDIR);
    } else if (file.open(QIODevice::ReadOnly)) {
        content = file.readAll();
        if (file.error() == QFileDevice::NoError)
            return true;
        reason = file.errorString();
    } else {
        reason = file.errorString();
    }
    appendMessage(message, tr("Unable to read file \"%1\": %2").arg(logicalPath, reason));
    return false;
}

// The first non-space character decides, so an indented # counts too. Empty and blank lines give
// false and are still offered to the pattern.
bool isComment(const QString &text)
{
    for (const QChar character : text) {
        if (!character.isSpace())
            return character == QLatin1Char('#');
    }
    return false;
}

// Offers every line that matches at column 0; returns the lines, rewritten where the handler
// accepted. Line numbers of refused lines go to refusedLines.
QList<QByteArray> handleLines(const QByteArray &content, RegExpHandler &handler, QRegExp &regExp,
                              QList<int> *refusedLines)
{
    QList<QByteArray> lines = content.split('\n');
    // A final line end makes no extra line.
    if (content.endsWith('\n'))
        lines.removeLast();
    if (content.isEmpty())
        lines.clear();
    for (int i = 0; i < lines.size(); ++i) {
        const QString text = QString::fromLocal8Bit(lines.at(i));
        // indexIn() gives -1 for no match and a positive column for a later one; both are passed
        // over. The captures stay in the handler's own regExp, where handleRegExp() can read them.
        if (isComment(text) || regExp.indexIn(text, 0) != 0)
            continue;
        // The handler gets a copy of the raw bytes, so whatever it wrote before refusing is
        // dropped.
        QByteArray line = lines.at(i);
        if (handler.handleRegExp(&line))
            lines[i] = line;
        else if (refusedLines)
            refusedLines->append(i + 1);
    }
    return lines;
}

} // namespace

RegExpHandler::RegExpHandler(const QString &pattern)
    : regExp(pattern, Qt::CaseSensitive, QRegExp::RegExp)
{}

RegExpHandler::~RegExpHandler() = default;

bool RegExpHandler::finalHandleRegExp(QByteArray *)
{
    return false;
}

// Uses the handler purely as a reader: rewritten lines, refusals and the tail are discarded.
// finalHandleRegExp() still runs once after the last line, but not when the file cannot be read.
bool RegExpHandler::readSystemConfigureFile(const QString &path, RegExpHandler &handler,
                                            QString &message)
{
    QByteArray content;
    if (!readWhole(path, content, message))
        return false;
    handleLines(content, handler, handler.regExp, nullptr);
    QByteArray tail;
    handler.finalHandleRegExp(&tail);
    return true;
}

bool RegExpHandler::rewriteSystemConfigureFile(const QString &path, RegExpHandler &handler,
                                               QString &message, bool appendTail)
{
    QByteArray content;
    if (!readWhole(path, content, message))
        return false;
    QList<int> refusedLines;
    const QList<QByteArray> lines = handleLines(content, handler, handler.regExp, &refusedLines);
    QByteArray rewritten;
    for (int i = 0; i < lines.size(); ++i) {
        rewritten += lines.at(i);
        // Puts back the line ends that split() removed: "a\nb" gets one after a, "a\nb\n" gets one
        // after both. Untouched content therefore compares equal below and the file is not
        // written.
        if (i + 1 < lines.size() || content.endsWith('\n'))
            rewritten += '\n';
    }
    QByteArray tail;
    // finalHandleRegExp() stands first in the condition so that it runs even when appendTail is
    // false.
    if (handler.finalHandleRegExp(&tail) && appendTail && !tail.isEmpty()) {
        if (!rewritten.isEmpty() && !rewritten.endsWith('\n'))
            rewritten += '\n';
        rewritten += tail;
    }
    // Refused lines add to the message but do not make the call fail.
    for (int line : qAsConst(refusedLines))
        appendMessage(message, tr("Line %1 of file \"%2\" was left unchanged").arg(line).arg(path));
    if (rewritten == content)
        return true;
    QString reason;
    if (!AtomicFileWriter::write(SystemRoot::path(path), rewritten, &reason)) {
        appendMessage(message, tr("Unable to write file \"%1\": %2").arg(path, reason));
        return false;
    }
    return true;
}
