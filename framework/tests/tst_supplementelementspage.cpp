// The list page with Create, Open and Delete: when each button is offered and what it asks.
#include <ovk/element.h>
#include <ovk/elementswidgetproxymodel.h>
#include <ovk/elementtreeview.h>
#include <ovk/frameworknotifier.h>
#include <ovk/supplementelementselementwidget.h>
#include <ovk/treenodemodel.h>
#include <ovktest/modalresponder.h>
#include <ovktest/recording.h>
#include <ovktest/testmain.h>

#include <QPushButton>
#include <QSignalSpy>

namespace {

// A container whose list has a tree column and two visible ones.
class TemplatesElement : public RecordingElement
{
public:
    // The operations are handed through, so a test decides per scene whether this container can
    // create.
    TemplatesElement(Module &module, int operations)
        : RecordingElement(module, QStringLiteral("templates"), operations)
    {}
    int columnCount() const override { return 3; }
};

// A module with one container and one row under it, the list page bound to that container, and a
// page for creating. After construction the page has been read once and no row is selected by the
// scene, so a test can go straight to the buttons. The struct has no destructor of its own and
// deletes none of the raw pointers it holds.
struct ListScene
{
    // The default lets the container list its children and create new ones; createIsOffered passes
    // other values to take the create operation away.
    explicit ListScene(int containerOperations = ReadChildrenOperation | CreateOperation)
    {
        container = new TemplatesElement(module, containerOperations);
        container->setElementType(QStringLiteral("Templates"));
        module.elementNodes().append(container);
        row = new RecordingElement(module, QStringLiteral("weekly"),
                                   ReadOperation | UpdateOperation | DeleteOperation);
        // The row hangs under the container and not directly under the module, so it is the entry
        // that selectRow() finds in the list.
        container->append(row);
        page = new SupplementElementsElementWidget(QStringLiteral("Templates"),
                                                   QStringLiteral("Expiration templates"), module,
                                                   Module::isAdministratorHierarchy);
        createPage = new RecordingPage(module, QStringLiteral("Template"));
        container->createPage = createPage;
        module.insertElementWidget(page);
        module.insertElementWidget(createPage);
        // Both pages are inserted before this call, so the connecting step sees the list page as
        // well as the create page.
        module.connectElementWidgets();
        page->element = container;
        page->role = ViewEditElementWidgetRole;
        // Element and role are set before the read, which fills the page from them. A test that
        // changes the container afterwards has to call read() again.
        page->read();
    }

    void selectRow()
    {
        // The selection is made through the view, as a user would make it, and not by telling the
        // page. Index (0, 0) is the first top-level entry, here the row "weekly".
        ElementTreeView *view = page->treeView();
        view->setCurrentIndex(view->model()->index(0, 0));
    }

    RecordingModule module{QStringLiteral("M")};
    RecordingElement *container = nullptr;
    RecordingElement *row = nullptr;
    SupplementElementsElementWidget *page = nullptr;
    RecordingPage *createPage = nullptr;
};

} // namespace

class TestSupplementElementsPage : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void createIsOffered_data();
    void createIsOffered();
    void createAsksTheConsole();
    void openMakesTheRowCurrent();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
};

void TestSupplementElementsPage::init()
{
    // The log and the administrator override are static and outlive a test. With 1 the user counts
    // as an administrator; createIsOffered() uses 0 for the opposite.
    RecordingLog::clear();
    Module::setAdministratorOverride(1);
}

void TestSupplementElementsPage::cleanup()
{
    Module::setAdministratorOverride(-1);
}

// The first row meets all three conditions. Each later row takes away exactly one of them, so a
// button that ignored that condition would fail in that row alone.
void TestSupplementElementsPage::createIsOffered_data()
{
    QTest::addColumn<int>("operations");
    QTest::addColumn<bool>("administrator");
    QTest::addColumn<bool>("withCreatePage");
    QTest::addColumn<bool>("offered");
    QTest::newRow("a container that creates, for an administrator, with a create page")
        << int(ReadChildrenOperation | CreateOperation) << true << true << true;
    QTest::newRow("a container without the create operation")
        << int(ReadChildrenOperation) << true << true << false;
    QTest::newRow("a user who may not change the system")
        << int(ReadChildrenOperation | CreateOperation) << false << true << false;
    QTest::newRow("no create page")
        << int(ReadChildrenOperation | CreateOperation) << true << false << false;
}

void TestSupplementElementsPage::createIsOffered()
{
    QFETCH(int, operations);
    QFETCH(bool, administrator);
    QFETCH(bool, withCreatePage);
    QFETCH(bool, offered);
    // This has to come before the scene, whose constructor already reads the page with the rights
    // then in force.
    Module::setAdministratorOverride(administrator ? 1 : 0);
    ListScene scene(operations);
    if (!withCreatePage)
        scene.container->createPage = nullptr;
    // The scene was first read with a create page in place. Without this second read the button
    // would still show the state from before the page was taken away.
    scene.page->read();
    QCOMPARE(scene.page->windowTitle(), QStringLiteral("Expiration templates"));
    QCOMPARE(scene.page->createButton()->isEnabled(), offered);
}

// The click must end in a request that carries the container and its create page. The module's
// list of calls stays empty, because asking for a create must not yet perform one.
void TestSupplementElementsPage::createAsksTheConsole()
{
    ListScene scene;
    QSignalSpy requested(FrameworkNotifier::instance(), &FrameworkNotifier::createRequested);
    QTest::mouseClick(scene.page->createButton(), Qt::LeftButton);
    QCOMPARE(requested.count(), 1);
    QCOMPARE(requested.at(0).at(0).value<Element *>(), scene.container);
    QCOMPARE(requested.at(0).at(1).value<ViewEditElementWidget *>(), scene.createPage);
    QVERIFY(scene.module.calls.isEmpty());
}

void TestSupplementElementsPage::openMakesTheRowCurrent()
{
    ListScene scene;
    QSignalSpy current(FrameworkNotifier::instance(), &FrameworkNotifier::setCurrentNodeRequested);
    // Without a selection there is nothing to open, so the button has to be disabled first.
    // Checking this before selectRow() shows that the selection is what enables it.
    QVERIFY(!scene.page->openButton()->isEnabled());
    scene.selectRow();
    QVERIFY(scene.page->openButton()->isEnabled());
    QCOMPARE(scene.page->contextElement(), scene.row);
    QTest::mouseClick(scene.page->openButton(), Qt::LeftButton);
    QCOMPARE(current.count(), 1);
    QCOMPARE(current.at(0).at(0).value<TreeNode *>(), scene.row);
}

// The expected log tells a deletion from a refusal: the row is asked for operation 128 first, then
// the module carries it out. After No, or without the delete operation, the log stays empty.
void TestSupplementElementsPage::deleteAsksFirst_data()
{
    QTest::addColumn<int>("rowOperations");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("Yes deletes the row")
        << int(ReadOperation | DeleteOperation) << int(QMessageBox::Yes) << true
        << QStringList{"weekly.performOperation(128)", "M.op128(weekly)"};
    QTest::newRow("No keeps it") << int(ReadOperation | DeleteOperation) << int(QMessageBox::No)
                                 << true << QStringList();
    QTest::newRow("a row without the delete operation")
        << int(ReadOperation | UpdateOperation) << int(QMessageBox::Yes) << false << QStringList();
}

void TestSupplementElementsPage::deleteAsksFirst()
{
    QFETCH(int, rowOperations);
    QFETCH(int, answer);
    QFETCH(bool, offered);
    QFETCH(QStringList, log);
    ListScene scene;
    // The new operations are set before the row becomes current, so the button state checked after
    // the selection is based on them.
    scene.row->operations = rowOperations;
    scene.selectRow();
    QCOMPARE(scene.page->deleteButton()->isEnabled(), offered);
    // The answer is prepared before deleteElement(), because a modal question blocks that call
    // until a button is pressed. When the button is not offered no answer is prepared, and the
    // row's Yes is not used.
    ModalResponder responder;
    if (offered)
        responder.clickButton(static_cast<QMessageBox::StandardButton>(answer));
    // What building the scene and selecting the row may have logged is dropped, so the comparison
    // covers the deletion alone.
    RecordingLog::clear();
    // The method is called directly and the button is not clicked. A click on a disabled button
    // does nothing, so it could not show that deleteElement() itself refuses a row without the
    // delete operation.
    scene.page->deleteElement();
    QCOMPARE(RecordingLog::entries(), log);
    if (offered) {
        QCOMPARE(responder.seen().size(), 1);
        QCOMPARE(responder.seen().first().text, QStringLiteral("Delete \"weekly\"?"));
        QCOMPARE(responder.seen().first().buttons, (QStringList{"Yes", "No"}));
    }
}

OVK_TEST_MAIN(TestSupplementElementsPage)
#include "tst_supplementelementspage.moc"
