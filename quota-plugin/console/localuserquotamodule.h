// Attaches the "Quota" page under every local user of the console.
#pragma once

#include "quotamodule.h"

class LocalUserQuotaModule : public QuotaModule
{
    Q_OBJECT
public:
    explicit LocalUserQuotaModule(QObject *parent);
    ~LocalUserQuotaModule() override;

    void performOperation(ContextOperation *context, OperationType operation, ElementData *data,
                          int flag) override;
};
