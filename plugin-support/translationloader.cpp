// Installs a plugin's translation catalog from the system's translation directory.
#include "translationloader.h"

#include <ovk/systemroot.h>

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <QTranslator>

QString TranslationLoader::directory()
{
    return SystemRoot::path(QStringLiteral(OVK_TRANSLATIONS_DIR));
}

bool TranslationLoader::load(const QString &catalog, const QLocale &locale)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return false;
    auto *translator = new QTranslator(application);
    if (!translator->load(locale, catalog, QStringLiteral("_"), directory())) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

void TranslationLoader::loadInApplicationThread(const QString &catalog, const QLocale &locale)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    if (QThread::currentThread() == application->thread()) {
        load(catalog, locale);
        return;
    }
    QTimer::singleShot(0, application, [catalog, locale] { load(catalog, locale); });
}
