// Tests the forms of the quota editor pages as the editors show them before any read.
#include "generalwidget.h"
#include "groupwidget.h"
#include "localgroupquotawidget.h"
#include "localuserquotawidget.h"
#include "ui_devicewidget.h"
#include "userwidget.h"

#include <ovktest/recording.h>
#include <ovktest/testmain.h>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDate>

#include <memory>

class TestQuotaForms : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void controls_data();
    void controls();
    void deviceFormBeforeTheEditorPreparesIt();
    void editorFields_data();
    void editorFields();

private:
    QWidget *page(const QString &kind) const;

    std::unique_ptr<RecordingModule> m_module;
    UserWidget *m_user = nullptr;
    GroupWidget *m_group = nullptr;
    LocalUserQuotaWidget *m_localUser = nullptr;
    LocalGroupQuotaWidget *m_localGroup = nullptr;
    GeneralWidget *m_general = nullptr;
};

namespace {

QString rich(const char *text)
{
    return QStringLiteral("<html><head/><body><p>%1</p></body></html>").arg(QLatin1String(text));
}

const int noButtons = int(QAbstractSpinBox::NoButtons);
const QDate calendarStart(1752, 9, 14);

} // namespace

void TestQuotaForms::init()
{
    m_module = std::make_unique<RecordingModule>(QStringLiteral("QuotaGeneralModule"));
    const AccessPredicate predicate = Module::isAdministratorHierarchy;
    m_user = new UserWidget(*m_module, predicate);
    m_group = new GroupWidget(*m_module, predicate);
    m_localUser = new LocalUserQuotaWidget(*m_module, predicate);
    m_localGroup = new LocalGroupQuotaWidget(*m_module, predicate);
    m_general = new GeneralWidget(*m_module, predicate);
    for (ElementWidget *widget : std::initializer_list<ElementWidget *>{
             m_user, m_group, m_localUser, m_localGroup, m_general})
        m_module->insertElementWidget(widget);
}

void TestQuotaForms::cleanup()
{
    m_module.reset();
}

QWidget *TestQuotaForms::page(const QString &kind) const
{
    if (kind == QLatin1String("group"))
        return m_group;
    if (kind == QLatin1String("local user"))
        return m_localUser;
    if (kind == QLatin1String("local group"))
        return m_localGroup;
    if (kind == QLatin1String("general"))
        return m_general;
    return m_user;
}

void TestQuotaForms::controls_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("expected");

    const auto row
        = [](const char *page, const char *object, const char *property, const QVariant &expected) {
              QTest::addRow("%s %s %s", page, object, property)
                  << QString::fromLatin1(page) << QString::fromLatin1(object)
                  << QString::fromLatin1(property) << expected;
          };

    // The device form, as the user editor prepared it.
    row("user", "UserWidget", "size", QSize(771, 577));
    row("user", "UserWidget", "windowTitle", QString());
    row("group", "GroupWidget", "size", QSize(747, 442));
    row("local user", "UserWidget", "windowTitle", QStringLiteral("Quota"));
    row("local group", "GroupWidget", "windowTitle", QStringLiteral("Quota"));
    row("user", "groupBox", "title", QStringLiteral("Device (from fstab)"));
    row("user", "label_13", "text", QStringLiteral("Filesystem:"));
    row("user", "_deviceFilesystemLabel", "text", QString());
    row("user", "_deviceSupportQuotaLabel", "text", QStringLiteral("Quota on this device:"));
    row("group", "_deviceSupportQuotaLabel", "text", QStringLiteral("Quota on this device:"));
    row("user", "_quotaIsOnLabel", "text", QStringLiteral("Quota for user on this device:"));
    row("group", "_quotaIsOnLabel", "text", QStringLiteral("Quota for groups on this device:"));
    row("local group", "_quotaIsOnLabel", "text",
        QStringLiteral("Quota for groups on this device:"));
    row("user", "_deviceSupportQuotaStatusLabel", "text", QString());
    row("user", "_quotaIsOnStatusLabel", "text", QString());
    row("user", "_quotaIsOnLabel", "toolTip", QString());
    row("user", "_goToGeneralFormPushButton", "text",
        QStringLiteral("Go to the quota inclusion form"));
    row("user", "_settingsGroupBox", "flat", true);
    row("user", "_settingsGroupBox", "title", QString());
    row("user", "groupBox_2", "title", QStringLiteral("Blocks"));
    row("user", "groupBox_16", "title", QStringLiteral("Inodes"));
    row("user", "label_3", "text", QStringLiteral("Used"));
    row("user", "label_4", "text", QStringLiteral("Soft limit"));
    row("user", "label_6", "text", QStringLiteral("Hard limit"));
    row("user", "label_7", "text", QStringLiteral("Time to force"));
    row("user", "label", "text", QStringLiteral("Used"));
    row("user", "label_2", "text", QStringLiteral("Soft limit"));
    row("user", "label_5", "text", QStringLiteral("Hard limit"));
    row("user", "label_8", "text", QStringLiteral("Time to force"));

    row("user", "_usedBlocksDoubleSpinBox", "enabled", false);
    row("user", "_usedBlocksDoubleSpinBox", "buttonSymbols", noButtons);
    row("user", "_usedBlocksDoubleSpinBox", "maximum", 1e11);
    row("user", "_usedBlocksDoubleSpinBox", "decimals", 2);
    row("user", "_usedBlocksDimensionComboBox", "enabled", false);
    row("user", "_usedBlocksDimensionComboBox", "count", 4);
    row("user", "_usedBlocksDimensionComboBox", "currentText", QStringLiteral("Bytes"));
    for (const char *limit : {"_softLimit", "_hardLimit"}) {
        const QByteArray name(limit);
        row("user", name + "BlocksCheckBox", "text", QString());
        row("user", name + "BlocksCheckBox", "checked", false);
        row("user", name + "BlocksDoubleSpinBox", "enabled", false);
        row("user", name + "BlocksDoubleSpinBox", "minimum", 0.0);
        row("user", name + "BlocksDoubleSpinBox", "maximum", 4294967294.0);
        row("user", name + "BlocksDoubleSpinBox", "decimals", 2);
        row("user", name + "BlocksDoubleSpinBox", "specialValueText", QString());
        row("user", name + "DimensionComboBox", "enabled", false);
        row("user", name + "DimensionComboBox", "count", 3);
        row("user", name + "DimensionComboBox", "currentText", QStringLiteral("Kb"));
        row("user", name + "InodesCheckBox", "checked", false);
        row("user", name + "InodesSpinBox", "enabled", false);
        row("user", name + "InodesSpinBox", "minimum", 0);
        row("user", name + "InodesSpinBox", "maximum", 2147483647);
        row("user", name + "InodesSpinBox", "suffix", QStringLiteral(" files"));
        row("user", name + "InodesSpinBox", "specialValueText", QString());
    }
    row("user", "_usedInodesSpinBox", "enabled", false);
    row("user", "_usedInodesSpinBox", "readOnly", true);
    row("user", "_usedInodesSpinBox", "frame", true);
    row("user", "_usedInodesSpinBox", "buttonSymbols", noButtons);
    row("user", "_usedInodesSpinBox", "maximum", 2147483647);
    row("user", "_usedInodesSpinBox", "suffix", QStringLiteral(" files"));
    for (const char *edit : {"_blocksDateTimeEdit", "_inodesDateTimeEdit"}) {
        row("user", edit, "enabled", false);
        row("user", edit, "calendarPopup", true);
        // A blank deadline is a date below this minimum.
        row("user", edit, "minimumDate", calendarStart);
    }

    const struct
    {
        const char *tip;
        QList<const char *> controls;
    } deviceTips[] = {
        {"Devices from fstab file which support quotas", {"_devicesComboBox"}},
        {"Filesystem current device", {"label_13", "_deviceFilesystemLabel"}},
        {"Support the ability to set quota on this device",
         {"_deviceSupportQuotaLabel", "_deviceSupportQuotaStatusLabel"}},
        {"Current memory consumption",
         {"label_3", "_usedBlocksDoubleSpinBox", "_usedBlocksDimensionComboBox"}},
        {"Memory limit at which the time is counted in the amount of the grace period. After "
         "this time the soft limit will become hard.",
         {"label_4", "_softLimitBlocksCheckBox", "_softLimitBlocksDoubleSpinBox",
          "_softLimitDimensionComboBox"}},
        {"Memory limit that can not be exceeded under no circumstances",
         {"label_6", "_hardLimitBlocksCheckBox", "_hardLimitBlocksDoubleSpinBox",
          "_hardLimitDimensionComboBox"}},
        {"Time when the memory soft limit will become hard", {"label_7", "_blocksDateTimeEdit"}},
        {"Current files consumption", {"label", "_usedInodesSpinBox"}},
        {"Files limit at which the time is counted in the amount of the grace period. After "
         "this time the soft limit will become hard.",
         {"label_2", "_softLimitInodesCheckBox", "_softLimitInodesSpinBox"}},
        {"Files limit that can not be exceeded under no circumstances",
         {"label_5", "_hardLimitInodesCheckBox", "_hardLimitInodesSpinBox"}},
        {"Time when the files soft limit will become hard", {"label_8", "_inodesDateTimeEdit"}},
    };
    for (const auto &tip : deviceTips) {
        for (const char *control : tip.controls)
            row("user", control, "toolTip", rich(tip.tip));
    }

    // The general form.
    row("general", "GeneralWidget", "size", QSize(542, 908));
    row("general", "GeneralWidget", "windowTitle", QStringLiteral("General setings"));
    row("general", "label_2", "text", QStringLiteral("Devices (from fstab)"));
    row("general", "label", "text", QStringLiteral("Filesystem:"));
    row("general", "_deviceFilesystemLabel", "text", QString());
    row("general", "_filesystemsComboBox", "count", 0);
    for (const char *kind : {"users", "groups"}) {
        const QByteArray name = QByteArray("_") + kind;
        row("general", name + "SettingsGroupBox", "title",
            QStringLiteral("Support quota for %1").arg(QLatin1String(kind)));
        row("general", name + "SettingsGroupBox", "checkable", true);
        // Unchecked until a read shows a device.
        row("general", name + "SettingsGroupBox", "checked", false);
        row("general", name + "SettingsGroupBox", "toolTip",
            rich(QByteArray("Enable / disable quota support for " + QByteArray(kind)
                            + " on this device")
                     .constData()));
        row("general", name + "GracesGroupBox", "title", QString());
        row("general", name + "ListWidget", "hidden", true);
        const QByteArray capitalized = QByteArray(kind).left(1).toUpper() + QByteArray(kind).mid(1);
        for (const char *period : {"_blocks", "_inodes"}) {
            const QByteArray prefix = QByteArray(period) + capitalized;
            row("general", prefix + "WeekGraceSpinBox", "minimum", 0);
            row("general", prefix + "WeekGraceSpinBox", "maximum", 7100);
            row("general", prefix + "WeekGraceSpinBox", "suffix", QStringLiteral(" weeks"));
            row("general", prefix + "DaysGraceSpinBox", "minimum", 0);
            row("general", prefix + "DaysGraceSpinBox", "maximum", 6);
            row("general", prefix + "DaysGraceSpinBox", "suffix", QStringLiteral(" days"));
            row("general", prefix + "TimeEdit", "displayFormat", QStringLiteral("H:mm:ss"));
        }
    }
    for (const char *box : {"groupBox_3", "groupBox_6"})
        row("general", box, "title", QStringLiteral("Block grace"));
    for (const char *box : {"groupBox_4", "groupBox_7"})
        row("general", box, "title", QStringLiteral("Inode grace"));
    const auto graceTip = [](const char *who, const char *what) {
        return rich(QByteArray(QByteArray("The time that will be given to the ") + who
                               + " when the " + what
                               + " soft limit is exceeded. After the present time the soft "
                                 "limit will become hard")
                        .constData());
    };
    row("general", "groupBox_3", "toolTip", graceTip("user", "memory"));
    row("general", "groupBox_4", "toolTip", graceTip("user", "files"));
    row("general", "groupBox_6", "toolTip", graceTip("group", "memory"));
    row("general", "groupBox_7", "toolTip", graceTip("group", "files"));
    for (const char *control : {"label_2", "_filesystemsComboBox"})
        row("general", control, "toolTip", rich("Devices from fstab file which support quotas"));
    for (const char *control : {"label", "_deviceFilesystemLabel"})
        row("general", control, "toolTip", rich("Filesystem current device"));
}

void TestQuotaForms::controls()
{
    QFETCH(QString, page);
    QFETCH(QString, object);
    QFETCH(QString, property);
    QFETCH(QVariant, expected);

    QWidget *root = this->page(page);
    QWidget *widget = root->objectName() == object ? root : root->findChild<QWidget *>(object);
    QVERIFY2(widget, qPrintable(object));
    const QVariant actual = property == QLatin1String("hidden")
                                ? QVariant(widget->isHidden())
                                : widget->property(property.toLatin1().constData());
    QVERIFY2(actual.isValid(), qPrintable(property));
    switch (expected.userType()) {
    case QMetaType::Int:
        QCOMPARE(actual.toInt(), expected.toInt());
        break;
    case QMetaType::Double:
        QCOMPARE(actual.toDouble(), expected.toDouble());
        break;
    case QMetaType::QString:
        QCOMPARE(actual.toString(), expected.toString());
        break;
    default:
        QCOMPARE(actual, expected);
    }
}

void TestQuotaForms::deviceFormBeforeTheEditorPreparesIt()
{
    QWidget container;
    Ui_DeviceWidget form;
    form.setupUi(&container);
    for (QComboBox *units : {form._usedBlocksDimensionComboBox, form._softLimitDimensionComboBox,
                             form._hardLimitDimensionComboBox})
        QCOMPARE(units->count(), 0);
    for (QWidget *control : std::initializer_list<QWidget *>{
             form._softLimitBlocksDoubleSpinBox, form._softLimitDimensionComboBox,
             form._hardLimitBlocksDoubleSpinBox, form._hardLimitDimensionComboBox,
             form._softLimitInodesSpinBox, form._hardLimitInodesSpinBox, form._blocksDateTimeEdit,
             form._inodesDateTimeEdit, form._usedBlocksDoubleSpinBox, form._usedInodesSpinBox})
        QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
    QCOMPARE(form._softLimitBlocksDoubleSpinBox->maximum(), 1e11);
    QCOMPARE(form._softLimitInodesSpinBox->suffix(), QString());
    QCOMPARE(container.windowTitle(), QString());
    QCOMPARE(container.size(), QSize(777, 577));
}

void TestQuotaForms::editorFields_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("elementType");
    QTest::addColumn<QString>("attachElementType");
    QTest::addColumn<int>("widgetNumber");

    QTest::newRow("user") << "user"
                          << "QuotaUserElement" << QString() << 0;
    QTest::newRow("group") << "group"
                           << "QuotaGroupElement" << QString() << 0;
    QTest::newRow("local user") << "local user"
                                << "LocalUserQuotaElement"
                                << "LocalUser" << 800;
    QTest::newRow("local group") << "local group"
                                 << "LocalGroupQuotaElement"
                                 << "LocalGroup" << 800;
    QTest::newRow("general") << "general"
                             << "QuotaGeneralElement" << QString() << 0;
}

void TestQuotaForms::editorFields()
{
    QFETCH(QString, page);
    QFETCH(QString, elementType);
    QFETCH(QString, attachElementType);
    QFETCH(int, widgetNumber);

    auto *widget = qobject_cast<ElementWidget *>(this->page(page));
    QVERIFY(widget);
    QCOMPARE(widget->elementType, elementType);
    QCOMPARE(widget->attachElementType, attachElementType);
    QCOMPARE(widget->widgetNumber, widgetNumber);
    QCOMPARE(m_module->elementWidget(elementType), widget);
}

OVK_TEST_MAIN(TestQuotaForms)
#include "tst_quotaforms.moc"
