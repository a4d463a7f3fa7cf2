// The policy elements: identity, titles, captions, icons and the template columns.
#include "localpolicylockoutelement.h"
#include "localpolicypasswordcomplexityelement.h"
#include "localpolicypasswordelement.h"
#include "localpolicypasswordexpirationelement.h"
#include "localpolicypasswordexpirationtemplateelement.h"
#include "localpolicypasswordexpirtaiontemplateselement.h"
#include "localpolicysystemparameterselement.h"
#include "localuserpolicypasswordexpirationelement.h"

#include <ovk/elementdata.h>
#include <ovk/elementwidget.h>
#include <ovk/module.h>
#include <ovktest/testmain.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <memory>

using ElementFactory = std::function<Element *(Module &)>;
// Checks what the policy elements tell the console: type, ids, level, title, caption, icon,
// columns and headers. Most tests are table driven, with a _data slot giving the rows for the slot
// of the same name, and tables over several classes carry a factory that builds the element in
// each row. The metatype declaration lets QVariant, and so a test column, hold such a factory.
// initTestCase() installs a temporary icon theme first, because the icon checks compare theme
// names. The elements share one Module, except in the page test, which registers widgets in its
// own.
Q_DECLARE_METATYPE(ElementFactory)

namespace {

// The caller owns the returned element; the tests put it straight into a unique_ptr.
template<typename T>
ElementFactory factory()
{
    return [](Module &module) -> Element * {
        return new T(module, Module::isAdministratorHierarchy);
    };
}

// Gives an empty string for a value that is no icon, so a missing icon shows up as a name mismatch
// in the comparison.
QString iconName(const QVariant &value)
{
    return value.canConvert<QIcon>() ? qvariant_cast<QIcon>(value).name() : QString();
}

// Leaves out inactiveInterval on purpose for the tests: with the warning of 0 beside it, the
// column test can tell a missing value from a zero.
ElementData templateRecord()
{
    ElementData record;
    record.insert(QStringLiteral("name"), QStringLiteral("students"));
    record.insert(QStringLiteral("minInterval"), qlonglong(1));
    record.insert(QStringLiteral("maxInterval"), qlonglong(90));
    record.insert(QStringLiteral("warningInterval"), qlonglong(0));
    // Days since 1 January 1970: 18993 days lead to 1 January 2022 and 7 more to 8 January, the
    // date expected in column 6.
    record.insert(QStringLiteral("expireDate"), qlonglong(19000));
    return record;
}

} // namespace

class TestLocalPolicyElements : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void identity_data();
    void identity();
    void fixedElementsAnswerOnlyTheTreeIcon_data();
    void fixedElementsAnswerOnlyTheTreeIcon();
    void containerHeaders_data();
    void containerHeaders();
    void containerPagesByRole();
    void templateRowColumns_data();
    void templateRowColumns();
    void templateRowWithoutRecord();
    void supplementData();

private:
    // The directory is deleted with this object, so it stays in place while the tests load icons
    // from it.
    QTemporaryDir m_themes;
    Module m_module{QStringLiteral("LocalPolicyPasswordModule"), nullptr};
};

// A small icon theme holding the eight icons, in place before the first icon is asked for.
void TestLocalPolicyElements::initTestCase()
{
    QVERIFY(m_themes.isValid());
    const QString theme = m_themes.path() + QStringLiteral("/ovktest");
    // mkpath() creates the theme directory along with its subdirectory, so the index file can be
    // opened next.
    QVERIFY(QDir().mkpath(theme + QStringLiteral("/16x16")));
    QFile index(theme + QStringLiteral("/index.theme"));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=ovktest\nDirectories=16x16\n\n[16x16]\nSize=16\nType=Fixed\n");
    // Closing writes out the buffered text before Qt reads the index.
    index.close();
    const QStringList names{"ovk-block-users",         "ovk-password-policies",
                            "ovk-expiration",          "ovk-expiration-templates",
                            "ovk-expiration-template", "ovk-expiration-user",
                            "ovk-complexity",          "ovk-mavel"};
    QImage image(16, 16, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::red);
    // The file name without its suffix is the icon name in the theme, and the suffix selects the
    // PNG format.
    for (const QString &name : names)
        QVERIFY(image.save(theme + QStringLiteral("/16x16/") + name + QStringLiteral(".png")));
    // The search path replaces the system's, so the icons installed on the machine do not affect
    // the result.
    QIcon::setThemeSearchPaths({m_themes.path()});
    QIcon::setThemeName(QStringLiteral("ovktest"));
}

// Values are streamed in the order of the columns and must match their types; string literals are
// taken as QString.
void TestLocalPolicyElements::identity_data()
{
    QTest::addColumn<ElementFactory>("make");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("parentId");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<int>("columns");

    QTest::newRow("the lockout element hangs under the account policies")
        << factory<LocalPolicyLockoutElement>() << "LocalPolicyLockout"
        << "LocalPolicyLockout"
        << "LocalPolicyAccount" << 3 << "Lockout"
        << "Lockout account policy: pam_tally settings"
        << "ovk-block-users" << 1;
    // The id of this element is the parent id of the expiration, templates and complexity rows,
    // which therefore sit one level deeper, at 4 instead of 3.
    QTest::newRow("the password policy element groups the password elements")
        << factory<LocalPolicyPasswordElement>() << "LocalPolicyPassword"
        << "LocalPolicyPassword"
        << "LocalPolicyAccount" << 3 << "Password policy"
        << "Password policy"
        << "ovk-password-policies" << 1;
    QTest::newRow("the default expiration element hangs under the password policy")
        << factory<LocalPolicyPasswordExpirationElement>() << "LocalPolicyPasswordExpiration"
        << "LocalPolicyPasswordExpiration"
        << "LocalPolicyPassword" << 4 << "Expiration"
        << "Password expiration policy: passwd settings"
        << "ovk-expiration" << 1;
    // Column 0 belongs to the tree and columns 1 to 6 hold the name and five settings, which makes
    // seven.
    QTest::newRow("the templates container has seven columns")
        << factory<LocalPolicyPasswordExpirtaionTemplatesElement>()
        << "LocalPolicyPasswordExpirationTemplates"
        << "LocalPolicyPasswordExpirationTemplates"
        << "LocalPolicyPassword" << 4 << "Expiration templates"
        << "Password expiration policy templates: passwd settings"
        << "ovk-expiration-templates" << 7;
    QTest::newRow("the complexity element hangs under the password policy")
        << factory<LocalPolicyPasswordComplexityElement>() << "LocalPolicyPasswordComplexity"
        << "LocalPolicyPasswordComplexity"
        << "LocalPolicyPassword" << 4 << "Complexity"
        << "Password complexity policy: pam_cracklib settings"
        << "ovk-complexity" << 1;
    QTest::newRow("the system parameters element hangs under the local security node")
        << factory<LocalPolicySystemParametersElement>() << "LocalPolicySystemParameters"
        << "LocalPolicySystemParameters"
        << "LocalSecurity" << 3 << "System parameters"
        << "System parameters"
        << "ovk-mavel" << 1;
    // The plain factory sets no title, so this row builds its own element. Id and parent id are
    // expected to stay empty and the level 0, as the class is not tied to a fixed place in the
    // tree.
    QTest::newRow("a template row sets only its type and is captioned with its title")
        << ElementFactory([](Module &module) -> Element * {
               auto *row = new LocalPolicyPasswordExpirationTemplateElement(
                   module, Module::isAdministratorHierarchy);
               row->setTitle(QStringLiteral("students"));
               return row;
           })
        << "LocalPolicyPasswordExpirationTemplate" << QString() << QString() << 0 << "students"
        << "Password expiration policy template: students"
        << "ovk-expiration-template" << 1;
    // The type is compared as an exact string, so correcting the spelling in the element makes
    // this row fail. The title is the user's name and appears in the caption.
    QTest::newRow("the user supplement keeps the misspelled type and names its user")
        << ElementFactory([](Module &module) -> Element * {
               auto *page = new LocalUserPolicyPasswordExpirationElement(
                   module, Module::isAdministratorHierarchy);
               page->setTitle(QStringLiteral("alice"));
               return page;
           })
        << "LocalUserPolicyPasswordExpiaration" << QString() << QString() << 0 << "alice"
        << "User password expiration policy: alice"
        << "ovk-expiration-user" << 1;
}

void TestLocalPolicyElements::identity()
{
    QFETCH(ElementFactory, make);
    const std::unique_ptr<Element> element(make(m_module));
    // QTEST compares the value with the column named in its second argument, for the current row.
    QTEST(element->elementType(), "type");
    QTEST(element->id(), "id");
    QTEST(element->parentId(), "parentId");
    QTEST(element->level(), "level");
    QTEST(element->title(), "title");
    QTEST(element->caption(), "caption");
    QTEST(element->columnCount(), "columns");
    QFETCH(QString, icon);
    // The tree asks for the decoration role and other callers for ElementIconRole; both must lead
    // to the same icon name.
    QCOMPARE(iconName(element->data(0, Qt::DecorationRole)), icon);
    QCOMPARE(iconName(element->data(0, ElementIconRole)), icon);
    // Every element of a class shares one icon.
    const std::unique_ptr<Element> other(make(m_module));
    // Equal names would not show that the icon is shared. cacheKey() identifies the icon's
    // contents, so this compares across two elements and across both roles.
    QCOMPARE(qvariant_cast<QIcon>(other->data(0, ElementIconRole)).cacheKey(),
             qvariant_cast<QIcon>(element->data(0, Qt::DecorationRole)).cacheKey());
}

void TestLocalPolicyElements::fixedElementsAnswerOnlyTheTreeIcon_data()
{
    QTest::addColumn<ElementFactory>("make");
    QTest::newRow("lockout") << factory<LocalPolicyLockoutElement>();
    QTest::newRow("password policy") << factory<LocalPolicyPasswordElement>();
    QTest::newRow("expiration") << factory<LocalPolicyPasswordExpirationElement>();
    QTest::newRow("templates container")
        << factory<LocalPolicyPasswordExpirtaionTemplatesElement>();
    QTest::newRow("complexity") << factory<LocalPolicyPasswordComplexityElement>();
    QTest::newRow("system parameters") << factory<LocalPolicySystemParametersElement>();
}

// Column 0 shows the title as text and tool tip, and column 1 must answer nothing. That holds for
// the templates container too: its further columns are for its rows, not for itself.
void TestLocalPolicyElements::fixedElementsAnswerOnlyTheTreeIcon()
{
    QFETCH(ElementFactory, make);
    const std::unique_ptr<Element> element(make(m_module));
    QCOMPARE(element->data(0, Qt::DisplayRole).toString(), element->title());
    QCOMPARE(element->data(0, Qt::ToolTipRole).toString(), element->title());
    QVERIFY(!element->data(1, Qt::DecorationRole).isValid());
    QVERIFY(!element->data(1, ElementIconRole).isValid());
    QVERIFY(!element->data(1, Qt::DisplayRole).isValid());
}

// Orientation and role are passed as int to match the column types, and the role 0 is
// Qt::DisplayRole.
void TestLocalPolicyElements::containerHeaders_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("the tree column has no header") << 0 << int(Qt::Horizontal) << 0 << QVariant();
    QTest::newRow("section 1 is the name") << 1 << int(Qt::Horizontal) << 0 << QVariant("Name");
    QTest::newRow("section 2 is the minimum age")
        << 2 << int(Qt::Horizontal) << 0 << QVariant("Min age");
    QTest::newRow("section 3 is the maximum age")
        << 3 << int(Qt::Horizontal) << 0 << QVariant("Max age");
    QTest::newRow("section 4 is the warning age")
        << 4 << int(Qt::Horizontal) << 0 << QVariant("Warn age");
    QTest::newRow("section 5 is the inactive age")
        << 5 << int(Qt::Horizontal) << 0 << QVariant("Inactive age");
    QTest::newRow("section 6 is the expiry date")
        << 6 << int(Qt::Horizontal) << 0 << QVariant("Expire date");
    // Seven columns are numbered 0 to 6, so 7 is the first section past the end.
    QTest::newRow("section 7 is beyond the columns") << 7 << int(Qt::Horizontal) << 0 << QVariant();
    QTest::newRow("the vertical header is empty") << 3 << int(Qt::Vertical) << 0 << QVariant();
    QTest::newRow("only the display role is answered")
        << 3 << int(Qt::Horizontal) << int(Qt::ToolTipRole) << QVariant();
}

void TestLocalPolicyElements::containerHeaders()
{
    QFETCH(int, section);
    QFETCH(int, orientation);
    QFETCH(int, role);
    QFETCH(QVariant, expected);
    LocalPolicyPasswordExpirtaionTemplatesElement container(m_module,
                                                            Module::isAdministratorHierarchy);
    const QVariant header
        = container.headerData(section, static_cast<Qt::Orientation>(orientation), role);
    // Validity is compared first, because an invalid QVariant also converts to an empty string and
    // would look like an empty header.
    QCOMPARE(header.isValid(), expected.isValid());
    if (expected.isValid())
        QCOMPARE(header.toString(), expected.toString());
}

// The container picks its page by role: the list for viewing and the template editor for creating.
// A separate Module keeps these two widgets out of the one the other tests share.
void TestLocalPolicyElements::containerPagesByRole()
{
    Module module(QStringLiteral("LocalPolicyPasswordModule"), nullptr);
    auto *list = new ElementWidget(module, Module::isAdministratorHierarchy);
    list->elementType = QStringLiteral("LocalPolicyPasswordExpirationTemplates");
    auto *editor = new ElementWidget(module, Module::isAdministratorHierarchy);
    editor->elementType = QStringLiteral("LocalPolicyPasswordExpirationTemplate");
    // The editor goes in before the list, so a look-up that just returned the first widget would
    // fail the first comparison.
    module.insertElementWidget(editor);
    module.insertElementWidget(list);

    LocalPolicyPasswordExpirtaionTemplatesElement container(module,
                                                            Module::isAdministratorHierarchy);
    QCOMPARE(container.elementWidget(ViewEditElementWidgetRole), list);
    QCOMPARE(container.elementWidget(CreateElementWidgetRole), editor);
    // The absence of a role also leads to the editor; only the view and edit role is expected to
    // give the list.
    QCOMPARE(container.elementWidget(NoElementWidgetRole), editor);
}

// Role 0 is Qt::DisplayRole and role 3 is Qt::ToolTipRole. Numbers are expected as qlonglong, the
// type in which the record holds them.
void TestLocalPolicyElements::templateRowColumns_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("column 0 shows the title") << 0 << 0 << QVariant("row title");
    QTest::newRow("column 1 shows the name") << 1 << 0 << QVariant("students");
    QTest::newRow("column 1 tool tip is the name") << 1 << 3 << QVariant("students");
    QTest::newRow("column 2 shows the minimum age as a number") << 2 << 0 << QVariant(qlonglong(1));
    QTest::newRow("column 3 shows the maximum age as a number")
        << 3 << 0 << QVariant(qlonglong(90));
    // A stored 0 is a real value and must not turn into "off", which the next row expects for a
    // key that is missing.
    QTest::newRow("a warning age of 0 shows 0") << 4 << 0 << QVariant(qlonglong(0));
    QTest::newRow("a missing inactive age shows off") << 5 << 0 << QVariant("off");
    QTest::newRow("the expiry date is a date counted from 1970")
        << 6 << 0 << QVariant(QDate(2022, 1, 8));
    QTest::newRow("column 2 answers no other role") << 2 << int(Qt::EditRole) << QVariant();
    QTest::newRow("a column outside the table is the framework's") << 7 << 0 << QVariant();
}

void TestLocalPolicyElements::templateRowColumns()
{
    QFETCH(int, column);
    QFETCH(int, role);
    QFETCH(QVariant, expected);
    LocalPolicyPasswordExpirationTemplateElement row(m_module, Module::isAdministratorHierarchy);
    // Differs from the name in the record, so columns 0 and 1 cannot be mixed up unnoticed.
    row.setTitle(QStringLiteral("row title"));
    row.setElementData(new ElementData(templateRecord()));
    const QVariant value = row.data(column, role);
    QCOMPARE(value.isValid(), expected.isValid());
    if (expected.isValid()) {
        // QVariant can treat an int and a qlonglong of the same value as equal, so the type is
        // compared separately.
        QCOMPARE(value.userType(), expected.userType());
        QCOMPARE(value, expected);
    }
}

// Covers a row before it has a record and then one with a nearly empty record. Without a record
// the setting columns are invalid; with one, a missing setting reads "off".
void TestLocalPolicyElements::templateRowWithoutRecord()
{
    LocalPolicyPasswordExpirationTemplateElement row(m_module, Module::isAdministratorHierarchy);
    row.setTitle(QStringLiteral("students"));
    QCOMPARE(iconName(row.data(0, Qt::DecorationRole)), QStringLiteral("ovk-expiration-template"));
    // Both the tree column and the name column carry the icon, while column 2, the first setting,
    // has none.
    QCOMPARE(iconName(row.data(1, ElementIconRole)), QStringLiteral("ovk-expiration-template"));
    QVERIFY(!row.data(2, Qt::DecorationRole).isValid());
    QCOMPARE(row.data(0, Qt::DisplayRole).toString(), QStringLiteral("students"));
    for (int column = 1; column <= 6; ++column)
        QVERIFY2(!row.data(column, Qt::DisplayRole).isValid(), qPrintable(QString::number(column)));

    ElementData dateZero;
    dateZero.insert(QStringLiteral("expireDate"), qlonglong(0));
    // Day 0 must show as 1 January 1970 and not count as unset, so the element has to test for the
    // key and not for a non-zero value.
    row.setElementData(new ElementData(dateZero));
    QCOMPARE(row.data(6, Qt::DisplayRole), QVariant(QDate(1970, 1, 1)));
    QCOMPARE(row.data(2, Qt::DisplayRole).toString(), QStringLiteral("off"));
}

// The text shown under a user is fixed and does not contain the title, unlike the caption tested
// in identity(). Column 1 stays empty for both text and icon.
void TestLocalPolicyElements::supplementData()
{
    LocalUserPolicyPasswordExpirationElement page(m_module, Module::isAdministratorHierarchy);
    page.setTitle(QStringLiteral("alice"));
    QCOMPARE(page.data(0, Qt::DisplayRole).toString(), QStringLiteral("User password policy"));
    QCOMPARE(page.data(0, Qt::ToolTipRole).toString(), QStringLiteral("User password policy"));
    QVERIFY(!page.data(1, Qt::DisplayRole).isValid());
    QVERIFY(!page.data(1, ElementIconRole).isValid());
}

// The .moc include after this line is needed because the Q_OBJECT class is defined in a source
// file and not in a header.
OVK_TEST_MAIN(TestLocalPolicyElements)
#include "tst_localpolicyelements.moc"
