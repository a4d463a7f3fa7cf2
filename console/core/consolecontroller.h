// Binds pages to the selected node and carries out Apply, Cancel, Create and Refresh.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class ConsoleHost;
class Element;
class ElementWidget;
class MessagePresenter;
class QLabel;
class QStackedWidget;
class QTabWidget;
class TreeNode;
class ViewEditElementWidget;
struct TaskReport;

class ConsoleController : public QObject
{
    Q_OBJECT
public:
    enum Source { UserSource, InternalSource };

    explicit ConsoleController(ConsoleHost *host, QObject *parent = nullptr);
    ~ConsoleController() override;

    // The area showing the current page; the window embeds it.
    QStackedWidget *pageArea() const;
    void setPresenter(MessagePresenter *presenter);
    MessagePresenter *presenter() const;

    TreeNode *currentNode() const;
    Element *currentElement() const;
    ElementWidget *currentPage() const;
    // The tabs of a host element with attached pages; hidden otherwise.
    QTabWidget *attachedPages() const;
    // The elements whose pages are shown as tabs of element's page, in tab order: element
    // itself when it has a page, then its children whose page names element's type as the one
    // it attaches to, by widget number.
    static QList<Element *> tabElements(Element *element);
    QString heading() const;
    bool isBusy() const;
    bool isCreateMode() const;
    Element *createContainer() const;

    bool canApply() const;
    bool canCancel() const;
    bool canRefresh() const;
    bool canReloadAccounts() const;
    bool canDelete(Element *element) const;
    QStringList displayVariants() const;
    int currentDisplayVariant() const;

    // The one entry for every change of the shown node; false when it was refused.
    bool select(TreeNode *node, Source source = UserSource);

public slots:
    void apply();
    void cancel();
    void refresh();
    void reloadAccounts();
    void chooseDisplayVariant(int index);
    bool deleteElement(Element *element);
    void open(Element *element);

public:
    // Close: refused while busy (reason set); otherwise every page is unbound and taken out
    // of the page area.
    bool prepareClose(QString *reason);

signals:
    void currentNodeChanged(TreeNode *node);
    void stateChanged();
    void busyChanged(bool busy);
    void taskStarted(const QString &description);

private:
    void detachPages();
    void unbindPage();
    void bindPage(Element *element, ElementWidget *page);
    void readPage();
    void showTabs(Element *host, const QList<Element *> &elements, Element *shown);
    void clearTabs();
    void tabChosen(int index);
    void showPage(QWidget *page);
    void startCreate(Element *container, ViewEditElementWidget *page);
    void createFinished(Element *container);
    void nodeAboutToBeDestroyed(TreeNode *node);
    void reselectLater();
    void rememberAncestors();
    void taskFinished(const TaskReport &report);
    bool confirmDiscard();
    QWidget *dialogParent() const;

    ConsoleHost *m_host = nullptr;
    QStackedWidget *m_pageArea = nullptr;
    QLabel *m_placeholder = nullptr;
    QTabWidget *m_tabs = nullptr;
    QList<QPointer<Element>> m_tabElements;
    int m_shownTab = -1;
    bool m_fillingTabs = false;
    QPointer<MessagePresenter> m_presenter;
    QPointer<TreeNode> m_current;
    QPointer<ElementWidget> m_page;
    QPointer<Element> m_createContainer;
    QString m_heading;
    QString m_runningTask;
    QList<QPointer<TreeNode>> m_reselectCandidates;
    // Ancestors of the current node when it was selected; a node removed with its siblings
    // (clearDelete) is detached before it is destroyed.
    QList<QPointer<TreeNode>> m_currentAncestors;
    bool m_reselectPending = false;
    bool m_closing = false;
    quint64 m_selectionSerial = 0;
};
