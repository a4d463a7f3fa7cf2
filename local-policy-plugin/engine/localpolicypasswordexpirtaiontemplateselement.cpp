// The container of the password expiration templates, one row per template.
#include "localpolicypasswordexpirtaiontemplateselement.h"

#include "localpolicyicons.h"

#include <ovk/module.h>

// Describes the templates container to the console: its place in the tree, its column titles, its
// icon and the page to open. The constructor sets the identity once, and the other methods only
// answer queries by column, role or widget role. Column 0 carries the icon and has no title, while
// columns 1 to 6 are titled, so columnCount() and headerData() have to change together.
LocalPolicyPasswordExpirtaionTemplatesElement::LocalPolicyPasswordExpirtaionTemplatesElement(
    Module &module, AccessPredicate predicate)
    : ContainerElement(module, predicate)
{
    setId(QStringLiteral("LocalPolicyPasswordExpirationTemplates"));
    setParentId(QStringLiteral("LocalPolicyPassword"));
    setLevel(4);
    // Reads the id back, so setId() has to run first; type and id are then the same string.
    setElementType(id());
    setTitle(tr("Expiration templates"));
}

LocalPolicyPasswordExpirtaionTemplatesElement::~LocalPolicyPasswordExpirtaionTemplatesElement()
    = default;

int LocalPolicyPasswordExpirtaionTemplatesElement::columnCount() const
{
    return 7;
}

QVariant LocalPolicyPasswordExpirtaionTemplatesElement::headerData(int section,
                                                                   Qt::Orientation orientation,
                                                                   int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case 1:
        return tr("Name");
    case 2:
        return tr("Min age");
    case 3:
        return tr("Max age");
    case 4:
        return tr("Warn age");
    case 5:
        return tr("Inactive age");
    case 6:
        return tr("Expire date");
    // Column 0 ends here too, and so gets an empty header.
    default:
        return QVariant();
    }
}

QVariant LocalPolicyPasswordExpirtaionTemplatesElement::data(int column, int role) const
{
    if (column == 0 && (role == Qt::DecorationRole || role == ElementIconRole))
        return LocalPolicyIcons::icon(LocalPolicyIcons::ExpirationTemplates);
    // Every column but 0, and the other roles of column 0, get the base element's answer.
    return Element::data(column, role);
}

ElementWidget *
LocalPolicyPasswordExpirtaionTemplatesElement::elementWidget(ElementWidgetRole role) const
{
    Module *owner = module();
    if (!owner)
        return nullptr;
    // The two page names differ only in the final "s": the plural is the list, the singular the
    // editor.
    if (role == ViewEditElementWidgetRole)
        return owner->elementWidget(QStringLiteral("LocalPolicyPasswordExpirationTemplates"));
    return owner->elementWidget(QStringLiteral("LocalPolicyPasswordExpirationTemplate"));
}

QString LocalPolicyPasswordExpirtaionTemplatesElement::caption() const
{
    return tr("Password expiration policy templates: passwd settings");
}
