// Removes one expiration template from the template file.
#pragma once

#include <ovk/tasks.h>

class LocalPolicyPasswordExpirationTemplateDeleteTask : public DeleteTask
{
public:
    explicit LocalPolicyPasswordExpirationTemplateDeleteTask(Element *element);
    ~LocalPolicyPasswordExpirationTemplateDeleteTask() override;

    void run() override;
};
