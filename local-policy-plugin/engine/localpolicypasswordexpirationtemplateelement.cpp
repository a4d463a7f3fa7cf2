// One row under the templates container: a named password expiration template.
#include "localpolicypasswordexpirationtemplateelement.h"

#include "localpolicyicons.h"

#include <ovk/elementdata.h>

#include <QDate>

namespace {

// Shows a template record as a table row, with the column number used directly as an index into
// this key list. Columns 2 to 5 are day counts and column 6 is a date stored as days since
// 1970-01-01. A value absent from the record is shown as "off".
const char *const columnKeys[]
    = {nullptr,     "name", "minInterval", "maxInterval", "warningInterval", "inactiveInterval",
       "expireDate"};

} // namespace

LocalPolicyPasswordExpirationTemplateElement::LocalPolicyPasswordExpirationTemplateElement(
    Module &module, AccessPredicate predicate)
    : OrdinaryElement(module, predicate)
{
    setElementType(QStringLiteral("LocalPolicyPasswordExpirationTemplate"));
}

LocalPolicyPasswordExpirationTemplateElement::~LocalPolicyPasswordExpirationTemplateElement()
    = default;

QVariant LocalPolicyPasswordExpirationTemplateElement::data(int column, int role) const
{
    if ((column == 0 || column == 1) && (role == Qt::DecorationRole || role == ElementIconRole))
        return LocalPolicyIcons::icon(LocalPolicyIcons::ExpirationTemplate);
    const ElementData *record = elementData();
    // Keeps the index within 1 to 6; column 0 has a null key and must not reach the lookup.
    if (!record || column <= 0 || column > 6
        || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return Element::data(column, role);

    const QVariant value = record->value(QLatin1String(columnKeys[column]));
    switch (column) {
    case 1:
        return value.toString();
    case 6:
        // A stored 0 is a valid value and shows as 1970-01-01; only a missing one is "off".
        if (!value.isValid())
            return tr("off");
        // For example, 21915 becomes 2030-01-01, returned as a date rather than as text.
        return QDate(1970, 1, 1).addDays(value.toLongLong());
    default:
        // Day counts go to the view as numbers, so it formats them.
        return value.isValid() ? value : QVariant(tr("off"));
    }
}

QString LocalPolicyPasswordExpirationTemplateElement::caption() const
{
    return tr("Password expiration policy template: %1").arg(title());
}
