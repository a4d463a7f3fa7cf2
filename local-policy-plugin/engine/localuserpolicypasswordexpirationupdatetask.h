// Sets the password aging of one account with chage.
#pragma once

#include <ovk/tasks.h>

#include <QStringList>

class LocalUserPolicyPasswordExpirationUpdateTask : public UpdateTask
{
public:
    LocalUserPolicyPasswordExpirationUpdateTask(Element *element, ElementData *data);
    ~LocalUserPolicyPasswordExpirationUpdateTask() override;

    void run() override;

    // The chage arguments for a record: all five settings, -1 for each one not set.
    static QStringList chageArguments(const ElementData &record);
};
