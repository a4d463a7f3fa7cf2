// Tests the conversions between byte counts and display sizes.
#include "memorysizetransfer.h"
#include "prefixtranslator.h"

#include <ovktest/testmain.h>

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <limits>

class TestMemorySizeTransfer : public QObject
{
    Q_OBJECT
private slots:
    void units();
    void fromBytes_data();
    void fromBytes();
    void toBytes_data();
    void toBytes();
    void roundTrip();
    void translatedUnits();
};

void TestMemorySizeTransfer::units()
{
    MemorySizeTransfer transfer;
    QCOMPARE(transfer.units.keys(),
             (QList<Dimension>{ByteUnit, KilobyteUnit, MegabyteUnit, GigabyteUnit}));
    QCOMPARE(transfer.units.values(), (QStringList{"Bytes", "Kb", "Mb", "Gb"}));
}

void TestMemorySizeTransfer::fromBytes_data()
{
    QTest::addColumn<quint64>("bytes");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero bytes have no text") << quint64(0) << 0.0 << 0 << "";
    QTest::newRow("one byte") << quint64(1) << 1.0 << 0 << "1 Bytes";
    QTest::newRow("the largest count shown in bytes")
        << quint64(1023) << 1023.0 << 0 << "1023 Bytes";
    QTest::newRow("one kilobyte") << quint64(1024) << 1.0 << 1 << "1 Kb";
    QTest::newRow("a fraction of a kilobyte") << quint64(1536) << 1.5 << 1 << "1.5 Kb";
    // The unit is chosen from the exact value, before the text rounds it up to 1024.
    QTest::newRow("one byte short of a megabyte stays in kilobytes")
        << quint64(1048575) << 1048575.0 / 1024 << 1 << "1024 Kb";
    QTest::newRow("one megabyte") << quint64(1048576) << 1.0 << 2 << "1 Mb";
    QTest::newRow("one byte short of a gigabyte stays in megabytes")
        << quint64(1073741823) << 1073741823.0 / 1048576 << 2 << "1024 Mb";
    QTest::newRow("one gigabyte") << quint64(1073741824) << 1.0 << 3 << "1 Gb";
    QTest::newRow("four significant digits")
        << quint64(1234567890) << 1234567890.0 / 1073741824 << 3 << "1.15 Gb";
    QTest::newRow("gigabytes are the last unit however large")
        << quint64(1099511627776) << 1024.0 << 3 << "1024 Gb";
    QTest::newRow("ten thousand gigabytes and more take the exponent form")
        << quint64(10995116277760) << 10240.0 << 3 << "1.024e+04 Gb";
    QTest::newRow("two to the sixty-third bytes")
        << quint64(9223372036854775808ULL) << 8589934592.0 << 3 << "8.59e+09 Gb";
    QTest::newRow("the largest count")
        << std::numeric_limits<quint64>::max() << 17179869184.0 << 3 << "1.718e+10 Gb";
}

void TestMemorySizeTransfer::fromBytes()
{
    QFETCH(quint64, bytes);
    QFETCH(double, value);
    QFETCH(int, unit);
    QFETCH(QString, text);

    MemorySizeTransfer transfer;
    const MemorySize size = transfer.fromBytes(bytes);
    QCOMPARE(size.bytes, bytes);
    QCOMPARE(size.value, value);
    QCOMPARE(int(size.unit), unit);
    QCOMPARE(size.unitName, transfer.units.value(size.unit));
    QCOMPARE(size.text, text);
}

void TestMemorySizeTransfer::toBytes_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("unit");
    QTest::addColumn<quint64>("bytes");

    const quint64 largest = std::numeric_limits<quint64>::max();
    const double infinity = std::numeric_limits<double>::infinity();

    QTest::newRow("whole bytes") << 1023.0 << 0 << quint64(1023);
    QTest::newRow("a fraction of a byte is dropped") << 0.3 << 0 << quint64(0);
    QTest::newRow("a fraction just below the next byte is dropped")
        << 1023.999 << 0 << quint64(1023);
    QTest::newRow("a fraction of a kilobyte") << 1.5 << 1 << quint64(1536);
    QTest::newRow("megabytes") << 2.25 << 2 << quint64(2359296);
    QTest::newRow("gigabytes") << 3.0 << 3 << quint64(3221225472);
    QTest::newRow("a unit above gigabytes gives nothing") << 1.0 << 4 << quint64(0);
    QTest::newRow("a negative unit gives nothing") << 1.0 << -1 << quint64(0);
    QTest::newRow("two to the sixty-third bytes exactly")
        << 8589934592.0 << 3 << quint64(9223372036854775808ULL);
    QTest::newRow("above two to the sixty-third bytes keeps the unsigned value")
        << 12884901888.0 << 3 << quint64(13835058055282163712ULL);
    QTest::newRow("the largest double below two to the sixty-fourth bytes")
        << std::nextafter(17179869184.0, 0.0) << 3 << quint64(18446744073709549568ULL);
    QTest::newRow("two to the sixty-fourth bytes clamp to the largest count")
        << 17179869184.0 << 3 << largest;
    QTest::newRow("a huge count of bytes clamps to the largest count") << 1e30 << 0 << largest;
    QTest::newRow("infinity clamps to the largest count") << infinity << 1 << largest;
    QTest::newRow("a negative size gives 0") << -1.0 << 0 << quint64(0);
    QTest::newRow("a negative fraction gives 0") << -0.5 << 1 << quint64(0);
    QTest::newRow("a huge negative size gives 0") << -1e30 << 3 << quint64(0);
    QTest::newRow("negative infinity gives 0") << -infinity << 2 << quint64(0);
    QTest::newRow("not a number gives 0")
        << std::numeric_limits<double>::quiet_NaN() << 2 << quint64(0);
}

void TestMemorySizeTransfer::toBytes()
{
    QFETCH(double, value);
    QFETCH(int, unit);
    QFETCH(quint64, bytes);

    MemorySizeTransfer transfer;
    MemorySize size;
    size.value = value;
    size.unit = static_cast<Dimension>(unit);
    // The stored byte count is never read.
    size.bytes = 77;
    QCOMPARE(transfer.toBytes(size), bytes);
}

void TestMemorySizeTransfer::roundTrip()
{
    MemorySizeTransfer transfer;
    QList<quint64> counts;
    for (int bit = 0; bit < 53; ++bit) {
        const quint64 power = quint64(1) << bit;
        counts << power - 1 << power << power + 1 << power + power / 3;
    }
    counts << (quint64(1) << 53) - 1 << 1048575 << 1073741823 << 1099511627775;
    QRandomGenerator random(20261226);
    for (int i = 0; i < 2000; ++i)
        counts << random.generate64() % (quint64(1) << 53);
    for (quint64 count : qAsConst(counts)) {
        if (count >= (quint64(1) << 53))
            continue;
        const quint64 back = transfer.toBytes(transfer.fromBytes(count));
        if (back != count)
            QFAIL(qPrintable(QStringLiteral("%1 came back as %2").arg(count).arg(back)));
    }
}

void TestMemorySizeTransfer::translatedUnits()
{
    MemorySizeTransfer before;
    PrefixTranslator translator({QStringLiteral("MemorySizeTransfer")});
    QCoreApplication::installTranslator(&translator);
    MemorySizeTransfer after;
    const MemorySize translated = after.fromBytes(1536);
    const MemorySize untranslated = before.fromBytes(1536);
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(after.units.values(), (QStringList{"MemorySizeTransfer:Bytes", "MemorySizeTransfer:Kb",
                                                "MemorySizeTransfer:Mb", "MemorySizeTransfer:Gb"}));
    QCOMPARE(translated.unitName, QStringLiteral("MemorySizeTransfer:Kb"));
    QCOMPARE(translated.text, QStringLiteral("1.5 MemorySizeTransfer:Kb"));
    // The names are taken when the transfer object is built.
    QCOMPARE(untranslated.text, QStringLiteral("1.5 Kb"));
}

OVK_TEST_GUILESS_MAIN(TestMemorySizeTransfer)
#include "tst_memorysizetransfer.moc"
