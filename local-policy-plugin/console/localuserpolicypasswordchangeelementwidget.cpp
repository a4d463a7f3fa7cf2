// The password expiration page attached under each local user.
#include "localuserpolicypasswordchangeelementwidget.h"

#include "localpolicyhostids.h"

#include <localpolicyrecordkeys.h>

LocalUserPolicyPasswordChangeElementWidget::LocalUserPolicyPasswordChangeElementWidget(
    Module *passwordModule, Module &module, AccessPredicate predicate, QWidget *parent)
    : LocalPolicyPasswordChangeElementWidget(passwordModule, module, predicate, parent)
{
    elementType = LocalPolicyElementTypes::userPasswordExpiration;
    attachElementType = LocalPolicyHostIds::userElementType;
    setWindowTitle(tr("Expiration"));
}

LocalUserPolicyPasswordChangeElementWidget::~LocalUserPolicyPasswordChangeElementWidget() = default;
