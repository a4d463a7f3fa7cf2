// What the framework's task classes do after their run: hand the read to the page, re-read
// after an update, end create mode, remove a deleted element.
#include <ovk/element.h>
#include <ovk/frameworknotifier.h>
#include <ovk/module.h>
#include <ovk/taskobserver.h>
#include <ovk/tasks.h>
#include <ovktest/recording.h>
#include <ovktest/testmain.h>

#include <QPointer>
#include <QSignalSpy>

using Status = TaskDescription::TaskStatus;
// Needed because test data travels in QVariants: the `status` column and its QFETCH use this type.
Q_DECLARE_METATYPE(TaskDescription::TaskStatus)

namespace {

// Stands in for a real task class: the work in run() is replaced by a status chosen by the test,
// while the follow-up inherited from `Base` is the one being tested.
template<typename Base>
class PresetTask : public Base
{
public:
    template<typename... Arguments>
    PresetTask(TaskDescription::TaskStatus status, Arguments... arguments)
        : Base(arguments...)
        , m_status(status)
    {}

    // Calls AbstractTask::run() directly and passes over the run() of `Base`, so the real
    // operation is not carried out. The call itself is still needed for the run to count as
    // completed. `this->` is required because `Base` is a template parameter.
    void run() override
    {
        this->setStatus(m_status);
        AbstractTask::run();
    }

private:
    TaskDescription::TaskStatus m_status;
};

} // namespace

class TestTaskFollowUps : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void followUps_data();
    void followUps();
};

// Qt Test calls this before each row and cleanup() after it, even when the row failed. The log is
// shared, so entries of an earlier row must go.
void TestTaskFollowUps::init()
{
    Module::setAdministratorOverride(1);
    RecordingLog::clear();
    // In this mode the task and its follow-up are finished when performTask() returns, which is
    // why followUps() can compare results right away.
    TaskObserver::instance()->setMode(TaskObserver::Synchronous);
}

void TestTaskFollowUps::cleanup()
{
    Module::setAdministratorOverride(-1);
}

// `roleAfter` is 1 for a page in the view and edit role, 2 for the create role and 0 for neither.
// `changedAfter` is true when the follow-up left the page's changed state alone, because the test
// sets that state beforehand.
void TestTaskFollowUps::followUps_data()
{
    QTest::addColumn<QString>("taskClass");
    QTest::addColumn<Status>("status");
    QTest::addColumn<int>("mask");
    QTest::addColumn<QString>("binding");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<bool>("changedAfter");
    QTest::addColumn<int>("roleAfter");
    QTest::addColumn<bool>("elementAlive");
    QTest::addColumn<int>("notifications");

    const QString read = QStringLiteral("page.afterSuccessfulRead(element,record,status %1)");
    QTest::newRow("a successful read is handed to the page, which unblocks")
        << "read" << Status::Done << 96 << "bound"
        << QStringList{read.arg(Status::Done), "page.blockEditWidget(false)"} << true << 1 << true
        << 0;
    // Compared with the first row, the log lacks the blockEditWidget(false) entry.
    QTest::newRow("a failed read is still shown, but the page stays blocked")
        << "read" << Status::Failed << 96 << "bound" << QStringList{read.arg(Status::Failed)}
        << true << 1 << true << 0;
    QTest::newRow("a read with warnings unblocks the page")
        << "read" << Status::DoneWithWarnings << 96 << "bound"
        << QStringList{read.arg(Status::DoneWithWarnings), "page.blockEditWidget(false)"} << true
        << 1 << true << 0;
    // The page was never given the element, so its role is 0. It still receives the result of the
    // read, but is not unblocked.
    QTest::newRow("a read for an element the page does not show leaves it blocked")
        << "read" << Status::Done << 96 << "unbound" << QStringList{read.arg(Status::Done)} << true
        << 0 << true << 0;
    // The order matters: the re-read is logged by the element and then by the module, and after
    // that the page is told, which clears its changed state.
    QTest::newRow("a successful update re-reads, then marks the page unchanged")
        << "update" << Status::Done << 96 << "bound"
        << QStringList{"element.performOperation(32)", "Module.op32(element)",
                       "page.afterSuccessfulUpdate"}
        << false << 1 << true << 0;
    // Without afterSuccessfulUpdate the page stays changed, so the user's input is not taken for
    // saved.
    QTest::newRow("a failed update re-reads and keeps the changes")
        << "update" << Status::Failed << 96 << "bound"
        << QStringList{"element.performOperation(32)", "Module.op32(element)"} << true << 1 << true
        << 0;
    // Mask 64 lacks the bit 32 that is contained in 96 (64 + 32), and 32 is the operation logged
    // in the two rows above. An update with warnings counts as successful.
    QTest::newRow("an update of an element that cannot be read does not re-read")
        << "update" << Status::DoneWithWarnings << 64 << "bound"
        << QStringList{"page.afterSuccessfulUpdate"} << false << 1 << true << 0;
    QTest::newRow("a content read tells the models the children changed")
        << "content" << Status::Done << 12 << "bound" << QStringList() << true << 1 << true << 1;
    // The role goes from 2 to 0 and the changed state is cleared. The failed create below keeps
    // both.
    QTest::newRow("a successful create ends create mode")
        << "create" << Status::Done << 12 << "create" << QStringList() << false << 0 << true << 1;
    QTest::newRow("a failed create keeps the input on the create page")
        << "create" << Status::Failed << 12 << "create" << QStringList() << true << 2 << true << 0;
    // The page bound to the deleted element is unbound with it.
    QTest::newRow("a successful delete removes the element")
        << "delete" << Status::Done << 224 << "bound" << QStringList() << true << 0 << false << 0;
    QTest::newRow("a failed delete keeps the element")
        << "delete" << Status::Failed << 224 << "bound" << QStringList() << true << 1 << true << 0;
}

void TestTaskFollowUps::followUps()
{
    QFETCH(QString, taskClass);
    QFETCH(Status, status);
    QFETCH(int, mask);
    QFETCH(QString, binding);
    QFETCH(QStringList, log);
    QFETCH(bool, changedAfter);
    QFETCH(int, roleAfter);
    QFETCH(bool, elementAlive);
    QFETCH(int, notifications);

    RecordingModule module(QStringLiteral("Module"));
    auto *element = new RecordingElement(module, QStringLiteral("element"), mask);
    module.elementNodes().append(element);
    // Becomes null when the element is destroyed, so its fate can be checked without touching the
    // raw pointer, which may dangle after the delete row.
    QPointer<Element> watched(element);
    auto *page = new RecordingPage(module, QStringLiteral("Recording"));
    module.insertElementWidget(page);
    module.connectElementWidgets();
    if (binding == QLatin1String("bound")) {
        page->element = element;
        page->role = ViewEditElementWidgetRole;
    } else if (binding == QLatin1String("create")) {
        element->createPage = page;
        page->role = CreateElementWidgetRole;
    }
    // Starts every row with a changed page, so a false isChanged() later can come from the
    // follow-up alone.
    page->changeContent();

    // A spy records from its construction on. Both are therefore created before the task is
    // performed, and after the page setup.
    QSignalSpy childsChanged(FrameworkNotifier::instance(),
                             &FrameworkNotifier::nodeChildsDataChanged);
    QSignalSpy createFinished(FrameworkNotifier::instance(), &FrameworkNotifier::createFinished);
    const auto taskStatus = status;
    AbstractTask *task = nullptr;
    if (taskClass == QLatin1String("read")) {
        auto *readTask = new PresetTask<ReadPropertyHeavyTask>(taskStatus, element);
        // The run that would have fetched data is replaced, so the result is supplied by hand.
        readTask->setData(new ElementData);
        task = readTask;
    } else if (taskClass == QLatin1String("update")) {
        task = new PresetTask<UpdateTask>(taskStatus, element, new ElementData);
    } else if (taskClass == QLatin1String("content")) {
        task = new PresetTask<ReadContentTask>(taskStatus, element);
    } else if (taskClass == QLatin1String("create")) {
        task = new PresetTask<CreateTask>(taskStatus, element, new ElementData);
    } else {
        task = new PresetTask<DeleteTask>(taskStatus, element);
    }
    // Drops whatever the setup logged, leaving just the follow-up's entries to compare.
    RecordingLog::clear();
    TaskObserver::instance()->performTask(task);

    QCOMPARE(RecordingLog::entries(), log);
    QCOMPARE(page->isChanged(), changedAfter);
    QCOMPARE(int(page->role), roleAfter);
    QCOMPARE(!watched.isNull(), elementAlive);
    // Expected in all rows, even after the failed read.
    QCOMPARE(page->lastReadStatus(), TaskDescription::Done);
    QCOMPARE(childsChanged.size() + createFinished.size(), notifications);
    // The page must let go of a deleted element, or it would keep pointing at freed memory.
    if (!elementAlive)
        QVERIFY(page->element.isNull());
}

OVK_TEST_MAIN(TestTaskFollowUps)
#include "tst_taskfollowups.moc"
