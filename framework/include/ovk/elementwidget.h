// A page: the widget that shows an element in the console.
#pragma once

#include "codes.h"
#include "contextoperation.h"
#include "ovkcommon_export.h"

#include <QPointer>
#include <QWidget>

// Combines a QWidget with an operation context, so a page can itself be the target of an
// operation. It holds its module and elements through guarded pointers, since they may be
// destroyed while the page is still there.
class Element;
class ElementData;

class OVK_COMMON_EXPORT ElementWidget : public QWidget, public ContextOperation
{
    Q_OBJECT
public:
    ElementWidget(Module &module, AccessPredicate predicate, QWidget *parent = nullptr);
    ~ElementWidget() override;

    QPointer<Element> element;
    ElementWidgetRole role = NoElementWidgetRole;
    QString elementType;
    QString attachElementType;
    int widgetNumber = 0;

    int contextType() const override;
    ElementWidget *elementWidgetContext() const override;
    Module *module() const override;
    bool isEditable() const;
    Element *contextElement() const;

    virtual void performOperation(OperationType operation, ElementData *data, int flag);
    virtual void read();
    virtual QString caption() const;

public slots:
    // Takes the same argument as the element signals of ElementTreeView, so a tree inside a page
    // can be connected directly.
    void elementContextOperationChanged(Element *element);

private:
    QPointer<Module> m_module;
    AccessPredicate m_predicate = nullptr;
    QPointer<Element> m_contextElement;
};
