// The device quota editor of one group: a row of the groups list.
#pragma once

#include "abstractquotawidget.h"
#include "groupdata.h"

class Ui_GroupWidget;

class GroupWidget : public AbstractQuotaWidget
{
    Q_OBJECT
public:
    GroupWidget(Module &module, AccessPredicate predicate, QWidget *parent = nullptr);
    ~GroupWidget() override;

    ElementData *exportElementData() const override;
    void afterSuccessfulRead(Element *element, ElementData *data) override;

protected:
    Ui_GroupWidget *_groupUi = nullptr;
    GroupData _groupData;
};
