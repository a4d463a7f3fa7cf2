// Base of the quota plugin's modules: routes the user and group quota operations to tasks.
#pragma once

#include <ovk/module.h>

class AbstractTask;
class Element;

class QuotaModule : public Module
{
    Q_OBJECT
public:
    QuotaModule(const QString &id, QObject *parent);
    ~QuotaModule() override;

    void performOperation(ContextOperation *context, OperationType operation, ElementData *data,
                          int flag) override;

protected:
    // The element of an element context; nullptr for a page context or a missing element.
    static Element *contextElement(ContextOperation *context);
    // Gives a task built for an operation to the framework, after the call went along the chain.
    static void handOver(AbstractTask *task);
    // The user and group quota tasks that every quota module routes; nullptr for the rest.
    static AbstractTask *accountTask(Element *element, OperationType operation, ElementData *data);

    using SupplementFactory = Element *(*)(Module &module);
    // Operation 1 on a host element of hostType hangs a new supplement under it and goes on;
    // operation 2 on a supplement of supplementType deletes it. True when the call ends here.
    bool attachOrRemoveSupplement(Element *element, OperationType operation,
                                  const QString &hostType, const QString &supplementType,
                                  SupplementFactory makeSupplement);
};
