// Finds a placed element of the console tree by its id, for the tests of the host.
#pragma once

#include "consolehost.h"

#include <ovk/element.h>

#include <QString>

inline Element *findElement(ConsoleHost *host, const QString &id)
{
    for (TreeNode *node : host->root()->allChildNodes()) {
        if (node->id() == id)
            return qobject_cast<Element *>(node);
    }
    return nullptr;
}
