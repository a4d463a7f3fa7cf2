// The password expiration page attached under each local user.
#pragma once

#include "localpolicypasswordchangeelementwidget.h"

class LocalUserPolicyPasswordChangeElementWidget : public LocalPolicyPasswordChangeElementWidget
{
    Q_OBJECT
public:
    LocalUserPolicyPasswordChangeElementWidget(Module *passwordModule, Module &module,
                                               AccessPredicate predicate,
                                               QWidget *parent = nullptr);
    ~LocalUserPolicyPasswordChangeElementWidget() override;
};
