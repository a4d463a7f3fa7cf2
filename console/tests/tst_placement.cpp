// Placement of plugin modules and elements under the host tree.
#include "consolehost.h"

#include <ovk/element.h>
#include <ovk/module.h>
#include <ovk/plugin.h>
#include <ovktest/systemrootfixture.h>
#include <ovktest/testmain.h>

namespace {

// "Id<ParentModule@level: Element<Parent@level, ...": one module per string.
Plugin *pluginFromDescription(const QStringList &modules)
{
    // One string becomes one module. "P<LocalComputerModule@2: A<LocalComputer@2, B<A@3" gives
    // module P with parent id LocalComputerModule and level 2, holding element A at level 2 under
    // LocalComputer and element B at level 3 under A. Nothing is checked here, so rows can
    // describe missing parents and wrong levels freely.
    auto *plugin = new Plugin;
    for (const QString &entry : modules) {
        // The first colon ends the module part; everything after it is the element list.
        const QString head = entry.section(QLatin1Char(':'), 0, 0).trimmed();
        const QString body = entry.section(QLatin1Char(':'), 1).trimmed();
        auto *module = new Module(head.section(QLatin1Char('<'), 0, 0), plugin);
        // The parent id is the text between "<" and "@". The level below is what follows "@", and
        // a missing or unreadable number becomes 0.
        module->parentId = head.section(QLatin1Char('<'), 1).section(QLatin1Char('@'), 0, 0);
        module->level = head.section(QLatin1Char('@'), 1).toInt();
        // Empty parts are dropped, so a module with nothing after its colon gets no elements and a
        // trailing comma adds none.
        const QStringList elements = body.split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString &elementEntry : elements) {
            auto *element = new Element(*module, Module::isAdministratorHierarchy);
            const QString text = elementEntry.trimmed();
            element->setId(text.section(QLatin1Char('<'), 0, 0));
            element->setParentId(text.section(QLatin1Char('<'), 1).section(QLatin1Char('@'), 0, 0));
            element->setLevel(text.section(QLatin1Char('@'), 1).toInt());
            module->elementNodes().append(element);
        }
        // Modules keep the order of the strings. The rows rely on it, for example to name a child
        // module before its parent module.
        plugin->modules.append(module);
    }
    return plugin;
}

// Plugin elements in pre-order of the whole tree, as "parent>id@level".
QStringList placedElements(const TreeNode *node)
{
    // Pre-order means that a child's own line comes before the lines of its subtree, and siblings
    // keep the order of childNodes(). The result therefore shows the final tree, not the order in
    // which elements were placed.
    QStringList result;
    for (const TreeNode *child : node->childNodes()) {
        // The cast gives null for tree nodes that are not elements. Those, and elements of host
        // modules, get no line of their own but are still searched below.
        const auto *element = qobject_cast<const Element *>(child);
        if (element && element->module() && !element->module()->isHostModule())
            result.append(
                QStringLiteral("%1>%2@%3").arg(node->id(), child->id()).arg(child->level()));
        // This stays outside the condition: plugin elements hang under host nodes, so stopping at
        // a host node would hide them.
        result.append(placedElements(child));
    }
    return result;
}

} // namespace

// Checks the host tree alone first, then the tree with one described plugin added. The data rows
// pair each description with the placement and the log lines expected from it.
class TestPlacement : public QObject
{
    Q_OBJECT
private slots:
    void hostTree();
    void elementsFindTheirParents_data();
    void elementsFindTheirParents();
};

void TestPlacement::hostTree()
{
    // The account files are written before the tree is built, as alice and staff in the expected
    // dump come from them.
    SystemRootFixture root;
    root.writeFile(QStringLiteral("/etc/passwd"), "alice:x:1000:1000::/home/alice:/bin/sh\n");
    root.writeFile(QStringLiteral("/etc/group"), "staff:x:50:\n");
    ConsoleHost host;
    host.buildHostTree();
    QCOMPARE(
        host.dumpTree(),
        QStringLiteral("LocalComputer [LocalComputer] \"Local computer\" level 1\n"
                       "  LocalUsers [LocalUsers] \"Users\" level 2\n"
                       "    LocalUser/alice [LocalUser] \"alice\" level 3\n"
                       "  LocalGroups [LocalGroups] \"Groups\" level 2\n"
                       "    LocalGroup/staff [LocalGroup] \"staff\" level 3\n"
                       "  LocalPolicyAccount [LocalPolicyAccount] \"Account policies\" level 2\n"
                       "  LocalSecurity [LocalSecurity] \"Security\" level 2\n"));
    QStringList modules;
    // Each module is printed in the notation of the descriptions. The top module has no parent id,
    // so it reads "LocalComputerModule<@1".
    for (Module *module : host.hostModules())
        modules.append(
            QStringLiteral("%1<%2@%3").arg(module->id(), module->parentId).arg(module->level));
    QCOMPARE(modules,
             (QStringList{"LocalComputerModule<@1", "LocalUserModule<LocalComputerModule@2",
                          "LocalGroupModule<LocalComputerModule@2"}));
    // Host modules can be looked up by id as well; index 1 is the second entry of the list
    // compared above.
    QCOMPARE(Module::findModule(QStringLiteral("LocalUserModule")), host.hostModules().at(1));
    // The number is the third field of alice's passwd line.
    QCOMPARE(host.localUsers()->child(0)->data(0, Qt::ToolTipRole).toString(),
             QStringLiteral("uid 1000"));
}

void TestPlacement::elementsFindTheirParents_data()
{
    // Each row below feeds these columns in this order: module descriptions, expected placement,
    // expected log.
    QTest::addColumn<QStringList>("modules");
    QTest::addColumn<QStringList>("placed");
    QTest::addColumn<QStringList>("log");

    // Y comes first in the result although X is listed first: LocalSecurity is an older child of
    // LocalComputer, so its subtree is walked before X and Z. Every level is one more than the
    // parent's, hence the empty log.
    QTest::newRow("elements under host nodes keep module and list order")
        << QStringList{"P1<LocalComputerModule@2: X<LocalComputer@2, Y<LocalSecurity@3",
                       "P2<LocalComputerModule@2: Z<LocalComputer@2"}
        << QStringList{"LocalSecurity>Y@3", "LocalComputer>X@2", "LocalComputer>Z@2"}
        << QStringList();
    QTest::newRow("an element under its own earlier element")
        << QStringList{"P<LocalComputerModule@2: A<LocalComputer@2, B<A@3, C<B@4"}
        << QStringList{"LocalComputer>A@2", "A>B@3", "B>C@4"} << QStringList();
    // C is listed before its parent D, so placement may not depend on list order within a module.
    QTest::newRow("an element under its own later element")
        << QStringList{"P<LocalComputerModule@2: C<D@3, D<LocalComputer@2"}
        << QStringList{"LocalComputer>D@2", "D>C@3"} << QStringList();
    // A has to wait until the second module's B is in the tree; B then sits at level 3 and A at 4.
    QTest::newRow("an element under a later module's element is placed in a later pass")
        << QStringList{"P1<LocalComputerModule@2: A<B@4",
                       "P2<LocalComputerModule@2: B<LocalSecurity@3"}
        << QStringList{"LocalSecurity>B@3", "B>A@4"} << QStringList();
    // One lost element does not hold back its neighbour B.
    QTest::newRow("a missing parent is logged and the element not shown")
        << QStringList{"P<LocalComputerModule@2: A<Nowhere@2, B<LocalComputer@2"}
        << QStringList{"LocalComputer>B@2"}
        << QStringList{"Element A: parent \"Nowhere\" not found; not shown"};
    // LocalComputer has level 1, so 2 would fit. The element keeps the level it was given, 5, and
    // only the log tells of the mismatch.
    QTest::newRow("a wrong element level is logged and the element placed")
        << QStringList{"P<LocalComputerModule@2: A<LocalComputer@5"}
        << QStringList{"LocalComputer>A@5"}
        << QStringList{"Element A: level 5 under LocalComputer of level 1"};
    // A's own parent exists, yet A stays out because its module found no parent.
    QTest::newRow("a module under a missing module keeps its elements out")
        << QStringList{"P<Missing@2: A<LocalComputer@2"} << QStringList()
        << QStringList{
               "Module P: parent module \"Missing\" not found; its elements are not placed"};
    // The module's level is wrong but A fits, with level 3 under LocalUsers of level 2, so there
    // is one log line and A is placed.
    QTest::newRow("a module of a wrong level is logged only")
        << QStringList{"P<LocalUserModule@2: A<LocalUsers@3"} << QStringList{"LocalUsers>A@3"}
        << QStringList{"Module P: level 2 under LocalUserModule of level 2"};
    // P2 comes before P1, its parent module, and both are still placed without a log line.
    QTest::newRow("a module under another plugin module")
        << QStringList{"P2<P1@3: B<A@3", "P1<LocalComputerModule@2: A<LocalComputer@2"}
        << QStringList{"LocalComputer>A@2", "A>B@3"} << QStringList();
    // The first module P wins; the second is left out together with its element B.
    QTest::newRow("a module id already in use is placed once")
        << QStringList{"P<LocalComputerModule@2: A<LocalComputer@2",
                       "P<LocalComputerModule@2: B<LocalComputer@2"}
        << QStringList{"LocalComputer>A@2"}
        << QStringList{"Module P: the id is already in use; not placed"};
    QTest::newRow("a plugin module may not take a host module's id")
        << QStringList{"LocalUserModule<LocalComputerModule@2: A<LocalComputer@2"} << QStringList()
        << QStringList{"Module LocalUserModule: the id is already in use; not placed"};
}

void TestPlacement::elementsFindTheirParents()
{
    QFETCH(QStringList, modules);
    QFETCH(QStringList, placed);
    QFETCH(QStringList, log);
    SystemRootFixture root;
    root.writeFile(QStringLiteral("/etc/passwd"), "alice:x:1000:1000::/home/alice:/bin/sh\n");
    root.writeFile(QStringLiteral("/etc/group"), "staff:x:50:\n");
    ConsoleHost host;
    host.buildHostTree();
    // The plugin goes in after the host tree is built and before place(), which puts its elements
    // under the host's nodes.
    host.addPlugin(pluginFromDescription(modules), QStringLiteral("test"));
    host.place();
    QCOMPARE(placedElements(host.root()), placed);
    QCOMPARE(host.log(), log);
    host.teardown();
    // After teardown a plugin module can no longer be found by its id, so a row leaves no P behind
    // for the next one.
    QCOMPARE(Module::findModule(QStringLiteral("P")), nullptr);
}

OVK_TEST_MAIN(TestPlacement)
#include "tst_placement.moc"
