// Ids of the console host's modules and element types that the policy modules attach to.
#pragma once

#include <QString>

namespace LocalPolicyHostIds {

inline const QString computerModule = QStringLiteral("LocalComputerModule");
inline const QString userModule = QStringLiteral("LocalUserModule");
inline const QString userElementType = QStringLiteral("LocalUser");

} // namespace LocalPolicyHostIds
