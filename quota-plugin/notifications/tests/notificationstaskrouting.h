// The quota module's routing of the notifications element's read and update, for the tests.
#pragma once

#include "readnotificationsdata.h"
#include "updatenotificationsdata.h"

#include <ovk/codes.h>
#include <ovk/contextoperation.h>

inline AbstractTask *notificationsTask(ContextOperation *context, OperationType operation,
                                       ElementData *data)
{
    if (operation == ReadOperation)
        return new ReadNotificationsData(context->elementContext());
    if (operation == UpdateOperation)
        return new UpdateNotificationsData(context->elementContext(), data);
    return nullptr;
}
