// The system lock parameters under the local computer's security node.
#pragma once

#include <ovk/module.h>

class LocalSystemParametersModule : public Module
{
    Q_OBJECT
public:
    explicit LocalSystemParametersModule(QObject *parent);
    ~LocalSystemParametersModule() override;

    void performOperation(ContextOperation *context, OperationType operation, ElementData *data,
                          int flag) override;
};
