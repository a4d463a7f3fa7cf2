// A module of the console tree.
#include "ovk/module.h"

#include "ovk/element.h"
#include "ovk/elementwidget.h"
#include "ovk/frameworknotifier.h"
#include "ovk/systemroot.h"
#include "ovk/vieweditelementwidget.h"

#include <QFile>
#include <QHash>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// -1 means no override; 0 and 1 force the answer of isAdministrator().
int administratorOverride = -1;

// Built on first use, so modules can register during static initialization. The entries are
// guarded pointers and do not own their modules.
QHash<QString, QPointer<Module>> &registry()
{
    static QHash<QString, QPointer<Module>> modules;
    return modules;
}

} // namespace

Module::Module(const QString &id, QObject *parent, bool hostModule)
    : QObject(parent)
    , m_id(id)
    , m_hostModule(hostModule)
{}

Module::~Module()
{
    auto &modules = registry();
    const auto found = modules.find(m_id);
    // Another module may have registered under the same id since. If A and then B register as "x",
    // deleting A must leave B's entry in place.
    if (found != modules.end() && (found->isNull() || found->data() == this))
        modules.erase(found);

    // The member list is emptied before the pages are deleted, so a lookup made meanwhile finds no
    // half-destroyed page. The guarded copies turn null if deleting one page takes another with
    // it.
    const QList<QPointer<ElementWidget>> pages = m_pages;
    m_pages.clear();
    for (const QPointer<ElementWidget> &page : pages)
        delete page.data();

    // ~Element calls removeAll() on this same list, so the loop takes one node at a time instead
    // of iterating.
    while (!m_elementNodes.isEmpty())
        delete m_elementNodes.takeLast();
}

QString Module::id() const
{
    return m_id;
}

bool Module::isHostModule() const
{
    return m_hostModule;
}

// An unknown key gives an invalid QVariant. isAdministratorHierarchy() relies on this to tell "not
// stored" from a stored false.
QVariant Module::getData(const QString &key) const
{
    return dataMap.value(key);
}

bool Module::isParanoid() const
{
    return getData(QStringLiteral("paranoid")).toBool();
}

void Module::setData(const QString &key, const QVariant &value)
{
    dataMap.insert(key, value);
}

QList<TreeNode *> &Module::elementNodes()
{
    return m_elementNodes;
}

const QList<TreeNode *> &Module::elementNodes() const
{
    return m_elementNodes;
}

Element *Module::element(const QString &elementType) const
{
    for (TreeNode *node : m_elementNodes) {
        auto *element = qobject_cast<Element *>(node);
        if (element && element->elementType() == elementType)
            return element;
    }
    return nullptr;
}

// Null and repeated pages are ignored. The module deletes its pages in its destructor, and their
// signals are only forwarded after connectElementWidgets().
void Module::insertElementWidget(ElementWidget *page)
{
    if (page && !m_pages.contains(page))
        m_pages.append(page);
}

// May be called again after more pages are inserted: with three pages connected and two added, the
// loop handles only indexes 3 and 4, so no signal is forwarded twice.
void Module::connectElementWidgets()
{
    FrameworkNotifier *notifier = FrameworkNotifier::instance();
    for (int i = m_connectedPages; i < m_pages.size(); ++i) {
        ElementWidget *page = m_pages.at(i);
        if (!page)
            continue;
        if (auto *viewEdit = qobject_cast<ViewEditElementWidget *>(page)) {
            connect(viewEdit, &ViewEditElementWidget::changedStateChanged, notifier,
                    [notifier, viewEdit](bool changed) {
                        emit notifier->pageChangedStateChanged(viewEdit, changed);
                    });
            connect(viewEdit, &ViewEditElementWidget::contentChanged, notifier,
                    [notifier, viewEdit]() { emit notifier->pageContentChanged(viewEdit); });
        }
        connect(page, &QWidget::customContextMenuRequested, notifier,
                [notifier, page](const QPoint &position) {
                    // The signal carries a position local to the page; listeners get it in screen
                    // coordinates.
                    emit notifier->pageContextMenuRequested(page, page->mapToGlobal(position));
                });
    }
    m_connectedPages = m_pages.size();
}

ElementWidget *Module::elementWidget(const QString &elementType) const
{
    for (const QPointer<ElementWidget> &page : m_pages) {
        if (page && page->elementType == elementType)
            return page.data();
    }
    return nullptr;
}

QList<ElementWidget *> Module::elementWidgets() const
{
    QList<ElementWidget *> pages;
    for (const QPointer<ElementWidget> &page : m_pages) {
        if (page)
            pages.append(page.data());
    }
    return pages;
}

// Reports the operation as a signal and does nothing else with it. The element is preferred over
// the page as context object, which is null if the context offers neither. Listeners learn only
// whether there was data, and the pointer is neither kept nor deleted here.
void Module::performOperation(ContextOperation *context, OperationType operation, ElementData *data,
                              int flag)
{
    QObject *contextObject = nullptr;
    if (context) {
        if (Element *element = context->elementContext())
            contextObject = element;
        else if (ElementWidget *page = context->elementWidgetContext())
            contextObject = page;
    }
    emit operationReachedBase(contextObject, operation, data != nullptr, flag);
}

// The override wins; otherwise the effective user is judged against the owner of the system root.
bool Module::isAdministrator(const Module &)
{
    if (administratorOverride >= 0)
        return administratorOverride == 1;
    const bool defaultRoot = SystemRoot::isDefault();
    struct stat status = {};
    const bool owned
        = !defaultRoot && ::stat(QFile::encodeName(SystemRoot::root()).constData(), &status) == 0;
    // If stat() was skipped or failed, the owner counts as 0, so only user 0 passes. With another
    // root owned by user 1000, a process running as 1000 passes too.
    return isAdministratorFor(geteuid(), defaultRoot, owned ? status.st_uid : uint(0));
}

bool Module::isAdministratorFor(uint effectiveUser, bool defaultRoot, uint rootOwner)
{
    return effectiveUser == 0 || (!defaultRoot && effectiveUser == rootOwner);
}

bool Module::isAdministratorHierarchy(const Module &module)
{
    const Module *current = &module;
    // Walks up by parentId, where a stored "administrator" value takes precedence over the process
    // check and the first refusal ends the walk. The step limit ends it even if parent ids form a
    // circle.
    for (int step = 0; current && step < 16; ++step) {
        const QVariant stored = current->getData(QStringLiteral("administrator"));
        const bool allowed = stored.isValid() ? stored.toBool() : isAdministrator(*current);
        if (!allowed)
            return false;
        if (current->parentId.isEmpty())
            break;
        current = findModule(current->parentId);
    }
    return true;
}

void Module::setAdministratorOverride(int state)
{
    // isAdministrator() compares with 1, so values are normalized: 7 becomes 1 and -5 becomes -1.
    administratorOverride = state < 0 ? -1 : (state ? 1 : 0);
}

// A later module with the same id replaces the earlier entry.
void Module::registerModule(Module *module)
{
    if (module)
        registry().insert(module->id(), module);
}

Module *Module::findModule(const QString &id)
{
    return registry().value(id).data();
}
