// Reads the general quota settings of every quota device for its element.
#pragma once

#include <ovk/tasks.h>

class ReadGeneralData : public ReadPropertyHeavyTask
{
public:
    explicit ReadGeneralData(Element *element);
    ~ReadGeneralData() override;

    void run() override;
};
