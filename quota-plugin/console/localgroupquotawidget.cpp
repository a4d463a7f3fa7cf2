// The "Quota" page under a local group of the console.
#include "localgroupquotawidget.h"

LocalGroupQuotaWidget::LocalGroupQuotaWidget(Module &module, AccessPredicate predicate,
                                             QWidget *parent)
    : GroupWidget(module, predicate, parent)
{
    elementType = QStringLiteral("LocalGroupQuotaElement");
    attachElementType = QStringLiteral("LocalGroup");
    widgetNumber = 800;
    setWindowTitle(tr("Quota"));
}

LocalGroupQuotaWidget::~LocalGroupQuotaWidget() = default;
