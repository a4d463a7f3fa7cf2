// The context an operation is performed in: an element or a page.
#pragma once

#include "ovkcommon_export.h"

#include <QString>

class Element;
class ElementWidget;
class Module;

class OVK_COMMON_EXPORT ContextOperation
{
public:
    enum ContextType : int { ElementContextType = 0, ElementWidgetContextType = 1 };

    virtual ~ContextOperation();

    virtual int contextType() const = 0;
    virtual Element *elementContext() const;
    virtual ElementWidget *elementWidgetContext() const;
    virtual Module *module() const = 0;

    static const QString allElementType;
};
