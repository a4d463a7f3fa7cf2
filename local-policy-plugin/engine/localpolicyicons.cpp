// The theme icons of the local policy elements, looked up once and shared by every element.
#include "localpolicyicons.h"

#include <QVector>

namespace {

struct IconStore
{
    IconStore()
    {
        static const char *const names[LocalPolicyIcons::IconCount]
            = {"ovk-block-users",         "ovk-password-policies",
               "ovk-expiration",          "ovk-expiration-templates",
               "ovk-expiration-template", "ovk-expiration-user",
               "ovk-complexity",          "ovk-mavel"};
        icons.reserve(LocalPolicyIcons::IconCount);
        for (const char *name : names)
            icons.append(QIcon::fromTheme(QLatin1String(name)));
    }

    QVector<QIcon> icons;
};

const IconStore &store()
{
    static const IconStore icons;
    return icons;
}

} // namespace

void LocalPolicyIcons::load()
{
    store();
}

QIcon LocalPolicyIcons::icon(Icon icon)
{
    return store().icons.value(icon);
}
