// The object the console obtains from the local policy plugin library.
#include "localpolicyplugin.h"

#include <localpolicylockoutmodule.h>
#include <localpolicypasswordmodule.h>
#include <localsystemparametersmodule.h>
#include <localuserpolicypasswordmodule.h>

#include <localpolicyicons.h>
#include <localpolicytemplatefile.h>

#include <ovk/systemroot.h>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>

namespace {

// Theme icons need the GUI application, so they are made once it exists, in its thread.
void loadPolicyIcons()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!qobject_cast<QGuiApplication *>(application))
        return;
    if (QThread::currentThread() == application->thread())
        LocalPolicyIcons::load();
    else
        QTimer::singleShot(0, application, &LocalPolicyIcons::load);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(loadPolicyIcons)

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
