// The object the console obtains from the quota plugin library.
#include "quotaplugin.h"

#include "localgroupquotamodule.h"
#include "localuserquotamodule.h"
#include "quotageneralmodule.h"

QuotaPlugin::QuotaPlugin(QObject *parent)
    : Plugin(parent)
{
    title = tr("LocalQuotaPlugin");
    description = tr("Support quota for users and groups");
    modules.append(new QuotaGeneralModule(this));
    modules.append(new LocalUserQuotaModule(this));
    modules.append(new LocalGroupQuotaModule(this));
}

QuotaPlugin::~QuotaPlugin() = default;
