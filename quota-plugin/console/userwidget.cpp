// The device quota editor of one user: a row of the users list.
#include "userwidget.h"

#include "quotaelementtypes.h"
#include "ui_userwidget.h"

UserWidget::UserWidget(Module &module, AccessPredicate predicate, QWidget *parent)
    : AbstractQuotaWidget(module, predicate, parent)
{
    elementType = QuotaElementTypes::userRow();
    widgetNumber = 0;
    _userUi = new Ui_UserWidget;
    _userUi->setupUi(this);
    setUpDeviceForm(_userUi->_deviceWidget, tr("Quota on this device:"),
                    tr("Quota for user on this device:"));
}

UserWidget::~UserWidget()
{
    delete _userUi;
}

ElementData *UserWidget::exportElementData() const
{
    auto *record = new UserData;
    exportShownDevice(_userData, record);
    return record;
}

void UserWidget::afterSuccessfulRead(Element *readElement, ElementData *data)
{
    auto *record = dynamic_cast<UserData *>(data);
    if (!acceptsRead(readElement, data, record != nullptr))
        return;
    _userData = *record;
    AbstractQuotaWidget::afterSuccessfulRead(readElement, data);
}
