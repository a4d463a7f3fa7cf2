// The global and per-user expiration pages, driven as the console drives them, on a fixture root.
#include "localpolicypasswordchangeglobalelementwidget.h"
#include "localpolicypasswordmodule.h"
#include "localuserpolicypasswordchangeelementwidget.h"
#include "localuserpolicypasswordmodule.h"
#include "paswordlifewidget.h"
#include "policypagescene.h"

#include <consolecontroller.h>
#include <localpolicypasswordexpirationelement.h>
#include <localpolicyrecordkeys.h>
#include <ovk/elementdata.h>
#include <ovk/singlechoicedialog.h>
#include <ovk/treenodemodel.h>
#include <ovktest/modalresponder.h>
#include <ovktest/systemrootfixture.h>
#include <ovktest/testmain.h>

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>

#include <memory>

using PolicyPageTest::exported;

namespace {

// Selects an element in a ConsoleController, which binds the page and fills it from files under a
// fixture root, then edits the page or imports a template and applies. The global page writes
// login.defs and the useradd defaults, while the user page hands its settings to chage, a fake
// program here whose arguments are recorded. init builds the fixture, the password module and the
// controller for every case, and makeUserModule adds the user side where a test needs it. Exported
// records are compared as text that includes each value's type, so an int and a qlonglong of the
// same value differ.
const QString loginDefsPath = QStringLiteral("/etc/login.defs");
const QString useraddPath = QStringLiteral("/etc/default/useradd");
const QString templatesPath
    = QStringLiteral("/usr/share/vorn/data/ovk-local-policy-plugin/templates.conf");

// The unrelated lines and the wide column spacing matter: an apply has to return every line it
// does not change exactly as it was, spaces included.
const QByteArray loginDefs = "# /etc/login.defs - Configuration control definitions\n"
                             "MAIL_DIR        /var/mail\n"
                             "PASS_MAX_DAYS   99999\n"
                             "PASS_MIN_DAYS   -1\n"
                             "PASS_WARN_AGE   7\n"
                             "UMASK           022\n";
// Holds two different kinds of "not limited". INACTIVE=-1 is read as the value -1 and is part of
// the record, while the empty EXPIRE= is read as no setting and is missing from it.
const QByteArray useradd = "# Default values for useradd(8)\n"
                           "SHELL=/bin/sh\n"
                           "INACTIVE=-1\n"
                           "EXPIRE=\n";
// The L suffix marks 64-bit values, which appear as qlonglong in an imported record. "students"
// sets all five settings and "staff" only one, so that an import also shows what happens to
// settings a template does not mention.
const QByteArray templates = "students : { passMaxDays = 90L; passMinDays = 1L; "
                             "passWarnAge = 7L; passInactAge = 3L; passExpireDate = 19000L; };\n"
                             "staff : { passMaxDays = 180L; };\n";
const QByteArray passwd = "root:x:0:0:root:/root:/bin/bash\n"
                          "alice:x:1000:1000:Alice:/home/alice:/bin/bash\n"
                          "bob:x:1001:1001:Bob:/home/bob:/bin/bash\n"
                          "carol:x:1002:1002:Carol:/home/carol:/bin/bash\n";
// After the date of the last change come minimum, maximum, warning, inactive count and expiry, so
// alice has 1, 90, 7, 3 and 19500. bob has a minimum of 40 above his maximum of 10 and leaves the
// last two empty. carol has counts above 99999 and an expiry of 0, which is a date and not an
// empty field.
const QByteArray shadow = "root:*:19000:0:99999:7:::\n"
                          "alice:$6$salt$hash:19000:1:90:7:3:19500:\n"
                          "bob:$6$salt$hash:19000:40:10:7:::\n"
                          "carol:$6$salt$hash:19000:0:150000:7:100000:0:\n";

// A host user element of the console.
class HostUser : public Element
{
public:
    // The type has to be the one the user page attaches to, "LocalUser". The title serves as the
    // user name: it appears in the page caption and as the last argument to chage.
    HostUser(Module &module, const QString &name)
        : Element(module, Module::isAdministratorHierarchy)
    {
        setElementType(QStringLiteral("LocalUser"));
        setTitle(name);
    }
};

} // namespace

// The smart pointers own what a case builds, and the raw pointers refer to elements and pages
// reached through those objects. Nothing is kept between cases, so a test may change files, roles
// or the override freely.
class TestLocalPolicyPasswordChangeElementWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pageIdentity();
    void globalPageIsFilledFromTheFiles();
    void globalApply_data();
    void globalApply();
    void importFromTemplate_data();
    void importFromTemplate();
    void cancelledChooserChangesNothing();
    void readsForAnotherBindingAreIgnored_data();
    void readsForAnotherBindingAreIgnored();
    void nonAdministratorGetsALockedPage();
    void userPageAppliesThroughChage_data();
    void userPageAppliesThroughChage();
    void userPageWithoutTemplatesStaysLocked();
    void supplementRemovedWhileBound();

private:
    // Looks a control up by its object name in the form. An unknown name gives null, and the tests
    // use the result directly, so a renamed control has to be renamed here too.
    QSpinBox *spin(QWidget *page, const char *name) const
    {
        return page->findChild<QSpinBox *>(name);
    }
    QCheckBox *box(QWidget *page, const char *name) const
    {
        return page->findChild<QCheckBox *>(name);
    }
    QPushButton *importButton(QWidget *page) const
    {
        return page->findChild<QPushButton *>(QStringLiteral("_importPushButton"));
    }
    Element *templateRow(const QString &name) const;
    void chooseTemplate(ModalResponder &responder, const QString &name);
    void makeUserModule(Module *passwordModule, const QString &name = QStringLiteral("alice"));

    std::unique_ptr<SystemRootFixture> m_root;
    std::unique_ptr<LocalPolicyPasswordModule> m_module;
    std::unique_ptr<LocalUserPolicyPasswordModule> m_userModule;
    std::unique_ptr<HostUser> m_user;
    // Set in init from m_module and not owned here. They are of no use once cleanup has released
    // the module.
    Element *m_expiration = nullptr;
    Element *m_templates = nullptr;
    LocalPolicyPasswordChangeGlobalElementWidget *m_page = nullptr;
    // Valid only after makeUserModule has run in the same case.
    LocalUserPolicyPasswordChangeElementWidget *m_userPage = nullptr;
    // A child of m_user that the user module creates and may also delete, so a test that has it
    // removed must watch it through a QPointer.
    Element *m_supplement = nullptr;
    std::unique_ptr<ConsoleController> m_controller;
};

// Writes the files before the modules are built, but the settings are read only when an element is
// selected. A test can therefore still replace login.defs or useradd before its first select.
void TestLocalPolicyPasswordChangeElementWidget::init()
{
    Module::setAdministratorOverride(1);
    m_root = std::make_unique<SystemRootFixture>();
    QVERIFY(m_root->isValid());
    QVERIFY(m_root->writeFile(loginDefsPath, loginDefs));
    QVERIFY(m_root->writeFile(useraddPath, useradd));
    QVERIFY(m_root->writeFile(templatesPath, templates));
    QVERIFY(m_root->writeFile(QStringLiteral("/etc/passwd"), passwd));
    QVERIFY(m_root->writeFile(QStringLiteral("/etc/shadow"), shadow, 0640));
    // The fake records its arguments and leaves the fixture's shadow file alone, so the user tests
    // check the call and not the file.
    QVERIFY(m_root->fakeProgram(QStringLiteral("chage")));

    m_module = std::make_unique<LocalPolicyPasswordModule>(nullptr);
    m_expiration = m_module->element(QStringLiteral("LocalPolicyPasswordExpiration"));
    m_templates = m_module->element(QStringLiteral("LocalPolicyPasswordExpirationTemplates"));
    QVERIFY(m_expiration && m_templates);
    // The cast gives null if the module returns another kind of page, and the check below then
    // ends the case before the page is used.
    m_page = qobject_cast<LocalPolicyPasswordChangeGlobalElementWidget *>(
        m_module->elementWidget(QStringLiteral("LocalPolicyPasswordExpiration")));
    QVERIFY(m_page);
    m_controller = std::make_unique<ConsoleController>(nullptr);
}

// Releases users before what they use: the controller with its selected element and page first,
// then the user side, then the password module that the user module was given, and the file root
// last.
void TestLocalPolicyPasswordChangeElementWidget::cleanup()
{
    m_controller.reset();
    m_user.reset();
    m_userModule.reset();
    m_module.reset();
    m_root.reset();
    Module::setAdministratorOverride(-1);
}

// Brings in the user side in the order the console would: the module first, then its page, then a
// user element to which the module attaches a supplement. The password module is a parameter
// because the user page takes its templates from it, and one test passes a module that has none.
void TestLocalPolicyPasswordChangeElementWidget::makeUserModule(Module *passwordModule,
                                                                const QString &name)
{
    m_userModule = std::make_unique<LocalUserPolicyPasswordModule>(passwordModule, nullptr);
    m_userPage = qobject_cast<LocalUserPolicyPasswordChangeElementWidget *>(
        m_userModule->elementWidget(QStringLiteral("LocalUserPolicyPasswordExpiaration")));
    QVERIFY(m_userPage);
    // The host announces its user element; the module hangs the supplement under it.
    m_user = std::make_unique<HostUser>(*m_userModule, name);
    m_userModule->performOperation(m_user.get(), AttachSupplementOperation, nullptr, 0);
    // Requires exactly one child, so that child(0) on the next line is certain to be the
    // supplement.
    QCOMPARE(m_user->childCount(), 1);
    m_supplement = qobject_cast<Element *>(m_user->child(0));
    QVERIFY(m_supplement);
}

// Searches the listed templates by title and returns null if there is none of that name. The rows
// exist only after a page has been selected, since that is what lists them.
Element *TestLocalPolicyPasswordChangeElementWidget::templateRow(const QString &name) const
{
    for (int row = 0; row < m_templates->childCount(); ++row) {
        auto *element = qobject_cast<Element *>(m_templates->child(row));
        if (element && element->title() == name)
            return element;
    }
    return nullptr;
}

// Only queues the answer and must therefore be called before the click: the dialog is modal, and
// the click does not return until it is closed. The lambda runs while the dialog is open, so it
// keeps its own copy of the name.
void TestLocalPolicyPasswordChangeElementWidget::chooseTemplate(ModalResponder &responder,
                                                                const QString &name)
{
    responder.respondWith([this, name](QWidget *widget) {
        auto *dialog = qobject_cast<SingleChoiceDialog *>(widget);
        QVERIFY(dialog);
        // The row is looked up at this moment, when the templates are certain to be listed.
        dialog->selectNode(templateRow(name));
        dialog->accept();
    });
}

void TestLocalPolicyPasswordChangeElementWidget::pageIdentity()
{
    QCOMPARE(m_page->elementType, QStringLiteral("LocalPolicyPasswordExpiration"));
    // The global page accepts any element as its context, whereas the user page below is tied to
    // "LocalUser".
    QCOMPARE(m_page->attachElementType, ContextOperation::allElementType);
    QCOMPARE(m_page->windowTitle(), QStringLiteral("Expiration"));
    QCOMPARE(m_page->objectName(), QStringLiteral("LocalPolicyPasswordChangeElementWidget"));
    QVERIFY(m_page->findChild<PaswordLifeWidget *>(QStringLiteral("_passwordLifeWidget")));
    QCOMPARE(importButton(m_page)->text(), QString());
    QCOMPARE(importButton(m_page)->toolTip(), QStringLiteral("Import from template"));
    QVERIFY(importButton(m_page)->isDefault());
    // A new page is locked until it is bound and read.
    QVERIFY(m_page->editBlocked);
    QVERIFY(!importButton(m_page)->isEnabled());
    auto *dialog = m_page->findChild<SingleChoiceDialog *>();
    QVERIFY(dialog);
    QCOMPARE(dialog->acceptColumns(), (QSet<int>{1, 2, 3, 4, 5}));

    makeUserModule(m_module.get());
    QCOMPARE(m_userPage->elementType, QStringLiteral("LocalUserPolicyPasswordExpiaration"));
    QCOMPARE(m_userPage->attachElementType, QStringLiteral("LocalUser"));
    QCOMPARE(m_userPage->windowTitle(), QStringLiteral("Expiration"));
}

// Follows each value from the fixture files to its control and then to the exported record.
void TestLocalPolicyPasswordChangeElementWidget::globalPageIsFilledFromTheFiles()
{
    QVERIFY(m_controller->select(m_expiration));
    QCOMPARE(m_page->caption(), QStringLiteral("Password expiration policy: passwd settings"));
    QVERIFY(!m_page->editBlocked);
    QVERIFY(!m_page->isChanged());
    QVERIFY(importButton(m_page)->isEnabled());
    QCOMPARE(spin(m_page, "_maxSpinBox")->value(), 99999);
    // The -1 has to survive as a value. A spin box starting at 0 would clamp it to 0, and a later
    // apply could turn "no minimum" into a different setting.
    QCOMPARE(spin(m_page, "_minSpinBox")->value(), -1);
    QCOMPARE(spin(m_page, "_warningSpinBox")->value(), 7);
    QCOMPARE(spin(m_page, "_inactiveSpinBox")->value(), -1);
    // The empty EXPIRE= leaves this box off, which is why the record below has no expireDate at
    // all.
    QVERIFY(!box(m_page, "_expireAccountCheckBox")->isChecked());
    // The chooser shows the templates, listed before the read.
    auto *dialog = m_page->findChild<SingleChoiceDialog *>();
    // The chooser is rooted at the very element the tests hold as m_templates. chooseTemplate
    // relies on that when it selects one of its children in the dialog.
    QCOMPARE(qobject_cast<TreeNodeModel *>(dialog->model())->rootNode(), m_templates);
    QCOMPARE(m_templates->childCount(), 2);
    // Values read from these files are exported as int, while those from templates and shadow
    // entries are qlonglong.
    QCOMPARE(exported(m_page), QStringLiteral("inactiveInterval=-1(int) maxInterval=99999(int) "
                                              "minInterval=-1(int) name=Expiration(QString) "
                                              "warningInterval=7(int)"));
}

// Each row changes the warning from 7 to 10 and nothing else. The expected files are the input
// with that one line replaced, so any other difference is a setting the page altered on its own.
void TestLocalPolicyPasswordChangeElementWidget::globalApply_data()
{
    QTest::addColumn<QByteArray>("readLoginDefs");
    QTest::addColumn<QByteArray>("readUseradd");
    QTest::addColumn<QByteArray>("expectedLoginDefs");
    QTest::addColumn<QByteArray>("expectedUseradd");

    // Only the changed setting's line is rewritten; the others stay as they were written.
    QByteArray login = loginDefs;
    // The rewritten line has a single space between name and value, while the untouched lines keep
    // their padding.
    login.replace("PASS_WARN_AGE   7", "PASS_WARN_AGE 10");
    // INACTIVE=-1 (never disable) goes back as -1, not as the 0 of an unwidened spin box, and
    // the empty EXPIRE=, read as no setting, stays as it was written.
    QTest::newRow("a warning change leaves the negative and the unset settings as they were read")
        << loginDefs << useradd << login << useradd;

    // Day counts above the spin boxes' 99999 and an expiry date before 1970.
    const QByteArray wideLogin = "PASS_MAX_DAYS 150000\n"
                                 "PASS_MIN_DAYS 120000\n"
                                 "PASS_WARN_AGE 7\n";
    // 1969-12-20 is 12 days before 1970-01-01, so as a day count it is -12. It must still be
    // treated as a date, although negative numbers elsewhere mean that a setting is off.
    const QByteArray wideUseradd = "INACTIVE=100000\n"
                                   "EXPIRE=1969-12-20\n";
    QByteArray wideLoginAfter = wideLogin;
    wideLoginAfter.replace("PASS_WARN_AGE 7", "PASS_WARN_AGE 10");
    QTest::newRow("a warning change leaves counts above the range and a date before 1970 as read")
        << wideLogin << wideUseradd << wideLoginAfter << wideUseradd;
}

// Replaces the files from init before the select, because the select is what reads them.
void TestLocalPolicyPasswordChangeElementWidget::globalApply()
{
    QFETCH(QByteArray, readLoginDefs);
    QFETCH(QByteArray, readUseradd);
    QFETCH(QByteArray, expectedLoginDefs);
    QFETCH(QByteArray, expectedUseradd);
    QVERIFY(m_root->writeFile(loginDefsPath, readLoginDefs));
    QVERIFY(m_root->writeFile(useraddPath, readUseradd));
    QVERIFY(m_controller->select(m_expiration));
    // setValue emits the same change signal as typing does, which is how the page comes to count
    // as changed.
    spin(m_page, "_warningSpinBox")->setValue(10);
    QVERIFY(m_page->isChanged());
    QVERIFY(m_controller->canApply());
    m_controller->apply();
    QCOMPARE(m_root->readFile(loginDefsPath), expectedLoginDefs);
    // In both rows the useradd file has to come back byte for byte, since none of its settings was
    // edited.
    QCOMPARE(m_root->readFile(useraddPath), expectedUseradd);
    // The update re-reads the page, which then counts as unchanged.
    QVERIFY(!m_page->isChanged());
    QCOMPARE(spin(m_page, "_warningSpinBox")->value(), 10);
}

// The expected record is checked before the apply and the files after it, so a failure shows
// whether the import or the writing went wrong.
void TestLocalPolicyPasswordChangeElementWidget::importFromTemplate_data()
{
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<QString>("expectedRecord");
    QTest::addColumn<QByteArray>("expectedLoginDefs");
    QTest::addColumn<QByteArray>("expectedUseradd");

    // Settings missing from the template are switched off. Their lines are emptied but not
    // removed, which leaves two blank lines in login.defs and one in useradd. EXPIRE= stays as it
    // is because it was already unset.
    QTest::newRow("a template of one setting switches every other setting off")
        << QStringLiteral("staff")
        << QStringLiteral("maxInterval=180(qlonglong) name=Expiration(QString)")
        << QByteArray("# /etc/login.defs - Configuration control definitions\n"
                      "MAIL_DIR        /var/mail\n"
                      "PASS_MAX_DAYS 180\n"
                      "\n"
                      "\n"
                      "UMASK           022\n")
        << QByteArray("# Default values for useradd(8)\n"
                      "SHELL=/bin/sh\n"
                      "\n"
                      "EXPIRE=\n");
    // The template's warning of 7 equals the one in the file, so that line keeps its old spacing
    // while the two changed ones are rewritten. The expiry of 19000 days after 1970-01-01 is
    // written as the date 2022-01-08.
    QTest::newRow("a full template sets all five settings")
        << QStringLiteral("students")
        << QStringLiteral("expireDate=19000(qlonglong) inactiveInterval=3(qlonglong) "
                          "maxInterval=90(qlonglong) minInterval=1(qlonglong) "
                          "name=Expiration(QString) warningInterval=7(qlonglong)")
        << QByteArray("# /etc/login.defs - Configuration control definitions\n"
                      "MAIL_DIR        /var/mail\n"
                      "PASS_MAX_DAYS 90\n"
                      "PASS_MIN_DAYS 1\n"
                      "PASS_WARN_AGE   7\n"
                      "UMASK           022\n")
        << QByteArray("# Default values for useradd(8)\n"
                      "SHELL=/bin/sh\n"
                      "INACTIVE=3\n"
                      "EXPIRE=2022-01-08\n");
}

// Importing fills the page and marks it as changed, just as editing by hand would. The settings
// are then written by the ordinary apply.
void TestLocalPolicyPasswordChangeElementWidget::importFromTemplate()
{
    QFETCH(QString, templateName);
    QFETCH(QString, expectedRecord);
    QFETCH(QByteArray, expectedLoginDefs);
    QFETCH(QByteArray, expectedUseradd);
    QVERIFY(m_controller->select(m_expiration));
    QVERIFY(!m_page->isChanged());

    ModalResponder responder;
    chooseTemplate(responder, templateName);
    QTest::mouseClick(importButton(m_page), Qt::LeftButton);
    // Zero pending answers proves that the click really opened the dialog and that the queued
    // answer was used.
    QCOMPARE(responder.pendingAnswers(), 0);
    QVERIFY(m_page->isChanged());
    QCOMPARE(exported(m_page), expectedRecord);

    m_controller->apply();
    QCOMPARE(m_root->readFile(loginDefsPath), expectedLoginDefs);
    QCOMPARE(m_root->readFile(useraddPath), expectedUseradd);
}

// Tries both ways of leaving the chooser without a template. Neither may mark the page as changed
// or alter its record.
void TestLocalPolicyPasswordChangeElementWidget::cancelledChooserChangesNothing()
{
    QVERIFY(m_controller->select(m_expiration));
    const QString before = exported(m_page);
    {
        ModalResponder responder;
        responder.reject();
        QTest::mouseClick(importButton(m_page), Qt::LeftButton);
        QCOMPARE(responder.pendingAnswers(), 0);
    }
    {
        // Accepted with nothing chosen. A new responder: the dialog is the same widget.
        ModalResponder responder;
        responder.respondWith([](QWidget *widget) { static_cast<QDialog *>(widget)->accept(); });
        QTest::mouseClick(importButton(m_page), Qt::LeftButton);
        QCOMPARE(responder.pendingAnswers(), 0);
    }
    QVERIFY(!m_page->isChanged());
    QCOMPARE(exported(m_page), before);
}

// Each row breaks one condition and keeps the others valid: the page's own element, role 1, and a
// record that is present. A failing row thus points at the one check that did not hold.
void TestLocalPolicyPasswordChangeElementWidget::readsForAnotherBindingAreIgnored_data()
{
    QTest::addColumn<bool>("otherElement");
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("withRecord");
    QTest::newRow("a record for another element") << true << 1 << true;
    QTest::newRow("a record while the page has no role") << false << 0 << true;
    QTest::newRow("a record while the page creates") << false << 2 << true;
    QTest::newRow("no record") << false << 1 << false;
}

// Calls the page's read handler directly, which allows combinations of element, role and record
// that selecting in the console would not produce.
void TestLocalPolicyPasswordChangeElementWidget::readsForAnotherBindingAreIgnored()
{
    QFETCH(bool, otherElement);
    QFETCH(int, role);
    QFETCH(bool, withRecord);
    QVERIFY(m_controller->select(m_expiration));
    const QString before = exported(m_page);
    // Has the same type and the same module as the bound element, so the page can tell them apart
    // only by comparing the element itself.
    LocalPolicyPasswordExpirationElement other(*m_module, Module::isAdministratorHierarchy);
    ElementData record;
    // 5 differs from the 99999 on the page, so a record taken over by mistake would change the
    // export.
    record.insert(PasswordLifeKeys::maxInterval, 5);
    m_page->role = ElementWidgetRole(role);
    m_page->afterSuccessfulRead(otherElement ? &other : m_expiration,
                                withRecord ? &record : nullptr);
    // Restores the role before the export, so that both exports are taken in the same state and
    // differ only if the read was let through.
    m_page->role = ViewEditElementWidgetRole;
    QCOMPARE(exported(m_page), before);
    QVERIFY(!m_page->editBlocked);
}

// The override changes after init has already built the modules and the page, so the answer has to
// be taken up no later than the select.
void TestLocalPolicyPasswordChangeElementWidget::nonAdministratorGetsALockedPage()
{
    Module::setAdministratorOverride(0);
    QVERIFY(m_controller->select(m_expiration));
    QVERIFY(m_page->editBlocked);
    QVERIFY(!importButton(m_page)->isEnabled());
    QVERIFY(!m_page->findChild<PaswordLifeWidget *>()->isEnabled());
    // Still filled, to be seen.
    QCOMPARE(spin(m_page, "_maxSpinBox")->value(), 99999);
}

// chage is given all five settings on every apply, not just the edited one, so each value that was
// read has to come through the page unharmed. The last argument is the user name.
void TestLocalPolicyPasswordChangeElementWidget::userPageAppliesThroughChage_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("expectedRead");
    QTest::addColumn<QStringList>("expectedArguments");

    // The record shows the warning of 7 as read, and the arguments carry the 10 that the test
    // sets. The other four numbers are the same in both.
    QTest::newRow("an aged account keeps every setting but the warning")
        << QStringLiteral("alice")
        << QStringLiteral("expireDate=19500(qlonglong) inactiveInterval=3(qlonglong) "
                          "maxInterval=90(qlonglong) minInterval=1(qlonglong) name=alice(QString) "
                          "warningInterval=7(qlonglong)")
        << QStringList{"--maxdays",  "90", "--mindays",    "1",     "--warndays", "10",
                       "--inactive", "3",  "--expiredate", "19500", "alice"};
    // A shadow entry may hold a minimum above its maximum: both go back as they were.
    QTest::newRow("a minimum above the maximum is written back unchanged")
        << QStringLiteral("bob")
        << QStringLiteral("maxInterval=10(qlonglong) minInterval=40(qlonglong) name=bob(QString) "
                          "warningInterval=7(qlonglong)")
        << QStringList{"--maxdays",  "10", "--mindays",    "40", "--warndays", "10",
                       "--inactive", "-1", "--expiredate", "-1", "bob"};
    // A maximum and an inactive count above the spin boxes' range, an expiry on 1970-01-01.
    QTest::newRow("counts above the range and an expiry on the first day are written back")
        << QStringLiteral("carol")
        << QStringLiteral("expireDate=0(qlonglong) inactiveInterval=100000(qlonglong) "
                          "maxInterval=150000(qlonglong) minInterval=0(qlonglong) "
                          "name=carol(QString) warningInterval=7(qlonglong)")
        << QStringList{"--maxdays",  "150000", "--mindays",    "0", "--warndays", "10",
                       "--inactive", "100000", "--expiredate", "0", "carol"};
}

// Selects the supplement and not the user element itself, because the user page belongs to the
// supplement.
void TestLocalPolicyPasswordChangeElementWidget::userPageAppliesThroughChage()
{
    QFETCH(QString, user);
    QFETCH(QString, expectedRead);
    QFETCH(QStringList, expectedArguments);
    makeUserModule(m_module.get(), user);

    QVERIFY(m_controller->select(m_supplement));
    QCOMPARE(m_userPage->caption(),
             QStringLiteral("User password expiration policy: %1").arg(user));
    QVERIFY(!m_userPage->editBlocked);
    // Compared before the edit, so a value lost in reading is not mistaken for one lost in
    // writing.
    QCOMPARE(exported(m_userPage), expectedRead);

    spin(m_userPage, "_warningSpinBox")->setValue(10);
    QVERIFY(m_controller->canApply());
    m_controller->apply();
    // A list with one entry means that chage ran once, with all settings in a single call.
    QCOMPARE(m_root->calls(QStringLiteral("chage")), QList<QStringList>{expectedArguments});
}

// Without a templates container the page stays locked, yet it is still filled: 90 is alice's
// maximum from the shadow entry.
void TestLocalPolicyPasswordChangeElementWidget::userPageWithoutTemplatesStaysLocked()
{
    // A password module without a templates container.
    Module bare(QStringLiteral("BarePasswordModule"), nullptr);
    makeUserModule(&bare);
    QVERIFY(m_controller->select(m_supplement));
    QVERIFY(m_userPage->editBlocked);
    QVERIFY(!importButton(m_userPage)->isEnabled());
    QVERIFY(!m_userPage->findChild<PaswordLifeWidget *>()->isEnabled());
    QCOMPARE(spin(m_userPage, "_maxSpinBox")->value(), 90);
    // bare is a local object and ends with this function, before cleanup runs. The controller and
    // the user module built on it are released here while it still exists.
    m_controller.reset();
    m_userModule.reset();
}

// Covers the case where an element disappears while its page is open. The page must let go of it
// and remain usable.
void TestLocalPolicyPasswordChangeElementWidget::supplementRemovedWhileBound()
{
    makeUserModule(m_module.get());
    QPointer<Element> supplement = m_supplement;
    QVERIFY(m_controller->select(supplement));
    QCOMPARE(m_userPage->element.data(), supplement.data());
    // The host takes the user away: the module deletes the supplement under the bound page.
    m_userModule->performOperation(supplement, RemoveSupplementOperation, nullptr, 0);
    // The QPointer turns null only when the object is really deleted, so this tells deletion apart
    // from mere detaching.
    QVERIFY(!supplement);
    QVERIFY(!m_userPage->element);
    // With no element left, the export must still work and give an empty name.
    QVERIFY(exported(m_userPage).contains(QStringLiteral("name=(QString)")));
    // Unblocking the page has to cope with the missing element too. The short wait after it runs
    // the event loop, so that calls queued by the removal or by this line are carried out within
    // the test.
    m_userPage->blockEditWidget(false);
    QTest::qWait(10);
}

OVK_TEST_MAIN(TestLocalPolicyPasswordChangeElementWidget)
#include "tst_localpolicypasswordchangeelementwidget.moc"
