// What the lockout and complexity pages share: PAM module switches, numbers behind check boxes,
// locking, and a fill remembered so that an apply sends back untouched options as read.
#pragma once

#include <ovk/vieweditelementwidget.h>

#include <pagefill.h>

#include <QList>

class QCheckBox;
class QSpinBox;

class LocalPolicyPamOptionsWidget : public ViewEditElementWidget
{
    Q_OBJECT
public:
    LocalPolicyPamOptionsWidget(Module &module, AccessPredicate predicate, QWidget *parent);
    ~LocalPolicyPamOptionsWidget() override;

    void blockEditWidget(bool block) override;
    void applyContentChanges() override;

protected:
    // A flag option: on while its box is checked.
    struct Switch
    {
        QString key;
        QCheckBox *checkBox;
    };
    // A number whose spin box only counts while its box is checked.
    struct SwitchedNumber
    {
        QString key;
        QCheckBox *checkBox;
        QSpinBox *spinBox;
    };

    virtual QList<Switch> switches() const = 0;
    virtual QList<SwitchedNumber> switchedNumbers() const = 0;
    // Controls enabled with the check boxes whatever they show.
    virtual QList<QWidget *> otherControls() const;

    // A read acts on the page's own element in the view and edit role only.
    bool acceptsRead(Element *readElement, const ElementData *data) const;
    // Locks the page and forgets the previous fill.
    void beginFill();
    void fillSwitches(const ElementData &data);
    // The controls of a setting show what the fill put there.
    void remember(const QString &key, const ElementData &data, const QList<QWidget *> &controls);
    // After the last control: only a successful read makes the page one to apply.
    void endFill(Element *readElement, ElementData *data);
    void forgetFill();

    void exportSwitches(ElementData *record) const;
    // The read value while the setting is untouched; an invalid value leaves the key out.
    void exportSetting(ElementData *record, const QString &key, const QVariant &shown) const;

    // On: the spin box shows its value; off: its minimum, shown blank.
    void switchSpinBox(QSpinBox *spinBox, int state);

private:
    QList<QWidget *> controls() const;

    PageFill m_fill;
    bool m_filled = false;
};
