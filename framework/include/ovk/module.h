// A module: a group of elements and pages under one id in the console tree.
#pragma once

#include "codes.h"
#include "ovkcommon_export.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

// Groups tree nodes and pages under one id and receives the operations performed on them. Pages
// are added with insertElementWidget and looked up by element type. A static registry lets a
// module be found by its id.
class ContextOperation;
class Element;
class ElementData;
class ElementWidget;
class TreeNode;

class OVK_COMMON_EXPORT Module : public QObject
{
    Q_OBJECT
public:
    Module(const QString &id, QObject *parent, bool hostModule = false);
    ~Module() override;

    QString id() const;
    bool isHostModule() const;

    QString parentId;
    int level = 0;
    QVariantMap dataMap;

    QVariant getData(const QString &key) const;
    void setData(const QString &key, const QVariant &value);
    // The data "paranoid", set by the host: reads re-request their lists.
    bool isParanoid() const;

    // Returns the list itself, so callers can change the module's nodes in place.
    QList<TreeNode *> &elementNodes();
    const QList<TreeNode *> &elementNodes() const;
    Element *element(const QString &elementType) const;

    void insertElementWidget(ElementWidget *page);
    void connectElementWidgets();
    ElementWidget *elementWidget(const QString &elementType) const;
    QList<ElementWidget *> elementWidgets() const;

    virtual void performOperation(ContextOperation *context, OperationType operation,
                                  ElementData *data, int flag);

    static bool isAdministrator(const Module &module);
    // Root may change the system; under a system root other than "/", so may the owner of that
    // root directory, since the tree is their private copy.
    static bool isAdministratorFor(uint effectiveUser, bool defaultRoot, uint rootOwner);
    static bool isAdministratorHierarchy(const Module &module);
    static void setAdministratorOverride(int state);
    static void registerModule(Module *module);
    static Module *findModule(const QString &id);

signals:
    // The context travels as a QObject, because ContextOperation itself is not one.
    void operationReachedBase(QObject *context, int operation, bool hasRecord, int flag);

private:
    QString m_id;
    bool m_hostModule = false;
    QList<TreeNode *> m_elementNodes;
    // A page can be deleted by its parent widget, so an entry here may turn null.
    QList<QPointer<ElementWidget>> m_pages;
    int m_connectedPages = 0;
};
