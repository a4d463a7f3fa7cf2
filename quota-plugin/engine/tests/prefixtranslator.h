// A translator that renames every text of the chosen contexts to "<context>:<text>".
#pragma once

#include <QStringList>
#include <QTranslator>

// Works without a loaded translation file: a lookup in a listed context gets the context name and
// a colon in front of its source text, and a lookup in another context gets a null string.
class PrefixTranslator : public QTranslator
{
public:
    explicit PrefixTranslator(const QStringList &contexts)
        : m_contexts(contexts)
    {}

    // With no file loaded the base class reports itself empty, and installTranslator() returns
    // false for an empty translator.
    bool isEmpty() const override { return false; }

    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        Q_UNUSED(disambiguation)
        Q_UNUSED(n)
        const QString name = QString::fromLatin1(context);
        // A null result makes Qt go on to the next translator and, in the end, to the source text.
        if (!m_contexts.contains(name))
            return QString();
        return name + QLatin1Char(':') + QString::fromUtf8(sourceText);
    }

private:
    QStringList m_contexts;
};
