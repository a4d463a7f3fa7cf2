// Attaches the "Quota" page under every local group of the console.
#pragma once

#include "quotamodule.h"

class LocalGroupQuotaModule : public QuotaModule
{
    Q_OBJECT
public:
    explicit LocalGroupQuotaModule(QObject *parent);
    ~LocalGroupQuotaModule() override;

    void performOperation(ContextOperation *context, OperationType operation, ElementData *data,
                          int flag) override;
};
