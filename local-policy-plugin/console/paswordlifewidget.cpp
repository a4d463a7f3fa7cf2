// The panel of the five password-life settings, each switched on by its check box.
#include "paswordlifewidget.h"

#include "ui_paswordlifewidget.h"

#include <localpolicyrecordkeys.h>
#include <ovk/elementdata.h>

#include <QSignalBlocker>

#include <vector>

namespace {

const QDate epoch(1970, 1, 1);
const int dayLimit = 99999;
const QString blankText = QStringLiteral(" ");

bool isOn(int state)
{
    return state == Qt::Checked;
}

// Before each fill: the full range, then wider still if the read value lies outside it.
void openRange(QSpinBox *spinBox, const QVariant &value)
{
    spinBox->setRange(0, dayLimit);
    if (value.isValid())
        PageFill::widenToShow(spinBox, value.toInt());
}

// An age limit stops an edit from passing the other age; it never moves the other age's value,
// which may be one read outside the usual order or range (PASS_MAX_DAYS -1 means no maximum).
void limitMinimum(QSpinBox *spinBox, int bound)
{
    spinBox->setMinimum(qMin(bound, spinBox->value()));
}

void limitMaximum(QSpinBox *spinBox, int bound)
{
    spinBox->setMaximum(qMax(bound, spinBox->value()));
}

// Off shows the value 0 blank, which needs 0 to be the minimum: a range widened for a negative
// read, or a maximum age held above the minimum age, would show it as a number.
void showDayState(QSpinBox *spinBox, bool on)
{
    if (on) {
        spinBox->setSpecialValueText(QString());
    } else {
        spinBox->setSpecialValueText(blankText);
        spinBox->setMinimum(0);
        spinBox->setValue(0);
    }
    spinBox->setEnabled(on);
}

} // namespace

PaswordLifeWidget::PaswordLifeWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui_PaswordLifeWidget)
{
    m_ui->setupUi(this);
    m_ui->_expireAccountDateEdit->setMinimumDate(epoch);

    const auto stateThenChange = [this](QCheckBox *box, void (PaswordLifeWidget::*slot)(int)) {
        connect(box, &QCheckBox::stateChanged, this, slot);
        connect(box, &QCheckBox::stateChanged, this, &PaswordLifeWidget::policyChanged);
    };
    stateThenChange(m_ui->_minCheckBox, &PaswordLifeWidget::minLifeStateChanged);
    stateThenChange(m_ui->_maxCheckBox, &PaswordLifeWidget::maxLifeStateChanged);
    stateThenChange(m_ui->_warningCheckBox, &PaswordLifeWidget::warningTimeStateChanged);
    stateThenChange(m_ui->_inactiveCheckBox, &PaswordLifeWidget::inactiveTimeStateChanged);
    stateThenChange(m_ui->_expireAccountCheckBox, &PaswordLifeWidget::expireDateStateChanged);
    connect(m_ui->_minSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &PaswordLifeWidget::minLifeValueChanged);
    connect(m_ui->_maxSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &PaswordLifeWidget::maxLifeValueChanged);
    connect(m_ui->_warningSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &PaswordLifeWidget::policyChanged);
    connect(m_ui->_inactiveSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &PaswordLifeWidget::policyChanged);
    connect(m_ui->_expireAccountDateEdit, &QDateEdit::dateChanged, this,
            &PaswordLifeWidget::policyChanged);
}

PaswordLifeWidget::~PaswordLifeWidget()
{
    delete m_ui;
}

void PaswordLifeWidget::importElementData(const ElementData *record)
{
    if (!record)
        return;
    // The caller blocks the control signals around a read; otherwise one notice follows.
    const bool notify = !m_ui->_maxCheckBox->signalsBlocked();
    {
        // The value slots must not apply the limits of the previous record while the new
        // values go in.
        std::vector<QSignalBlocker> blockers;
        const QList<QObject *> all = controls();
        blockers.reserve(static_cast<std::size_t>(all.size()));
        for (QObject *control : all)
            blockers.emplace_back(control);

        const QVariant minValue = record->value(PasswordLifeKeys::minInterval);
        const QVariant maxValue = record->value(PasswordLifeKeys::maxInterval);
        const QVariant warningValue = record->value(PasswordLifeKeys::warningInterval);
        const QVariant inactiveValue = record->value(PasswordLifeKeys::inactiveInterval);
        const QVariant expireValue = record->value(PasswordLifeKeys::expireDate);

        // Both ages open fully before either value is set; their cross limits come last.
        openRange(m_ui->_minSpinBox, minValue);
        openRange(m_ui->_maxSpinBox, maxValue);
        m_ui->_minCheckBox->setChecked(minValue.isValid());
        m_ui->_maxCheckBox->setChecked(maxValue.isValid());
        if (maxValue.isValid())
            m_ui->_maxSpinBox->setValue(maxValue.toInt());
        if (minValue.isValid())
            m_ui->_minSpinBox->setValue(minValue.toInt());
        showMaxLifeState(maxValue.isValid());
        showMinLifeState(minValue.isValid());
        // A minimum above the maximum (possible in the files) is shown as read, unlimited.
        if (!minLifeOff && !maxLifeOff
            && m_ui->_minSpinBox->value() <= m_ui->_maxSpinBox->value()) {
            m_ui->_minSpinBox->setMaximum(m_ui->_maxSpinBox->value());
            m_ui->_maxSpinBox->setMinimum(m_ui->_minSpinBox->value());
        }

        openRange(m_ui->_warningSpinBox, warningValue);
        m_ui->_warningCheckBox->setChecked(warningValue.isValid());
        if (warningValue.isValid())
            m_ui->_warningSpinBox->setValue(warningValue.toInt());
        warningTimeStateChanged(m_ui->_warningCheckBox->checkState());

        openRange(m_ui->_inactiveSpinBox, inactiveValue);
        m_ui->_inactiveCheckBox->setChecked(inactiveValue.isValid());
        if (inactiveValue.isValid())
            m_ui->_inactiveSpinBox->setValue(inactiveValue.toInt());
        inactiveTimeStateChanged(m_ui->_inactiveCheckBox->checkState());

        QDateEdit *dateEdit = m_ui->_expireAccountDateEdit;
        m_ui->_expireAccountCheckBox->setChecked(expireValue.isValid());
        dateEdit->setMinimumDate(epoch);
        if (expireValue.isValid()) {
            // A day before 1970 widens the range rather than showing as 01.01.1970.
            const QDate date = epoch.addDays(expireValue.toLongLong());
            if (date.isValid() && date < epoch)
                dateEdit->setMinimumDate(date);
            dateEdit->setDate(date);
            dateEdit->setSpecialValueText(QString());
            dateEdit->setEnabled(true);
        } else {
            dateEdit->setSpecialValueText(blankText);
            if (dateEdit->date() != dateEdit->minimumDate())
                dateEdit->setDate(dateEdit->minimumDate());
            dateEdit->setEnabled(false);
        }

        m_fill.clear();
        m_fill.remember(PasswordLifeKeys::minInterval, minValue,
                        {m_ui->_minCheckBox, m_ui->_minSpinBox});
        m_fill.remember(PasswordLifeKeys::maxInterval, maxValue,
                        {m_ui->_maxCheckBox, m_ui->_maxSpinBox});
        m_fill.remember(PasswordLifeKeys::warningInterval, warningValue,
                        {m_ui->_warningCheckBox, m_ui->_warningSpinBox});
        m_fill.remember(PasswordLifeKeys::inactiveInterval, inactiveValue,
                        {m_ui->_inactiveCheckBox, m_ui->_inactiveSpinBox});
        m_fill.remember(PasswordLifeKeys::expireDate, expireValue,
                        {m_ui->_expireAccountCheckBox, dateEdit});
    }
    if (notify)
        emit policyChanged();
}

void PaswordLifeWidget::exportElementData(ElementData *record) const
{
    if (!record)
        return;
    const auto exportDays
        = [this, record](const QString &key, const QCheckBox *box, const QSpinBox *spinBox) {
              const QVariant shown = box->isChecked() ? QVariant(spinBox->value()) : QVariant();
              const QVariant value = m_fill.exportValue(key, shown);
              if (value.isValid())
                  record->insert(key, value);
          };
    exportDays(PasswordLifeKeys::minInterval, m_ui->_minCheckBox, m_ui->_minSpinBox);
    exportDays(PasswordLifeKeys::maxInterval, m_ui->_maxCheckBox, m_ui->_maxSpinBox);
    exportDays(PasswordLifeKeys::warningInterval, m_ui->_warningCheckBox, m_ui->_warningSpinBox);
    exportDays(PasswordLifeKeys::inactiveInterval, m_ui->_inactiveCheckBox, m_ui->_inactiveSpinBox);
    const QVariant shownDate
        = m_ui->_expireAccountCheckBox->isChecked()
              ? QVariant(qlonglong(epoch.daysTo(m_ui->_expireAccountDateEdit->date())))
              : QVariant();
    const QVariant date = m_fill.exportValue(PasswordLifeKeys::expireDate, shownDate);
    if (date.isValid())
        record->insert(PasswordLifeKeys::expireDate, date);
}

void PaswordLifeWidget::clear()
{
    m_fill.clear();
    m_ui->_minCheckBox->setChecked(false);
    m_ui->_maxCheckBox->setChecked(false);
    minLifeStateChanged(Qt::Unchecked);
    maxLifeStateChanged(Qt::Unchecked);
    m_ui->_warningCheckBox->setChecked(false);
    m_ui->_inactiveCheckBox->setChecked(false);
    m_ui->_expireAccountCheckBox->setChecked(false);
    warningTimeStateChanged(Qt::Unchecked);
    inactiveTimeStateChanged(Qt::Unchecked);
    expireDateStateChanged(Qt::Unchecked);
}

void PaswordLifeWidget::blockControlSignals(bool block)
{
    const QList<QObject *> all = controls();
    for (QObject *control : all)
        control->blockSignals(block);
}

QList<QObject *> PaswordLifeWidget::controls() const
{
    return {m_ui->_maxCheckBox,          m_ui->_maxSpinBox,      m_ui->_minCheckBox,
            m_ui->_minSpinBox,           m_ui->_warningCheckBox, m_ui->_warningSpinBox,
            m_ui->_inactiveCheckBox,     m_ui->_inactiveSpinBox, m_ui->_expireAccountCheckBox,
            m_ui->_expireAccountDateEdit};
}

void PaswordLifeWidget::minLifeStateChanged(int state)
{
    if (isOn(state)) {
        if (m_ui->_maxCheckBox->isChecked()) {
            m_ui->_minSpinBox->setMaximum(m_ui->_maxSpinBox->value());
            m_ui->_maxSpinBox->setMinimum(m_ui->_minSpinBox->value());
        } else {
            m_ui->_minSpinBox->setMaximum(dayLimit);
        }
    } else if (m_ui->_maxCheckBox->isChecked()) {
        limitMinimum(m_ui->_maxSpinBox, 0);
    }
    showMinLifeState(isOn(state));
}

void PaswordLifeWidget::maxLifeStateChanged(int state)
{
    if (isOn(state)) {
        if (m_ui->_minCheckBox->isChecked()) {
            m_ui->_maxSpinBox->setMinimum(m_ui->_minSpinBox->value());
            m_ui->_minSpinBox->setMaximum(m_ui->_maxSpinBox->value());
        } else {
            m_ui->_maxSpinBox->setMinimum(0);
        }
    } else if (m_ui->_minCheckBox->isChecked()) {
        limitMaximum(m_ui->_minSpinBox, dayLimit);
    }
    showMaxLifeState(isOn(state));
}

void PaswordLifeWidget::warningTimeStateChanged(int state)
{
    showDayState(m_ui->_warningSpinBox, isOn(state));
}

void PaswordLifeWidget::inactiveTimeStateChanged(int state)
{
    showDayState(m_ui->_inactiveSpinBox, isOn(state));
}

void PaswordLifeWidget::expireDateStateChanged(int state)
{
    QDateEdit *dateEdit = m_ui->_expireAccountDateEdit;
    if (isOn(state)) {
        dateEdit->setSpecialValueText(QString());
        if (dateEdit->date() == dateEdit->minimumDate())
            dateEdit->setDate(QDate::currentDate());
    } else {
        dateEdit->setSpecialValueText(blankText);
        if (dateEdit->date() != dateEdit->minimumDate())
            dateEdit->setDate(dateEdit->minimumDate());
    }
    dateEdit->setEnabled(isOn(state));
}

void PaswordLifeWidget::minLifeValueChanged(int value)
{
    if (minLifeOff)
        return;
    emit policyChanged();
    if (!maxLifeOff)
        limitMinimum(m_ui->_maxSpinBox, value);
}

void PaswordLifeWidget::maxLifeValueChanged(int value)
{
    if (maxLifeOff)
        return;
    emit policyChanged();
    if (!minLifeOff)
        limitMaximum(m_ui->_minSpinBox, value);
}

// The off flag goes first: setting the off value is no edit of the age.
void PaswordLifeWidget::showMinLifeState(bool on)
{
    minLifeOff = !on;
    showDayState(m_ui->_minSpinBox, on);
}

void PaswordLifeWidget::showMaxLifeState(bool on)
{
    maxLifeOff = !on;
    showDayState(m_ui->_maxSpinBox, on);
}
