// The quota limits of one user or group on every quota device.
#include "abstractelementdata.h"

AbstractElementData::AbstractElementData() = default;
AbstractElementData::AbstractElementData(const AbstractElementData &other) = default;
AbstractElementData &AbstractElementData::operator=(const AbstractElementData &other) = default;
AbstractElementData::~AbstractElementData() = default;
