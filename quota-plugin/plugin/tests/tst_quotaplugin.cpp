// Tests the quota plugin library as the console loads it: metadata, modules, elements, pages.
#include <ovk/element.h>
#include <ovk/elementwidget.h>
#include <ovk/module.h>
#include <ovk/plugin.h>
#include <ovktest/systemrootfixture.h>
#include <ovktest/testmain.h>

#include <QFile>
#include <QProcess>

#include <QJsonObject>
#include <QPluginLoader>

class TestQuotaPlugin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void metadata();
    void oneInstance();
    void texts();
    void modules_data();
    void modules();
    void supplementPages_data();
    void supplementPages();
    void translationCatalog_data();
    void translationCatalog();

private:
    Module *module(const QString &id) const;

    QPluginLoader m_loader;
    Plugin *m_plugin = nullptr;
};

void TestQuotaPlugin::initTestCase()
{
    m_loader.setFileName(QStringLiteral(OVK_QUOTA_PLUGIN_FILE));
    QObject *instance = m_loader.instance();
    QVERIFY2(instance, qPrintable(m_loader.errorString()));
    m_plugin = qobject_cast<Plugin *>(instance);
    QVERIFY(m_plugin);
}

Module *TestQuotaPlugin::module(const QString &id) const
{
    for (Module *candidate : qAsConst(m_plugin->modules)) {
        if (candidate->id() == id)
            return candidate;
    }
    return nullptr;
}

void TestQuotaPlugin::metadata()
{
    const QJsonObject metaData = m_loader.metaData();
    QCOMPARE(metaData.value(QStringLiteral("IID")).toString(),
             QStringLiteral("vorn-admin-ovk/0.0"));
    QCOMPARE(metaData.value(QStringLiteral("className")).toString(), QStringLiteral("QuotaPlugin"));
    QCOMPARE(metaData.value(QStringLiteral("MetaData")).toObject(), QJsonObject());
    QCOMPARE(m_plugin->metaObject()->className(), "QuotaPlugin");
    QVERIFY(m_plugin->qt_metacast("vorn-admin-ovk/0.0"));
    QVERIFY(m_plugin->qt_metacast("QuotaPlugin"));
}

void TestQuotaPlugin::oneInstance()
{
    QPluginLoader again(QStringLiteral(OVK_QUOTA_PLUGIN_FILE));
    QCOMPARE(again.instance(), static_cast<QObject *>(m_plugin));
    QCOMPARE(m_loader.instance(), static_cast<QObject *>(m_plugin));
    QCOMPARE(m_plugin->parent(), static_cast<QObject *>(nullptr));
}

void TestQuotaPlugin::texts()
{
    QCOMPARE(m_plugin->title, QStringLiteral("LocalQuotaPlugin"));
    QCOMPARE(m_plugin->description, QStringLiteral("Support quota for users and groups"));
    QCOMPARE(m_plugin->flags, qint64(0));
    QVERIFY(m_plugin->isValid());
    QStringList ids;
    for (Module *candidate : qAsConst(m_plugin->modules)) {
        ids.append(candidate->id());
        QCOMPARE(candidate->parent(), static_cast<QObject *>(m_plugin));
    }
    QCOMPARE(ids,
             (QStringList{"QuotaGeneralModule", "LocalUserQuotaModule", "LocalGroupQuotaModule"}));
}

void TestQuotaPlugin::modules_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parentId");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QStringList>("elementTypes");
    QTest::addColumn<QStringList>("pages");
    QTest::newRow("the general module builds the quota branch")
        << "QuotaGeneralModule"
        << "QuotaGeneralModule"
        << "LocalComputerModule" << 2 << "Support system quota"
        << QStringList{"QuotaGeneralElement", "QuotaNotificationsElement", "QuotaUsersElement",
                       "QuotaGroupsElement"}
        << QStringList{"GeneralWidget QuotaGeneralElement 0",
                       "NotificationsWidget QuotaNotificationsElement 550",
                       "UsersWidget QuotaUsersElement 900",
                       "GroupsWidget QuotaGroupsElement 600",
                       "UserWidget QuotaUserElement 0",
                       "GroupWidget QuotaGroupElement 0"};
    QTest::newRow("the user module has no elements of its own")
        << "LocalUserQuotaModule"
        << "LocalUserQuotaModule"
        << "LocalUserModule" << 3 << "Support user quota settings" << QStringList{}
        << QStringList{"LocalUserQuotaWidget LocalUserQuotaElement 800"};
    QTest::newRow("the group module has no elements of its own")
        << "LocalGroupQuotaModule"
        << "LocalGroupQuotaModule"
        << "LocalGroupModule" << 3 << "Support group quota settings" << QStringList{}
        << QStringList{"LocalGroupQuotaWidget LocalGroupQuotaElement 800"};
}

void TestQuotaPlugin::modules()
{
    QFETCH(QString, id);
    QFETCH(QString, className);
    QFETCH(QString, parentId);
    QFETCH(int, level);
    QFETCH(QString, description);
    QFETCH(QStringList, elementTypes);
    QFETCH(QStringList, pages);
    Module *found = module(id);
    QVERIFY(found);
    QCOMPARE(QString::fromLatin1(found->metaObject()->className()), className);
    QCOMPARE(QString::fromLatin1(found->metaObject()->superClass()->className()),
             id == QLatin1String("QuotaModule") ? QStringLiteral("Module")
                                                : QStringLiteral("QuotaModule"));
    QVERIFY(!found->isHostModule());
    QCOMPARE(found->parentId, parentId);
    QCOMPARE(found->level, level);
    QCOMPARE(found->getData(QStringLiteral("description")), QVariant(description));
    const QVariant administrator = found->getData(QStringLiteral("administrator"));
    QCOMPARE(administrator.userType(), int(QMetaType::Bool));
    QCOMPARE(administrator.toBool(), Module::isAdministrator(*found));

    QStringList types;
    for (TreeNode *node : found->elementNodes()) {
        auto *element = qobject_cast<Element *>(node);
        QVERIFY(element);
        QCOMPARE(element->module(), found);
        types.append(element->elementType());
    }
    QCOMPARE(types, elementTypes);

    QStringList shown;
    const QList<ElementWidget *> widgets = found->elementWidgets();
    for (ElementWidget *page : widgets) {
        QCOMPARE(page->module(), found);
        QCOMPARE(page->parent(), static_cast<QObject *>(nullptr));
        shown.append(
            QStringLiteral("%1 %2 %3")
                .arg(QString::fromLatin1(page->metaObject()->className()), page->elementType)
                .arg(page->widgetNumber));
    }
    QCOMPARE(shown, pages);
}

void TestQuotaPlugin::supplementPages_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("elementType");
    QTest::addColumn<QString>("attachType");
    QTest::newRow("the user quota page hangs under local users") << "LocalUserQuotaModule"
                                                                 << "LocalUserQuotaElement"
                                                                 << "LocalUser";
    QTest::newRow("the group quota page hangs under local groups") << "LocalGroupQuotaModule"
                                                                   << "LocalGroupQuotaElement"
                                                                   << "LocalGroup";
}

void TestQuotaPlugin::supplementPages()
{
    QFETCH(QString, id);
    QFETCH(QString, elementType);
    QFETCH(QString, attachType);
    Module *found = module(id);
    QVERIFY(found);
    ElementWidget *page = found->elementWidget(elementType);
    QVERIFY(page);
    QCOMPARE(page->elementType, elementType);
    QCOMPARE(page->attachElementType, attachType);
    QCOMPARE(page->widgetNumber, 800);
    QCOMPARE(page->windowTitle(), QStringLiteral("Quota"));
}

void TestQuotaPlugin::translationCatalog_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("catalog");
    QTest::addColumn<QStringList>("lines");
    const QStringList source{"LocalQuotaPlugin", "Support system quota",
                             "Support user quota settings", "Support group quota settings", "0"};
    QTest::newRow("the catalog of the system locale translates the plugin")
        << "de_DE.UTF-8" << true
        << QStringList{"Lokale Kontingente", "Kontingente des Systems",
                       "Support user quota settings", "Support group quota settings", "1"};
    QTest::newRow("no catalog leaves the source texts and no translator")
        << "de_DE.UTF-8" << false << source;
    QTest::newRow("a catalog of another language is not installed")
        << "fr_FR.UTF-8" << true << source;
}

void TestQuotaPlugin::translationCatalog()
{
    QFETCH(QString, locale);
    QFETCH(bool, catalog);
    QFETCH(QStringList, lines);
    SystemRootFixture root;
    QVERIFY(root.isValid());
    if (catalog) {
        QFile built(QStringLiteral(OVK_TEST_CATALOG));
        QVERIFY(built.open(QIODevice::ReadOnly));
        QVERIFY(root.writeFile(QStringLiteral(OVK_TRANSLATIONS_DIR "/ovk-quota-plugin_de.qm"),
                               built.readAll()));
    }
    // The locale is the probe's from its start, as the console's is.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LANGUAGE"));
    environment.remove(QStringLiteral("LC_MESSAGES"));
    environment.insert(QStringLiteral("LC_ALL"), locale);
    environment.insert(QStringLiteral("LANG"), locale);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(OVK_QUOTA_PLUGIN_PROBE),
                {root.root(), QStringLiteral(OVK_QUOTA_PLUGIN_FILE)});
    QVERIFY(probe.waitForFinished(30000));
    QVERIFY2(probe.exitCode() == 0, probe.readAllStandardError().constData());
    const QStringList printed = QString::fromUtf8(probe.readAllStandardOutput())
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(printed, lines);
}

OVK_TEST_MAIN(TestQuotaPlugin)
#include "tst_quotaplugin.moc"
