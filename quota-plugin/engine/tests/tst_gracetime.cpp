// Tests the split of grace periods into weeks, days, hours, minutes and seconds.
#include "gracetime.h"
#include "prefixtranslator.h"

#include <ovktest/testmain.h>

#include <QtTest>

// Checks GraceTime in both directions: a count of seconds is split into five parts with a text,
// and parts are summed back to seconds. The split rows also go back through toSeconds, so the two
// functions are held to each other as well as to written numbers. Registering the type here lets a
// whole GraceTime travel through a test column, which the toSeconds table relies on. The last test
// swaps the unit words with a translator to pin down when they are looked up.
Q_DECLARE_METATYPE(GraceTime)

class TestGraceTime : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
    void fromSeconds_data();
    void fromSeconds();
    void toSeconds_data();
    void toSeconds();
    void translatedWords();
};

namespace {

// Fills the numbers and leaves the text empty, so the sums below cannot depend on the text.
// Nothing is carried over: 61 seconds stay 61 seconds.
GraceTime parts(quint32 weeks, quint32 days, quint32 hours, quint32 minutes, quint32 seconds)
{
    GraceTime time;
    time.weeks = weeks;
    time.days = days;
    time.hours = hours;
    time.minutes = minutes;
    time.seconds = seconds;
    return time;
}

} // namespace

void TestGraceTime::defaults()
{
    const GraceTime time;
    QCOMPARE(time.toSeconds(), qint64(0));
    QVERIFY(time.text.isEmpty());
}

void TestGraceTime::fromSeconds_data()
{
    QTest::addColumn<quint32>("seconds");
    QTest::addColumn<QList<quint32>>("parts");
    QTest::addColumn<QString>("text");

    using Parts = QList<quint32>;
    QTest::newRow("no time has no text") << 0u << Parts{0, 0, 0, 0, 0} << "";
    QTest::newRow("one second takes the plural word") << 1u << Parts{0, 0, 0, 0, 1} << "1 seconds";
    QTest::newRow("sixty seconds are a minute") << 60u << Parts{0, 0, 0, 1, 0} << "1 minutes";
    QTest::newRow("an hour short of a second")
        << 3599u << Parts{0, 0, 0, 59, 59} << "59 minutes 59 seconds";
    QTest::newRow("one hour") << 3600u << Parts{0, 0, 1, 0, 0} << "1 hours";
    QTest::newRow("one day") << 86400u << Parts{0, 1, 0, 0, 0} << "1 days";
    QTest::newRow("a week short of a second")
        << 604799u << Parts{0, 6, 23, 59, 59} << "6 days 23 hours 59 minutes 59 seconds";
    QTest::newRow("one week") << 604800u << Parts{1, 0, 0, 0, 0} << "1 weeks";
    QTest::newRow("zero parts between others are skipped")
        << 604801u << Parts{1, 0, 0, 0, 1} << "1 weeks 1 seconds";
    QTest::newRow("one of each below a week")
        << 90061u << Parts{0, 1, 1, 1, 1} << "1 days 1 hours 1 minutes 1 seconds";
    QTest::newRow("one of each") << 694861u << Parts{1, 1, 1, 1, 1}
                                 << "1 weeks 1 days 1 hours 1 minutes 1 seconds";
    QTest::newRow("the largest count of seconds")
        << 4294967295u << Parts{7101, 3, 6, 28, 15}
        << "7101 weeks 3 days 6 hours 28 minutes 15 seconds";
}

void TestGraceTime::fromSeconds()
{
    QFETCH(quint32, seconds);
    QFETCH(QList<quint32>, parts);
    QFETCH(QString, text);

    const GraceTime time = GraceTime::fromSeconds(seconds);
    QCOMPARE((QList<quint32>{time.weeks, time.days, time.hours, time.minutes, time.seconds}),
             parts);
    QCOMPARE(time.text, text);
    QCOMPARE(time.toSeconds(), qint64(seconds));
}

void TestGraceTime::toSeconds_data()
{
    QTest::addColumn<GraceTime>("time");
    QTest::addColumn<qint64>("seconds");

    QTest::newRow("one of each") << parts(1, 1, 1, 1, 1) << qint64(694861);
    QTest::newRow("the largest split count") << parts(7101, 3, 6, 28, 15) << qint64(4294967295);
    QTest::newRow("the editor's largest week count")
        << parts(7100, 0, 0, 0, 0) << qint64(4294080000);
    // Beyond 32 bits a narrower product would wrap to 322304.
    QTest::newRow("weeks whose seconds pass 32 bits")
        << parts(7102, 0, 0, 0, 0) << qint64(4295289600);
    QTest::newRow("parts beyond their split ranges add up")
        << parts(0, 8, 25, 61, 61) << qint64(8 * 86400 + 25 * 3600 + 61 * 60 + 61);
    QTest::newRow("every part at its largest")
        << parts(0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu)
        << qint64(2984405269570995);
}

void TestGraceTime::toSeconds()
{
    QFETCH(GraceTime, time);
    QFETCH(qint64, seconds);

    QCOMPARE(time.toSeconds(), seconds);
}

void TestGraceTime::translatedWords()
{
    const GraceTime before = GraceTime::fromSeconds(694861);
    PrefixTranslator translator({QStringLiteral("QObject")});
    QCoreApplication::installTranslator(&translator);
    const GraceTime translated = GraceTime::fromSeconds(694861);
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(translated.text, QStringLiteral("1 QObject:weeks 1 QObject:days 1 QObject:hours "
                                             "1 QObject:minutes 1 QObject:seconds"));
    // The words are taken when the split is made.
    QCOMPARE(before.text, QStringLiteral("1 weeks 1 days 1 hours 1 minutes 1 seconds"));
}

OVK_TEST_GUILESS_MAIN(TestGraceTime)
#include "tst_gracetime.moc"
