// One policy element and its page in a module that routes reads and updates to the real tasks,
// the page bound and driven the way the host drives it.
#pragma once

#include <ovk/element.h>
#include <ovk/elementdata.h>
#include <ovk/vieweditelementwidget.h>
#include <ovktest/recording.h>

#include <QCheckBox>
#include <QSpinBox>
#include <QStringList>
#include <QtTest>

namespace PolicyPageTest {

inline QVariantMap with(QVariantMap map, const QVariantMap &more)
{
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

// A record with each value's type: QVariant's own comparison takes false for 0 and an int for
// a qlonglong, but an export must give back what was read, type included.
inline QStringList typed(const QVariantMap &values)
{
    QStringList entries;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        entries.append(
            QStringLiteral("%1=%2(%3)")
                .arg(it.key(), QLatin1String(it.value().typeName()), it.value().toString()));
    return entries;
}

// "key=value(type)" for every key, sorted: a comparison that also tells int from qlonglong.
inline QString describe(const QVariantMap &values)
{
    QStringList parts;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        parts.append(
            QStringLiteral("%1=%2(%3)")
                .arg(it.key(), it.value().toString(), QLatin1String(it.value().typeName())));
    return parts.join(QLatin1Char(' '));
}

// What a page exports, described; "none" when it exports no record.
inline QString exported(const ViewEditElementWidget *page)
{
    ElementData *record = page->exportElementData();
    const QString text = record ? describe(record->map()) : QStringLiteral("none");
    delete record;
    return text;
}

// The rows of a read the page must ignore: columns "otherElement" and "role".
inline void addReadsThePageIgnores()
{
    QTest::addColumn<bool>("otherElement");
    QTest::addColumn<int>("role");

    QTest::newRow("a read for another element") << true << int(ViewEditElementWidgetRole);
    QTest::newRow("a read while the page has no role") << false << int(NoElementWidgetRole);
    QTest::newRow("a read while the page creates") << false << int(CreateElementWidgetRole);
}

} // namespace PolicyPageTest

template<typename Page, typename PolicyElement, typename ReadTask, typename UpdateTask>
struct PolicyPageScene
{
    PolicyPageScene()
    {
        module.taskFactory = [this](ContextOperation *context, OperationType operation,
                                    ElementData *data) -> AbstractTask * {
            Element *target = context ? context->elementContext() : nullptr;
            if (target != element)
                return nullptr;
            if (operation == ReadOperation)
                return new ReadTask(target);
            if (operation == UpdateOperation)
                return new UpdateTask(target, data);
            return nullptr;
        };
        element = new PolicyElement(module, Module::isAdministratorHierarchy);
        module.elementNodes().append(element);
        page = new Page(module, Module::isAdministratorHierarchy);
        module.insertElementWidget(page);
        module.connectElementWidgets();
    }

    // Selecting the node: bind as the host does, then read.
    void bind() { page->bind(element); }
    void read() { element->performOperation(ReadOperation, nullptr, 0); }
    void open()
    {
        bind();
        read();
    }
    // Fills the bound page from a record, as a successful read task hands it over.
    void fill(const QVariantMap &values)
    {
        ElementData record;
        record.map() = values;
        page->afterSuccessfulRead(element, &record);
    }
    // Hands a record over in another role or for another element, then binds the page again.
    void fillIgnored(bool otherElement, int otherRole, const QVariantMap &values)
    {
        PolicyElement other(module, Module::isAdministratorHierarchy);
        page->role = ElementWidgetRole(otherRole);
        ElementData record;
        record.map() = values;
        page->afterSuccessfulRead(otherElement ? &other : element, &record);
        page->role = ViewEditElementWidgetRole;
    }
    QVariantMap exported() const
    {
        ElementData *record = page->exportElementData();
        const QVariantMap values = record ? record->map() : QVariantMap();
        delete record;
        return values;
    }

    template<typename Control>
    Control *control(const QString &name) const
    {
        auto *found = page->template findChild<Control *>(name);
        if (!found)
            qWarning("no control %s", qPrintable(name));
        return found;
    }

    // What a spin box shows, with its check box when it has one: "on/enabled 3 '3'".
    QString shown(const QString &spinBox, const QString &box = QString()) const
    {
        auto *spin = control<QSpinBox>(spinBox);
        const QString state
            = box.isEmpty() ? QString()
                            : QLatin1String(control<QCheckBox>(box)->isChecked() ? "on/" : "off/");
        return QStringLiteral("%1%2 %3 '%4'")
            .arg(state, spin->isEnabled() ? "enabled" : "disabled")
            .arg(spin->value())
            .arg(spin->text());
    }

    // Edits like an administrator: "check NAME", "uncheck NAME", "set NAME VALUE".
    bool edit(const QStringList &steps) const
    {
        for (const QString &step : steps) {
            const QStringList words = step.split(QLatin1Char(' '));
            auto *target = words.size() > 1 ? control<QWidget>(words.at(1)) : nullptr;
            // What is locked cannot be edited.
            if (!target || !target->isEnabled())
                return false;
            if (words.size() == 2 && words.at(0) == QLatin1String("check"))
                control<QCheckBox>(words.at(1))->setChecked(true);
            else if (words.size() == 2 && words.at(0) == QLatin1String("uncheck"))
                control<QCheckBox>(words.at(1))->setChecked(false);
            else if (words.size() == 3 && words.at(0) == QLatin1String("set"))
                control<QSpinBox>(words.at(1))->setValue(words.at(2).toInt());
            else
                return false;
        }
        return true;
    }

    RecordingModule module{QStringLiteral("PolicyTestModule")};
    PolicyElement *element = nullptr;
    Page *page = nullptr;
};
