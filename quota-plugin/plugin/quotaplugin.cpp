// The object the console obtains from the quota plugin library.
#include "quotaplugin.h"

#include "localgroupquotamodule.h"
#include "localuserquotamodule.h"
#include "quotageneralmodule.h"

#include <translationloader.h>

#include <QCoreApplication>

namespace {

// Runs when the library is loaded, or from the application's constructor when that comes later.
void loadTranslationsPreRoutine()
{
    TranslationLoader::loadInApplicationThread(QStringLiteral("ovk-quota-plugin"));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(loadTranslationsPreRoutine)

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
