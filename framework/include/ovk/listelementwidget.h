// A page that lists the children of a container element.
#pragma once

#include "elementwidget.h"

class TreeNodeModel;

class OVK_COMMON_EXPORT ListElementWidget : public ElementWidget
{
    Q_OBJECT
public:
    ListElementWidget(const QString &elementType, Module &module, AccessPredicate predicate,
                      QWidget *parent = nullptr);
    ~ListElementWidget() override;

    TreeNodeModel *treeNodeModel() const;
    void read() override;

private:
    TreeNodeModel *m_treeNodeModel = nullptr;
};
