// Loads the quota plugin under a system root, in the locale of its environment, and prints its
// texts and the number of installed translators, one per line.
#include <ovk/module.h>
#include <ovk/plugin.h>
#include <ovk/systemroot.h>

#include <QApplication>
#include <QPluginLoader>
#include <QTextStream>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc != 3 || !SystemRoot::setRoot(QString::fromLocal8Bit(argv[1])))
        return 2;
    QPluginLoader loader(QString::fromLocal8Bit(argv[2]));
    auto *plugin = qobject_cast<Plugin *>(loader.instance());
    if (!plugin)
        return 3;
    QTextStream out(stdout);
    out << plugin->title << '\n';
    for (const Module *module : qAsConst(plugin->modules))
        out << module->getData(QStringLiteral("description")).toString() << '\n';
    out << application.findChildren<QTranslator *>().size() << '\n';
    delete plugin;
    return 0;
}
