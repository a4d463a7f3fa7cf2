// Tests the general settings page as the console drives it: read, fill, edit, export, apply and
// the reboot question.
#include "quotaconsoletree.h"

#include "generaldata.h"
#include "generalelement.h"
#include "generalwidget.h"

#include <ovktest/modalresponder.h>
#include <ovktest/testmain.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>

#include <functional>
#include <memory>

class TestGeneralSettingsEditor : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fillAndExport();
    void editLocksTheDeviceList();
    void deviceToNextShow();
    void rebootQuestion_data();
    void rebootQuestion();
    void applyNotice_data();
    void applyNotice();
    void untouchedGracePeriodGoesBackAsRead();
    void editedGracePeriodLeavesItsSiblingAsRead_data();
    void editedGracePeriodLeavesItsSiblingAsRead();
    void widenedWeekRangeStaysWithItsDevice();

private:
    template<typename T>
    T *control(const char *name) const
    {
        T *found = m_tree->generalPage->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    void chooseDevice(const QString &device);

    std::unique_ptr<QuotaConsoleTree> m_tree;
};

Q_DECLARE_METATYPE(QMessageBox::StandardButton)

namespace {

const QString home = QStringLiteral("/dev/sdb1");
const QString srv = QStringLiteral("/dev/sda10");
const QString tool = QStringLiteral("/usr/bin/vorn-wmfunc");
const QString laterText = QStringLiteral("*settings will be available after quotas are enabled");

GeneralData *sampleRecord(bool usersInMtab = true, bool usersFiles = true, bool groupsFiles = false)
{
    auto *record = new GeneralData;
    DeviceInfo withQuota;
    withQuota.fileSystem = QStringLiteral("ext4");
    withQuota.state[0].device = home;
    withQuota.state[0].quotaOn = true;
    withQuota.state[0].inMtab = usersInMtab;
    withQuota.state[0].inFstab = true;
    withQuota.state[0].filesExist = usersFiles;
    withQuota.state[0].blockGrace = GraceTime::fromSeconds(604800);
    withQuota.state[0].inodeGrace = GraceTime::fromSeconds(90061);
    withQuota.state[1].device = home;
    withQuota.state[1].filesExist = groupsFiles;
    withQuota.state[1].blockGrace = GraceTime::fromSeconds(3 * 86400 + 7200);
    record->devices.insert(home, withQuota);
    DeviceInfo without;
    without.fileSystem = QStringLiteral("ext3");
    record->devices.insert(srv, without);
    return record;
}

} // namespace

void TestGeneralSettingsEditor::init()
{
    m_tree = std::make_unique<QuotaConsoleTree>();
    QVERIFY(m_tree->isValid());
}

void TestGeneralSettingsEditor::cleanup()
{
    m_tree.reset();
}

void TestGeneralSettingsEditor::chooseDevice(const QString &device)
{
    auto *devices = control<QComboBox>("_filesystemsComboBox");
    devices->setCurrentIndex(devices->findText(device));
    QCOMPARE(devices->currentText(), device);
}

void TestGeneralSettingsEditor::fillAndExport()
{
    m_tree->cannedRecord = [] {
        return sampleRecord();
    };
    GeneralWidget *page = m_tree->generalPage;
    m_tree->select(m_tree->general);

    auto *devices = control<QComboBox>("_filesystemsComboBox");
    QCOMPARE(devices->count(), 2);
    QCOMPARE(devices->itemText(0), srv);
    QCOMPARE(devices->itemText(1), home);
    QCOMPARE(devices->currentText(), srv);
    QCOMPARE(control<QLabel>("_deviceFilesystemLabel")->text(), QStringLiteral("ext3"));
    QVERIFY(!control<QGroupBox>("_usersSettingsGroupBox")->isChecked());
    QCOMPARE(control<QGroupBox>("_usersGracesGroupBox")->title(), laterText);

    chooseDevice(home);
    QVERIFY(!page->isChanged());
    QVERIFY(devices->isEnabled());
    QCOMPARE(control<QLabel>("_deviceFilesystemLabel")->text(), QStringLiteral("ext4"));
    QVERIFY(control<QGroupBox>("_usersSettingsGroupBox")->isChecked());
    QVERIFY(control<QGroupBox>("_usersGracesGroupBox")->isEnabled());
    QCOMPARE(control<QGroupBox>("_usersGracesGroupBox")->title(), QString());
    QVERIFY(!control<QGroupBox>("_groupsSettingsGroupBox")->isChecked());
    QVERIFY(!control<QGroupBox>("_groupsGracesGroupBox")->isEnabled());
    QCOMPARE(control<QGroupBox>("_groupsGracesGroupBox")->title(), laterText);
    QCOMPARE(control<QSpinBox>("_blocksUsersWeekGraceSpinBox")->value(), 1);
    QCOMPARE(control<QSpinBox>("_blocksUsersWeekGraceSpinBox")->suffix(), QStringLiteral(" weeks"));
    QCOMPARE(control<QSpinBox>("_blocksUsersDaysGraceSpinBox")->value(), 0);
    QCOMPARE(control<QSpinBox>("_blocksUsersDaysGraceSpinBox")->suffix(), QStringLiteral(" days"));
    QCOMPARE(control<QSpinBox>("_inodesUsersDaysGraceSpinBox")->value(), 1);
    QCOMPARE(control<QTimeEdit>("_inodesUsersTimeEdit")->time(), QTime(1, 1, 1));
    QCOMPARE(control<QTimeEdit>("_blocksGroupsTimeEdit")->time(), QTime(2, 0, 0));
    QCOMPARE(control<QSpinBox>("_blocksGroupsDaysGraceSpinBox")->value(), 3);

    std::unique_ptr<ElementData> exported(page->exportElementData());
    auto *record = dynamic_cast<GeneralData *>(exported.get());
    QVERIFY(record);
    QCOMPARE(record->devices.keys(), QStringList{home});
    const DeviceInfo info = record->devices.value(home);
    QCOMPARE(info.fileSystem, QStringLiteral("ext4"));
    for (int type = 0; type < 2; ++type) {
        QCOMPARE(info.state[type].device, home);
        QCOMPARE(info.state[type].quotaOn, type == 0);
        QVERIFY(!info.state[type].inMtab && !info.state[type].inFstab
                && !info.state[type].filesExist);
    }
    QCOMPARE(info.state[0].blockGrace.toSeconds(), qint64(604800));
    QCOMPARE(info.state[0].inodeGrace.toSeconds(), qint64(90061));
    QCOMPARE(info.state[1].blockGrace.toSeconds(), qint64(3 * 86400 + 7200));
    QCOMPARE(info.state[1].inodeGrace.toSeconds(), qint64(0));
    QVERIFY(info.state[0].blockGrace.text.isEmpty());
}

void TestGeneralSettingsEditor::editLocksTheDeviceList()
{
    m_tree->cannedRecord = [] {
        return sampleRecord();
    };
    GeneralWidget *page = m_tree->generalPage;
    m_tree->select(m_tree->general);
    chooseDevice(home);
    auto *devices = control<QComboBox>("_filesystemsComboBox");

    control<QSpinBox>("_blocksUsersWeekGraceSpinBox")->setValue(2);
    QVERIFY(page->isChanged());
    QVERIFY(!devices->isEnabled());
    QCOMPARE(control<QSpinBox>("_blocksUsersWeekGraceSpinBox")->suffix(), QStringLiteral(" weeks"));
    control<QGroupBox>("_groupsSettingsGroupBox")->setChecked(true);
    control<QTimeEdit>("_inodesGroupsTimeEdit")->setTime(QTime(0, 30, 0));
    std::unique_ptr<ElementData> exported(page->exportElementData());
    const DeviceInfo info = dynamic_cast<GeneralData *>(exported.get())->devices.value(home);
    QCOMPARE(info.state[0].blockGrace.toSeconds(), qint64(2 * 604800));
    QVERIFY(info.state[1].quotaOn);
    QCOMPARE(info.state[1].inodeGrace.toSeconds(), qint64(1800));

    m_tree->select(m_tree->general);
    QVERIFY(devices->isEnabled());
    QVERIFY(!page->isChanged());
    QCOMPARE(devices->currentText(), home);
}

void TestGeneralSettingsEditor::deviceToNextShow()
{
    m_tree->cannedRecord = [] {
        return sampleRecord();
    };
    auto *devices = control<QComboBox>("_filesystemsComboBox");
    m_tree->generalPage->setDeviceToNextShow(home);
    m_tree->select(m_tree->general);
    QCOMPARE(devices->currentText(), home);
    chooseDevice(srv);
    m_tree->select(m_tree->general);
    QCOMPARE(devices->currentText(), srv);

    m_tree->generalPage->setDeviceToNextShow(QStringLiteral("/dev/gone"));
    m_tree->select(m_tree->general);
    QCOMPARE(devices->currentText(), srv);

    // A record without the shown device falls back to the first device.
    m_tree->cannedRecord = [] {
        auto *record = sampleRecord();
        record->devices.remove(srv);
        return record;
    };
    m_tree->select(m_tree->general);
    QCOMPARE(devices->currentText(), home);
}

void TestGeneralSettingsEditor::rebootQuestion_data()
{
    QTest::addColumn<bool>("usersInMtab");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<int>("toolCalls");

    QTest::newRow("a switched-on quota not yet mounted asks, and No reboots nothing")
        << false << QMessageBox::No << 0;
    QTest::newRow("a switched-on quota not yet mounted asks, and Yes runs the reboot tool")
        << false << QMessageBox::Yes << 1;
    QTest::newRow("no question while every switched-on quota is mounted")
        << true << QMessageBox::NoButton << 0;
}

void TestGeneralSettingsEditor::rebootQuestion()
{
    QFETCH(bool, usersInMtab);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(int, toolCalls);

    QVERIFY(m_tree->root().fakeProgram(tool));
    m_tree->cannedRecord = [=] {
        return sampleRecord(usersInMtab);
    };
    for (int read = 0; read < 2; ++read) {
        ModalResponder responder;
        bool defaultIsNo = false;
        if (answer != QMessageBox::NoButton)
            responder.respondWith([&](QWidget *widget) {
                auto *box = qobject_cast<QMessageBox *>(widget);
                QVERIFY(box);
                defaultIsNo = box->defaultButton() == box->button(QMessageBox::No);
                box->button(answer)->click();
            });
        m_tree->select(m_tree->general);
        QCOMPARE(responder.seen().size(), answer == QMessageBox::NoButton ? 0 : 1);
        if (answer != QMessageBox::NoButton) {
            const ModalResponder::Seen box = responder.seen().first();
            QCOMPARE(box.title, QStringLiteral("Warning"));
            QCOMPARE(box.text,
                     QStringLiteral("To apply the settings you must reboot system.\nReboot now?"));
            QCOMPARE(box.buttons, QStringList({QStringLiteral("Yes"), QStringLiteral("No")}));
            QVERIFY(defaultIsNo);
        }
        // The question comes after every read, after the page is filled.
        QVERIFY(!m_tree->generalPage->editBlocked);
        QCOMPARE(m_tree->root().calls(tool).size(), toolCalls * (read + 1));
    }
    if (toolCalls > 0)
        QCOMPARE(m_tree->root().calls(tool).first(), QStringList{QStringLiteral("VORNWM_REBOOT")});
}

void TestGeneralSettingsEditor::applyNotice_data()
{
    QTest::addColumn<bool>("usersChecked");
    QTest::addColumn<bool>("usersFiles");
    QTest::addColumn<bool>("groupsChecked");
    QTest::addColumn<bool>("groupsFiles");
    QTest::addColumn<bool>("notice");

    QTest::newRow("users on with their files: no notice")
        << true << true << false << false << false;
    QTest::newRow("users on without their files: notice") << true << false << false << true << true;
    QTest::newRow("groups on without their files: notice")
        << false << true << true << false << true;
    QTest::newRow("both on, both without files: one notice")
        << true << false << true << false << true;
    QTest::newRow("groups on with their files: no notice")
        << false << false << true << true << false;
    QTest::newRow("nothing on, nothing present: no notice")
        << false << false << false << false << false;
}

void TestGeneralSettingsEditor::applyNotice()
{
    QFETCH(bool, usersChecked);
    QFETCH(bool, usersFiles);
    QFETCH(bool, groupsChecked);
    QFETCH(bool, groupsFiles);
    QFETCH(bool, notice);

    m_tree->cannedRecord = [=] {
        return sampleRecord(true, usersFiles, groupsFiles);
    };
    m_tree->generalPage->setDeviceToNextShow(home);
    m_tree->select(m_tree->general);
    control<QGroupBox>("_usersSettingsGroupBox")->setChecked(usersChecked);
    control<QGroupBox>("_groupsSettingsGroupBox")->setChecked(groupsChecked);

    ModalResponder responder;
    responder.clickButton(QMessageBox::Ok);
    m_tree->module().calls.clear();
    m_tree->generalPage->applyContentChanges();

    QCOMPARE(responder.seen().size(), notice ? 1 : 0);
    if (notice) {
        const ModalResponder::Seen box = responder.seen().first();
        QCOMPARE(box.title, QStringLiteral("Warning"));
        QCOMPARE(box.text, QStringLiteral("In process of inclusion quota configuration files will "
                                          "be created. This process may take several minutes."));
        QCOMPARE(box.buttons, QStringList{QStringLiteral("Ok")});
    }
    QCOMPARE(m_tree->operations().value(0), UpdateOperation);
}

void TestGeneralSettingsEditor::untouchedGracePeriodGoesBackAsRead()
{
    // Another tool set a block grace beyond the page's 7100 weeks.
    const quint64 longGrace = 4294900000ULL;
    if_dqinfo info{};
    info.dqi_bgrace = longGrace;
    info.dqi_igrace = 3600;
    m_tree->kernel().setQuotaOn(home, 0, info);
    m_tree->generalPage->setDeviceToNextShow(home);
    m_tree->select(m_tree->general);
    QCOMPARE(control<QSpinBox>("_blocksUsersWeekGraceSpinBox")->value(), 7101);
    QVERIFY(control<QGroupBox>("_groupsSettingsGroupBox")->isChecked());

    // Only the group quota is switched off.
    control<QGroupBox>("_groupsSettingsGroupBox")->setChecked(false);
    m_tree->kernel().clearCalls();
    ModalResponder responder;
    m_tree->generalPage->applyContentChanges();

    QList<QuotactlFake::Call> userInfos;
    for (const QuotactlFake::Call &call : m_tree->kernel().setCalls()) {
        if (call.command == Q_SETINFO && call.type == 0)
            userInfos.append(call);
    }
    QCOMPARE(userInfos.size(), 1);
    QCOMPARE(quint64(userInfos.first().info.dqi_bgrace), longGrace);
    QCOMPARE(quint64(userInfos.first().info.dqi_igrace), quint64(3600));
    QCOMPARE(m_tree->kernel().info(home, 0).dqi_bgrace, longGrace);
}

using GeneralPageEdit = std::function<void(QWidget *)>;
Q_DECLARE_METATYPE(GeneralPageEdit)

void TestGeneralSettingsEditor::editedGracePeriodLeavesItsSiblingAsRead_data()
{
    QTest::addColumn<GeneralPageEdit>("edit");
    QTest::addColumn<quint64>("blockGrace");
    QTest::addColumn<quint64>("inodeGrace");

    // Read: a block grace of 7101 weeks 2 days 11:46:40, beyond the page's 7100 weeks, and an
    // inode grace of one hour; both go to the kernel in one call.
    const quint64 longGrace = 4294900000ULL;
    QTest::newRow("an edit of the inode grace keeps the block grace beyond the range as read")
        << GeneralPageEdit([](QWidget *page) {
               page->findChild<QTimeEdit *>(QStringLiteral("_inodesUsersTimeEdit"))
                   ->setTime(QTime(2, 0, 0));
           })
        << longGrace << quint64(7200);
    QTest::newRow("an edit of the block grace's weeks keeps its days and time as read")
        << GeneralPageEdit([](QWidget *page) {
               page->findChild<QSpinBox *>(QStringLiteral("_blocksUsersWeekGraceSpinBox"))
                   ->setValue(2);
           })
        << quint64(2 * 604800 + 215200) << quint64(3600);
}

void TestGeneralSettingsEditor::editedGracePeriodLeavesItsSiblingAsRead()
{
    QFETCH(GeneralPageEdit, edit);
    QFETCH(quint64, blockGrace);
    QFETCH(quint64, inodeGrace);

    if_dqinfo info{};
    info.dqi_bgrace = 4294900000ULL;
    info.dqi_igrace = 3600;
    m_tree->kernel().setQuotaOn(home, 0, info);
    m_tree->generalPage->setDeviceToNextShow(home);
    m_tree->select(m_tree->general);
    QCOMPARE(control<QSpinBox>("_blocksUsersWeekGraceSpinBox")->value(), 7101);
    QCOMPARE(control<QSpinBox>("_blocksUsersDaysGraceSpinBox")->value(), 2);
    QCOMPARE(control<QTimeEdit>("_blocksUsersTimeEdit")->time(), QTime(11, 46, 40));

    edit(m_tree->generalPage);
    QVERIFY(m_tree->generalPage->isChanged());
    m_tree->kernel().clearCalls();
    ModalResponder responder;
    m_tree->generalPage->applyContentChanges();

    QList<QuotactlFake::Call> userInfos;
    for (const QuotactlFake::Call &call : m_tree->kernel().setCalls()) {
        if (call.command == Q_SETINFO && call.type == 0)
            userInfos.append(call);
    }
    QCOMPARE(userInfos.size(), 1);
    QCOMPARE(quint64(userInfos.first().info.dqi_bgrace), blockGrace);
    QCOMPARE(quint64(userInfos.first().info.dqi_igrace), inodeGrace);
}

void TestGeneralSettingsEditor::widenedWeekRangeStaysWithItsDevice()
{
    // 7101 weeks on one device, set with another tool; the other device holds 1 week.
    m_tree->cannedRecord = [] {
        auto *record = sampleRecord();
        DeviceInfo &info = record->devices[srv];
        info.state[0].quotaOn = true;
        info.state[0].inMtab = true;
        info.state[0].blockGrace = GraceTime::fromSeconds(4294900000U);
        return record;
    };
    m_tree->generalPage->setDeviceToNextShow(srv);
    m_tree->select(m_tree->general);
    auto *weeks = control<QSpinBox>("_blocksUsersWeekGraceSpinBox");
    QCOMPARE(weeks->value(), 7101);
    QCOMPARE(weeks->maximum(), 7101);

    chooseDevice(home);
    QCOMPARE(weeks->value(), 1);
    QCOMPARE(weeks->maximum(), 7100);
    QCOMPARE(control<QSpinBox>("_blocksUsersDaysGraceSpinBox")->maximum(), 6);
    weeks->setValue(7101);
    QCOMPARE(weeks->value(), 7100);
}

OVK_TEST_MAIN(TestGeneralSettingsEditor)
#include "tst_generalsettingseditor.moc"
