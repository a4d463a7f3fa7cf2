// Writes a system file atomically: a temporary file beside the target, then rename.
#pragma once

#include "ovkcommon_export.h"

#include <QByteArray>
#include <QString>

class OVK_COMMON_EXPORT AtomicFileWriter
{
public:
    AtomicFileWriter() = delete;

    // The step of a write that failed, for callers whose messages tell them apart.
    enum class Step {
        None,
        // The temporary file could not be created or written.
        TemporaryFile,
        // The written temporary file could not be given its mode, synced or renamed in place.
        Replace,
    };

    // realPath is a resolved file-system path. A symbolic link is followed and its target
    // replaced; an existing target gives its mode and owner to the new file, a new one gets
    // newFileMode. On failure the target is left as it was, errorString says why and
    // failedStep which step it was.
    static bool write(const QString &realPath, const QByteArray &content, QString *errorString,
                      int newFileMode = 0644, const QString &temporaryPath = QString(),
                      Step *failedStep = nullptr);

    // Puts an already written temporary file in place of realPath, the same way; the
    // temporary file is removed on failure.
    static bool replaceWith(const QString &temporaryPath, const QString &realPath,
                            QString *errorString, int newFileMode = 0644);

    // A free temporary name in the directory of realPath's target.
    static QString temporaryPathFor(const QString &realPath);

    // Test seam: makes the next write fail after the temporary file has been written.
    static void failNextWriteForTesting(const QString &reason);
};
