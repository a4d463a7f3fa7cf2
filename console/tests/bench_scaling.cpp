// How the users list and the console's start grow with the number of accounts. Run by hand:
// each figure is the median of five runs, printed with its growth per doubling of the accounts.
#include "consolehost.h"
#include "consoleoptions.h"
#include "quotactlfake.h"
#include "readallusers.h"
#include "userselement.h"

#include <ovk/elementswidgetproxymodel.h>
#include <ovk/elementtreeview.h>
#include <ovk/module.h>
#include <ovk/supplementelementselementwidget.h>
#include <ovk/taskobserver.h>
#include <ovk/treenodemodel.h>
#include <ovktest/systemrootfixture.h>
#include <ovktest/testmain.h>

#include <QElapsedTimer>
#include <QMap>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// OVK_BENCH_SIZES="2000 4000" measures other sizes.
QList<int> sizes()
{
    // An unset variable splits into no parts at all, which leads to the default sizes below.
    const QStringList given
        = qEnvironmentVariable("OVK_BENCH_SIZES").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QList<int> result;
    for (const QString &size : given)
        result.append(size.toInt());
    return result.isEmpty() ? QList<int>{1000, 2000, 5000, 10000, 20000} : result;
}

const int devices = 4;
// OVK_BENCH_SAMPLES=1 for one run of each figure, e.g. under an instruction counter.
int samples()
{
    // Gives 0 when the variable is unset or not a number, so both cases fall back to five runs.
    const int given = qEnvironmentVariableIntValue("OVK_BENCH_SAMPLES");
    return given > 0 ? given : 5;
}

// A system of the given number of users (and a tenth as many groups) with user quota on four
// devices, every third user with limits on the first.
void writeSystem(SystemRootFixture &root, QuotactlFake &kernel, int accounts)
{
    // The real kernel keeps no log of the calls.
    kernel.setCallLog(false);
    // These three texts describe the same devices and must agree: fstab names them by UUID, mtab
    // by device path, and the blkid listing ties the two together.
    QByteArray fstab = "UUID=root-0 / xfs defaults 0 1\nproc /proc proc defaults 0 0\n";
    QByteArray mtab = "/dev/sda1 / xfs rw 0 0\nproc /proc proc rw 0 0\n";
    QByteArray listing = "/dev/sda1: UUID=\"root-0\" TYPE=\"xfs\"\n";
    for (int i = 0; i < devices; ++i) {
        // Starts at sdb because sda1 is the root file system: i = 0 gives /dev/sdb1, data-0 and
        // /data0, and i = 3 gives /dev/sde1, data-3 and /data3.
        const QByteArray device = "/dev/sd" + QByteArray(1, char('b' + i)) + "1";
        const QByteArray uuid = "data-" + QByteArray::number(i);
        const QByteArray point = "/data" + QByteArray::number(i);
        fstab += "UUID=" + uuid + " " + point + " ext4 defaults,usrquota 0 2\n";
        mtab += device + " " + point + " ext4 rw,usrquota 0 0\n";
        listing += device + ": UUID=\"" + uuid + "\" TYPE=\"ext4\"\n";
        root.writeFile(QString::fromLatin1(point + "/aquota.user"), "");
        if_dqinfo info{};
        info.dqi_bgrace = 604800;
        kernel.setQuotaOn(QString::fromLatin1(device), USRQUOTA, info);
    }
    QByteArray passwd = "root:x:0:0:root:/root:/bin/bash\n";
    QByteArray group = "root:x:0:\n";
    for (int i = 0; i < accounts; ++i) {
        // Starting at 1000 keeps the ids apart from root's 0. Root comes on top of the accounts,
        // hence the accounts + 1 rows expected later.
        const int id = 1000 + i;
        passwd += "user" + QByteArray::number(i) + ":x:" + QByteArray::number(id)
                  + ":100::/home/u:/bin/sh\n";
        if (i % 10 == 0)
            group += "group" + QByteArray::number(i) + ":x:" + QByteArray::number(id) + ":\n";
        if (i % 3 == 0) {
            // Zeroed first, so only the hard limit and the used space are set. For i = 3, user
            // 1003 gets a limit of 1003 and 12288 used.
            if_dqblk block{};
            block.dqb_bhardlimit = 1000 + i;
            // The cast keeps the product out of int, which would overflow from i = 524288 on.
            block.dqb_curspace = 4096 * qint64(i);
            // The path must be that of the first device made in the loop above, where quota was
            // switched on.
            kernel.setQuota(QStringLiteral("/dev/sdb1"), USRQUOTA, id, block);
        }
    }
    FakeProgramBehaviour blkid;
    blkid.standardOutput = listing;
    root.writeFile(QStringLiteral("/etc/fstab"), fstab);
    root.writeFile(QStringLiteral("/etc/mtab"), mtab);
    root.writeFile(QStringLiteral("/etc/passwd"), passwd);
    root.writeFile(QStringLiteral("/etc/group"), group);
    root.writeFile(QStringLiteral("/etc/hostname"), "bench\n");
    root.writeFile(QStringLiteral("/usr/share/vorn/data/ovk-local-policy-plugin/templates.conf"),
                   "");
    root.fakeProgram(QStringLiteral("blkid"), blkid);
}

// Takes a copy because it sorts. Five values give the third smallest; an even count gives the
// upper of the two middle ones, so four values also give the third. No values give 0.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

} // namespace

class BenchScaling : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void figures();

private:
    // Figure name -> accounts -> median milliseconds.
    QMap<QString, QMap<int, double>> m_figures;
    // The helpers are not slots, so QtTest does not run them as tests of their own; figures()
    // calls them.
    void record(const QString &figure, int accounts, const QList<double> &milliseconds);
    void listFigures(int accounts, bool shown);
    void consoleStart(int accounts);
};

void BenchScaling::init()
{
    Module::setAdministratorOverride(1);
    TaskObserver::instance()->setMode(TaskObserver::Synchronous);
}

void BenchScaling::cleanup()
{
    // QtTest calls this after a failed test too, so it also runs when a check in figures() fails.
    Module::setAdministratorOverride(-1);
}

void BenchScaling::record(const QString &figure, int accounts, const QList<double> &milliseconds)
{
    // The inner map is sorted by accounts, so growth is worked out from small to large whatever
    // order the sizes were given in. A size given twice keeps its last median.
    m_figures[figure][accounts] = median(milliseconds);
}

void BenchScaling::listFigures(int accounts, bool shown)
{
    // Declared before everything that reads from them, so they are destroyed last.
    SystemRootFixture root;
    QuotactlFake kernel;
    writeSystem(root, kernel, accounts);
    Module module(QStringLiteral("QuotaUsersModule"), nullptr);
    const QString suffix = shown ? QStringLiteral(", list page shown") : QString();
    QList<double> runs, fills, refreshes;
    // Each sample gets a new element and page, so that its first pass always starts from a list
    // without rows.
    for (int sample = 0; sample < samples(); ++sample) {
        UsersElement users(module, Module::isAdministratorHierarchy);
        // The framework's list page: tree model, proxy and view over the users element.
        SupplementElementsElementWidget page(QStringLiteral("Bench"), QStringLiteral("Users"),
                                             module, Module::isAdministratorHierarchy);
        if (shown) {
            page.element = &users;
            page.role = ViewEditElementWidgetRole;
            page.treeNodeModel()->setRootNode(&users);
            page.resize(800, 600);
            page.show();
            // Handles the events of the first showing before any timer starts, so that opening the
            // page is not counted in the first fill.
            QCoreApplication::processEvents();
        }
        // Pass 0 fills the empty list; pass 1 reads the same accounts again and meets the rows
        // that are already there.
        for (int pass = 0; pass < 2; ++pass) {
            ReadAllUsers task(&users);
            QElapsedTimer timer;
            timer.start();
            task.run();
            const double runMs = timer.nsecsElapsed() / 1e6;
            // Restarting splits the task in two figures: run() before this point, afterRun() and
            // the page's work after it.
            timer.restart();
            task.afterRun();
            if (shown) {
                // The view lays the rows out in one pass of the event loop and paints them in
                // the next: both belong to this figure, not to the one after it.
                QCoreApplication::processEvents();
                QCoreApplication::processEvents();
            }
            const double fillMs = timer.nsecsElapsed() / 1e6;
            // Shows that the measured pass really filled the list. A mismatch leaves this function
            // before anything is recorded for this size.
            QCOMPARE(users.childCount(), accounts + 1);
            if (pass == 0) {
                runs.append(runMs);
                fills.append(fillMs);
            } else {
                refreshes.append(fillMs);
            }
        }
        // users is a local object, so the page gives up its pointer before either of them is
        // destroyed.
        page.element = nullptr;
    }
    // This name has no suffix, so recording it in the shown variant as well would overwrite the
    // figure of the plain one.
    if (!shown)
        record(QStringLiteral("users list task run()"), accounts, runs);
    record(QStringLiteral("first fill") + suffix, accounts, fills);
    record(QStringLiteral("refresh replacing every row") + suffix, accounts, refreshes);
}

void BenchScaling::consoleStart(int accounts)
{
    SystemRootFixture root;
    QuotactlFake kernel;
    writeSystem(root, kernel, accounts);
    ConsoleOptions options;
    QString message;
    // Goes through the real command line parser, which also requires the fixture's root to be an
    // existing directory.
    QVERIFY2(ConsoleOptions::parse({QStringLiteral("ovk-console"), QStringLiteral("--system-root"),
                                    root.root(), QStringLiteral("--plugin-dir"),
                                    QStringLiteral(OVK_BUILD_PLUGIN_DIR),
                                    QStringLiteral("--synchronous")},
                                   &options, &message),
             qPrintable(message));
    QList<double> starts;
    for (int sample = 0; sample < samples(); ++sample) {
        ConsoleHost host;
        QElapsedTimer timer;
        // Started after the host is constructed and read before the checks and teardown(), so the
        // figure covers start() alone.
        timer.start();
        QVERIFY(host.start(options));
        starts.append(timer.nsecsElapsed() / 1e6);
        QCOMPARE(host.localUsers()->childCount(), accounts + 1);
        if (sample == 0)
            qInfo("%d accounts: %d plugins placed", accounts, int(host.plugins().size()));
        host.teardown();
    }
    record(QStringLiteral("console start (accounts, tree, placement, supplements)"), accounts,
           starts);
}

void BenchScaling::figures()
{
    // OVK_BENCH_PARTS="shown" measures only the figures with the list page shown.
    const QString parts
        = qEnvironmentVariable("OVK_BENCH_PARTS", QStringLiteral("list shown start"));
    // A failed check returns only from the helper it stands in, so the loop goes on to the
    // remaining parts and sizes.
    for (int accounts : sizes()) {
        if (parts.contains(QLatin1String("list")))
            listFigures(accounts, false);
        if (parts.contains(QLatin1String("shown")))
            listFigures(accounts, true);
        if (parts.contains(QLatin1String("start")))
            consoleStart(accounts);
    }
    for (auto figure = m_figures.cbegin(); figure != m_figures.cend(); ++figure) {
        QString line = figure.key() + QLatin1Char(':');
        double previous = 0;
        int previousAccounts = 0;
        for (auto point = figure.value().cbegin(); point != figure.value().cend(); ++point) {
            line += QStringLiteral("  %1: %2 ms").arg(point.key()).arg(point.value(), 0, 'f', 1);
            // Skips the first size, which has nothing to compare with, and keeps a median of 0
            // from being a divisor.
            if (previous > 0) {
                // Brings uneven steps to a common measure. From 2000 to 5000 accounts is 1.32
                // doublings; if the time goes from 10 to 25 ms, 2.5 to the power of 1/1.32 is
                // 2.00, which is linear growth. Quadratic growth would show as 4.00.
                const double doublings = std::log2(double(point.key()) / previousAccounts);
                const double growth = std::pow(point.value() / previous, 1 / doublings);
                line += QStringLiteral(" (x%1 per doubling)").arg(growth, 0, 'f', 2);
            }
            previous = point.value();
            previousAccounts = point.key();
        }
        qInfo().noquote() << line;
    }
}

OVK_TEST_MAIN(BenchScaling)
#include "bench_scaling.moc"
