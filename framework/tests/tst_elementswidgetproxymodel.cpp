// The element proxy: leading columns hidden, hidden rows dropped, display variants, icons.
#include <ovk/element.h>
#include <ovk/elementdata.h>
#include <ovk/elementswidgetproxymodel.h>
#include <ovk/treenodemodel.h>
#include <ovktest/recording.h>
#include <ovktest/testmain.h>

#include <QAbstractItemModelTester>

namespace {

// Rows of two kinds; the container's display variant hides one kind or the other.
class KindRow : public OrdinaryElement
{
public:
    KindRow(Module &module, const QString &name, bool system, bool ownIcon = false)
        : OrdinaryElement(module, Module::isAdministratorHierarchy)
        , m_system(system)
        , m_ownIcon(ownIcon)
    {
        setTitle(name);
    }
    int columnCount() const override { return 3; }
    QVariant data(int column, int role) const override
    {
        // The text names the row and the source column, as in "alice:1", so a proxy that maps a
        // column wrongly shows up in a plain text comparison.
        if (role == Qt::DisplayRole)
            return QStringLiteral("%1:%2").arg(title()).arg(column);
        if (role == Qt::DecorationRole && column == 0)
            return QStringLiteral("row icon");
        // Only rows built with ownIcon have an icon in column 1; the others leave it to the proxy
        // to find one.
        if (role == Qt::DecorationRole && column == 1 && m_ownIcon)
            return QStringLiteral("own icon");
        return OrdinaryElement::data(column, role);
    }
    int treeNodeSpecialFlags() const override
    {
        // The variant is read from the parent on every call, so a change in the container takes
        // effect without touching the rows. A row without an Element as parent behaves as under
        // variant 0.
        auto *container = qobject_cast<Element *>(parentNode());
        const int variant = container ? container->displayChildrenVariant() : 0;
        // Variant 1 hides system rows, 2 hides the ordinary ones, 3 hides both kinds, and 0 hides
        // none.
        const bool hidden
            = (variant == 1 && m_system) || (variant == 2 && !m_system) || variant == 3;
        return hidden ? HiddenNodeFlag : 0;
    }

private:
    bool m_system = false;
    bool m_ownIcon = false;
};

class VariantContainer : public ContainerElement
{
public:
    explicit VariantContainer(Module &module)
        : ContainerElement(module, Module::isAdministratorHierarchy)
    {
        setTitle(QStringLiteral("container"));
    }
    int columnCount() const override { return 3; }
    QVariant headerData(int section, Qt::Orientation, int role) const override
    {
        // The header carries the source section's number, matching the column number in the cells
        // of KindRow.
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("title %1").arg(section))
                                       : QVariant();
    }
    int availableOperations() const override
    {
        return ReadChildrenOperation | ChangeDisplayOperation;
    }
    QStringList displayChildrenVariants() const override
    {
        // The names belong to variants 1, 2 and 3 in this order; variant 0, which shows all rows,
        // has no name here.
        return {QStringLiteral("Ordinary"), QStringLiteral("System"), QStringLiteral("None")};
    }
};

// The module applies a display change the way the plugins do.
class VariantModule : public Module
{
public:
    VariantModule()
        : Module(QStringLiteral("VariantModule"), nullptr)
    {}
    void performOperation(ContextOperation *context, OperationType operation, ElementData *data,
                          int flag) override
    {
        // Null for any other kind of record, so only a real display change passes the condition
        // below.
        auto *record = dynamic_cast<ChangeDisplayElementData *>(data);
        Element *element = context ? context->elementContext() : nullptr;
        if (operation == ChangeDisplayOperation && record && element) {
            // The variant has to be stored before the signal goes out: the proxy filters again in
            // response, and the rows then ask the container for it.
            element->setDisplayChildrenVariant(record->displayType());
            element->emitNodeChildsDataChanged();
        }
        // The record is not passed on to the base; the ones used in these tests live on the test's
        // stack.
        Module::performOperation(context, operation, nullptr, flag);
    }
};

// A row showing any value in its second column.
class ValueRow : public OrdinaryElement
{
public:
    ValueRow(Module &module, const QString &name, const QVariant &value)
        : OrdinaryElement(module, Module::isAdministratorHierarchy)
        , m_value(value)
    {
        setTitle(name);
    }
    int columnCount() const override { return 2; }
    QVariant data(int column, int role) const override
    {
        // The value is returned with its own type, so that numbers reach the sorting as numbers
        // and an empty QVariant as no value at all.
        if (column == 1 && role == Qt::DisplayRole)
            return m_value;
        return OrdinaryElement::data(column, role);
    }
    void setValue(const QVariant &value)
    {
        m_value = value;
        // TreeNodeModel turns this into dataChanged() for the whole row, which makes a sorted
        // proxy place the row again.
        emitNodeDataChanged();
    }

private:
    QVariant m_value;
};

// Reads the order from the nodes' titles, not from the sorted column: titles tell rows apart even
// where their values are equal.
QStringList titlesInOrder(const QAbstractItemModel &model, const QModelIndex &parent = {})
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(parent); ++row)
        rows.append(ElementsWidgetProxyModel::treeNodeOf(model.index(row, 0, parent))->title());
    return rows;
}

// Collects the text of the first view column for the top-level rows, as a user would see it.
QStringList visibleRows(const QAbstractItemModel &model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows.append(model.index(row, 0).data().toString());
    return rows;
}

} // namespace

// Each case builds a small tree, a TreeNodeModel over it and the proxy on top. The container is
// declared before the models, so it is destroyed after them, and it deletes the rows appended to
// it.
class TestElementsWidgetProxyModel : public QObject
{
    Q_OBJECT
private slots:
    void displayVariantsFilterRows_data();
    void displayVariantsFilterRows();
    void viewSectionsShowTheFollowingSourceColumns_data();
    void viewSectionsShowTheFollowingSourceColumns();
    void iconFallsBackToSourceColumnZero();
    void treeNodeOfAnyColumnIsTheRow();
    void sortOrderIsTheStandardOne_data();
    void sortOrderIsTheStandardOne();
    void childrenOfSeveralParentsSortedInOnePass();
};

void TestElementsWidgetProxyModel::displayVariantsFilterRows_data()
{
    QTest::addColumn<int>("variant");
    QTest::addColumn<QStringList>("rows");
    // The texts end in ":1" because the proxy under test hides source column 0.
    QTest::newRow("variant 0 shows every row") << 0 << QStringList{"alice:1", "daemon:1", "bob:1"};
    QTest::newRow("the ordinary variant hides system rows") << 1 << QStringList{"alice:1", "bob:1"};
    QTest::newRow("the system variant hides ordinary rows") << 2 << QStringList{"daemon:1"};
    QTest::newRow("a variant that hides every row") << 3 << QStringList();
}

void TestElementsWidgetProxyModel::displayVariantsFilterRows()
{
    QFETCH(int, variant);
    QFETCH(QStringList, rows);
    VariantModule module;
    VariantContainer container(module);
    container.append(QList<TreeNode *>{new KindRow(module, QStringLiteral("alice"), false),
                                       new KindRow(module, QStringLiteral("daemon"), true),
                                       new KindRow(module, QStringLiteral("bob"), false)});
    TreeNodeModel model;
    model.setRootNode(&container);
    ElementsWidgetProxyModel proxy(1);
    proxy.setSourceModel(&model);
    // Watches the proxy during all the changes below and reports a breach of the item model rules
    // as a test failure.
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // A new container starts with every row visible, so the counts after the change are due to the
    // variant.
    QCOMPARE(visibleRows(proxy).size(), 3);

    ChangeDisplayElementData record(variant);
    // Goes the full way through the container's module, where VariantModule stores the variant and
    // signals the change.
    container.performOperation(ChangeDisplayOperation, &record, 0);
    QCOMPARE(container.displayChildrenVariant(), variant);
    QCOMPARE(visibleRows(proxy), rows);

    // Back to all rows: the proxy filters again on every change.
    ChangeDisplayElementData all(0);
    container.performOperation(ChangeDisplayOperation, &all, 0);
    QCOMPARE(visibleRows(proxy).size(), 3);
}

// The source has three columns throughout, so each row expects three minus the hidden ones. With
// one hidden, section 0 shows "title 1" and "alice:1".
void TestElementsWidgetProxyModel::viewSectionsShowTheFollowingSourceColumns_data()
{
    QTest::addColumn<int>("hiddenLeadingColumns");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("nothing hidden (the navigation tree)")
        << 0 << QStringList{"title 0", "title 1", "title 2"}
        << QStringList{"alice:0", "alice:1", "alice:2"};
    QTest::newRow("the tree column hidden (the lists)")
        << 1 << QStringList{"title 1", "title 2"} << QStringList{"alice:1", "alice:2"};
    QTest::newRow("two columns hidden") << 2 << QStringList{"title 2"} << QStringList{"alice:2"};
}

void TestElementsWidgetProxyModel::viewSectionsShowTheFollowingSourceColumns()
{
    QFETCH(int, hiddenLeadingColumns);
    QFETCH(QStringList, headers);
    QFETCH(QStringList, cells);
    VariantModule module;
    VariantContainer container(module);
    container.append(new KindRow(module, QStringLiteral("alice"), false));
    TreeNodeModel model;
    model.setRootNode(&container);
    ElementsWidgetProxyModel proxy(hiddenLeadingColumns);
    proxy.setSourceModel(&model);
    // Checked first, as the loop below takes its bound from the same number.
    QCOMPARE(proxy.columnCount(), headers.size());
    QStringList actualHeaders;
    QStringList actualCells;
    // Headers and cells are collected for the same sections, so a shift applied to only one of
    // them is noticed.
    for (int section = 0; section < proxy.columnCount(); ++section) {
        actualHeaders.append(proxy.headerData(section, Qt::Horizontal).toString());
        actualCells.append(proxy.index(0, section).data().toString());
    }
    QCOMPARE(actualHeaders, headers);
    QCOMPARE(actualCells, cells);
}

void TestElementsWidgetProxyModel::iconFallsBackToSourceColumnZero()
{
    VariantModule module;
    VariantContainer container(module);
    // The second row is built with ownIcon, the first without; that is the only difference that
    // matters here.
    container.append(QList<TreeNode *>{new KindRow(module, QStringLiteral("plain"), false),
                                       new KindRow(module, QStringLiteral("own"), false, true)});
    TreeNodeModel model;
    model.setRootNode(&container);
    ElementsWidgetProxyModel proxy(1);
    proxy.setSourceModel(&model);
    // View column 0 is source column 1, where this row has no icon, so the one from source column
    // 0 appears.
    QCOMPARE(proxy.index(0, 0).data(Qt::DecorationRole).toString(), QStringLiteral("row icon"));
    // The row's icon in source column 1 wins over the one in column 0.
    QCOMPARE(proxy.index(1, 0).data(Qt::DecorationRole).toString(), QStringLiteral("own icon"));
    // Only the first view column borrows the icon.
    QVERIFY(!proxy.index(0, 1).data(Qt::DecorationRole).isValid());
}

void TestElementsWidgetProxyModel::treeNodeOfAnyColumnIsTheRow()
{
    VariantModule module;
    VariantContainer container(module);
    auto *row = new KindRow(module, QStringLiteral("alice"), false);
    container.append(row);
    TreeNodeModel model;
    model.setRootNode(&container);
    ElementsWidgetProxyModel proxy(1);
    proxy.setSourceModel(&model);
    // Compared by pointer: the proxy has to hand back the very node that was appended, whichever
    // column is asked.
    QCOMPARE(proxy.treeNode(proxy.index(0, 0)), row);
    QCOMPARE(proxy.treeNode(proxy.index(0, 1)), row);
    // Unlike TreeNodeModel::treeNode(), which answers an invalid index with its root, the proxy
    // answers with null.
    QCOMPARE(proxy.treeNode(QModelIndex()), nullptr);
    // Through a second proxy as well.
    ElementsWidgetProxyModel outer(0);
    // The index now belongs to the outer proxy, so treeNodeOf() has to get through two proxies to
    // reach the node.
    outer.setSourceModel(&proxy);
    QCOMPARE(ElementsWidgetProxyModel::treeNodeOf(outer.index(0, 1)), row);
}

// No expected order is written down: the test takes it from a plain QSortFilterProxyModel given
// the same settings.
void TestElementsWidgetProxyModel::sortOrderIsTheStandardOne_data()
{
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<Qt::CaseSensitivity>("caseSensitivity");
    QTest::addColumn<bool>("localeAware");
    // Holds pairs that differ only in case, and an empty text, which is still a value, unlike the
    // empty QVariant further down.
    const QVariantList texts{"bob", "alice", "Alice", "carol", "", "Bob"};
    QTest::newRow("texts compared with case") << texts << Qt::CaseSensitive << false;
    // "alice" and "Alice" tie here, as do "bob" and "Bob", so their places depend on how equal
    // rows are handled.
    QTest::newRow("texts compared without case, ties in their order")
        << texts << Qt::CaseInsensitive << false;
    QTest::newRow("texts compared in the locale's order") << texts << Qt::CaseSensitive << true;
    // By value the order is -1, 9, 10, 100; compared as texts, 10 and 100 would come before 9.
    QTest::newRow("numbers compared by value")
        << QVariantList{10, 9, 100, -1} << Qt::CaseSensitive << false;
    QTest::newRow("rows without a value go to the end")
        << QVariantList{"b", QVariant(), "a", QVariant()} << Qt::CaseSensitive << false;
    // Text and number pairs such as "9" and 10 leave the choice of comparison to the sorting, and
    // both proxies must choose alike.
    QTest::newRow("texts mixed with numbers")
        << QVariantList{"9", 10, "100", 2} << Qt::CaseSensitive << false;
}

void TestElementsWidgetProxyModel::sortOrderIsTheStandardOne()
{
    QFETCH(QVariantList, values);
    QFETCH(Qt::CaseSensitivity, caseSensitivity);
    QFETCH(bool, localeAware);
    VariantModule module;
    VariantContainer container(module);
    TreeNodeModel model;
    model.setRootNode(&container);
    ElementsWidgetProxyModel proxy(0);
    QSortFilterProxyModel standard;
    // The cast gives both list entries one pointer type, without which the braced list has no
    // common type to loop over.
    for (QSortFilterProxyModel *sorted :
         {static_cast<QSortFilterProxyModel *>(&proxy), &standard}) {
        sorted->setSourceModel(&model);
        sorted->setSortCaseSensitivity(caseSensitivity);
        sorted->setSortLocaleAware(localeAware);
        // Sorting is switched on while the model is still empty, so the rows appended later must
        // be placed by the insertion itself.
        sorted->sort(1);
    }
    // Rows arriving under a sorted view, the way a list task fills its container.
    QList<TreeNode *> rows;
    for (int row = 0; row < values.size(); ++row)
        rows.append(new ValueRow(module, QStringLiteral("row %1").arg(row), values.at(row)));
    container.append(rows);
    QCOMPARE(titlesInOrder(proxy), titlesInOrder(standard));
    // Reversing the order also covers the handling of ties and of rows without a value in the
    // other direction.
    for (QSortFilterProxyModel *sorted : {static_cast<QSortFilterProxyModel *>(&proxy), &standard})
        sorted->sort(1, Qt::DescendingOrder);
    QCOMPARE(titlesInOrder(proxy), titlesInOrder(standard));
    // Two lists that lack the same rows would still compare equal, so the number of rows is
    // checked as well.
    QCOMPARE(proxy.rowCount(), values.size());

    // A row that changes moves to its new place, within the same pass of the event loop.
    static_cast<ValueRow *>(rows.first())->setValue(values.last());
    // Together with the line before, the first and the last row swap values: 10, 9, 100, -1
    // becomes -1, 9, 100, 10. No event loop runs before the comparison.
    static_cast<ValueRow *>(rows.last())->setValue(values.first());
    QCOMPARE(titlesInOrder(proxy), titlesInOrder(standard));

    // A refresh replaces every row, new rows possibly where freed ones were.
    container.clearDelete();
    QList<TreeNode *> replacements;
    // The values are handed out in reverse: 10, 9, 100, -1 gives -1, 100, 9, 10. Rows 1 and 2 thus
    // differ from the deleted rows at the same positions, and a value remembered from those would
    // spoil the order.
    for (int row = 0; row < values.size(); ++row)
        replacements.append(new ValueRow(module, QStringLiteral("new %1").arg(row),
                                         values.at(values.size() - 1 - row)));
    container.append(replacements);
    QCOMPARE(titlesInOrder(proxy), titlesInOrder(standard));
    // The order must be right at once and must stay right after any work left for the event loop
    // has been done.
    QCoreApplication::processEvents();
    QCOMPARE(titlesInOrder(proxy), titlesInOrder(standard));
}

void TestElementsWidgetProxyModel::childrenOfSeveralParentsSortedInOnePass()
{
    // The same row numbers under two parents, sorted one after the other before the event
    // loop runs: neither parent's order may borrow the other's values.
    VariantModule module;
    VariantContainer root(module);
    // "m" and "n" only settle the order of the two parents; their children carry the values of
    // interest.
    auto *first = new ValueRow(module, QStringLiteral("first"), QStringLiteral("m"));
    auto *second = new ValueRow(module, QStringLiteral("second"), QStringLiteral("n"));
    root.append(QList<TreeNode *>{first, second});
    // By row number these children hold c, a, b, while those of the second parent hold a, c, b, so
    // rows 0 and 1 differ between the parents.
    first->append(
        QList<TreeNode *>{new ValueRow(module, QStringLiteral("a1"), QStringLiteral("c")),
                          new ValueRow(module, QStringLiteral("a2"), QStringLiteral("a")),
                          new ValueRow(module, QStringLiteral("a3"), QStringLiteral("b"))});
    second->append(
        QList<TreeNode *>{new ValueRow(module, QStringLiteral("b1"), QStringLiteral("a")),
                          new ValueRow(module, QStringLiteral("b2"), QStringLiteral("c")),
                          new ValueRow(module, QStringLiteral("b3"), QStringLiteral("b"))});
    TreeNodeModel model;
    model.setRootNode(&root);
    ElementsWidgetProxyModel proxy(0);
    proxy.setSourceModel(&model);
    proxy.sort(1);
    // The extra parentheses keep the commas of the braced list from being taken as separate macro
    // arguments.
    QCOMPARE(titlesInOrder(proxy), (QStringList{"first", "second"}));
    QCOMPARE(titlesInOrder(proxy, proxy.index(0, 0)), (QStringList{"a2", "a3", "a1"}));
    // If the first parent's values c, a, b were used for these rows, the result would be b2, b3,
    // b1 instead.
    QCOMPARE(titlesInOrder(proxy, proxy.index(1, 0)), (QStringList{"b1", "b3", "b2"}));
    proxy.sort(1, Qt::DescendingOrder);
    QCOMPARE(titlesInOrder(proxy), (QStringList{"second", "first"}));
    // The parents have changed places, so row 0 is now "second", and its children are expected
    // under index(0, 0).
    QCOMPARE(titlesInOrder(proxy, proxy.index(0, 0)), (QStringList{"b2", "b3", "b1"}));
    QCOMPARE(titlesInOrder(proxy, proxy.index(1, 0)), (QStringList{"a1", "a3", "a2"}));
}

OVK_TEST_MAIN(TestElementsWidgetProxyModel)
#include "tst_elementswidgetproxymodel.moc"
