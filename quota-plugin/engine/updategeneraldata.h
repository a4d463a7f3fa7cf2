// Applies an edited general quota record to the system.
#pragma once

#include "abstractupdatetask.h"

class UpdateGeneralData : public AbstractUpdateTask
{
public:
    UpdateGeneralData(Element *element, ElementData *data);
    ~UpdateGeneralData() override;

    void run() override;
};
