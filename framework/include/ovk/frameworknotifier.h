// Framework-wide events that models and the host follow.
#pragma once

#include "ovkcommon_export.h"

#include <QObject>
#include <QPoint>

// Passes events between pages, nodes and models that do not know each other, through one shared
// object. The private constructor leaves instance() as the way to reach it.
class Element;
class ElementWidget;
class TreeNode;
class ViewEditElementWidget;

class OVK_COMMON_EXPORT FrameworkNotifier : public QObject
{
    Q_OBJECT
public:
    static FrameworkNotifier *instance();
    ~FrameworkNotifier() override;

    void requestCreate(Element *container, ViewEditElementWidget *page);

signals:
    void nodeDataChanged(TreeNode *node);
    void nodeChildsDataChanged(TreeNode *node);
    void setCurrentNodeRequested(TreeNode *node);

    // Row changes come in pairs because a Qt model must announce a change before the rows move and
    // close it afterwards.
    void childrenAboutToBeInserted(TreeNode *parent, int first, int last);
    void childrenInserted(TreeNode *parent, int first, int last);
    void childrenAboutToBeRemoved(TreeNode *parent, int first, int last);
    void childrenRemoved(TreeNode *parent, int first, int last);
    // Receivers that keep node pointers should drop them here, as the node is about to go.
    void nodeAboutToBeDestroyed(TreeNode *node);

    void pageChangedStateChanged(ElementWidget *page, bool changed);
    void pageContentChanged(ElementWidget *page);
    void pageContextMenuRequested(ElementWidget *page, const QPoint &globalPosition);

    void createRequested(Element *container, ViewEditElementWidget *page);
    void createFinished(Element *container);

private:
    FrameworkNotifier();
};
