// What a page's fill put into its controls, so that its export changes only what was edited.
#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>

// Keeps, per setting, the value that was read and the states its controls had after the fill.
// While the controls still match those states, the read value is exported; once they differ, the
// control's value is.
class QDoubleSpinBox;
class QSpinBox;
class QWidget;

class PageFill
{
public:
    void clear();

    void remember(const QString &setting, const QVariant &readValue,
                  const QList<QWidget *> &controls);
    bool isRemembered(const QString &setting) const;
    bool isUntouched(const QString &setting) const;
    QVariant readValue(const QString &setting) const;
    QVariant exportValue(const QString &setting, const QVariant &controlValue) const;

    static QVariant controlState(const QWidget *control);
    static void widenToShow(QSpinBox *spinBox, int value);
    static void widenToShow(QDoubleSpinBox *spinBox, double value);

private:
    struct Setting
    {
        QVariant readValue;
        // A QPointer turns null when its control is deleted, so the loss can be noticed here.
        QList<QPointer<QWidget>> controls;
        QVariantList states;
    };

    QHash<QString, Setting> _settings;
};
