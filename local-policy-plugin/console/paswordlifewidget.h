// The panel of the five password-life settings, each switched on by its check box.
#pragma once

#include "pagefill.h"

#include <QList>
#include <QWidget>

class ElementData;
class Ui_PaswordLifeWidget;

class PaswordLifeWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PaswordLifeWidget(QWidget *parent = nullptr);
    ~PaswordLifeWidget() override;

    void importElementData(const ElementData *record);
    void exportElementData(ElementData *record) const;
    void clear();
    void blockControlSignals(bool block);

signals:
    void policyChanged();

public slots:
    void minLifeStateChanged(int state);
    void maxLifeStateChanged(int state);
    void warningTimeStateChanged(int state);
    void inactiveTimeStateChanged(int state);
    void expireDateStateChanged(int state);
    void minLifeValueChanged(int value);
    void maxLifeValueChanged(int value);

private:
    // Every check box and value control, in one list for blocking their signals.
    QList<QObject *> controls() const;
    void showMinLifeState(bool on);
    void showMaxLifeState(bool on);

    Ui_PaswordLifeWidget *m_ui = nullptr;
    bool minLifeOff = true;
    bool maxLifeOff = true;
    PageFill m_fill;
};
