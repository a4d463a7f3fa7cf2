// The password policy branch: default expiration, expiration templates and complexity.
#pragma once

#include <ovk/module.h>

// Declares the module that holds the password policy nodes and pages and routes their operations.
// The two create helpers merely choose and build a task, or return null; performOperation is the
// place that passes it on for execution.
class AbstractTask;

class LocalPolicyPasswordModule : public Module
{
    Q_OBJECT
public:
    explicit LocalPolicyPasswordModule(QObject *parent);
    ~LocalPolicyPasswordModule() override;

    void performOperation(ContextOperation *context, OperationType operation, ElementData *data,
                          int flag) override;

private:
    Element *templatesContainer() const;
    void refreshTemplates(int flag);
    static AbstractTask *createElementTask(Element *element, OperationType operation,
                                           ElementData *data);
    AbstractTask *createPageTask(ElementWidget *page, OperationType operation,
                                 ElementData *data) const;
};
