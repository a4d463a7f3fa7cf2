// Page base behaviour: blocking, the changed state and the hand-over of exported records.
#include <ovk/element.h>
#include <ovk/taskobserver.h>
#include <ovk/vieweditelementwidget.h>
#include <ovktest/modalresponder.h>
#include <ovktest/recording.h>
#include <ovktest/testmain.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>

// Drives a page through RecordingModule, RecordingPage and RecordingLog and checks three
// contracts: blocking reaches the page's children but not the page, the changed signal marks
// transitions, and an exported record is handed over and destroyed once. Qt Test runs init()
// before and cleanup() after each data row, which matters because the log, the destroyed counter
// and the administrator override are shared by the whole process. Each _data function fills the
// table that its namesake reads with QFETCH.
class TestElementWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void blockingEnablesChildrenOnly_data();
    void blockingEnablesChildrenOnly();
    void messageBoxOnABlockedPageAnswers();
    void changedStateSignals();
    void applyHandsTheRecordOverOnce_data();
    void applyHandsTheRecordOverOnce();
};

void TestElementWidget::init()
{
    // Both outlive a test function, so without this reset records destroyed in one row would be
    // counted in the next.
    RecordingLog::clear();
    CountedRecord::destroyed = 0;
}

void TestElementWidget::cleanup()
{
    // Reset here and not at the end of a test, because a failed QCOMPARE leaves the test function
    // at once while cleanup() still runs.
    Module::setAdministratorOverride(-1);
}

void TestElementWidget::blockingEnablesChildrenOnly_data()
{
    QTest::addColumn<bool>("block");
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<bool>("expectEnabled");
    QTest::newRow("unblocking a bound page of an administrator enables it")
        << false << int(ViewEditElementWidgetRole) << true << true;
    QTest::newRow("unblocking a create page enables it")
        << false << int(CreateElementWidgetRole) << true << true;
    QTest::newRow("blocking disables the controls")
        << true << int(ViewEditElementWidgetRole) << true << false;
    QTest::newRow("an unbound page stays blocked")
        << false << int(NoElementWidgetRole) << true << false;
    QTest::newRow("a page the user may not edit stays blocked")
        << false << int(ViewEditElementWidgetRole) << false << false;
}

void TestElementWidget::blockingEnablesChildrenOnly()
{
    QFETCH(bool, block);
    QFETCH(int, role);
    QFETCH(bool, editable);
    QFETCH(bool, expectEnabled);
    // 1 makes the user an administrator, 0 an ordinary user. It is set before the module and the
    // page exist.
    Module::setAdministratorOverride(editable ? 1 : 0);
    RecordingModule module(QStringLiteral("M"));
    RecordingPage page(module, QStringLiteral("Recording"));
    QVERIFY2(!page.editBlocked, "a new page is not blocked");
    page.role = static_cast<ElementWidgetRole>(role);
    // Asking for the opposite first makes the second call work against a different request. The
    // blocking row, for example, calls blockEditWidget(false) and then blockEditWidget(true).
    page.blockEditWidget(!block);
    page.blockEditWidget(block);
    // editBlocked holds the effective state and not the request: the unbound page is asked to
    // unblock and must still read true here.
    QCOMPARE(page.editBlocked, !expectEnabled);
    QCOMPARE(page.child->isEnabled(), expectEnabled);
    QVERIFY2(page.isEnabled(), "the page itself is never disabled");
}

void TestElementWidget::messageBoxOnABlockedPageAnswers()
{
    RecordingModule module(QStringLiteral("M"));
    RecordingPage page(module, QStringLiteral("Recording"));
    page.show();
    page.blockEditWidget(true);
    ModalResponder responder;
    bool boxEnabled = false;
    // Runs while question() is waiting in its own event loop. The state is stored and checked
    // later, since a QVERIFY in here would return from the lambda and not from the test.
    responder.respondWith([&boxEnabled](QWidget *box) {
        boxEnabled = box->isEnabled();
        static_cast<QMessageBox *>(box)->button(QMessageBox::Yes)->click();
    });
    const QMessageBox::StandardButton answer
        = QMessageBox::question(&page, QStringLiteral("Reboot"), QStringLiteral("Reboot now?"),
                                QMessageBox::Yes | QMessageBox::No);
    QVERIFY2(boxEnabled, "a box on a blocked page must take input");
    QCOMPARE(answer, QMessageBox::Yes);
    QCOMPARE(responder.seen().size(), 1);
    QCOMPARE(responder.seen().first().text, QStringLiteral("Reboot now?"));
}

void TestElementWidget::changedStateSignals()
{
    RecordingModule module(QStringLiteral("M"));
    RecordingPage page(module, QStringLiteral("Recording"));
    QSignalSpy changed(&page, &ViewEditElementWidget::changedStateChanged);
    QSignalSpy content(&page, &ViewEditElementWidget::contentChanged);
    page.setUnchanged();
    // A new page is already unchanged, so clearing it is no transition and emits nothing.
    QCOMPARE(changed.count(), 0);
    page.changeContent();
    page.changeContent();
    QVERIFY(page.isChanged());
    // Two edits give two contentChanged signals but a single step from unchanged to changed.
    QCOMPARE(content.count(), 2);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toBool(), true);
    page.setUnchanged();
    page.setUnchanged();
    QVERIFY(!page.isChanged());
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(1).at(0).toBool(), false);
}

void TestElementWidget::applyHandsTheRecordOverOnce_data()
{
    QTest::addColumn<bool>("bound");
    QTest::addColumn<bool>("adopted");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("a record adopted by the update task")
        << true << true
        << QStringList{"page.exportElementData", "e.performOperation(64)", "M.op64(e)"};
    QTest::newRow("a record no task adopts")
        << true << false
        << QStringList{"page.exportElementData", "e.performOperation(64)", "M.op64(e)"};
    QTest::newRow("an unbound page updates nothing")
        << false << false << QStringList{"page.exportElementData"};
}

void TestElementWidget::applyHandsTheRecordOverOnce()
{
    QFETCH(bool, bound);
    QFETCH(bool, adopted);
    QFETCH(QStringList, log);
    RecordingModule module(QStringLiteral("M"));
    // Used for nothing but the null check at the end; the record it points to is already destroyed
    // by then.
    ElementData *received = nullptr;
    module.taskFactory = [&](ContextOperation *context, OperationType operation,
                             ElementData *data) -> AbstractTask * {
        if (operation == UpdateOperation)
            received = data;
        // Without a task nobody on the module's side takes the record, so its deletion falls to
        // the code that handed it over.
        if (!adopted || operation != UpdateOperation)
            return nullptr;
        auto *task = new UpdateTask(context->elementContext(), data);
        task->setStatus(TaskDescription::Done);
        return task;
    };
    RecordingElement element(module, QStringLiteral("e"), ReadOperation | UpdateOperation);
    RecordingPage page(module, QStringLiteral("Recording"));
    if (bound) {
        page.element = &element;
        page.role = ViewEditElementWidgetRole;
    }
    page.applyContentChanges();
    TaskObserver::instance()->waitForIdle();
    // The update's own follow-up re-reads; only the hand-over matters here.
    QCOMPARE(RecordingLog::entries().mid(0, log.size()), log);
    QCOMPARE(received != nullptr, bound);
    // Holds for all three rows: 0 would be a leak and 2 a double deletion, whether the record was
    // adopted, refused or not sent.
    QCOMPARE(CountedRecord::destroyed, 1);
}

OVK_TEST_MAIN(TestElementWidget)
#include "tst_elementwidget.moc"
