// A file's inode and modification time, to tell whether it was written.
#pragma once

#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

struct FileStamp
{
    ino_t inode = 0;
    qint64 modified = 0;
    bool operator==(const FileStamp &other) const
    {
        return inode == other.inode && modified == other.modified;
    }
};

inline FileStamp stampOf(const QString &realPath)
{
    // When stat fails, the stamp keeps inode 0 and time 0, so two stamps of a missing file compare
    // equal.
    struct stat info;
    FileStamp stamp;
    if (::stat(QFile::encodeName(realPath).constData(), &info) == 0) {
        stamp.inode = info.st_ino;
        // One nanosecond count, so 2 s and 5 ns give 2000000005 and rewrites within one second can
        // still differ.
        stamp.modified = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    }
    return stamp;
}
