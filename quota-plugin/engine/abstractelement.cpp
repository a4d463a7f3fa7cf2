// Base of the list rows: one account's quota on the device the list shows.
#include "abstractelement.h"

#include "abstractelementdata.h"

#include <QDateTime>

namespace {

// Turns one account record into the cells of a list row and decides whether that row is visible.
// Both data() and treeNodeSpecialFlags() fetch the record from the element data on each call, so
// nothing computed is kept in the row. The only state of its own is the device name, which selects
// the quota that data() shows.
const QString deadlineFormat = QStringLiteral("dd.MM.yyyy hh:mm");

QVariant countValue(quint64 count)
{
    // A zero count becomes an empty cell, so an unset inode limit shows nothing instead of 0.
    if (count == 0)
        return QVariant();
    return QVariant::fromValue<quint64>(count);
}

} // namespace

AbstractElement::AbstractElement(Module &module, AccessPredicate predicate, ElementData *record)
    : OrdinaryElement(module, predicate)
{
    setElementData(record);
}

AbstractElement::~AbstractElement() = default;

void AbstractElement::setElementData(ElementData *data)
{
    OrdinaryElement::setElementData(data);
    m_record = dynamic_cast<const AbstractElementData *>(elementData());
    m_fitChecked = false;
}

const AbstractElementData *AbstractElement::fittingRecord() const
{
    // Asked after construction, when the row's own check is in place.
    if (!m_fitChecked) {
        m_fits = m_record && fitsRecord(*m_record);
        m_fitChecked = true;
    }
    return m_fits ? m_record : nullptr;
}

bool AbstractElement::fitsRecord(const AbstractElementData &) const
{
    return true;
}

int AbstractElement::treeNodeSpecialFlags() const
{
    int flags = TreeNode::treeNodeSpecialFlags();
    const auto *parent = qobject_cast<const Element *>(parentNode());
    const AbstractElementData *record = this->record();
    if (!parent || !record)
        return flags;
    // Unknown accounts (id -1) count as system accounts.
    const bool systemAccount = record->id <= 999 || record->id == 65534;
    const int variant = parent->displayChildrenVariant();
    if ((variant == 1 && systemAccount) || (variant == 2 && !systemAccount))
        flags |= HiddenNodeFlag;
    return flags;
}

QVariant AbstractElement::data(int column, int role) const
{
    const AbstractElementData *record = this->record();
    if (!record)
        return QVariant();
    if (column < 2 || column > 12 || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return Element::data(column, role);

    DeviceQuota quota;
    if (m_deviceForData.isEmpty()) {
        if (!record->devices.isEmpty())
            quota = record->devices.first();
    } else {
        quota = record->devices.value(m_deviceForData);
    }
    switch (column) {
    case 2:
        return quota.quotaOn ? tr("on") : tr("off");
    case 3:
        return quota.usedBlocks.text;
    case 4:
        return quota.softBlocks.text;
    case 5:
        return quota.hardBlocks.text;
    case 6:
        return graceTimeText(quota.blockGrace);
    case 7:
        return quota.blocksDeadline.isValid() ? quota.blocksDeadline.toString(deadlineFormat)
                                              : QString();
    case 8:
        return countValue(quota.usedInodes);
    case 9:
        return countValue(quota.softInodes);
    case 10:
        return countValue(quota.hardInodes);
    case 11:
        return graceTimeText(quota.inodeGrace);
    default:
        return quota.inodesDeadline.isValid() ? quota.inodesDeadline.toString(deadlineFormat)
                                              : QString();
    }
}

int AbstractElement::availableOperations() const
{
    return UpdateOperation | ReadOperation;
}

QString AbstractElement::graceTimeText(const GraceTime &grace)
{
    // Both arrays run in the same order and are joined by index. Zero parts are skipped: 1 week
    // and 2 hours give "1w 2h" before translation, and all zeros give an empty string.
    const quint32 parts[] = {grace.weeks, grace.days, grace.hours, grace.minutes, grace.seconds};
    const QString units[] = {QObject::tr("w"), QObject::tr("d"), QObject::tr("h"),
                             QObject::tr("min"), QObject::tr("sec")};
    QStringList pieces;
    for (int i = 0; i < 5; ++i) {
        if (parts[i] != 0)
            pieces.append(QStringLiteral("%1%2").arg(parts[i]).arg(units[i]));
    }
    return pieces.join(QLatin1Char(' '));
}

void AbstractElement::setDeviceForData(QString deviceName)
{
    m_deviceForData = deviceName;
}
