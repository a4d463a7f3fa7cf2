// The loaded quota plugin's pages on a real system: switch user quota on, set a user's limit on
// the user's "Quota" page, and find the limit in repquota and in the users list.
#include "vmguest.h"

#include <consolecontroller.h>
#include <consolehost.h>
#include <consoleoptions.h>

#include <ovk/element.h>
#include <ovk/elementwidget.h>
#include <ovk/treenode.h>
#include <ovk/vieweditelementwidget.h>
#include <ovktest/modalresponder.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QTemporaryDir>
#include <QTreeView>

#include <memory>

namespace {

// Drives the quota plugin's pages inside a real console host and checks the outcome with the quota
// tools. initTestCase mounts a disk without quota options and starts a host that sees the quota
// plugin alone. The tests then build on one another in order: the general page switches user quota
// on, the user's page sets a soft limit, and the users list has to show that limit. Pages are
// reached by selecting a tree node, and their controls by object name on the page then current.
// cleanupTestCase formats the disk and puts fstab back.
const QString device = QStringLiteral("/dev/vda");
const QString mountPoint = QStringLiteral("/srv/ovk-quota");
const QString fstab = QStringLiteral("/etc/fstab");
const QString userName = QStringLiteral("ovkvmpages");
// useradd is given this number, so repquota's numeric output can be searched for "#2701".
const int userId = 2701;

// The user's soft block limit in 1024-byte blocks, from "repquota -u"; -1 when not listed.
qint64 repquotaSoftBlocks(QString *raw)
{
    // With -n the rows carry ids instead of names, and -v keeps accounts without usage in the
    // list, such as this one, which has a limit but no files.
    const VmGuest::ProcessResult result
        = VmGuest::run(QStringLiteral("repquota"),
                       {QStringLiteral("-u"), QStringLiteral("-v"), QStringLiteral("-n"),
                        QStringLiteral("-O"), QStringLiteral("csv"), mountPoint});
    *raw = result.text();
    const QStringList rows = QString::fromLocal8Bit(result.standardOutput).split(QLatin1Char('\n'));
    for (const QString &row : rows) {
        // The columns are id, block status, file status, used, soft, hard and more, so index 4 is
        // the soft block limit.
        const QStringList fields = row.split(QLatin1Char(','));
        // The size check skips the empty last row, and the "#" form skips the header.
        if (fields.size() >= 6 && fields.at(0) == QStringLiteral("#%1").arg(userId))
            return fields.at(4).toLongLong();
    }
    return -1;
}

// Answers every box the pages may open: No to a question, else Ok.
void answer(QWidget *widget)
{
    // A window that is not a message box has no standard buttons to choose from, so it is just
    // closed.
    auto *box = qobject_cast<QMessageBox *>(widget);
    if (!box) {
        widget->close();
        return;
    }
    // No comes first, so a question is declined even when it offers an Ok as well. A box with
    // neither gets its first button, and a box without buttons is rejected.
    QAbstractButton *button = box->button(QMessageBox::No);
    if (!button)
        button = box->button(QMessageBox::Ok);
    if (!button && !box->buttons().isEmpty())
        button = box->buttons().first();
    if (button)
        button->click();
    else
        box->reject();
}

} // namespace

class TestQuotaPluginPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void generalPageSwitchesUserQuotaOn();
    void userQuotaPageSetsSoftLimit();
    void usersListShowsTheLimit();
    void cleanupTestCase();

private:
    // Finds a node anywhere in the tree by its id; null when there is none, which select()
    // accepts.
    TreeNode *node(const QString &id) const;
    ElementWidget *select(TreeNode *target);
    void apply();
    // Null when no page is current, or when the named child is missing or of another type.
    template<typename T>
    T *control(const char *name) const;

    QTemporaryDir _plugins;
    // Declared before the controller, which is built on a pointer to it, so that the controller is
    // destroyed first.
    std::unique_ptr<ConsoleHost> _host;
    std::unique_ptr<ConsoleController> _controller;
    ModalResponder _responder;
    // The guest's own fstab, written back at the end.
    QByteArray _fstabBefore;
};

void TestQuotaPluginPages::initTestCase()
{
    // The account has to exist before the host starts, as a later test looks for its node in the
    // tree.
    OVK_VM_RUN(QStringLiteral("useradd"),
               {QStringLiteral("-M"), QStringLiteral("-u"), QString::number(userId), userName});
    const VmGuest::ProcessResult uuid = VmGuest::run(
        QStringLiteral("blkid"), {QStringLiteral("-s"), QStringLiteral("UUID"),
                                  QStringLiteral("-o"), QStringLiteral("value"), device});
    QVERIFY2(uuid.exitCode == 0, qPrintable(uuid.text()));
    _fstabBefore = VmGuest::readFile(fstab);
    // The disk is named by UUID, so the pages must resolve it to /dev/vda themselves. blkid's
    // output ends in a newline, which would split the entry without trimmed(). No quota option is
    // set, so user quota starts off.
    const QByteArray table = "proc /proc proc defaults 0 0\nUUID=" + uuid.standardOutput.trimmed()
                             + " " + QFile::encodeName(mountPoint) + " ext4 defaults 0 2\n";
    QVERIFY(VmGuest::writeFile(fstab, table));
    QVERIFY(QDir().mkpath(mountPoint));
    OVK_VM_RUN(QStringLiteral("mount"), {mountPoint});

    // Only the quota plugin, from a directory of its own, as the console loads it.
    QVERIFY(QFile::link(QStringLiteral(OVK_QUOTA_PLUGIN_FILE),
                        _plugins.filePath(QStringLiteral("libovk-quota-plugin.so"))));
    ConsoleOptions options;
    options.pluginDirectory = _plugins.path();
    // The tests look at pages and system right after apply() and refresh(), without waiting for
    // anything.
    options.synchronous = true;
    _host = std::make_unique<ConsoleHost>();
    QVERIFY2(_host->start(options), qPrintable(_host->log().join(QLatin1Char('\n'))));
    _controller = std::make_unique<ConsoleController>(_host.get());
    // Finding the plugin's node shows that it was loaded; otherwise the host's log tells why.
    QVERIFY2(node(QStringLiteral("QuotaGeneralElement")),
             qPrintable(_host->log().join(QLatin1Char('\n'))));
}

TreeNode *TestQuotaPluginPages::node(const QString &id) const
{
    const QList<TreeNode *> nodes = _host->root()->allChildNodes();
    for (TreeNode *candidate : nodes) {
        if (candidate->id() == id)
            return candidate;
    }
    return nullptr;
}

ElementWidget *TestQuotaPluginPages::select(TreeNode *target)
{
    // One null result covers both a missing node and a selection the controller turned down.
    if (!target || !_controller->select(target))
        return nullptr;
    return _controller->currentPage();
}

template<typename T>
T *TestQuotaPluginPages::control(const char *name) const
{
    // Looks at the page current at the time of the call, so pointers from before a select() belong
    // to another page.
    ElementWidget *page = _controller->currentPage();
    return page ? page->findChild<T *>(QLatin1String(name)) : nullptr;
}

void TestQuotaPluginPages::apply()
{
    // The answers have to be in place before apply(), because a modal box blocks inside that call.
    // Clearing before and after keeps an unused answer from reaching a box of a later step.
    _responder.clear();
    _responder.respondWith(&answer);
    _responder.respondWith(&answer);
    _controller->apply();
    _responder.clear();
}

void TestQuotaPluginPages::generalPageSwitchesUserQuotaOn()
{
    ElementWidget *page = select(node(QStringLiteral("QuotaGeneralElement")));
    QVERIFY(page);
    // Compared by class name, as this program includes no header of the plugin.
    QCOMPARE(QString::fromLatin1(page->metaObject()->className()), QStringLiteral("GeneralWidget"));
    auto *devices = control<QComboBox>("_filesystemsComboBox");
    QVERIFY(devices);
    // The list shows the device path although fstab holds the UUID.
    QVERIFY2(devices->findText(device) >= 0, qPrintable(VmGuest::readFile(fstab)));
    devices->setCurrentText(device);
    auto *users = control<QGroupBox>("_usersSettingsGroupBox");
    QVERIFY(users);
    // The box must start unchecked, or checking it would change nothing and leave nothing to
    // apply.
    QVERIFY(!users->isChecked());
    users->setChecked(true);
    QVERIFY(_controller->canApply());
    apply();

    // Asks the system instead of the page; -p prints the quota state without changing it.
    const VmGuest::ProcessResult state
        = VmGuest::run(QStringLiteral("quotaon"), {QStringLiteral("-pu"), mountPoint});
    QVERIFY2(state.text().contains(QStringLiteral("is on")), qPrintable(state.text()));
    QVERIFY2(QFile::exists(mountPoint + QStringLiteral("/aquota.user")), qPrintable(state.text()));
    // The page was read again after the update and shows what the system now has.
    QVERIFY(control<QGroupBox>("_usersSettingsGroupBox")->isChecked());
}

void TestQuotaPluginPages::userQuotaPageSetsSoftLimit()
{
    TreeNode *account = node(QStringLiteral("LocalUser/") + userName);
    QVERIFY(account);
    TreeNode *quotaPage = nullptr;
    // The account's node comes from outside this test's own naming, so its quota child is told
    // apart by element type.
    for (TreeNode *child : account->childNodes()) {
        auto *element = qobject_cast<Element *>(child);
        if (element && element->elementType() == QLatin1String("LocalUserQuotaElement"))
            quotaPage = child;
    }
    QVERIFY(quotaPage);
    ElementWidget *page = select(quotaPage);
    QVERIFY(page);
    QCOMPARE(page->windowTitle(), QStringLiteral("Quota"));
    auto *devices = control<QComboBox>("_devicesComboBox");
    QVERIFY(devices);
    devices->setCurrentText(device);
    // setCurrentText() leaves a combo box that is not editable as it was when the text is missing,
    // so the choice is checked.
    QCOMPARE(devices->currentText(), device);
    auto *soft = control<QCheckBox>("_softLimitBlocksCheckBox");
    auto *value = control<QDoubleSpinBox>("_softLimitBlocksDoubleSpinBox");
    auto *unit = control<QComboBox>("_softLimitDimensionComboBox");
    QVERIFY(soft && value && unit);
    soft->setChecked(true);
    unit->setCurrentText(QStringLiteral("Mb"));
    QCOMPARE(unit->currentText(), QStringLiteral("Mb"));
    // 2.5 Mb are 2.5 * 1024 = 2560 blocks of 1024 bytes, the number expected from repquota below.
    value->setValue(2.5);
    QVERIFY(_controller->canApply());
    apply();

    QString raw;
    QCOMPARE(repquotaSoftBlocks(&raw), qint64(2560));
    Q_UNUSED(raw)
}

void TestQuotaPluginPages::usersListShowsTheLimit()
{
    ElementWidget *page = select(node(QStringLiteral("QuotaUsersElement")));
    QVERIFY(page);
    QCOMPARE(QString::fromLatin1(page->metaObject()->className()), QStringLiteral("UsersWidget"));
    // The first showing binds the list; the console's refresh reads the rows.
    _controller->refresh();
    auto *devices = control<QComboBox>("_devicesComboBox");
    QVERIFY(devices);
    devices->setCurrentText(device);
    QCOMPARE(devices->currentText(), device);
    auto *view = control<QTreeView>("_elementTreeView");
    QVERIFY(view);
    QAbstractItemModel *model = view->model();
    int nameColumn = -1;
    int softColumn = -1;
    // Columns are found by title, so the test does not depend on their order.
    for (int column = 0; column < model->columnCount(); ++column) {
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        if (title == QLatin1String("Name"))
            nameColumn = column;
        else if (title == QLatin1String("Soft block limit"))
            softColumn = column;
    }
    QVERIFY(nameColumn >= 0 && softColumn >= 0);
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString name = model->index(row, nameColumn).data().toString();
        names.append(name);
        if (name == userName) {
            // The 2560 blocks set by the test before come back in the unit they were entered in.
            QCOMPARE(model->index(row, softColumn).data().toString(), QStringLiteral("2.5 Mb"));
            // Ends the test as passed; a loop that runs out without the user falls through to
            // QFAIL.
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no row for %1 among: %2").arg(userName, names.join(' '))));
}

void TestQuotaPluginPages::cleanupTestCase()
{
    // The controller goes before the host it points to.
    _controller.reset();
    _host.reset();
    // These results are not checked, so the remaining steps still run when initTestCase stopped
    // halfway.
    VmGuest::run(QStringLiteral("quotaoff"), {QStringLiteral("-ug"), mountPoint});
    VmGuest::run(QStringLiteral("umount"), {mountPoint});
    // A new file system drops the limits and quota files. It has to be unmounted first, and it
    // keeps the label that the quota system tests use to find the disk.
    VmGuest::run(QStringLiteral("mkfs.ext4"),
                 {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-L"),
                  QStringLiteral("ovkquota"), device});
    VmGuest::writeFile(fstab, _fstabBefore);
    VmGuest::run(QStringLiteral("userdel"), {userName});
}

OVK_VM_TEST_MAIN(TestQuotaPluginPages)
#include "tst_quotapluginpages.moc"
