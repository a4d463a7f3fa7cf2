// The choice dialog: accepted columns, double-click acceptance, rows replaced while open.
#include <ovk/element.h>
#include <ovk/elementswidgetproxymodel.h>
#include <ovk/elementtreeview.h>
#include <ovk/singlechoicedialog.h>
#include <ovk/treenodemodel.h>
#include <ovktest/modalresponder.h>
#include <ovktest/recording.h>
#include <ovktest/testmain.h>

#include <QHeaderView>
#include <QPointer>

namespace {

// A templates-like container: tree column, name, four day counts and an expiry date.
class TemplatesContainer : public ContainerElement
{
public:
    explicit TemplatesContainer(Module &module)
        : ContainerElement(module, Module::isAdministratorHierarchy)
    {}
    // Kept equal to TemplateRow's count, so sections 0 to 6 exist for the container and its rows
    // alike.
    int columnCount() const override { return 7; }
};

class TemplateRow : public OrdinaryElement
{
public:
    TemplateRow(Module &module, const QString &name)
        : OrdinaryElement(module, Module::isAdministratorHierarchy)
    {
        setTitle(name);
    }
    int columnCount() const override { return 7; }
    // Makes each cell's text unique: column 5 of the row "second" shows "second/5". Other roles go
    // to the base class.
    QVariant data(int column, int role) const override
    {
        if (role == Qt::DisplayRole)
            return QStringLiteral("%1/%2").arg(title()).arg(column);
        return OrdinaryElement::data(column, role);
    }
};

// The rows are created on the heap without an owner; callers pass them straight to
// container.append().
QList<TreeNode *> makeRows(Module &module, const QStringList &names)
{
    QList<TreeNode *> rows;
    for (const QString &name : names)
        rows.append(new TemplateRow(module, name));
    return rows;
}

} // namespace

// Fills a dialog from a container of rows and checks which columns it shows, which double-clicks
// accept it and what it returns as the chosen node. The container is the model's root and is
// declared before the dialog, so it outlives it.
class TestSingleChoiceDialog : public QObject
{
    Q_OBJECT
private slots:
    void modelIsATreeNodeModel();
    void acceptedColumnsAreShown();
    void doubleClickAccepts_data();
    void doubleClickAccepts();
    void rowsReplacedWhileOpenLeaveNoChoice();
};

// The tests below use this cast without a null check. Qt Test runs the slots in the order of
// declaration, so a wrong model type is reported here first.
void TestSingleChoiceDialog::modelIsATreeNodeModel()
{
    SingleChoiceDialog dialog;
    QVERIFY(qobject_cast<TreeNodeModel *>(dialog.model()));
}

void TestSingleChoiceDialog::acceptedColumnsAreShown()
{
    RecordingModule module(QStringLiteral("M"));
    TemplatesContainer container(module);
    container.append(makeRows(module, {QStringLiteral("short"), QStringLiteral("long")}));
    SingleChoiceDialog dialog;
    // Columns set before the root exists, as the editors do.
    dialog.setAcceptColumns({1, 2, 3, 4, 5});
    qobject_cast<TreeNodeModel *>(dialog.model())->setRootNode(&container);
    QList<int> shown;
    // Sections 0 and 6 must be hidden. The dialog has to remember the list and apply it when the
    // root brings its seven columns.
    for (int section = 0; section < 7; ++section) {
        if (!dialog.treeView()->header()->isSectionHidden(section))
            shown.append(section);
    }
    QCOMPARE(shown, (QList<int>{1, 2, 3, 4, 5}));
}

void TestSingleChoiceDialog::doubleClickAccepts_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("a double-click on the name accepts") << 1 << true;
    QTest::newRow("a double-click on a day count accepts") << 5 << true;
    QTest::newRow("a double-click on the expiry date does not") << 6 << false;
    QTest::newRow("a double-click on the tree column does not") << 0 << false;
}

void TestSingleChoiceDialog::doubleClickAccepts()
{
    QFETCH(int, column);
    QFETCH(bool, accepted);
    RecordingModule module(QStringLiteral("M"));
    TemplatesContainer container(module);
    container.append(makeRows(module, {QStringLiteral("first"), QStringLiteral("second")}));
    SingleChoiceDialog dialog;
    dialog.setAcceptColumns({1, 2, 3, 4, 5});
    qobject_cast<TreeNodeModel *>(dialog.model())->setRootNode(&container);
    dialog.resize(900, 300);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    ElementTreeView *view = dialog.treeView();
    // Row 1 is "second", so a dialog that simply returned its first row would fail the check at
    // the end.
    const QModelIndex index = view->model()->index(1, column);
    if (!view->header()->isSectionHidden(column)) {
        // The cell must be inside the viewport, or its centre would be no place to click.
        view->scrollTo(index);
        const QPoint centre = view->visualRect(index).center();
        // Qt's item views emit doubleClicked for a cell that was pressed before, and this click
        // provides that press.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
    } else {
        // A hidden column has no cell to hit, so the signal is emitted by hand to reach the
        // dialog's own column check.
        emit view->doubleClicked(index);
    }
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    // A refused double-click must also leave the dialog open, which result() alone does not show:
    // a rejected dialog is not Accepted either.
    QCOMPARE(!dialog.isVisible(), accepted);
    if (accepted)
        QCOMPARE(dialog.choosenTreeNode(), container.child(1));
}

void TestSingleChoiceDialog::rowsReplacedWhileOpenLeaveNoChoice()
{
    RecordingModule module(QStringLiteral("M"));
    TemplatesContainer container(module);
    container.append(makeRows(module, {QStringLiteral("old")}));
    SingleChoiceDialog dialog;
    qobject_cast<TreeNodeModel *>(dialog.model())->setRootNode(&container);
    dialog.selectNode(container.child(0));
    QCOMPARE(dialog.choosenTreeNode(), container.child(0));

    ModalResponder responder;
    // Starts as a real node, so the null found later proves that the lambda ran and stored it.
    TreeNode *chosenWhileOpen = container.child(0);
    responder.respondWith([&](QWidget *widget) {
        // The list task replaces the rows while the dialog is open.
        container.clearDelete();
        container.append(makeRows(module, {QStringLiteral("new")}));
        // The chosen node has just been deleted, so a pointer kept by the dialog would dangle. The
        // new row must not be taken as a substitute.
        chosenWhileOpen = dialog.choosenTreeNode();
        static_cast<QDialog *>(widget)->accept();
    });
    // Accepted does not imply a choice: code that uses the dialog has to check choosenTreeNode()
    // for null after exec() as well.
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(chosenWhileOpen, nullptr);
    QCOMPARE(dialog.choosenTreeNode(), nullptr);

    // A preselection of a node outside the dialog's rows chooses nothing.
    TemplateRow stray(module, QStringLiteral("stray"));
    dialog.selectNode(&stray);
    QCOMPARE(dialog.choosenTreeNode(), nullptr);
}

OVK_TEST_MAIN(TestSingleChoiceDialog)
#include "tst_singlechoicedialog.moc"
