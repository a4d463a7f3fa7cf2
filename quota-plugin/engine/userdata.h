// The quota limits of one user.
#pragma once

#include "abstractelementdata.h"

class UserData : public AbstractElementData
{
public:
    UserData();
    UserData(const UserData &other);
    UserData &operator=(const UserData &other);
    ~UserData() override;
};
