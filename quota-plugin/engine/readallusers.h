// Reads the quota of every user and rebuilds the rows of its list container.
#pragma once

#include "abstractreadallusersgrouptask.h"

class ReadAllUsers : public AbstractReadAllUsersGroupTask
{
public:
    explicit ReadAllUsers(Element *element);
    ~ReadAllUsers() override;

    void run() override;
    void afterRun() override;
};
