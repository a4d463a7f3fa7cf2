// Base of the users and groups list pages: device chooser, column filters and the rows.
#pragma once

#include <ovk/listelementwidget.h>

#include <QModelIndex>
#include <QPoint>

class ElementsWidgetProxyModel;
class QListWidgetItem;
class Ui_AbstractUsersGroupsWidget;

class AbstractUsersGroupsWidget : public ListElementWidget
{
    Q_OBJECT
public:
    AbstractUsersGroupsWidget(const QString &elementType, Module &module, AccessPredicate predicate,
                              QWidget *parent = nullptr);
    ~AbstractUsersGroupsWidget() override;

    void performOperation(OperationType operation, ElementData *data, int flag) override;
    void read() override;

    void loadFilters();
    void saveFilters();

public slots:
    void choiceElement(QModelIndex index);
    void customContextMenuRequest(QPoint point);
    void deviceChanged(QString deviceName);
    void showHideFiltersWidget();
    void filterItemChanged(QListWidgetItem *item);
    void filterItemDoubleCkicked(QModelIndex index);

protected:
    void setWarningText(const QString &text);

private:
    QString settingsKey(int item) const;

    ElementsWidgetProxyModel *m_proxyModel = nullptr;
    Ui_AbstractUsersGroupsWidget *_ui = nullptr;
    // Stored filters are written back only once they were read, so that a run that never
    // shows the page keeps what an earlier run stored.
    bool m_filtersLoaded = false;
};
