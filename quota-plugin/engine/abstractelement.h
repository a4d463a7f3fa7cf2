// Base of the list rows: one account's quota on the device the list shows.
#pragma once

#include <ovk/element.h>

struct DeviceQuota;
struct GraceTime;

class AbstractElement : public OrdinaryElement
{
    Q_OBJECT
public:
    AbstractElement(Module &module, AccessPredicate predicate, ElementData *record);
    ~AbstractElement() override;

    int treeNodeSpecialFlags() const override;
    QVariant data(int column, int role) const override;
    int availableOperations() const override;
    QString caption() const override = 0;

    QString deviceForData() const { return m_deviceForData; }
    static QString graceTimeText(const GraceTime &grace);

public slots:
    void setDeviceForData(QString deviceName);

private:
    QString m_deviceForData;
};
