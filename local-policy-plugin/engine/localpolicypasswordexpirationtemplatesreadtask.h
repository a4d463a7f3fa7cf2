// Reads every expiration template and rebuilds the template rows under the container.
#pragma once

#include <ovk/tasks.h>

#include <QList>

class LocalPolicyPasswordExpirationTemplatesReadTask : public ReadContentTask
{
public:
    LocalPolicyPasswordExpirationTemplatesReadTask(Element *container, ElementData *data);
    ~LocalPolicyPasswordExpirationTemplatesReadTask() override;

    void run() override;
    void afterRun() override;

    // The records read, in file order; each passes to the row made from it.
    QList<ElementData *> results;
};
