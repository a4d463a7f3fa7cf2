// Writes a system file atomically: a temporary file beside the target, then rename.
#include "ovk/atomicfilewriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Replaces a file by filling a temporary file in the same directory, giving it the target's mode
// and owner, flushing it and renaming it over the target. write() creates the temporary file from
// bytes in memory, while replaceWith() takes one that the caller has filled. Both resolve symbolic
// links first and remove the temporary file on failure. The pending test failure is shared by all
// callers, so a mutex guards it.
QMutex injectedFailureMutex;
QString injectedFailure;

// Reads and clears the reason under one lock, so a single write consumes it.
QString takeInjectedFailure()
{
    QMutexLocker locker(&injectedFailureMutex);
    QString reason = injectedFailure;
    injectedFailure.clear();
    return reason;
}

// Takes the code as an argument, because errno may have changed by the time the text is made.
QString errnoText(int error)
{
    return qt_error_string(error);
}

// The file a write lands in: a symbolic link is followed to its final target.
QString writeTarget(const QString &realPath)
{
    QFileInfo info(realPath);
    if (!info.isSymLink())
        return info.absoluteFilePath();
    // Empty when the link's target does not exist.
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // A dangling link: write where it points.
    QString target = info.symLinkTarget();
    // The limit ends the walk when links form a ring, such as a to b to a.
    for (int depth = 0; depth < 32; ++depth) {
        QFileInfo next(target);
        if (!next.isSymLink())
            break;
        target = next.symLinkTarget();
    }
    return target;
}

// write() may accept fewer bytes than asked. With 10 bytes and a first result of 4, the pointer
// moves on by 4 and the next call asks for 6. Empty content skips the loop and succeeds.
bool writeAll(int fd, const QByteArray &content)
{
    const char *data = content.constData();
    qint64 left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0) {
            // A signal interrupted the call before it wrote anything, so the same bytes are tried
            // again.
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// A rename is an entry in the directory, so the directory needs its own flush to survive a power
// loss. This is best effort: the new file is already in place, and no error is reported.
void syncDirectory(const QString &directory)
{
    const int fd
        = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Gives the open temporary file the target's mode and owner (or the new-file mode), flushes it
// to disk and closes it. Returns false with errno set on failure; the descriptor is closed.
bool finishTemporary(int fd, const QString &target, int newFileMode)
{
    struct stat targetStat;
    const bool targetExists = ::stat(QFile::encodeName(target).constData(), &targetStat) == 0;
    // Drops the file type bits and keeps the permission, set-id and sticky bits: 0100644 becomes
    // 0644.
    const mode_t mode
        = targetExists ? (targetStat.st_mode & 07777) : static_cast<mode_t>(newFileMode);
    // Sets the exact mode; unlike the mode given to open(), it is not reduced by the umask.
    bool ok = ::fchmod(fd, mode) == 0;
    if (ok && targetExists) {
        struct stat ownStat;
        ok = ::fstat(fd, &ownStat) == 0;
        // Skipped when the owner already matches, so no ownership change is asked for without
        // need.
        if (ok && (ownStat.st_uid != targetStat.st_uid || ownStat.st_gid != targetStat.st_gid))
            ok = ::fchown(fd, targetStat.st_uid, targetStat.st_gid) == 0;
        // fchown may clear set-id bits.
        if (ok && (mode & 07000))
            ok = ::fchmod(fd, mode) == 0;
    }
    // Flush before the rename, or a crash could leave the target's name on incomplete content.
    if (ok)
        ok = ::fsync(fd) == 0;
    // close() may overwrite errno, and the first error is the one to report.
    const int savedErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!ok) {
        errno = savedErrno;
        return false;
    }
    return closed;
}

} // namespace

// Creates an empty file beside the link-resolved target and leaves it there, which reserves the
// name. Returns an empty string if the file cannot be created.
QString AtomicFileWriter::temporaryPathFor(const QString &realPath)
{
    const QFileInfo target(writeTarget(realPath));
    // The same directory means the same file system, which rename() requires.
    QByteArray pattern = QFile::encodeName(target.absolutePath() + QLatin1String("/.")
                                           + target.fileName() + QLatin1String(".XXXXXX"));
    // Replaces the six X characters in the buffer, so the pattern afterwards holds the real name.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return QString();
    ::close(fd);
    return QFile::decodeName(pattern);
}

bool AtomicFileWriter::write(const QString &realPath, const QByteArray &content,
                             QString *errorString, int newFileMode, const QString &temporaryPath,
                             Step *failedStep)
{
    auto failAt = [failedStep](Step step) {
        if (failedStep)
            *failedStep = step;
        return false;
    };
    if (failedStep)
        *failedStep = Step::None;
    const QString target = writeTarget(realPath);
    const QString directory = QFileInfo(target).absolutePath();
    QByteArray temporary;
    int fd = -1;
    if (temporaryPath.isEmpty()) {
        temporary = QFile::encodeName(directory + QLatin1String("/.") + QFileInfo(target).fileName()
                                      + QLatin1String(".XXXXXX"));
        fd = ::mkstemp(temporary.data());
    } else {
        temporary = QFile::encodeName(temporaryPath);
        // A leftover file of that name may be a link to the target: never write through it.
        ::unlink(temporary.constData());
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    0600);
    }
    if (fd < 0) {
        if (errorString)
            *errorString = errnoText(errno);
        return failAt(Step::TemporaryFile);
    }
    // From here on the temporary file is ours and goes away on any failure.
    auto fail = [&](int error, Step step) {
        ::unlink(temporary.constData());
        if (errorString)
            *errorString = errnoText(error);
        return failAt(step);
    };
    if (!writeAll(fd, content)) {
        const int error = errno;
        ::close(fd);
        return fail(error, Step::TemporaryFile);
    }
    if (!finishTemporary(fd, target, newFileMode))
        return fail(errno, Step::Replace);
    const QString injected = takeInjectedFailure();
    if (!injected.isEmpty()) {
        ::unlink(temporary.constData());
        if (errorString)
            *errorString = injected;
        return failAt(Step::Replace);
    }
    if (::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0)
        return fail(errno, Step::Replace);
    syncDirectory(directory);
    return true;
}

// The temporary file must be on the target's file system, or the rename fails. It is used up
// either way: renamed on success, deleted on failure.
bool AtomicFileWriter::replaceWith(const QString &temporaryPath, const QString &realPath,
                                   QString *errorString, int newFileMode)
{
    const QString target = writeTarget(realPath);
    const QByteArray temporary = QFile::encodeName(temporaryPath);
    auto fail = [&](int error) {
        ::unlink(temporary.constData());
        if (errorString)
            *errorString = errnoText(error);
        return false;
    };
    // A symbolic link in place of the temporary file makes the open fail, and fail() then removes
    // the link, not what it points to.
    const int fd = ::open(temporary.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    if (!finishTemporary(fd, target, newFileMode))
        return fail(errno);
    const QString injected = takeInjectedFailure();
    if (!injected.isEmpty()) {
        ::unlink(temporary.constData());
        if (errorString)
            *errorString = injected;
        return false;
    }
    if (::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0)
        return fail(errno);
    syncDirectory(QFileInfo(target).absolutePath());
    return true;
}

// Arms one failure for the next write that gets as far as the rename. An empty reason disarms it,
// and a second call replaces the first reason.
void AtomicFileWriter::failNextWriteForTesting(const QString &reason)
{
    QMutexLocker locker(&injectedFailureMutex);
    injectedFailure = reason;
}
