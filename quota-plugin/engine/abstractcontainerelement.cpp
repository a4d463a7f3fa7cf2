// Base of the users and groups lists: thirteen columns and the two display variants.
#include "abstractcontainerelement.h"

#include <ovk/elementdata.h>

// Sets up the container node for a list of accounts and supplies its column headings, display
// variants and allowed operations. The heading numbers must stay in step with the column switch in
// AbstractElement::data(), which fills the cells below them. The variant stored here is read back
// by each row in treeNodeSpecialFlags(): 1, the starting value, hides system accounts and 2 hides
// the others.
AbstractContainerElement::AbstractContainerElement(Module &module, AccessPredicate predicate)
    : ContainerElement(module, predicate)
{
    setParentId(QStringLiteral("QuotaGeneralElement"));
    setLevel(3);
    setDisplayChildrenVariant(1);
}

AbstractContainerElement::~AbstractContainerElement() = default;

int AbstractContainerElement::columnCount() const
{
    return 13;
}

QVariant AbstractContainerElement::headerData(int section, Qt::Orientation orientation,
                                              int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    // Column 0 falls to the default and gets no heading, so the thirteen columns carry twelve
    // titles.
    switch (section) {
    case 1:
        return tr("Name");
    case 2:
        return tr("Quota is on");
    case 3:
        return tr("Used blocks");
    case 4:
        return tr("Soft block limit");
    case 5:
        return tr("Hard block limit");
    case 6:
        return tr("Grace block period");
    case 7:
        return tr("Blocks time to force");
    case 8:
        return tr("Used inodes");
    case 9:
        return tr("Soft inode limit");
    case 10:
        return tr("Hard inode limit");
    case 11:
        return tr("Grace inode period");
    case 12:
        return tr("Inodes time to force");
    default:
        return QVariant();
    }
}

QStringList AbstractContainerElement::displayChildrenVariants() const
{
    return {tr("Ordinary"), tr("System", "plural")};
}

int AbstractContainerElement::availableOperations() const
{
    return ChangeDisplayOperation | ReadOperation | ReadChildrenOperation;
}

void AbstractContainerElement::performOperation(OperationType operation, ElementData *data,
                                                int flag)
{
    if (operation == ChangeDisplayOperation) {
        if (const auto *display = dynamic_cast<const ChangeDisplayElementData *>(data)) {
            // The variant must be stored before the signal, because rows work out their hidden
            // flag from the parent's current value. Null or differently typed data leaves it
            // unchanged.
            setDisplayChildrenVariant(display->displayType());
            emitNodeChildsDataChanged();
        }
    }
    ContainerElement::performOperation(operation, data, flag);
}
