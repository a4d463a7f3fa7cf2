// Reads one expiration template into its row and its editor.
#pragma once

#include <ovk/tasks.h>

class LocalPolicyPasswordExpirationTemplateReadTask : public ReadPropertyHeavyTask
{
public:
    explicit LocalPolicyPasswordExpirationTemplateReadTask(Element *element);
    ~LocalPolicyPasswordExpirationTemplateReadTask() override;

    void run() override;
    void afterRun() override;
};
