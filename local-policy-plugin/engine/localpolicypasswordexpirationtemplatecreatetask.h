// Adds a new expiration template to the template file and a row for it.
#pragma once

#include <ovk/tasks.h>

class LocalPolicyPasswordExpirationTemplateCreateTask : public CreateTask
{
public:
    LocalPolicyPasswordExpirationTemplateCreateTask(Element *container, ElementData *data);
    ~LocalPolicyPasswordExpirationTemplateCreateTask() override;

    void run() override;
    void afterRun() override;
};
