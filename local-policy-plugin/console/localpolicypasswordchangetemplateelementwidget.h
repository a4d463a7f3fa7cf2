// The page of one named expiration template; also creates new templates.
#pragma once

#include "pagefill.h"

#include <ovk/vieweditelementwidget.h>

// Declares the page of one expiration template, used both to view it and to create it. A read
// fills the page, the export turns it back into a record, and m_fill carries the read name from
// one to the other.
class Ui_LocalPolicyPasswordChangeTemplateElementWidget;

class LocalPolicyPasswordChangeTemplateElementWidget : public ViewEditElementWidget
{
    Q_OBJECT
public:
    LocalPolicyPasswordChangeTemplateElementWidget(Module &module, AccessPredicate predicate,
                                                   QWidget *parent = nullptr);
    ~LocalPolicyPasswordChangeTemplateElementWidget() override;

    QString caption() const override;
    void beforeCreation() override;
    ElementData *exportElementData() const override;
    void afterSuccessfulRead(Element *element, ElementData *data) override;
    void reset() override;
    bool isContentValid() const override;
    void blockEditWidget(bool block) override;

private:
    // Changes the enabled state alone; blocking signals is left to blockEditWidget.
    void setControlsEnabled(bool enabled);

    // Owned by the page: allocated in the constructor and deleted in the destructor.
    Ui_LocalPolicyPasswordChangeTemplateElementWidget *m_ui = nullptr;
    PageFill m_fill;
};
