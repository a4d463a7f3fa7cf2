// Applies an edited group quota record to the system.
#pragma once

#include "abstractupdatetask.h"

class UpdateGroupData : public AbstractUpdateTask
{
public:
    UpdateGroupData(Element *element, ElementData *data);
    ~UpdateGroupData() override;

    void run() override;
};
