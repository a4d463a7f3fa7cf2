// The quota switch state and grace periods of every quota device.
#include "generaldata.h"

GeneralData::GeneralData() = default;
GeneralData::GeneralData(const GeneralData &other) = default;
GeneralData &GeneralData::operator=(const GeneralData &other) = default;
GeneralData::~GeneralData() = default;
