// The account lockout page: the pam_tally switches and the three numbers that may be unset.
#pragma once

#include "localpolicypamoptionswidget.h"

class Ui_LocalPolicyLockoutElementWidget;

class LocalPolicyLockoutElementWidget : public LocalPolicyPamOptionsWidget
{
    Q_OBJECT
public:
    LocalPolicyLockoutElementWidget(Module &module, AccessPredicate predicate,
                                    QWidget *parent = nullptr);
    ~LocalPolicyLockoutElementWidget() override;

    ElementData *exportElementData() const override;
    void afterSuccessfulRead(Element *element, ElementData *data) override;
    void reset() override;

public slots:
    void changeDeny(int state);
    void changeLock(int state);
    void changeUnlock(int state);

protected:
    QList<Switch> switches() const override;
    QList<SwitchedNumber> switchedNumbers() const override;

private:
    // The form's range of a number, which a read value beyond it widens.
    static int maximumOf(const QString &key);

    Ui_LocalPolicyLockoutElementWidget *ui;
};
