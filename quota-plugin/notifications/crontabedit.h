// The planned rewrite of a cron table: which lines the new file holds, in order.
#pragma once

#include <QList>

struct CrontabEdit
{
    enum Source {
        FileLine,     // a line of the file, kept byte for byte
        ScheduleLine, // a given schedule line, formatted anew
        PathLine      // the search path cron needs to find programs in /usr/sbin
    };
    struct Step
    {
        Source source = FileLine;
        int index = -1; // line of the file, or position in the given list
    };

    QList<Step> steps;
    // False when the file already holds exactly the given schedule lines.
    bool changed = false;
};
