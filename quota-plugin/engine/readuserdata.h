// Reads the quota of one user on every quota device for its element.
#pragma once

#include <ovk/tasks.h>

class ReadUserData : public ReadPropertyHeavyTask
{
public:
    explicit ReadUserData(Element *element);
    ~ReadUserData() override;

    void run() override;
};
