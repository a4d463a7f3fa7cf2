// The guest kernel and quota tools: quotas switch on for real and the kernel names their format.
#include "vmguest.h"

#include <QDir>
#include <QFile>

#include <linux/quota.h>
#include <sys/quota.h>

// Mounts the test disk with both quota options, builds the quota files, switches quotas on and
// then asks the kernel directly which format it serves. The setup has to run in that order, since
// quotacheck works on the mounted file system and quotaon needs the files it creates. Both data
// rows only read the resulting state, so they do not depend on each other.
class TestQuotaProbe : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void switchOnReportsTheFormat_data();
    void switchOnReportsTheFormat();
    void cleanupTestCase();

private:
    const QString _device = QStringLiteral("/dev/vda");
    const QString _mountPoint = QStringLiteral("/mnt/ovk-probe");
};

void TestQuotaProbe::initTestCase()
{
    QVERIFY2(QFile::exists(_device), "the guest has no test disk");
    QVERIFY(QDir().mkpath(_mountPoint));
    OVK_VM_RUN(QStringLiteral("mount"),
               {QStringLiteral("-t"), QStringLiteral("ext4"), QStringLiteral("-o"),
                QStringLiteral("usrquota,grpquota"), _device, _mountPoint});
    OVK_VM_RUN(QStringLiteral("quotacheck"), {QStringLiteral("-cugm"), _mountPoint});
    OVK_VM_RUN(QStringLiteral("quotaon"), {QStringLiteral("-ug"), _mountPoint});
}

void TestQuotaProbe::switchOnReportsTheFormat_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("file");
    // The type selects the quota the kernel is asked about, and the file is the one quotacheck
    // must have created for it.
    QTest::newRow("user quota is on in a tree format") << int(USRQUOTA) << "aquota.user";
    QTest::newRow("group quota is on in a tree format") << int(GRPQUOTA) << "aquota.group";
}

void TestQuotaProbe::switchOnReportsTheFormat()
{
    QFETCH(int, type);
    QFETCH(QString, file);
    QVERIFY(QFile::exists(_mountPoint + QLatin1Char('/') + file));
    quint32 format = 0;
    const QByteArray device = QFile::encodeName(_device);
    // quotactl takes the block device, not the mount point. The call fails when quota of this type
    // is off, so a result of 0 already proves the switch-on; the id argument is unused here.
    QCOMPARE(
        quotactl(QCMD(Q_GETFMT, type), device.constData(), 0, reinterpret_cast<caddr_t>(&format)),
        0);
    // quotacheck creates vfsv0 files unless told otherwise; both are served by quota_v2.
    QVERIFY2(format == QFMT_VFS_V0 || format == QFMT_VFS_V1, qPrintable(QString::number(format)));
}

void TestQuotaProbe::cleanupTestCase()
{
    // Leave the disk as it came: the engine tests switch quotas on themselves.
    VmGuest::run(QStringLiteral("quotaoff"), {QStringLiteral("-ug"), _mountPoint});
    QFile::remove(_mountPoint + QStringLiteral("/aquota.user"));
    QFile::remove(_mountPoint + QStringLiteral("/aquota.group"));
    VmGuest::run(QStringLiteral("umount"), {_mountPoint});
}

OVK_VM_TEST_GUILESS_MAIN(TestQuotaProbe)

#include "tst_quotaprobe.moc"
