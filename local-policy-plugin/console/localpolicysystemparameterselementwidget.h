// The system lock parameters page: one box per lock whose tool is installed, then a reboot.
#pragma once

#include <ovk/vieweditelementwidget.h>

#include <pagefill.h>

#include <QMap>

class QCheckBox;
class Ui_LocalPolicySystemParametersElementWidget;

class LocalPolicySystemParametersElementWidget : public ViewEditElementWidget
{
    Q_OBJECT
public:
    LocalPolicySystemParametersElementWidget(Module &module, AccessPredicate predicate,
                                             QWidget *parent = nullptr);
    ~LocalPolicySystemParametersElementWidget() override;

    ElementData *exportElementData() const override;
    void afterSuccessfulRead(Element *element, ElementData *data) override;
    void afterSuccessfulUpdate() override;
    void reset() override;
    void blockEditWidget(bool block) override;
    void applyContentChanges() override;

private:
    void importCheckBoxState(QCheckBox *checkBox, ElementData *data, const QString &key);
    void exportCheckBoxState(QCheckBox *checkBox, ElementData *data, const QString &key) const;
    // The read could not tell the lock's state: its box stays locked and out of the export.
    bool isUnknown(const QString &key) const;

    Ui_LocalPolicySystemParametersElementWidget *ui;
    QMap<QString, QCheckBox *> checkBoxByKey;
    PageFill m_fill;
    // Set by a successful read, cleared by a reset: only a filled page is applied.
    bool m_filled = false;
};
