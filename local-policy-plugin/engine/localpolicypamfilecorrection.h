// Sets one numeric option on the module lines of a PAM file that pam-auth-update generated.
#pragma once

#include <QString>

class LocalPolicyPamFileCorrection
{
public:
    LocalPolicyPamFileCorrection() = delete;

    // On every line holding moduleMarker whose option value differs from wanted, or that holds
    // the option twice or more, the option is removed and " option=wanted" put at the end. A
    // missing file is left alone; a file that cannot be read or written gives false and a
    // message naming it. The file is replaced atomically and only when a line changed.
    // moduleLacking is set when the file is there and was read but no line outside a comment
    // holds moduleMarker: the module is not in use, whatever its profile says.
    static bool correct(const QString &path, const QString &moduleMarker, const QString &option,
                        int wanted, QString *message, bool *moduleLacking);
};
