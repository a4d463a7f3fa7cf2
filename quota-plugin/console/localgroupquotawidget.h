// The "Quota" page under a local group of the console.
#pragma once

#include "groupwidget.h"

class LocalGroupQuotaWidget : public GroupWidget
{
    Q_OBJECT
public:
    LocalGroupQuotaWidget(Module &module, AccessPredicate predicate, QWidget *parent = nullptr);
    ~LocalGroupQuotaWidget() override;
};
