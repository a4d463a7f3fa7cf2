// The notification tasks and the texts of the warnquota files they use.
#include "notificationsdata.h"

NotificationsData::NotificationsData() = default;

NotificationsData::~NotificationsData() = default;
