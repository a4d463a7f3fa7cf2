// Operations travel from elements and pages to their module; default operation masks.
#include <ovk/element.h>
#include <ovk/elementdata.h>
#include <ovk/module.h>
#include <ovktest/recording.h>
#include <ovktest/testmain.h>

#include <QSignalSpy>

#include <memory>

namespace {

// Checks how operations get from elements and pages to their module, which operations each element
// kind offers by default, and how edit rights follow the module hierarchy. Most tests build a
// module on the stack, create elements for it through this factory or directly, and read back the
// recorded calls or the resulting state. The factory maps the kind names of the data tables to
// classes, and a name it does not know ends up as a SupplementElement. The caller owns the
// returned element until it is appended to a parent.
Element *makeElement(const QString &kind, Module &module)
{
    if (kind == QLatin1String("Element"))
        return new Element(module, Module::isAdministratorHierarchy);
    if (kind == QLatin1String("OrdinaryElement"))
        return new OrdinaryElement(module, Module::isAdministratorHierarchy);
    if (kind == QLatin1String("ContainerElement"))
        return new ContainerElement(module, Module::isAdministratorHierarchy);
    return new SupplementElement(module, Module::isAdministratorHierarchy);
}

} // namespace

class TestElementRouting : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void operationsReachTheModuleWithTheirRecord_data();
    void operationsReachTheModuleWithTheirRecord();
    void defaultMasks_data();
    void defaultMasks();
    void containerStopsOfferingMoreOnceChildrenWereRequested();
    void supplementRequestArrivesWithTheHostElement();
    void administratorHierarchy_data();
    void administratorHierarchy();
    void moduleFindsElementsAndPagesByType();
    void deletedElementLeavesItsModule();
};

void TestElementRouting::cleanup()
{
    // The override and the log are static and outlive a test, so they are reset after each data
    // row; otherwise the rights set by one row would reach the next.
    Module::setAdministratorOverride(-1);
    RecordingLog::clear();
}

// The operation column holds the plain enum value, converted back with OperationType() in the
// test. The flags 7 and 3 differ from the usual 0 to show that the flag is passed on and not
// replaced.
void TestElementRouting::operationsReachTheModuleWithTheirRecord_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("operation");
    QTest::addColumn<bool>("withRecord");
    QTest::addColumn<int>("flag");

    QTest::newRow("a read from an ordinary element") << "OrdinaryElement" << 32 << false << 0;
    QTest::newRow("an update from an ordinary element carries its record")
        << "OrdinaryElement" << 64 << true << 0;
    QTest::newRow("a children read from a container") << "ContainerElement" << 8 << false << 0;
    QTest::newRow("a delete keeps its flag") << "OrdinaryElement" << 128 << false << 7;
    QTest::newRow("a display change from a container carries its record")
        << "ContainerElement" << 2048 << true << 0;
    QTest::newRow("a read from a supplement") << "SupplementElement" << 32 << false << 0;
    QTest::newRow("a create from a page carries its record") << "page" << 4 << true << 0;
    QTest::newRow("an update from a page") << "page" << 64 << true << 3;
}

void TestElementRouting::operationsReachTheModuleWithTheirRecord()
{
    QFETCH(QString, source);
    QFETCH(int, operation);
    QFETCH(bool, withRecord);
    QFETCH(int, flag);

    RecordingModule module(QStringLiteral("TestModule"));
    // The recording module notes the call with its record, while this spy catches what arrives in
    // the base class afterwards.
    QSignalSpy base(&module, &Module::operationReachedBase);
    ElementData record;
    // Lives on the stack, and the test later compares addresses, so a copy made on the way would
    // fail.
    ElementData *data = withRecord ? &record : nullptr;
    QObject *contextObject = nullptr;
    int expectedKind = 0;
    std::unique_ptr<Element> element;
    std::unique_ptr<RecordingPage> page;
    // A page is a different kind of context than an element: it is recorded as type 1, an element
    // as type 0.
    if (source == QLatin1String("page")) {
        page = std::make_unique<RecordingPage>(module, QStringLiteral("X"));
        page->performOperation(OperationType(operation), data, flag);
        contextObject = page.get();
        expectedKind = 1;
    } else {
        // Has no tree parent, so the unique_ptr is its only owner. The element must stay alive to
        // the end, because the recorded context is still used in the checks below.
        element.reset(makeElement(source, module));
        element->performOperation(OperationType(operation), data, flag);
        contextObject = element.get();
    }
    // Exactly one call: neither lost nor delivered twice. It also guards first() against an empty
    // list.
    QCOMPARE(module.calls.size(), 1);
    const RecordingModule::Call call = module.calls.first();
    QCOMPARE(call.contextType, expectedKind);
    QCOMPARE(int(call.operation), operation);
    QCOMPARE(call.data, data);
    QCOMPARE(call.flag, flag);
    QCOMPARE(call.context->module(), &module);
    if (expectedKind == 0) {
        // Both sides are compared as QObject pointers, since the address of a base part can differ
        // from that of the whole object. The opposite accessor must be null, so a module can tell
        // the two contexts apart.
        QCOMPARE(static_cast<QObject *>(call.context->elementContext()), contextObject);
        QVERIFY(!call.context->elementWidgetContext());
    } else {
        QCOMPARE(static_cast<QObject *>(call.context->elementWidgetContext()), contextObject);
        QVERIFY(!call.context->elementContext());
    }
    // The base implementation never receives the record.
    QCOMPARE(base.size(), 1);
    QCOMPARE(base.first().at(0).value<QObject *>(), contextObject);
    QCOMPARE(base.first().at(1).toInt(), operation);
    // False also in the rows that carry a record, since the record stops at the overriding module.
    QCOMPARE(base.first().at(2).toBool(), false);
    QCOMPARE(base.first().at(3).toInt(), flag);
}

// Masks are sums of the operation values used in the routing table: read 32 and update 64 give 96,
// and delete 128 on top gives 224. For a container, create 4 and children read 8 give 12. An empty
// parentKind means no tree parent.
void TestElementRouting::defaultMasks_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("parentKind");
    QTest::addColumn<int>("mask");

    QTest::newRow("a plain element offers nothing") << "Element"
                                                    << "" << 0;
    QTest::newRow("an ordinary element is read and updated") << "OrdinaryElement"
                                                             << "" << 96;
    QTest::newRow("an ordinary element under a plain node cannot be deleted") << "OrdinaryElement"
                                                                              << "Element" << 96;
    QTest::newRow("an ordinary element under a container can be deleted")
        << "OrdinaryElement"
        << "ContainerElement" << 224;
    QTest::newRow("a container is fetched and created in") << "ContainerElement"
                                                           << "" << 12;
    QTest::newRow("a supplement is read and updated") << "SupplementElement"
                                                      << "" << 96;
}

void TestElementRouting::defaultMasks()
{
    QFETCH(QString, kind);
    QFETCH(QString, parentKind);
    QFETCH(int, mask);

    Module module(QStringLiteral("TestModule"), nullptr);
    std::unique_ptr<Element> parent(parentKind.isEmpty() ? nullptr
                                                         : makeElement(parentKind, module));
    Element *element = makeElement(kind, module);
    // One owner in either case: the parent deletes an appended element, otherwise this pointer
    // does. Both are declared after the module, so the elements go before the module they refer
    // to.
    std::unique_ptr<Element> owned;
    if (parent)
        parent->append(element);
    else
        owned.reset(element);
    QCOMPARE(element->availableOperations(), mask);
}

void TestElementRouting::containerStopsOfferingMoreOnceChildrenWereRequested()
{
    RecordingModule module(QStringLiteral("TestModule"));
    ContainerElement container(module, Module::isAdministratorHierarchy);
    QVERIFY(container.canFetchMore());
    container.performOperation(ReadOperation, nullptr, 0);
    // An ordinary read does not use up the offer; only the request for children does.
    QVERIFY(container.canFetchMore());
    container.performOperation(ReadChildrenOperation, nullptr, 0);
    // The request alone is enough, although this test has appended no child. Without this,
    // TreeNodeModel::fetchMore would send the request again whenever a view asks.
    QVERIFY(!container.canFetchMore());
    QCOMPARE(module.calls.size(), 2);
}

void TestElementRouting::supplementRequestArrivesWithTheHostElement()
{
    Module hostModule(QStringLiteral("LocalUserModule"), nullptr, true);
    RecordingModule pluginModule(QStringLiteral("LocalUserQuotaModule"));
    pluginModule.parentId = QStringLiteral("LocalUserModule");
    Element hostElement(hostModule, Module::isAdministratorHierarchy);
    hostElement.setElementType(QStringLiteral("LocalUser"));
    // Calls the plugin's module directly with an element that belongs to the host's module. The
    // context must keep naming the host module, although another module handles the operation.
    pluginModule.performOperation(&hostElement, AttachSupplementOperation, nullptr, 0);
    QCOMPARE(pluginModule.calls.size(), 1);
    QCOMPARE(pluginModule.calls.first().context->elementContext(), &hostElement);
    QCOMPARE(pluginModule.calls.first().context->module(), &hostModule);
    // The third constructor argument makes the difference here.
    QVERIFY(hostModule.isHostModule());
    QVERIFY(!pluginModule.isHostModule());
}

// The override stands in for the live administrator check: 1 allows, 0 denies. An invalid QVariant
// means that the module has no stored answer.
void TestElementRouting::administratorHierarchy_data()
{
    QTest::addColumn<int>("override");
    QTest::addColumn<QVariant>("parentData");
    QTest::addColumn<QVariant>("childData");
    QTest::addColumn<bool>("expected");

    const QVariant none;
    QTest::newRow("every link allowed") << 1 << none << none << true;
    QTest::newRow("read-only forces every link down") << 0 << none << none << false;
    // Override 0 would deny both links, so the expected true can only come from the stored values.
    QTest::newRow("a stored true is taken over the live check")
        << 0 << QVariant(true) << QVariant(true) << true;
    // The child has nothing stored and the override allows it, so the denial must come from the
    // parent.
    QTest::newRow("a parent that stored false denies its children")
        << 1 << QVariant(false) << none << false;
    QTest::newRow("a child that stored false is denied") << 1 << none << QVariant(false) << false;
}

void TestElementRouting::administratorHierarchy()
{
    QFETCH(int, override);
    QFETCH(QVariant, parentData);
    QFETCH(QVariant, childData);
    QFETCH(bool, expected);

    Module::setAdministratorOverride(override);
    Module parent(QStringLiteral("HierarchyParent"), nullptr, true);
    Module child(QStringLiteral("HierarchyChild"), nullptr);
    // The link to the parent is just an id, so both modules are registered before the hierarchy is
    // checked.
    child.parentId = parent.id();
    Module::registerModule(&parent);
    Module::registerModule(&child);
    // The key is left unset for an invalid value, which keeps "nothing stored" apart from a stored
    // empty value.
    if (parentData.isValid())
        parent.setData(QStringLiteral("administrator"), parentData);
    if (childData.isValid())
        child.setData(QStringLiteral("administrator"), childData);
    QCOMPARE(Module::isAdministratorHierarchy(child), expected);
    Element element(child, Module::isAdministratorHierarchy);
    // The same answer must come through an element that was given the function as its predicate.
    QCOMPARE(element.isEditable(), expected);
    // Without a predicate an element is not editable, even in rows where the module itself is
    // allowed.
    Element unchecked(child, nullptr);
    QVERIFY(!unchecked.isEditable());
}

void TestElementRouting::moduleFindsElementsAndPagesByType()
{
    Module module(QStringLiteral("TestModule"), nullptr);
    auto *first = new OrdinaryElement(module, Module::isAdministratorHierarchy);
    first->setElementType(QStringLiteral("A"));
    auto *second = new OrdinaryElement(module, Module::isAdministratorHierarchy);
    second->setElementType(QStringLiteral("B"));
    module.elementNodes().append(first);
    module.elementNodes().append(second);
    auto *page = new RecordingPage(module, QStringLiteral("B"));
    module.insertElementWidget(page);
    // Links pages to elements by type, so it runs after both elements and the page have been
    // added. The page has type B and therefore goes to the second element only.
    module.connectElementWidgets();
    QCOMPARE(module.element("B"), second);
    QVERIFY(!module.element("C"));
    QCOMPARE(second->elementWidget(ViewEditElementWidgetRole), page);
    // The lookup also depends on the role: the page found for viewing and editing is not returned
    // for creation.
    QVERIFY(!second->elementWidget(CreateElementWidgetRole));
    QVERIFY(!first->elementWidget(ViewEditElementWidgetRole));
}

void TestElementRouting::deletedElementLeavesItsModule()
{
    Module module(QStringLiteral("TestModule"), nullptr);
    auto *parent = new OrdinaryElement(module, Module::isAdministratorHierarchy);
    auto *child = new OrdinaryElement(module, Module::isAdministratorHierarchy);
    module.elementNodes().append(parent);
    // The child is listed in the module and also hangs under the parent. Deleting the parent
    // deletes it through the tree, and an entry left in the module's list would then point to
    // freed memory.
    module.elementNodes().append(child);
    parent->append(child);
    delete parent;
    // The child went with its tree parent and left the module's list too.
    QVERIFY(module.elementNodes().isEmpty());
}

OVK_TEST_MAIN(TestElementRouting)
#include "tst_elementrouting.moc"
