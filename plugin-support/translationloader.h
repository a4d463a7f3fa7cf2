// Installs a plugin's translation catalog from the system's translation directory.
#pragma once

#include <QLocale>
#include <QString>

class TranslationLoader
{
public:
    TranslationLoader() = delete;

    static QString directory();
    // Installs the catalog for the locale; false, with nothing installed, when it cannot be loaded.
    static bool load(const QString &catalog, const QLocale &locale = QLocale::system());
    // Loads at once on the application's thread; from any other thread, once the application's
    // event loop runs.
    static void loadInApplicationThread(const QString &catalog,
                                        const QLocale &locale = QLocale::system());
};
