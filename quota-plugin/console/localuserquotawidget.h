// The "Quota" page under a local user of the console.
#pragma once

#include "userwidget.h"

class LocalUserQuotaWidget : public UserWidget
{
    Q_OBJECT
public:
    LocalUserQuotaWidget(Module &module, AccessPredicate predicate, QWidget *parent = nullptr);
    ~LocalUserQuotaWidget() override;
};
