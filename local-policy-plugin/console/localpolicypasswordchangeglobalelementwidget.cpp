// The page of the default password expiration policy.
#include "localpolicypasswordchangeglobalelementwidget.h"

#include <localpolicyrecordkeys.h>

// Sets up the shared expiration page for the default policy by fixing its element type and title.
// The module is passed twice because the page's own module is at the same time the password module
// that the base class asks for.
LocalPolicyPasswordChangeGlobalElementWidget::LocalPolicyPasswordChangeGlobalElementWidget(
    Module &module, AccessPredicate predicate, QWidget *parent)
    : LocalPolicyPasswordChangeElementWidget(&module, module, predicate, parent)
{
    elementType = LocalPolicyElementTypes::passwordExpiration;
    attachElementType = ContextOperation::allElementType;
    setWindowTitle(tr("Expiration"));
}

LocalPolicyPasswordChangeGlobalElementWidget::~LocalPolicyPasswordChangeGlobalElementWidget()
    = default;
