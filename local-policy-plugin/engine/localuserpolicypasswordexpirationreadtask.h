// Reads the password aging of one account from its shadow entry.
#pragma once

#include <ovk/tasks.h>

class LocalUserPolicyPasswordExpirationReadTask : public ReadPropertyHeavyTask
{
public:
    explicit LocalUserPolicyPasswordExpirationReadTask(Element *element);
    ~LocalUserPolicyPasswordExpirationReadTask() override;

    void run() override;
};
