// A node of the console host's own tree: computer, account lists, accounts, policy branches.
#pragma once

#include <ovk/element.h>

class HostElement : public Element
{
    Q_OBJECT
public:
    HostElement(Module &module, const QString &id, const QString &elementType, const QString &title,
                int level);
    ~HostElement() override;

    QVariant data(int column, int role) const override;
    QString caption() const override;
    void setCaption(const QString &caption);
    void setToolTip(const QString &toolTip);

    // Operation 1 has been sent to the modules for this account.
    bool supplementsAttached = false;

private:
    QString m_caption;
    QString m_toolTip;
};
