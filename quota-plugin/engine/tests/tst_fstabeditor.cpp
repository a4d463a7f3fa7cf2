// Tests the option edit of fstab entries: one field changes, every other byte stays.
#include "fstabeditor.h"

#include <ovktest/testmain.h>

#include <QtTest>

class TestFstabEditor : public QObject
{
    Q_OBJECT
private slots:
    void editOption_data();
    void editOption();
    void decodeField_data();
    void decodeField();
};

void TestFstabEditor::editOption_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("option");
    QTest::addColumn<bool>("add");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("targets");

    const QByteArray commented = "# /etc/fstab: static file system information.\n"
                                 "#\n"
                                 "\n"
                                 "/dev/sda1 / ext4 errors=remount-ro 0 1\n"
                                 "   # indented comment /dev/sdb1 x ext4 defaults 0 0\n"
                                 "/dev/sdb1 /home ext4 defaults 0 2\n"
                                 "\n";
    QTest::newRow("adding keeps comments, blank lines and other entries")
        << commented << "/dev/sdb1" << QByteArray("usrquota") << true
        << QByteArray("# /etc/fstab: static file system information.\n"
                      "#\n"
                      "\n"
                      "/dev/sda1 / ext4 errors=remount-ro 0 1\n"
                      "   # indented comment /dev/sdb1 x ext4 defaults 0 0\n"
                      "/dev/sdb1 /home ext4 defaults,usrquota 0 2\n"
                      "\n")
        << 1;
    QTest::newRow("tabs and runs of blanks between fields are kept")
        << QByteArray("/dev/sdb1\t/home \t ext4\t\trw,noatime\t0  2\n") << "/dev/sdb1"
        << QByteArray("grpquota") << true
        << QByteArray("/dev/sdb1\t/home \t ext4\t\trw,noatime,grpquota\t0  2\n") << 1;
    QTest::newRow("an escaped mount point stays escaped")
        << QByteArray("/dev/sdc1 /media/My\\040Disk ext4 defaults 0 0\n"
                      "/dev/sdb1 /srv/a\\134b ext4 usrquota 0 0\n")
        << "/dev/sdc1" << QByteArray("usrquota") << true
        << QByteArray("/dev/sdc1 /media/My\\040Disk ext4 defaults,usrquota 0 0\n"
                      "/dev/sdb1 /srv/a\\134b ext4 usrquota 0 0\n")
        << 1;
    QTest::newRow("an escaped device source is matched decoded")
        << QByteArray("/dev/disk/by-label/My\\040Disk /data ext4 defaults 0 0\n")
        << "/dev/disk/by-label/My Disk" << QByteArray("usrquota") << true
        << QByteArray("/dev/disk/by-label/My\\040Disk /data ext4 defaults,usrquota 0 0\n") << 1;
    QTest::newRow("two entries of the device keep their own options")
        << QByteArray("/dev/sdb1 /home ext4 rw 0 2\n/dev/sdb1 /mnt/home ext4 ro,noexec 0 0\n")
        << "/dev/sdb1" << QByteArray("usrquota") << true
        << QByteArray("/dev/sdb1 /home ext4 rw,usrquota 0 2\n"
                      "/dev/sdb1 /mnt/home ext4 ro,noexec,usrquota 0 0\n")
        << 2;
    QTest::newRow("removing the only option writes defaults")
        << QByteArray("/dev/sdb1 /home ext4 usrquota 0 2\n") << "/dev/sdb1"
        << QByteArray("usrquota") << false << QByteArray("/dev/sdb1 /home ext4 defaults 0 2\n")
        << 1;
    QTest::newRow("removing takes every occurrence and nothing similar")
        << QByteArray("/dev/sdb1 /home ext4 grpquota,rw,grpquota,grpquota=on 0 2\n") << "/dev/sdb1"
        << QByteArray("grpquota") << false
        << QByteArray("/dev/sdb1 /home ext4 rw,grpquota=on 0 2\n") << 1;
    QTest::newRow("adding an option already there changes nothing")
        << QByteArray("/dev/sdb1 /home ext4 rw,usrquota 0 2") << "/dev/sdb1"
        << QByteArray("usrquota") << true << QByteArray("/dev/sdb1 /home ext4 rw,usrquota 0 2")
        << 1;
    QTest::newRow("a last line without newline keeps having none")
        << QByteArray("/dev/sda1 / ext4 defaults 0 1\n/dev/sdb1 /home ext4 defaults 0 2")
        << "/dev/sdb1" << QByteArray("usrquota") << true
        << QByteArray("/dev/sda1 / ext4 defaults 0 1\n/dev/sdb1 /home ext4 defaults,usrquota 0 2")
        << 1;
    QTest::newRow("carriage return and trailing blanks stay after the options")
        << QByteArray("/dev/sdb1 /home ext4 defaults \r\n") << "/dev/sdb1" << QByteArray("usrquota")
        << true << QByteArray("/dev/sdb1 /home ext4 defaults,usrquota \r\n") << 1;
    QTest::newRow("an entry without option field gets one")
        << QByteArray("/dev/sdb1 /home ext4\n") << "/dev/sdb1" << QByteArray("usrquota") << true
        << QByteArray("/dev/sdb1 /home ext4 usrquota\n") << 1;
    QTest::newRow("no entry of the device leaves the content as it is")
        << commented << "/dev/sdc1" << QByteArray("usrquota") << true << commented << 0;
    QTest::newRow("an empty option item is kept")
        << QByteArray("/dev/sdb1 /home ext4 rw,,usrquota 0 2\n") << "/dev/sdb1"
        << QByteArray("usrquota") << false << QByteArray("/dev/sdb1 /home ext4 rw, 0 2\n") << 1;
    QTest::newRow("a line of two fields is no entry")
        << QByteArray("/dev/sdb1 /home\n") << "/dev/sdb1" << QByteArray("usrquota") << true
        << QByteArray("/dev/sdb1 /home\n") << 0;
}

void TestFstabEditor::editOption()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, target);
    QFETCH(QByteArray, option);
    QFETCH(bool, add);
    QFETCH(QByteArray, expected);
    QFETCH(int, targets);

    int count = -1;
    const QByteArray result = FstabEditor::editOption(
        content, [&](const QString &source) { return source == target; }, option, add, &count);
    QCOMPARE(result, expected);
    QCOMPARE(count, targets);
}

void TestFstabEditor::decodeField_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("decoded");

    QTest::newRow("plain text") << QByteArray("/dev/sda1") << "/dev/sda1";
    QTest::newRow("blank, tab, newline and backslash escapes")
        << QByteArray("a\\040b\\011c\\012d\\134e\\\\f") << "a b\tc\nd\\e\\f";
    QTest::newRow("other escapes stay as written") << QByteArray("a\\041b\\") << "a\\041b\\";
}

void TestFstabEditor::decodeField()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, decoded);
    QCOMPARE(FstabEditor::decodeField(field), decoded);
}

OVK_TEST_GUILESS_MAIN(TestFstabEditor)
#include "tst_fstabeditor.moc"
