// Tests of the notifications element and page, driven the way the console drives them.
#include "notificationsdata.h"
#include "notificationselement.h"
#include "notificationstaskrouting.h"
#include "notificationswidget.h"
#include "readnotificationsdata.h"
#include "updatenotificationsdata.h"

#include <ovk/taskobserver.h>
#include <ovktest/filestamp.h>
#include <ovktest/pageopener.h>
#include <ovktest/recording.h>
#include <ovktest/systemrootfixture.h>
#include <ovktest/testmain.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextCodec>

#include <memory>

#include <sys/stat.h>

namespace {

// The path as the running system would name it. The fixture maps it below its own root, so the
// tests hand the same string to writeFile, readFile and path.
const QString cronPath = QStringLiteral("/etc/cron.d/warnquota");
// The line expected ahead of the first task line once the cron file is rewritten with a task in it
// and has no PATH line yet. A file with its own PATH line keeps that one, and a file left without
// tasks gets none.
const QByteArray pathLine("PATH=/usr/sbin:/usr/bin:/sbin:/bin\n");

// The quota module's routing of the notifications element, its page bound as the console binds
// it, on a fixture root.
struct Console
{
    // Sets up the files and wires element, page and task factory together, but fills nothing: the
    // page reads the files in select(). A test can therefore still add, replace or remove files
    // between construction and select().
    explicit Console(const QByteArray &cronFile)
        : module(QStringLiteral("QuotaGeneralModule"))
    {
        root.writeFile(cronPath, cronFile);
        root.writeFile(QStringLiteral("/etc/warnquota.conf"),
                       "MAIL_CMD = \"/usr/sbin/sendmail -t\"\n");
        root.writeFile(QStringLiteral("/etc/quotatab"), "/dev/sda1: Home\n");
        root.writeFile(QStringLiteral("/etc/quotagrpadmins"), "staff: root\n");
        // The element goes into the module's nodes and is not deleted by this struct, unlike the
        // page.
        element = new NotificationsElement(module, Module::isAdministratorHierarchy);
        module.elementNodes().append(element);
        page = new NotificationsWidget(module, Module::isAdministratorHierarchy);
        module.insertElementWidget(page);
        module.taskFactory = notificationsTask;
        // The observer is one instance shared by the whole process, so reports left by an earlier
        // test must not reach this one.
        TaskObserver::instance()->clearReports();
    }
    // The destructor body runs before the members are destroyed, so the page goes while the module
    // it was constructed with still exists.
    ~Console() { delete page; }

    // Opens the page through the element, which reads the files into the controls. Tests that look
    // at filled controls call this first.
    void select() { PageOpener::open(element); }
    // Saves the page and returns the first report of that save, or a default TaskReport when none
    // arrived. By the time it returns the page has also been read again, which is why tests check
    // job names, modes and buttons straight after it.
    TaskReport apply()
    {
        // Reading the page reports to the same observer, so without this the first report could
        // belong to the earlier select().
        TaskObserver::instance()->clearReports();
        page->applyContentChanges();
        const QList<TaskReport> reports = TaskObserver::instance()->reports();
        return reports.isEmpty() ? TaskReport() : reports.first();
    }
    // Looks a control up by object name and exact kind of widget. A wrong name or type aborts the
    // whole run with the name printed, so callers can use the result without a null check.
    template<typename T>
    T *control(const char *name) const
    {
        T *found = page->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    // The entries in the order the selector lists them, which is text order and not file order
    // once there are ten tasks or more.
    QStringList jobNames() const
    {
        QStringList names;
        auto *jobs = control<QComboBox>("_cronJobsComboBox");
        for (int i = 0; i < jobs->count(); ++i)
            names.append(jobs->itemText(i));
        return names;
    }
    // The object name of the checked mode button, or an empty string if none is checked.
    QString checkedMode() const
    {
        for (const char *name :
             {"_monthRadioButton", "_dayRadioButton", "_hourRadioButton", "_expertRadioButton"}) {
            if (control<QRadioButton>(name)->isChecked())
                return QString::fromLatin1(name);
        }
        return QString();
    }
    // Which task controls are enabled, for example "month at".
    QString enabledControls() const
    {
        // The names are joined in the fixed order below, so a day schedule gives "day at" and
        // never "at day". isEnabled() is also false for a control inside a disabled group box.
        QStringList enabled;
        const QList<QPair<const char *, QWidget *>> controls{
            {"month", control<QSpinBox>("_monthSpinBox")},
            {"day", control<QSpinBox>("_daySpinBox")},
            {"hour", control<QSpinBox>("_hourSpinBox")},
            {"at", control<QDateTimeEdit>("_atDateTimeEdit")},
            {"expert", control<QLineEdit>("_expertLineEdit")}};
        for (const auto &entry : controls) {
            if (entry.second->isEnabled())
                enabled.append(QString::fromLatin1(entry.first));
        }
        return enabled.join(QLatin1Char(' '));
    }
    // Selector, add and delete enabled, as "selector add delete".
    QString taskButtons() const
    {
        // An empty result means all three are off, the state expected while a task has unsaved
        // edits or the page is blocked.
        QStringList enabled;
        if (control<QComboBox>("_cronJobsComboBox")->isEnabled())
            enabled.append(QStringLiteral("selector"));
        if (control<QPushButton>("_addedTaskPushButton")->isEnabled())
            enabled.append(QStringLiteral("add"));
        if (control<QPushButton>("_deleteTaskPushButton")->isEnabled())
            enabled.append(QStringLiteral("delete"));
        return enabled.join(QLatin1Char(' '));
    }
    // The record the page would hand over for saving, without saving it. The caller owns it
    // through the returned pointer.
    std::unique_ptr<NotificationsData> exported() const
    {
        return std::unique_ptr<NotificationsData>(
            dynamic_cast<NotificationsData *>(page->exportElementData()));
    }

    // Declared before the module, so the fixture root is created first and removed last, after the
    // module is gone.
    SystemRootFixture root;
    RecordingModule module;
    NotificationsElement *element = nullptr;
    NotificationsWidget *page = nullptr;
};

// One task for each way a schedule can be shown: hour, day and month mode, then two that fall to
// expert mode. Tasks are numbered by line, so index 0 is "1". The last two lines carry neither -u
// nor -g, and such a task is shown as notifying users. There is no PATH line, so a save that
// changes a task line adds one.
const QByteArray modesFile("0 */2 * * * root warnquota -u\n"
                           "30 6 */3 * * root warnquota -g\n"
                           "15 4 12 */2 * root warnquota -u -g\n"
                           "5 * * * 1-5 root warnquota\n"
                           "30 */2 * * * root warnquota\n");

// Builds a file whose minute field equals the task number, such as "10 1 * * * root warnquota -u"
// for task 10, so a line can be tied to its name in the selector. It already starts with the PATH
// line, so an edit adds nothing else.
QByteArray twelveTasks()
{
    QByteArray file(pathLine);
    for (int i = 1; i <= 12; ++i)
        file += QByteArray::number(i) + " 1 * * * root warnquota -u\n";
    return file;
}

} // namespace

// Qt Test runs the private slots in the order they are declared and treats initTestCase,
// cleanupTestCase and the names ending in _data specially: a _data slot supplies the rows for the
// slot it is named after. Most tests build a fresh Console, so files and pages are not shared
// between them. What does outlast a test is process-wide: the administrator override, the icon
// theme and the locale codec. A test that changes one of these has to put it back.
class TestNotificationsWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void element();
    void form();
    void modes_data();
    void modes();
    void fillMarksNoChange();
    void changes_data();
    void changes();
    void lastFlagStaysChecked();
    void freeSchedule();
    void modeSwitchKeepsTheMinute();
    void twelveTasksInTextOrder();
    void newTask();
    void deleteShownTask();
    void deleteOnlyTask();
    void untouchedTaskGoesBackAsRead();
    void taskOfAnotherUser_data();
    void taskOfAnotherUser();
    void editedFileAndLineOnly();
    void otherQuotaTabKeepsItsPath();
    void editedTextKeepsWhatWasNotEdited();
    void oneEditKeepsEveryOtherValueAsRead_data();
    void oneEditKeepsEveryOtherValueAsRead();
    void onlyAnAdministratorEdits();
    void failedReadLeavesThePageBlocked();

private:
    // Holds the icon theme on disk. It is a member because the icon search path points into it for
    // the whole run, and the directory is deleted together with this object.
    QTemporaryDir m_theme;
};

void TestNotificationsWidget::initTestCase()
{
    // Makes the tests independent of the account that runs them. onlyAnAdministratorEdits sets 0
    // for its own duration and returns to 1.
    Module::setAdministratorOverride(1);
    // A theme of one icon, so that the element's icon can be told by its name.
    QVERIFY(m_theme.isValid());
    // QFile::open does not create missing directories, so the path has to exist before the index
    // and the icon are opened.
    QDir(m_theme.path()).mkpath(QStringLiteral("test/16x16/status"));
    QFile index(m_theme.path() + QStringLiteral("/test/index.theme"));
    QVERIFY(index.open(QIODevice::WriteOnly));
    // The directory named here must match the one created above, or the theme lookup would not
    // find the icon.
    index.write("[Icon Theme]\nName=test\nDirectories=16x16/status\n\n"
                "[16x16/status]\nSize=16\nType=Fixed\n");
    index.close();
    QFile icon(m_theme.path() + QStringLiteral("/test/16x16/status/mail-mark-important.png"));
    // Opening for writing creates an empty file, which is enough because the test compares the
    // icon's name and not its picture.
    QVERIFY(icon.open(QIODevice::WriteOnly));
    icon.close();
    // Replaces the search paths instead of adding to them, so a theme installed on the machine
    // cannot supply the icon.
    QIcon::setThemeSearchPaths({m_theme.path()});
    QIcon::setThemeName(QStringLiteral("test"));
}

void TestNotificationsWidget::cleanupTestCase()
{
    Module::setAdministratorOverride(-1);
}

// Checks the element alone, without a page or files, since its identity and place in the tree are
// fixed at construction.
void TestNotificationsWidget::element()
{
    RecordingModule module(QStringLiteral("QuotaGeneralModule"));
    NotificationsElement element(module, Module::isAdministratorHierarchy);
    QCOMPARE(element.elementType(), QStringLiteral("QuotaNotificationsElement"));
    QCOMPARE(element.id(), QStringLiteral("QuotaNotificationsElement"));
    QCOMPARE(element.parentId(), QStringLiteral("QuotaGeneralElement"));
    QCOMPARE(element.level(), 3);
    QCOMPARE(element.title(), QStringLiteral("Notifications"));
    QCOMPARE(element.caption(), QStringLiteral("Notifications settings"));
    for (int role : {int(Qt::DecorationRole), ElementIconRole}) {
        const QVariant icon = element.data(0, role);
        QVERIFY(icon.canConvert<QIcon>());
        QCOMPARE(icon.value<QIcon>().name(), QStringLiteral("mail-mark-important"));
    }
    // The icon belongs to column 0, and other columns must not show it.
    QVERIFY(!element.data(1, Qt::DecorationRole).canConvert<QIcon>());
    // The qualified call bypasses the element's own data() and gives the base class answer, which
    // roles other than the icon ones must still return.
    QCOMPARE(element.data(0, Qt::DisplayRole), element.TreeNode::data(0, Qt::DisplayRole));
}

// Checks what the page looks like before anything has been read, so no Console and no files are
// needed.
void TestNotificationsWidget::form()
{
    RecordingModule module(QStringLiteral("QuotaGeneralModule"));
    NotificationsWidget page(module, Module::isAdministratorHierarchy);
    QCOMPARE(page.elementType, QStringLiteral("QuotaNotificationsElement"));
    QCOMPARE(page.attachElementType, ContextOperation::allElementType);
    QCOMPARE(page.widgetNumber, 550);
    QCOMPARE(page.windowTitle(), QStringLiteral("Notifications settings"));
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("label"))->text(),
             QStringLiteral("Notifitations tasks (from cron)"));
    QVERIFY(!page.findChild<QComboBox *>(QStringLiteral("_cronJobsComboBox"))->isEditable());
    QCOMPARE(page.findChild<QGroupBox *>(QStringLiteral("_notifyGroupBox"))->title(),
             QStringLiteral("Notify"));
    QCOMPARE(page.findChild<QGroupBox *>(QStringLiteral("_warnquotaGroupBox"))->title(),
             QStringLiteral("Configuration notifications for users and groups"));
    QCOMPARE(page.findChild<QGroupBox *>(QStringLiteral("groupBox"))->title(),
             QStringLiteral("Users responsible for group disk usage"));
    QCOMPARE(page.findChild<QGroupBox *>(QStringLiteral("groupBox_2"))->title(),
             QStringLiteral("Descriptions of devices with disk quotas"));
    // The ranges decide more than the input limits: a step outside them cannot be shown in its
    // mode. An hour step of 13 exceeds 12, for example, and oneEditKeepsEveryOtherValueAsRead
    // expects it to survive an edit unchanged.
    const struct
    {
        const char *name;
        int minimum, maximum;
        const char *suffix;
    } spinBoxes[] = {{"_monthSpinBox", 1, 6, " month"},
                     {"_daySpinBox", 1, 15, " day"},
                     {"_hourSpinBox", 1, 12, " hour"}};
    for (const auto &spin : spinBoxes) {
        auto *box = page.findChild<QSpinBox *>(QLatin1String(spin.name));
        QCOMPARE(box->minimum(), spin.minimum);
        QCOMPARE(box->maximum(), spin.maximum);
        QCOMPARE(box->suffix(), QLatin1String(spin.suffix));
    }
    QCOMPARE(page.findChild<QDateTimeEdit *>(QStringLiteral("_atDateTimeEdit"))->displayFormat(),
             QStringLiteral("dd.MM.yyyy H:mm"));
    // The label stays empty until a mode is shown, as its text depends on the mode.
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("_atLabel"))->text(), QString());
    // The three path fields display which files the task uses. The file texts are edited in the
    // plain text editors instead.
    for (const char *name :
         {"_warnquotaconfLineEdit", "_quotagrpadminsLineEdit", "_quotatabLineEdit"})
        QVERIFY(!page.findChild<QLineEdit *>(QLatin1String(name))->isEnabled());
}

// Each row names a task of modesFile and what the page shows for it. "at" is day and time, such as
// "12 4:15". Its day part is compared in month mode alone, and an empty "at" skips the check.
// "step" is not compared in expert mode, and "enabled" uses the format of enabledControls().
void TestNotificationsWidget::modes_data()
{
    QTest::addColumn<QString>("job");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("at");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<QString>("expert");
    QTest::addColumn<QString>("flags");

    // The minute has to be 0 for hour mode, so the time field is not among the enabled controls
    // here although it has a format and a label.
    QTest::newRow("every two hours shows in hour mode at minute 0")
        << "1"
        << "_hourRadioButton" << 2 << "1 0:00"
        << "m"
        << "At (minutes):"
        << "hour"
        << "0 */2 * * *"
        << "users";
    QTest::newRow("every three days at 6:30 shows in day mode")
        << "2"
        << "_dayRadioButton" << 3 << "1 6:30"
        << "H:mm"
        << "At (hours:minutes):"
        << "day at"
        << "30 6 */3 * *"
        << "groups";
    QTest::newRow("every two months on day 12 at 4:15 shows in month mode")
        << "3"
        << "_monthRadioButton" << 2 << "12 4:15"
        << "dd H:mm"
        << "At (day hours:minutes):"
        << "month at"
        << "15 4 12 */2 *"
        << "users groups";
    // The format and label stay as the mode shown before left them.
    QTest::newRow("a weekday schedule shows in expert mode with its text")
        << "4"
        << "_expertRadioButton" << 0 << ""
        << "dd H:mm"
        << "At (day hours:minutes):"
        << "expert"
        << "5 * * * 1-5"
        << "users";
    QTest::newRow("an hour schedule off minute 0 shows in expert mode")
        << "5"
        << "_expertRadioButton" << 0 << ""
        << "dd H:mm"
        << "At (day hours:minutes):"
        << "expert"
        << "30 */2 * * *"
        << "users";
}

void TestNotificationsWidget::modes()
{
    QFETCH(QString, job);
    QFETCH(QString, mode);
    QFETCH(int, step);
    QFETCH(QString, at);
    QFETCH(QString, format);
    QFETCH(QString, label);
    QFETCH(QString, enabled);
    QFETCH(QString, expert);
    QFETCH(QString, flags);
    Console console(modesFile);
    console.select();
    QCOMPARE(console.jobNames(), (QStringList{"1", "2", "3", "4", "5"}));
    // Walk to the task through the ones before it, as an administrator would.
    auto *jobs = console.control<QComboBox>("_cronJobsComboBox");
    // For job "4" this shows tasks 1, 2, 3 and then 4. Task 3 is in month mode, which is why the
    // two expert rows expect the "dd H:mm" format and its label. If the name were missing, the
    // loop would still end and the next comparison would fail.
    for (int i = 0; i < jobs->count() && jobs->currentText() != job; ++i)
        jobs->setCurrentIndex(i + 1);
    QCOMPARE(jobs->currentText(), job);
    QCOMPARE(console.checkedMode(), mode);
    // Checks the spin box of the expected mode alone, as the steps in the other two say nothing
    // about this task.
    if (mode == QLatin1String("_hourRadioButton"))
        QCOMPARE(console.control<QSpinBox>("_hourSpinBox")->value(), step);
    else if (mode == QLatin1String("_dayRadioButton"))
        QCOMPARE(console.control<QSpinBox>("_daySpinBox")->value(), step);
    else if (mode == QLatin1String("_monthRadioButton"))
        QCOMPARE(console.control<QSpinBox>("_monthSpinBox")->value(), step);
    auto *atEdit = console.control<QDateTimeEdit>("_atDateTimeEdit");
    if (!at.isEmpty()) {
        const QString shown = QStringLiteral("%1 %2")
                                  .arg(atEdit->date().day())
                                  .arg(atEdit->time().toString(QStringLiteral("H:mm")));
        // Outside month mode the schedule has no fixed day, so just the part after the space is
        // compared: "1 6:30" gives "6:30".
        if (mode == QLatin1String("_monthRadioButton"))
            QCOMPARE(shown, at);
        else
            QCOMPARE(atEdit->time().toString(QStringLiteral("H:mm")), at.section(' ', 1));
    }
    QCOMPARE(atEdit->displayFormat(), format);
    QCOMPARE(console.control<QLabel>("_atLabel")->text(), label);
    QCOMPARE(console.enabledControls(), enabled);
    // The expert field mirrors the schedule in the other modes too, where it is disabled.
    QCOMPARE(console.control<QLineEdit>("_expertLineEdit")->text(), expert);
    QStringList checked;
    if (console.control<QCheckBox>("_usersCheckBox")->isChecked())
        checked.append(QStringLiteral("users"));
    if (console.control<QCheckBox>("_groupsCheckBox")->isChecked())
        checked.append(QStringLiteral("groups"));
    QCOMPARE(checked.join(QLatin1Char(' ')), flags);
    // Neither the fill nor switching tasks is a change.
    QVERIFY(!console.page->isChanged());
    QCOMPARE(console.taskButtons(), QStringLiteral("selector add delete"));
}

void TestNotificationsWidget::fillMarksNoChange()
{
    Console console(modesFile);
    console.select();
    QVERIFY(!console.page->editBlocked);
    auto *jobs = console.control<QComboBox>("_cronJobsComboBox");
    // Shows expert, hour, month, day and expert mode in turn. Each step refills the controls from
    // code, and the signals this sets off must not count as edits.
    for (int i : {4, 0, 2, 1, 3})
        jobs->setCurrentIndex(i);
    QVERIFY(!console.page->isChanged());
    // A read after the switching gives the first task again, still unchanged.
    console.element->performOperation(ReadOperation, nullptr, 0);
    // A read resets the selection: task 4 was shown just before, and the page now stands on the
    // first one again.
    QCOMPARE(jobs->currentText(), QStringLiteral("1"));
    QVERIFY(!console.page->isChanged());
}

void TestNotificationsWidget::changes_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QByteArray>("line");

    // The task already has -g, so the test clicks the users box, and -u is written ahead of -g.
    QTest::newRow("checking groups marks a change and adds the option")
        << "groups" << QByteArray("30 6 */3 * * root warnquota -u -g\n");
    QTest::newRow("a longer day step is written")
        << "day step" << QByteArray("30 6 */5 * * root warnquota -g\n");
    QTest::newRow("switching to month mode writes the day of the time field")
        << "month" << QByteArray("30 6 1 */1 * root warnquota -g\n");
    // The line given here equals the one in the file, which also tells the test to expect no added
    // PATH line.
    QTest::newRow("a typed configuration text changes no line")
        << "text" << QByteArray("30 6 */3 * * root warnquota -g\n");
}

// Makes one edit, saves it and compares the whole cron file, so that a change to a neighbouring
// line would show as well.
void TestNotificationsWidget::changes()
{
    QFETCH(QString, edit);
    QFETCH(QByteArray, line);
    Console console(modesFile);
    console.select();
    console.control<QComboBox>("_cronJobsComboBox")->setCurrentIndex(1);
    if (edit == QLatin1String("groups")) {
        console.control<QCheckBox>("_usersCheckBox")->click();
    } else if (edit == QLatin1String("day step")) {
        console.control<QSpinBox>("_daySpinBox")->setValue(5);
    } else if (edit == QLatin1String("month")) {
        console.control<QRadioButton>("_monthRadioButton")->click();
    } else {
        auto *text = console.control<QPlainTextEdit>("_warnquotaconfPlainTextEdit");
        // The text is typed through key events, as a user would enter it. The cursor moves to the
        // end first, after the file's last line break, so the new text starts on a line of its
        // own.
        text->setFocus();
        text->moveCursor(QTextCursor::End);
        QTest::keyClicks(text, "FROM = quota");
        QTest::keyClick(text, Qt::Key_Return);
    }
    QVERIFY(console.page->isChanged());
    // From the first change until the next read, the shown task stays the shown one.
    QCOMPARE(console.taskButtons(), QString());

    const QByteArray before = console.root.readFile(cronPath);
    const TaskReport report = console.apply();
    QCOMPARE(report.status, TaskDescription::Done);
    // Derives the expected file from the one on disk. In the "text" row the line is replaced by
    // itself, so expected equals before and no PATH line is put in front. The other rows differ
    // and get one.
    QByteArray expected = before;
    expected.replace("30 6 */3 * * root warnquota -g\n", line);
    if (expected != before)
        expected.prepend(pathLine);
    QCOMPARE(console.root.readFile(cronPath), expected);
    if (edit == QLatin1String("text"))
        QCOMPARE(console.root.readFile(QStringLiteral("/etc/warnquota.conf")),
                 QByteArray("MAIL_CMD = \"/usr/sbin/sendmail -t\"\nFROM = quota\n"));
    // The save is followed by a read, which clears the change mark and gives the selector and
    // buttons back.
    QVERIFY(!console.page->isChanged());
    QCOMPARE(console.taskButtons(), QStringLiteral("selector add delete"));
}

// A task must notify users or groups, so the page does not let the last checked box be cleared.
void TestNotificationsWidget::lastFlagStaysChecked()
{
    Console console(modesFile);
    console.select();
    auto *users = console.control<QCheckBox>("_usersCheckBox");
    QVERIFY(users->isChecked());
    // Qt unchecks the box on the click and the page checks it again. That round trip must not
    // leave a change mark behind.
    users->click();
    QVERIFY(users->isChecked());
    QVERIFY(!console.page->isChanged());
    QCOMPARE(console.taskButtons(), QStringLiteral("selector add delete"));
    // With both checked, either may be cleared.
    console.control<QCheckBox>("_groupsCheckBox")->click();
    // Groups is checked by now, so the same click that was undone above takes effect.
    users->click();
    QVERIFY(!users->isChecked());
    QVERIFY(console.page->isChanged());
}

// Follows a free schedule from the text taken over on the mode switch, through typing and
// validation, to the written line.
void TestNotificationsWidget::freeSchedule()
{
    Console console(modesFile);
    console.select();
    console.control<QRadioButton>("_expertRadioButton")->click();
    auto *expert = console.control<QLineEdit>("_expertLineEdit");
    QVERIFY(expert->isEnabled());
    QCOMPARE(expert->text(), QStringLiteral("0 */2 * * *"));
    // Clearing leaves the field in an invalid state, from which the typed characters have to build
    // a valid schedule.
    expert->clear();
    // Letters are refused by the validator; digits, "*", "/", "," and "-" go in.
    QTest::keyClicks(expert, "5 1 * jan * 1-5");
    // "jan" is dropped but the spaces on both sides of it stay, hence the double space. Five
    // fields remain, 5, 1, *, * and 1-5, so the content is valid.
    QCOMPARE(expert->text(), QStringLiteral("5 1 *  * 1-5"));
    QVERIFY(console.page->isContentValid());
    // QLineEdit::setText does not consult the validator, so this reaches the page's own check,
    // which refuses three fields.
    expert->setText(QStringLiteral("5 1 *"));
    QVERIFY(!console.page->isContentValid());
    // Spaces around the schedule are accepted and do not reach the file, where the line starts
    // directly with "5 1 * * 1-5".
    expert->setText(QStringLiteral(" 5 1 * * 1-5 "));
    QVERIFY(console.page->isContentValid());
    QCOMPARE(console.apply().status, TaskDescription::Done);
    QCOMPARE(console.root.readFile(cronPath),
             QByteArray(pathLine + modesFile)
                 .replace("0 */2 * * * root warnquota -u\n", "5 1 * * 1-5 root warnquota -u\n"));
}

// Starts from 10:30 every three days and switches to hour mode, where the hour loses its meaning
// and the minute does not.
void TestNotificationsWidget::modeSwitchKeepsTheMinute()
{
    Console console("30 10 */3 * * root warnquota -u\n");
    console.select();
    QCOMPARE(console.checkedMode(), QStringLiteral("_dayRadioButton"));
    console.control<QRadioButton>("_hourRadioButton")->click();
    QCOMPARE(console.enabledControls(), QStringLiteral("hour"));
    QCOMPARE(console.control<QLineEdit>("_expertLineEdit")->text(), QStringLiteral("30 */1 * * *"));
    QCOMPARE(console.apply().status, TaskDescription::Done);
    QCOMPARE(console.root.readFile(cronPath), pathLine + "30 */1 * * * root warnquota -u\n");
    // Read back, an hour step off minute 0 is a free schedule.
    QCOMPARE(console.checkedMode(), QStringLiteral("_expertRadioButton"));
    QCOMPARE(console.control<QLineEdit>("_expertLineEdit")->text(), QStringLiteral("30 */1 * * *"));
}

void TestNotificationsWidget::twelveTasksInTextOrder()
{
    Console console(twelveTasks());
    console.select();
    // Names sort as text, so "10", "11" and "12" come before "2". A position in the selector is
    // therefore not a line number, and code that maps one to the other by index would edit the
    // wrong task.
    QCOMPARE(console.jobNames(),
             (QStringList{"1", "10", "11", "12", "2", "3", "4", "5", "6", "7", "8", "9"}));
    // Selects by name, since "10" stands at index 1.
    console.control<QComboBox>("_cronJobsComboBox")->setCurrentText(QStringLiteral("10"));
    console.control<QCheckBox>("_groupsCheckBox")->click();
    QCOMPARE(console.apply().status, TaskDescription::Done);
    // The lines keep their places: only the edited task's line changes.
    QCOMPARE(console.root.readFile(cronPath),
             twelveTasks().replace("10 1 * * * root warnquota -u\n",
                                   "10 1 * * * root warnquota -u -g\n"));
}

// Starts from a file without tasks and follows a new one from its defaults to the written line.
void TestNotificationsWidget::newTask()
{
    Console console("# warnquota\n");
    console.select();
    QCOMPARE(console.jobNames(), QStringList());
    // With no task to show, the group boxes that edit a task are disabled and there is nothing to
    // delete. The selector stays enabled although it is empty.
    QVERIFY(!console.control<QGroupBox>("_notifyGroupBox")->isEnabled());
    QVERIFY(!console.control<QGroupBox>("_warnquotaGroupBox")->isEnabled());
    QCOMPARE(console.taskButtons(), QStringLiteral("selector add"));

    console.control<QPushButton>("_addedTaskPushButton")->click();
    QCOMPARE(console.jobNames(), QStringList{"new task"});
    QCOMPARE(console.checkedMode(), QStringLiteral("_hourRadioButton"));
    QCOMPARE(console.control<QSpinBox>("_hourSpinBox")->value(), 1);
    QCOMPARE(console.control<QDateTimeEdit>("_atDateTimeEdit")->time().minute(), 0);
    QVERIFY(console.control<QCheckBox>("_usersCheckBox")->isChecked());
    QVERIFY(!console.control<QCheckBox>("_groupsCheckBox")->isChecked());
    QCOMPARE(console.control<QLineEdit>("_warnquotaconfLineEdit")->text(),
             QStringLiteral("/etc/warnquota.conf"));
    QCOMPARE(console.control<QLineEdit>("_quotagrpadminsLineEdit")->text(),
             QStringLiteral("/etc/quotagrpadmins"));
    QCOMPARE(console.control<QLineEdit>("_quotatabLineEdit")->text(),
             QStringLiteral("/etc/quotatab"));
    // The new task points at the default files, and their present contents are loaded so that a
    // save does not replace them with empty text.
    QCOMPARE(console.control<QPlainTextEdit>("_quotatabPlainTextEdit")->toPlainText(),
             QStringLiteral("/dev/sda1: Home\n"));
    QVERIFY(console.control<QGroupBox>("_notifyGroupBox")->isEnabled());
    // An unsaved new task locks the selector and the buttons just as an edit does.
    QCOMPARE(console.taskButtons(), QString());
    QVERIFY(console.page->isChanged());

    QCOMPARE(console.apply().status, TaskDescription::Done);
    // The PATH line goes after the existing comment and directly ahead of the task.
    QCOMPARE(console.root.readFile(cronPath),
             "# warnquota\n" + pathLine + "0 */1 * * * root warnquota -u\n");
    // "new task" is a name used until the save. The read that follows numbers the task by its
    // line.
    QCOMPARE(console.jobNames(), QStringList{"1"});
}

// Deletes task 3 from the middle of the list, so that both neighbours have to survive.
void TestNotificationsWidget::deleteShownTask()
{
    Console console(modesFile);
    console.select();
    console.control<QComboBox>("_cronJobsComboBox")->setCurrentIndex(2);
    console.control<QPushButton>("_deleteTaskPushButton")->click();
    // The remaining names keep their numbers and leave a gap until the file is read again. After
    // the save below they run from 1 to 4.
    QCOMPARE(console.jobNames(), (QStringList{"1", "2", "4", "5"}));
    QVERIFY(console.page->isChanged());
    // A delete leaves the selector and the buttons usable.
    QCOMPARE(console.taskButtons(), QStringLiteral("selector add delete"));
    QCOMPARE(console.apply().status, TaskDescription::Done);
    // The deleted line disappears without leaving an empty one. Other tasks remain, so the PATH
    // line is added.
    QCOMPARE(console.root.readFile(cronPath),
             pathLine + QByteArray(modesFile).replace("15 4 12 */2 * root warnquota -u -g\n", ""));
    QCOMPARE(console.jobNames(), (QStringList{"1", "2", "3", "4"}));
}

// Removes the last task and checks that the page returns to its empty state and that the rest of
// the file stays.
void TestNotificationsWidget::deleteOnlyTask()
{
    Console console("MAILTO=root\n0 */2 * * * root warnquota -u\n");
    console.select();
    console.control<QPushButton>("_deleteTaskPushButton")->click();
    QCOMPARE(console.jobNames(), QStringList());
    QVERIFY(!console.control<QGroupBox>("_notifyGroupBox")->isEnabled());
    QVERIFY(!console.control<QGroupBox>("_warnquotaGroupBox")->isEnabled());
    // This group box is not tied to a shown task. As isEnabled() also covers the parents, it
    // cannot sit inside either of the two disabled boxes.
    QVERIFY(console.control<QGroupBox>("groupBox")->isEnabled());
    QCOMPARE(console.taskButtons(), QStringLiteral("selector add"));
    QCOMPARE(console.apply().status, TaskDescription::Done);
    // No task line is left that would need a PATH line, so none is added and MAILTO stays as it
    // was.
    QCOMPARE(console.root.readFile(cronPath), QByteArray("MAILTO=root\n"));
}

void TestNotificationsWidget::untouchedTaskGoesBackAsRead()
{
    // Leading zeros and an indent the controls cannot show; a comment the form has no field for.
    Console console("  00 */02 * * * root warnquota -u # night\n");
    console.select();
    // The first click adds groups and the second removes it. Users stays checked throughout, so
    // the rule about the last flag does not interfere.
    console.control<QCheckBox>("_groupsCheckBox")->click();
    console.control<QCheckBox>("_groupsCheckBox")->click();
    const auto record = console.exported();
    QCOMPARE(record->tasks.size(), 1);
    const NotificationTask &task = record->tasks.first();
    QCOMPARE(task.minute, QStringLiteral("  00"));
    QCOMPARE(task.hour, QStringLiteral("*/02"));
    QCOMPARE(task.comment, QStringLiteral(" night"));
    QVERIFY(task.users && !task.groups);
    QCOMPARE(task.user, QStringLiteral("root"));
    // The command runs up to the "#" and keeps the space before it, while the comment keeps the
    // space after it. Together they give the line back exactly.
    QCOMPARE(task.command, QStringLiteral("warnquota -u "));
    QCOMPARE(record->files.keys(),
             (QStringList{"/etc/quotagrpadmins", "/etc/quotatab", "/etc/warnquota.conf"}));
    // Equal bytes would not show whether the file was written again, so the stamp is compared. The
    // save must report Done without touching the file.
    const FileStamp before = stampOf(console.root.path(cronPath));
    QCOMPARE(console.apply().status, TaskDescription::Done);
    QVERIFY(stampOf(console.root.path(cronPath)) == before);
}

// The tasks here run as another user. The rows separate edits that must leave that user in place
// from edits that make the shown task root's.
void TestNotificationsWidget::taskOfAnotherUser_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QByteArray>("written");

    // This text must equal the one in taskOfAnotherUser(), which compares "written" with it to
    // tell whether a change is expected.
    const QByteArray file("MAILTO=root\n"
                          "0 */2 * * * nobody warnquota -u # night\n"
                          "30 6 */3 * * nobody warnquota -g\n");
    QTest::newRow("a saved file text leaves the shown task's line as it stood") << "text" << file;
    QTest::newRow("flags switched back and forth leave the line as it stood")
        << "flags back" << file;
    // The user changes on the edited line alone. The second task was not edited and stays with
    // nobody.
    QTest::newRow("an edited flag makes the task root's, comment kept")
        << "groups"
        << QByteArray("MAILTO=root\n" + pathLine
                      + "0 */2 * * * root warnquota -u -g # night\n"
                        "30 6 */3 * * nobody warnquota -g\n");
    QTest::newRow("an edited schedule makes the task root's")
        << "hour step"
        << QByteArray("MAILTO=root\n" + pathLine
                      + "0 */3 * * * root warnquota -u # night\n"
                        "30 6 */3 * * nobody warnquota -g\n");
}

void TestNotificationsWidget::taskOfAnotherUser()
{
    QFETCH(QString, edit);
    QFETCH(QByteArray, written);
    const QByteArray file("MAILTO=root\n"
                          "0 */2 * * * nobody warnquota -u # night\n"
                          "30 6 */3 * * nobody warnquota -g\n");
    Console console(file);
    console.select();
    auto *groups = console.control<QCheckBox>("_groupsCheckBox");
    if (edit == QLatin1String("text")) {
        console.control<QPlainTextEdit>("_warnquotaconfPlainTextEdit")
            ->setPlainText(QStringLiteral("MAIL_CMD = \"/usr/sbin/sendmail -t\"\nFROM = quota\n"));
    } else if (edit == QLatin1String("flags back")) {
        groups->click();
        groups->click();
    } else if (edit == QLatin1String("groups")) {
        groups->click();
    } else {
        console.control<QSpinBox>("_hourSpinBox")->setValue(3);
    }
    // The page counts as changed in every row, even when the flags end up where they began. What
    // is written is decided by comparing values, not by this mark.
    QVERIFY(console.page->isChanged());
    const auto record = console.exported();
    QCOMPARE(record->tasks.size(), 2);
    // The exported record must already carry the right user, so the decision is checked before the
    // file is written.
    QCOMPARE(record->tasks.first().user,
             written == file ? QStringLiteral("nobody") : QStringLiteral("root"));
    const FileStamp before = stampOf(console.root.path(cronPath));
    QCOMPARE(console.apply().status, TaskDescription::Done);
    QCOMPARE(console.root.readFile(cronPath), written);
    // For the rows that expect no change, the file must not have been written at all.
    if (written == file)
        QVERIFY(stampOf(console.root.path(cronPath)) == before);
}

void TestNotificationsWidget::editedFileAndLineOnly()
{
    // The file has its own PATH line, so none may be added. The backup line is not a warnquota
    // task: it gets no entry in the selector and has to stay in place.
    const QByteArray file("# quota warnings\n"
                          "MAILTO=root\n"
                          "PATH=/usr/local/sbin:/usr/sbin:/usr/bin:/sbin:/bin\n"
                          "0 */2 * * * root warnquota -u\n"
                          "15 3 * * * root /usr/local/bin/backup --all\n"
                          "30 6 */3 * * root warnquota -g # groups\n"
                          "# end\n");
    Console console(file);
    // The two files that the edits below do not reach. Their stamps are taken before the page
    // reads anything.
    const QStringList others{"/etc/quotatab", "/etc/quotagrpadmins"};
    QMap<QString, FileStamp> stamps;
    for (const QString &path : others)
        stamps.insert(path, stampOf(console.root.path(path)));
    console.select();
    // Index 1 is the groups task, because the backup line between the two is not counted.
    console.control<QComboBox>("_cronJobsComboBox")->setCurrentIndex(1);
    auto *at = console.control<QDateTimeEdit>("_atDateTimeEdit");
    // 7:45 is written as "45 7", minute first, in place of "30 6". The trailing comment and the
    // day step stay.
    at->setTime(QTime(7, 45));
    console.control<QPlainTextEdit>("_warnquotaconfPlainTextEdit")
        ->setPlainText(QStringLiteral("MAIL_CMD = \"/usr/sbin/sendmail -t\"\nFROM = quota\n"));
    QCOMPARE(console.apply().status, TaskDescription::Done);
    QCOMPARE(console.root.readFile(cronPath),
             QByteArray(file).replace("30 6 */3 * * root warnquota -g # groups\n",
                                      "45 7 */3 * * root warnquota -g # groups\n"));
    QCOMPARE(console.root.readFile(QStringLiteral("/etc/warnquota.conf")),
             QByteArray("MAIL_CMD = \"/usr/sbin/sendmail -t\"\nFROM = quota\n"));
    for (const QString &path : others)
        QVERIFY2(stampOf(console.root.path(path)) == stamps.value(path), qPrintable(path));
}

// The -q option names a different description file, and both reading and saving have to follow it
// instead of the default path.
void TestNotificationsWidget::otherQuotaTabKeepsItsPath()
{
    Console console("0 */2 * * * root warnquota -u -q /etc/quotatab2\n");
    // Written after construction but before select(), so the first read finds it.
    console.root.writeFile(QStringLiteral("/etc/quotatab2"), "/dev/sdb1: Data\n");
    console.select();
    QCOMPARE(console.control<QLineEdit>("_quotatabLineEdit")->text(),
             QStringLiteral("/etc/quotatab2"));
    console.control<QPlainTextEdit>("_quotatabPlainTextEdit")
        ->setPlainText(QStringLiteral("/dev/sdb1: Data disk\n"));
    QCOMPARE(console.apply().status, TaskDescription::Done);
    QCOMPARE(console.root.readFile(QStringLiteral("/etc/quotatab2")),
             QByteArray("/dev/sdb1: Data disk\n"));
    // The default file must not receive the text that was edited for the other path.
    QCOMPARE(console.root.readFile(QStringLiteral("/etc/quotatab")),
             QByteArray("/dev/sda1: Home\n"));
    // The unchanged task keeps its line as it stood.
    QCOMPARE(console.root.readFile(cronPath),
             QByteArray("0 */2 * * * root warnquota -u -q /etc/quotatab2\n"));
}

void TestNotificationsWidget::editedTextKeepsWhatWasNotEdited()
{
    // The locale codec is process-wide, so the present one is kept and set again at the end.
    QTextCodec *previous = QTextCodec::codecForLocale();
    // Makes the bytes below decode the same way whatever locale the tests run in.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    Console console(modesFile);
    // French typography puts a non-breaking space before a colon.
    const QByteArray message("MESSAGE = Votre quota\xc2\xa0: d\xc3\xa9pass\xc3\xa9|\n");
    console.root.writeFile(QStringLiteral("/etc/warnquota.conf"), message);
    // QPlainTextEdit::toPlainText() returns a non-breaking space as an ordinary one. Text saved
    // straight from it would turn the bytes c2 a0 into 20 on a line nobody edited.
    console.select();
    auto *text = console.control<QPlainTextEdit>("_warnquotaconfPlainTextEdit");
    text->setFocus();
    text->moveCursor(QTextCursor::End);
    QTest::keyClicks(text, "CC_TO = root");
    // A line break typed with Shift held is a new line of the file too.
    QTest::keyClick(text, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(text, "FROM = quota");
    const TaskReport report = console.apply();
    // Restored before the comparisons, since a failing QCOMPARE returns from the function at once
    // and would leave the codec set for later tests.
    QTextCodec::setCodecForLocale(previous);
    QCOMPARE(report.status, TaskDescription::Done);
    // The typed text did not end in a line break, and the save does not add one.
    QCOMPARE(console.root.readFile(QStringLiteral("/etc/warnquota.conf")),
             message + "CC_TO = root\nFROM = quota");
}

// Each row pairs a value the controls cannot represent exactly with an edit made somewhere else,
// and gives the cron file expected afterwards.
void TestNotificationsWidget::oneEditKeepsEveryOtherValueAsRead_data()
{
    QTest::addColumn<QByteArray>("cronFile");
    QTest::addColumn<QByteArray>("configText");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QByteArray>("writtenCron");

    const QByteArray plainConfig("MAIL_CMD = \"/usr/sbin/sendmail -t\"\n");
    // Serves as both input and expected output of the row that edits a file text, so that row
    // expects the cron file to stay as it is.
    const QByteArray indentedFile("  05 04 * * 1-5 root warnquota -g\n");
    // Carriage returns and a paragraph separator, which the editor shows as line breaks.
    const QByteArray unusualConfig("MAIL_CMD = \"/usr/sbin/sendmail -t\"\r\n"
                                   "SUBJECT = Quota\xe2\x80\xa9"
                                   "exceeded\r\n");
    QTest::newRow("an edited flag keeps a schedule with leading zeros and an indent")
        << QByteArray("  00 */02 * * * root warnquota -u # night\n") << plainConfig << "groups"
        << QByteArray(pathLine + "  00 */02 * * * root warnquota -u -g # night\n");
    QTest::newRow("an edited flag keeps a step beyond the hour mode's range")
        << QByteArray("0 */13 * * * root warnquota -u\n") << plainConfig << "groups"
        << QByteArray(pathLine + "0 */13 * * * root warnquota -u -g\n");
    QTest::newRow("an edited file text keeps an indented free schedule")
        << indentedFile << plainConfig << "text" << indentedFile;
    // The step goes from 2 to 3 and changes the cron line, while the configuration text has to
    // keep its carriage returns and its separator.
    QTest::newRow("an edited schedule keeps a file text the editor cannot show exactly")
        << QByteArray("0 */2 * * * root warnquota -u\n") << unusualConfig << "hour step"
        << QByteArray(pathLine + "0 */3 * * * root warnquota -u\n");
}

// Takes stamps of all four files, makes one edit, saves, and then checks both what was written and
// what was left alone.
void TestNotificationsWidget::oneEditKeepsEveryOtherValueAsRead()
{
    QFETCH(QByteArray, cronFile);
    QFETCH(QByteArray, configText);
    QFETCH(QString, edit);
    QFETCH(QByteArray, writtenCron);
    QTextCodec *previous = QTextCodec::codecForLocale();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    Console console(cronFile);
    const QString config = QStringLiteral("/etc/warnquota.conf");
    console.root.writeFile(config, configText);
    const QStringList paths{cronPath, config, "/etc/quotatab", "/etc/quotagrpadmins"};
    QMap<QString, FileStamp> stamps;
    // Taken after the last setup write and before the page is opened, so any difference later
    // comes from the page or the save.
    for (const QString &path : paths)
        stamps.insert(path, stampOf(console.root.path(path)));
    console.select();
    const QByteArray newConfig("MAIL_CMD = \"/usr/sbin/sendmail -t\"\nFROM = quota\n");
    if (edit == QLatin1String("groups"))
        console.control<QCheckBox>("_groupsCheckBox")->click();
    else if (edit == QLatin1String("hour step"))
        console.control<QSpinBox>("_hourSpinBox")->setValue(3);
    else
        console.control<QPlainTextEdit>("_warnquotaconfPlainTextEdit")
            ->setPlainText(QString::fromUtf8(newConfig));
    QVERIFY(console.page->isChanged());
    const TaskReport report = console.apply();
    QTextCodec::setCodecForLocale(previous);
    QCOMPARE(report.status, TaskDescription::Done);
    QCOMPARE(console.root.readFile(cronPath), writtenCron);
    // In the rows that edit something else, the configuration file must still hold the exact bytes
    // it was given.
    QCOMPARE(console.root.readFile(config), edit == QLatin1String("text") ? newConfig : configText);
    // Every file the edit did not reach keeps its bytes and is not even written again.
    for (const QString &path : paths) {
        // A file counts as edited when this row targets it: the cron file if its expected text
        // differs from the input, the configuration file in the "text" row. The indented row, for
        // example, expects a write to the configuration file and none to the cron file.
        const bool edited = (path == cronPath && writtenCron != cronFile)
                            || (path == config && edit == QLatin1String("text"));
        if (!edited)
            QVERIFY2(stampOf(console.root.path(path)) == stamps.value(path), qPrintable(path));
    }
}

// Checks both layers: the page disables its controls, and the task behind it refuses the update
// independently of the page.
void TestNotificationsWidget::onlyAnAdministratorEdits()
{
    Console console(modesFile);
    // Set before select(), so the page is filled while the user is not an administrator.
    Module::setAdministratorOverride(0);
    console.select();
    QVERIFY(console.page->editBlocked);
    QVERIFY(!console.control<QGroupBox>("_notifyGroupBox")->isEnabled());
    QVERIFY(!console.control<QComboBox>("_cronJobsComboBox")->isEnabled());
    // An update that reaches the module all the same is refused and writes nothing.
    console.control<QPlainTextEdit>("_warnquotaconfPlainTextEdit")
        ->setPlainText(QStringLiteral("MAIL_CMD = \"/bin/sh -c id\"\n"));
    // Taken after the editor's text was changed, which by itself writes nothing to disk.
    const FileStamp before = stampOf(console.root.path(QStringLiteral("/etc/warnquota.conf")));
    const TaskReport report = console.apply();
    // Set back before the comparisons, as a failing one returns immediately and the tests after it
    // would run without administrator rights.
    Module::setAdministratorOverride(1);
    QCOMPARE(report.status, TaskDescription::Failed);
    QCOMPARE(report.message,
             QStringLiteral("Only an administrator can change the notifications settings"));
    QVERIFY(stampOf(console.root.path(QStringLiteral("/etc/warnquota.conf"))) == before);
}

void TestNotificationsWidget::failedReadLeavesThePageBlocked()
{
    // A configuration file that exists but cannot be read must not be shown as editable.
    Console console(modesFile);
    // mkfifo fails when the path already exists, so the regular file has to go first.
    QVERIFY(console.root.remove(QStringLiteral("/etc/warnquota.conf")));
    QCOMPARE(
        ::mkfifo(
            QFile::encodeName(console.root.path(QStringLiteral("/etc/warnquota.conf"))).constData(),
            0644),
        0);
    console.select();
    // The cron file itself was read, so its tasks are listed even though the page stays blocked.
    QCOMPARE(console.jobNames(), (QStringList{"1", "2", "3", "4", "5"}));
    QVERIFY(console.page->editBlocked);
    QVERIFY(!console.control<QGroupBox>("_notifyGroupBox")->isEnabled());
    QCOMPARE(console.taskButtons(), QString());
    // A read that succeeds again unblocks the page and its task buttons.
    QVERIFY(console.root.remove(QStringLiteral("/etc/warnquota.conf")));
    console.element->performOperation(ReadOperation, nullptr, 0);
    QVERIFY(!console.page->editBlocked);
    QCOMPARE(console.taskButtons(), QStringLiteral("selector add delete"));
}

// Provides the program's main function for this class. The moc include after it is needed because
// a Q_OBJECT class is declared in this source file and not in a header.
OVK_TEST_MAIN(TestNotificationsWidget)

#include "tst_notificationswidget.moc"
