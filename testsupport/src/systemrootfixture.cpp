// A temporary system root with fake programs, active for the fixture's lifetime.
#include "ovktest/systemrootfixture.h"

#include <ovk/systemroot.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// Builds a throwaway tree that stands in for the system root and fills it with shell scripts
// acting as programs. Construction points the global SystemRoot at the tree and destruction puts
// the earlier values back, so nested fixtures must end in reverse order. A script logs its call
// under .calls and then replays the output stored under .fake. The query methods parse those logs,
// so the script text and the parsers must change together.
QByteArray shellQuote(const QByteArray &text)
{
    QByteArray quoted = text;
    // Nothing can be escaped inside single quotes, so each quote closes the string, adds an
    // escaped quote and opens it again: it's becomes 'it'\''s'.
    quoted.replace('\'', "'\\''");
    return '\'' + quoted + '\'';
}

// The file name alone is the key, so "/usr/sbin/foo" and "foo" share one call log and one pair of
// output files.
QString programKey(const QString &nameOrAbsolutePath)
{
    return QFileInfo(nameOrAbsolutePath).fileName();
}

// The call log of one fake: per call "<argc>\n" followed by argc NUL-terminated arguments.
QList<QStringList> parseCalls(const QByteArray &content)
{
    QList<QStringList> result;
    int position = 0;
    while (position < content.size()) {
        const int newline = content.indexOf('\n', position);
        if (newline < 0)
            break;
        bool ok = false;
        const int count = content.mid(position, newline - position).toInt(&ok);
        if (!ok)
            break;
        position = newline + 1;
        QStringList arguments;
        // The count and the NUL ends delimit arguments, so blanks and newlines inside them
        // survive: "2\n-a\0b c\0" yields "-a" and "b c". A call without arguments is "0\n" and
        // yields an empty list.
        for (int i = 0; i < count; ++i) {
            const int end = content.indexOf('\0', position);
            // A call cut off in the middle is dropped whole; the complete calls before it are
            // kept.
            if (end < 0)
                return result;
            arguments.append(QString::fromLocal8Bit(content.mid(position, end - position)));
            position = end + 1;
        }
        result.append(arguments);
    }
    return result;
}

} // namespace

// The earlier root and wait cap are saved before the body changes them. If the directory could not
// be created, the global root stays as it was, so check isValid() first.
SystemRootFixture::SystemRootFixture()
    : m_previousRoot(SystemRoot::root())
    , m_previousWaitCap(SystemRoot::waitCap())
{
    if (!m_directory.isValid())
        return;
    QDir(m_directory.path()).mkpath(QStringLiteral(".calls"));
    QDir(m_directory.path()).mkpath(QStringLiteral(".fake"));
    SystemRoot::setRoot(m_directory.path());
    SystemRoot::setWaitCap(1000);
}

// The directory member is destroyed after this body, so the global root has moved away before the
// tree is deleted.
SystemRootFixture::~SystemRootFixture()
{
    SystemRoot::setRoot(m_previousRoot);
    SystemRoot::setWaitCap(m_previousWaitCap);
}

bool SystemRootFixture::isValid() const
{
    return m_directory.isValid();
}

// Symbolic links in the temporary path are resolved, so the result can differ in text from the
// path given to SystemRoot::setRoot.
QString SystemRootFixture::root() const
{
    return QFileInfo(m_directory.path()).canonicalFilePath();
}

QString SystemRootFixture::path(const QString &logicalPath) const
{
    if (logicalPath.startsWith(QLatin1Char('/')))
        return root() + logicalPath;
    return root() + QLatin1Char('/') + logicalPath;
}

bool SystemRootFixture::writeFile(const QString &logicalPath, const QByteArray &content, int mode)
{
    const QString real = path(logicalPath);
    QDir().mkpath(QFileInfo(real).absolutePath());
    QFile file(real);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    if (file.write(content) != content.size())
        return false;
    file.close();
    // chmod sets the mode exactly, whatever the umask or the mode of an overwritten file, and can
    // carry bits such as setuid that QFile's permissions lack.
    return QFile::setPermissions(real, QFileDevice::Permissions())
           && ::chmod(QFile::encodeName(real).constData(), static_cast<mode_t>(mode)) == 0;
}

// A missing or unreadable file looks like an empty one, which is why a fake that was never called
// simply has no calls.
QByteArray SystemRootFixture::readFile(const QString &logicalPath) const
{
    QFile file(path(logicalPath));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool SystemRootFixture::exists(const QString &logicalPath) const
{
    return QFileInfo::exists(path(logicalPath));
}

bool SystemRootFixture::makeDirectory(const QString &logicalPath)
{
    return QDir().mkpath(path(logicalPath));
}

bool SystemRootFixture::remove(const QString &logicalPath)
{
    const QString real = path(logicalPath);
    const QFileInfo info(real);
    // isDir() follows links, so without the second test a link to a directory would have its
    // target emptied instead of being removed itself.
    if (info.isDir() && !info.isSymLink())
        return QDir(real).removeRecursively();
    return QFile::remove(real);
}

// Merges into the target: existing files are replaced and others stay. A failure stops the copy
// and leaves what was copied so far.
bool SystemRootFixture::copyTree(const QString &sourceDirectory, const QString &logicalTarget)
{
    const QDir source(sourceDirectory);
    if (!source.exists())
        return false;
    const QString target = path(logicalTarget);
    QDirIterator it(sourceDirectory, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = target + QLatin1Char('/') + source.relativeFilePath(from);
        const QFileInfo info(from);
        if (info.isDir()) {
            if (!QDir().mkpath(to))
                return false;
        } else {
            QDir().mkpath(QFileInfo(to).absolutePath());
            // QFile::copy refuses to overwrite, so an existing target has to go first.
            QFile::remove(to);
            if (!QFile::copy(from, to))
                return false;
            // Committed fixtures are read-only in some checkouts; the copy must be writable.
            QFile::setPermissions(to, info.permissions() | QFileDevice::WriteOwner);
        }
    }
    return true;
}

bool SystemRootFixture::fakeProgram(const QString &nameOrAbsolutePath,
                                    const FakeProgramBehaviour &behaviour)
{
    const QString key = programKey(nameOrAbsolutePath);
    const QString logical = nameOrAbsolutePath.startsWith(QLatin1Char('/'))
                                ? nameOrAbsolutePath
                                : QStringLiteral("/usr/bin/") + nameOrAbsolutePath;
    const QString fakeDirectory = QStringLiteral("/.fake/");
    // Output is kept in files and replayed with cat, so it can hold bytes that could not stand in
    // the script text.
    if (!writeFile(fakeDirectory + key + QStringLiteral(".stdout"), behaviour.standardOutput)
        || !writeFile(fakeDirectory + key + QStringLiteral(".stderr"), behaviour.standardError))
        return false;

    const QByteArray rootBytes = QFile::encodeName(root());
    const QByteArray keyBytes = QFile::encodeName(key);
    QByteArray script = "#!/bin/sh\n";
    script += "OVK_ROOT=" + shellQuote(rootBytes) + "\nexport OVK_ROOT\n";
    script += "calls=\"$OVK_ROOT/.calls/\"" + shellQuote(keyBytes) + "\n";
    // Writes the format parseCalls reads. The arguments are logged before the name goes to .order,
    // so a name found there already has its record.
    script += "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\0' \"$a\"; done; } >> "
              "\"$calls\"\n";
    script += "printf '%s\\n' " + shellQuote(keyBytes) + " >> \"$OVK_ROOT/.calls/.order\"\n";
    // The "-" in the expansion gives an empty value for an unset variable, so unset and empty look
    // alike. The name enters the script unquoted and must be a valid shell variable name.
    if (!behaviour.recordedEnvironment.isEmpty()) {
        script += "{";
        for (const QString &variable : behaviour.recordedEnvironment) {
            const QByteArray name = variable.toLatin1();
            script += " printf '%s=%s\\0' " + shellQuote(name) + " \"${" + name + "-}\";";
        }
        // The newline ends one call's record in callEnvironments, so recorded values must not
        // contain one.
        script += " printf '\\n'; } >> \"$calls.env\"\n";
    }
    if (!behaviour.extraShell.isEmpty())
        script += behaviour.extraShell + "\n";
    script += "cat \"$OVK_ROOT/.fake/\"" + shellQuote(keyBytes + ".stdout") + "\n";
    script += "cat \"$OVK_ROOT/.fake/\"" + shellQuote(keyBytes + ".stderr") + " >&2\n";
    // The delay follows the output and precedes the exit: 250 ms becomes "sleep 0.250".
    if (behaviour.sleepMs > 0)
        script += "sleep " + QByteArray::number(behaviour.sleepMs / 1000.0, 'f', 3) + "\n";
    script += "exit " + QByteArray::number(behaviour.exitCode) + "\n";
    return writeFile(logical, script, 0755);
}

QList<QStringList> SystemRootFixture::calls(const QString &name) const
{
    return parseCalls(readFile(QStringLiteral("/.calls/") + programKey(name)));
}

QList<QMap<QString, QString>> SystemRootFixture::callEnvironments(const QString &name) const
{
    QList<QMap<QString, QString>> result;
    const QByteArray content
        = readFile(QStringLiteral("/.calls/") + programKey(name) + QStringLiteral(".env"));
    const QList<QByteArray> lines = content.split('\n');
    for (const QByteArray &line : lines) {
        if (line.isEmpty())
            continue;
        QMap<QString, QString> environment;
        const QList<QByteArray> entries = line.split('\0');
        // "A=x=y\0B=\0" gives A "x=y" and B an empty value, since only the first "=" splits. The
        // empty piece after the last NUL has no "=" and is skipped.
        for (const QByteArray &entry : entries) {
            const int equals = entry.indexOf('=');
            if (equals > 0)
                environment.insert(QString::fromLocal8Bit(entry.left(equals)),
                                   QString::fromLocal8Bit(entry.mid(equals + 1)));
        }
        result.append(environment);
    }
    return result;
}

// Pairs the nth mention of a name in .order with the nth record of that program: for foo, bar, foo
// the indexes are 0, 0 and 1. Joining with blanks loses argument boundaries, so use calls() where
// they matter.
QStringList SystemRootFixture::callLog() const
{
    QStringList log;
    QMap<QString, int> seen;
    const QList<QByteArray> order = readFile(QStringLiteral("/.calls/.order")).split('\n');
    for (const QByteArray &entry : order) {
        if (entry.isEmpty())
            continue;
        const QString name = QString::fromLocal8Bit(entry);
        const QList<QStringList> all = calls(name);
        const int index = seen.value(name, 0);
        seen[name] = index + 1;
        QStringList line{name};
        line += all.value(index);
        log.append(line.join(QLatin1Char(' ')));
    }
    return log;
}

// Drops the argument, environment and order logs together. The directory must be made again
// because the scripts append to files in it but never create it; .fake is untouched, so the fakes
// keep working.
void SystemRootFixture::clearCalls()
{
    QDir(path(QStringLiteral("/.calls"))).removeRecursively();
    QDir().mkpath(path(QStringLiteral("/.calls")));
}
