// Page binding and the console's actions: selection, Apply, Cancel, Create, Refresh, deletion.
#include "consolecontroller.h"

#include <ovk/element.h>
#include <ovk/elementdata.h>
#include <ovk/frameworknotifier.h>
#include <ovk/listelementwidget.h>
#include <ovk/taskobserver.h>
#include <ovk/treenodemodel.h>
#include <ovk/vieweditelementwidget.h>
#include <ovktest/modalresponder.h>
#include <ovktest/recording.h>
#include <ovktest/testmain.h>

#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QThread>

namespace {

// A read that takes long enough for the test body to act while it is still running. Its run() sets
// the outcome itself, so the status makeTask() puts on the task beforehand does not last.
class SlowReadTask : public ReadPropertyHeavyTask
{
public:
    explicit SlowReadTask(Element *element)
        : ReadPropertyHeavyTask(element)
    {
        // The busy message in clicksAreRefusedWhileBusy() quotes this text, so the two must change
        // together.
        setDescription(QStringLiteral("slow read"));
    }
    void run() override
    {
        // The checks made during the read have to finish within these 300 ms. A shorter sleep
        // could let the read end before they have run.
        QThread::msleep(300);
        // Replaces whatever readStatus gave the task, so a slow read ends as Done even if
        // readStatus is Failed.
        setStatus(Done);
        AbstractTask::run();
    }
};

// Offers two display variants for its children.
class VariantElement : public RecordingElement
{
public:
    // Offers the display operation but no read. The type "Plain" matches no page that Scene
    // registers, which makes this the node without a page.
    VariantElement(Module &module, const QString &name)
        : RecordingElement(module, name, ChangeDisplayOperation)
    {
        setElementType(QStringLiteral("Plain"));
        // Variant numbers count from 1 while the list of names counts from 0. Number 2 is
        // therefore "System" at index 1, which displayVariants() expects as the current variant.
        setDisplayChildrenVariant(2);
    }
    // The order is part of the contract: choosing index 0 sends number 1 and choosing index 1
    // sends number 2.
    QStringList displayChildrenVariants() const override
    {
        return {QStringLiteral("Ordinary"), QStringLiteral("System")};
    }
};

// A small console: e1, e2, a container "rows" holding r1 (one page for them all), a node
// "plain" without a page, and a list container "list".
struct Scene
{
    Scene()
    {
        // The lambda holds the address of this Scene, so a Scene must stay where it was built. In
        // return, steps that change readStatus or updateStatus later affect the next task that is
        // made.
        module.taskFactory = [this](ContextOperation *context, OperationType operation,
                                    ElementData *data) -> AbstractTask * {
            return makeTask(context, operation, data);
        };
        // e1 and e2 keep the type they are constructed with and share one page. Moving from one to
        // the other therefore rebinds the same widget, which is why unsaved changes matter there.
        e1 = new RecordingElement(module, QStringLiteral("e1"));
        e2 = new RecordingElement(module, QStringLiteral("e2"));
        // The container offers reading its children and creation but no plain read, so returning
        // to it after Create or Cancel adds no read to the log.
        rows = new RecordingElement(module, QStringLiteral("rows"),
                                    ReadChildrenOperation | CreateOperation);
        rows->setElementType(QStringLiteral("Rows"));
        r1 = new RecordingElement(module, QStringLiteral("r1"),
                                  ReadOperation | UpdateOperation | DeleteOperation);
        plain = new VariantElement(module, QStringLiteral("plain"));
        list = new RecordingElement(module, QStringLiteral("list"), ReadChildrenOperation);
        list->setElementType(QStringLiteral("List"));
        root.append(QList<TreeNode *>{e1, e2, rows, plain, list});
        // r1 sits below rows rather than below the root, so the container is what remains to be
        // selected when r1 goes away.
        rows->append(r1);
        page = new RecordingPage(module, QStringLiteral("Recording"));
        // A second page of the same class. It writes the same "page." prefix to the log as the
        // first one, so log entries alone do not tell the two apart.
        createPage = new RecordingPage(module, QStringLiteral("Row"));
        rows->createPage = createPage;
        module.insertElementWidget(page);
        module.insertElementWidget(createPage);
        module.insertElementWidget(new ListElementWidget(QStringLiteral("List"), module,
                                                         Module::isAdministratorHierarchy));
        // Called once, after the elements have their types and the pages have been inserted.
        // TabScene keeps the same order.
        module.connectElementWidgets();
    }

    // Builds the task for a request with its outcome already set, so a row decides in advance
    // whether a read or an update succeeds. Operations without a branch here, such as reading
    // children or changing the display, give null; the module has still logged the request, which
    // is what those rows compare.
    AbstractTask *makeTask(ContextOperation *context, OperationType operation, ElementData *data)
    {
        Element *element = context->elementContext();
        ElementTask *task = nullptr;
        if (element && operation == ReadOperation) {
            // Tests slowReads at each read, so the flag has to be set before the selection that
            // should be slow.
            task = slowReads ? new SlowReadTask(element) : new ReadPropertyHeavyTask(element);
            task->setData(new ElementData);
            task->setStatus(readStatus);
        } else if (element && operation == UpdateOperation) {
            // The exported record goes into the task. The end of actions() counts destroyed
            // records, so a record that is lost or freed twice on this path shows up there.
            task = new UpdateTask(element, data);
            task->setStatus(updateStatus);
        } else if (element && operation == DeleteOperation) {
            task = new DeleteTask(element);
            task->setStatus(TaskDescription::Done);
        } else if (!element && operation == CreateOperation) {
            // A create request comes with the page as its context, not an element, hence the test
            // for a null element. The new row's container is therefore taken from the scene.
            task = new CreateTask(rows, data);
            task->setStatus(TaskDescription::Done);
        }
        return task;
    }

    // Finds an element by its object name, or gives null. The "request" and "clear" steps
    // dereference the result unchecked, so their argument must name an element that still exists.
    Element *byName(const QString &name) const
    {
        for (Element *element :
             {static_cast<Element *>(e1.data()), static_cast<Element *>(e2.data()),
              static_cast<Element *>(rows.data()), static_cast<Element *>(r1.data()),
              static_cast<Element *>(plain.data()), static_cast<Element *>(list.data())}) {
            // The pointers are QPointers and turn null when their element is deleted, for instance
            // r1 after "clear rows".
            if (element && element->objectName() == name)
                return element;
        }
        return nullptr;
    }

    // Sums up controller and page in one string so that a row can compare them at once. "changed"
    // and "blocked" come from the ordinary page even when another page or none is shown, so in
    // create mode they say nothing about createPage. The flags print as 0 or 1.
    QString state() const
    {
        TreeNode *current = controller.currentNode();
        return QStringLiteral("current=%1 create=%2 changed=%3 blocked=%4 apply=%5 cancel=%6")
            .arg(current ? current->objectName() : QStringLiteral("none"))
            .arg(controller.isCreateMode())
            .arg(page->isChanged())
            .arg(page->editBlocked)
            .arg(controller.canApply())
            .arg(controller.canCancel());
    }

    // Members are destroyed in reverse order: the controller goes first, then the root node, and
    // the module last. Elements and pages are constructed with a reference to the module, so it
    // has to stay the first member.
    RecordingModule module{QStringLiteral("M")};
    TreeNode root;
    // Elements can be deleted by the steps while the scene lives on; a QPointer then becomes null
    // instead of dangling.
    QPointer<RecordingElement> e1;
    QPointer<RecordingElement> e2;
    QPointer<RecordingElement> rows;
    QPointer<RecordingElement> r1;
    QPointer<RecordingElement> plain;
    QPointer<RecordingElement> list;
    RecordingPage *page = nullptr;
    RecordingPage *createPage = nullptr;
    TaskDescription::TaskStatus readStatus = TaskDescription::Done;
    TaskDescription::TaskStatus updateStatus = TaskDescription::Done;
    bool slowReads = false;
    // Declared last, so that it is destroyed while the nodes and the module it works with still
    // exist.
    ConsoleController controller{nullptr};
};

// The log expected of a complete, successful read. The page is blocked and reset before the
// request goes out and is unblocked after the result has arrived, so it cannot be edited while it
// shows nothing valid. A failed read lacks the last entry.
const QStringList readOf(const QString &name)
{
    return {QStringLiteral("page.blockEditWidget(true)"),
            QStringLiteral("page.reset"),
            name + QStringLiteral(".performOperation(32)"),
            QStringLiteral("M.op32(%1)").arg(name),
            RecordingPage::readEntry(name, TaskDescription::Done),
            QStringLiteral("page.blockEditWidget(false)")};
}

// A host account "alice" without a page of its own, with two attached elements whose pages
// attach to her type (widget numbers 800 and 100) and a child whose page attaches to nothing.
struct TabScene
{
    // Builds the host first and then its children from a table. Reads and updates succeed here;
    // failures are covered by Scene.
    TabScene()
    {
        module.taskFactory = [this](ContextOperation *context, OperationType operation,
                                    ElementData *data) -> AbstractTask * {
            Element *element = context->elementContext();
            ElementTask *task = nullptr;
            if (element && operation == ReadOperation) {
                task = new ReadPropertyHeavyTask(element);
                task->setData(new ElementData);
            } else if (element && operation == UpdateOperation) {
                task = new UpdateTask(element, data);
            }
            // Operations other than read and update leave the task null, so the status may be set
            // only after this check.
            if (task)
                task->setStatus(TaskDescription::Done);
            return task;
        };
        // With no operations at all, the host is never read itself. The log after selecting alice
        // holds only the read of the attached element whose tab is shown.
        alice = new RecordingElement(module, QStringLiteral("alice"), 0);
        // Must equal the attach type in the table below, since that is how the pages of quota and
        // policy find their host.
        alice->setElementType(QStringLiteral("LocalUser"));
        root.append(alice.data());
        // The rows are deliberately not in tab order: quota comes first but has the higher number.
        // The expected tabs "Policy,Quota" thus show that 100 goes before 800 whatever the order
        // of insertion.
        const struct
        {
            const char *name;
            const char *type;
            const char *attach;
            int number;
        } children[] = {{"quota", "Quota", "LocalUser", 800},
                        {"policy", "Policy", "LocalUser", 100},
                        {"other", "Other", "", 0}};
        for (const auto &child : children) {
            auto *element = new RecordingElement(module, QString::fromLatin1(child.name));
            element->setElementType(QString::fromLatin1(child.type));
            alice->append(element);
            auto *page = new RecordingPage(module, QString::fromLatin1(child.type));
            // The attach type and the number are set before the page is handed to the module and
            // before the pages are connected.
            page->attachElementType = QString::fromLatin1(child.attach);
            page->widgetNumber = child.number;
            // The expected states name the tabs by this title, which has a capital letter, while
            // the elements themselves have lower-case names.
            page->setWindowTitle(QString::fromLatin1(child.type));
            module.insertElementWidget(page);
            // Keyed by the element's name, not its type, so a step says "change quota" and not
            // "change Quota".
            pages.insert(QString::fromLatin1(child.name), page);
        }
        module.connectElementWidgets();
    }

    // Searches the live children of alice, so a child that has been deleted is no longer found and
    // the result is null. alice herself must still exist.
    Element *byName(const QString &name) const
    {
        if (name == QLatin1String("alice"))
            return alice.data();
        for (TreeNode *child : alice->childNodes()) {
            if (child->objectName() == name)
                return qobject_cast<Element *>(child);
        }
        return nullptr;
    }

    QString state() const
    {
        QTabWidget *tabs = controller.attachedPages();
        QStringList titles;
        for (int index = 0; index < tabs->count(); ++index)
            titles.append(tabs->tabText(index));
        // The tab widget may keep its tabs while another page fills the area. What counts is which
        // widget the page area shows; otherwise the state reads "hidden" and "none".
        const bool tabsShown = controller.pageArea()->currentWidget() == tabs;
        ElementWidget *page = controller.currentPage();
        // "bound" names the element the current page works on, which for a host differs from the
        // current node: with alice selected it is policy or quota. The cast to the editing page
        // gives null for no page or for another kind of page, and "changed" is then 0.
        return QStringLiteral("current=%1 tabs=%2 shown=%3 bound=%4 changed=%5 apply=%6")
            .arg(controller.currentNode() ? controller.currentNode()->objectName()
                                          : QStringLiteral("none"))
            .arg(tabsShown ? titles.join(QLatin1Char(',')) : QStringLiteral("hidden"))
            .arg(tabsShown ? tabs->tabText(tabs->currentIndex()) : QStringLiteral("none"))
            .arg(page && page->element ? page->element->objectName() : QStringLiteral("none"))
            .arg(qobject_cast<ViewEditElementWidget *>(page)
                 && qobject_cast<ViewEditElementWidget *>(page)->isChanged())
            .arg(controller.canApply());
    }

    RecordingModule module{QStringLiteral("T")};
    TreeNode root;
    QPointer<RecordingElement> alice;
    QHash<QString, RecordingPage *> pages;
    ConsoleController controller{nullptr};
};

} // namespace

class TestConsoleController : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void actions_data();
    void actions();
    void attachedPages_data();
    void attachedPages();
    void clicksAreRefusedWhileBusy();
    void displayVariants();
    void pagesLeaveThePageAreaOnClose();
};

// The log, the counter and the administrator setting are static and outlive a single row, so each
// row starts by resetting them.
void TestConsoleController::init()
{
    RecordingLog::clear();
    // actions() compares this counter with the exports of its own scene, so records destroyed by
    // an earlier row must not be included.
    CountedRecord::destroyed = 0;
    // Makes the outcome independent of the account that runs the tests. The "notAdministrator"
    // step changes it to 0 for its row.
    Module::setAdministratorOverride(1);
}

// Qt Test calls this after a failed row too, so a check that returns early cannot leave its
// settings to the next test.
void TestConsoleController::cleanup()
{
    Module::setAdministratorOverride(-1);
    // clicksAreRefusedWhileBusy() switches to threaded tasks, whereas the rows of the other tests
    // expect a task to be finished when the step returns.
    TaskObserver::instance()->setMode(TaskObserver::Synchronous);
}

// Each row is a small script with the log, the state and the dialog texts expected at its end. The
// "log" step empties the log, so steps before it are mere preparation and their entries are not
// compared. An "answer" has to stand before the step that opens the dialog.
void TestConsoleController::actions_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("dialogs");

    // Unlike readOf(), the read after an update begins without blocking or resetting the page. The
    // page learns of the successful update after the new read has been requested but before its
    // result is delivered.
    const QStringList updateThenRead = {"page.exportElementData",
                                        "e1.performOperation(64)",
                                        "M.op64(e1)",
                                        "e1.performOperation(32)",
                                        "M.op32(e1)",
                                        "page.afterSuccessfulUpdate",
                                        RecordingPage::readEntry("e1", TaskDescription::Done),
                                        "page.blockEditWidget(false)"};

    QTest::newRow("selecting a node blocks, binds, resets and reads its page")
        << QStringList{"log", "select e1"} << readOf("e1")
        << "current=e1 create=0 changed=0 blocked=0 apply=0 cancel=0" << QStringList();
    QTest::newRow("a request for the current node reads it again")
        << QStringList{"select e1", "log", "request e1"} << readOf("e1")
        << "current=e1 create=0 changed=0 blocked=0 apply=0 cancel=0" << QStringList();
    // The expected log stops before the unblocking entry. The "change" step acts on the page
    // directly, so it can mark even a blocked page as changed; Cancel stays available as the way
    // out.
    QTest::newRow("a failed read leaves the page blocked and Apply off")
        << QStringList{"readFails", "log", "select e1", "change"}
        << QStringList{"page.blockEditWidget(true)", "page.reset", "e1.performOperation(32)",
                       "M.op32(e1)", RecordingPage::readEntry("e1", TaskDescription::Failed)}
        << "current=e1 create=0 changed=1 blocked=1 apply=0 cancel=1" << QStringList();
    // A page may leave its controls open whatever its read gave; Apply still waits for a fill.
    QTest::newRow("a page not filled by a successful read never offers Apply")
        << QStringList{"readFails", "select e1", "unblock", "log", "change", "apply"}
        << QStringList() << "current=e1 create=0 changed=1 blocked=0 apply=0 cancel=1"
        << QStringList();
    QTest::newRow("an edit offers Apply and Cancel")
        << QStringList{"select e1", "log", "change"} << QStringList()
        << "current=e1 create=0 changed=1 blocked=0 apply=1 cancel=1" << QStringList();
    QTest::newRow("Apply exports and updates, then the page is unchanged and read again")
        << QStringList{"select e1", "change", "log", "apply"} << updateThenRead
        << "current=e1 create=0 changed=0 blocked=0 apply=0 cancel=0" << QStringList();
    // Compared with a successful update, afterSuccessfulUpdate is missing. The follow-up read
    // still happens, yet the page stays changed, so Apply can be tried again.
    QTest::newRow("a failed update keeps the changes and reads again")
        << QStringList{"updateFails", "select e1", "change", "log", "apply"}
        << QStringList{"page.exportElementData",
                       "e1.performOperation(64)",
                       "M.op64(e1)",
                       "e1.performOperation(32)",
                       "M.op32(e1)",
                       RecordingPage::readEntry("e1", TaskDescription::Done),
                       "page.blockEditWidget(false)"}
        << "current=e1 create=0 changed=1 blocked=0 apply=1 cancel=1" << QStringList();
    // The empty log shows that the page's data are checked before anything is exported.
    QTest::newRow("Apply with incomplete data shows a notice and updates nothing")
        << QStringList{"select e1", "change", "invalid", "answer Ok", "log", "apply"}
        << QStringList() << "current=e1 create=0 changed=1 blocked=0 apply=1 cancel=1"
        << QStringList{"The entered data are incomplete."};
    QTest::newRow("no Apply for an element without the update operation")
        << QStringList{"readOnlyElement", "select e1", "change", "log", "apply"} << QStringList()
        << "current=e1 create=0 changed=1 blocked=0 apply=0 cancel=1" << QStringList();
    // The read itself succeeds, but the page is still blocked at the end, unlike for e1 without
    // the update operation, where it is merely Apply that is missing.
    QTest::newRow("no Apply for a user who may not change the system")
        << QStringList{"notAdministrator", "select e1", "change", "log", "apply"} << QStringList()
        << "current=e1 create=0 changed=1 blocked=1 apply=0 cancel=1" << QStringList();
    // Cancel goes through the full sequence with blocking and reset, because the old input has to
    // be dropped before the page is filled again.
    QTest::newRow("Cancel discards the changes and reads again")
        << QStringList{"select e1", "change", "log", "cancel"} << readOf("e1")
        << "current=e1 create=0 changed=0 blocked=0 apply=0 cancel=0" << QStringList();
    QTest::newRow("leaving a changed page asks; No keeps the page")
        << QStringList{"select e1", "change", "answer No", "log", "select e2"} << QStringList()
        << "current=e1 create=0 changed=1 blocked=0 apply=1 cancel=1"
        << QStringList{"The page has unsaved changes. Discard them?"};
    QTest::newRow("leaving a changed page asks; Yes discards and shows the next node")
        << QStringList{"select e1", "change", "answer Yes", "log", "select e2"} << readOf("e2")
        << "current=e2 create=0 changed=0 blocked=0 apply=0 cancel=0"
        << QStringList{"The page has unsaved changes. Discard them?"};
    QTest::newRow("a node without a page shows no page and reads nothing")
        << QStringList{"select e1", "log", "select plain"} << QStringList()
        << "current=plain create=0 changed=0 blocked=0 apply=0 cancel=0" << QStringList();
    QTest::newRow("a list page is bound and shown without a read")
        << QStringList{"select e1", "log", "select list"} << QStringList()
        << "current=list create=0 changed=0 blocked=0 apply=0 cancel=0" << QStringList();
    // Two refreshes give two pairs of entries. The second one shows that a request for which the
    // module made no task does not hold up the next.
    QTest::newRow("Refresh of a list page asks for the children again")
        << QStringList{"select list", "log", "refresh", "refresh"}
        << QStringList{"list.performOperation(8)", "M.op8(list)", "list.performOperation(8)",
                       "M.op8(list)"}
        << "current=list create=0 changed=0 blocked=0 apply=0 cancel=0" << QStringList();
    QTest::newRow("choosing a display variant sends its number")
        << QStringList{"select plain", "log", "variant 0"}
        << QStringList{"plain.performOperation(2048)", "M.op2048(plain)"}
        << "current=plain create=0 changed=0 blocked=0 apply=0 cancel=0" << QStringList();
    // Apply is offered although nothing has been edited, since a new record may be created with
    // the prepared values. The entries come from createPage.
    QTest::newRow("create mode blocks, resets, unblocks, then prepares the page")
        << QStringList{"select rows", "log", "create"}
        << QStringList{"page.blockEditWidget(true)", "page.reset", "page.blockEditWidget(false)",
                       "page.beforeCreation"}
        << "current=rows create=1 changed=0 blocked=0 apply=1 cancel=1" << QStringList();
    // The request is logged for the page and not for rows: no element performs it, which matches
    // the null element that makeTask() expects for a creation.
    QTest::newRow("Create hands the record to the page's module and returns to the container")
        << QStringList{"select rows", "create", "log", "apply"}
        << QStringList{"page.exportElementData", "M.op4(page)"}
        << "current=rows create=0 changed=0 blocked=0 apply=0 cancel=0" << QStringList();
    QTest::newRow("Cancel in create mode returns to the container")
        << QStringList{"select rows", "create", "log", "cancel"} << QStringList()
        << "current=rows create=0 changed=0 blocked=0 apply=0 cancel=0" << QStringList();
    // The "wait" step runs the event loop for a moment, so that work queued by the deletion is
    // finished before the state is read.
    QTest::newRow("deleting the shown row selects its container")
        << QStringList{"select r1", "answer Yes", "log", "delete r1", "wait"}
        << QStringList{"r1.performOperation(128)", "M.op128(r1)"}
        << "current=rows create=0 changed=0 blocked=0 apply=0 cancel=0"
        << QStringList{"Delete \"r1\"?"};
    // Here the element vanishes without the controller having asked for it, so no dialog appears
    // and no operation is logged.
    QTest::newRow("replacing the rows while one is shown selects their container")
        << QStringList{"select r1", "log", "clear rows", "wait"} << QStringList()
        << "current=rows create=0 changed=0 blocked=0 apply=0 cancel=0" << QStringList();
    QTest::newRow("a deletion answered No deletes nothing")
        << QStringList{"select r1", "answer No", "log", "delete r1", "wait"} << QStringList()
        << "current=r1 create=0 changed=0 blocked=0 apply=0 cancel=0"
        << QStringList{"Delete \"r1\"?"};
    QTest::newRow("Refresh of an ordinary page reads it again")
        << QStringList{"select e2", "log", "refresh"} << readOf("e2")
        << "current=e2 create=0 changed=0 blocked=0 apply=0 cancel=0" << QStringList();
}

// Runs one script against a fresh scene and compares the result once at the end. The step names
// are matched literally, and an unknown one fails the row instead of being skipped.
void TestConsoleController::actions()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, log);
    QFETCH(QString, state);
    QFETCH(QStringList, dialogs);
    Scene scene;
    ModalResponder responder;
    for (const QString &step : qAsConst(steps)) {
        // Splits at the first space: "delete r1" gives "delete" and "r1", while "log" gives "log"
        // and an empty argument.
        const QString command = step.section(QLatin1Char(' '), 0, 0);
        const QString argument = step.section(QLatin1Char(' '), 1);
        if (command == QLatin1String("log"))
            RecordingLog::clear();
        else if (command == QLatin1String("select"))
            scene.controller.select(scene.byName(argument));
        else if (command == QLatin1String("request"))
            scene.byName(argument)->emitSetCurrentNode();
        else if (command == QLatin1String("change"))
            scene.page->changeContent();
        else if (command == QLatin1String("unblock"))
            scene.page->editBlocked = false;
        else if (command == QLatin1String("invalid"))
            scene.page->contentValid = false;
        else if (command == QLatin1String("readFails"))
            scene.readStatus = TaskDescription::Failed;
        else if (command == QLatin1String("updateFails"))
            scene.updateStatus = TaskDescription::Failed;
        else if (command == QLatin1String("readOnlyElement"))
            scene.e1->operations = ReadOperation;
        else if (command == QLatin1String("notAdministrator"))
            Module::setAdministratorOverride(0);
        else if (command == QLatin1String("answer"))
            responder.clickButton(argument == QLatin1String("Yes")  ? QMessageBox::Yes
                                  : argument == QLatin1String("No") ? QMessageBox::No
                                                                    : QMessageBox::Ok);
        else if (command == QLatin1String("apply"))
            scene.controller.apply();
        else if (command == QLatin1String("cancel"))
            scene.controller.cancel();
        else if (command == QLatin1String("refresh"))
            scene.controller.refresh();
        else if (command == QLatin1String("create"))
            FrameworkNotifier::instance()->requestCreate(scene.rows, scene.createPage);
        else if (command == QLatin1String("delete"))
            scene.controller.deleteElement(scene.byName(argument));
        else if (command == QLatin1String("variant"))
            scene.controller.chooseDisplayVariant(argument.toInt());
        else if (command == QLatin1String("clear"))
            scene.byName(argument)->clearDelete();
        else if (command == QLatin1String("wait"))
            QTest::qWait(20);
        else
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
    QCOMPARE(RecordingLog::entries(), log);
    QCOMPARE(scene.state(), state);
    QStringList seen;
    for (const ModalResponder::Seen &dialog : responder.seen())
        seen.append(dialog.text);
    QCOMPARE(seen, dialogs);
    // An answer left over means that an expected dialog never opened, which the list of texts
    // alone would not explain.
    QCOMPARE(responder.pendingAnswers(), 0);
    // Records exported for an update or a create are freed exactly once.
    const int exports = scene.page->exports + scene.createPage->exports;
    QCOMPARE(CountedRecord::destroyed, exports);
}

void TestConsoleController::attachedPages_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("dialogs");

    const QStringList readPolicy = {"page.blockEditWidget(true)",
                                    "page.reset",
                                    "policy.performOperation(32)",
                                    "T.op32(policy)",
                                    RecordingPage::readEntry("policy", TaskDescription::Done),
                                    "page.blockEditWidget(false)"};
    QStringList readQuota = readPolicy;
    // Changes the copy, not readPolicy. "T.op32(policy)" becomes "T.op32(quota)", and the entries
    // of the page, which name no element, stay as they are.
    readQuota.replaceInStrings(QStringLiteral("policy"), QStringLiteral("quota"));
    QStringList readOther = readPolicy;
    readOther.replaceInStrings(QStringLiteral("policy"), QStringLiteral("other"));

    // Only the first tab's page is read. quota is left alone until its tab is chosen, which the
    // next row shows.
    QTest::newRow("a host element shows its attached pages as tabs by widget number")
        << QStringList{"log", "select alice"} << readPolicy
        << "current=alice tabs=Policy,Quota shown=Policy bound=policy changed=0 apply=0"
        << QStringList();
    QTest::newRow("choosing a tab binds and reads its page")
        << QStringList{"select alice", "log", "tab 1"} << readQuota
        << "current=alice tabs=Policy,Quota shown=Quota bound=quota changed=0 apply=0"
        << QStringList();
    QTest::newRow("Apply acts on the shown tab")
        << QStringList{"select alice", "tab 1", "change quota", "log", "apply"}
        << QStringList{"page.exportElementData",
                       "quota.performOperation(64)",
                       "T.op64(quota)",
                       "quota.performOperation(32)",
                       "T.op32(quota)",
                       "page.afterSuccessfulUpdate",
                       RecordingPage::readEntry("quota", TaskDescription::Done),
                       "page.blockEditWidget(false)"}
        << "current=alice tabs=Policy,Quota shown=Quota bound=quota changed=0 apply=0"
        << QStringList();
    // The tab widget has to return to index 0 as well, or the shown tab and the bound element
    // would disagree.
    QTest::newRow("leaving a changed tab asks; No keeps the tab and its changes")
        << QStringList{"select alice", "change policy", "answer No", "log", "tab 1"}
        << QStringList()
        << "current=alice tabs=Policy,Quota shown=Policy bound=policy changed=1 apply=1"
        << QStringList{"The page has unsaved changes. Discard them?"};
    QTest::newRow("leaving a changed tab asks; Yes discards and reads the next tab")
        << QStringList{"select alice", "change policy", "answer Yes", "log", "tab 1"} << readQuota
        << "current=alice tabs=Policy,Quota shown=Quota bound=quota changed=0 apply=0"
        << QStringList{"The page has unsaved changes. Discard them?"};
    QTest::newRow("Cancel reads the shown tab again and keeps it")
        << QStringList{"select alice", "tab 1", "change quota", "log", "cancel"} << readQuota
        << "current=alice tabs=Policy,Quota shown=Quota bound=quota changed=0 apply=0"
        << QStringList();
    // The same page that served as a tab is now shown by itself, since the current node is the
    // attached element and not its host.
    QTest::newRow("an attached element selected in the tree shows its page alone")
        << QStringList{"select alice", "log", "select quota"} << readQuota
        << "current=quota tabs=hidden shown=none bound=quota changed=0 apply=0" << QStringList();
    QTest::newRow("a child whose page attaches to nothing shows it alone")
        << QStringList{"select alice", "log", "select other"} << readOther
        << "current=other tabs=hidden shown=none bound=other changed=0 apply=0" << QStringList();
    // The element is deleted directly, without the controller's own deletion and its question. The
    // tab shown until then disappears, and the remaining one is bound and read.
    QTest::newRow("an attached element going away shows the host with the tabs left")
        << QStringList{"select alice", "tab 1", "log", "delete quota", "wait"} << readPolicy
        << "current=alice tabs=Policy shown=Policy bound=policy changed=0 apply=0" << QStringList();
}

// Works like actions(), with steps for the tabs and a check on which tab was in front when a
// question appeared.
void TestConsoleController::attachedPages()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, log);
    QFETCH(QString, state);
    QFETCH(QStringList, dialogs);
    TabScene scene;
    ModalResponder responder;
    // The question is asked over the tab that holds the changes.
    QList<int> askedOver;
    // Stays -1 while nothing has been changed, an index no tab can have.
    int changedTab = -1;
    for (const QString &step : qAsConst(steps)) {
        const QString command = step.section(QLatin1Char(' '), 0, 0);
        const QString argument = step.section(QLatin1Char(' '), 1);
        if (command == QLatin1String("log"))
            RecordingLog::clear();
        else if (command == QLatin1String("select"))
            scene.controller.select(scene.byName(argument));
        else if (command == QLatin1String("tab"))
            scene.controller.attachedPages()->setCurrentIndex(argument.toInt());
        else if (command == QLatin1String("change")) {
            // Changes the page of the named element, whichever tab is in front. The next line
            // notes the current tab, so a script must first bring the page it changes to the
            // front.
            scene.pages.value(argument)->changeContent();
            changedTab = scene.controller.attachedPages()->currentIndex();
        } else if (command == QLatin1String("answer"))
            responder.respondWith([&scene, &askedOver, argument](QWidget *dialog) {
                // Runs later, while the dialog is open, which is why the lambda holds its own copy
                // of the argument: the loop's string is gone by then. With policy changed on tab 0
                // and "tab 1" chosen, the index noted here has to be 0 again.
                askedOver.append(scene.controller.attachedPages()->currentIndex());
                auto *box = qobject_cast<QMessageBox *>(dialog);
                QVERIFY(box);
                box->button(argument == QLatin1String("Yes") ? QMessageBox::Yes : QMessageBox::No)
                    ->click();
            });
        else if (command == QLatin1String("apply"))
            scene.controller.apply();
        else if (command == QLatin1String("cancel"))
            scene.controller.cancel();
        else if (command == QLatin1String("delete"))
            delete scene.byName(argument);
        else if (command == QLatin1String("wait"))
            QTest::qWait(20);
        else
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
    QCOMPARE(RecordingLog::entries(), log);
    QCOMPARE(scene.state(), state);
    QStringList seen;
    for (const ModalResponder::Seen &dialog : responder.seen())
        seen.append(dialog.text);
    QCOMPARE(seen, dialogs);
    QCOMPARE(responder.pendingAnswers(), 0);
    // Does nothing for rows without a question. Where one was asked, the user must have seen the
    // changes it is about.
    for (int tab : qAsConst(askedOver))
        QCOMPARE(tab, changedTab);
}

// Checks what the controller refuses while a read is running, and that it works normally
// afterwards.
void TestConsoleController::clicksAreRefusedWhileBusy()
{
    Scene scene;
    scene.slowReads = true;
    // Tasks now run on another thread, so select() returns while the read is still under way. In
    // synchronous mode the controller would no longer be busy at the next check.
    TaskObserver::instance()->setMode(TaskObserver::Threaded);
    QVERIFY(scene.controller.select(scene.e1));
    QVERIFY(scene.controller.isBusy());
    QVERIFY(scene.page->editBlocked);

    // Navigation and actions wait; nothing reaches the module.
    RecordingLog::clear();
    QVERIFY(!scene.controller.select(scene.e2));
    // Marks the page as changed although it is blocked. Without a change Apply and Cancel would be
    // off anyway, and the checks would not show that the running task is the reason.
    scene.page->changeContent();
    QVERIFY(!scene.controller.canApply());
    // Called directly, as if a click had slipped through. The empty log further down shows that
    // the methods themselves refuse and do not rely on disabled buttons.
    scene.controller.apply();
    scene.controller.refresh();
    QVERIFY(!scene.controller.canCancel());
    QVERIFY(RecordingLog::entries().isEmpty());
    QCOMPARE(scene.controller.currentNode(), scene.e1.data());
    QString reason;
    QVERIFY(!scene.controller.prepareClose(&reason));
    QCOMPARE(reason, QStringLiteral("Please wait until \"slow read\" has finished."));

    TaskObserver::instance()->waitForIdle();
    QVERIFY(!scene.controller.isBusy());
    QVERIFY(!scene.page->editBlocked);
    // The change made above is still pending. Without this, the next selection would ask whether
    // to discard it, and there is no ModalResponder here to answer.
    scene.page->setUnchanged();
    QVERIFY(scene.controller.select(scene.rows));
}

void TestConsoleController::displayVariants()
{
    Scene scene;
    int displayType = -1;
    // Replaces the scene's factory to catch the number that is sent, which the log does not
    // contain. Reads get no task either; this test does not depend on their results.
    scene.module.taskFactory = [&displayType](ContextOperation *, OperationType operation,
                                              ElementData *data) -> AbstractTask * {
        if (operation == ChangeDisplayOperation)
            displayType = dynamic_cast<ChangeDisplayElementData *>(data)->displayType();
        return nullptr;
    };
    scene.controller.select(scene.e1);
    QCOMPARE(scene.controller.displayVariants(), QStringList());
    scene.controller.select(scene.plain);
    QCOMPARE(scene.controller.displayVariants(), (QStringList{"Ordinary", "System"}));
    QCOMPARE(scene.controller.currentDisplayVariant(), 1);
    scene.controller.chooseDisplayVariant(0);
    QCOMPARE(displayType, 1);
    scene.controller.chooseDisplayVariant(1);
    QCOMPARE(displayType, 2);
    // Back to -1, so that a number sent by the next call could not be mistaken for the 2 sent
    // before.
    displayType = -1;
    // Two names allow the indexes 0 and 1. Index 2 is out of range and must send nothing.
    scene.controller.chooseDisplayVariant(2);
    QCOMPARE(displayType, -1);
}

// A QWidget deletes its children, so a page still inside the page area would be destroyed along
// with it. Closing therefore has to take the page out and undo its binding.
void TestConsoleController::pagesLeaveThePageAreaOnClose()
{
    Scene scene;
    scene.controller.select(scene.e1);
    QCOMPARE(scene.page->parentWidget(), scene.controller.pageArea());
    // Passing null is allowed here: the reason is an optional output, wanted when closing is
    // refused.
    QVERIFY(scene.controller.prepareClose(nullptr));
    QCOMPARE(scene.page->parentWidget(), nullptr);
    QCOMPARE(scene.page->element, nullptr);
    QCOMPARE(scene.page->role, NoElementWidgetRole);
    // Nothing is selected any more once closing.
    QVERIFY(!scene.controller.select(scene.e2));
}

// The test class with Q_OBJECT is defined in this .cpp, so the generated moc code has to be
// included after it.
OVK_TEST_MAIN(TestConsoleController)
#include "tst_consolecontroller.moc"
