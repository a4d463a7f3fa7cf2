// Tests installing a translation catalog from the system root's translation directory.
#include "translationloader.h"

#include <ovktest/systemrootfixture.h>
#include <ovktest/testmain.h>

#include <QFile>
#include <QThread>
#include <QTranslator>

#include <memory>

class TestTranslationLoader : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void directoryIsUnderTheSystemRoot();
    void installsTheCatalogOfTheLocale();
    void missingCatalogInstallsNothing_data();
    void missingCatalogInstallsNothing();
    void loadsOnTheApplicationThread();

private:
    bool placeCatalog();
    static QString translated();

    std::unique_ptr<SystemRootFixture> m_root;
};

namespace {

const QString catalog = QStringLiteral("ovk-test-catalog");
const QLocale german(QLocale::German, QLocale::Germany);

} // namespace

void TestTranslationLoader::init()
{
    m_root = std::make_unique<SystemRootFixture>();
    QVERIFY(m_root->isValid());
}

void TestTranslationLoader::cleanup()
{
    qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator *>());
    m_root.reset();
}

bool TestTranslationLoader::placeCatalog()
{
    QFile built(QStringLiteral(OVK_TEST_CATALOG));
    if (!built.open(QIODevice::ReadOnly))
        return false;
    return m_root->writeFile(QStringLiteral(OVK_TRANSLATIONS_DIR "/") + catalog
                                 + QStringLiteral("_de.qm"),
                             built.readAll());
}

QString TestTranslationLoader::translated()
{
    return QCoreApplication::translate("TestTranslationLoader", "Quota");
}

void TestTranslationLoader::directoryIsUnderTheSystemRoot()
{
    QCOMPARE(TranslationLoader::directory(),
             m_root->path(QStringLiteral("/usr/share/vorn/translations/vorn-admin-rqs")));
}

void TestTranslationLoader::installsTheCatalogOfTheLocale()
{
    QVERIFY(placeCatalog());
    QVERIFY(TranslationLoader::load(catalog, german));
    QCOMPARE(translated(), QStringLiteral("Kontingent"));
    QCOMPARE(QCoreApplication::instance()->findChildren<QTranslator *>().size(), 1);
}

void TestTranslationLoader::missingCatalogInstallsNothing_data()
{
    QTest::addColumn<QString>("catalogName");
    QTest::addColumn<QLocale>("locale");

    QTest::newRow("no catalog file for the locale") << catalog << QLocale(QLocale::French);
    QTest::newRow("no catalog of that name") << QStringLiteral("ovk-other-catalog") << german;
}

void TestTranslationLoader::missingCatalogInstallsNothing()
{
    QFETCH(QString, catalogName);
    QFETCH(QLocale, locale);

    QVERIFY(placeCatalog());
    QVERIFY(!TranslationLoader::load(catalogName, locale));
    QCOMPARE(translated(), QStringLiteral("Quota"));
    QVERIFY(QCoreApplication::instance()->findChildren<QTranslator *>().isEmpty());
}

void TestTranslationLoader::loadsOnTheApplicationThread()
{
    QVERIFY(placeCatalog());
    std::unique_ptr<QThread> thread(
        QThread::create([] { TranslationLoader::loadInApplicationThread(catalog, german); }));
    thread->start();
    QVERIFY(thread->wait(5000));
    // Nothing is loaded on the other thread; the application's event loop does it.
    QCOMPARE(translated(), QStringLiteral("Quota"));
    QTRY_COMPARE(translated(), QStringLiteral("Kontingent"));
    const QList<QTranslator *> translators
        = QCoreApplication::instance()->findChildren<QTranslator *>();
    QCOMPARE(translators.size(), 1);
    QCOMPARE(translators.first()->thread(), QCoreApplication::instance()->thread());
}

OVK_TEST_GUILESS_MAIN(TestTranslationLoader)
#include "tst_translationloader.moc"
