// The system lock parameters: fake systemctl, ufw and lock tools in a temporary system root.
#include "localpolicysystemlocktools.h"
#include "localpolicysystemparameterselement.h"
#include "localpolicysystemparametersreadtask.h"
#include "localpolicysystemparametersupdatetask.h"

#include <ovk/elementdata.h>
#include <ovk/module.h>
#include <ovktest/systemrootfixture.h>
#include <ovktest/testmain.h>

#include <memory>

using Status = TaskDescription::TaskStatus;
// Needed for the status columns of readStates_data() and update_data(), because Qt Test stores
// column values by metatype.
Q_DECLARE_METATYPE(Status)

namespace {

// The tests write Y or N here, with or without a line end, and expect exLatch to read as true or
// false.
const QString exLatchFile = QStringLiteral("/sys/module/exlatch/parameters/enabled");
// The mere presence of this file is what the tests use to turn mount-lock on. Without it the key
// reads as false, not as an error.
const QString mountLockFile
    = QStringLiteral("/etc/polkit-1/localauthority/10-vendor.d/quilo-mount-lock.pkla");

// What the fake systemctl answers for one unit: standard output, standard error, exit code.
struct Answer
{
    QByteArray output;
    QByteArray error;
    // Zero by default, so an Answer without an exit code stands for a program that succeeds.
    int exitCode = 0;
};
using Answers = QMap<QString, Answer>;
// The fake lock tools that do not simply succeed, by file name.
using ToolSpecs = QMap<QString, FakeProgramBehaviour>;

// Wraps text in single quotes for the shell. A quote inside closes the string, adds an escaped
// quote and opens the string again: it's becomes 'it'\''s'. Without this, an answer containing a
// quote would break the generated script.
QByteArray quoted(const QByteArray &text)
{
    QByteArray result = text;
    result.replace('\'', "'\\''");
    return '\'' + result + '\'';
}

// Units not named answer "disabled" with exit code 1, as systemctl does.
QByteArray systemctlScript(const Answers &answers)
{
    // The fake is called as "systemctl is-enabled <unit>", so the unit name is the second
    // argument.
    QByteArray script = "case \"$2\" in\n";
    for (auto it = answers.cbegin(); it != answers.cend(); ++it) {
        // The text is passed as an argument to printf '%s' and not as the format, so percent signs
        // and backslashes come out unchanged and no line end is added. The exit ends the script
        // with the code of the answer.
        script += it.key().toLatin1() + ") printf '%s' " + quoted(it->output) + "; printf '%s' "
                  + quoted(it->error) + " >&2; exit " + QByteArray::number(it->exitCode) + ";;\n";
    }
    // This must be the last branch, since the shell takes the first pattern that matches and *
    // matches any unit.
    script += "*) echo disabled; exit 1;;\nesac";
    return script;
}

// Listed in the order in which the update runs the tools. Position i here belongs to position i in
// allKeys, so the two lists must be changed together.
const QStringList allTools{"quilo-exlatch-lock",  "quilo-macros-lock",     "quilo-ptrace-lock",
                           "quilo-dorsk-lock",    "quilo-ulimits-control", "quilo-commands-lock",
                           "quilo-shutdown-lock", "quilo-ufw-control",     "quilo-mount-lock"};

// Some keys differ from the tool name: quilo-commands-lock belongs to chattr-lock,
// quilo-ulimits-control to ulimits-lock and quilo-ufw-control to ufw-enabled.
const QStringList allKeys{"exLatch",       "macros-lock",  "ptrace-lock",
                          "dorsk-lock",    "ulimits-lock", "chattr-lock",
                          "shutdown-lock", "ufw-enabled",  "mount-lock"};

} // namespace

// These declarations come after the unnamed namespace because the macro has to be used at global
// scope. Answers and ToolSpecs need their short names here: the comma in QMap<QString, Answer>
// would split the macro argument in two.
Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(Answers)
Q_DECLARE_METATYPE(ToolSpecs)

class TestLocalPolicySystemParameters : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after each data row, so a row starts with an empty
    // root and an empty call log.
    void init();
    void cleanup();
    void readStates_data();
    void readStates();
    void readAsksEachSourceOnceInOrder();
    void readWithoutTheExlatchFile();
    void readWhenSystemctlDoesNotStart();
    void statePrograms_speakTheUntranslatedLanguage();
    void availableParameters_data();
    void availableParameters();
    void update_data();
    void update();

private:
    std::unique_ptr<SystemRootFixture> m_root;
    std::unique_ptr<Module> m_module;
    // Built from *m_module, so it must be released before the module.
    std::unique_ptr<LocalPolicySystemParametersElement> m_element;
};

void TestLocalPolicySystemParameters::init()
{
    m_root = std::make_unique<SystemRootFixture>();
    // If this fails, init() returns early with no module or element, and Qt Test does not run the
    // test function.
    QVERIFY(m_root->isValid());
    m_module = std::make_unique<Module>(QStringLiteral("LocalSystemParametersModule"), nullptr);
    m_element = std::make_unique<LocalPolicySystemParametersElement>(
        *m_module, Module::isAdministratorHierarchy);
}

// Releases in the reverse order of init(). Resetting an empty pointer does nothing, so this also
// works after an init() that stopped early.
void TestLocalPolicySystemParameters::cleanup()
{
    m_element.reset();
    m_module.reset();
    m_root.reset();
}

void TestLocalPolicySystemParameters::readStates_data()
{
    // Each row has to give its values in this column order. The last three columns are what QTEST
    // looks up by name in readStates().
    QTest::addColumn<QByteArray>("exLatch");
    QTest::addColumn<Answers>("units");
    QTest::addColumn<bool>("ufwInstalled");
    QTest::addColumn<Answer>("ufw");
    QTest::addColumn<bool>("mountLocked");
    QTest::addColumn<Status>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QVariantMap>("record");

    // Carries more text after the status line, which must not keep the read from seeing the
    // firewall as on.
    const Answer active{"Status: active\n\nTo Action From\n", "", 0};
    const Answer inactive{"Status: inactive\n", "", 0};
    const Answer enabled{"enabled\n", "", 0};

    // The three units left out get the default answer, "disabled" with exit code 1. That exit code
    // must count as a plain "off": the status stays Done and the message empty.
    QTest::newRow("every lock read from its source")
        << QByteArray("Y\n")
        << Answers{{"quilo-macros-lock", enabled},
                   {"quilo-dorsk-lock", enabled},
                   {"quilo-shutdown-lock", enabled}}
        << true << active << true << Status::Done << QString()
        << QVariantMap{{"exLatch", true},      {"macros-lock", true},   {"ptrace-lock", false},
                       {"dorsk-lock", true},   {"ulimits-lock", false}, {"shutdown-lock", true},
                       {"chattr-lock", false}, {"ufw-enabled", true},   {"mount-lock", true}};
    QTest::newRow("everything off")
        << QByteArray("N\n") << Answers{} << true << inactive << false << Status::Done << QString()
        << QVariantMap{{"exLatch", false},     {"macros-lock", false},  {"ptrace-lock", false},
                       {"dorsk-lock", false},  {"ulimits-lock", false}, {"shutdown-lock", false},
                       {"chattr-lock", false}, {"ufw-enabled", false},  {"mount-lock", false}};
    // Text on standard error does not spoil a valid answer: ptrace-lock is still true, and the
    // text becomes the message with its line end trimmed. The Y without a line end counts as on
    // too.
    QTest::newRow("an enabled unit with a warning reads on and warns")
        << QByteArray("Y")
        << Answers{{"quilo-ptrace-lock",
                    {"enabled\n", "Warning: the unit file changed on disk.\n", 0}}}
        << false << Answer() << false << Status::DoneWithWarnings
        << QStringLiteral("Warning: the unit file changed on disk.")
        << QVariantMap{{"exLatch", true},      {"macros-lock", false},  {"ptrace-lock", true},
                       {"dorsk-lock", false},  {"ulimits-lock", false}, {"shutdown-lock", false},
                       {"chattr-lock", false}, {"mount-lock", false}};
    // Covers two forms of a missing unit, one reported on standard error with exit code 1 and one
    // on standard output with exit code 4. Both give false, and even the extra "some text" must
    // not become a warning.
    QTest::newRow("units that do not exist read off without a warning")
        << QByteArray("Y")
        << Answers{{"quilo-macros-lock",
                    {"",
                     "Failed to get unit file state for quilo-macros-lock.service: No such "
                     "file or directory\n",
                     1}},
                   {"quilo-dorsk-lock",
                    {"Unit quilo-dorsk-lock.service could not be found.\n", "some text\n", 4}}}
        << true << inactive << false << Status::Done << QString()
        << QVariantMap{{"exLatch", true},      {"macros-lock", false},  {"ptrace-lock", false},
                       {"dorsk-lock", false},  {"ulimits-lock", false}, {"shutdown-lock", false},
                       {"chattr-lock", false}, {"ufw-enabled", false},  {"mount-lock", false}};
    // Neither word says on or off, so macros-lock and chattr-lock are left out of the record
    // instead of being guessed. The exit codes 0 and 1 make no difference. The note for the
    // ulimits unit stands between the two errors because messages follow the order of the checks.
    QTest::newRow("static and masked units fail their keys after every check ran")
        << QByteArray("Y")
        << Answers{{"quilo-macros-lock", {"static\n", "", 0}},
                   {"quilo-commands-lock", {"masked\n", "", 1}},
                   {"quilo-ulimits-control", {"enabled\n", "note\n", 0}}}
        << true << active << true << Status::Failed
        << QStringLiteral("Output \"/bin/systemctl is-enabled quilo-macros-lock\" is not valid\n"
                          "note\n"
                          "Output \"/bin/systemctl is-enabled quilo-commands-lock\" is not valid")
        << QVariantMap{{"exLatch", true},      {"ptrace-lock", false},   {"dorsk-lock", false},
                       {"ulimits-lock", true}, {"shutdown-lock", false}, {"ufw-enabled", true},
                       {"mount-lock", true}};
    // A missing ufw program is no failure. The key is left out, where an inactive firewall would
    // give false.
    QTest::newRow("without ufw the record has no firewall key")
        << QByteArray("Y") << Answers{} << false << Answer() << false << Status::Done << QString()
        << QVariantMap{{"exLatch", true},      {"macros-lock", false},  {"ptrace-lock", false},
                       {"dorsk-lock", false},  {"ulimits-lock", false}, {"shutdown-lock", false},
                       {"chattr-lock", false}, {"mount-lock", false}};
    // The answer is neither active nor inactive, so ufw-enabled is missing and the read fails, but
    // the values from the other sources are kept.
    QTest::newRow("an unknown ufw answer fails the firewall key")
        << QByteArray("Y") << Answers{} << true << Answer{"ERROR: problem running\n", "", 1}
        << false << Status::Failed << QStringLiteral("Output \"/usr/sbin/ufw status\" is not valid")
        << QVariantMap{{"exLatch", true},      {"macros-lock", false},  {"ptrace-lock", false},
                       {"dorsk-lock", false},  {"ulimits-lock", false}, {"shutdown-lock", false},
                       {"chattr-lock", false}, {"mount-lock", false}};
    // A usable answer with text on standard error sets the key and lowers the status only to
    // DoneWithWarnings.
    QTest::newRow("a ufw warning is a warning")
        << QByteArray("Y") << Answers{} << true
        << Answer{"Status: active\n", "WARN: uid is 0 but '/' is owned by 1000\n", 0} << false
        << Status::DoneWithWarnings << QStringLiteral("WARN: uid is 0 but '/' is owned by 1000")
        << QVariantMap{{"exLatch", true},      {"macros-lock", false},  {"ptrace-lock", false},
                       {"dorsk-lock", false},  {"ulimits-lock", false}, {"shutdown-lock", false},
                       {"chattr-lock", false}, {"ufw-enabled", true},   {"mount-lock", false}};
}

void TestLocalPolicySystemParameters::readStates()
{
    QFETCH(QByteArray, exLatch);
    QFETCH(Answers, units);
    QFETCH(bool, ufwInstalled);
    QFETCH(Answer, ufw);
    QFETCH(bool, mountLocked);
    QVERIFY(m_root->writeFile(exLatchFile, exLatch));
    FakeProgramBehaviour systemctl;
    // One fake program answers for all units, with the script picking the answer by unit name.
    systemctl.extraShell = systemctlScript(units);
    QVERIFY(m_root->fakeProgram(QStringLiteral("/bin/systemctl"), systemctl));
    // Without this fake there is no ufw in the temporary root, which is how a row stands for a
    // system without a firewall tool.
    if (ufwInstalled) {
        FakeProgramBehaviour behaviour;
        behaviour.standardOutput = ufw.output;
        behaviour.standardError = ufw.error;
        behaviour.exitCode = ufw.exitCode;
        QVERIFY(m_root->fakeProgram(QStringLiteral("/usr/sbin/ufw"), behaviour));
    }
    if (mountLocked)
        QVERIFY(m_root->writeFile(mountLockFile, "[Mount]\n"));
    // The read does not need these tools. They are installed so that a call to one of them would
    // show up in the log checked at the end.
    for (const QString &tool : allTools)
        QVERIFY(m_root->fakeProgram(QStringLiteral("/usr/sbin/") + tool));

    LocalPolicySystemParametersReadTask task(m_element.get());
    QCOMPARE(task.description(), QStringLiteral("Read system parameters"));
    // The read task makes its own data object, which exists but is empty before run().
    QVERIFY(task.data() && task.data()->map().isEmpty());
    task.run();
    QVERIFY(task.runCompleted());
    QTEST(task.status(), "status");
    QTEST(task.message(), "message");
    QTEST(task.data()->map(), "record");
    // The lock tools are not looked at by the read.
    const QStringList log = m_root->callLog();
    // A log entry starts with the program name, so "systemctl is-enabled quilo-macros-lock" passes
    // and only a direct call of a lock tool fails.
    for (const QString &call : log)
        QVERIFY2(!call.startsWith(QLatin1String("quilo")), qPrintable(call));
}

void TestLocalPolicySystemParameters::readAsksEachSourceOnceInOrder()
{
    QVERIFY(m_root->writeFile(exLatchFile, "Y\n"));
    // The first three values are standard output, standard error and exit code. This fake ignores
    // its arguments and calls all units enabled.
    QVERIFY(m_root->fakeProgram(QStringLiteral("/bin/systemctl"),
                                FakeProgramBehaviour{"enabled\n", "", 0, 0, "", {}}));
    QVERIFY(m_root->fakeProgram(QStringLiteral("/usr/sbin/ufw"),
                                FakeProgramBehaviour{"Status: active\n", "", 0, 0, "", {}}));
    LocalPolicySystemParametersReadTask task(m_element.get());
    task.run();
    QCOMPARE(task.status(), Status::Done);
    // One call for each of the six units, then ufw. The commands unit comes after the shutdown
    // unit here, the reverse of the order in allTools. exLatch and mount-lock come from files and
    // leave no entry.
    QCOMPARE(m_root->callLog(),
             (QStringList{"systemctl is-enabled quilo-macros-lock",
                          "systemctl is-enabled quilo-ptrace-lock",
                          "systemctl is-enabled quilo-dorsk-lock",
                          "systemctl is-enabled quilo-ulimits-control",
                          "systemctl is-enabled quilo-shutdown-lock",
                          "systemctl is-enabled quilo-commands-lock", "ufw status"}));
}

void TestLocalPolicySystemParameters::readWithoutTheExlatchFile()
{
    // Installed so that the empty call log below proves something: systemctl could have been run
    // but was not.
    QVERIFY(m_root->fakeProgram(QStringLiteral("/bin/systemctl")));
    LocalPolicySystemParametersReadTask task(m_element.get());
    task.run();
    QVERIFY(task.runCompleted());
    QCOMPARE(task.status(), Status::Failed);
    // The message names the path as the system knows it, without the directory of the temporary
    // root.
    QCOMPARE(task.message(),
             QStringLiteral("Unable to open file \"%1\", error: \"No such file or directory\"")
                 .arg(exLatchFile));
    // A failure on this first source stops the read completely. Not even mount-lock is set, unlike
    // a failing unit check, after which the read goes on.
    QVERIFY(task.data()->map().isEmpty());
    QCOMPARE(m_root->callLog(), QStringList());
}

void TestLocalPolicySystemParameters::readWhenSystemctlDoesNotStart()
{
    // With this file in place the read gets past its first source, and no systemctl is installed
    // for the next.
    QVERIFY(m_root->writeFile(exLatchFile, "Y\n"));
    LocalPolicySystemParametersReadTask task(m_element.get());
    task.run();
    QCOMPARE(task.status(), Status::Failed);
    const QStringList lines = task.message().split(QLatin1Char('\n'));
    // Six unit checks give two lines each, the process line and the quoted error output, which
    // makes 12. So a program that does not start does not stop the checks after it.
    QCOMPARE(lines.size(), 12);
    QVERIFY2(lines.at(0).startsWith(QStringLiteral(
                 "Process: \"/bin/systemctl is-enabled quilo-macros-lock\". Error: ")),
             qPrintable(lines.at(0)));
    QCOMPARE(lines.at(1), QStringLiteral("\"Not started\""));
    // Index 10 is the first line of the sixth pair, and the commands unit is the sixth one asked.
    QVERIFY(lines.at(10).startsWith(
        QStringLiteral("Process: \"/bin/systemctl is-enabled quilo-commands-lock\". Error: ")));
    // The six unit keys are missing, not false, because their state is unknown. The values read
    // from files are still there.
    QCOMPARE(task.data()->map(), (QVariantMap{{"exLatch", true}, {"mount-lock", false}}));
}

void TestLocalPolicySystemParameters::statePrograms_speakTheUntranslatedLanguage()
{
    const QByteArray savedLanguage = qgetenv("LANGUAGE");
    const QByteArray savedAll = qgetenv("LC_ALL");
    // The read recognises answers by English words such as "enabled" and "Status: active". A
    // foreign language in the environment of the test must therefore not be passed on to the
    // programs it starts.
    qputenv("LANGUAGE", "de:ru");
    qputenv("LC_ALL", "de_DE.UTF-8");
    QVERIFY(m_root->writeFile(exLatchFile, "Y\n"));
    // The last list names the variables that the fake records on each call, for callEnvironments()
    // to return.
    FakeProgramBehaviour behaviour{"enabled\n", "", 0, 0, "", {"LC_ALL", "LANGUAGE"}};
    QVERIFY(m_root->fakeProgram(QStringLiteral("/bin/systemctl"), behaviour));
    behaviour.standardOutput = "Status: active\n";
    QVERIFY(m_root->fakeProgram(QStringLiteral("/usr/sbin/ufw"), behaviour));
    LocalPolicySystemParametersReadTask task(m_element.get());
    task.run();
    // Restored before the comparisons, because a failing QCOMPARE returns at once and would leave
    // the changed language to the tests that follow.
    qputenv("LANGUAGE", savedLanguage);
    qputenv("LC_ALL", savedAll);

    QCOMPARE(task.status(), Status::Done);
    const QMap<QString, QString> untranslated{{"LC_ALL", "C"}, {"LANGUAGE", ""}};
    const auto systemctlCalls = m_root->callEnvironments(QStringLiteral("systemctl"));
    // The count makes sure that all six unit checks were recorded. With an empty list the loop
    // below would pass without comparing anything.
    QCOMPARE(systemctlCalls.size(), 6);
    for (const auto &environment : systemctlCalls)
        QCOMPARE(environment, untranslated);
    // Comparing with a list of one also shows that ufw was started exactly once.
    QCOMPARE(m_root->callEnvironments(QStringLiteral("ufw")),
             (QList<QMap<QString, QString>>{untranslated}));
}

void TestLocalPolicySystemParameters::availableParameters_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QStringList>("available");

    QTest::newRow("no tools installed") << QStringList() << QStringList();
    QTest::newRow("every tool installed, in the order the tools run") << allTools << allKeys;
    // The tools are installed in a mixed order, yet the keys come out in the order of allKeys, so
    // the result does not depend on the order of installation.
    QTest::newRow("some tools, chattr before shutdown")
        << QStringList{"quilo-mount-lock", "quilo-shutdown-lock", "quilo-commands-lock",
                       "quilo-exlatch-lock"}
        << QStringList{"exLatch", "chattr-lock", "shutdown-lock", "mount-lock"};
}

void TestLocalPolicySystemParameters::availableParameters()
{
    QFETCH(QStringList, installed);
    for (const QString &tool : qAsConst(installed))
        QVERIFY(m_root->fakeProgram(QStringLiteral("/usr/sbin/") + tool));
    // State sources do not make a parameter available.
    QVERIFY(m_root->fakeProgram(QStringLiteral("/usr/sbin/ufw")));
    // With ufw and this file present, the row without tools must still give an empty list.
    QVERIFY(m_root->writeFile(exLatchFile, "Y\n"));
    // A static call, so it needs neither a task nor the element.
    QTEST(LocalPolicySystemParametersReadTask::availableParameters(), "available");
}

void TestLocalPolicySystemParameters::update_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<ToolSpecs>("failing");
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<Status>("status");
    QTest::addColumn<QString>("message");

    QVariantMap everything;
    // Alternates on and off, starting with on for exLatch at index 0. Neighbouring tools thus get
    // different arguments, and a switch sent to the wrong neighbour shows in the log.
    for (int i = 0; i < allKeys.size(); ++i)
        everything.insert(allKeys.at(i), i % 2 == 0);

    QTest::newRow("every key with every tool runs all nine in their order")
        << allTools << ToolSpecs() << everything
        << QStringList{"quilo-exlatch-lock enable",    "quilo-macros-lock disable",
                       "quilo-ptrace-lock enable",     "quilo-dorsk-lock disable",
                       "quilo-ulimits-control enable", "quilo-commands-lock disable",
                       "quilo-shutdown-lock enable",   "quilo-ufw-control disable",
                       "quilo-mount-lock enable"}
        << Status::Done << QString();
    // A tool runs when it is installed and its key is in the record, which leaves macros and
    // ptrace. Macros runs first although it is listed second. Tools or keys without a partner are
    // skipped silently, and the status is Done.
    QTest::newRow("only installed tools run, only for the keys the record holds")
        << QStringList{"quilo-ptrace-lock", "quilo-macros-lock", "quilo-ufw-control",
                       "quilo-mount-lock"}
        << ToolSpecs()
        << QVariantMap{{"ptrace-lock", true},
                       {"macros-lock", false},
                       {"exLatch", true},
                       {"shutdown-lock", false}}
        << QStringList{"quilo-macros-lock disable", "quilo-ptrace-lock enable"} << Status::Done
        << QString();
    QTest::newRow("a record without keys switches nothing")
        << allTools << ToolSpecs() << QVariantMap() << QStringList() << Status::Done << QString();
    // ptrace-lock has index 2 in allKeys, so its value is true and the tool is called with enable.
    QTest::newRow("only the ptrace tool installed")
        << QStringList{"quilo-ptrace-lock"} << ToolSpecs() << everything
        << QStringList{"quilo-ptrace-lock enable"} << Status::Done << QString();
    QTest::newRow("nothing installed runs nothing")
        << QStringList() << ToolSpecs() << everything << QStringList() << Status::Done << QString();
    // All nine tools still run after the fourth one fails. Error output is quoted as it came, with
    // its line end inside the quotes, and a tool that prints nothing gives an empty pair of
    // quotes.
    QTest::newRow("two failing tools give two lines in the order they ran")
        << allTools
        << ToolSpecs{{"quilo-mount-lock", FakeProgramBehaviour{"", "", 1, 0, "", {}}},
                     {"quilo-dorsk-lock",
                      FakeProgramBehaviour{"", "dorsk: module missing\n", 2, 0, "", {}}}}
        << everything << QStringList{"quilo-exlatch-lock enable",    "quilo-macros-lock disable",
                                     "quilo-ptrace-lock enable",     "quilo-dorsk-lock disable",
                                     "quilo-ulimits-control enable", "quilo-commands-lock disable",
                                     "quilo-shutdown-lock enable",   "quilo-ufw-control disable",
                                     "quilo-mount-lock enable"}
        << Status::Failed
        << QStringLiteral("Process: \"/usr/sbin/quilo-dorsk-lock disable\". Exit code: 2.\n"
                          "\"dorsk: module missing\n\"\n"
                          "Process: \"/usr/sbin/quilo-mount-lock enable\". Exit code: 1.\n\"\"");
    // A warning is trimmed of the spaces and line end around it, unlike the quoted output of a
    // failure.
    QTest::newRow("a tool that warns on success")
        << QStringList{"quilo-ufw-control", "quilo-shutdown-lock"}
        << ToolSpecs{{"quilo-ufw-control",
                      FakeProgramBehaviour{"", "  Firewall reloaded\n", 0, 0, "", {}}}}
        << QVariantMap{{"ufw-enabled", true}, {"shutdown-lock", true}}
        << QStringList{"quilo-shutdown-lock enable", "quilo-ufw-control enable"}
        << Status::DoneWithWarnings << QStringLiteral("Firewall reloaded");
    // The warning text is not dropped: it stays in the message ahead of the failure, in the order
    // the tools ran, while the status is Failed.
    QTest::newRow("a failure outweighs a warning")
        << QStringList{"quilo-macros-lock", "quilo-ptrace-lock"}
        << ToolSpecs{{"quilo-macros-lock",
                      FakeProgramBehaviour{"", "reboot to finish\n", 0, 0, "", {}}},
                     {"quilo-ptrace-lock", FakeProgramBehaviour{"", "denied\n", 3, 0, "", {}}}}
        << QVariantMap{{"macros-lock", true}, {"ptrace-lock", false}}
        << QStringList{"quilo-macros-lock enable", "quilo-ptrace-lock disable"} << Status::Failed
        << QStringLiteral("reboot to finish\n"
                          "Process: \"/usr/sbin/quilo-ptrace-lock disable\". Exit code: 3.\n"
                          "\"denied\n\"");
}

void TestLocalPolicySystemParameters::update()
{
    QFETCH(QStringList, installed);
    QFETCH(ToolSpecs, failing);
    QFETCH(QVariantMap, record);
    // value() gives a default behaviour for a tool that is not in the map, so tools without an
    // entry succeed without output.
    for (const QString &tool : qAsConst(installed))
        QVERIFY(m_root->fakeProgram(QStringLiteral("/usr/sbin/") + tool, failing.value(tool)));
    auto *data = new ElementData;
    data->map() = record;
    LocalPolicySystemParametersUpdateTask task(m_element.get(), data);
    QCOMPARE(task.description(), QStringLiteral("Update system parameters"));
    task.run();
    QVERIFY(task.runCompleted());
    // The log is compared first, so a row with a wrong call reports that before its status or
    // message.
    QTEST(m_root->callLog(), "log");
    QTEST(task.status(), "status");
    QTEST(task.message(), "message");
}

// As the class is defined in this source file, its moc output is included after it; without that
// include the test does not link.
OVK_TEST_GUILESS_MAIN(TestLocalPolicySystemParameters)
#include "tst_localpolicysystemparameters.moc"
