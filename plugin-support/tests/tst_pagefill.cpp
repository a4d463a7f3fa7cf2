// Tests of PageFill: what a fill put into the controls against what the export sends.
#include "pagefill.h"

#include <ovktest/testmain.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

#include <functional>

// Has PageFill remember real widgets together with a read value, then edits the widgets and checks
// what would be exported. The rows of exportValue share one set of controls and differ in the
// edit, a function run between remember() and the checks. Further tests cover an absent setting, a
// control deleted after the fill, and spin box ranges widened for values outside them.
class TestPageFill : public QObject
{
    Q_OBJECT

private slots:
    void exportValue_data();
    void exportValue();
    void absentSetting();
    void controlGoneCountsAsTouched();
    void widenToShow_data();
    void widenToShow();
    void widenToShowDouble_data();
    void widenToShowDouble();
};

// Controls of several kinds, set to states that the rows' edits move away from: spin at 5, combo
// at "Mb", group unchecked. all() hands out pointers to the members, so the object must outlive
// their use.
struct Controls
{
    QCheckBox check;
    QSpinBox spin;
    QComboBox combo;
    QLineEdit line;
    QDateEdit date;
    QGroupBox group;
    QDoubleSpinBox real;

    Controls()
    {
        check.setChecked(true);
        spin.setRange(0, 99);
        spin.setValue(5);
        combo.addItems({"Kb", "Mb", "Gb"});
        combo.setCurrentIndex(1);
        line.setText("root");
        date.setDate(QDate(2026, 12, 29));
        group.setCheckable(true);
        group.setChecked(false);
        real.setValue(1.43);
    }
    QList<QWidget *> all() { return {&check, &spin, &combo, &line, &date, &group, &real}; }
};

using Edit = std::function<void(Controls &)>;
// Lets a QVariant, and so a QTest data column, hold the std::function.
Q_DECLARE_METATYPE(Edit)

void TestPageFill::exportValue_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<bool>("untouched");

    QTest::newRow("controls left alone give the read value") << Edit([](Controls &) {}) << true;
    // Going from 5 to 6 and back ends in the remembered state: states are compared, not change
    // signals counted.
    QTest::newRow("a value set back to what the fill showed is untouched") << Edit([](Controls &c) {
        c.spin.setValue(6);
        c.spin.setValue(5);
    }) << true;
    QTest::newRow("a locked and unlocked control is untouched") << Edit([](Controls &c) {
        c.spin.setEnabled(false);
        c.spin.setEnabled(true);
    }) << true;
    QTest::newRow("a cleared check box is an edit")
        << Edit([](Controls &c) { c.check.setChecked(false); }) << false;
    QTest::newRow("a new spin box value is an edit")
        << Edit([](Controls &c) { c.spin.setValue(7); }) << false;
    QTest::newRow("another unit is an edit")
        << Edit([](Controls &c) { c.combo.setCurrentIndex(2); }) << false;
    QTest::newRow("a typed text is an edit")
        << Edit([](Controls &c) { c.line.setText("admin"); }) << false;
    QTest::newRow("another date is an edit")
        << Edit([](Controls &c) { c.date.setDate(QDate(2027, 1, 1)); }) << false;
    QTest::newRow("a checked group box is an edit")
        << Edit([](Controls &c) { c.group.setChecked(true); }) << false;
    QTest::newRow("another decimal value is an edit")
        << Edit([](Controls &c) { c.real.setValue(1.44); }) << false;
}

void TestPageFill::exportValue()
{
    QFETCH(Edit, edit);
    QFETCH(bool, untouched);

    Controls controls;
    PageFill fill;
    // The read value differs from what the controls can show, as a rounded size does.
    fill.remember("softLimit", QVariant::fromValue<qulonglong>(1536000000ULL), controls.all());
    edit(controls);

    QCOMPARE(fill.isRemembered("softLimit"), true);
    QCOMPARE(fill.isUntouched("softLimit"), untouched);
    const QVariant exported = fill.exportValue("softLimit", 1.43);
    if (untouched) {
        // The type is checked too, because toULongLong() would also convert a value of another
        // numeric type.
        QCOMPARE(exported.userType(), int(QMetaType::ULongLong));
        QCOMPARE(exported.toULongLong(), 1536000000ULL);
    } else {
        QCOMPARE(exported, QVariant(1.43));
    }
}

void TestPageFill::absentSetting()
{
    Controls controls;
    PageFill fill;
    // An invalid read value marks a setting that was absent. It is remembered all the same, so the
    // untouched control exports an invalid value and the edited one exports 3.
    fill.remember("deny", QVariant(), {&controls.check});

    QVERIFY(!fill.exportValue("deny", 3).isValid());
    controls.check.setChecked(false);
    QCOMPARE(fill.exportValue("deny", 3), QVariant(3));
    QVERIFY(!fill.isRemembered("unlock_time"));
    QVERIFY(!fill.isUntouched("unlock_time"));
    // A setting that was never remembered has no read value to keep, so the control's value goes
    // out.
    QCOMPARE(fill.exportValue("unlock_time", 600), QVariant(600));

    fill.clear();
    QVERIFY(!fill.isRemembered("deny"));
}

void TestPageFill::controlGoneCountsAsTouched()
{
    PageFill fill;
    auto *spin = new QSpinBox;
    fill.remember("minlen", 4, {spin});
    QVERIFY(fill.isUntouched("minlen"));
    // With the control gone there is no state left to compare, so the setting stops counting as
    // untouched.
    delete spin;
    QVERIFY(!fill.isUntouched("minlen"));
}

void TestPageFill::widenToShow_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");

    QTest::newRow("a value in range keeps the range") << 50 << 0 << 99;
    // QSpinBox clamps a value to its range, so without the widening 86400 would show as 99.
    QTest::newRow("a value above the range raises the maximum") << 86400 << 0 << 86400;
    QTest::newRow("a value below the range lowers the minimum") << -1 << -1 << 99;
}

void TestPageFill::widenToShow()
{
    QFETCH(int, value);
    QFETCH(int, minimum);
    QFETCH(int, maximum);

    QSpinBox spin;
    spin.setRange(0, 99);
    PageFill::widenToShow(&spin, value);
    // The call sets the value as well as the range.
    QCOMPARE(spin.value(), value);
    QCOMPARE(spin.minimum(), minimum);
    QCOMPARE(spin.maximum(), maximum);
}

void TestPageFill::widenToShowDouble_data()
{
    QTest::addColumn<double>("value");

    QTest::newRow("a value in range") << 12.5;
    QTest::newRow("a value above the range") << 10240.0;
    // At two decimals 1023.999 rounds to 1024.00, which is past the old maximum of 1023.99.
    QTest::newRow("a value between two steps above the range") << 1023.999;
    QTest::newRow("a value below the range") << -2.0;
}

void TestPageFill::widenToShowDouble()
{
    QFETCH(double, value);

    QDoubleSpinBox spin;
    spin.setDecimals(2);
    spin.setRange(0.0, 1023.99);
    PageFill::widenToShow(&spin, value);
    QVERIFY(spin.minimum() <= value);
    QVERIFY(spin.maximum() >= value);
    // Rounding to two decimals moves a value by at most 0.005, and 1e-9 allows for floating-point
    // error. For 1023.999 shown as 1024.00 the difference is 0.001.
    QVERIFY(qAbs(spin.value() - value) <= 0.005 + 1e-9);
}

OVK_TEST_MAIN(TestPageFill)
#include "tst_pagefill.moc"
