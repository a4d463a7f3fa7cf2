// Applies an edited user quota record to the system.
#pragma once

#include "abstractupdatetask.h"

class UpdateUserData : public AbstractUpdateTask
{
public:
    UpdateUserData(Element *element, ElementData *data);
    ~UpdateUserData() override;

    void run() override;
};
