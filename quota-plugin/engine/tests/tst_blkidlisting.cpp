// Tests the parsing of the blkid listing and the resolution of fstab device sources.
#include "blkidlisting.h"

#include <ovktest/testmain.h>

#include <QtTest>

// Checks that device sources resolve by exact tag name and value, and that single listing lines
// split into a path and tags. One listing serves both tests; its devices share values across
// different tags and are ordered so that a plain text search would hit the wrong line first.
// resolve() runs once per row of resolve_data(), with an empty device as the expected answer for a
// source that matches nothing.
class TestBlkidListing : public QObject
{
    Q_OBJECT
private slots:
    void resolve_data();
    void resolve();
    void parseLine();
};

namespace {

// The labelled device comes first: its label must not capture the sources of /dev/sda1. The
// device whose PARTUUID equals another's UUID comes before that one.
const QStringList listing{
    QStringLiteral("/dev/sdb1: LABEL=\"/dev/sda1: UUID=\\\"aaaa-0001\\\"\" UUID=\"bbbb\" "
                   "TYPE=\"ext4\""),
    QStringLiteral("/dev/sda10: UUID=\"aaaa-0010\" TYPE=\"ext4\" PARTUUID=\"p10\""),
    QStringLiteral("/dev/sda1: UUID=\"aaaa-0001\" TYPE=\"ext4\" PARTUUID=\"p1\""),
    QStringLiteral("/dev/sdc1: UUID=\"cccc\" TYPE=\"xfs\" PARTUUID=\"same\" PARTLABEL=\"data\""),
    QStringLiteral("/dev/sdb2: LABEL=\"aaaa-0001\" UUID=\"same\" TYPE=\"ext4\""),
    QStringLiteral("/dev/sdd1: LABEL=\"data\" TYPE=\"ext3\""),
    QString(),
};

} // namespace

void TestBlkidListing::resolve_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("device");

    // /dev/sda10 stands before /dev/sda1 in the listing, so a prefix match would return the wrong
    // device.
    QTest::newRow("a path resolves through its own line, not through a longer one") << "/dev/sda1"
                                                                                    << "/dev/sda1";
    QTest::newRow("the longer path resolves to itself") << "/dev/sda10"
                                                        << "/dev/sda10";
    QTest::newRow("a path missing from the listing resolves to nothing") << "/dev/sde1"
                                                                         << "";
    QTest::newRow("a uuid resolves by exact value") << "UUID=aaaa-0001"
                                                    << "/dev/sda1";
    QTest::newRow("a uuid prefix does not resolve") << "UUID=aaaa-00"
                                                    << "";
    QTest::newRow("a quoted uuid resolves") << "UUID=\"bbbb\""
                                            << "/dev/sdb1";
    // The text UUID="same" also occurs inside PARTUUID="same" of /dev/sdc1, which is listed
    // earlier. The tag name must therefore match as a whole.
    QTest::newRow("a uuid equal to another device's partuuid takes the uuid's device")
        << "UUID=same"
        << "/dev/sdb2";
    QTest::newRow("a partuuid equal to another device's uuid takes the partuuid's device")
        << "PARTUUID=same"
        << "/dev/sdc1";
    // /dev/sdc1 carries the value data as its PARTLABEL and comes first, so ignoring the tag name
    // would pick it here.
    QTest::newRow("a label resolves by label only") << "LABEL=data"
                                                    << "/dev/sdd1";
    QTest::newRow("a partlabel resolves by partlabel only") << "PARTLABEL=data"
                                                            << "/dev/sdc1";
    // The source holds plain quotes while the listing escapes them with backslashes, so the match
    // works only on the unescaped tag value.
    QTest::newRow("a label holding a colon and a path is that device's label")
        << "LABEL=/dev/sda1: UUID=\"aaaa-0001\""
        << "/dev/sdb1";
    // /dev/sda1 has this value as its UUID and is listed before /dev/sdb2, so comparing values
    // alone would return /dev/sda1.
    QTest::newRow("a label equal to another device's uuid captures no uuid source")
        << "LABEL=aaaa-0001"
        << "/dev/sdb2";
    QTest::newRow("tag names compare case-sensitively") << "uuid=aaaa-0001"
                                                        << "";
    QTest::newRow("proc resolves to nothing") << "proc"
                                              << "";
    QTest::newRow("an unknown tag resolves to nothing") << "ID=aaaa-0001"
                                                        << "";
    QTest::newRow("an empty source resolves to nothing") << ""
                                                         << "";
}

void TestBlkidListing::resolve()
{
    QFETCH(QString, source);
    QFETCH(QString, device);
    // A null and an empty QString compare equal, so the rows that resolve to nothing accept
    // either.
    QCOMPARE(BlkidListing(listing).resolve(source), device);
}

void TestBlkidListing::parseLine()
{
    BlkidListing::Device device;
    QVERIFY(BlkidListing::parseLine(listing.at(0), &device));
    QCOMPARE(device.path, QStringLiteral("/dev/sdb1"));
    // LABEL, UUID and TYPE make three; the UUID text inside the quoted label must not count as a
    // fourth.
    QCOMPARE(device.tags.size(), 3);
    QCOMPARE(device.tags.at(0).first, QStringLiteral("LABEL"));
    // The colon in the label does not end the device path, and the escaped quotes neither end the
    // value nor keep their backslashes.
    QCOMPARE(device.tags.at(0).second, QStringLiteral("/dev/sda1: UUID=\"aaaa-0001\""));
    // Without a colon after a path there is no device, which the return value reports.
    QVERIFY(!BlkidListing::parseLine(QString(), &device));
    QVERIFY(!BlkidListing::parseLine(QStringLiteral("no separator"), &device));
    // A broken tail keeps the tags before it.
    QVERIFY(BlkidListing::parseLine(QStringLiteral("/dev/sdx: UUID=\"u\" BROKEN"), &device));
    // The same device object held three tags before, so a parse must start from an empty tag list
    // and not append to the old one.
    QCOMPARE(device.tags.size(), 1);
}

OVK_TEST_GUILESS_MAIN(TestBlkidListing)
#include "tst_blkidlisting.moc"
