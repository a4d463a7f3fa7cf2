// The account lockout branch under the local computer.
#pragma once

#include <ovk/module.h>

class LocalPolicyLockoutModule : public Module
{
    Q_OBJECT
public:
    explicit LocalPolicyLockoutModule(QObject *parent);
    ~LocalPolicyLockoutModule() override;

    void performOperation(ContextOperation *context, OperationType operation, ElementData *data,
                          int flag) override;
};
