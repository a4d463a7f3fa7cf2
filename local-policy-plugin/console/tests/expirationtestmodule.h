// A module that routes expiration operations to the engine tasks, as the plugin's modules do.
#pragma once

#include <ovk/module.h>

#include <QList>
#include <QVariantMap>

class ExpirationTestModule : public Module
{
public:
    struct Call
    {
        int contextType = -1;
        QString type;
        int operation = 0;
        QVariantMap record;
        int flag = 0;
    };

    explicit ExpirationTestModule(const QString &id);
    ~ExpirationTestModule() override;

    void performOperation(ContextOperation *context, OperationType operation, ElementData *data,
                          int flag) override;

    // The module whose templates container the read refreshes first; this one by default.
    Module *templatesModule = this;
    QList<Call> calls;
};
