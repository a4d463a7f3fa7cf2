// The element types that route the quota plugin's operations.
#pragma once

#include <QString>

namespace QuotaElementTypes {

inline QString general()
{
    return QStringLiteral("QuotaGeneralElement");
}
inline QString notifications()
{
    return QStringLiteral("QuotaNotificationsElement");
}
inline QString users()
{
    return QStringLiteral("QuotaUsersElement");
}
inline QString groups()
{
    return QStringLiteral("QuotaGroupsElement");
}
inline QString userRow()
{
    return QStringLiteral("QuotaUserElement");
}
inline QString groupRow()
{
    return QStringLiteral("QuotaGroupElement");
}
inline QString userSupplement()
{
    return QStringLiteral("LocalUserQuotaElement");
}
inline QString groupSupplement()
{
    return QStringLiteral("LocalGroupQuotaElement");
}
// The console's own account elements, under which the supplements hang.
inline QString hostUser()
{
    return QStringLiteral("LocalUser");
}
inline QString hostGroup()
{
    return QStringLiteral("LocalGroup");
}

} // namespace QuotaElementTypes
