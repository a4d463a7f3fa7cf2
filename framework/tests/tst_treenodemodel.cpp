// The tree node model and the element proxy follow every change of the tree.
#include <ovk/element.h>
#include <ovk/elementswidgetproxymodel.h>
#include <ovk/treenodemodel.h>
#include <ovk/vieweditelementwidget.h>
#include <ovktest/recording.h>
#include <ovktest/testmain.h>

#include <QHash>

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>
#include <QTreeView>

#include <functional>
#include <memory>

namespace {

// A node with two columns: the title, and the title with ".1".
class TwoColumnElement : public Element
{
public:
    // The one name serves as object name, id and title, so the text that render() prints for a row
    // is the name its node was created with.
    TwoColumnElement(Module &module, const QString &name)
        : Element(module, Module::isAdministratorHierarchy)
    {
        setObjectName(name);
        setId(name);
        setTitle(name);
    }
    int columnCount() const override { return 2; }
    QVariant data(int column, int role) const override
    {
        // The second column is computed from the title, so "a" reads "a.1" there. The differing
        // texts show which source column a proxy presents as its first one, and a rename has to
        // refresh both columns.
        if (role == Qt::DisplayRole && column == 1)
            return title() + QStringLiteral(".1");
        return Element::data(column, role);
    }
    QVariant headerData(int section, Qt::Orientation, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("column %1").arg(section))
                                       : QVariant();
    }
};

// "a(a1,a2),b": the rows of a model, children in parentheses, column 0's text.
QString render(const QAbstractItemModel &model, const QModelIndex &parent = QModelIndex())
{
    // Recurses through column 0 indexes, since children hang off that column. For b holding s,
    // which holds s1 and s2, the inner call returns "s1,s2", the next "s(s1,s2)" and the outer one
    // "b(s(s1,s2))". A node without rows gets no parentheses, and an empty model gives an empty
    // string.
    QStringList rows;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        QString text = index.data().toString();
        if (model.rowCount(index) > 0)
            text += QLatin1Char('(') + render(model, index) + QLatin1Char(')');
        rows.append(text);
    }
    return rows.join(QLatin1Char(','));
}

} // namespace

class TestTreeNodeModel : public QObject
{
    Q_OBJECT
private slots:
    void modelsFollowEveryStructureChange();
    void emptyRootStillReportsItsColumns();
    void dataChangesReachTheWholeRow();
    void decorationComesFromTheIconRole();
    void rowsStayRightThroughEdits_data();
    void rowsStayRightThroughEdits();
};

void TestTreeNodeModel::modelsFollowEveryStructureChange()
{
    RecordingModule module(QStringLiteral("M"));
    // On the heap because the test ends by deleting the root while the models, proxies and views
    // are still attached to it.
    auto *root = new TwoColumnElement(module, QStringLiteral("root"));
    TreeNodeModel model;
    model.setRootNode(root);
    // One leading column is hidden, so column 0 of this proxy is column 1 of the source and its
    // rows read "a.1". The proxy built with 0 below hides nothing and has to render exactly like
    // the model.
    ElementsWidgetProxyModel proxy(1);
    proxy.setSourceModel(&model);
    // Leading columns hidden: the lists are flat, only the first level shows (Qt trees keep
    // children in column 0).
    ElementsWidgetProxyModel treeProxy(0);
    treeProxy.setSourceModel(&model);
    TreeNodeModel subtreeModel;
    // The testers check the model contract whenever a model signals a change. In QtTest mode a
    // violation is recorded as a test failure but does not leave this function, which is why the
    // step loop asks for currentTestFailed().
    QAbstractItemModelTester treeProxyTester(
        &treeProxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester modelTester(&model,
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester proxyTester(&proxy,
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester subtreeTester(&subtreeModel,
                                           QAbstractItemModelTester::FailureReportingMode::QtTest);
    // A view on top keeps persistent indexes and expanded state, as the console does.
    QTreeView view;
    view.setModel(&treeProxy);
    QTreeView listView;
    listView.setModel(&proxy);
    RecordingPage page(module, QStringLiteral("Recording"));

    auto *a = new TwoColumnElement(module, QStringLiteral("a"));
    auto *a2 = new TwoColumnElement(module, QStringLiteral("a2"));
    auto *s = new TwoColumnElement(module, QStringLiteral("s"));
    // s gets its children before it has a parent, so a later step inserts a whole subtree with a
    // single append.
    s->append(QList<TreeNode *>{new TwoColumnElement(module, QStringLiteral("s1")),
                                new TwoColumnElement(module, QStringLiteral("s2"))});
    // These pointers turn null when their node is destroyed, so the checks after the loop can tell
    // a deleted node from one that was merely detached.
    QPointer<TreeNode> guardedA2(a2);
    QPointer<TreeNode> guardedS(s);
    QPointer<TreeNode> guardedB;

    // One edit and the state expected after it. rows applies to both the model and treeProxy,
    // proxyRows to the proxy without the first column, and subtreeRows to the model rooted at s.
    struct Step
    {
        const char *name;
        std::function<void()> action;
        QString rows;
        QString proxyRows;
        QString subtreeRows;
    };
    // The steps are cumulative: each starts from the tree the one before it left, so inserting,
    // removing or reordering a step changes the expected texts of those that follow.
    const QList<Step> steps = {
        {"append one child", [&]() { root->append(a); }, "a", "a.1", ""},
        {"append a list in one insertion",
         [&]() {
             auto *b = new TwoColumnElement(module, QStringLiteral("b"));
             // The lambdas capture by reference, so the node created here stays reachable for the
             // later steps that append to b and delete it.
             guardedB = b;
             root->append(QList<TreeNode *>{b, new TwoColumnElement(module, QStringLiteral("c"))});
         },
         "a,b,c", "a.1,b.1,c.1", ""},
        {"append grandchildren",
         [&]() {
             a->append(QList<TreeNode *>{new TwoColumnElement(module, QStringLiteral("a1")), a2});
             // Rows that have just arrived are collapsed in the view. Expanding them gives the
             // view state to keep up to date when later steps move or delete those rows.
             view.expandAll();
         },
         "a(a1,a2),b,c", "a.1,b.1,c.1", ""},
        {"append a subtree that roots another model",
         [&]() {
             guardedB->append(s);
             // s is now an inner node of the first model and the root of the second. A root is not
             // a row of its own model, so the second one renders "s1,s2" and not "s(s1,s2)".
             subtreeModel.setRootNode(s);
             view.expandAll();
         },
         "a(a1,a2),b(s(s1,s2)),c", "a.1,b.1,c.1", "s1,s2"},
        {"move a node to another parent", [&]() { root->append(a2); }, "a(a1),b(s(s1,s2)),c,a2",
         "a.1,b.1,c.1,a2.1", "s1,s2"},
        {"bind a page to a node and move it back",
         [&]() {
             // The page is bound while a2 is a child of the root. Appending a2 to a then moves it
             // without an explicit removal, and the binding is checked only after a2 has been
             // deleted with the other children of a.
             page.element = qobject_cast<Element *>(a2);
             a->append(a2);
         },
         "a(a1,a2),b(s(s1,s2)),c", "a.1,b.1,c.1", "s1,s2"},
        {"clear and delete the children of a node", [&]() { a->clearDelete(); }, "a,b(s(s1,s2)),c",
         "a.1,b.1,c.1", "s1,s2"},
        {"delete a row", [&]() { delete root->child(2); }, "a,b(s(s1,s2))", "a.1,b.1", "s1,s2"},
        {"delete a child of the other model's root", [&]() { delete s->child(0); }, "a,b(s(s2))",
         "a.1,b.1", "s2"},
        {"delete a subtree holding the other model's root", [&]() { delete guardedB.data(); }, "a",
         "a.1", ""},
        {"clear an empty node", [&]() { a->clearDelete(); }, "a", "a.1", ""},
    };
    for (const Step &step : steps) {
        step.action();
        // Stops at the first step during which a model tester reported a failure and gives the
        // step's name, which the comparisons below do not print.
        QVERIFY2(!QTest::currentTestFailed(), step.name);
        QCOMPARE(render(model), step.rows);
        QCOMPARE(render(proxy), step.proxyRows);
        QCOMPARE(render(treeProxy), step.rows);
        QCOMPARE(render(subtreeModel), step.subtreeRows);
    }
    // a2 went with a->clearDelete() and s with the deletion of b, so deleting a node has to take
    // its whole subtree along.
    QVERIFY(!guardedA2);
    QVERIFY2(!page.element, "a page bound to a deleted node must lose it");
    QVERIFY(!guardedS);
    // Nobody called setRootNode() again: the model has to drop its root by itself when that node
    // is deleted from outside.
    QCOMPARE(subtreeModel.rootNode(), nullptr);
    QCOMPARE(subtreeModel.rowCount(), 0);

    // Deleting the root itself empties the model.
    delete root;
    QCOMPARE(model.rootNode(), nullptr);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(proxy.rowCount(), 0);
}

void TestTreeNodeModel::emptyRootStillReportsItsColumns()
{
    RecordingModule module(QStringLiteral("M"));
    // Declared after the module it refers to and before the model that shows it. Locals are
    // destroyed in reverse order, so the model goes first, then the root, then the module.
    TwoColumnElement root(module, QStringLiteral("root"));
    TreeNodeModel model;
    // Without a root the model reports a single column. With one it takes the count from the root
    // node, even when there is no row to ask, so the count rises to 2 while rowCount() stays 0.
    QCOMPARE(model.columnCount(), 1);
    model.setRootNode(&root);
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.rowCount(), 0);
    // The root is the only node here, so the header text can come only from its headerData().
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("column 1"));
}

void TestTreeNodeModel::dataChangesReachTheWholeRow()
{
    RecordingModule module(QStringLiteral("M"));
    TwoColumnElement root(module, QStringLiteral("root"));
    auto *row = new TwoColumnElement(module, QStringLiteral("row"));
    auto *other = new TwoColumnElement(module, QStringLiteral("other"));
    root.append(QList<TreeNode *>{row, other});
    TreeNodeModel model;
    model.setRootNode(&root);
    // Created after the rows are in place and the root is set, so it counts only what the edits
    // below emit. The count is cumulative and is never reset.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    row->setTitle(QStringLiteral("renamed"));
    QCOMPARE(changed.count(), 1);
    // Arguments 0 and 1 of the signal are the top left and bottom right index. One title change
    // has to give one signal from column 0 to column 1, because the second column's text is
    // derived from the title.
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(0, 0));
    QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(0, 1));

    // Both children are reported by one signal covering the rectangle from (0, 0) to (1, 1), not
    // by one signal per row, so the count goes from 1 to 2.
    root.emitNodeChildsDataChanged();
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(1).at(0).toModelIndex(), model.index(0, 0));
    QCOMPARE(changed.at(1).at(1).toModelIndex(), model.index(1, 1));

    // A node outside the model's subtree changes nothing here.
    TwoColumnElement outside(module, QStringLiteral("outside"));
    outside.setTitle(QStringLiteral("moved"));
    QCOMPARE(changed.count(), 2);
}

void TestTreeNodeModel::decorationComesFromTheIconRole()
{
    // Answers the icon role and the decoration role with different texts, so the result shows
    // which of the two the model asked the node for. A view asks for Qt::DecorationRole, and the
    // model has to answer with the node's ElementIconRole.
    class IconElement : public Element
    {
    public:
        explicit IconElement(Module &module)
            : Element(module, Module::isAdministratorHierarchy)
        {}
        QVariant data(int column, int role) const override
        {
            if (column == 0 && role == ElementIconRole)
                return QStringLiteral("icon");
            if (column == 0 && role == Qt::DecorationRole)
                return QStringLiteral("decoration");
            return Element::data(column, role);
        }
    };
    RecordingModule module(QStringLiteral("M"));
    TwoColumnElement root(module, QStringLiteral("root"));
    root.append(new IconElement(module));
    TreeNodeModel model;
    model.setRootNode(&root);
    QCOMPARE(model.index(0, 0).data(Qt::DecorationRole).toString(), QStringLiteral("icon"));
}

void TestTreeNodeModel::rowsStayRightThroughEdits_data()
{
    // An edit is a verb followed by node names, separated by single spaces. "none" matches no verb
    // and leaves the first five rows as appended. The children column holds the names expected
    // under the root afterwards, in order.
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QStringList>("children");
    QTest::newRow("appended rows") << "none" << QStringList{"a", "b", "c", "d", "e"};
    QTest::newRow("a middle row deleted") << "delete c" << QStringList{"a", "b", "d", "e"};
    QTest::newRow("the first row deleted") << "delete a" << QStringList{"b", "c", "d", "e"};
    QTest::newRow("a row moved to the end by a second append")
        << "append b" << QStringList{"a", "c", "d", "e", "b"};
    QTest::newRow("a row given twice in one append is taken once")
        << "append f f" << QStringList{"a", "b", "c", "d", "e", "f"};
    QTest::newRow("a row moved under another parent")
        << "move d" << QStringList{"a", "b", "c", "e"};
}

void TestTreeNodeModel::rowsStayRightThroughEdits()
{
    QFETCH(QString, edit);
    QFETCH(QStringList, children);
    TreeNode root;
    TreeNode other;
    // Finds a node by the name used in the data rows. An entry is taken out when its node is
    // deleted, so the hash never holds a dangling pointer.
    QHash<QString, TreeNode *> nodes;
    QList<TreeNode *> first;
    for (const char *name : {"a", "b", "c", "d", "e", "f"}) {
        auto *node = new TreeNode;
        node->setObjectName(QLatin1String(name));
        nodes.insert(QLatin1String(name), node);
        // f is created but kept out of the first append, so one data row can add a node that has
        // no parent yet.
        if (qstrcmp(name, "f") != 0)
            first.append(node);
    }
    root.append(first);
    const QStringList words = edit.split(QLatin1Char(' '));
    if (words.first() == QLatin1String("delete")) {
        delete nodes.take(words.at(1));
    } else if (words.first() == QLatin1String("append")) {
        QList<TreeNode *> again;
        // "append f f" puts the same pointer into the list twice, and the root must still end up
        // with a single f. "append b" passes a node that is already a child and must move to the
        // end.
        for (const QString &name : words.mid(1))
            again.append(nodes.value(name));
        root.append(again);
    } else if (words.first() == QLatin1String("move")) {
        other.append(nodes.value(words.at(1)));
    }
    // Only the "append f f" row gives f a parent, which then deletes it. In the other rows nothing
    // owns f, so it is deleted here. The lookup relies on no data row deleting f.
    if (!nodes.value(QStringLiteral("f"))->parentNode())
        delete nodes.take(QStringLiteral("f"));
    QStringList names;
    for (int row = 0; row < root.childCount(); ++row) {
        TreeNode *child = root.child(row);
        names.append(child->objectName());
        // Compares the row a node reports with its real position, which exposes row numbers left
        // over from before an edit. After "delete c", d has to report 2 instead of 3.
        QCOMPARE(child->row(), row);
        QCOMPARE(child->parentNode(), &root);
    }
    QCOMPARE(names, children);
    // Runs only for "move d", where d was row 3 under the root and has to be row 0 under its new
    // parent. The fixed 0 holds because no edit moves more than one node there.
    for (TreeNode *child : other.childNodes())
        QCOMPARE(child->row(), 0);
}

// The class with Q_OBJECT is defined in this .cpp and not in a header, so its moc output has to be
// included here as well.
OVK_TEST_MAIN(TestTreeNodeModel)
#include "tst_treenodemodel.moc"
