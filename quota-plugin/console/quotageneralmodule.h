// The "Quota management" branch under the local computer, with its lists and pages.
#pragma once

#include "quotamodule.h"

class QuotaGeneralModule : public QuotaModule
{
    Q_OBJECT
public:
    explicit QuotaGeneralModule(QObject *parent);
    ~QuotaGeneralModule() override;

    void performOperation(ContextOperation *context, OperationType operation, ElementData *data,
                          int flag) override;

private:
    static AbstractTask *branchTask(Element *element, OperationType operation, ElementData *data);
};
