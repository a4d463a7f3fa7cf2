// A page that shows one element's record and exports the edited record.
#pragma once

#include "elementwidget.h"
#include "tasks.h"

class OVK_COMMON_EXPORT ViewEditElementWidget : public ElementWidget
{
    Q_OBJECT
public:
    ViewEditElementWidget(Module &module, AccessPredicate predicate, QWidget *parent = nullptr);
    ~ViewEditElementWidget() override;

    bool editBlocked = false;

    virtual void blockEditWidget(bool block);
    virtual void afterSuccessfulRead(Element *element, ElementData *data);
    virtual void afterSuccessfulUpdate();
    virtual void applyContentChanges();
    virtual ElementData *exportElementData() const;
    virtual void reset();
    virtual bool isContentValid() const;
    virtual void beforeCreation();
    virtual bool linkExternalElements();

    // Binds the page to element in role the way the host does when a node is selected: blocked,
    // not filled, and reset with its own changes not counted. The element's read comes next.
    void bind(Element *element, ElementWidgetRole role = ViewEditElementWidgetRole);

    bool isChanged() const;
    void setUnchanged();
    TaskDescription::TaskStatus lastReadStatus() const;
    void setLastReadStatus(TaskDescription::TaskStatus status);
    // True once a read of the bound element succeeded and filled the page; the host offers
    // Apply only then, since an export from an unfilled page would write the form's defaults.
    bool isFilled() const;
    void setFilled(bool filled);

public slots:
    void changeContent();

signals:
    void changedStateChanged(bool changed);
    void contentChanged();

private:
    bool m_changed = false;
    bool m_filled = false;
    // Starts as Done, so a page that has not been read yet does not count as failed.
    TaskDescription::TaskStatus m_lastReadStatus = TaskDescription::Done;
};
