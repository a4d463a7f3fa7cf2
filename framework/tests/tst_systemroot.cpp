// The system root: production identity and the mapping under a fixture root.
#include <ovk/systemroot.h>
#include <ovktest/systemrootfixture.h>
#include <ovktest/testmain.h>

#include <QDir>
#include <QTemporaryDir>

#include <cerrno>
#include <pwd.h>
#include <shadow.h>

// Root and wait cap are static state of SystemRoot, shared by the whole process, so each test
// starts from "/" without a cap. Tests that need another root build a SystemRootFixture, after
// which isDefault() is false, and then compare what the static functions return.
class TestSystemRoot : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void defaultRootLeavesEverythingUnchanged_data();
    void defaultRootLeavesEverythingUnchanged();
    void fixtureRootMapsPathsAndPrograms_data();
    void fixtureRootMapsPathsAndPrograms();
    void rootIsStoredCanonical_data();
    void rootIsStoredCanonical();
    void waitsAreCappedOnlyUnderAFixtureRoot_data();
    void waitsAreCappedOnlyUnderAFixtureRoot();
    void accountLookupsReadTheRootsFiles_data();
    void accountLookupsReadTheRootsFiles();
};

void TestSystemRoot::init()
{
    // The root "/" is the default one, and a cap of 0 means that waits are not shortened.
    SystemRoot::setRoot(QStringLiteral("/"));
    SystemRoot::setWaitCap(0);
}

void TestSystemRoot::cleanup()
{
    // Qt Test calls cleanup() also after a failed check has left the test function early, so a
    // root or cap set there does not reach the next test.
    init();
}

// There is no column for the expected value: under the default root each argument must come back
// exactly as given, whether relative, bare or empty.
void TestSystemRoot::defaultRootLeavesEverythingUnchanged_data()
{
    QTest::addColumn<QString>("argument");
    QTest::newRow("a system file") << "/etc/fstab";
    QTest::newRow("the fstab rewrite file") << "/etc/fstab.new";
    QTest::newRow("a relative path") << "etc/fstab";
    QTest::newRow("a bare program name") << "blkid";
    QTest::newRow("an absolute program") << "/bin/systemctl";
    QTest::newRow("the root itself") << "/";
    QTest::newRow("an empty path") << "";
}

void TestSystemRoot::defaultRootLeavesEverythingUnchanged()
{
    QFETCH(QString, argument);
    QVERIFY(SystemRoot::isDefault());
    QCOMPARE(SystemRoot::root(), QStringLiteral("/"));
    QCOMPARE(SystemRoot::path(argument), argument);
    QCOMPARE(SystemRoot::program(argument), argument);
    QCOMPARE(SystemRoot::waitLimit(30000), 30000);
    // A wait of -1 is an endless one and must not be taken for a short one.
    QCOMPARE(SystemRoot::waitLimit(-1), -1);
    // A cap set by a test never reaches production waits.
    SystemRoot::setWaitCap(1000);
    // The same two calls under a fixture root with this cap would both give 1000.
    QCOMPARE(SystemRoot::waitLimit(-1), -1);
    QCOMPARE(SystemRoot::waitLimit(30000), 30000);
}

// A leading R stands for the fixture's root, whose path is known only at run time. Files named in
// existingPrograms are created before the call, so a row can place the same program in several
// directories and see which one wins.
void TestSystemRoot::fixtureRootMapsPathsAndPrograms_data()
{
    QTest::addColumn<QStringList>("existingPrograms");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("expected");

    QTest::newRow("an absolute path is put under the root") << QStringList() << "path"
                                                            << "/etc/fstab"
                                                            << "R/etc/fstab";
    QTest::newRow("a relative path stays as it is") << QStringList() << "path"
                                                    << "aquota.user"
                                                    << "aquota.user";
    QTest::newRow("an absolute program is put under the root") << QStringList() << "program"
                                                               << "/bin/systemctl"
                                                               << "R/bin/systemctl";
    // Both candidates exist and /usr/bin wins over /sbin. With the next two rows this fixes the
    // search order as /usr/local/bin, /usr/sbin, /usr/bin, /sbin for the directories compared.
    QTest::newRow("a bare name is found in the first directory that has it")
        << QStringList{"/usr/bin/blkid", "/sbin/blkid"} << "program"
        << "blkid"
        << "R/usr/bin/blkid";
    QTest::newRow("sbin directories come before bin directories")
        << QStringList{"/usr/sbin/quotaon", "/usr/bin/quotaon"} << "program"
        << "quotaon"
        << "R/usr/sbin/quotaon";
    QTest::newRow("local directories come first")
        << QStringList{"/usr/local/bin/chage", "/usr/sbin/chage"} << "program"
        << "chage"
        << "R/usr/local/bin/chage";
    QTest::newRow("a program only in /bin is found there") << QStringList{"/bin/mount"} << "program"
                                                           << "mount"
                                                           << "R/bin/mount";
    // "sh" exists on the real PATH; under a root it must not be found there.
    QTest::newRow("a name known only to the real PATH is not found") << QStringList() << "program"
                                                                     << "sh"
                                                                     << "R/usr/bin/sh";
}

void TestSystemRoot::fixtureRootMapsPathsAndPrograms()
{
    QFETCH(QStringList, existingPrograms);
    QFETCH(QString, call);
    QFETCH(QString, argument);
    QFETCH(QString, expected);

    SystemRootFixture fixture;
    QVERIFY(fixture.isValid());
    // The programs are written with mode 0755, so they are executable files like real ones and a
    // lookup that asks for that finds them.
    for (const QString &program : existingPrograms)
        QVERIFY(fixture.writeFile(program, "#!/bin/sh\n", 0755));
    QVERIFY(!SystemRoot::isDefault());
    // Whatever is not "path" goes to program(). For a bare name found nowhere, program() still
    // answers with a path below the root: "sh" gives R/usr/bin/sh, so the real program is not
    // started by mistake.
    const QString result = call == QLatin1String("path") ? SystemRoot::path(argument)
                                                         : SystemRoot::program(argument);
    // The anchor limits the replacement to the first character. "R/etc/fstab" becomes the
    // fixture's root followed by /etc/fstab, while "aquota.user" has no leading R and stays as it
    // is.
    expected.replace(QRegExp(QStringLiteral("^R")), fixture.root());
    QCOMPARE(result, expected);
}

// The suffix is added to the path of a fresh temporary directory. The three accepted spellings
// name the same directory and must all be stored as the same string.
void TestSystemRoot::rootIsStoredCanonical_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("a plain directory") << "" << true;
    QTest::newRow("a trailing slash") << "/" << true;
    QTest::newRow("a dot segment") << "/./" << true;
    QTest::newRow("a directory that does not exist") << "/missing" << false;
}

void TestSystemRoot::rootIsStoredCanonical()
{
    QFETCH(QString, suffix);
    QFETCH(bool, accepted);
    QTemporaryDir directory;
    QCOMPARE(SystemRoot::setRoot(directory.path() + suffix), accepted);
    if (accepted) {
        // The temporary path may itself lead through a symbolic link, so the expected value is
        // made canonical too. Comparing with directory.path() could fail on such a system.
        const QString canonical = QDir(directory.path()).canonicalPath();
        QCOMPARE(SystemRoot::root(), canonical);
        QCOMPARE(SystemRoot::path(QStringLiteral("/etc/passwd")), canonical + "/etc/passwd");
    } else {
        // A refused root leaves the one from init() in force; it is not stored half-way.
        QVERIFY(SystemRoot::isDefault());
    }
    // A null string is accepted and brings the default root back. This happens while the temporary
    // directory still exists, so the root does not point to a removed directory.
    QVERIFY(SystemRoot::setRoot(QString()));
    QVERIFY(SystemRoot::isDefault());
}

// With a cap the result is the smaller of the two values, except for -1. A plain minimum of 1000
// and -1 would give -1 and leave the wait endless, so that case has its own row.
void TestSystemRoot::waitsAreCappedOnlyUnderAFixtureRoot_data()
{
    QTest::addColumn<int>("cap");
    QTest::addColumn<int>("specified");
    QTest::addColumn<int>("expected");
    QTest::newRow("no cap keeps the wait") << 0 << 30000 << 30000;
    QTest::newRow("no cap keeps an endless wait") << 0 << -1 << -1;
    QTest::newRow("a cap shortens a long wait") << 1000 << 30000 << 1000;
    QTest::newRow("a cap keeps a shorter wait") << 1000 << 500 << 500;
    QTest::newRow("a cap bounds an endless wait") << 1000 << -1 << 1000;
}

void TestSystemRoot::waitsAreCappedOnlyUnderAFixtureRoot()
{
    QFETCH(int, cap);
    QFETCH(int, specified);
    QFETCH(int, expected);
    SystemRootFixture fixture;
    // The cap is set after the fixture is built, so the row's value is the one in force when
    // waitLimit() is called.
    SystemRoot::setWaitCap(cap);
    QCOMPARE(SystemRoot::waitLimit(specified), expected);
}

// "root" is missing from the fixture's files but exists on practically every real system, so a
// lookup that fell back to the real files would find it and fail the row. The two -1 values there
// are not compared.
void TestSystemRoot::accountLookupsReadTheRootsFiles_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("uid");
    QTest::addColumn<long>("maximumDays");
    QTest::newRow("an account in both files") << QByteArray("alice") << true << 1000 << 90L;
    QTest::newRow("the last account of the files") << QByteArray("bob") << true << 1001 << 99999L;
    QTest::newRow("an account that does not exist") << QByteArray("root") << false << -1 << -1L;
}

void TestSystemRoot::accountLookupsReadTheRootsFiles()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, found);
    QFETCH(int, uid);
    QFETCH(long, maximumDays);
    SystemRootFixture fixture;
    // The third field is the user id that comes back as pw_uid, so alice has 1000 and bob 1001.
    QVERIFY(fixture.writeFile("/etc/passwd", "alice:x:1000:1000:Alice,,,:/home/alice:/bin/bash\n"
                                             "bob:x:1001:1001::/home/bob:/bin/sh\n"));
    // The fifth field is the maximum password age that comes back as sp_max: 90 for alice, 99999
    // for bob.
    QVERIFY(fixture.writeFile("/etc/shadow",
                              "alice:$6$salt$hash:19000:1:90:7:::\n"
                              "bob:!:19000:0:99999:7:::\n",
                              0640));
    // errno starts with a value other than 0. The later check for 0 can then pass only if the
    // lookup itself cleared it, which is how a caller tells a missing account from a failed read.
    errno = EINVAL;
    struct passwd *account = SystemRoot::getpwnam(name.constData());
    QCOMPARE(account != nullptr, found);
    if (!found) {
        QCOMPARE(errno, 0);
    } else {
        // The cast gives both sides the same type, which QCOMPARE needs; uid_t is unsigned.
        QCOMPARE(int(account->pw_uid), uid);
    }
    struct spwd *shadow = SystemRoot::getspnam(name.constData());
    QCOMPARE(shadow != nullptr, found);
    if (found)
        QCOMPARE(long(shadow->sp_max), maximumDays);
}

OVK_TEST_GUILESS_MAIN(TestSystemRoot)
#include "tst_systemroot.moc"
