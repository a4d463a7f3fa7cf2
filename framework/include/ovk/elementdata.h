// The record carried between tasks, elements and pages.
#pragma once

#include "ovkcommon_export.h"

#include <QStringList>
#include <QVariantMap>

// Keeps named values in a single QVariantMap, so a record can gain fields without a new class. The
// virtual destructor lets a derived record be deleted through an ElementData pointer.
class OVK_COMMON_EXPORT ElementData
{
public:
    ElementData();
    ElementData(const ElementData &other);
    ElementData &operator=(const ElementData &other);
    virtual ~ElementData();

    virtual void configureParams();

    QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const;
    void insert(const QString &key, const QVariant &value);
    bool contains(const QString &key) const;
    void remove(const QString &key);
    QStringList keys() const;

    // Hands out the map itself, so edits made through it bypass insert and remove.
    QVariantMap &map();
    const QVariantMap &map() const;

    bool operator==(const ElementData &other) const;
    bool operator!=(const ElementData &other) const { return !(*this == other); }

private:
    QVariantMap m_map;
};

class OVK_COMMON_EXPORT ChangeDisplayElementData : public ElementData
{
public:
    explicit ChangeDisplayElementData(int displayType);
    ~ChangeDisplayElementData() override;

    // There is no setter: the type is given at construction.
    int displayType() const;

private:
    int m_displayType = 0;
};
