// SPDX-License-Identifier: GPL-3.0-or-later
#include "metering/TickSchedule.h"
#include "support/TestSupport.h"
#include "system/DateAlarm.h"

#include <QTest>

namespace {

// An alarm on the fake clock: it remembers the moment it was armed for, and the
// test rings it once it has moved the clock there.
class FakeDateAlarm final : public DateAlarm {
public:
    bool arm(const QDateTime &when) override
    {
        armedFor = when;
        return works;
    }
    void ring() { emit rung(); }

    QDateTime armedFor;
    bool works = true;
};

const QTime Noon(12, 0);

// A meter started at noon with counters at known values, whose link announces
// its changes, ticking on its schedule.
struct ScheduledMeter : ConsoleFixture {
    explicit ScheduledMeter(const QDate &today = QDate(2004, 3, 15), const QString &resetDay = QString())
    {
        clock.set(QDateTime(today, Noon));
        set("Compte Rendu\\Date", today.toString("dd/MM/yyyy"));
        set("Variables\\Total", "05:00:00");
        set("Variables\\Jour", "00:20:00");
        set("Variables\\alice", "03:00:00");
        if (!resetDay.isEmpty())
            set("Options\\Raz", resetDay);
        link.canAnnounce();
        run();
    }
    void start()
    {
        schedule.start();
        QVERIFY(QTest::qWaitFor([this] { return link.asked > 0 && schedule.sleeping(); }, 5000));
    }
    // Whether the meter went back to sleep once the tick something woke it for
    // was done.
    bool sleepsAgain() { return QTest::qWaitFor([this] { return schedule.sleeping(); }, 5000); }

    FakeDateAlarm alarm;
    TickSchedule schedule{meter, tick, alarm};
};

} // namespace

class TestTickSchedule : public QObject {
    Q_OBJECT
private slots:
    void offlineItSleepsUntilMidnight();
    void midnightAndResetDayAreTakenWhileAsleep_data();
    void midnightAndResetDayAreTakenWhileAsleep();
    void aConnectionIsCountedFromItsFirstSecond();
    void ticksEverySecondWhereItCannotSleep_data();
    void ticksEverySecondWhereItCannotSleep();
    void awakeWhileTheStoreOwesAChange_data();
    void awakeWhileTheStoreOwesAChange();
    void optionsChangedWakeIt();
};

void TestTickSchedule::offlineItSleepsUntilMidnight()
{
    ScheduledMeter m;
    m.start();
    QCOMPARE(m.alarm.armedFor, QDateTime(QDate(2004, 3, 16), QTime(0, 0)));
    QVERIFY(m.meter.linkKnown());
    QVERIFY(!m.meter.linkUp());
    // Asleep: events come and go, and nobody asks the link.
    const int asked = m.link.asked;
    QCoreApplication::processEvents();
    QCOMPARE(m.link.asked, asked);
}

void TestTickSchedule::midnightAndResetDayAreTakenWhileAsleep_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("resetDay");
    QTest::addColumn<QDateTime>("rung");
    QTest::addColumn<bool>("monthArchived");

    const QDate march15(2004, 3, 15);
    QTest::addRow("midnight: a new day") << march15 << "" << QDateTime(march15.addDays(1), QTime(0, 0)) << false;
    QTest::addRow("resumed two days later") << march15 << "" << QDateTime(QDate(2004, 3, 17), QTime(8, 30)) << false;
    QTest::addRow("midnight: a new month") << QDate(2004, 3, 31) << "" << QDateTime(QDate(2004, 4, 1), QTime(0, 0))
                                           << true;
    QTest::addRow("midnight: the reset day") << march15 << "16" << QDateTime(march15.addDays(1), QTime(0, 0)) << true;
}

void TestTickSchedule::midnightAndResetDayAreTakenWhileAsleep()
{
    QFETCH(QDate, today);
    QFETCH(QString, resetDay);
    QFETCH(QDateTime, rung);
    QFETCH(bool, monthArchived);

    ScheduledMeter m(today, resetDay);
    m.start();
    m.clock.set(rung);
    m.alarm.ring();
    QVERIFY(QTest::qWaitFor([&] { return m.meter.dayTotal() == 0; }, 5000));
    QCOMPARE(m.get("Variables\\Jour"), QStringLiteral("00:00:00"));
    QCOMPARE(m.get("Variables\\Total"), monthArchived ? QStringLiteral("00:00:00") : QStringLiteral("05:00:00"));
    QCOMPARE(durationText(m.meter.monthTotal()), m.get("Variables\\Total"));
    if (monthArchived)
        QCOMPARE(m.get(QStringLiteral("Compte Rendu\\%1\\%2\\Total").arg(today.year()).arg(today.month())),
                 QStringLiteral("05:00:00"));
    // Back to sleep, until the next midnight.
    QVERIFY(m.sleepsAgain());
    QCOMPARE(m.alarm.armedFor, QDateTime(rung.date().addDays(1), QTime(0, 0)));
}

void TestTickSchedule::aConnectionIsCountedFromItsFirstSecond()
{
    ScheduledMeter m;
    m.start();
    // The link comes up: the tick comes at once, with the clock where it was.
    m.link.announce(LinkProbe::State::Connected);
    QVERIFY(QTest::qWaitFor([&] { return m.meter.linkUp(); }, 5000));
    QCOMPARE(durationText(m.meter.monthTotal()), QStringLiteral("05:00:01"));
    QCOMPARE(durationText(m.meter.connectionDuration()), QStringLiteral("00:00:01"));
    QVERIFY(!m.schedule.sleeping());
    QVERIFY(m.journalLines(2004).value(0).endsWith(QStringLiteral("Connexion")));

    // Connected, it ticks every second, counting on the running clock; the
    // link's end is seen without being announced, and the meter sleeps again.
    m.clock.advanceSeconds(3);
    QVERIFY(QTest::qWaitFor([&] { return m.meter.monthTotal() == 5 * 3600 + 4; }, 5000));
    m.link.state = LinkProbe::State::NotConnected;
    QVERIFY(m.sleepsAgain());
    QVERIFY(!m.meter.linkUp());
    QCOMPARE(durationText(m.meter.monthTotal()), QStringLiteral("05:00:04"));
    QCOMPARE(m.get("Variables\\Total"), QStringLiteral("05:00:04"));
    QVERIFY(m.journalLines(2004).value(1).contains(QStringLiteral("Déconnexion 00:00:04")));
}

void TestTickSchedule::ticksEverySecondWhereItCannotSleep_data()
{
    QTest::addColumn<bool>("announced");
    QTest::addColumn<bool>("alarmWorks");
    QTest::addRow("link changes not announced") << false << true;
    QTest::addRow("no alarm for midnight") << true << false;
}

void TestTickSchedule::ticksEverySecondWhereItCannotSleep()
{
    QFETCH(bool, announced);
    QFETCH(bool, alarmWorks);

    ScheduledMeter m;
    ScriptedLinkProbe silent;
    ConnectionProbe silentProbe{silent};
    m.alarm.works = alarmWorks;
    Meter meter{{m.meterStore, m.identity, m.language, announced ? m.probe : silentProbe, m.journal, m.clock,
                 [](const QString &) {}}};
    meter.load();
    MeteringTick tick{meter};
    TickSchedule schedule{meter, tick, m.alarm};
    schedule.start();
    auto &asked = announced ? m.link.asked : silent.asked;
    const int before = asked;
    QVERIFY(QTest::qWaitFor([&] { return asked >= before + 3; }, 10000));
    QVERIFY(!schedule.sleeping());
}

void TestTickSchedule::awakeWhileTheStoreOwesAChange_data()
{
    QTest::addColumn<bool>("atMidnight");
    QTest::addRow("a reset refused") << false;
    QTest::addRow("midnight unreadable") << true;
}

void TestTickSchedule::awakeWhileTheStoreOwesAChange()
{
    QFETCH(bool, atMidnight);

    ScheduledMeter m;
    m.start();
    if (atMidnight) {
        m.gate.failReads = true;
        m.clock.set(QDateTime(QDate(2004, 3, 16), QTime(0, 0)));
        m.alarm.ring();
    } else {
        m.gate.refuse = true;
        m.meter.resetDay();
    }
    // Awake, asking again every second, as long as the store cannot take it.
    const int asked = m.link.asked;
    QVERIFY(QTest::qWaitFor([&] { return m.link.asked >= asked + 2; }, 10000));
    QVERIFY(!m.schedule.sleeping());
    QCOMPARE(m.get("Variables\\Jour"), QStringLiteral("00:20:00"));

    m.gate.failReads = false;
    m.gate.refuse = false;
    QVERIFY(QTest::qWaitFor([&] { return m.get("Variables\\Jour") == QLatin1String("00:00:00"); }, 5000));
    QVERIFY(m.sleepsAgain());
}

void TestTickSchedule::optionsChangedWakeIt()
{
    ScheduledMeter m;
    m.start();
    // The link was up all along, but not one of those the meter looks at: the
    // options naming it wake the meter, which counts it at once.
    m.link.state = LinkProbe::State::Connected;
    m.meter.readOptions();
    QVERIFY(QTest::qWaitFor([&] { return m.meter.linkUp(); }, 5000));
    QCOMPARE(durationText(m.meter.monthTotal()), QStringLiteral("05:00:01"));
}

QTEST_GUILESS_MAIN(TestTickSchedule)
#include "tst_tickschedule.moc"
