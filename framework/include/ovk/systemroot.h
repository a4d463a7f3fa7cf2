// The one door to the system: file paths, programs, waits and account look-ups.
#pragma once

#include "ovkcommon_export.h"

#include <QString>

struct passwd;
struct spwd;

class OVK_COMMON_EXPORT SystemRoot
{
public:
    SystemRoot() = delete;

    // "/" or empty restores the default; otherwise an existing directory, stored canonical.
    static bool setRoot(const QString &directory);
    static QString root();
    static bool isDefault();
    static QString path(const QString &absolutePath);
    static QString program(const QString &nameOrAbsolutePath);
    static int waitLimit(int specifiedMilliseconds);
    static void setWaitCap(int milliseconds);
    static int waitCap();
    static struct passwd *getpwnam(const char *name);
    static struct spwd *getspnam(const char *name);
};
