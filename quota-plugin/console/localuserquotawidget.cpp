// The "Quota" page under a local user of the console.
#include "localuserquotawidget.h"

#include "quotaelementtypes.h"

LocalUserQuotaWidget::LocalUserQuotaWidget(Module &module, AccessPredicate predicate,
                                           QWidget *parent)
    : UserWidget(module, predicate, parent)
{
    elementType = QuotaElementTypes::userSupplement();
    attachElementType = QuotaElementTypes::hostUser();
    widgetNumber = 800;
    setWindowTitle(tr("Quota"));
}

LocalUserQuotaWidget::~LocalUserQuotaWidget() = default;
