// A container's children are asked for once by the first layout, never in a loop.
#include <ovk/element.h>
#include <ovk/elementswidgetproxymodel.h>
#include <ovk/elementtreeview.h>
#include <ovk/supplementelementselementwidget.h>
#include <ovk/taskobserver.h>
#include <ovk/treenodemodel.h>
#include <ovktest/recording.h>
#include <ovktest/testmain.h>

namespace {

// The list task: fails, or fills the container with two rows.
class ListTask : public ReadContentTask
{
public:
    ListTask(Element *container, bool fail)
        : ReadContentTask(container)
        , m_fail(fail)
    {
        setDescription(QStringLiteral("list"));
    }
    void run() override
    {
        // Decides the outcome; the rows themselves are added later in afterRun().
        setStatus(m_fail ? Failed : Done);
        AbstractTask::run();
    }
    void afterRun() override
    {
        Element *container = element();
        if (!m_fail && container) {
            // Old rows go first, so a repeated read ends with two rows again and not with four.
            container->clearDelete();
            container->append(QList<TreeNode *>{
                new OrdinaryElement(*container->module(), Module::isAdministratorHierarchy),
                new OrdinaryElement(*container->module(), Module::isAdministratorHierarchy)});
        }
        // Called after the rows are in place, and also when the read failed or there is no
        // container.
        ReadContentTask::afterRun();
    }

private:
    bool m_fail = false;
};

// Counts the recorded ReadChildrenOperation calls. A single one with a nonzero flag turns the
// result into -1, which fails every comparison with an expected count.
int readChildrenCount(const RecordingModule &module)
{
    int count = 0;
    for (const RecordingModule::Call &call : module.calls) {
        if (call.operation == ReadChildrenOperation) {
            ++count;
            if (call.flag != 0)
                return -1;
        }
    }
    return count;
}

// Forces a new layout. The size grows by 10 each time because a resize to the same size would do
// nothing, and events are processed twice so that work posted in the first pass gets its turn.
void layOut(QWidget &widget)
{
    widget.resize(widget.width() + 10, widget.height() + 10);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

// Counts how often views ask a container for its children, once through a list page and once
// through a bare tree view. The module's record of calls is the measure, so a fetch loop shows up
// as a count that keeps rising.
class TestLazyFetch : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void listPageFetchesOnce_data();
    void listPageFetchesOnce();
    void expandingATreeNodeFetchesOnce();
};

void TestLazyFetch::cleanup()
{
    Module::setAdministratorOverride(-1);
}

void TestLazyFetch::listPageFetchesOnce_data()
{
    QTest::addColumn<bool>("listFails");
    QTest::newRow("a list read that succeeds") << false;
    // A failed read leaves the container empty, so this row catches a view that asks again just
    // because there are no rows.
    QTest::newRow("a list read that fails") << true;
}

void TestLazyFetch::listPageFetchesOnce()
{
    QFETCH(bool, listFails);
    Module::setAdministratorOverride(1);
    RecordingModule module(QStringLiteral("M"));
    module.taskFactory = [listFails](ContextOperation *context, OperationType operation,
                                     ElementData *) -> AbstractTask * {
        if (operation != ReadChildrenOperation || !context->elementContext())
            return nullptr;
        return new ListTask(context->elementContext(), listFails);
    };
    auto *container = new ContainerElement(module, Module::isAdministratorHierarchy);
    container->setElementType(QStringLiteral("Rows"));
    module.elementNodes().append(container);
    auto *page = new SupplementElementsElementWidget(QStringLiteral("Rows"), QStringLiteral("Rows"),
                                                     module, Module::isAdministratorHierarchy);
    module.insertElementWidget(page);
    page->resize(400, 300);
    page->show();
    // The page is exposed before it gets its role and element, so layouts up to this point have no
    // container to ask about.
    QVERIFY(QTest::qWaitForWindowExposed(page));
    page->role = ViewEditElementWidgetRole;
    page->element = container;

    // Showing the page sets the root; the view's first layout asks once.
    page->read();
    // Retried, because the request comes from a layout in the event loop and need not have
    // happened when read() returns.
    QTRY_COMPARE(readChildrenCount(module), 1);
    QCOMPARE(page->proxyModel()->rowCount(), listFails ? 0 : 2);

    // More layouts and showings ask nothing more, also after a failed read.
    for (int i = 0; i < 3; ++i) {
        // Each turn uses three triggers: a resize, a forced layout and another read() of the page.
        layOut(*page);
        page->treeView()->doItemsLayout();
        page->read();
    }
    // Gives a delayed request time to arrive before the count is checked.
    QTest::qWait(20);
    QCOMPARE(readChildrenCount(module), 1);

    // A paranoid module rereads on every showing.
    module.setData(QStringLiteral("paranoid"), true);
    page->read();
    // Compared without waiting: the reread has to be requested inside read() itself. The layout
    // that follows must not add another.
    QCOMPARE(readChildrenCount(module), 2);
    layOut(*page);
    QCOMPARE(readChildrenCount(module), 2);

    // An explicit request (the console's Refresh) always goes through.
    container->performOperation(ReadChildrenOperation, nullptr, 0);
    QCOMPARE(readChildrenCount(module), 3);
    page->hide();
    // Unbinds the page before the local module goes out of scope.
    page->element = nullptr;
}

void TestLazyFetch::expandingATreeNodeFetchesOnce()
{
    RecordingModule module(QStringLiteral("M"));
    // Locals are destroyed in reverse order, so view, proxy and model are gone before the nodes
    // they show.
    TreeNode root;
    auto *branch = new Element(module, Module::isAdministratorHierarchy);
    branch->setTitle(QStringLiteral("branch"));
    auto *container = new ContainerElement(module, Module::isAdministratorHierarchy);
    container->setTitle(QStringLiteral("container"));
    root.append(branch);
    branch->append(container);
    TreeNodeModel model;
    model.setRootNode(&root);
    ElementsWidgetProxyModel proxy(0);
    proxy.setSourceModel(&model);
    ElementTreeView view;
    view.setModel(&proxy);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    const QModelIndex branchIndex = proxy.index(0, 0);
    view.expand(branchIndex);
    QTest::qWait(20);
    // Shown with an expander, not yet fetched.
    const QModelIndex containerIndex = proxy.index(0, 0, branchIndex);
    // Before the fetch the container claims children without having any, since otherwise there
    // would be no expander to trigger the read.
    QVERIFY(proxy.hasChildren(containerIndex));
    QCOMPARE(readChildrenCount(module), 0);
    for (int i = 0; i < 3; ++i) {
        view.expand(containerIndex);
        QTest::qWait(10);
        view.collapse(containerIndex);
    }
    QCOMPARE(readChildrenCount(module), 1);
    // The read brought no rows, so the claim is dropped. Three expansions therefore cost one
    // request.
    QVERIFY(!proxy.hasChildren(containerIndex));
}

OVK_TEST_MAIN(TestLazyFetch)
#include "tst_lazyfetch.moc"
