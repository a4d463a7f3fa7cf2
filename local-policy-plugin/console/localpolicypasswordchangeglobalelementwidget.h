// The page of the default password expiration policy.
#pragma once

#include "localpolicypasswordchangeelementwidget.h"

// Narrows the shared expiration page to the default policy; construction is all that differs, and
// reading, export and template import are inherited.
class LocalPolicyPasswordChangeGlobalElementWidget : public LocalPolicyPasswordChangeElementWidget
{
    Q_OBJECT
public:
    LocalPolicyPasswordChangeGlobalElementWidget(Module &module, AccessPredicate predicate,
                                                 QWidget *parent = nullptr);
    ~LocalPolicyPasswordChangeGlobalElementWidget() override;
};
