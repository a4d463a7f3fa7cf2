// A page that keeps what the framework hands it after a read, for the guest tests.
#pragma once

#include <ovk/vieweditelementwidget.h>

#include <QVariantMap>

#include <functional>

class CapturePage : public ViewEditElementWidget
{
    Q_OBJECT
public:
    CapturePage(Module &module, const QString &elementType);
    ~CapturePage() override;

    void afterSuccessfulRead(Element *element, ElementData *data) override;
    void afterSuccessfulUpdate() override;

    // Called with every record a read delivers; the record belongs to the task.
    std::function<void(const ElementData *)> onRead;
    // The key map of the last record read; empty when it had none.
    QVariantMap lastMap;
    int reads = 0;
    int updates = 0;
};
