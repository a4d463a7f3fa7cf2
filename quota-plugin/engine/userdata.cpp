// The quota limits of one user.
#include "userdata.h"

UserData::UserData() = default;
UserData::UserData(const UserData &other) = default;
UserData &UserData::operator=(const UserData &other) = default;
UserData::~UserData() = default;
