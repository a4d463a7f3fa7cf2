// Tests the users and groups list pages: stored filters, device chooser, warning and reads.
#include "abstractelement.h"
#include "consolecontroller.h"
#include "consolehost.h"
#include "devicesrecord.h"
#include "groupdata.h"
#include "groupqelement.h"
#include "groupselement.h"
#include "groupswidget.h"
#include "quotactlfake.h"
#include "quotageneralmodule.h"
#include "quotasystemtree.h"
#include "userdata.h"
#include "userelement.h"
#include "userselement.h"
#include "userswidget.h"

#include <ovk/elementdata.h>
#include <ovk/elementswidgetproxymodel.h>
#include <ovk/elementtreeview.h>
#include <ovk/plugin.h>
#include <ovk/treenodemodel.h>
#include <ovk/vieweditelementwidget.h>
#include <ovktest/recording.h>
#include <ovktest/testmain.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>

#include <memory>

namespace {

// Tests the list pages at three depths: a page over a recording module, a page made by the real
// general module over a fake quota kernel, and the page inside a console host. In the first kind a
// test binds a container to the page, calls read() to connect the tree, and hands over the devices
// as a "devices" record through performOperation(), so no list task has to run. That order counts,
// because read() looks at the element and role already set, and the rows learn the chosen device
// when the devices arrive. The hidden columns live in QSettings, which init() empties so that no
// test sees the choices of another.
const QString sda = QStringLiteral("/dev/sda1");
const QString sdb = QStringLiteral("/dev/sdb1");
// Serves deviceRefill() alone; the sample quota system does not list this device.
const QString sdc = QStringLiteral("/dev/sdc1");

// Quota of the page's kind is on per device as given.
UserData *userRecord(const QString &name, int id, const QMap<QString, bool> &quotaOn)
{
    auto *record = new UserData;
    record->name = name;
    record->id = id;
    for (auto it = quotaOn.cbegin(); it != quotaOn.cend(); ++it) {
        DeviceQuota quota;
        quota.device = it.key();
        // The flag sets the state of the device and that of the entry alike. {sdb, false} thus
        // gives a device that the record knows with quota off, whereas a device left out of the
        // map has no entry at all.
        quota.deviceQuotaOn = it.value();
        quota.quotaOn = it.value();
        record->devices.insert(it.key(), quota);
    }
    return record;
}

// Settings key of one filter item: item 5 of the users page is stored under
// filtersForQuota/QuotaUsersElement5. Type and number follow each other without a separator.
QString key(const QString &type, int item)
{
    return QStringLiteral("filtersForQuota/%1%2").arg(type).arg(item);
}

// The quota branch's own module and users page over the sample quota system: user quota on
// for /dev/sdb1 only, alice with a soft block limit of 2560 blocks there.
struct SampleQuotaSystem
{
    SampleQuotaSystem()
    {
        // The second argument is the quota type; 0 is user quota in the Linux quota interface.
        kernel.setQuotaOn(sdb, 0);
        if_dqblk limits{};
        // Linux counts block limits in units of 1024 bytes, so 2560 makes 2.5 MB, the text that
        // listReadFillsTheDevicesOfTheSystem() looks for.
        limits.dqb_bsoftlimit = 2560;
        // Names the fields of the struct that carry a value, here the block limits; the others
        // stay zero from the initialisation.
        limits.dqb_valid = QIF_BLIMITS;
        kernel.setQuota(sdb, 0, 1000, limits);
        users = module.element(QStringLiteral("QuotaUsersElement"));
        // A page of another class gives null here. The constructor cannot fail a test by itself,
        // so showAndRead() reports it.
        page = qobject_cast<UsersWidget *>(
            module.elementWidget(QStringLiteral("QuotaUsersElement")));
    }

    // Shows the page, then reads the rows as the console's refresh or the view's fetch does.
    bool showAndRead()
    {
        // Tells the caller by its result that the set-up is incomplete, so that a QVERIFY in the
        // test function can stop the test.
        if (!tree.isValid() || !users || !page)
            return false;
        page->element = users;
        page->role = ViewEditElementWidgetRole;
        // The first read() binds the tree and asks for nothing, so the rows have to be requested
        // separately by the next call.
        page->read();
        // The tests look at rows and devices as soon as this function returns, so the reading has
        // to be complete when the call comes back.
        users->performOperation(ReadChildrenOperation, nullptr, 0);
        return true;
    }

    // The members are built in this order and destroyed in reverse, so the system tree and the
    // fake kernel exist before the module and outlast it.
    QuotaSystemTree tree;
    QuotactlFake kernel;
    QuotaGeneralModule module{nullptr};
    // Element and page both come from the module and are not deleted by this struct.
    Element *users = nullptr;
    UsersWidget *page = nullptr;
};

// Looks for the name in column 0 and returns the cell of that row in the wanted column; the first
// match wins. Without a match the index is invalid and its data is empty, so a comparison on it
// fails instead of crashing.
QModelIndex rowOf(const QAbstractItemModel *model, const QString &name, int column)
{
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data().toString() == name)
            return model->index(row, column);
    }
    return QModelIndex();
}

} // namespace

// QTest calls init() and cleanup() around each table row, so each starts with empty settings and a
// new module. Pages and containers are locals of the test functions and are gone before cleanup()
// destroys the module they refer to.
class TestUsersGroupsWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pageTexts_data();
    void pageTexts();
    void storedFilters_data();
    void storedFilters();
    void pageNeverShownKeepsStoredFilters();
    void filterItemHidesItsOwnColumn_data();
    void filterItemHidesItsOwnColumn();
    void filterDoubleClickToggles();
    void filtersSurviveRowRebuild();
    void deviceRefill_data();
    void deviceRefill();
    void refillWithoutRecordKeepsDevice();
    void readGating_data();
    void readGating();
    void displayVariantsFilterRows_data();
    void displayVariantsFilterRows();
    void contextMenuIsReportedGlobally();
    void listReadFillsTheDevicesOfTheSystem();
    void doubleClickOpensTheEditorOnTheChosenDevice();
    void consoleDisplayChoiceFiltersRows_data();
    void consoleDisplayChoiceFiltersRows();

private:
    // Finds an inner widget by type and object name. If the page renames a widget, the lookup
    // gives null.
    template<typename T>
    T *child(QWidget *page, const char *name)
    {
        return page->findChild<T *>(QLatin1String(name));
    }
    void bind(ElementWidget *page, Element *element);
    void addRow(Element *container, UserData *record);

    // Takes the place of the real module. Its calls list shows what was asked of it, which
    // readGating() counts.
    std::unique_ptr<RecordingModule> m_module;
};

void TestUsersGroupsWidget::init()
{
    // QSettings outlives the process, so values left by an earlier run would hide columns that a
    // test expects to see.
    QSettings().clear();
    m_module = std::make_unique<RecordingModule>(QStringLiteral("QuotaGeneralModule"));
}

void TestUsersGroupsWidget::cleanup()
{
    m_module.reset();
}

// Sets the role in which read() does its work. In another role read() leaves the tree unbound, so
// a test that wants this has to change the role after this call.
void TestUsersGroupsWidget::bind(ElementWidget *page, Element *element)
{
    page->element = element;
    page->role = ViewEditElementWidgetRole;
}

void TestUsersGroupsWidget::addRow(Element *container, UserData *record)
{
    auto *row = new UserElement(*m_module, Module::isAdministratorHierarchy, record);
    row->setTitle(record->name);
    // The container takes the row in. The tests do not delete rows themselves but empty the
    // container with clearDelete().
    container->append(row);
}

void TestUsersGroupsWidget::pageTexts_data()
{
    QTest::addColumn<bool>("users");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("warning");
    QTest::newRow("the users page")
        << true << "Users" << 900
        << "*To display all information enable quotas for users on this device";
    QTest::newRow("the groups page")
        << false << "Groups" << 600
        << "*To display all information enable quotas for groups on this device";
}

void TestUsersGroupsWidget::pageTexts()
{
    QFETCH(bool, users);
    QFETCH(QString, title);
    QFETCH(int, number);
    QFETCH(QString, warning);
    // Held through the common base class, so that the same checks run on both pages.
    std::unique_ptr<AbstractUsersGroupsWidget> page;
    if (users)
        page = std::make_unique<UsersWidget>(QStringLiteral("QuotaUsersElement"), *m_module,
                                             Module::isAdministratorHierarchy);
    else
        page = std::make_unique<GroupsWidget>(QStringLiteral("QuotaGroupsElement"), *m_module,
                                              Module::isAdministratorHierarchy);
    QCOMPARE(page->windowTitle(), title);
    QCOMPARE(page->widgetNumber, number);
    QCOMPARE(page->attachElementType, ContextOperation::allElementType);
    QCOMPARE(page->objectName(), QStringLiteral("AbstractUsersGroupsWidget"));
    QCOMPARE(page->size(), QSize(400, 300));
    auto *label = child<QLabel>(page.get(), "_warningLabel");
    QCOMPARE(label->text(), warning);
    // isHidden() tells whether the widget itself was hidden. isVisible() would be false for each
    // child here, because the page is never shown.
    QVERIFY(label->isHidden());
    auto *filters = child<QListWidget>(page.get(), "_filtersListWidget");
    QVERIFY(filters->isHidden());
    // One item for each column, numbered 0 to 11. The same numbers end the settings keys.
    QCOMPARE(filters->count(), 12);
    QCOMPARE(filters->item(0)->text(), QStringLiteral("Name"));
    QCOMPARE(filters->item(11)->text(), QStringLiteral("Inodes time to force"));
    for (int i = 0; i < 12; ++i) {
        // Checked means that the column is shown, so with empty settings a page starts with all
        // twelve columns.
        QCOMPARE(filters->item(i)->checkState(), Qt::Checked);
        QCOMPARE(filters->item(i)->data(Qt::UserRole), QVariant(i));
    }
    QCOMPARE(child<QLabel>(page.get(), "label")->text(), QStringLiteral("Device:"));
    QCOMPARE(child<QPushButton>(page.get(), "_filtersPushButton")->text(),
             QStringLiteral("Filters"));
    auto *view = child<ElementTreeView>(page.get(), "_elementTreeView");
    QVERIFY(!view->rootIsDecorated());
    QVERIFY(view->isSortingEnabled());
    // Sorting and filtering happen in this proxy, so the indexes of the view are not those of the
    // tree model below it.
    QVERIFY(qobject_cast<ElementsWidgetProxyModel *>(view->model()));
}

void TestUsersGroupsWidget::storedFilters_data()
{
    QTest::addColumn<QString>("type");
    // storedHidden lists the items stored as false before the page exists. The next column names
    // the one item unchecked by hand after the read, with -1 for none.
    QTest::addColumn<QList<int>>("storedHidden");
    QTest::addColumn<int>("uncheckAfterRead");
    QTest::newRow("nothing stored shows every column")
        << QStringLiteral("QuotaUsersElement") << QList<int>{} << -1;
    QTest::newRow("the users page reads and writes its own keys")
        << QStringLiteral("QuotaUsersElement") << QList<int>{0, 11} << 4;
    QTest::newRow("the groups page reads and writes its own keys")
        << QStringLiteral("QuotaGroupsElement") << QList<int>{3} << 7;
}

void TestUsersGroupsWidget::storedFilters()
{
    QFETCH(QString, type);
    QFETCH(QList<int>, storedHidden);
    QFETCH(int, uncheckAfterRead);
    const QString other = type == QLatin1String("QuotaUsersElement")
                              ? QStringLiteral("QuotaGroupsElement")
                              : QStringLiteral("QuotaUsersElement");
    {
        QSettings settings;
        // A stored false hides the column; a missing key leaves it shown.
        for (int item : qAsConst(storedHidden))
            settings.setValue(key(type, item), false);
        // Decoys: the other page's key, a thirteenth item and a neighbour group.
        settings.setValue(key(other, 2), false);
        // A page that rewrote the whole group or matched keys by their beginning would change
        // these values, and the checks at the end would show it.
        settings.setValue(key(type, 12), QStringLiteral("decoy"));
        settings.setValue(QStringLiteral("filtersForQuotas/%1").arg(type), false);
    }
    std::unique_ptr<AbstractContainerElement> container;
    if (type == QLatin1String("QuotaUsersElement"))
        container = std::make_unique<UsersElement>(*m_module, Module::isAdministratorHierarchy);
    else
        container = std::make_unique<GroupsElement>(*m_module, Module::isAdministratorHierarchy);
    {
        // UsersWidget serves both types here, because the settings keys follow the type string
        // given to the page and not its class.
        UsersWidget page(type, *m_module, Module::isAdministratorHierarchy);
        bind(&page, container.get());
        page.read();
        auto *filters = child<QListWidget>(&page, "_filtersListWidget");
        QHeaderView *header = child<ElementTreeView>(&page, "_elementTreeView")->header();
        QCOMPARE(header->count(), 12);
        for (int i = 0; i < 12; ++i) {
            const bool hidden = storedHidden.contains(i);
            QCOMPARE(filters->item(i)->checkState(), hidden ? Qt::Unchecked : Qt::Checked);
            QCOMPARE(header->isSectionHidden(i), hidden);
        }
        if (uncheckAfterRead >= 0)
            filters->item(uncheckAfterRead)->setCheckState(Qt::Unchecked);
    }
    // Once the page is gone, all twelve keys must be written, even those that were not stored
    // before. With {0, 11} stored and 4 unchecked, keys 0, 4 and 11 hold false and the other nine
    // hold true.
    QSettings settings;
    for (int i = 0; i < 12; ++i) {
        const bool hidden = storedHidden.contains(i) || i == uncheckAfterRead;
        QCOMPARE(settings.value(key(type, i)), QVariant(!hidden));
    }
    QCOMPARE(settings.value(key(other, 2)), QVariant(false));
    // contains() tells a key that was never written from one that holds false. Had the page also
    // saved under the other type, this key would exist.
    QVERIFY(!settings.contains(key(other, 0)));
    QCOMPARE(settings.value(key(type, 12)), QVariant(QStringLiteral("decoy")));
    QCOMPARE(settings.value(QStringLiteral("filtersForQuotas/%1").arg(type)), QVariant(false));
}

void TestUsersGroupsWidget::pageNeverShownKeepsStoredFilters()
{
    QSettings().setValue(key(QStringLiteral("QuotaUsersElement"), 5), false);
    UsersElement container(*m_module, Module::isAdministratorHierarchy);
    {
        UsersWidget page(QStringLiteral("QuotaUsersElement"), *m_module,
                         Module::isAdministratorHierarchy);
        bind(&page, &container);
        // Bound but never shown, and a read for another role.
        page.role = NoElementWidgetRole;
        page.read();
    }
    QSettings settings;
    // The items of a new page are all checked, so a page that saved without having loaded would
    // turn this false into true and would also create the key for item 0.
    QCOMPARE(settings.value(key(QStringLiteral("QuotaUsersElement"), 5)), QVariant(false));
    QVERIFY(!settings.contains(key(QStringLiteral("QuotaUsersElement"), 0)));
}

void TestUsersGroupsWidget::filterItemHidesItsOwnColumn_data()
{
    QTest::addColumn<int>("item");
    QTest::newRow("the name filter hides the name") << 0;
    QTest::newRow("the used blocks filter hides the used blocks") << 2;
    QTest::newRow("the inodes time to force filter hides its own column") << 11;
}

void TestUsersGroupsWidget::filterItemHidesItsOwnColumn()
{
    QFETCH(int, item);
    UsersElement container(*m_module, Module::isAdministratorHierarchy);
    UsersWidget page(QStringLiteral("QuotaUsersElement"), *m_module,
                     Module::isAdministratorHierarchy);
    bind(&page, &container);
    page.read();
    auto *filters = child<QListWidget>(&page, "_filtersListWidget");
    auto *view = child<ElementTreeView>(&page, "_elementTreeView");
    filters->item(item)->setCheckState(Qt::Unchecked);
    int hidden = -1;
    for (int section = 0; section < view->header()->count(); ++section) {
        if (view->header()->isSectionHidden(section)) {
            // Allows one hidden column: at a second one, hidden is no longer -1 and the comparison
            // fails.
            QCOMPARE(hidden, -1);
            hidden = section;
        }
    }
    QVERIFY(hidden >= 0);
    // The texts are compared because matching numbers alone would not prove that the filter hides
    // the column it names.
    QCOMPARE(view->model()->headerData(hidden, Qt::Horizontal).toString(),
             filters->item(item)->text());
    // Only the unchecked state hides a column; a partly checked item shows it again.
    filters->item(item)->setCheckState(Qt::PartiallyChecked);
    QVERIFY(!view->header()->isSectionHidden(hidden));
}

void TestUsersGroupsWidget::filterDoubleClickToggles()
{
    UsersElement container(*m_module, Module::isAdministratorHierarchy);
    UsersWidget page(QStringLiteral("QuotaUsersElement"), *m_module,
                     Module::isAdministratorHierarchy);
    bind(&page, &container);
    page.read();
    auto *filters = child<QListWidget>(&page, "_filtersListWidget");
    QHeaderView *header = child<ElementTreeView>(&page, "_elementTreeView")->header();
    const QModelIndex index = filters->model()->index(3, 0);
    // Called directly with the index of item 3, in place of a real double-click. Each call flips
    // the check state, and the column has to follow.
    page.filterItemDoubleCkicked(index);
    QCOMPARE(filters->item(3)->checkState(), Qt::Unchecked);
    QVERIFY(header->isSectionHidden(3));
    page.filterItemDoubleCkicked(index);
    QCOMPARE(filters->item(3)->checkState(), Qt::Checked);
    QVERIFY(!header->isSectionHidden(3));

    QVERIFY(filters->isHidden());
    page.showHideFiltersWidget();
    QVERIFY(!filters->isHidden());
    page.showHideFiltersWidget();
    QVERIFY(filters->isHidden());
}

void TestUsersGroupsWidget::filtersSurviveRowRebuild()
{
    QSettings().setValue(key(QStringLiteral("QuotaUsersElement"), 6), false);
    UsersElement container(*m_module, Module::isAdministratorHierarchy);
    UsersWidget page(QStringLiteral("QuotaUsersElement"), *m_module,
                     Module::isAdministratorHierarchy);
    bind(&page, &container);
    page.read();
    // Rows come, go and come again, and then the devices arrive. If one of these steps reset the
    // header, the stored column 6 would be visible at the end.
    addRow(&container, userRecord(QStringLiteral("alice"), 1000, {{sda, true}}));
    container.clearDelete();
    addRow(&container, userRecord(QStringLiteral("bob"), 1001, {{sda, true}}));
    ElementData devices;
    devices.insert(QStringLiteral("devices"), QStringList{sda});
    page.performOperation(ReadOperation, &devices, 0);
    QVERIFY(child<ElementTreeView>(&page, "_elementTreeView")->header()->isSectionHidden(6));
}

void TestUsersGroupsWidget::deviceRefill_data()
{
    // The test fills the combo with firstDevices, picks choose, and then refills it with devices.
    // The last two columns tell which device and which warning the refill must leave.
    QTest::addColumn<QStringList>("firstDevices");
    QTest::addColumn<QString>("choose");
    QTest::addColumn<bool>("rowsBeforeRefill");
    QTest::addColumn<QStringList>("devices");
    QTest::addColumn<QString>("device");
    QTest::addColumn<bool>("warning");
    // Quota is on for sda1 and sdc1, off for sdb1.
    QTest::newRow("a refill that still holds the chosen device keeps it")
        << QStringList{sda, sdb} << sdb << true << QStringList{sdc, sdb} << sdb << true;
    // The chosen sdb1 is missing from the new list, so its first entry, sdc1, takes over. Quota is
    // on there, hence no warning.
    QTest::newRow("a refill without the chosen device moves to the first device")
        << QStringList{sda, sdb} << sdb << true << QStringList{sdc, sda} << sdc << false;
    QTest::newRow("the first fill chooses the first device")
        << QStringList{} << QString() << true << QStringList{sda, sdb} << sda << false;
    // The combo's text does not change, yet the rows are new and must learn the device.
    QTest::newRow("new rows under an unchanged device are set to it")
        << QStringList{sdb, sda} << sdb << false << QStringList{sdb, sda} << sdb << true;
    // With no device to choose, the rows are given an empty name and the warning shows, just as
    // for a device with quota off.
    QTest::newRow("an empty list leaves no device and warns")
        << QStringList{sda} << sda << true << QStringList{} << QString() << true;
    // sda1 moves from first to second place and stays chosen, so the choice is kept by name and
    // not by position.
    QTest::newRow("a device with quota on hides the warning")
        << QStringList{sda, sdb} << sda << true << QStringList{sdb, sda, sdc} << sda << false;
}

void TestUsersGroupsWidget::deviceRefill()
{
    QFETCH(QStringList, firstDevices);
    QFETCH(QString, choose);
    QFETCH(bool, rowsBeforeRefill);
    QFETCH(QStringList, devices);
    QFETCH(QString, device);
    QFETCH(bool, warning);
    // Each row knows these three devices, whichever of them the combo lists at the moment.
    const QMap<QString, bool> quotaOn{{sda, true}, {sdb, false}, {sdc, true}};
    UsersElement container(*m_module, Module::isAdministratorHierarchy);
    UsersWidget page(QStringLiteral("QuotaUsersElement"), *m_module,
                     Module::isAdministratorHierarchy);
    bind(&page, &container);
    page.read();
    auto *combo = child<QComboBox>(&page, "_devicesComboBox");
    auto *label = child<QLabel>(&page, "_warningLabel");
    // Without this row, the first fill meets an empty container, and the rows added later are the
    // first to be given a device.
    if (rowsBeforeRefill)
        addRow(&container, userRecord(QStringLiteral("alice"), 1000, quotaOn));
    ElementData first;
    first.insert(QStringLiteral("devices"), firstDevices);
    page.performOperation(ReadOperation, &first, 0);
    combo->setCurrentText(choose);
    // setCurrentText() leaves a combo that is not editable alone when the text is not in its list,
    // so this makes sure that the choice was really made.
    QCOMPARE(combo->currentText(), choose);

    // The list task rebuilds the rows, then hands the devices over.
    container.clearDelete();
    // Both rows are new objects that know nothing of the earlier choice; the refill below has to
    // give them the device.
    addRow(&container, userRecord(QStringLiteral("alice"), 1000, quotaOn));
    addRow(&container, userRecord(QStringLiteral("bob"), 1001, quotaOn));
    ElementData refill;
    refill.insert(QStringLiteral("devices"), devices);
    page.performOperation(ReadOperation, &refill, 0);

    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    QCOMPARE(items, devices);
    QCOMPARE(combo->currentText(), device);
    QCOMPARE(label->isHidden(), !warning);
    // Asks each row and not just the first, since the page has to pass the device on to all of
    // them.
    for (TreeNode *node : container.childNodes())
        QCOMPARE(qobject_cast<AbstractElement *>(node)->deviceForData(), device);
}

void TestUsersGroupsWidget::refillWithoutRecordKeepsDevice()
{
    UsersElement container(*m_module, Module::isAdministratorHierarchy);
    UsersWidget page(QStringLiteral("QuotaUsersElement"), *m_module,
                     Module::isAdministratorHierarchy);
    bind(&page, &container);
    page.read();
    auto *combo = child<QComboBox>(&page, "_devicesComboBox");
    ElementData devices;
    devices.insert(QStringLiteral("devices"), QStringList{sda, sdb});
    page.performOperation(ReadOperation, &devices, 0);
    combo->setCurrentText(sdb);
    // A container without rows warns whatever the device.
    QVERIFY(!child<QLabel>(&page, "_warningLabel")->isHidden());

    // The row arrives after the devices, so it does not know the choice yet. A read without a
    // record must leave the combo alone and still set the row's device and update the warning.
    addRow(&container, userRecord(QStringLiteral("alice"), 1000, {{sdb, true}}));
    page.performOperation(ReadOperation, nullptr, 0);
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->currentText(), sdb);
    QCOMPARE(qobject_cast<AbstractElement *>(container.child(0))->deviceForData(), sdb);
    // The new row has quota on for sdb1, so the warning shown for the empty container goes away.
    QVERIFY(child<QLabel>(&page, "_warningLabel")->isHidden());
}

void TestUsersGroupsWidget::readGating_data()
{
    // Cast to ElementWidgetRole in the test. As the row titles tell, 1 is the view role, 0 a page
    // without it and 2 a create page.
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("container");
    QTest::addColumn<bool>("firstRead");
    QTest::addColumn<bool>("paranoid");
    QTest::addColumn<bool>("fetched");
    QTest::addColumn<int>("requests");
    QTest::newRow("a first showing binds the tree and asks nothing")
        << 1 << true << true << false << false << 0;
    QTest::newRow("a first showing asks nothing even when paranoid")
        << 1 << true << true << true << false << 0;
    QTest::newRow("a later showing of an unfetched container asks for its children")
        << 1 << true << false << false << false << 1;
    QTest::newRow("a later showing of a fetched container asks nothing")
        << 1 << true << false << false << true << 0;
    // The paranoid flag outweighs what was already fetched: the same showing without it, one row
    // above, asks nothing.
    QTest::newRow("a later paranoid showing of a fetched container asks again")
        << 1 << true << false << true << true << 1;
    QTest::newRow("a page without the view role ignores the read")
        << 0 << true << false << true << false << 0;
    QTest::newRow("a create page ignores the read") << 2 << true << false << true << false << 0;
    QTest::newRow("an element without the read children operation is ignored")
        << 1 << false << false << true << false << 0;
}

void TestUsersGroupsWidget::readGating()
{
    QFETCH(int, role);
    QFETCH(bool, container);
    QFETCH(bool, firstRead);
    QFETCH(bool, paranoid);
    QFETCH(bool, fetched);
    QFETCH(int, requests);
    std::unique_ptr<Element> element;
    // UsersElement offers the reading of children. The plain element offers only read and update,
    // so the page must neither ask it for children nor bind it.
    if (container)
        element = std::make_unique<UsersElement>(*m_module, Module::isAdministratorHierarchy);
    else
        element = std::make_unique<RecordingElement>(*m_module, QStringLiteral("plain"),
                                                     ReadOperation | UpdateOperation);
    UsersWidget page(QStringLiteral("QuotaUsersElement"), *m_module,
                     Module::isAdministratorHierarchy);
    m_module->setData(QStringLiteral("paranoid"), paranoid);
    bind(&page, element.get());
    // This read makes the one below a later showing. It runs in the view role set by bind(),
    // before the role of the table row is applied.
    if (!firstRead)
        page.read();
    // Reading the children once is what makes the container count as fetched.
    if (fetched)
        element->performOperation(ReadChildrenOperation, nullptr, 0);
    page.role = ElementWidgetRole(role);
    // Drops the calls made while setting up, such as the one just made for a fetched container, so
    // that only the requests of the next read() are counted.
    m_module->calls.clear();
    page.read();
    int asked = 0;
    for (const RecordingModule::Call &call : qAsConst(m_module->calls)) {
        QCOMPARE(call.contextType, int(ContextOperation::ElementContextType));
        QCOMPARE(call.context, static_cast<ContextOperation *>(element.get()));
        QCOMPARE(int(call.operation), int(ReadChildrenOperation));
        QCOMPARE(call.data, static_cast<ElementData *>(nullptr));
        ++asked;
    }
    QCOMPARE(asked, requests);
    // The root is set by a read in the view role on a container. In the rows with role 0 and 2 the
    // read during set-up has already bound it, which is why !firstRead counts too.
    QCOMPARE(page.treeNodeModel()->rootNode() != nullptr, (role == 1 || !firstRead) && container);
}

void TestUsersGroupsWidget::displayVariantsFilterRows_data()
{
    QTest::addColumn<int>("variant");
    QTest::addColumn<QStringList>("shown");
    // With 0 the test sends no change at all and checks the state in which the container was
    // built.
    QTest::newRow("at start only ordinary accounts show") << 0 << QStringList{"alice", "bob"};
    QTest::newRow("the first variant shows ordinary accounts") << 1 << QStringList{"alice", "bob"};
    QTest::newRow("the second variant shows system accounts") << 2 << QStringList{"nobody", "root"};
    QTest::newRow("any other variant shows every account")
        << 3 << QStringList{"alice", "bob", "nobody", "root"};
}

void TestUsersGroupsWidget::displayVariantsFilterRows()
{
    QFETCH(int, variant);
    QFETCH(QStringList, shown);
    UsersElement container(*m_module, Module::isAdministratorHierarchy);
    QCOMPARE(container.displayChildrenVariants(), (QStringList{"Ordinary", "System"}));
    UsersWidget page(QStringLiteral("QuotaUsersElement"), *m_module,
                     Module::isAdministratorHierarchy);
    bind(&page, &container);
    page.read();
    // The rows go in unsorted and with both kinds mixed. Ids 1000 and 1001 have to count as
    // ordinary accounts, 0 and 65534 as system accounts.
    addRow(&container, userRecord(QStringLiteral("root"), 0, {{sda, true}}));
    addRow(&container, userRecord(QStringLiteral("bob"), 1001, {{sda, true}}));
    addRow(&container, userRecord(QStringLiteral("nobody"), 65534, {{sda, true}}));
    addRow(&container, userRecord(QStringLiteral("alice"), 1000, {{sda, true}}));
    if (variant > 0) {
        ChangeDisplayElementData record(variant);
        container.performOperation(ChangeDisplayOperation, &record, 0);
    }
    // The names are read through the view's proxy, where filtered rows are missing; the container
    // still holds all four.
    QAbstractItemModel *model = child<ElementTreeView>(&page, "_elementTreeView")->model();
    // Sorting frees the comparison from the order in which the rows were added.
    model->sort(0, Qt::AscendingOrder);
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names.append(model->index(row, 0).data().toString());
    QCOMPARE(names, shown);
}

void TestUsersGroupsWidget::contextMenuIsReportedGlobally()
{
    UsersWidget page(QStringLiteral("QuotaUsersElement"), *m_module,
                     Module::isAdministratorHierarchy);
    // Keeps the page off the screen's corner, so that global and local coordinates differ and a
    // missing conversion would show.
    page.move(30, 40);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QSignalSpy spy(&page, &QWidget::customContextMenuRequested);
    auto *view = child<ElementTreeView>(&page, "_elementTreeView");
    emit view->customContextMenuRequested(QPoint(5, 7));
    QCOMPARE(spy.count(), 1);
    // The view gives positions relative to its viewport, which begins below the header, so the
    // header's height is added before mapping. With a header 20 pixels high, (5, 7) becomes (5,
    // 27) in the view.
    const QPoint expected = view->mapToGlobal(QPoint(5, 7 + view->header()->height()));
    QCOMPARE(spy.at(0).at(0).toPoint(), expected);
}

void TestUsersGroupsWidget::listReadFillsTheDevicesOfTheSystem()
{
    SampleQuotaSystem system;
    QVERIFY(system.showAndRead());
    UsersWidget *page = system.page;
    auto *combo = child<QComboBox>(page, "_devicesComboBox");
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    // The devices stand in plain text order, which puts sda10 between sda1 and sdb1.
    QCOMPARE(items, (QStringList{sda, QStringLiteral("/dev/sda10"), sdb}));
    // The first device is chosen without any help. User quota is on for sdb1 only, so sda1 brings
    // the warning and changing to sdb1 removes it.
    QCOMPARE(combo->currentText(), sda);
    QVERIFY(!child<QLabel>(page, "_warningLabel")->isHidden());
    combo->setCurrentText(sdb);
    QVERIFY(child<QLabel>(page, "_warningLabel")->isHidden());

    // A second read keeps the chosen device for the new rows.
    system.users->performOperation(ReadChildrenOperation, nullptr, 0);
    QCOMPARE(combo->currentText(), sdb);
    QAbstractItemModel *model = child<ElementTreeView>(page, "_elementTreeView")->model();
    // Column 3 shows the soft block limit on the row's device: 2560 blocks / 1024 = 2.5. The limit
    // is set on sdb1 alone, so a new row left on sda1 could not show it.
    QCOMPARE(rowOf(model, QStringLiteral("alice"), 3).data().toString(), QStringLiteral("2.5 Mb"));
}

void TestUsersGroupsWidget::doubleClickOpensTheEditorOnTheChosenDevice()
{
    SampleQuotaSystem system;
    QVERIFY(system.showAndRead());
    UsersWidget *page = system.page;
    child<QComboBox>(page, "_devicesComboBox")->setCurrentText(sdb);

    auto *view = child<ElementTreeView>(page, "_elementTreeView");
    // Takes a cell outside the name column, since a double-click anywhere in the row has to find
    // the same account.
    const QModelIndex alice = rowOf(view->model(), QStringLiteral("alice"), 2);
    QVERIFY(alice.isValid());
    // Selected by hand, so that the check after the double-click can prove that the selection was
    // cleared.
    view->selectionModel()->select(alice, QItemSelectionModel::Select);
    // The index belongs to the proxy, so treeNodeOf() is needed to get at the node behind it.
    auto *row = qobject_cast<AbstractElement *>(ElementsWidgetProxyModel::treeNodeOf(alice));
    QVERIFY(row);
    QSignalSpy current(row, &TreeNode::setCurrentNodeRequested);

    // Nothing but a row: no editor to open.
    emit view->doubleClicked(QModelIndex());
    QCOMPARE(current.count(), 0);
    emit view->doubleClicked(alice);
    QCOMPARE(current.count(), 1);
    // The row emits the signal and passes itself along as the node to go to.
    QCOMPARE(current.at(0).at(0).value<TreeNode *>(), static_cast<TreeNode *>(row));
    QVERIFY(!view->selectionModel()->hasSelection());

    // The console then shows the row's editor, which reads it and opens on the chosen device
    // rather than on the first one.
    auto *editor
        = qobject_cast<ViewEditElementWidget *>(row->elementWidget(ViewEditElementWidgetRole));
    QVERIFY(editor);
    // Compared by name, because the class itself is not included here.
    QCOMPARE(QString::fromLatin1(editor->metaObject()->className()), QStringLiteral("UserWidget"));
    editor->element = row;
    editor->role = ViewEditElementWidgetRole;
    // The editor gets its record through this read. The page gave the chosen device to the row
    // earlier, and that is how the editor comes to open on sdb1.
    row->performOperation(ReadOperation, nullptr, 0);
    QCOMPARE(editor->findChild<QComboBox *>(QStringLiteral("_devicesComboBox"))->currentText(),
             sdb);
}

void TestUsersGroupsWidget::consoleDisplayChoiceFiltersRows_data()
{
    // The console counts its choices from 0, the container its variants from 1: choice 0 shows
    // what variant 1 shows in displayVariantsFilterRows().
    QTest::addColumn<int>("choice");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("the console's first choice shows ordinary accounts")
        << 0 << QStringList{"alice", "bob"};
    // The accounts come from the sample system and not from addRow(), hence the additional daemon.
    QTest::newRow("the console's second choice shows system accounts")
        << 1 << QStringList{"daemon", "nobody", "root"};
}

void TestUsersGroupsWidget::consoleDisplayChoiceFiltersRows()
{
    QFETCH(int, choice);
    QFETCH(QStringList, shown);
    QuotaSystemTree tree;
    QVERIFY(tree.isValid());
    // Neither this nor the system tree is passed on; it is enough that they exist. Declared first,
    // they also outlast the host and the controller.
    QuotactlFake kernel;
    ConsoleHost host;
    host.buildHostTree();
    auto *plugin = new Plugin;
    // The plugin is the module's parent, so the module lives as long as the plugin does.
    plugin->modules.append(new QuotaGeneralModule(plugin));
    host.addPlugin(plugin, QStringLiteral("in the test"));
    host.place();
    ConsoleController controller(&host);
    TreeNode *users = nullptr;
    for (TreeNode *node : host.root()->allChildNodes()) {
        if (node->id() == QLatin1String("QuotaUsersElement"))
            users = node;
    }
    QVERIFY(users);
    // Selecting comes first, because refresh, display variants and current page are all asked for
    // without naming a node again.
    QVERIFY(controller.select(users));
    // The first showing of a list page requests no rows, so without this refresh the list would
    // stay empty.
    controller.refresh();
    QCOMPARE(controller.displayVariants(), (QStringList{"Ordinary", "System"}));
    controller.chooseDisplayVariant(choice);
    QCOMPARE(controller.currentDisplayVariant(), choice);

    QAbstractItemModel *model
        = controller.currentPage()
              ->findChild<ElementTreeView *>(QStringLiteral("_elementTreeView"))
              ->model();
    model->sort(0, Qt::AscendingOrder);
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names.append(model->index(row, 0).data().toString());
    // Choice 1 must give daemon, nobody and root and leave out alice and bob, which proves that
    // the choice travelled from the controller through the container to the rows of the page.
    QCOMPARE(names, shown);
}

OVK_TEST_MAIN(TestUsersGroupsWidget)
#include "tst_usersgroupswidget.moc"
