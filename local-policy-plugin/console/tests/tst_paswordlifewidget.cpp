// The password-life panel: switching, cross limits, import, export and the kept read values.
#include "paswordlifewidget.h"
#include "policypagescene.h"

#include <localpolicyrecordkeys.h>
#include <ovk/elementdata.h>
#include <ovktest/testmain.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QSignalSpy>
#include <QSpinBox>

using PolicyPageTest::describe;

namespace {

// Wraps plain values in a record. The import takes a pointer, so callers keep the returned record
// in a named local variable while the panel reads it.
ElementData recordOf(const QVariantMap &values)
{
    ElementData record;
    record.map() = values;
    return record;
}

// Exports into a new, empty record, so only keys the panel writes itself can appear. The text
// lists key, value and type in key order, such as "maxInterval=60(int) minInterval=5(int)", and is
// empty when no setting is on.
QString exported(const PaswordLifeWidget &panel)
{
    ElementData record;
    panel.exportElementData(&record);
    return describe(record.map());
}

} // namespace

// Each test function and each data row gets its own panel, because ranges and kept read values
// depend on what the panel went through before.
class TestPaswordLifeWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void freshPanel();
    void eachSettingAlone_data();
    void eachSettingAlone();
    void expiryDate();
    void clearSwitchesEverythingOff();
    void crossLimits();
    void nothingIsSignalledWhileASettingIsOff();
    void signalsBlockedAroundAnImport();
    void applyKeepsWhatWasRead_data();
    void applyKeepsWhatWasRead();

private:
    // These helpers find controls by object name, so the names must match the form. findChild()
    // gives a null pointer for a name it does not find.
    QCheckBox *box(const char *name) const { return m_panel->findChild<QCheckBox *>(name); }
    QSpinBox *spin(const char *name) const { return m_panel->findChild<QSpinBox *>(name); }
    QSpinBox *spinOf(const QString &key) const;
    QCheckBox *boxOf(const QString &key) const;
    QDateEdit *dateEdit() const
    {
        return m_panel->findChild<QDateEdit *>(QStringLiteral("_expireAccountDateEdit"));
    }

    PaswordLifeWidget *m_panel = nullptr;
};

void TestPaswordLifeWidget::init()
{
    m_panel = new PaswordLifeWidget(nullptr);
}

void TestPaswordLifeWidget::cleanup()
{
    delete m_panel;
    m_panel = nullptr;
}

// Any key other than the first three ends at the inactive spin box, the expiry date included,
// although that setting has a date edit instead. Callers have to handle the expiry key before they
// come here.
QSpinBox *TestPaswordLifeWidget::spinOf(const QString &key) const
{
    if (key == PasswordLifeKeys::minInterval)
        return spin("_minSpinBox");
    if (key == PasswordLifeKeys::maxInterval)
        return spin("_maxSpinBox");
    if (key == PasswordLifeKeys::warningInterval)
        return spin("_warningSpinBox");
    return spin("_inactiveSpinBox");
}

// The counterpart of spinOf(), but complete: the expiry date has a check box too, and it is what
// remains after the four day counts.
QCheckBox *TestPaswordLifeWidget::boxOf(const QString &key) const
{
    if (key == PasswordLifeKeys::minInterval)
        return box("_minCheckBox");
    if (key == PasswordLifeKeys::maxInterval)
        return box("_maxCheckBox");
    if (key == PasswordLifeKeys::warningInterval)
        return box("_warningCheckBox");
    if (key == PasswordLifeKeys::inactiveInterval)
        return box("_inactiveCheckBox");
    return box("_expireAccountCheckBox");
}

void TestPaswordLifeWidget::freshPanel()
{
    QCOMPARE(m_panel->windowTitle(), QStringLiteral("Form"));
    for (const char *name :
         {"_minCheckBox", "_maxCheckBox", "_warningCheckBox", "_inactiveCheckBox"})
        QVERIFY2(!box(name)->isChecked(), name);
    QCOMPARE(box("_inactiveCheckBox")->text(),
             QStringLiteral(
                 "Dissable an account after the password has been expired for a number of days:"));
    QCOMPARE(box("_expireAccountCheckBox")->toolTip(), QStringLiteral("Account expire date"));
    // The minimum keeps the spin box default until it is first switched on.
    QCOMPARE(spin("_minSpinBox")->maximum(), 99);
    QCOMPARE(spin("_maxSpinBox")->maximum(), 99999);
    QCOMPARE(spin("_minSpinBox")->suffix(), QStringLiteral(" d"));
    // The spin box is enabled although its check box is off. That holds for a new panel only;
    // after clear() the spin boxes of settings that are off are disabled.
    QVERIFY(spin("_minSpinBox")->isEnabled());
    QCOMPARE(dateEdit()->minimumDate(), QDate(1970, 1, 1));
    QCOMPARE(dateEdit()->date(), QDate(2070, 1, 1));
    QCOMPARE(dateEdit()->displayFormat(), QStringLiteral("dd.MM.yyyy"));
    QVERIFY(dateEdit()->calendarPopup());
    // No setting is on, so nothing is exported, although the controls already hold values such as
    // the date in 2070.
    QCOMPARE(exported(*m_panel), QString());
}

void TestPaswordLifeWidget::eachSettingAlone_data()
{
    // The value is a day count in each row. For the expiry date it counts from 1 January 1970, so
    // 0 is that day itself. The rows with 0 show that a setting is exported because it is on, not
    // because its value differs from zero.
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("the minimum age alone")
        << PasswordLifeKeys::minInterval << 5 << QStringLiteral("minInterval=5(int)");
    // Above the spin box default of 99: switching on opens the range.
    QTest::newRow("the minimum age alone above 99")
        << PasswordLifeKeys::minInterval << 150 << QStringLiteral("minInterval=150(int)");
    QTest::newRow("the maximum age alone")
        << PasswordLifeKeys::maxInterval << 90 << QStringLiteral("maxInterval=90(int)");
    QTest::newRow("the warning alone")
        << PasswordLifeKeys::warningInterval << 7 << QStringLiteral("warningInterval=7(int)");
    QTest::newRow("the inactive days alone")
        << PasswordLifeKeys::inactiveInterval << 0 << QStringLiteral("inactiveInterval=0(int)");
    QTest::newRow("the expiry date alone at its minimum")
        << PasswordLifeKeys::expireDate << 0 << QStringLiteral("expireDate=0(qlonglong)");
    QTest::newRow("the expiry date alone at its minimum plus one day")
        << PasswordLifeKeys::expireDate << 1 << QStringLiteral("expireDate=1(qlonglong)");
}

void TestPaswordLifeWidget::eachSettingAlone()
{
    QFETCH(QString, key);
    QFETCH(int, value);
    QFETCH(QString, expected);
    // Switching on has to come first. On a new panel the minimum spin box ends at 99, so a value
    // of 150 set before the switch would be cut to 99.
    boxOf(key)->setChecked(true);
    // The date is set after the switch, so choosing the minimum date by hand must stay as chosen.
    // A value of 1 gives 2 January 1970 and has to come back as 1, with the wider integer type.
    if (key == PasswordLifeKeys::expireDate)
        dateEdit()->setDate(QDate(1970, 1, 1).addDays(value));
    else
        spinOf(key)->setValue(value);
    QCOMPARE(exported(*m_panel), expected);
}

void TestPaswordLifeWidget::expiryDate()
{
    QCheckBox *expiry = box("_expireAccountCheckBox");
    // Day 0 is a real date, not a sign for "no expiry". The import must switch the setting on and
    // show 01.01.1970, without the move to today that happens when the box is switched on at the
    // minimum date.
    ElementData atEpoch = recordOf({{PasswordLifeKeys::expireDate, qlonglong(0)}});
    m_panel->importElementData(&atEpoch);
    QVERIFY(expiry->isChecked());
    QVERIFY(dateEdit()->isEnabled());
    QCOMPARE(dateEdit()->text(), QStringLiteral("01.01.1970"));
    QCOMPARE(exported(*m_panel), QStringLiteral("expireDate=0(qlonglong)"));

    // A record without the key means the setting is off. The date edit is then disabled and shows
    // a single space instead of a date.
    ElementData without;
    m_panel->importElementData(&without);
    QVERIFY(!expiry->isChecked());
    QVERIFY(!dateEdit()->isEnabled());
    QCOMPARE(dateEdit()->text(), QStringLiteral(" "));
    QCOMPARE(exported(*m_panel), QString());

    // On at the minimum date moves to today; on at any other date keeps it.
    expiry->setChecked(true);
    QCOMPARE(dateEdit()->date(), QDate::currentDate());
    // Switching off takes the date back to the minimum, so that the next switch would again start
    // from today. The date set next is not the minimum, and therefore survives the switch.
    expiry->setChecked(false);
    QCOMPARE(dateEdit()->date(), QDate(1970, 1, 1));
    dateEdit()->setDate(QDate(2030, 5, 6));
    expiry->setChecked(true);
    QCOMPARE(dateEdit()->date(), QDate(2030, 5, 6));

    // A negative day count is shown as the day it is, not as 01.01.1970.
    ElementData beforeEpoch = recordOf({{PasswordLifeKeys::expireDate, qlonglong(-2)}});
    m_panel->importElementData(&beforeEpoch);
    QCOMPARE(dateEdit()->text(), QStringLiteral("30.12.1969"));
    QCOMPARE(exported(*m_panel), QStringLiteral("expireDate=-2(qlonglong)"));
    m_panel->importElementData(&without);
    // The widened range lasts only as long as the value that needed it: the next import brings the
    // minimum back to 1970.
    QCOMPARE(dateEdit()->minimumDate(), QDate(1970, 1, 1));
    QCOMPARE(dateEdit()->text(), QStringLiteral(" "));
}

void TestPaswordLifeWidget::clearSwitchesEverythingOff()
{
    // All five settings are on before the clear, so each of them has something to switch off.
    ElementData full = recordOf({{PasswordLifeKeys::minInterval, 1},
                                 {PasswordLifeKeys::maxInterval, 90},
                                 {PasswordLifeKeys::warningInterval, 7},
                                 {PasswordLifeKeys::inactiveInterval, 3},
                                 {PasswordLifeKeys::expireDate, qlonglong(19000)}});
    m_panel->importElementData(&full);
    // Also with the signals blocked: clear() calls the slots itself.
    m_panel->blockControlSignals(true);
    m_panel->clear();
    m_panel->blockControlSignals(false);
    QCOMPARE(exported(*m_panel), QString());
    for (const QString &key :
         {PasswordLifeKeys::minInterval, PasswordLifeKeys::maxInterval,
          PasswordLifeKeys::warningInterval, PasswordLifeKeys::inactiveInterval}) {
        // A setting that is off has a disabled spin box showing a single space, so no stale number
        // is left in view.
        QVERIFY2(!spinOf(key)->isEnabled(), qPrintable(key));
        QCOMPARE(spinOf(key)->text(), QStringLiteral(" "));
    }
    QVERIFY(!dateEdit()->isEnabled());
}

void TestPaswordLifeWidget::crossLimits()
{
    // While both settings are on, each spin box limits the other: the minimum cannot go above the
    // maximum, nor the maximum below the minimum. The maximum is raised to 30 first so that there
    // is room for a minimum of 5.
    box("_minCheckBox")->setChecked(true);
    box("_maxCheckBox")->setChecked(true);
    spin("_maxSpinBox")->setValue(30);
    spin("_minSpinBox")->setValue(5);
    QCOMPARE(spin("_maxSpinBox")->minimum(), 5);
    QCOMPARE(spin("_minSpinBox")->maximum(), 30);
    // The 50 is cut to 30, the current maximum. This in turn lifts the lower limit of the maximum
    // from 5 to 30, which is why the 1 set next ends at 30 and not at 5.
    spin("_minSpinBox")->setValue(50);
    QCOMPARE(spin("_minSpinBox")->value(), 30);
    spin("_maxSpinBox")->setValue(1);
    QCOMPARE(spin("_maxSpinBox")->value(), 30);

    // A maximum that is off no longer limits the minimum, whose range opens to 99999, so 500 is
    // accepted.
    box("_maxCheckBox")->setChecked(false);
    QCOMPARE(spin("_minSpinBox")->maximum(), 99999);
    spin("_minSpinBox")->setValue(500);
    QCOMPARE(spin("_minSpinBox")->value(), 500);

    // Switched on again, the maximum must respect the 500 that was entered while it was off.
    box("_maxCheckBox")->setChecked(true);
    spin("_maxSpinBox")->setValue(800);
    QCOMPARE(spin("_maxSpinBox")->minimum(), 500);
    // With the minimum off, the lower limit of the maximum falls to 0. The 2 is then accepted, and
    // only the maximum is exported.
    box("_minCheckBox")->setChecked(false);
    QCOMPARE(spin("_maxSpinBox")->minimum(), 0);
    spin("_maxSpinBox")->setValue(2);
    QCOMPARE(exported(*m_panel), QStringLiteral("maxInterval=2(int)"));
}

void TestPaswordLifeWidget::nothingIsSignalledWhileASettingIsOff()
{
    QSignalSpy changes(m_panel, &PaswordLifeWidget::policyChanged);
    box("_minCheckBox")->setChecked(true);
    box("_minCheckBox")->setChecked(false);
    // Each switch of a check box is reported once, on as well as off.
    QCOMPARE(changes.count(), 2);
    changes.clear();
    spin("_minSpinBox")->setValue(7);
    box("_maxCheckBox")->setChecked(true);
    box("_maxCheckBox")->setChecked(false);
    changes.clear();
    // The spin box can be set by code while its setting is off, but the export does not change by
    // that, so the panel reports nothing.
    spin("_maxSpinBox")->setValue(7);
    QCOMPARE(changes.count(), 0);
    box("_maxCheckBox")->setChecked(true);
    changes.clear();
    // The setting is on now, so a new value is reported exactly once. It has to differ from the
    // value already held, as a spin box emits nothing when set to the same number.
    spin("_maxSpinBox")->setValue(8);
    QCOMPARE(changes.count(), 1);
}

void TestPaswordLifeWidget::signalsBlockedAroundAnImport()
{
    QSignalSpy changes(m_panel, &PaswordLifeWidget::policyChanged);
    ElementData record = recordOf({{PasswordLifeKeys::minInterval, 1},
                                   {PasswordLifeKeys::maxInterval, 90},
                                   {PasswordLifeKeys::expireDate, qlonglong(5)}});
    // The import changes three settings at once, yet none of it may look like an edit by the user
    // while the signals are blocked.
    m_panel->blockControlSignals(true);
    m_panel->importElementData(&record);
    m_panel->blockControlSignals(false);
    QCOMPARE(changes.count(), 0);
    // Unblocked, an import (from a template) is one change of the panel.
    ElementData other = recordOf({{PasswordLifeKeys::warningInterval, 3}});
    // This record switches the warning on and, by leaving them out, the minimum, the maximum and
    // the expiry date off. Several controls change, but the panel must report one change in total.
    m_panel->importElementData(&other);
    QCOMPARE(changes.count(), 1);
}

void TestPaswordLifeWidget::applyKeepsWhatWasRead_data()
{
    // A row runs in this order: "previous" is filled first unless it is empty, then "read", then
    // the edits are made. "shown" lists the spin box values to check, not always all of them, and
    // "expected" is the complete export with types.
    QTest::addColumn<QVariantMap>("previous");
    QTest::addColumn<QVariantMap>("read");
    QTest::addColumn<QVariantMap>("edits");
    QTest::addColumn<QVariantMap>("shown");
    QTest::addColumn<QString>("expected");

    const QString min = PasswordLifeKeys::minInterval;
    const QString max = PasswordLifeKeys::maxInterval;
    const QString warning = PasswordLifeKeys::warningInterval;
    const QString inactive = PasswordLifeKeys::inactiveInterval;
    const QString expire = PasswordLifeKeys::expireDate;

    // Read as 0 and written back, it would disable accounts as soon as a password expires.
    QTest::newRow("inactive -1 stays -1 through an apply of another setting")
        << QVariantMap() << QVariantMap{{inactive, -1}, {max, 90}} << QVariantMap{{max, 60}}
        << QVariantMap{{inactive, -1}, {max, 60}}
        << QStringLiteral("inactiveInterval=-1(int) maxInterval=60(int)");
    // Only the warning is edited, from 7 to 10. The minimum of -1 must be shown as it is and not
    // be raised to 0 by the range of the spin box.
    QTest::newRow("a negative minimum age stays as read")
        << QVariantMap() << QVariantMap{{min, -1}, {max, 99999}, {warning, 7}}
        << QVariantMap{{warning, 10}} << QVariantMap{{min, -1}, {max, 99999}, {warning, 10}}
        << QStringLiteral("maxInterval=99999(int) minInterval=-1(int) warningInterval=10(int)");
    // The warning of 123456 must survive both the fill and the edit of the inactive days from 2 to
    // 4, which does not concern it.
    QTest::newRow("a value above the range is shown and kept")
        << QVariantMap() << QVariantMap{{warning, 123456}, {inactive, 2}}
        << QVariantMap{{inactive, 4}} << QVariantMap{{warning, 123456}}
        << QStringLiteral("inactiveInterval=4(int) warningInterval=123456(int)");
    // The values are read as qlonglong, while a spin box yields int. The type in the export
    // therefore tells whether a value was kept from the record or taken from its control.
    QTest::newRow("untouched settings keep the type they were read with")
        << QVariantMap()
        << QVariantMap{{min, qlonglong(1)},
                       {max, qlonglong(90)},
                       {warning, qlonglong(7)},
                       {inactive, qlonglong(3)},
                       {expire, qlonglong(19500)}}
        << QVariantMap() << QVariantMap{{min, 1}, {max, 90}}
        << QStringLiteral("expireDate=19500(qlonglong) inactiveInterval=3(qlonglong) "
                          "maxInterval=90(qlonglong) minInterval=1(qlonglong) "
                          "warningInterval=7(qlonglong)");
    // Both sources in one export: the edited maximum comes back as int from its spin box, and the
    // untouched warning as the qlonglong that was read.
    QTest::newRow("an edited setting takes the control value")
        << QVariantMap() << QVariantMap{{max, qlonglong(90)}, {warning, qlonglong(7)}}
        << QVariantMap{{max, 60}} << QVariantMap{{max, 60}}
        << QStringLiteral("maxInterval=60(int) warningInterval=7(qlonglong)");
    // The record held no warning, so there is no read value to keep and the number must come from
    // the control.
    QTest::newRow("a setting switched on takes the control value")
        << QVariantMap() << QVariantMap{{max, 90}} << QVariantMap{{warning, 5}}
        << QVariantMap{{warning, 5}}
        << QStringLiteral("maxInterval=90(int) warningInterval=5(int)");
    // If the limits of the first pair still held, the new minimum of 40 would be cut to the old
    // maximum of 30.
    QTest::newRow("a higher pair after a lower one is not held by the old maximum")
        << QVariantMap{{min, 5}, {max, 30}} << QVariantMap{{min, 40}, {max, 60}} << QVariantMap()
        << QVariantMap{{min, 40}, {max, 60}}
        << QStringLiteral("maxInterval=60(int) minInterval=40(int)");
    // The mirrored case: with the old limits in force, the new maximum of 10 would be raised to
    // the old minimum of 20.
    QTest::newRow("a lower pair after a higher one is not held by the old minimum")
        << QVariantMap{{min, 20}, {max, 30}} << QVariantMap{{min, 5}, {max, 10}} << QVariantMap()
        << QVariantMap{{min, 5}, {max, 10}}
        << QStringLiteral("maxInterval=10(int) minInterval=5(int)");
    // Needs a panel that was never filled, since only there the minimum spin box ends at 99. If
    // the value were set before the range is opened, 120 would become 99.
    QTest::newRow("a first read of a minimum above 99 is shown whole")
        << QVariantMap() << QVariantMap{{min, 120}} << QVariantMap() << QVariantMap{{min, 120}}
        << QStringLiteral("minInterval=120(int)");
    // The limits between the two cannot hold for a minimum of 40 and a maximum of 10. Neither
    // value may be bent to fit the other, as the user edits only the warning.
    QTest::newRow("a minimum above the maximum is shown and written back as read")
        << QVariantMap() << QVariantMap{{min, 40}, {max, 10}, {warning, 7}}
        << QVariantMap{{warning, 8}} << QVariantMap{{min, 40}, {max, 10}}
        << QStringLiteral("maxInterval=10(int) minInterval=40(int) warningInterval=8(int)");
    // PASS_MAX_DAYS -1 is no maximum; released to 0 it would expire every new password.
    QTest::newRow("a maximum of -1 stays when the minimum age is switched off")
        << QVariantMap() << QVariantMap{{min, 0}, {max, -1}} << QVariantMap{{min, QVariant()}}
        << QVariantMap{{max, -1}} << QStringLiteral("maxInterval=-1(int)");
    // Applying the usual limit here would raise the maximum from -1 to the new minimum of 1,
    // turning "no maximum" into one day.
    QTest::newRow("editing the minimum of a pair read out of order leaves the maximum")
        << QVariantMap() << QVariantMap{{min, 0}, {max, -1}} << QVariantMap{{min, 1}}
        << QVariantMap{{min, 1}, {max, -1}}
        << QStringLiteral("maxInterval=-1(int) minInterval=1(int)");
    // The new maximum of 20 is still below the minimum of 40, and is accepted as entered. With the
    // usual limit it would be raised to 40.
    QTest::newRow("editing the maximum of a pair read out of order leaves the minimum")
        << QVariantMap() << QVariantMap{{min, 40}, {max, 10}} << QVariantMap{{max, 20}}
        << QVariantMap{{min, 40}, {max, 20}}
        << QStringLiteral("maxInterval=20(int) minInterval=40(int)");
    // Switching the maximum off normally sets the upper limit of the minimum to 99999, which would
    // cut the 120000 that was read.
    QTest::newRow("a minimum above the range stays when the maximum is switched off")
        << QVariantMap() << QVariantMap{{min, 120000}, {max, 130000}}
        << QVariantMap{{max, QVariant()}} << QVariantMap{{min, 120000}}
        << QStringLiteral("minInterval=120000(int)");
    // The pair 5 and 10 is in order, so the usual limits apply after the fill: a maximum of 2 is
    // raised to 5. The earlier pair of 40 and 60 plays no part any more.
    QTest::newRow("limits of the new pair hold after the fill")
        << QVariantMap{{min, 40}, {max, 60}} << QVariantMap{{min, 5}, {max, 10}}
        << QVariantMap{{max, 2}} << QVariantMap{{min, 5}, {max, 5}}
        << QStringLiteral("maxInterval=5(int) minInterval=5(int)");
}

void TestPaswordLifeWidget::applyKeepsWhatWasRead()
{
    QFETCH(QVariantMap, previous);
    QFETCH(QVariantMap, read);
    QFETCH(QVariantMap, edits);
    QFETCH(QVariantMap, shown);
    QFETCH(QString, expected);

    // Filled the way the editors fill it after a read: control signals blocked.
    const auto fill = [this](const QVariantMap &values) {
        ElementData record = recordOf(values);
        m_panel->blockControlSignals(true);
        m_panel->importElementData(&record);
        m_panel->blockControlSignals(false);
    };
    // An empty "previous" is skipped, not imported as an empty record, because any import could
    // change the ranges and the panel would no longer be as new when "read" arrives.
    if (!previous.isEmpty())
        fill(previous);
    fill(read);
    // An edit without a value switches the setting off.
    for (auto it = edits.cbegin(); it != edits.cend(); ++it) {
        // The switch comes before the value, so that the range is open when the number is set. For
        // a setting that is already on, setChecked(true) changes nothing and only the value counts
        // as the edit.
        boxOf(it.key())->setChecked(it.value().isValid());
        if (it.value().isValid())
            spinOf(it.key())->setValue(it.value().toInt());
    }
    // The spin boxes are compared before the export, as the two can differ: a kept read value
    // could be exported correctly while its control shows a number that was cut to the range.
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        QCOMPARE(spinOf(it.key())->value(), it.value().toInt());
    QCOMPARE(exported(*m_panel), expected);
}

OVK_TEST_MAIN(TestPaswordLifeWidget)
#include "tst_paswordlifewidget.moc"
