// Plugin loading: interface id checked first, invalid and duplicate plugins skipped, file order.
#include "consolehost.h"
#include "pluginloader.h"

#include <ovk/module.h>
#include <ovk/plugin.h>
#include <ovktest/testmain.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// QFile::copy() does not overwrite, so the result is false when the name is already taken in the
// directory.
bool copyInto(const QString &source, const QString &directory, const QString &name)
{
    return QFile::copy(source, directory + QLatin1Char('/') + name);
}

// The directory macro must be a string literal, as it is joined with the rest at compile time.
// "ovk-fixture-plugin" becomes "libovk-fixture-plugin.so" in that directory.
QString fixturePlugin(const QString &name)
{
    return QStringLiteral(OVK_FIXTURE_PLUGIN_DIR "/lib%1.so").arg(name);
}

} // namespace

// Fills a temporary directory with one good plugin and several files that must be turned down,
// each for a different reason, and compares the loader's result and its log line by line.
class TestPluginLoader : public QObject
{
    Q_OBJECT
private slots:
    void onlyValidConsolePluginsLoad();
    void missingDirectoryIsLogged();
};

void TestPluginLoader::onlyValidConsolePluginsLoad()
{
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString dir = directory.path();
    QVERIFY(copyInto(fixturePlugin(QStringLiteral("ovk-fixture-plugin")), dir,
                     QStringLiteral("libovk-fixture-plugin.so")));
    QVERIFY(copyInto(fixturePlugin(QStringLiteral("ovk-fixture-wrong-iid")), dir,
                     QStringLiteral("libovk-fixture-wrong-iid.so")));
    QVERIFY(copyInto(fixturePlugin(QStringLiteral("ovk-fixture-invalid")), dir,
                     QStringLiteral("libovk-fixture-invalid.so")));
    // The same plugin class a second time, under a later name.
    QVERIFY(copyInto(fixturePlugin(QStringLiteral("ovk-fixture-plugin")), dir,
                     QStringLiteral("libzz-fixture-copy.so")));
    // A shared library that is no plugin, a file that is no library, a file of another kind.
    QVERIFY(
        copyInto(QStringLiteral(OVK_COMMON_LIBRARY_FILE), dir, QStringLiteral("libaa-common.so")));
    // The name looks like a library, so only the content can give it away.
    QFile text(dir + QStringLiteral("/libbroken.so"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a library\n");
    text.close();
    // This file must leave no trace: the expected log has six lines and none of them names it.
    QFile readme(dir + QStringLiteral("/README.txt"));
    QVERIFY(readme.open(QIODevice::WriteOnly));
    readme.close();

    // The test reads what happened inside the fixture libraries from properties of the application
    // object. They are set to known values first, so that an untouched property can be told from a
    // changed one.
    qApp->setProperty("ovkWrongIidInstances", 0);
    qApp->setProperty("ovkWrongIidLoads", 0);
    qApp->setProperty("ovkInvalidPluginDestroyed", false);
    QStringList log;
    const QList<LoadedPlugin> loaded = PluginLoader::loadDirectory(dir, &log);

    // Seven files are in the directory and one is loaded. The copy of the fixture is turned down
    // by class name, not by file name.
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(loaded.first().fileName, QStringLiteral("libovk-fixture-plugin.so"));
    QCOMPARE(loaded.first().className, QStringLiteral("FixturePlugin"));
    QVERIFY(loaded.first().plugin);
    QCOMPARE(loaded.first().plugin->modules.size(), 3);
    // The lines follow the file names in sorted order. That is why the copy is named "libzz...":
    // it comes after the original and is the one reported as already loaded.
    const QStringList expected = {
        QStringLiteral("libaa-common.so: skipped, not a plugin"),
        QStringLiteral("libbroken.so: skipped, not a plugin"),
        QStringLiteral("libovk-fixture-invalid.so: skipped, class InvalidPlugin is not valid: the "
                       "file \"/nonexistent/templates.conf\" is missing"),
        QStringLiteral(
            "libovk-fixture-plugin.so: loaded class FixturePlugin, flags 1, \"Fixture plugin\""),
        QStringLiteral("libovk-fixture-wrong-iid.so: skipped, interface id \"other/1.0\""),
        QStringLiteral("libzz-fixture-copy.so: skipped, class FixturePlugin is already loaded"),
    };
    QCOMPARE(log, expected);
    // No object may be created from the library with the other interface id. The next check is
    // stricter: its load counter must not have moved either.
    QCOMPARE(qApp->property("ovkWrongIidInstances").toInt(), 0);
    QVERIFY2(qApp->property("ovkWrongIidLoads").toInt() == 0,
             "a library of another interface id must not even be loaded");
    QVERIFY2(qApp->property("ovkInvalidPluginDestroyed").toBool(),
             "an invalid plugin object must be deleted");
    // The loader leaves the accepted plugin object alive, so the test deletes it.
    delete loaded.first().plugin.data();
}

void TestPluginLoader::missingDirectoryIsLogged()
{
    // A missing directory is no hard failure: the list is empty and one log line names the path.
    QStringList log;
    QVERIFY(PluginLoader::loadDirectory(QStringLiteral("/nonexistent/plugins"), &log).isEmpty());
    QCOMPARE(log, QStringList{
                      QStringLiteral("Plugin directory \"/nonexistent/plugins\" does not exist")});
}

OVK_TEST_MAIN(TestPluginLoader)
#include "tst_pluginloader.moc"
