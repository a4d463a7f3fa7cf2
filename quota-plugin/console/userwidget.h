// The device quota editor of one user: a row of the users list.
#pragma once

#include "abstractquotawidget.h"
#include "userdata.h"

class Ui_UserWidget;

class UserWidget : public AbstractQuotaWidget
{
    Q_OBJECT
public:
    UserWidget(Module &module, AccessPredicate predicate, QWidget *parent = nullptr);
    ~UserWidget() override;

    ElementData *exportElementData() const override;
    void afterSuccessfulRead(Element *element, ElementData *data) override;

protected:
    Ui_UserWidget *_userUi = nullptr;
    UserData _userData;
};
