// Reads the quota of one group on every quota device for its element.
#pragma once

#include <ovk/tasks.h>

class ReadGroupData : public ReadPropertyHeavyTask
{
public:
    explicit ReadGroupData(Element *element);
    ~ReadGroupData() override;

    void run() override;
};
