// The "Quota" page under a local user of the console.
#include "localuserquotawidget.h"

LocalUserQuotaWidget::LocalUserQuotaWidget(Module &module, AccessPredicate predicate,
                                           QWidget *parent)
    : UserWidget(module, predicate, parent)
{
    elementType = QStringLiteral("LocalUserQuotaElement");
    attachElementType = QStringLiteral("LocalUser");
    widgetNumber = 800;
    setWindowTitle(tr("Quota"));
}

LocalUserQuotaWidget::~LocalUserQuotaWidget() = default;
