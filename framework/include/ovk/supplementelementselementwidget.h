// A list page with Create, Open and Delete for the rows of a container.
#pragma once

#include "listelementwidget.h"

// Puts a tree view, a proxy model and three push buttons on top of a list page. The slots for
// create, open and delete take no argument, so the row they act on has to come from the page's own
// selection rather than from the caller.
class ElementTreeView;
class ElementsWidgetProxyModel;
class QPushButton;
class TreeNode;
class ViewEditElementWidget;

// The tree node model comes from ListElementWidget; this class adds the proxy and the view over
// it.
class OVK_COMMON_EXPORT SupplementElementsElementWidget : public ListElementWidget
{
    Q_OBJECT
public:
    SupplementElementsElementWidget(const QString &elementType, const QString &title,
                                    Module &module, AccessPredicate predicate,
                                    QWidget *parent = nullptr);
    ~SupplementElementsElementWidget() override;

    // Overrides the list page's read(), which gives the model a root on the first read that has an
    // element.
    void read() override;

    ElementTreeView *treeView() const;
    ElementsWidgetProxyModel *proxyModel() const;
    QPushButton *createButton() const;
    QPushButton *openButton() const;
    QPushButton *deleteButton() const;

public slots:
    void createElement();
    void openElement();
    void deleteElement();

protected:
    void showEvent(QShowEvent *event) override;

private:
    Element *selectedRow() const;
    ViewEditElementWidget *createPage() const;
    void updateButtons();

    ElementsWidgetProxyModel *m_proxyModel = nullptr;
    ElementTreeView *_elementTreeView = nullptr;
    QPushButton *_createPushButton = nullptr;
    QPushButton *_openPushButton = nullptr;
    QPushButton *_deletePushButton = nullptr;
};
