// The device quota editor of one group: a row of the groups list.
#include "groupwidget.h"

#include "quotaelementtypes.h"
#include "ui_groupwidget.h"

// Edits the device quotas of one group on top of AbstractQuotaWidget. An accepted read is copied
// into _groupData before the base class handles it, and an export fills a new GroupData from that
// copy and the shown device.
GroupWidget::GroupWidget(Module &module, AccessPredicate predicate, QWidget *parent)
    : AbstractQuotaWidget(module, predicate, parent)
{
    elementType = QuotaElementTypes::groupRow();
    widgetNumber = 0;
    _groupUi = new Ui_GroupWidget;
    _groupUi->setupUi(this);
    setUpDeviceForm(_groupUi->_deviceWidget, tr("Quota on this device:"),
                    tr("Quota for groups on this device:"));
}

GroupWidget::~GroupWidget()
{
    delete _groupUi;
}

ElementData *GroupWidget::exportElementData() const
{
    auto *record = new GroupData;
    exportShownDevice(_groupData, record);
    return record;
}

void GroupWidget::afterSuccessfulRead(Element *readElement, ElementData *data)
{
    // The cast result is part of the check, since the copy below needs a GroupData.
    auto *record = dynamic_cast<GroupData *>(data);
    if (!acceptsRead(readElement, data, record != nullptr))
        return;
    _groupData = *record;
    AbstractQuotaWidget::afterSuccessfulRead(readElement, data);
}
