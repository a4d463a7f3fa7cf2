// The quota limits of one group.
#pragma once

#include "abstractelementdata.h"

class GroupData : public AbstractElementData
{
public:
    GroupData();
    GroupData(const GroupData &other);
    GroupData &operator=(const GroupData &other);
    ~GroupData() override;
};
