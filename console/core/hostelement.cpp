// A node of the console host's own tree: computer, account lists, accounts, policy branches.
#include "hostelement.h"

#include <ovk/module.h>

// Adds a caption and a tooltip of its own to Element, each used only when set: without them
// caption() gives the title and data() gives what Element answers.
HostElement::HostElement(Module &module, const QString &id, const QString &type,
                         const QString &title, int level)
    : Element(module, Module::isAdministratorHierarchy)
{
    setObjectName(id);
    setId(id);
    setElementType(type);
    setTitle(title);
    setLevel(level);
}

HostElement::~HostElement()
{
    // Done here because a virtual call made while leaving still reaches this class; in the base
    // destructor it no longer would.
    leaveTree();
}

QVariant HostElement::data(int column, int role) const
{
    if (column == 0 && role == Qt::ToolTipRole && !m_toolTip.isEmpty())
        return m_toolTip;
    return Element::data(column, role);
}

QString HostElement::caption() const
{
    return m_caption.isEmpty() ? title() : m_caption;
}

void HostElement::setCaption(const QString &caption)
{
    m_caption = caption;
}

void HostElement::setToolTip(const QString &toolTip)
{
    m_toolTip = toolTip;
}
