// Reads the quota of every group and rebuilds the rows of its list container.
#pragma once

#include "abstractreadallusersgrouptask.h"

class ReadAllGroups : public AbstractReadAllUsersGroupTask
{
public:
    explicit ReadAllGroups(Element *element);
    ~ReadAllGroups() override;

    void run() override;
    void afterRun() override;
};
