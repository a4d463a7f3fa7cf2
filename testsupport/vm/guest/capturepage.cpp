// A page that keeps what the framework hands it after a read, for the guest tests.
#include "capturepage.h"

#include <ovk/elementdata.h>
#include <ovk/module.h>

CapturePage::CapturePage(Module &module, const QString &elementType)
    : ViewEditElementWidget(module, Module::isAdministratorHierarchy)
{
    this->elementType = elementType;
    role = ViewEditElementWidgetRole;
}

CapturePage::~CapturePage() = default;

void CapturePage::afterSuccessfulRead(Element *element, ElementData *data)
{
    Q_UNUSED(element)
    ++reads;
    lastMap = data ? data->map() : QVariantMap();
    if (onRead)
        onRead(data);
}

void CapturePage::afterSuccessfulUpdate()
{
    ++updates;
}
