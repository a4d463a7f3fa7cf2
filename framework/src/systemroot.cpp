// The one door to the system: file paths, programs, waits and account look-ups.
#include "ovk/systemroot.h"

#include <QDir>
#include <QFileInfo>
#include <QtDebug>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <pwd.h>
#include <shadow.h>

namespace {

// Holds either "/" or a canonical directory path without a trailing slash, so an absolute path can
// be appended directly.
QString currentRoot = QStringLiteral("/");
int currentWaitCap = 0;

bool isBareName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/'));
}

} // namespace

// An empty string or "/" restores the default. A directory that does not exist is refused and the
// root set before stays in force.
bool SystemRoot::setRoot(const QString &directory)
{
    if (directory.isEmpty() || directory == QLatin1String("/")) {
        currentRoot = QStringLiteral("/");
        return true;
    }
    const QFileInfo info(directory);
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty() || !info.isDir()) {
        qWarning("System root \"%s\" is not an existing directory", qPrintable(directory));
        return false;
    }
    currentRoot = canonical;
    return true;
}

QString SystemRoot::root()
{
    return currentRoot;
}

bool SystemRoot::isDefault()
{
    return currentRoot == QLatin1String("/");
}

// With the root "/srv/image", "/etc/passwd" becomes "/srv/image/etc/passwd". Relative paths are
// returned as they are.
QString SystemRoot::path(const QString &absolutePath)
{
    if (isDefault() || !absolutePath.startsWith(QLatin1Char('/')))
        return absolutePath;
    return currentRoot + absolutePath;
}

QString SystemRoot::program(const QString &nameOrAbsolutePath)
{
    if (isDefault())
        return nameOrAbsolutePath;
    if (nameOrAbsolutePath.startsWith(QLatin1Char('/')))
        return currentRoot + nameOrAbsolutePath;
    if (!isBareName(nameOrAbsolutePath))
        return nameOrAbsolutePath;
    static const char *const directories[]
        = {"/usr/local/sbin", "/usr/local/bin", "/usr/sbin", "/usr/bin", "/sbin", "/bin"};
    // The first directory holding the name wins, so /usr/local goes before /usr.
    for (const char *directory : directories) {
        const QString candidate
            = currentRoot + QLatin1String(directory) + QLatin1Char('/') + nameOrAbsolutePath;
        const QFileInfo info(candidate);
        if (info.exists() && !info.isDir())
            return candidate;
    }
    // A program found nowhere still gets a path below the root, so starting it fails instead of
    // picking up the host's program of that name.
    return currentRoot + QLatin1String("/usr/bin/") + nameOrAbsolutePath;
}

// A negative limit means waiting without end. With a cap of 5000, -1 and 30000 both give 5000,
// while 200 stays 200. Under the default root, or with a cap of 0, the limit passes unchanged.
int SystemRoot::waitLimit(int specifiedMilliseconds)
{
    if (isDefault() || currentWaitCap <= 0)
        return specifiedMilliseconds;
    if (specifiedMilliseconds < 0)
        return currentWaitCap;
    return qMin(specifiedMilliseconds, currentWaitCap);
}

void SystemRoot::setWaitCap(int milliseconds)
{
    currentWaitCap = qMax(0, milliseconds);
}

int SystemRoot::waitCap()
{
    return currentWaitCap;
}

// Under another root the passwd file is scanned by hand. The entry lies in static storage of the C
// library: do not free it, and copy what must outlast the next look-up.
struct passwd *SystemRoot::getpwnam(const char *name)
{
    if (isDefault())
        return ::getpwnam(name);
    errno = 0;
    FILE *file
        = std::fopen(QFile::encodeName(path(QStringLiteral("/etc/passwd"))).constData(), "re");
    if (!file)
        return nullptr;
    struct passwd *entry = nullptr;
    while ((entry = ::fgetpwent(file)) != nullptr) {
        if (name && std::strcmp(entry->pw_name, name) == 0)
            break;
    }
    std::fclose(file);
    // Reaching the end of the file sets errno. Clearing it lets a caller tell a missing account
    // (null, errno 0) from a file that could not be opened (null, errno set).
    errno = 0;
    return entry;
}

// Follows the same rules as getpwnam() above for storage and errno, but reads the shadow file.
struct spwd *SystemRoot::getspnam(const char *name)
{
    if (isDefault())
        return ::getspnam(name);
    errno = 0;
    FILE *file
        = std::fopen(QFile::encodeName(path(QStringLiteral("/etc/shadow"))).constData(), "re");
    if (!file)
        return nullptr;
    struct spwd *entry = nullptr;
    while ((entry = ::fgetspent(file)) != nullptr) {
        if (name && std::strcmp(entry->sp_namp, name) == 0)
            break;
    }
    std::fclose(file);
    errno = 0;
    return entry;
}
