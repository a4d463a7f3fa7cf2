// The quota pages in a console tree over a sample quota system, driven as the console does.
#include "quotaconsoletree.h"

#include "generalelement.h"
#include "generalwidget.h"
#include "groupdata.h"
#include "groupqelement.h"
#include "groupselement.h"
#include "groupwidget.h"
#include "localgroupquotaelement.h"
#include "localgroupquotawidget.h"
#include "localuserquotaelement.h"
#include "localuserquotawidget.h"
#include "readgeneraldata.h"
#include "readgroupdata.h"
#include "readuserdata.h"
#include "updategeneraldata.h"
#include "updategroupdata.h"
#include "updateuserdata.h"
#include "userdata.h"
#include "userelement.h"
#include "userselement.h"

#include <ovk/frameworknotifier.h>
#include <ovktest/pageopener.h>

namespace {

// Builds a small console tree with the five quota pages connected to it, and supplies the tasks
// with which the module reads and writes quota records. The constructor creates the nodes, then
// the pages, then installs the task factory and subscribes to requests for a new current node.
// select() opens a node through PageOpener; the reads and updates that follow reach task(), which
// chooses by operation and by the element's type string. A test can replace the record a read
// delivers through cannedRecord, while updates ignore that function and go to the update tasks.
class CannedRead : public ReadPropertyHeavyTask
{
public:
    CannedRead(Element *element, ElementData *record)
        : ReadPropertyHeavyTask(element)
        , m_record(record)
    {}
    void run() override
    {
        // The record and the Done status are set before the base run(), so it starts with the
        // outcome already in place.
        setData(m_record);
        setStatus(Done);
        AbstractTask::run();
    }

private:
    ElementData *m_record = nullptr;
};

// Works for a record type with name and id members; the other fields keep their defaults, so a new
// row starts without devices from here.
template<typename Record>
Record *newRecord(const QString &name, int id)
{
    auto *record = new Record;
    record->name = name;
    record->id = id;
    return record;
}

} // namespace

QuotaConsoleTree::QuotaConsoleTree()
    : m_module(std::make_unique<RecordingModule>(QStringLiteral("QuotaGeneralModule")))
{
    const AccessPredicate predicate = Module::isAdministratorHierarchy;
    RecordingModule &module = *m_module;
    // Both quota types are switched on for this device: the tests use type 0 with user ids and
    // type 1 with group ids.
    m_kernel.setQuotaOn(QStringLiteral("/dev/sdb1"), 0);
    m_kernel.setQuotaOn(QStringLiteral("/dev/sdb1"), 1);

    localComputer = new RecordingElement(module, QStringLiteral("LocalComputer"), 0);
    module.elementNodes().append(localComputer);
    general = new GeneralElement(module, predicate);
    users = new UsersElement(module, predicate);
    auto *groups = new GroupsElement(module, predicate);
    aliceRow
        = new UserElement(module, predicate, newRecord<UserData>(QStringLiteral("alice"), 1000));
    aliceRow->setTitle(QStringLiteral("alice"));
    staffRow
        = new GroupQElement(module, predicate, newRecord<GroupData>(QStringLiteral("staff"), 50));
    staffRow->setTitle(QStringLiteral("staff"));
    localComputer->append(general);
    general->append(QList<TreeNode *>{users, groups});
    users->append(aliceRow);
    groups->append(staffRow);

    auto *localUsers = new RecordingElement(module, QStringLiteral("LocalUsers"), 0);
    localAlice = new RecordingElement(module, QStringLiteral("alice"), 0);
    // The quota node is a child of the node for the account, so it sits one level deeper than that
    // node, and both carry the same title.
    aliceQuota = new LocalUserQuotaElement(module, predicate);
    aliceQuota->setTitle(QStringLiteral("alice"));
    auto *localGroups = new RecordingElement(module, QStringLiteral("LocalGroups"), 0);
    localStaff = new RecordingElement(module, QStringLiteral("staff"), 0);
    staffQuota = new LocalGroupQuotaElement(module, predicate);
    staffQuota->setTitle(QStringLiteral("staff"));
    localComputer->append(QList<TreeNode *>{localUsers, localGroups});
    localUsers->append(localAlice);
    localAlice->append(aliceQuota);
    localGroups->append(localStaff);
    localStaff->append(staffQuota);

    generalPage = new GeneralWidget(module, predicate);
    userPage = new UserWidget(module, predicate);
    groupPage = new GroupWidget(module, predicate);
    localUserPage = new LocalUserQuotaWidget(module, predicate);
    localGroupPage = new LocalGroupQuotaWidget(module, predicate);
    // The list names the base class explicitly because the five pointers have different types,
    // from which no common element type could be deduced.
    for (ElementWidget *page : std::initializer_list<ElementWidget *>{
             generalPage, userPage, groupPage, localUserPage, localGroupPage})
        module.insertElementWidget(page);
    module.connectElementWidgets();

    module.taskFactory
        = [this](ContextOperation *context, OperationType operation, ElementData *data) {
              return task(context, operation, data);
          };
    connect(FrameworkNotifier::instance(), &FrameworkNotifier::setCurrentNodeRequested, this,
            &QuotaConsoleTree::select);
}

// Members are destroyed in reverse order of declaration, so the module goes first, while the fake
// kernel, the sample system and cannedRecord, which its task factory can reach through this
// object, still exist.
QuotaConsoleTree::~QuotaConsoleTree() = default;

bool QuotaConsoleTree::isValid() const
{
    return m_system.isValid();
}

AbstractTask *QuotaConsoleTree::task(ContextOperation *context, OperationType operation,
                                     ElementData *data)
{
    Element *element = context ? context->elementContext() : nullptr;
    if (!element)
        return nullptr;
    // A list row and the Quota page of a local account have different type strings but share the
    // same read and update tasks.
    const QString type = element->elementType();
    const bool user = type == QLatin1String("QuotaUserElement")
                      || type == QLatin1String("LocalUserQuotaElement");
    const bool group = type == QLatin1String("QuotaGroupElement")
                       || type == QLatin1String("LocalGroupQuotaElement");
    const bool generalSettings = type == QLatin1String("QuotaGeneralElement");
    if (operation == ReadOperation) {
        // This test precedes the type checks, so a set cannedRecord answers the read of any
        // element, the general one included. The function is called once for each read task.
        if (cannedRecord)
            return new CannedRead(element, cannedRecord());
        if (user)
            return new ReadUserData(element);
        if (group)
            return new ReadGroupData(element);
        if (generalSettings)
            return new ReadGeneralData(element);
    } else if (operation == UpdateOperation) {
        if (user)
            return new UpdateUserData(element, data);
        if (group)
            return new UpdateGroupData(element, data);
        if (generalSettings)
            return new UpdateGeneralData(element, data);
    }
    // Reached for an operation other than read or update, or for an element type without a quota
    // task.
    return nullptr;
}

void QuotaConsoleTree::select(TreeNode *node)
{
    PageOpener::open(qobject_cast<Element *>(node));
}

QList<OperationType> QuotaConsoleTree::operations() const
{
    QList<OperationType> result;
    for (const RecordingModule::Call &call : m_module->calls)
        result.append(call.operation);
    return result;
}
