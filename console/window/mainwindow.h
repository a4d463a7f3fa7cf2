// The console's main window: navigation tree, page area, actions, task messages.
#pragma once

#include <QMainWindow>
#include <QPointer>

// Joins the navigation tree, the page area and the task list in one window driven by a controller.
// Host, controller and presenter are borrowed: ConsoleSession holds them, and the window must not
// delete them. The widgets and models are raw pointers because Qt parents own them.
class BusyOverlay;
class ConsoleController;
class ConsoleHost;
class Element;
class ElementTreeView;
class ElementWidget;
class ElementsWidgetProxyModel;
class MessagePresenter;
class QAction;
class QComboBox;
class QDockWidget;
class QLabel;
class QListWidget;
class QPushButton;
class TreeNode;
class TreeNodeModel;

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    MainWindow(ConsoleHost *host, ConsoleController *controller, MessagePresenter *presenter,
               QWidget *parent = nullptr);
    ~MainWindow() override;

    ElementTreeView *navigationView() const;
    TreeNodeModel *navigationModel() const;
    BusyOverlay *busyOverlay() const;
    QListWidget *taskMessages() const;
    QDockWidget *taskMessagesDock() const;
    QModelIndex navigationIndex(TreeNode *node) const;
    // The About box's text: the project with its version, then each loaded plugin.
    QString aboutText() const;
    // The window title for what is managed and whether it may be changed.
    static QString titleFor(const QString &managedSystem, int changeAccess);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The text marked with what keeps the pages from changing the system, if anything.
    static QString withChangeAccess(const QString &text, int changeAccess);
    void buildMenus();
    void updateState();
    void followCurrentNode(TreeNode *node);
    void navigationChanged(const QModelIndex &current);
    void showContextMenu(Element *element, const QPoint &globalPosition);
    void addTaskMessage(const QString &entry, int status);
    void showAbout();

    ConsoleHost *m_host = nullptr;
    QPointer<ConsoleController> m_controller;
    MessagePresenter *m_presenter = nullptr;
    TreeNodeModel *m_navigationModel = nullptr;
    ElementsWidgetProxyModel *m_navigationProxy = nullptr;
    ElementTreeView *_navigationTreeView = nullptr;
    QLabel *_headingLabel = nullptr;
    QComboBox *_displayVariantComboBox = nullptr;
    QPushButton *_applyPushButton = nullptr;
    QPushButton *_cancelPushButton = nullptr;
    QDockWidget *_taskMessagesDockWidget = nullptr;
    QListWidget *_taskMessagesListWidget = nullptr;
    QLabel *_busyStatusLabel = nullptr;
    QLabel *_managedSystemLabel = nullptr;
    QLabel *_changesDisabledLabel = nullptr;
    BusyOverlay *m_overlay = nullptr;
    QAction *m_refreshAction = nullptr;
    QAction *m_reloadAction = nullptr;
    QAction *m_quitAction = nullptr;
    QAction *m_aboutAction = nullptr;
    // True only while followCurrentNode moves the tree, so that this move is not taken for a
    // user's choice.
    bool m_following = false;
};
