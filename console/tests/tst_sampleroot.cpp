// The sample system tree of the demo gives every policy and notification page its content.
#include "localpolicylockoutreadtask.h"
#include "localpolicypasswordcomplexityreadtask.h"
#include "localpolicypasswordexpirationreadtask.h"
#include "localpolicypasswordexpirationtemplatesreadtask.h"
#include "notificationsdata.h"
#include "readnotificationsdata.h"

#include <ovk/elementdata.h>
#include <ovktest/systemrootfixture.h>
#include <ovktest/testmain.h>

#include <memory>

namespace {

// A null record gives an empty list, so a read without data shows up as a missing key instead of a
// crash. Sorting makes the keys read in a fixed order in failure messages.
QStringList keysOf(const ElementData *record)
{
    QStringList keys = record ? record->keys() : QStringList();
    keys.sort();
    return keys;
}

} // namespace

// Runs the real read tasks against a private copy of the sample tree, so an entry removed from the
// sample, or a task that no longer finds it, fails here.
class TestSampleRoot : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void policyReads_data();
    void policyReads();
    void templates();
    void notifications();

private:
    // Held by pointer because each test function and each data row gets a fixture of its own.
    std::unique_ptr<SystemRootFixture> m_root;
};

void TestSampleRoot::init()
{
    // Qt Test calls init() before every test function and data row. If the copy fails, the check
    // here fails and that test body is not run.
    m_root.reset(new SystemRootFixture);
    QVERIFY(m_root->copyTree(QStringLiteral(OVK_SAMPLE_ROOT)));
}

void TestSampleRoot::cleanup()
{
    // Drops the copy after each test, so the next init() starts with no fixture alive.
    m_root.reset();
}

void TestSampleRoot::policyReads_data()
{
    // The page name selects the task in policyReads(); the keys are the least that its record must
    // hold.
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("the lockout page reads its numbers")
        << "lockout" << QStringList{"deny", "unlock_time"};
    QTest::newRow("the complexity page reads the length and every credit")
        << "complexity" << QStringList{"dcredit", "lcredit", "minlen", "ocredit", "ucredit"};
    QTest::newRow("the default expiration page reads every setting")
        << "expiration"
        << QStringList{"expireDate", "inactiveInterval", "maxInterval", "minInterval",
                       "warningInterval"};
}

void TestSampleRoot::policyReads()
{
    QFETCH(QString, page);
    QFETCH(QStringList, keys);
    std::unique_ptr<ReadPropertyHeavyTask> task;
    // Any page name other than the first two falls to the expiration task, so a new page needs a
    // branch here as well as a row.
    if (page == QLatin1String("lockout"))
        task.reset(new LocalPolicyLockoutReadTask(nullptr));
    else if (page == QLatin1String("complexity"))
        task.reset(new LocalPolicyPasswordComplexityReadTask(nullptr));
    else
        task.reset(new LocalPolicyPasswordExpirationReadTask(nullptr));
    // run() is called directly and not through a controller, so message, status and data can be
    // read on the next lines.
    task->run();
    // The message is compared before the status, so a failing read shows its own text in the test
    // output.
    QCOMPARE(task->message(), QString());
    QCOMPARE(task->status(), TaskDescription::Done);
    const QStringList read = keysOf(task->data());
    // Only missing keys fail; extra ones are allowed. The failure text lists the keys that were
    // read.
    for (const QString &key : qAsConst(keys))
        QVERIFY2(read.contains(key),
                 qPrintable(key + QStringLiteral(" missing from ") + read.join(QLatin1Char(' '))));
}

void TestSampleRoot::templates()
{
    LocalPolicyPasswordExpirationTemplatesReadTask task(nullptr, nullptr);
    task.run();
    QCOMPARE(task.message(), QString());
    QCOMPARE(task.status(), TaskDescription::Done);
    QStringList names;
    for (const ElementData *record : qAsConst(task.results))
        names.append(record->value(QStringLiteral("name")).toString());
    // The order counts too: "students" has to come before "staff".
    QCOMPARE(names, (QStringList{"students", "staff"}));
    // The name comparison above has already shown that the list is not empty, so first() has a
    // record to return.
    QVERIFY(task.results.first()->contains(QStringLiteral("expireDate")));
}

void TestSampleRoot::notifications()
{
    ReadNotificationsData task(nullptr);
    task.run();
    QCOMPARE(task.message(), QString());
    QCOMPARE(task.status(), TaskDescription::Done);
    // data() is used here through the derived type. The cast gives null for another type or for no
    // data, and the check must come before the first use.
    const auto *data = dynamic_cast<const NotificationsData *>(task.data());
    QVERIFY(data);
    QCOMPARE(data->tasks.size(), 2);
    // Each file the task collected must have content; the failure text is the key of the empty
    // one.
    for (auto file = data->files.cbegin(); file != data->files.cend(); ++file)
        QVERIFY2(!file.value().isEmpty(), qPrintable(file.key()));
    // Nothing of the schedule runs a program.
    QCOMPARE(m_root->callLog(), QStringList());
}

// These tasks need no widgets, so the test runs without a graphical application object.
OVK_TEST_GUILESS_MAIN(TestSampleRoot)
#include "tst_sampleroot.moc"
