// The theme icons of the local policy elements, looked up once and shared by every element.
#pragma once

#include <QIcon>

class LocalPolicyIcons
{
public:
    enum Icon {
        BlockUsers,
        PasswordPolicies,
        Expiration,
        ExpirationTemplates,
        ExpirationTemplate,
        ExpirationUser,
        Complexity,
        Mavel,
        IconCount
    };

    LocalPolicyIcons() = delete;

    // Looks the icons up in the theme on the first call; later calls do nothing.
    static void load();
    static QIcon icon(Icon icon);
};
