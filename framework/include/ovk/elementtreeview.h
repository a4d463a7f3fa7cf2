// The tree view of console elements; reports the focused and the selected element.
#pragma once

#include "ovkcommon_export.h"

#include <QTreeView>

// Extends QTreeView with signals that carry elements instead of model indexes. Focus and selection
// are reported separately, because in Qt the current row need not be a selected one.
class Element;

class OVK_COMMON_EXPORT ElementTreeView : public QTreeView
{
    Q_OBJECT
public:
    explicit ElementTreeView(QWidget *parent = nullptr);
    ~ElementTreeView() override;

    // The main window passes invalid indexes for clicks on empty space and ignores a null result.
    Element *elementAt(const QModelIndex &index) const;

signals:
    void elementContextOperationChangedFocused(Element *element);
    void elementContextOperationChangedSelected(Element *element);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected,
                          const QItemSelection &deselected) override;
};
