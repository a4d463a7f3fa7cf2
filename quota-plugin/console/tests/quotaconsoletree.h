// The quota pages in a console tree over a sample quota system, driven as the console does.
#pragma once

#include "quotactlfake.h"
#include "quotasystemtree.h"

#include <ovktest/recording.h>

#include <QObject>

#include <functional>
#include <memory>

class GeneralElement;
class GeneralWidget;
class GroupQElement;
class GroupWidget;
class LocalGroupQuotaElement;
class LocalGroupQuotaWidget;
class LocalUserQuotaElement;
class LocalUserQuotaWidget;
class UserElement;
class UserWidget;
class UsersElement;

// LocalComputer
// +- QuotaGeneralElement
// |  +- QuotaUsersElement / alice (row)
// |  +- QuotaGroupsElement / staff (row)
// +- LocalUsers / alice (LocalUser) / Quota page
// +- LocalGroups / staff (LocalGroup) / Quota page
class QuotaConsoleTree : public QObject
{
    Q_OBJECT
public:
    QuotaConsoleTree();
    ~QuotaConsoleTree() override;

    bool isValid() const;
    SystemRootFixture &root() { return m_system.root(); }
    QuotaSystemTree &system() { return m_system; }
    QuotactlFake &kernel() { return m_kernel; }
    RecordingModule &module() { return *m_module; }

    // Binds the element's page and reads the element, as the console does when a node is made
    // current; a node asked to become current is selected the same way.
    void select(TreeNode *node);
    // The operations that reached the module, in order.
    QList<OperationType> operations() const;

    // While set, a read delivers a copy made by this function instead of the system's record.
    std::function<ElementData *()> cannedRecord;

    RecordingElement *localComputer = nullptr;
    GeneralElement *general = nullptr;
    UsersElement *users = nullptr;
    UserElement *aliceRow = nullptr;
    GroupQElement *staffRow = nullptr;
    RecordingElement *localAlice = nullptr;
    LocalUserQuotaElement *aliceQuota = nullptr;
    RecordingElement *localStaff = nullptr;
    LocalGroupQuotaElement *staffQuota = nullptr;

    GeneralWidget *generalPage = nullptr;
    UserWidget *userPage = nullptr;
    GroupWidget *groupPage = nullptr;
    LocalUserQuotaWidget *localUserPage = nullptr;
    LocalGroupQuotaWidget *localGroupPage = nullptr;

private:
    AbstractTask *task(ContextOperation *context, OperationType operation, ElementData *data);

    QuotaSystemTree m_system;
    QuotactlFake m_kernel;
    std::unique_ptr<RecordingModule> m_module;
};
