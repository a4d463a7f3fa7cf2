// Task outcomes: the task message log, the status bar and the modal boxes.
#include "consolecontroller.h"
#include "messagepresenter.h"

#include <ovk/element.h>
#include <ovk/taskobserver.h>
#include <ovktest/recording.h>
#include <ovktest/testmain.h>

#include <QSignalSpy>

namespace {

// Feeds task outcomes to MessagePresenter and checks what would reach the user. RecordingPresenter
// turns each modal box into a list entry, so nothing waits for a click and the box can be
// inspected afterwards. presentation() passes hand-made TaskReport values straight to present()
// and watches its signals through spies, one table row per outcome. The last test takes the longer
// way: an element operation yields a failed task, and ConsoleController carries the result to the
// presenter.
class RecordingPresenter : public MessagePresenter
{
public:
    struct Box
    {
        BoxKind kind;
        QString title;
        QString text;
        QString details;
    };
    QList<Box> boxes;

protected:
    void showBox(BoxKind kind, const QString &title, const QString &text,
                 const QString &details) override
    {
        boxes.append(Box{kind, title, text, details});
    }
};

// Numbered from 1 and joined without a trailing newline, so lines(20) is an exact prefix of
// lines(25). The rows on long messages depend on that.
QString lines(int count)
{
    QStringList result;
    for (int i = 1; i <= count; ++i)
        result.append(QStringLiteral("line %1").arg(i));
    return result.join(QLatin1Char('\n'));
}

} // namespace

// Test table cells are stored by metatype, which a custom enum lacks until it is declared. The
// macro specialises a Qt template and therefore stands outside the anonymous namespace.
Q_DECLARE_METATYPE(MessagePresenter::BoxKind)

class TestMessagePresenter : public QObject
{
    Q_OBJECT
private slots:
    void presentation_data();
    void presentation();
    void reportsOfTheObserverReachThePresenter();
};

void TestMessagePresenter::presentation_data()
{
    // Statuses travel as plain ints and are cast to TaskStatus in presentation(). In the rows
    // below 1 is presented as a failure, 2 as a success and 3 as done with warnings.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("skipped");
    QTest::addColumn<MessagePresenter::BoxKind>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("withDetails");
    QTest::addColumn<QString>("logEntry");
    QTest::addColumn<bool>("raised");

    QTest::newRow("a failure raises a critical box")
        << 1 << "Unable to write file \"/etc/fstab\": Permission denied" << false
        << MessagePresenter::CriticalBox << "Unable to write file \"/etc/fstab\": Permission denied"
        << false << "Update: failed: Unable to write file \"/etc/fstab\": Permission denied"
        << false;
    // The stock sentence goes to the box only; the log entry then ends after "failed", without a
    // colon.
    QTest::newRow("a failure without a message still says so")
        << 1 << "" << false << MessagePresenter::CriticalBox << "The operation failed." << false
        << "Update: failed" << false;
    QTest::newRow("warnings raise a warning box")
        << 3 << "Line 4 of file \"/etc/login.defs\" was left unchanged" << false
        << MessagePresenter::WarningBox << "Line 4 of file \"/etc/login.defs\" was left unchanged"
        << false
        << "Update: done with warnings: Line 4 of file \"/etc/login.defs\" was left unchanged"
        << false;
    QTest::newRow("a plain success is only logged")
        << 2 << "" << false << MessagePresenter::NoBox << "" << false << "Update: done" << false;
    // Notices of successful tasks must be seen, but not block the window.
    QTest::newRow("a success with a message raises the log, not a box")
        << 2 << "Quotas are on" << false << MessagePresenter::NoBox << "" << false
        << "Update: done: Quotas are on" << true;
    QTest::newRow("twenty lines fit in the box")
        << 1 << lines(20) << false << MessagePresenter::CriticalBox << lines(20) << false
        << "Update: failed: " + lines(20) << false;
    // With 25 lines the box keeps the first 20 and adds a line counting the other 5. The log entry
    // is not shortened.
    QTest::newRow("longer messages show twenty lines and all in the details")
        << 1 << lines(25) << false << MessagePresenter::CriticalBox
        << lines(20) + "\n(5 more line(s) in the details)" << true << "Update: failed: " + lines(25)
        << false;
    // Status 1 without the skipped flag would raise a critical box, as in the second row, so this
    // row proves that the flag wins over the status.
    QTest::newRow("a skipped task is only logged")
        << 1 << "" << true << MessagePresenter::NoBox << "" << false
        << "Update: skipped, its element is gone" << false;
}

void TestMessagePresenter::presentation()
{
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(bool, skipped);
    QFETCH(MessagePresenter::BoxKind, box);
    QFETCH(QString, text);
    QFETCH(bool, withDetails);
    QFETCH(QString, logEntry);
    QFETCH(bool, raised);

    RecordingPresenter presenter;
    // The spies must be connected before present() runs, as they count only what is emitted
    // afterwards.
    QSignalSpy logged(&presenter, &MessagePresenter::logEntryAdded);
    QSignalSpy raise(&presenter, &MessagePresenter::raiseLogRequested);
    QSignalSpy statusBar(&presenter, &MessagePresenter::statusMessageRequested);
    TaskReport report;
    report.description = QStringLiteral("Update");
    report.status = static_cast<TaskDescription::TaskStatus>(status);
    report.message = message;
    report.runCompleted = !skipped;
    report.skipped = skipped;
    presenter.present(report);

    QCOMPARE(logged.count(), 1);
    QCOMPARE(logged.at(0).at(0).toString(), logEntry);
    // A raised log and a status bar message are expected together, so one column covers both
    // signals.
    QCOMPARE(raise.count(), raised ? 1 : 0);
    QCOMPARE(statusBar.count(), raised ? 1 : 0);
    // Without a box there is no first entry to compare, hence the early return.
    if (box == MessagePresenter::NoBox) {
        QVERIFY(presenter.boxes.isEmpty());
        return;
    }
    QCOMPARE(presenter.boxes.size(), 1);
    QCOMPARE(presenter.boxes.first().kind, box);
    QCOMPARE(presenter.boxes.first().title, QStringLiteral("Update"));
    QCOMPARE(presenter.boxes.first().text, text);
    // The details repeat the whole message, including the 20 lines already in the box.
    QCOMPARE(presenter.boxes.first().details, withDetails ? message : QString());
}

void TestMessagePresenter::reportsOfTheObserverReachThePresenter()
{
    RecordingModule module(QStringLiteral("M"));
    module.taskFactory = [](ContextOperation *context, OperationType, ElementData *) {
        auto *task = new ReadPropertyHeavyTask(context->elementContext());
        task->setDescription(QStringLiteral("Read e"));
        task->setStatus(TaskDescription::Failed);
        task->setMessage(QStringLiteral("Process blkid can not started"));
        return task;
    };
    RecordingElement element(module, QStringLiteral("e"));
    ConsoleController controller(nullptr);
    RecordingPresenter presenter;
    // The presenter has to be set before the operation starts. The box is checked right after
    // performOperation() with no waiting, so the report must arrive before that call returns.
    controller.setPresenter(&presenter);
    element.performOperation(ReadOperation, nullptr, 0);
    QCOMPARE(presenter.boxes.size(), 1);
    QCOMPARE(presenter.boxes.first().title, QStringLiteral("Read e"));
    QCOMPARE(presenter.boxes.first().text, QStringLiteral("Process blkid can not started"));
}

OVK_TEST_MAIN(TestMessagePresenter)
#include "tst_messagepresenter.moc"
