// The expiration page of the defaults and of one account, with import from a template.
#pragma once

#include <ovk/vieweditelementwidget.h>

#include <QPointer>

// Declares a page that views and edits password expiration settings and can also fill them from a
// template. It takes the password module separately from the module it belongs to, because the two
// may differ; the page of the defaults passes one module as both.
class SingleChoiceDialog;
class Ui_LocalPolicyPasswordChangeElementWidget;

class LocalPolicyPasswordChangeElementWidget : public ViewEditElementWidget
{
    Q_OBJECT
public:
    LocalPolicyPasswordChangeElementWidget(Module *passwordModule, Module &module,
                                           AccessPredicate predicate, QWidget *parent = nullptr);
    ~LocalPolicyPasswordChangeElementWidget() override;

    ElementData *exportElementData() const override;
    void afterSuccessfulRead(Element *element, ElementData *data) override;
    bool linkExternalElements() override;
    void reset() override;
    void blockEditWidget(bool block) override;

public slots:
    void importFromTemplate();

private:
    Ui_LocalPolicyPasswordChangeElementWidget *m_ui = nullptr;
    SingleChoiceDialog *templatesDialog = nullptr;
    Module *passwordModule = nullptr;
    // A QPointer turns null by itself when the element is destroyed, so test it before use.
    QPointer<Element> templatesContainer;
};
