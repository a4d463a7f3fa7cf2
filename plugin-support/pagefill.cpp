// What a page's fill put into its controls, so that its export changes only what was edited.
#include "pagefill.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>

#include <cmath>

// Forgets every setting; a page calls it before each fill.
void PageFill::clear()
{
    _settings.clear();
}

// Called once the controls of a setting show what the fill put there. An invalid readValue
// means the record did not hold the setting.
void PageFill::remember(const QString &setting, const QVariant &readValue,
                        const QList<QWidget *> &controls)
{
    Setting remembered;
    remembered.readValue = readValue;
    for (QWidget *control : controls) {
        remembered.controls.append(control);
        remembered.states.append(controlState(control));
    }
    _settings.insert(setting, remembered);
}

bool PageFill::isRemembered(const QString &setting) const
{
    return _settings.contains(setting);
}

// True while every control of the setting still shows what the fill put there. A setting
// never remembered, or one whose control went away, counts as touched.
bool PageFill::isUntouched(const QString &setting) const
{
    const auto found = _settings.constFind(setting);
    if (found == _settings.constEnd())
        return false;
    for (int i = 0; i < found->controls.size(); ++i) {
        const QWidget *control = found->controls.at(i);
        if (!control || controlState(control) != found->states.at(i))
            return false;
    }
    return true;
}

QVariant PageFill::readValue(const QString &setting) const
{
    return _settings.value(setting).readValue;
}

// The read value, type included, while the setting is untouched; the controls' value otherwise.
QVariant PageFill::exportValue(const QString &setting, const QVariant &controlValue) const
{
    return isUntouched(setting) ? readValue(setting) : controlValue;
}

// What a control shows, compared between the fill and the export. The enabled state is left out:
// a page that locks and unlocks its controls has not changed what they hold.
QVariant PageFill::controlState(const QWidget *control)
{
    if (const auto *box = qobject_cast<const QGroupBox *>(control))
        return box->isChecked();
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->isChecked();
    if (const auto *spinBox = qobject_cast<const QSpinBox *>(control))
        return spinBox->value();
    if (const auto *spinBox = qobject_cast<const QDoubleSpinBox *>(control))
        return spinBox->value();
    if (const auto *edit = qobject_cast<const QDateTimeEdit *>(control))
        return edit->dateTime();
    if (const auto *combo = qobject_cast<const QComboBox *>(control))
        return QVariantList{combo->currentIndex(), combo->currentText()};
    if (const auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    if (const auto *edit = qobject_cast<const QPlainTextEdit *>(control))
        return edit->toPlainText();
    if (const auto *edit = qobject_cast<const QTextEdit *>(control))
        return edit->toPlainText();
    if (const auto *slider = qobject_cast<const QAbstractSlider *>(control))
        return slider->value();
    Q_ASSERT_X(false, "PageFill::controlState", "unsupported control");
    return {};
}

// Sets a value the control's range would clamp, widening the range just enough to hold it.
void PageFill::widenToShow(QSpinBox *spinBox, int value)
{
    if (value < spinBox->minimum())
        spinBox->setMinimum(value);
    if (value > spinBox->maximum())
        spinBox->setMaximum(value);
    spinBox->setValue(value);
}

// The range is rounded to the spin box's decimals, so a bound may land one step short.
void PageFill::widenToShow(QDoubleSpinBox *spinBox, double value)
{
    const double step = std::pow(10.0, -spinBox->decimals());
    if (value < spinBox->minimum())
        spinBox->setMinimum(value);
    if (value < spinBox->minimum())
        spinBox->setMinimum(value - step);
    if (value > spinBox->maximum())
        spinBox->setMaximum(value);
    if (value > spinBox->maximum())
        spinBox->setMaximum(value + step);
    spinBox->setValue(value);
}
