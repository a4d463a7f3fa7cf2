// A page: the widget that shows an element in the console.
#include "ovk/elementwidget.h"

#include "ovk/element.h"
#include "ovk/frameworknotifier.h"
#include "ovk/module.h"

ElementWidget::ElementWidget(Module &module, AccessPredicate predicate, QWidget *parent)
    : QWidget(parent)
    , m_module(&module)
    , m_predicate(predicate)
{
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Connected before any model of the page, so that the page is unbound before a model
    // resets and the page's handlers look at the element again.
    connect(FrameworkNotifier::instance(), &FrameworkNotifier::nodeAboutToBeDestroyed, this,
            [this](TreeNode *node) {
                if (static_cast<TreeNode *>(element.data()) == node) {
                    element = nullptr;
                    role = NoElementWidgetRole;
                }
                if (static_cast<TreeNode *>(m_contextElement.data()) == node)
                    m_contextElement = nullptr;
            });
}

ElementWidget::~ElementWidget() = default;

int ElementWidget::contextType() const
{
    return ElementWidgetContextType;
}

ElementWidget *ElementWidget::elementWidgetContext() const
{
    return const_cast<ElementWidget *>(this);
}

Module *ElementWidget::module() const
{
    return m_module.data();
}

// False without a predicate or once the module is gone.
bool ElementWidget::isEditable() const
{
    return m_predicate && m_module && m_predicate(*m_module);
}

Element *ElementWidget::contextElement() const
{
    return m_contextElement.data();
}

void ElementWidget::performOperation(OperationType operation, ElementData *data, int flag)
{
    if (m_module)
        m_module->performOperation(this, operation, data, flag);
}

// Does nothing by default; pages with something to load override it.
void ElementWidget::read() {}

// Falls back to the window title while no element is set.
QString ElementWidget::caption() const
{
    return element ? element->caption() : windowTitle();
}

void ElementWidget::elementContextOperationChanged(Element *element)
{
    // The parameter hides the member of the same name: the element shown by the page stays as it
    // is.
    m_contextElement = element;
}
