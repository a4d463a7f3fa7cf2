// Writes a system file atomically: a temporary file beside the target, then rename.
#pragma once

#include "ovkcommon_export.h"

#include <QByteArray>
#include <QString>

class OVK_COMMON_EXPORT AtomicFileWriter
{
public:
    AtomicFileWriter() = delete;

    // realPath is a resolved file-system path. A symbolic link is followed and its target
    // replaced; an existing target gives its mode and owner to the new file, a new one gets
    // newFileMode. On failure the target is left as it was and errorString says why.
    static bool write(const QString &realPath, const QByteArray &content, QString *errorString,
                      int newFileMode = 0644, const QString &temporaryPath = QString());

    // Puts an already written temporary file in place of realPath, the same way; the
    // temporary file is removed on failure.
    static bool replaceWith(const QString &temporaryPath, const QString &realPath,
                            QString *errorString, int newFileMode = 0644);

    // A free temporary name in the directory of realPath's target.
    static QString temporaryPathFor(const QString &realPath);

    // Test seam: makes the next write fail after the temporary file has been written.
    static void failNextWriteForTesting(const QString &reason);
};
