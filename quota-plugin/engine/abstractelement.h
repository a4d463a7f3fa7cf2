// Base of the list rows: one account's quota on the device the list shows.
#pragma once

#include <ovk/element.h>

class AbstractElementData;
struct DeviceQuota;
struct GraceTime;

class AbstractElement : public OrdinaryElement
{
    Q_OBJECT
public:
    AbstractElement(Module &module, AccessPredicate predicate, ElementData *record);
    ~AbstractElement() override;

    void setElementData(ElementData *data) override;
    int treeNodeSpecialFlags() const override;
    QVariant data(int column, int role) const override;
    int availableOperations() const override;
    QString caption() const override = 0;

    QString deviceForData() const { return m_deviceForData; }
    static QString graceTimeText(const GraceTime &grace);

public slots:
    void setDeviceForData(QString deviceName);

protected:
    // The record as its own type, or null; fittingRecord() also null unless the record is of
    // the row's own kind. The list asks every row for them several times per fill, too often
    // for a type check each time: each check is made once per record.
    const AbstractElementData *record() const { return m_record; }
    const AbstractElementData *fittingRecord() const;
    virtual bool fitsRecord(const AbstractElementData &record) const;

private:
    QString m_deviceForData;
    const AbstractElementData *m_record = nullptr;
    mutable bool m_fitChecked = false;
    mutable bool m_fits = false;
};
