// Base of the quota update tasks: re-reads the element and settles its page afterwards.
#pragma once

#include <ovk/tasks.h>

class AbstractUpdateTask : public UpdateTask
{
public:
    AbstractUpdateTask(Element *element, ElementData *data);
    ~AbstractUpdateTask() override;

    void afterRun() override;
};
