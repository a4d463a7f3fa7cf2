// The "Quota" page under a local group of the console.
#include "localgroupquotawidget.h"

#include "quotaelementtypes.h"

LocalGroupQuotaWidget::LocalGroupQuotaWidget(Module &module, AccessPredicate predicate,
                                             QWidget *parent)
    : GroupWidget(module, predicate, parent)
{
    elementType = QuotaElementTypes::groupSupplement();
    attachElementType = QuotaElementTypes::hostGroup();
    widgetNumber = 800;
    setWindowTitle(tr("Quota"));
}

LocalGroupQuotaWidget::~LocalGroupQuotaWidget() = default;
