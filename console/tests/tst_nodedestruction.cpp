// Elements destroyed under the pages that show them: pages are unbound, nothing is used stale.
#include "consolecontroller.h"
#include "consolehost.h"
#include "consoleoptions.h"
#include "elementlookup.h"

#include <ovk/element.h>
#include <ovk/module.h>
#include <ovk/plugin.h>
#include <ovk/supplementelementselementwidget.h>
#include <ovk/taskobserver.h>
#include <ovk/vieweditelementwidget.h>
#include <ovktest/systemrootfixture.h>
#include <ovktest/testmain.h>

#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>

#include <memory>

// Deletes an element, a branch or a whole plugin while pages are still bound to it, then checks
// that the pages let go and that the controller moves to a node that is left. Host and controller
// are built directly, without a session or a main window. Each data row says what is shown, what
// else is bound, what is deleted and which node has to be current afterwards. The QPointers in the
// case distinguish a page that was deleted from one that was only unbound.
class TestNodeDestruction : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void destroyedUnderItsPages_data();
    void destroyedUnderItsPages();

private:
    // Declared in order of dependence: the host runs on the root and the controller points to the
    // host. They have to go in the reverse order, as cleanup does.
    std::unique_ptr<SystemRootFixture> m_root;
    std::unique_ptr<ConsoleHost> m_host;
    std::unique_ptr<ConsoleController> m_controller;
};

void TestNodeDestruction::init()
{
    m_root.reset(new SystemRootFixture);
    QVERIFY(m_root->copyTree(QStringLiteral(OVK_FIXTURE_DIR "/root")));
    Module::setAdministratorOverride(1);
    ConsoleOptions options;
    QString message;
    // Asks for synchronous tasks, so that no worker is busy with an element at the moment it is
    // deleted.
    QVERIFY2(ConsoleOptions::parse({QStringLiteral("ovk-console"), QStringLiteral("--system-root"),
                                    m_root->root(), QStringLiteral("--plugin-dir"),
                                    QStringLiteral(OVK_FIXTURE_PLUGIN_DIR),
                                    QStringLiteral("--synchronous")},
                                   &options, &message),
             qPrintable(message));
    m_host.reset(new ConsoleHost);
    QVERIFY(m_host->start(options));
    m_controller.reset(new ConsoleController(m_host.get()));
    // There is no main window to size and show the page area, so it is done here. A list asks for
    // its rows only once its view is laid out.
    m_controller->pageArea()->resize(600, 400);
    m_controller->pageArea()->show();
}

// Goes through init backwards: the controller is closed and deleted while its host is alive, the
// host is torn down before it is deleted, and the root goes last. The null checks cover a host or
// controller that was never created.
void TestNodeDestruction::cleanup()
{
    if (m_controller)
        m_controller->prepareClose(nullptr);
    m_controller.reset();
    if (m_host)
        m_host->teardown();
    m_host.reset();
    m_root.reset();
    Module::setAdministratorOverride(-1);
}

// The expected node is the closest one left above what was deleted: row1 falls back to
// FixtureRows, FixtureRows to FixtureBranch, and the branch or the plugin to LocalComputer. The
// word "plugin" is not an element's id; the case tests for it.
void TestNodeDestruction::destroyedUnderItsPages_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("alsoBound");
    QTest::addColumn<QString>("destroyed");
    QTest::addColumn<QString>("currentAfter");
    QTest::newRow("a container goes under its shown list page")
        << "FixtureRows" << QString() << "FixtureRows"
        << "FixtureBranch";
    QTest::newRow("a row goes under its bound editor")
        << "FixtureRow/row1" << QString() << "FixtureRow/row1"
        << "FixtureRows";
    QTest::newRow("a plugin's branch goes under its list page and a bound editor")
        << "FixtureRows"
        << "FixtureRow/row2"
        << "FixtureBranch"
        << "LocalComputer";
    QTest::newRow("a plugin goes with its pages shown") << "FixtureRows"
                                                        << "FixtureRow/row2"
                                                        << "plugin"
                                                        << "LocalComputer";
}

void TestNodeDestruction::destroyedUnderItsPages()
{
    QFETCH(QString, shown);
    QFETCH(QString, alsoBound);
    QFETCH(QString, destroyed);
    QFETCH(QString, currentAfter);

    // The rows come with the first showing of their list.
    Element *rows = findElement(m_host.get(), QStringLiteral("FixtureRows"));
    QVERIFY(rows);
    QVERIFY(m_controller->select(rows));
    QTRY_VERIFY(rows->childCount() > 0);
    // Looked up after the rows have arrived, since FixtureRow/row1 cannot be found before.
    Element *shownElement = findElement(m_host.get(), shown);
    QVERIFY2(shownElement, qPrintable(shown));
    QVERIFY(m_controller->select(shownElement));
    // Becomes null by itself when the page is deleted, which the two branches below rely on.
    QPointer<ElementWidget> shownPage = m_controller->currentPage();
    QVERIFY(shownPage);
    QCOMPARE(shownPage->element.data(), shownElement);

    // A second page bound at the same time, as a plugin may keep one.
    QPointer<ViewEditElementWidget> boundPage;
    if (!alsoBound.isEmpty()) {
        Element *row = findElement(m_host.get(), alsoBound);
        QVERIFY(row);
        // The row hands out its editor, and the test binds it by setting element and role itself.
        // The controller takes no part in this, so the unbinding cannot depend on the page being
        // current.
        boundPage
            = qobject_cast<ViewEditElementWidget *>(row->elementWidget(ViewEditElementWidgetRole));
        QVERIFY(boundPage);
        boundPage->element = row;
        boundPage->role = ViewEditElementWidgetRole;
    }

    if (destroyed == QLatin1String("plugin")) {
        // The plugin's modules delete their elements and pages.
        const QList<LoadedPlugin> plugins = m_host->plugins();
        QVERIFY(!plugins.isEmpty());
        // Deleted without telling host or controller first, so both have to cope with the loss on
        // their own. Here the pages go too, unlike in the other branch.
        delete plugins.first().plugin.data();
        QVERIFY(!shownPage);
        QVERIFY(!boundPage);
    } else {
        Element *doomed = findElement(m_host.get(), destroyed);
        QVERIFY(doomed);
        // In the third row only FixtureBranch is deleted, yet the pages bound to FixtureRows and
        // row2 have to be unbound as well: the nodes below go with it.
        delete doomed;
        // The page outlives its element but may keep neither the pointer nor the role.
        QVERIFY(shownPage);
        QCOMPARE(shownPage->element.data(), nullptr);
        QCOMPARE(shownPage->role, NoElementWidgetRole);
        if (boundPage) {
            QCOMPARE(boundPage->element.data(), nullptr);
            QCOMPARE(boundPage->role, NoElementWidgetRole);
        }
        // Without an element, Delete and Open have nothing to act on. The cast gives null for a
        // page that is not a list, and the check is then left out.
        if (auto *list = qobject_cast<SupplementElementsElementWidget *>(shownPage.data())) {
            QVERIFY(!list->deleteButton()->isEnabled());
            QVERIFY(!list->openButton()->isEnabled());
        }
    }
    // The console shows what is left.
    QTRY_VERIFY(m_controller->currentNode());
    QCOMPARE(m_controller->currentNode()->id(), currentAfter);
    // One more selection shows that the controller still works after the loss.
    QVERIFY(m_controller->select(m_host->localComputer()));
}

OVK_TEST_MAIN(TestNodeDestruction)
#include "tst_nodedestruction.moc"
