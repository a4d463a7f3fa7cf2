// The object a console plugin hands to the host.
#include "ovk/plugin.h"

Plugin::Plugin(QObject *parent)
    : QObject(parent)
{}

Plugin::~Plugin() = default;

bool Plugin::isValid() const
{
    return true;
}

QString Plugin::invalidReason() const
{
    return QString();
}
