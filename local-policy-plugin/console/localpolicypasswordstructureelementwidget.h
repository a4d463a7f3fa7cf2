// The password complexity page: the pam_cracklib switches, minimum length and class counts.
#pragma once

#include "localpolicypamoptionswidget.h"

class Ui_LocalPolicyPasswordStructureElementWidget;

class LocalPolicyPasswordStructureElementWidget : public LocalPolicyPamOptionsWidget
{
    Q_OBJECT
public:
    LocalPolicyPasswordStructureElementWidget(Module &module, AccessPredicate predicate,
                                              QWidget *parent = nullptr);
    ~LocalPolicyPasswordStructureElementWidget() override;

    ElementData *exportElementData() const override;
    void afterSuccessfulRead(Element *element, ElementData *data) override;
    void reset() override;

public slots:
    void lowerChangeState(int state);
    void upperChangeState(int state);
    void digitChangeState(int state);
    void otherChangeState(int state);

protected:
    QList<Switch> switches() const override;
    // The character classes: a credit is minus the count while the box is checked.
    QList<SwitchedNumber> switchedNumbers() const override;
    QList<QWidget *> otherControls() const override;

private:
    Ui_LocalPolicyPasswordStructureElementWidget *ui;
};
