// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeterHome.h"
#include "TunLink.h"
#include "system/SystemIdentity.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <functional>
#include <memory>

// The built meter, headless, on a real link: a TUN interface that the test
// brings up and down.
class TestRealLink : public QObject {
    Q_OBJECT
private slots:
    void countsAConnectionAndLosesLittleWhenKilled();
    void countsTheSecondsOfAMeterHeldUp();
    void sleepsOfflineAndWakesForTheLink();
    void storesTheBytesTheKernelCounted();

private:
    QString store(const QStringList &args) { return home_.store(args).out.trimmed(); }
    MeterHome home_;
};

void TestRealLink::countsAConnectionAndLosesLittleWhenKilled()
{
    TunLink link;
    if (!link.problem().isEmpty())
        QSKIP(qPrintable("no real link for this test: " + link.problem()));

    store({"set", "SOFTWARE\\Dialmeter\\Options\\Interfaces", link.name()});
    store({"set", "SOFTWARE\\Dialmeter\\Options\\Langage", "Français"});
    const QString total = QStringLiteral("SOFTWARE\\Dialmeter\\Variables\\Total");

    QProcess meter;
    home_.startMeter(meter);
    QTRY_COMPARE_WITH_TIMEOUT(store({"get", total}), QStringLiteral("00:00:00"), 15000);
    QTest::qWait(2000);

    // A connection of 120 s, counted second by second.
    QElapsedTimer connected;
    QVERIFY(link.setUp(true));
    connected.start();
    QTest::qWait(120000);
    QVERIFY(link.setUp(false));
    const qint64 wallSeconds = connected.elapsed() / 1000;
    QTest::qWait(2500);
    const int counted = secondsOf(store({"get", total}));
    QVERIFY2(qAbs(counted - wallSeconds) <= 1, qPrintable(QStringLiteral("counted %1 s of %2 s").arg(counted).arg(wallSeconds)));

    QFile journal(home_.filePath(QString::number(QDate::currentDate().year()) + ".txt"));
    QVERIFY(journal.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(journal.readAll()).split("\r\n", Qt::SkipEmptyParts);
    const QString user = QString::fromStdString(platformIdentity().logOnName());
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines.at(0).contains(user) && lines.at(0).endsWith("Connexion"), qPrintable(lines.at(0)));
    QVERIFY2(lines.at(1).contains("Déconnexion 00:0"), qPrintable(lines.at(1)));
    QCOMPARE(lines.at(2), QStringLiteral(" "));

    // Killed in the middle of a connection, the meter has lost at most a minute.
    QVERIFY(link.setUp(true));
    QTest::qWait(150000);
    meter.kill();
    QVERIFY(meter.waitForFinished(10000));
    const int afterCrash = secondsOf(store({"get", total}));
    qInfo("counted %d s of a %lld s connection; %d s of a further 150 s stored after the kill", counted, wallSeconds,
          afterCrash - counted);
    QVERIFY2(afterCrash >= counted + 90, qPrintable(QStringLiteral("%1 s stored after the kill").arg(afterCrash)));
}

// Stopped for twelve seconds while connected, as a swap storm, a slow disk or a
// paused virtual machine would hold it up: the meter counts those seconds too.
void TestRealLink::countsTheSecondsOfAMeterHeldUp()
{
    TunLink link;
    if (!link.problem().isEmpty())
        QSKIP(qPrintable("no real link for this test: " + link.problem()));

    MeterHome home;
    QVERIFY(home.set("SOFTWARE\\Dialmeter\\Options\\Interfaces", link.name()));
    QVERIFY(home.set("SOFTWARE\\Dialmeter\\Options\\Langage", "Français"));
    const QString total = QStringLiteral("SOFTWARE\\Dialmeter\\Variables\\Total");
    const QString journal = home.filePath(QString::number(QDate::currentDate().year()) + ".txt");

    QProcess meter;
    home.startMeter(meter);
    QTRY_COMPARE_WITH_TIMEOUT(home.get(total), QStringLiteral("00:00:00"), 15000);

    QElapsedTimer connected;
    QVERIFY(link.setUp(true));
    connected.start();
    QTRY_COMPARE_WITH_TIMEOUT(readJournal(journal).size(), 1, 15000);
    QCOMPARE(::kill(pid_t(meter.processId()), SIGSTOP), 0);
    // The stall under test, not a wait for a result: the meter is held for
    // this long, then the link stays up a little longer.
    QTest::qWait(12000);
    QCOMPARE(::kill(pid_t(meter.processId()), SIGCONT), 0);
    // Half a second off the meter's ticks, so that the end is seen half a
    // second after it, as the beginning was on average.
    QTest::qWait(3500);
    QVERIFY(link.setUp(false));
    const qint64 wallMilliseconds = connected.elapsed();
    QTRY_COMPARE_WITH_TIMEOUT(readJournal(journal).size(), 3, 15000);

    const int counted = secondsOf(home.get(total));
    const QString closing = readJournal(journal).at(1);
    QVERIFY2(qAbs(counted * 1000 - wallMilliseconds) <= 1000,
             qPrintable(QStringLiteral("counted %1 s of a %2 ms connection").arg(counted).arg(wallMilliseconds)));
    QVERIFY2(closing.endsWith(QStringLiteral("Déconnexion ") + home.get(total)), qPrintable(closing));
    meter.terminate();
    QVERIFY(meter.waitForFinished(15000));
    qInfo("counted %d s of a %lld ms connection held up for 12 s", counted, wallMilliseconds);
}

namespace {

// How often the process's main thread has given up the processor: once each
// time it waits for an event, so once each time it is woken.
qint64 mainThreadWaits(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/task/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("voluntary_ctxt_switches:"))
            return line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
    return -1;
}

// Whether the process's main thread falls asleep: two readings two seconds
// apart find it not woken in between.
bool fallsAsleep(qint64 pid)
{
    const QDeadlineTimer deadline(30000);
    qint64 before = mainThreadWaits(pid);
    while (!deadline.hasExpired()) {
        QTest::qWait(2000);
        const qint64 now = mainThreadWaits(pid);
        if (now >= 0 && now == before)
            return true;
        before = now;
    }
    return false;
}

} // namespace

// Offline the meter sleeps: nothing wakes it while the link stays down. The
// link's coming up wakes it at once and the connection is counted; once it has
// gone down, the meter sleeps again.
void TestRealLink::sleepsOfflineAndWakesForTheLink()
{
    TunLink link;
    if (!link.problem().isEmpty())
        QSKIP(qPrintable("no real link for this test: " + link.problem()));

    MeterHome home;
    QVERIFY(home.set("SOFTWARE\\Dialmeter\\Options\\Interfaces", link.name()));
    QVERIFY(home.set("SOFTWARE\\Dialmeter\\Options\\Langage", "Français"));
    const QString total = QStringLiteral("SOFTWARE\\Dialmeter\\Variables\\Total");
    const QString journal = home.filePath(QString::number(QDate::currentDate().year()) + ".txt");

    QProcess meter;
    home.startMeter(meter);
    QTRY_COMPARE_WITH_TIMEOUT(home.get(total), QStringLiteral("00:00:00"), 15000);
    QVERIFY2(fallsAsleep(meter.processId()), "the meter is woken every second while offline");

    QElapsedTimer connected;
    QVERIFY(link.setUp(true));
    connected.start();
    QTRY_COMPARE_WITH_TIMEOUT(readJournal(journal).size(), 1, 15000);
    // The connection's length under test, not a wait for a result.
    QTest::qWait(3000);
    QVERIFY(link.setUp(false));
    const qint64 wallMilliseconds = connected.elapsed();
    QTRY_COMPARE_WITH_TIMEOUT(readJournal(journal).size(), 3, 15000);
    const int counted = secondsOf(home.get(total));
    QVERIFY2(qAbs(counted * 1000 - wallMilliseconds) <= 1000,
             qPrintable(QStringLiteral("counted %1 s of a %2 ms connection").arg(counted).arg(wallMilliseconds)));
    QVERIFY2(fallsAsleep(meter.processId()), "the meter is woken every second after the connection");
    meter.terminate();
    QVERIFY(meter.waitForFinished(15000));
}

// The bytes the meter stores are the growth of the kernel's own counters while
// it saw the link up, exactly: across saves at a connection's end and at the
// meter's end, a kill and a restart, and a link made anew.
void TestRealLink::storesTheBytesTheKernelCounted()
{
    auto link = std::make_unique<TunLink>("dmbytes%d");
    if (!link->problem().isEmpty())
        QSKIP(qPrintable("no real link for this test: " + link->problem()));

    MeterHome home;
    QVERIFY(home.set("SOFTWARE\\Dialmeter\\Options\\Interfaces", "dmbytes*"));
    QVERIFY(home.set("SOFTWARE\\Dialmeter\\Options\\Langage", "Français"));
    const QString variables = QStringLiteral("SOFTWARE\\Dialmeter\\Variables\\");
    const QString user = QString::fromStdString(platformIdentity().logOnName());
    const QString journal = home.filePath(QString::number(QDate::currentDate().year()) + ".txt");

    QProcess meter;
    home.startMeter(meter);
    QTRY_COMPARE_WITH_TIMEOUT(home.get(variables + "Total:reçus"), QStringLiteral("0"), 15000);

    qint64 received = 0, sent = 0; // the kernel's counts' growth while the meter saw the link up
    int lines = 0;
    // The link comes up; once the meter has seen it (the journal's opening
    // line), datagrams go both ways over a few ticks.
    const auto connect = [&](int datagrams) {
        link->withoutIpv6();
        QVERIFY(link->setUp(true));
        ++lines;
        QTRY_COMPARE_WITH_TIMEOUT(readJournal(journal).size(), lines, 15000);
        const qint64 receivedBefore = link->receivedBytes(), sentBefore = link->sentBytes();
        for (int i = 0; i < datagrams; ++i) {
            QVERIFY(link->receive(100 + 37 * i));
            QVERIFY(link->send(50 + 29 * i));
            QTest::qWait(300);
        }
        // A tick or two after the last one.
        QTest::qWait(2500);
        received += link->receivedBytes() - receivedBefore;
        sent += link->sentBytes() - sentBefore;
    };
    // The link goes down: the meter saves at the connection's end.
    const auto disconnect = [&] {
        QVERIFY(link->setUp(false));
        lines += 2;
        QTRY_COMPARE_WITH_TIMEOUT(readJournal(journal).size(), lines, 15000);
    };
    const auto stored = [&](const QString &counter) {
        return QStringList{home.get(variables + counter + ":reçus"), home.get(variables + counter + ":envoyés")};
    };
    const auto verifyStored = [&](const char *when) {
        const QStringList kernel{QString::number(received), QString::number(sent)};
        qInfo("%s: %lld bytes received, %lld sent", when, received, sent);
        for (const QString &counter : {QStringLiteral("Total"), QStringLiteral("Jour"), user})
            QCOMPARE(stored(counter), kernel);
    };

    // Each step stops the test at its first failure.
    const auto step = [](const std::function<void()> &what) {
        what();
        return !QTest::currentTestFailed();
    };
    if (!step([&] { connect(6); }))
        return;
    QVERIFY(received > 0 && sent > 0);
    if (!step(disconnect) || !step([&] { verifyStored("after a connection"); }))
        return;

    // Killed while offline, and started again: nothing is lost, nothing added.
    meter.kill();
    QVERIFY(meter.waitForFinished(10000));
    home.startMeter(meter);
    if (!step([&] { connect(4); }) || !step(disconnect)
        || !step([&] { verifyStored("after a kill and a restart"); }))
        return;

    // The link made anew: its counters start again, and the meter with them.
    link = std::make_unique<TunLink>("dmbytes%d");
    QVERIFY(link->problem().isEmpty());
    if (!step([&] { connect(3); }) || !step(disconnect) || !step([&] { verifyStored("after a link made anew"); }))
        return;

    // Ended while connected: saved at the end.
    if (!step([&] { connect(2); }))
        return;
    meter.terminate();
    QVERIFY(meter.waitForFinished(15000));
    verifyStored("after the meter's end while connected");
}

QTEST_GUILESS_MAIN(TestRealLink)
#include "tst_reallink.moc"
