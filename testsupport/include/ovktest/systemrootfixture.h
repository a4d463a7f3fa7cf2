// A temporary system root with fake programs, active for the fixture's lifetime.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>

struct FakeProgramBehaviour
{
    QByteArray standardOutput;
    QByteArray standardError;
    int exitCode = 0;
    int sleepMs = 0;
    // Shell text run after the call is recorded and before the output is printed.
    // $OVK_ROOT names the fixture root inside it.
    QByteArray extraShell;
    // Environment variables whose values are recorded with every call.
    QStringList recordedEnvironment;
};

class SystemRootFixture
{
public:
    SystemRootFixture();
    ~SystemRootFixture();
    SystemRootFixture(const SystemRootFixture &) = delete;
    SystemRootFixture &operator=(const SystemRootFixture &) = delete;

    bool isValid() const;
    QString root() const;
    // The real path of a logical system path under this root.
    QString path(const QString &logicalPath) const;

    bool writeFile(const QString &logicalPath, const QByteArray &content, int mode = 0644);
    QByteArray readFile(const QString &logicalPath) const;
    bool exists(const QString &logicalPath) const;
    bool makeDirectory(const QString &logicalPath);
    bool remove(const QString &logicalPath);
    // Copies a committed tree (for example a fixtures folder) into the root.
    bool copyTree(const QString &sourceDirectory,
                  const QString &logicalTarget = QStringLiteral("/"));

    // Places a shell script under the program's name: a bare name goes to /usr/bin, an absolute
    // path is used as it stands. Every call appends its argument list to the call log.
    bool fakeProgram(const QString &nameOrAbsolutePath,
                     const FakeProgramBehaviour &behaviour = FakeProgramBehaviour());
    // The recorded argument lists of a fake program, keyed by its file name, oldest first.
    QList<QStringList> calls(const QString &name) const;
    // The recorded environment of each call: one map per call.
    QList<QMap<QString, QString>> callEnvironments(const QString &name) const;
    // Every call of every fake, in order, as "name arg1 arg2 ...".
    QStringList callLog() const;
    void clearCalls();

private:
    QTemporaryDir m_directory;
    QString m_previousRoot;
    int m_previousWaitCap = 0;
};
