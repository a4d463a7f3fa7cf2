// The object the console obtains from the local policy plugin library.
#include "localpolicyplugin.h"

#include <localpolicylockoutmodule.h>
#include <localpolicypasswordmodule.h>
#include <localsystemparametersmodule.h>
#include <localuserpolicypasswordmodule.h>

#include <localpolicyicons.h>
#include <localpolicytemplatefile.h>

#include <ovk/systemroot.h>

#include <translationloader.h>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>

namespace {

void makePolicyIcons()
{
    // Theme icons need the GUI application.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        LocalPolicyIcons::load();
}

// Runs when the library is loaded into an application, or else when the application is made,
// so that neither the catalog nor an icon is looked up before the application exists.
void prepareLibrary()
{
    TranslationLoader::loadInApplicationThread(QStringLiteral("ovk-local-policy-plugin"));
    QCoreApplication *application = QCoreApplication::instance();
    if (QThread::currentThread() == application->thread())
        makePolicyIcons();
    else
        QTimer::singleShot(0, application, &makePolicyIcons);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(prepareLibrary)

LocalPolicyPlugin::LocalPolicyPlugin(QObject *parent)
    : Plugin(parent)
{
    flags = 1;
    title = tr("LocalPolicyPlugin");
    description = tr("Support password and account policies");
    auto *passwordModule = new LocalPolicyPasswordModule(this);
    auto *lockoutModule = new LocalPolicyLockoutModule(this);
    modules.append(lockoutModule);
    modules.append(passwordModule);
    modules.append(new LocalUserPolicyPasswordModule(passwordModule, this));
    modules.append(new LocalSystemParametersModule(this));
}

LocalPolicyPlugin::~LocalPolicyPlugin() = default;

bool LocalPolicyPlugin::isValid() const
{
    return QFile::exists(SystemRoot::path(templatesFilePath));
}

QString LocalPolicyPlugin::invalidReason() const
{
    if (isValid())
        return QString();
    return tr("the templates file \"%1\" is missing").arg(templatesFilePath);
}
