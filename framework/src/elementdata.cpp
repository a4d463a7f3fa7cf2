// The record carried between tasks, elements and pages.
#include "ovk/elementdata.h"

// Stores a record as a map from string keys to variants. Copying and assigning carry over the map,
// so a copy can be edited without touching the original. The display variant adds a number outside
// the map, which the base comparison does not see.
ElementData::ElementData() = default;

ElementData::ElementData(const ElementData &other)
    : m_map(other.m_map)
{}

ElementData &ElementData::operator=(const ElementData &other)
{
    m_map = other.m_map;
    return *this;
}

ElementData::~ElementData() = default;

// Empty by default, so a plain record starts without keys.
void ElementData::configureParams() {}

QVariant ElementData::value(const QString &key, const QVariant &defaultValue) const
{
    return m_map.value(key, defaultValue);
}

void ElementData::insert(const QString &key, const QVariant &value)
{
    m_map.insert(key, value);
}

bool ElementData::contains(const QString &key) const
{
    return m_map.contains(key);
}

void ElementData::remove(const QString &key)
{
    m_map.remove(key);
}

QStringList ElementData::keys() const
{
    return m_map.keys();
}

// Gives direct write access; the reference is valid as long as the record lives.
QVariantMap &ElementData::map()
{
    return m_map;
}

const QVariantMap &ElementData::map() const
{
    return m_map;
}

// Compares keys, types and values. The number 1 and the string "1" differ here, even where
// QVariant's own comparison would convert one into the other.
bool ElementData::operator==(const ElementData &other) const
{
    // Without this, a record would equal a larger one that merely contains its entries, because
    // the loop walks this map alone.
    if (m_map.size() != other.m_map.size())
        return false;
    for (auto it = m_map.cbegin(), end = m_map.cend(); it != end; ++it) {
        const auto found = other.m_map.constFind(it.key());
        if (found == other.m_map.cend())
            return false;
        if (found->userType() != it->userType() || *found != *it)
            return false;
    }
    return true;
}

ChangeDisplayElementData::ChangeDisplayElementData(int displayType)
    : m_displayType(displayType)
{}

ChangeDisplayElementData::~ChangeDisplayElementData() = default;

int ChangeDisplayElementData::displayType() const
{
    return m_displayType;
}
