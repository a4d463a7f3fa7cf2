// The password expiration page attached under every local user of the console.
#pragma once

#include <ovk/module.h>

#include <QPointer>

class AbstractTask;

class LocalUserPolicyPasswordModule : public Module
{
    Q_OBJECT
public:
    LocalUserPolicyPasswordModule(Module *passwordModule, QObject *parent);
    ~LocalUserPolicyPasswordModule() override;

    void performOperation(ContextOperation *context, OperationType operation, ElementData *data,
                          int flag) override;

    // The password module, which holds the templates container; not owned.
    QPointer<Module> passwordModule;
    // Found in the password module at the first read of a user page.
    QPointer<Element> templatesContainer;

private:
    void attachSupplement(Element *user);
    void refreshTemplates(int flag);
};
