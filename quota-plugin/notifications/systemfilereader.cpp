// Reads a whole regular system file, never blocking on FIFOs or devices.
#include "systemfilereader.h"

#include <ovk/systemroot.h>

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

SystemFileReader::Result SystemFileReader::read(const QString &path, QByteArray *content)
{
    content->clear();
    // A relative path names no system file (QDir takes ":name" for an absolute resource path).
    if (!path.startsWith(QLatin1Char('/')))
        return Missing;
    const QByteArray realPath = QFile::encodeName(SystemRoot::path(path));
    struct stat pathStat;
    if (::stat(realPath.constData(), &pathStat) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Missing : Unreadable;
    // Opening a device or a FIFO can block or have side effects: only regular files are opened.
    if (!S_ISREG(pathStat.st_mode))
        return Unreadable;
    const int fd = ::open(realPath.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? Missing : Unreadable;
    struct stat openStat;
    if (::fstat(fd, &openStat) != 0 || !S_ISREG(openStat.st_mode)) {
        ::close(fd);
        return Unreadable;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            content->clear();
            return Unreadable;
        }
        if (count == 0)
            break;
        content->append(buffer, static_cast<int>(count));
    }
    ::close(fd);
    return Read;
}

QByteArray SystemFileReader::textBytes(const QByteArray &content)
{
    const int nul = content.indexOf('\0');
    return nul < 0 ? content : content.left(nul);
}

bool SystemFileReader::holdsBinaryData(const QByteArray &content)
{
    return content.contains('\0');
}
