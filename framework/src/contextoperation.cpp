// The context an operation is performed in.
#include "ovk/contextoperation.h"

const QString ContextOperation::allElementType = QStringLiteral("*");

ContextOperation::~ContextOperation() = default;

Element *ContextOperation::elementContext() const
{
    return nullptr;
}

ElementWidget *ContextOperation::elementWidgetContext() const
{
    return nullptr;
}
