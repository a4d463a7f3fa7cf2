// The template page: captions, the name check, creating through the list page, and rows that
// change or go while the page is bound to them.
#include "localpolicypasswordchangetemplateelementwidget.h"
#include "localpolicypasswordmodule.h"
#include "paswordlifewidget.h"
#include "policypagescene.h"

#include <consolecontroller.h>
#include <localpolicyrecordkeys.h>
#include <ovk/element.h>
#include <ovk/elementdata.h>
#include <ovk/supplementelementselementwidget.h>
#include <ovktest/modalresponder.h>
#include <ovktest/systemrootfixture.h>
#include <ovktest/testmain.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>

#include <memory>

using PolicyPageTest::exported;

namespace {

// Written and read back through SystemRootFixture, which the tests use as the root for this path.
const QString templatesPath
    = QStringLiteral("/usr/share/vorn/data/ovk-local-policy-plugin/templates.conf");
// The two rows differ on purpose: students sets all five keys, staff just the maximum, so staff
// shows how the page treats keys that are absent. The L suffix matters too, because values read
// from this file are exported as qlonglong, while a number typed on the create page is exported as
// int.
const QByteArray templates = "students : { passMaxDays = 90L; passMinDays = 1L; "
                             "passWarnAge = 7L; passInactAge = 3L; passExpireDate = 19000L; };\n"
                             "staff : { passMaxDays = 180L; };\n";

} // namespace

// QtTest runs init() and cleanup() around every test function and every data row, so the tests
// share no rows, page state or file contents and may rename or delete freely.
class TestLocalPolicyPasswordChangeTemplateElementWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void captions();
    void contentValidity_data();
    void contentValidity();
    void boundPageIsFilled();
    void createThroughTheListPage();
    void createFollowsTheAdministratorPredicate();
    void rowUpdatedWhileBound();
    void rowDeletedWhileBound();
    void rowsReplacedWhileBound();
    void applyKeepsWhatTheControlsCannotShow_data();
    void applyKeepsWhatTheControlsCannotShow();

private:
    // The pointer is good until the next list read or delete, as both destroy row objects. Tests
    // that cross such a step hold it in a QPointer.
    Element *row(const QString &name) const;
    QLineEdit *nameEdit() const
    {
        return m_page->findChild<QLineEdit *>(QStringLiteral("_nameLineEdit"));
    }
    QSpinBox *spin(const char *name) const { return m_page->findChild<QSpinBox *>(name); }
    QCheckBox *box(const char *name) const { return m_page->findChild<QCheckBox *>(name); }
    void listTemplates();

    // init() creates the root, the module and the controller in that order, and cleanup() releases
    // them in reverse.
    std::unique_ptr<SystemRootFixture> m_root;
    std::unique_ptr<LocalPolicyPasswordModule> m_module;
    // The raw pointers below are obtained from m_module and not deleted here. They dangle once
    // cleanup() resets the module, until init() assigns them again.
    Element *m_templates = nullptr;
    LocalPolicyPasswordChangeTemplateElementWidget *m_page = nullptr;
    SupplementElementsElementWidget *m_listPage = nullptr;
    std::unique_ptr<ConsoleController> m_controller;
};

void TestLocalPolicyPasswordChangeTemplateElementWidget::init()
{
    // Set before anything is built, so the result does not depend on the account that runs the
    // tests. With 0 the create button and the page's controls are disabled, as
    // createFollowsTheAdministratorPredicate() shows.
    Module::setAdministratorOverride(1);
    m_root = std::make_unique<SystemRootFixture>();
    QVERIFY(m_root->isValid());
    QVERIFY(m_root->writeFile(templatesPath, templates));
    m_module = std::make_unique<LocalPolicyPasswordModule>(nullptr);
    m_templates = m_module->element(QStringLiteral("LocalPolicyPasswordExpirationTemplates"));
    QVERIFY(m_templates);
    m_page = qobject_cast<LocalPolicyPasswordChangeTemplateElementWidget *>(
        m_module->elementWidget(QStringLiteral("LocalPolicyPasswordExpirationTemplate")));
    m_listPage = qobject_cast<SupplementElementsElementWidget *>(
        m_module->elementWidget(QStringLiteral("LocalPolicyPasswordExpirationTemplates")));
    // qobject_cast gives null for a page of another class as well as for no page, so this one
    // check covers both lookups.
    QVERIFY(m_page && m_listPage);
    m_controller = std::make_unique<ConsoleController>(nullptr);
}

void TestLocalPolicyPasswordChangeTemplateElementWidget::cleanup()
{
    // The controller goes first, while the pages and elements it has selected still exist. The
    // file root goes last, after the module that reads from it.
    m_controller.reset();
    m_module.reset();
    m_root.reset();
    // The override is static and would outlive this test object, so it is put back here even after
    // a test that set it to 0.
    Module::setAdministratorOverride(-1);
}

Element *TestLocalPolicyPasswordChangeTemplateElementWidget::row(const QString &name) const
{
    // Titles are compared exactly and the first match wins. Children that are not an Element are
    // skipped, and a name without a row gives null, which callers check before use or pass on to
    // select().
    for (int index = 0; index < m_templates->childCount(); ++index) {
        auto *element = qobject_cast<Element *>(m_templates->child(index));
        if (element && element->title() == name)
            return element;
    }
    return nullptr;
}

void TestLocalPolicyPasswordChangeTemplateElementWidget::listTemplates()
{
    // The rows are present as soon as this call returns, so callers can look them up without
    // waiting for events.
    m_templates->performOperation(ReadChildrenOperation, nullptr, 1);
    QCOMPARE(m_templates->childCount(), 2);
}

void TestLocalPolicyPasswordChangeTemplateElementWidget::captions()
{
    QCOMPARE(m_page->objectName(),
             QStringLiteral("LocalPolicyPasswordChangeTemplateElementWidget"));
    QCOMPARE(m_page->elementType, QStringLiteral("LocalPolicyPasswordExpirationTemplate"));
    QCOMPARE(m_page->attachElementType, QString());
    QCOMPARE(m_page->findChild<QLabel *>(QStringLiteral("_nameLabelLabel"))->text(),
             QStringLiteral("Template:"));
    // With no row bound the page uses its create caption. Selecting a row switches it to the row's
    // title, which is why the same getter is compared twice here.
    QCOMPARE(m_page->caption(), QStringLiteral("Create expiration password policy template"));
    listTemplates();
    QVERIFY(m_controller->select(row(QStringLiteral("students"))));
    QCOMPARE(m_page->caption(), QStringLiteral("Password expiration policy template: students"));
}

void TestLocalPolicyPasswordChangeTemplateElementWidget::contentValidity_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("an empty name is not valid") << QString() << false;
    // Only emptiness counts and blanks are not trimmed: two spaces pass, while a zero-length name
    // fails.
    QTest::newRow("a name of blanks is valid") << QStringLiteral("  ") << true;
    QTest::newRow("a name is valid") << QStringLiteral("guests") << true;
}

void TestLocalPolicyPasswordChangeTemplateElementWidget::contentValidity()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    // No row is selected here, so the check is shown to work on an unbound page as well, which is
    // the state it has while creating.
    nameEdit()->setText(name);
    QCOMPARE(m_page->isContentValid(), valid);
}

void TestLocalPolicyPasswordChangeTemplateElementWidget::boundPageIsFilled()
{
    listTemplates();
    QVERIFY(m_controller->select(row(QStringLiteral("staff"))));
    QVERIFY(!m_page->editBlocked);
    QVERIFY(!m_page->isChanged());
    QCOMPARE(nameEdit()->text(), QStringLiteral("staff"));
    QCOMPARE(spin("_maxSpinBox")->value(), 180);
    QVERIFY(!box("_minCheckBox")->isChecked());
    // Keys missing from the row stay missing from the export: staff has just a maximum, so no
    // minimum, warning, inactivity or expiry entry appears.
    QCOMPARE(exported(m_page), QStringLiteral("maxInterval=180(qlonglong) name=staff(QString)"));
    // Changing the name must leave the maximum as it was read. It is still a qlonglong afterwards,
    // which shows that it was not taken anew from the spin box as an int.
    nameEdit()->setText(QStringLiteral("office"));
    QVERIFY(m_page->isChanged());
    QCOMPARE(exported(m_page), QStringLiteral("maxInterval=180(qlonglong) name=office(QString)"));
}

void TestLocalPolicyPasswordChangeTemplateElementWidget::createThroughTheListPage()
{
    QVERIFY(m_controller->select(m_templates));
    QCOMPARE(m_controller->currentPage(), m_listPage);
    QVERIFY(m_listPage->createButton()->isEnabled());
    QTest::mouseClick(m_listPage->createButton(), Qt::LeftButton);
    QVERIFY(m_controller->isCreateMode());
    QCOMPARE(m_controller->currentPage(), m_page);
    QCOMPARE(m_page->role, CreateElementWidgetRole);
    QCOMPARE(m_page->caption(), QStringLiteral("Create expiration password policy template"));
    QVERIFY(!m_page->editBlocked);
    QVERIFY(nameEdit()->isEnabled());
    QCOMPARE(nameEdit()->text(), QString());
    // Create mode starts with an empty name, which isContentValid() rejects, so there is nothing
    // to apply until a name is typed.
    QVERIFY(!m_controller->canApply());

    nameEdit()->setText(QStringLiteral("guests"));
    // The box has to be checked for the maximum to be part of the record. The other four limits
    // stay unchecked and are absent from the export below.
    box("_maxCheckBox")->setChecked(true);
    spin("_maxSpinBox")->setValue(30);
    QVERIFY(m_controller->canApply());
    QCOMPARE(exported(m_page), QStringLiteral("maxInterval=30(int) name=guests(QString)"));
    // The spy must be connected before apply(), since the signal is emitted during that call.
    QSignalSpy reached(m_module.get(), &Module::operationReachedBase);
    m_controller->apply();

    // The page itself asks its module to create, which hands the record to the create task.
    QVERIFY(!reached.isEmpty());
    QCOMPARE(reached.first().at(0).value<QObject *>(), m_page);
    QCOMPARE(reached.first().at(1).toInt(), int(CreateOperation));
    QVERIFY(m_root->readFile(templatesPath).contains("guests"));
    Element *guests = row(QStringLiteral("guests"));
    QVERIFY(guests);
    QVERIFY(guests->elementData());
    // toInt() accepts whichever integer type the new row holds, so this line pins the value 30 and
    // not its type.
    QCOMPARE(guests->elementData()->value(PasswordLifeKeys::maxInterval).toInt(), 30);
    QVERIFY(!m_controller->isCreateMode());
}

void TestLocalPolicyPasswordChangeTemplateElementWidget::createFollowsTheAdministratorPredicate()
{
    Module::setAdministratorOverride(0);
    QVERIFY(m_controller->select(m_templates));
    QVERIFY(!m_listPage->createButton()->isEnabled());
    // Even put into create mode directly, the page offers nothing to edit.
    m_page->blockEditWidget(true);
    // The role is set by hand to get past the disabled button. It is changed while the page is
    // blocked, and the reset() that follows prepares the page for the new role before unblocking
    // is tried.
    m_page->role = CreateElementWidgetRole;
    m_page->reset();
    m_page->blockEditWidget(false);
    // blockEditWidget(false) is a request that the page refuses without administrator rights, so
    // the page is still locked after it.
    QVERIFY(m_page->editBlocked);
    QVERIFY(!nameEdit()->isEnabled());
    QVERIFY(!m_page->findChild<PaswordLifeWidget *>()->isEnabled());

    Module::setAdministratorOverride(1);
    // The same call now unlocks the page without a reset or a new page, so the right is looked up
    // at the time of the call and not remembered from earlier.
    m_page->blockEditWidget(false);
    QVERIFY(!m_page->editBlocked);
    QVERIFY(nameEdit()->isEnabled());
    m_page->role = NoElementWidgetRole;
}

void TestLocalPolicyPasswordChangeTemplateElementWidget::rowUpdatedWhileBound()
{
    listTemplates();
    // A QPointer turns null when its object is destroyed, so the checks after apply() prove that
    // an update keeps the row object and changes it in place.
    QPointer<Element> students = row(QStringLiteral("students"));
    QVERIFY(m_controller->select(students));
    nameEdit()->setText(QStringLiteral("pupils"));
    spin("_warningSpinBox")->setValue(9);
    QVERIFY(m_controller->canApply());
    m_controller->apply();
    QVERIFY(students);
    QCOMPARE(students->title(), QStringLiteral("pupils"));
    QCOMPARE(m_page->element.data(), students.data());
    QVERIFY(!m_page->isChanged());
    QCOMPARE(nameEdit()->text(), QStringLiteral("pupils"));
    QCOMPARE(m_page->caption(), QStringLiteral("Password expiration policy template: pupils"));
    const QByteArray file = m_root->readFile(templatesPath);
    QVERIFY(file.contains("pupils"));
    // The rename must replace the old entry. Finding both names in the file would mean that a
    // second template had been added.
    QVERIFY(!file.contains("students"));
    // The four untouched limits survive the rename. The new warning of 9 is a qlonglong like the
    // values that were read, not an int as on the create page.
    QCOMPARE(exported(m_page),
             QStringLiteral("expireDate=19000(qlonglong) inactiveInterval=3(qlonglong) "
                            "maxInterval=90(qlonglong) minInterval=1(qlonglong) "
                            "name=pupils(QString) warningInterval=9(qlonglong)"));
}

void TestLocalPolicyPasswordChangeTemplateElementWidget::rowDeletedWhileBound()
{
    listTemplates();
    QPointer<Element> staff = row(QStringLiteral("staff"));
    QVERIFY(m_controller->select(staff));
    QCOMPARE(m_page->element.data(), staff.data());
    ModalResponder responder;
    // The answer is prepared before deleteElement(), because the confirmation box is modal and
    // would otherwise hold up the test inside that call.
    responder.clickButton(QMessageBox::Yes);
    QVERIFY(m_controller->deleteElement(staff));
    QVERIFY(!staff);
    QVERIFY(!m_page->element);
    QVERIFY(!m_root->readFile(templatesPath).contains("staff"));
    // The page outlives its row: everything it offers still works.
    QCOMPARE(m_page->caption(), QStringLiteral("Create expiration password policy template"));
    // Losing the row clears the binding and the caption but not the controls, so the last name can
    // still be exported.
    QVERIFY(exported(m_page).contains(QStringLiteral("name=staff")));
    m_page->reset();
    m_page->blockEditWidget(false);
    ElementData late;
    late.insert(PasswordLifeKeys::name, QStringLiteral("late"));
    // A read result that arrives without an element must be ignored: the name stays "staff" and
    // does not become "late". The record lives on the stack, so the page must not take ownership
    // of it.
    m_page->afterSuccessfulRead(nullptr, &late);
    QCOMPARE(nameEdit()->text(), QStringLiteral("staff"));
    // Runs the event loop briefly so that queued calls and deferred deletions happen while the
    // page is still alive and unbound.
    QTest::qWait(10);
}

void TestLocalPolicyPasswordChangeTemplateElementWidget::rowsReplacedWhileBound()
{
    listTemplates();
    QPointer<Element> students = row(QStringLiteral("students"));
    QVERIFY(m_controller->select(students));
    // A list read replaces every row, the bound one too.
    m_templates->performOperation(ReadChildrenOperation, nullptr, 1);
    // The file did not change and a row titled "students" exists again, but it is a new object.
    // The page is bound to the object and not to the title, so it ends up unbound.
    QVERIFY(!students);
    QVERIFY(!m_page->element);
    QCOMPARE(m_page->caption(), QStringLiteral("Create expiration password policy template"));
    // exportElementData() hands the record over to the caller, hence the unique_ptr.
    std::unique_ptr<ElementData> record(m_page->exportElementData());
    QVERIFY(record);
    QTest::qWait(10);
}

void TestLocalPolicyPasswordChangeTemplateElementWidget::applyKeepsWhatTheControlsCannotShow_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QByteArray>("expectedFile");

    // -1 (no limit) below the spin boxes' 0, counts above their 99999, a day before 1970.
    const QByteArray wide = "wide : { passMaxDays = -1L; passMinDays = 120000L; passWarnAge = 7L; "
                            "passInactAge = 150000L; passExpireDate = -10L; };\n";
    // Only the warning may differ, 7 to 9. A value passed through a spin box limited to 0..99999
    // would turn -1 into 0 and 120000 into 99999, so untouched limits have to come from the
    // record. The null name means no rename.
    QTest::newRow("a warning change keeps negative, large and early values as read")
        << wide << QString()
        << QByteArray("wide : \n{\n  passMaxDays = -1L;\n  passMinDays = 120000L;\n"
                      "  passWarnAge = 9L;\n  passInactAge = 150000L;\n"
                      "  passExpireDate = -10L;\n};\n");
    // A minimum above the maximum, as a hand-edited file may hold, and plain integers.
    const QByteArray outOfOrder
        = "odd : { passMaxDays = 10; passMinDays = 40; passWarnAge = 7; };\n";
    // Aligning the two limits would alter the 10 or the 40, so both must pass through untouched.
    // The rewritten file gives plain integers an L suffix, and the two keys that were absent are
    // not added.
    QTest::newRow("a rename with a warning change keeps a minimum above the maximum")
        << outOfOrder << QStringLiteral("even")
        << QByteArray("even : \n{\n  passMaxDays = 10L;\n  passMinDays = 40L;\n"
                      "  passWarnAge = 9L;\n};\n");
}

void TestLocalPolicyPasswordChangeTemplateElementWidget::applyKeepsWhatTheControlsCannotShow()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, newName);
    QFETCH(QByteArray, expectedFile);
    // Replaces the file written by init(), so the list has to be read again before the single new
    // row can be selected.
    QVERIFY(m_root->writeFile(templatesPath, file));
    m_templates->performOperation(ReadChildrenOperation, nullptr, 1);
    QCOMPARE(m_templates->childCount(), 1);
    QVERIFY(m_controller->select(qobject_cast<Element *>(m_templates->child(0))));
    QVERIFY(!m_page->editBlocked);

    if (!newName.isEmpty())
        nameEdit()->setText(newName);
    spin("_warningSpinBox")->setValue(9);
    QVERIFY(m_controller->canApply());
    m_controller->apply();

    // The whole file is compared byte for byte, so the line layout, key order and suffixes written
    // by the update are pinned along with the values.
    QCOMPARE(m_root->readFile(templatesPath), expectedFile);
    QVERIFY(!m_page->isChanged());
}

// The class with Q_OBJECT is defined in this .cpp file, so its moc output has to be included here
// after the definition.
OVK_TEST_MAIN(TestLocalPolicyPasswordChangeTemplateElementWidget)
#include "tst_localpolicypasswordchangetemplateelementwidget.moc"
