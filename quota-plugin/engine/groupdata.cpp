// The quota limits of one group.
#include "groupdata.h"

GroupData::GroupData() = default;
GroupData::GroupData(const GroupData &other) = default;
GroupData &GroupData::operator=(const GroupData &other) = default;
GroupData::~GroupData() = default;
