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
    // The system flag decides which variants hide the row; ownIcon gives column 1 an icon of its
    // own, which only the icon test needs.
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
        // The text names its source column, for example "alice:1", so a test can see which column
        // the proxy really asked for.
        if (role == Qt::DisplayRole)
            return QStringLiteral("%1:%2").arg(title()).arg(column);
        // Icons are plain strings here, so a test can tell by comparison which of the two came
        // through.
        if (role == Qt::DecorationRole && column == 0)
            return QStringLiteral("row icon");
        if (role == Qt::DecorationRole && column == 1 && m_ownIcon)
            return QStringLiteral("own icon");
        return OrdinaryElement::data(column, role);
    }
    // Worked out from the parent's variant on each call and not stored, so a changed variant takes
    // effect as soon as the proxy filters again.
    int treeNodeSpecialFlags() const override
    {
        auto *container = qobject_cast<Element *>(parentNode());
        // Without an Element as parent the variant counts as 0 and the row is shown.
        const int variant = container ? container->displayChildrenVariant() : 0;
        // A system row such as daemon is hidden by variants 1 and 3, an ordinary one such as alice
        // by 2 and 3.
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
    // TreeNodeModel takes the column count of the whole model from its root, so this has to match
    // the three columns of KindRow.
    int columnCount() const override { return 3; }
    QVariant headerData(int section, Qt::Orientation, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("title %1").arg(section))
                                       : QVariant();
    }
    int availableOperations() const override
    {
        return ReadChildrenOperation | ChangeDisplayOperation;
    }
    QStringList displayChildrenVariants() const override
    {
        // In the order of variants 1 to 3 as KindRow applies them; 0, which hides nothing, has no
        // name here.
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
        // A null record or one of another type casts to null, and the display change is then
        // skipped.
        auto *record = dynamic_cast<ChangeDisplayElementData *>(data);
        Element *element = context ? context->elementContext() : nullptr;
        if (operation == ChangeDisplayOperation && record && element) {
            // The variant is set before the signal, because the rows compute their hidden flag
            // from it while the proxy filters. In the opposite order the proxy would filter by the
            // old variant.
            element->setDisplayChildrenVariant(record->displayType());
            element->emitNodeChildsDataChanged();
        }
        // Each operation still goes on to the base class, but without its record.
        Module::performOperation(context, operation, nullptr, flag);
    }
};

// Reads view column 0 of the top-level rows. Behind a proxy that hides one column this is source
// column 1, hence the ":1" in the expected rows.
QStringList visibleRows(const QAbstractItemModel &model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows.append(model.index(row, 0).data().toString());
    return rows;
}

} // namespace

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
};

void TestElementsWidgetProxyModel::displayVariantsFilterRows_data()
{
    QTest::addColumn<int>("variant");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("variant 0 shows every row") << 0 << QStringList{"alice:1", "daemon:1", "bob:1"};
    QTest::newRow("the ordinary variant hides system rows") << 1 << QStringList{"alice:1", "bob:1"};
    QTest::newRow("the system variant hides ordinary rows") << 2 << QStringList{"daemon:1"};
    QTest::newRow("a variant that hides every row") << 3 << QStringList();
}

void TestElementsWidgetProxyModel::displayVariantsFilterRows()
{
    QFETCH(int, variant);
    QFETCH(QStringList, rows);
    // The module comes first and so is destroyed last, after the container, which deletes its
    // rows, and after the models that show them.
    VariantModule module;
    VariantContainer container(module);
    container.append(QList<TreeNode *>{new KindRow(module, QStringLiteral("alice"), false),
                                       new KindRow(module, QStringLiteral("daemon"), true),
                                       new KindRow(module, QStringLiteral("bob"), false)});
    TreeNodeModel model;
    model.setRootNode(&container);
    ElementsWidgetProxyModel proxy(1);
    proxy.setSourceModel(&model);
    // Created before the display changes, so it watches the proxy's signals and indexes through
    // each change and fails the test on an inconsistency.
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The starting point: a new container hides nothing, so missing rows later can only come from
    // the change.
    QCOMPARE(visibleRows(proxy).size(), 3);

    ChangeDisplayElementData record(variant);
    // Takes effect before the call returns, so the rows are checked without running an event loop.
    container.performOperation(ChangeDisplayOperation, &record, 0);
    QCOMPARE(container.displayChildrenVariant(), variant);
    QCOMPARE(visibleRows(proxy), rows);

    // Back to all rows: the proxy filters again on every change.
    ChangeDisplayElementData all(0);
    container.performOperation(ChangeDisplayOperation, &all, 0);
    QCOMPARE(visibleRows(proxy).size(), 3);
}

// With n hidden columns, view section s shows source column s + n and 3 - n sections remain. For n
// = 1, section 0 shows "title 1" and "alice:1".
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
    QCOMPARE(proxy.columnCount(), headers.size());
    QStringList actualHeaders;
    QStringList actualCells;
    for (int section = 0; section < proxy.columnCount(); ++section) {
        // Header and cell are read for the same section, so a shift applied to only one of them
        // would show up.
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
    container.append(QList<TreeNode *>{new KindRow(module, QStringLiteral("plain"), false),
                                       new KindRow(module, QStringLiteral("own"), false, true)});
    TreeNodeModel model;
    model.setRootNode(&container);
    ElementsWidgetProxyModel proxy(1);
    proxy.setSourceModel(&model);
    // Row 0 has no icon in source column 1, which is view column 0 here, so the one of the hidden
    // column 0 is used. Row 1 has its own icon, and that one wins.
    QCOMPARE(proxy.index(0, 0).data(Qt::DecorationRole).toString(), QStringLiteral("row icon"));
    QCOMPARE(proxy.index(1, 0).data(Qt::DecorationRole).toString(), QStringLiteral("own icon"));
    // Only the first view column borrows the icon.
    QVERIFY(!proxy.index(0, 1).data(Qt::DecorationRole).isValid());
}

void TestElementsWidgetProxyModel::treeNodeOfAnyColumnIsTheRow()
{
    VariantModule module;
    VariantContainer container(module);
    auto *row = new KindRow(module, QStringLiteral("alice"), false);
    // From here on the container owns the row; the test keeps the pointer only for comparison.
    container.append(row);
    TreeNodeModel model;
    model.setRootNode(&container);
    ElementsWidgetProxyModel proxy(1);
    proxy.setSourceModel(&model);
    QCOMPARE(proxy.treeNode(proxy.index(0, 0)), row);
    QCOMPARE(proxy.treeNode(proxy.index(0, 1)), row);
    // Differs from TreeNodeModel::treeNode, which answers an invalid index with the root.
    QCOMPARE(proxy.treeNode(QModelIndex()), nullptr);
    // Through a second proxy as well.
    ElementsWidgetProxyModel outer(0);
    outer.setSourceModel(&proxy);
    // A static function that starts from the index alone and has to pass both proxies to reach the
    // node. The outer proxy hides no column, so column 1 exists in it too.
    QCOMPARE(ElementsWidgetProxyModel::treeNodeOf(outer.index(0, 1)), row);
}

OVK_TEST_MAIN(TestElementsWidgetProxyModel)
#include "tst_elementswidgetproxymodel.moc"
