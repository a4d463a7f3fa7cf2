// Helpers for test programs that run only inside the test virtual machine, on its real system.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <ovk/tasks.h>
#include <ovktest/testmain.h>

#include <QtTest>

namespace VmGuest {

// True only inside the guest booted by run-vm-tests.sh (its kernel command line carries the mark).
bool isGuest();

struct ProcessResult
{
    int exitCode = -1;
    bool started = false;
    QByteArray standardOutput;
    QByteArray standardError;
    QString text() const;
};

// Runs a program without a shell and waits for it.
ProcessResult run(const QString &program, const QStringList &arguments = QStringList(),
                  const QByteArray &input = QByteArray(), int timeoutMs = 120000);

QByteArray readFile(const QString &path);
// "chage -l" of the account as label -> value, labels without their padding.
QMap<QString, QString> chageList(const QString &user);
bool writeFile(const QString &path, const QByteArray &content);
bool appendFile(const QString &path, const QByteArray &content);

// Hands the task to the observer (synchronous in tests) and returns what it reported.
TaskReport perform(AbstractTask *task);
QString describe(const TaskReport &report);

// Refuses to run anywhere but in the guest: these programs change the real system files.
int refuseOutsideGuest(const char *program);

} // namespace VmGuest

#define OVK_VM_RUN(program, ...)                                                                   \
    do {                                                                                           \
        const VmGuest::ProcessResult ovkVmResult = VmGuest::run(program, __VA_ARGS__);             \
        QVERIFY2(ovkVmResult.exitCode == 0, qPrintable(ovkVmResult.text()));                       \
    } while (false)

#define OVK_VM_TEST_MAIN_IMPL(TestObject, ApplicationClass)                                        \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        if (!VmGuest::isGuest())                                                                   \
            return VmGuest::refuseOutsideGuest(argv[0]);                                           \
        OvkTest::prepareEnvironment();                                                             \
        ApplicationClass app(argc, argv);                                                          \
        SettingsSandbox settingsSandbox;                                                           \
        OvkTest::prepareApplication();                                                             \
        TestObject tc;                                                                             \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }

#define OVK_VM_TEST_MAIN(TestObject) OVK_VM_TEST_MAIN_IMPL(TestObject, QApplication)
#define OVK_VM_TEST_GUILESS_MAIN(TestObject) OVK_VM_TEST_MAIN_IMPL(TestObject, QCoreApplication)
