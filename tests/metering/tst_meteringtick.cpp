// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestSupport.h"

#include "metering/ByteCount.h"

#include <QDir>
#include <QSignalSpy>
#include <QFileInfo>
#include <QTest>

namespace {

// A started meter with counters at known values and the words of a language.
struct StartedMeter : ConsoleFixture {
    // Holds the month counter at 01:00:00, the day at 00:10:00 and alice at 00:30:00, and the
    // expectations in every test are built on these. Indivisible "1" makes a connection count its
    // first minute in full, and "0" counts it second by second. The constructor ends with run(),
    // so tests that change options or counters afterwards call run() again before ticking when
    // start-up must see them.
    explicit StartedMeter(const QString &indivisible = QStringLiteral("0"))
    {
        set("Variables\\Total", "01:00:00");
        set("Variables\\Jour", "00:10:00");
        set("Variables\\alice", "00:30:00");
        set("Options\\Indivisible", indivisible);
        // The language file gives the captions that the journal, the status and the tool tip are
        // checked against: Connexion and Déconnexion in the journal, Connecté or Déconnecté as the
        // status, and "Pas connecté" or "Depuis" in the tool tip.
        writeLanguageFile(t.dir.path(), "Mots",
                          "[reg]\nConnexion_Caption=Connexion\nDéconnexion_Caption=Déconnexion\n"
                          "ConnectéC_Caption=Connecté\nDéconnecté_Caption=Déconnecté\n"
                          "PasConnecté_Caption=Pas connecté\nDepuis_Caption=Depuis\n");
        set("Options\\Langage", "Mots");
        run();
    }
    // One disconnected tick, `seconds` connected ticks, then the tick that sees the end.
    void connection(int seconds)
    {
        // The disconnected tick first makes the next tick the one where the connection begins. In
        // connection() that tick's journal line reads 12:00:01, one tick after the fixture's
        // start.
        linkDown();
        ticks(1);
        // Each of the `seconds` connected ticks adds one second, so connection(10) closes with a
        // duration of 00:00:10.
        linkUp();
        ticks(seconds);
        // Without this last disconnected tick, the closing line and the end-of-connection save
        // would not yet exist when a test reads the journal or the store.
        linkDown();
        ticks(1);
    }
};

} // namespace

// Every slot builds its own StartedMeter, so each test starts from the counters and options set by
// its constructor.
class TestMeteringTick : public QObject {
    Q_OBJECT
private slots:
    // Each slot ending in _data fills the rows of the slot of the same name, which reads its
    // columns with QFETCH and runs once per row.
    void connection_data();
    void connection();
    void startWhileConnected_data();
    void startWhileConnected();
    void resetInTheStoreIsTakenUpAtTheNextConnection();
    void statusTextsAndToolTip();
    void packageReachedThenExceeded_data();
    void packageReachedThenExceeded();
    void percentBarOnEveryTick();
    void popUpAtTenMinuteMarks_data();
    void popUpAtTenMinuteMarks();
    void countersSavedDuringALongConnection();
    void lateTicksCountEverySecondOnce_data();
    void lateTicksCountEverySecondOnce();
    void unevenTimerCountsOneSecondATick_data();
    void unevenTimerCountsOneSecondATick();
    void anAnnouncedConnectionCountsItsLengthToTheNearestSecond_data();
    void anAnnouncedConnectionCountsItsLengthToTheNearestSecond();
    void dateAndTimeChangesAddNothing_data();
    void dateAndTimeChangesAddNothing();
    void popUpMarksPassedByALateTick_data();
    void popUpMarksPassedByALateTick();
    void packageReachedByALateTick_data();
    void packageReachedByALateTick();
    void failingProbeCountsAsDisconnectedAndIsToldOnce();
    void eachTickLooksAtTheLinkOnce();
    void unwritableJournalLosesOnlyItsEntries();
    void connectionAcrossNewYear();
    void quittingWhileConnectedClosesTheJournal();
    void quittingClosesWhatTheLastTickOpened_data();
    void quittingClosesWhatTheLastTickOpened();
    void counterAtItsLimitStaysThereAndIsToldOnce();
    void countersTheStoreCannotGiveAreNeverWrittenOver();
    void storeToolChangesBesideTheMeterAreTakenUp();
    void secondsABusyStoreRefusesAreSavedLater();
    void byteCountersLoadedAndRepaired_data();
    void byteCountersLoadedAndRepaired();
    void dataPackageOptions_data();
    void dataPackageOptions();
    void bytesCountedFromTheLinksCounters_data();
    void bytesCountedFromTheLinksCounters();
};

// The closing line always shows the real length, while the counters may show more. With the first
// minute in full, 10 s adds 60 s to each counter (01:00:00 becomes 01:01:00) but closes with
// 00:00:10, and 61 s adds 61 s either way.
void TestMeteringTick::connection_data()
{
    QTest::addColumn<QString>("indivisible");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QStringList>("counters"); // month, day, user
    QTest::addColumn<QString>("closedWith");

    // For 61 s second by second: month 01:00:00+61 s = 01:01:01, day 00:10:00+61 s = 00:11:01,
    // alice 00:30:00+61 s = 00:31:01.
    QTest::addRow("10 s") << "0" << 10 << QStringList{"01:00:10", "00:10:10", "00:30:10"} << "00:00:10";
    QTest::addRow("61 s") << "0" << 61 << QStringList{"01:01:01", "00:11:01", "00:31:01"} << "00:01:01";
    QTest::addRow("10 s, first minute in full") << "1" << 10 << QStringList{"01:01:00", "00:11:00", "00:31:00"}
                                                << "00:00:10";
    QTest::addRow("60 s, first minute in full") << "1" << 60 << QStringList{"01:01:00", "00:11:00", "00:31:00"}
                                                << "00:01:00";
    QTest::addRow("61 s, first minute in full") << "1" << 61 << QStringList{"01:01:01", "00:11:01", "00:31:01"}
                                                << "00:01:01";
}

void TestMeteringTick::connection()
{
    QFETCH(QString, indivisible);
    QFETCH(int, seconds);
    QFETCH(QStringList, counters);
    QFETCH(QString, closedWith);

    StartedMeter m(indivisible);
    m.connection(seconds);

    // The view's counters and the stored values are both compared to the row, in the order month,
    // day, user. This shows that the end of the connection both displays and saves them.
    QCOMPARE(m.view.counters, counters);
    QCOMPARE(QStringList({m.get("Variables\\Total"), m.get("Variables\\Jour"), m.get("Variables\\alice")}), counters);

    // A connection leaves three lines in the year's journal: its opening, its closing with the
    // length, and a line holding a single space.
    const QStringList lines = m.journalLines(2004);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), QStringLiteral("15/03/2004    12:00:01      alice         Connexion"));
    QVERIFY2(lines.at(1).endsWith("alice         Déconnexion " + closedWith), qPrintable(lines.at(1)));
    QCOMPARE(lines.at(2), QStringLiteral(" "));
    // Checked on every line, under the French locale that main sets for the whole run.
    for (const QString &line : lines)
        QVERIFY(!line.contains(','));
}

// The meter is started with the link already up, so no disconnected tick comes before the first
// connected one.
void TestMeteringTick::startWhileConnected_data()
{
    QTest::addColumn<QString>("indivisible");
    QTest::addColumn<QString>("month");
    QTest::addRow("second by second") << "0" << "01:00:01";
    QTest::addRow("first minute in full") << "1" << "01:01:00";
}

void TestMeteringTick::startWhileConnected()
{
    QFETCH(QString, indivisible);
    QFETCH(QString, month);
    StartedMeter m(indivisible);
    m.linkUp();
    m.ticks(1);
    // The link is still up, so only the opening line exists and no closing has been written yet.
    QCOMPARE(m.journalLines(2004).size(), 1);
    QVERIFY(m.journalLines(2004).front().endsWith("Connexion"));
    // The one connected tick counts as one second of connection. With the first minute in full,
    // the month still gets sixty seconds: 01:00:00 becomes 01:01:00.
    QCOMPARE(durationText(m.meter.connectionDuration()), QStringLiteral("00:00:01"));
    QVERIFY(m.meter.linkUp());
    QCOMPARE(durationText(m.meter.monthTotal()), month);
}

// After a 5 s connection the store holds month 01:00:05 and day 00:10:05. The store is then
// changed beside the meter: the month is reset and alice is given text that is not a duration. The
// next 3 s connection counts from the stored values, which makes both 00:00:03 and the day
// 00:10:05+3 s = 00:10:08.
void TestMeteringTick::resetInTheStoreIsTakenUpAtTheNextConnection()
{
    StartedMeter m;
    m.connection(5);
    m.set("Variables\\Total", "00:00:00");
    m.set("Variables\\alice", "garbage");
    m.connection(3);
    QCOMPARE(m.get("Variables\\Total"), QStringLiteral("00:00:03"));
    QCOMPARE(m.get("Variables\\alice"), QStringLiteral("00:00:03"));
    QCOMPARE(m.get("Variables\\Jour"), QStringLiteral("00:10:08"));
}

void TestMeteringTick::statusTextsAndToolTip()
{
    StartedMeter m;
    // Three disconnected ticks change no counter and leave the package alert ready to fire.
    m.ticks(3);
    QCOMPARE(m.view.status, QStringLiteral("Déconnecté"));
    QCOMPARE(m.view.toolTip, QStringLiteral("Pas connecté"));
    QCOMPARE(durationText(m.meter.monthTotal()), QStringLiteral("01:00:00"));
    QVERIFY(m.meter.alertArmed());

    m.linkUp();
    // That is 755 connected ticks, and "Depuis" is followed by two spaces in the tool tip. While
    // connected the alert is no longer armed.
    m.ticks(12 * 60 + 35);
    QCOMPARE(m.view.status, QStringLiteral("Connecté"));
    // The connection's length as the counters have it, after the tick's second.
    QCOMPARE(m.view.toolTip, QStringLiteral("Depuis  00:12:35"));
    QVERIFY(!m.meter.alertArmed());
}

// The columns give the alert count after each of six ticks: three connected, one disconnected,
// then two of a new connection. From month 09:59:58 the ticks reach 09:59:59, then 10:00:00 (first
// alert), then 10:00:01 (no second alert). The first tick of the next connection opens one more
// alert because the month is already over. A missing Alarm option behaves like "1". With "0", or
// with a package of 00:00:00, no alert opens and no indicator shows.
void TestMeteringTick::packageReachedThenExceeded_data()
{
    QTest::addColumn<QString>("package");
    QTest::addColumn<QString>("alarm");
    QTest::addColumn<bool>("indicator");
    QTest::addColumn<QList<int>>("alertsAfterEachTick");

    // Month 09:59:58: the 2nd connected tick reaches the package exactly, the
    // 3rd exceeds it; then a new connection begins with the month already over.
    const QList<int> alerts{0, 1, 1, 1, 2, 2};
    QTest::addRow("alert on") << "10:00:00" << "1" << true << alerts;
    QTest::addRow("alert option missing") << "10:00:00" << QString() << true << alerts;
    QTest::addRow("alert off") << "10:00:00" << "0" << false << QList<int>{0, 0, 0, 0, 0, 0};
    QTest::addRow("no package") << "00:00:00" << QString() << false << QList<int>{0, 0, 0, 0, 0, 0};
}

void TestMeteringTick::packageReachedThenExceeded()
{
    QFETCH(QString, package);
    QFETCH(QString, alarm);
    QFETCH(bool, indicator);
    QFETCH(QList<int>, alertsAfterEachTick);

    StartedMeter m;
    m.set("Options\\Forfait", package);
    m.set("Variables\\Total", "09:59:58");
    if (!alarm.isNull())
        m.set("Options\\Alarm", alarm);
    // run() again so that start-up reads the package, the month and the alarm set just above.
    // Before any tick the indicator is still hidden.
    m.run();
    QCOMPARE(m.view.indicatorShown, false);

    QList<int> alerts;
    m.linkUp();
    for (int i = 0; i < 3; ++i) {
        m.ticks(1);
        // alertsOpened is a running total, so the list holds cumulative counts, not the alerts of
        // each tick alone.
        alerts << m.view.alertsOpened;
    }
    m.linkDown();
    m.ticks(1);
    alerts << m.view.alertsOpened;
    m.linkUp();
    for (int i = 0; i < 2; ++i) {
        m.ticks(1);
        alerts << m.view.alertsOpened;
    }
    QCOMPARE(alerts, alertsAfterEachTick);
    QCOMPARE(m.view.indicatorShown, indicator);
}

// With the percentage option on and both the month and alice at zero, the bar keeps -1 until a
// connected tick. After one second both hold 00:00:01, and the bar shows width 33 and the caption
// 100%.
void TestMeteringTick::percentBarOnEveryTick()
{
    StartedMeter m;
    m.set("Options\\Pourcent", "1");
    m.set("Variables\\Total", "00:00:00");
    m.set("Variables\\alice", "00:00:00");
    m.run();
    QCOMPARE(m.view.barWidth, -1); // an empty month leaves the bar as it was
    m.linkUp();
    m.ticks(1);
    QCOMPARE(m.view.barWidth, 33);
    QCOMPARE(m.view.barCaption, QStringLiteral("100%"));
}

// The option is read as a number, spaces allowed: " 1 " works like "1". "oui", "0" or a missing
// option give no pop-up. The wanted count covers both the 00:10:00 and the 00:20:00 marks.
void TestMeteringTick::popUpAtTenMinuteMarks_data()
{
    QTest::addColumn<QString>("pop");
    QTest::addColumn<int>("popups");
    QTest::addRow("wanted") << "1" << 2;
    QTest::addRow("as a number") << " 1 " << 2;
    QTest::addRow("not wanted") << "0" << 0;
    QTest::addRow("missing") << QString() << 0;
    QTest::addRow("not a number") << "oui" << 0;
}

void TestMeteringTick::popUpAtTenMinuteMarks()
{
    QFETCH(QString, pop);
    QFETCH(int, popups);
    StartedMeter m;
    if (!pop.isNull())
        m.set("Options\\Pop", pop);
    m.run();
    m.linkUp();
    // 600 connected ticks start no pop-up yet.
    m.ticks(10 * 60);
    QCOMPARE(m.view.popupFadesStarted, 0);
    m.ticks(1); // the tick that finds the connection at 00:10:00
    QCOMPARE(m.view.popupFadesStarted, qMin(popups, 1));
    // 630 more ticks carry the connection past the 00:20:00 mark once, so the total becomes the
    // row's count. qMin above caps the expectation after the first mark at one.
    m.ticks(10 * 60 + 30);
    QCOMPARE(m.view.popupFadesStarted, popups);
}

// During a connection the store is written every full minute. After 59 ticks it still holds
// 01:00:00, and the 60th tick writes 01:01:00, 00:11:00 and 00:31:00 together. 150 more ticks make
// 210 s, but the store shows 01:03:00 because the 30 s since the last minute are not yet written.
void TestMeteringTick::countersSavedDuringALongConnection()
{
    StartedMeter m;
    m.linkUp();
    m.ticks(59);
    QCOMPARE(m.get("Variables\\Total"), QStringLiteral("01:00:00"));
    m.ticks(1);
    QCOMPARE(m.get("Variables\\Total"), QStringLiteral("01:01:00"));
    QCOMPARE(m.get("Variables\\Jour"), QStringLiteral("00:11:00"));
    QCOMPARE(m.get("Variables\\alice"), QStringLiteral("00:31:00"));
    m.ticks(150);
    QCOMPARE(m.get("Variables\\Total"), QStringLiteral("01:03:00"));
}

// The length is always late+4 s: the connecting tick counts 1, the late tick late+1, and the two
// ticks on time count 2. So 57 s late gives 61 s (00:01:01) and 600 s late gives 604 s (00:10:04).
// savedAtOnce holds when the connection has reached a full minute by the end of the late tick.
// That is 1+58+1 = 60 s for 58 late but only 59 s for 57 late. With the first minute in full, 30 s
// late gives 34 s of connection but month 01:01:00, and 100 s late gives 104 s and 01:01:44.
void TestMeteringTick::lateTicksCountEverySecondOnce_data()
{
    QTest::addColumn<QString>("indivisible");
    QTest::addColumn<int>("late");
    QTest::addColumn<QString>("duration");
    QTest::addColumn<QString>("month");
    QTest::addColumn<bool>("savedAtOnce");

    // A connecting tick, one late by `late` seconds, two on time, then the end.
    QTest::addRow("1 s late") << "0" << 1 << "00:00:05" << "01:00:05" << false;
    QTest::addRow("57 s late") << "0" << 57 << "00:01:01" << "01:01:01" << false;
    QTest::addRow("58 s late, checkpoint") << "0" << 58 << "00:01:02" << "01:01:02" << true;
    QTest::addRow("10 minutes late") << "0" << 600 << "00:10:04" << "01:10:04" << true;
    QTest::addRow("an hour late") << "0" << 3600 << "01:00:04" << "02:00:04" << true;
    QTest::addRow("30 s late, first minute in full") << "1" << 30 << "00:00:34" << "01:01:00" << false;
    QTest::addRow("100 s late, first minute in full") << "1" << 100 << "00:01:44" << "01:01:44" << true;
}

void TestMeteringTick::lateTicksCountEverySecondOnce()
{
    QFETCH(QString, indivisible);
    QFETCH(int, late);
    QFETCH(QString, duration);
    QFETCH(QString, month);
    QFETCH(bool, savedAtOnce);

    StartedMeter m(indivisible);
    m.linkDown();
    m.ticks(1);
    m.linkUp();
    m.ticks(1);
    m.clock.advanceSeconds(late);
    m.ticks(1);
    // The stored month equals the meter's month only if the late tick itself wrote the store.
    QCOMPARE(m.get("Variables\\Total") == durationText(m.meter.monthTotal()), savedAtOnce);
    m.ticks(2);
    m.linkDown();
    m.ticks(1);

    QCOMPARE(m.get("Variables\\Total"), month);
    QCOMPARE(durationText(m.meter.connectionDuration()), duration);
    // The journal's lines are as far apart as the connection lasted.
    const QStringList lines = m.journalLines(2004);
    QCOMPARE(lines.size(), 3);
    // The closing time is the opening time 12:00:01 plus the length. For example, 57 s late closes
    // at 12:01:02 with 00:01:01.
    const int seconds = secondsOf(duration);
    const QString closedAt = QTime(12, 0, 1).addSecs(seconds).toString(QStringLiteral("HH:mm:ss"));
    QVERIFY2(lines.at(1).startsWith("15/03/2004    " + closedAt) && lines.at(1).endsWith("Déconnexion " + duration),
             qPrintable(lines.at(1)));
}

void TestMeteringTick::unevenTimerCountsOneSecondATick_data()
{
    QTest::addColumn<MeteringTick::Cause>("cause");
    QTest::addColumn<int>("firstInterval");
    QTest::addRow("the heartbeat finds the link") << MeteringTick::Cause::Heartbeat << 1000;
    // The heartbeat then ticks half a second off the seconds' edges.
    QTest::addRow("the link's announcement") << MeteringTick::Cause::Event << 1500;
}

void TestMeteringTick::unevenTimerCountsOneSecondATick()
{
    // Timers may come a few percent early or late, to save wake-ups: each tick
    // still counts one second, never none then two.
    QFETCH(MeteringTick::Cause, cause);
    QFETCH(int, firstInterval);
    StartedMeter m;
    m.linkUp();
    // The tick that finds the link counts one second, so after the i-th later tick the length must
    // be i+1. This holds even though the intervals alternate between 960 ms and 1040 ms.
    m.tick.onTick(cause);
    m.clock.advanceMilliseconds(firstInterval - 1000);
    for (int i = 1; i <= 100; ++i) {
        m.clock.advanceMilliseconds(i % 2 ? 960 : 1040);
        m.tick.onTick();
        QCOMPARE(m.meter.connectionDuration().value_or(-1), i + 1);
    }
}

// Traced with the loop below: for 60 005 ms the connected ticks fall at 1500, 2500, ..., 59 500
// ms, and the down tick at 60 500 ms counts 60. For 60 600 ms one more connected tick falls at 60
// 500 ms, and the down tick at 61 500 ms makes it 61. For 300 ms the loop does not run, and the
// down tick at 1500 ms counts 1.
void TestMeteringTick::anAnnouncedConnectionCountsItsLengthToTheNearestSecond_data()
{
    QTest::addColumn<int>("lengthMs");
    QTest::addColumn<int>("counted");
    QTest::addRow("a minute, and a few milliseconds") << 60005 << 60;
    QTest::addRow("60.4 s") << 60400 << 60;
    QTest::addRow("60.6 s") << 60600 << 61;
    QTest::addRow("shorter than a second: its first second") << 300 << 1;
}

void TestMeteringTick::anAnnouncedConnectionCountsItsLengthToTheNearestSecond()
{
    // Counted from the link's first instant, with the ticks where the
    // schedule puts them: at once, then a second and a half later, then every
    // second. Counting the second that begins at each tick would count one
    // second too many for a connection of whole seconds.
    QFETCH(int, lengthMs);
    QFETCH(int, counted);
    StartedMeter m;
    m.linkUp();
    m.tick.onTick(MeteringTick::Cause::Event);
    // `at` is the time of the next tick in milliseconds after the event tick. The loop stops at
    // the first tick at or past lengthMs, and that tick is the one that sees the link down.
    int at = 1500;
    for (; at < lengthMs; at += 1000) {
        m.clock.advanceMilliseconds(at == 1500 ? 1500 : 1000);
        m.tick.onTick();
    }
    m.linkDown();
    m.clock.advanceMilliseconds(at == 1500 ? 1500 : 1000);
    m.tick.onTick();
    QCOMPARE(m.meter.connectionDuration().value_or(-1), counted);
}

// The clock jumps forward by three hours or back by one or three minutes/hours between two ticks.
// The connection still counts only its ten ticks: the meter's length is 00:00:10 and the month
// goes from 01:00:00 to 01:00:10.
void TestMeteringTick::dateAndTimeChangesAddNothing_data()
{
    QTest::addColumn<qint64>("step");
    QTest::addRow("three hours on, or a suspend") << qint64(3 * 3600);
    QTest::addRow("three hours back") << qint64(-3 * 3600);
    QTest::addRow("a minute back") << qint64(-60);
}

void TestMeteringTick::dateAndTimeChangesAddNothing()
{
    QFETCH(qint64, step);
    StartedMeter m;
    m.linkUp();
    m.ticks(5);
    m.clock.set(m.clock.now().addSecs(step));
    m.ticks(5);
    m.linkDown();
    m.ticks(1);
    QCOMPARE(durationText(m.meter.connectionDuration()), QStringLiteral("00:00:10"));
    QCOMPARE(m.get("Variables\\Total"), QStringLiteral("01:00:10"));
}

// The late tick adds late+1 s. From 590 s, 30 s late reaches 621 s and passes 00:10:00, giving one
// pop-up. 700 s late passes both 00:10:00 and 00:20:00 but still gives only one. From 580 s, 19 s
// late ends at exactly 600 s with no pop-up, and the next tick gives it. From 3300 s, 359 s late
// carries the connection to 01:01:00, and no pop-up comes.
void TestMeteringTick::popUpMarksPassedByALateTick_data()
{
    QTest::addColumn<int>("onTime"); // connected seconds counted tick by tick first
    QTest::addColumn<int>("late");
    QTest::addColumn<int>("afterLateTick"); // pop-ups since the late tick
    QTest::addColumn<int>("afterNextTick");
    QTest::addRow("over 00:10:00") << 590 << 30 << 1 << 1;
    QTest::addRow("over 00:10:00 and 00:20:00, once") << 590 << 700 << 1 << 1;
    QTest::addRow("up to 00:10:00, the next tick passes it") << 580 << 19 << 0 << 1;
    QTest::addRow("over the hour, no mark") << 3300 << 359 << 0 << 0;
}

void TestMeteringTick::popUpMarksPassedByALateTick()
{
    QFETCH(int, onTime);
    QFETCH(int, late);
    QFETCH(int, afterLateTick);
    QFETCH(int, afterNextTick);
    StartedMeter m;
    m.set("Options\\Pop", "1");
    m.run();
    m.linkUp();
    m.ticks(onTime);
    const int before = m.view.popupFadesStarted;
    m.clock.advanceSeconds(late);
    m.ticks(1);
    QCOMPARE(m.view.popupFadesStarted - before, afterLateTick);
    m.ticks(1);
    QCOMPARE(m.view.popupFadesStarted - before, afterNextTick);
}

// The late tick adds late+1 s, and the next two ticks add 2 s. From 09:59:01, 30 s late stops at
// 09:59:34, short of the package. 58 s late reaches 10:00:00 by the late tick itself. Past the
// package, however far, only one alert opens.
void TestMeteringTick::packageReachedByALateTick_data()
{
    QTest::addColumn<int>("late");
    QTest::addColumn<int>("alerts");
    QTest::addColumn<bool>("indicator");
    // The month stands at 09:59:01 after the connecting tick; the package is 10:00:00.
    QTest::addRow("short of it") << 30 << 0 << false;
    QTest::addRow("onto it") << 58 << 1 << true;
    QTest::addRow("past it") << 120 << 1 << true;
    QTest::addRow("far past it") << 3600 << 1 << true;
}

void TestMeteringTick::packageReachedByALateTick()
{
    QFETCH(int, late);
    QFETCH(int, alerts);
    QFETCH(bool, indicator);
    StartedMeter m;
    m.set("Options\\Forfait", "10:00:00");
    m.set("Options\\Alarm", "1");
    m.set("Variables\\Total", "09:59:00");
    m.run();
    m.linkUp();
    m.ticks(1);
    m.clock.advanceSeconds(late);
    m.ticks(3);
    QCOMPARE(m.view.alertsOpened, alerts);
    QCOMPARE(m.view.indicatorShown, indicator);
}

// Five failed probes show one "ERREUR", leave the month at 01:00:00 and show the status as
// disconnected.
void TestMeteringTick::failingProbeCountsAsDisconnectedAndIsToldOnce()
{
    StartedMeter m;
    m.link.state = LinkProbe::State::Failed;
    m.ticks(5);
    QCOMPARE(m.told, QStringList{"ERREUR"});
    QCOMPARE(durationText(m.meter.monthTotal()), QStringLiteral("01:00:00"));
    QCOMPARE(m.view.status, QStringLiteral("Déconnecté"));

    // A tick with a working probe in between ends the run of failures, so the next failure is
    // shown again.
    m.linkDown();
    m.ticks(1);
    m.link.state = LinkProbe::State::Failed;
    m.ticks(3);
    QCOMPARE(m.told, QStringList({"ERREUR", "ERREUR"}));
}

// A link that drops between two looks within one tick would be counted as both
// up and down; the tick works from a single look.
void TestMeteringTick::eachTickLooksAtTheLinkOnce()
{
    // The state is set before each tick, up or down in turn, and the fake probe's call count must
    // grow by exactly one per tick.
    StartedMeter m;
    for (const bool up : {true, true, false, true}) {
        m.link.state = up ? LinkProbe::State::Connected : LinkProbe::State::NotConnected;
        const int before = m.link.asked;
        m.ticks(1);
        QCOMPARE(m.link.asked - before, 1);
    }
}

void TestMeteringTick::unwritableJournalLosesOnlyItsEntries()
{
    StartedMeter m;
    // A folder where the file should be: no one can append to it, root included.
    QVERIFY(QDir(m.t.dir.path()).mkpath("2004.txt.tmp"));
    // The meter's current journal file is removed so that the folder can be renamed into its
    // place.
    QFile::remove(m.journal.currentFile());
    QVERIFY(QDir(m.t.dir.path()).rename("2004.txt.tmp", "2004.txt"));

    m.connection(10);
    m.connection(10);
    // Two connections, each with an opening and a closing that cannot be written, produce a single
    // message naming the journal. The counters are still saved: 01:00:00+20 s.
    QCOMPARE(m.told.size(), 1);
    QVERIFY(m.told.front().contains("2004.txt"));
    QCOMPARE(m.get("Variables\\Total"), QStringLiteral("01:00:20"));
}

// The connection opens in the 2004 journal at 23:59:55 and closes in the 2005 journal at 00:00:05.
// The whole 10 s is recorded on the closing line, which is followed by the single-space line
// there.
void TestMeteringTick::connectionAcrossNewYear()
{
    StartedMeter m;
    m.clock.set(QDateTime(QDate(2004, 12, 31), QTime(23, 59, 55)));
    m.linkUp();
    m.ticks(10);
    m.linkDown();
    m.ticks(1);
    const QStringList old = m.journalLines(2004);
    const QStringList fresh = m.journalLines(2005);
    QCOMPARE(old.size(), 1);
    QVERIFY(old.front().startsWith("31/12/2004    23:59:55"));
    QCOMPARE(fresh.size(), 2);
    QVERIFY(fresh.front().startsWith("01/01/2005    00:00:05"));
    QVERIFY(fresh.front().endsWith("Déconnexion 00:00:10"));
    QCOMPARE(fresh.back(), QStringLiteral(" "));
}

void TestMeteringTick::quittingWhileConnectedClosesTheJournal()
{
    StartedMeter m;
    m.linkUp();
    m.ticks(42);
    // Shutdown while connected writes the closing line and saves the counters (01:00:42). The
    // second call adds nothing, which leaves three lines in the journal.
    m.controller.shutdown();
    m.controller.shutdown();
    const QStringList lines = m.journalLines(2004);
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines.at(1).endsWith("Déconnexion 00:00:42"));
    QCOMPARE(lines.at(2), QStringLiteral(" "));
    QCOMPARE(m.get("Variables\\Total"), QStringLiteral("01:00:42"));

    // A meter that never saw the link up writes no journal line at shutdown.
    StartedMeter disconnected;
    disconnected.ticks(3);
    disconnected.controller.shutdown();
    QVERIFY(disconnected.journalLines(2004).isEmpty());
}

// The link changed after the last tick and before "Quitter": the journal ends
// as the ticks left it, each opening with its closing and no closing alone.
void TestMeteringTick::quittingClosesWhatTheLastTickOpened_data()
{
    // Row one: the link came up after the last tick, which saw it down, so only the 5 s connection
    // has a closing. Row two: the last tick saw the link up, so shutdown closes that 3 s
    // connection even though the link has dropped since.
    QTest::addColumn<bool>("upAtLastTick");
    QTest::addColumn<QStringList>("endings");
    QTest::newRow("came up after the last tick") << false << QStringList{"Déconnexion 00:00:05", " "};
    QTest::newRow("dropped after the last tick") << true << QStringList{"Déconnexion 00:00:05", " ", "Déconnexion 00:00:03", " "};
}

void TestMeteringTick::quittingClosesWhatTheLastTickOpened()
{
    QFETCH(bool, upAtLastTick);
    QFETCH(QStringList, endings);
    StartedMeter m;
    m.connection(5);
    if (upAtLastTick) {
        m.linkUp();
        m.ticks(3);
        m.linkDown();
    } else {
        // Only the fake link's state changes; no tick sees it before shutdown.
        m.linkUp();
    }
    m.controller.shutdown();
    QStringList lines = m.journalLines(2004);
    QStringList closings;
    // contains() is case-sensitive here, so "Déconnexion" does not match "Connexion". Only opening
    // lines are skipped, closings are cut to start at "Déconnexion", and the single-space lines
    // are kept as they are.
    for (const QString &line : lines) {
        if (!line.contains("Connexion"))
            closings << (line.contains("Déconnexion") ? line.mid(line.indexOf("Déconnexion")) : line);
    }
    QCOMPARE(closings, endings);
}

// Journal dates and times follow the system's forms: the test fixes French ones.
void TestMeteringTick::counterAtItsLimitStaysThereAndIsToldOnce()
{
    // The month starts one second below 32767:59:59 and stops there, while the day keeps counting
    // to 00:10:04. The limit is reported once across the remaining ticks, and the store keeps the
    // limit at the connection's end.
    StartedMeter m;
    m.set("Variables\\Total", "32767:59:58");
    m.linkUp();
    m.ticks(4);
    QCOMPARE(durationText(m.meter.monthTotal()), QStringLiteral("32767:59:59"));
    QCOMPARE(durationText(m.meter.dayTotal()), QStringLiteral("00:10:04"));
    QCOMPARE(m.told.filter(QStringLiteral("32767:59:59")).size(), 1);
    m.linkDown();
    m.ticks(1);
    QCOMPARE(m.get("Variables\\Total"), QStringLiteral("32767:59:59"));
}

void TestMeteringTick::countersTheStoreCannotGiveAreNeverWrittenOver()
{
    // A store that cannot be read at start-up: the counters it holds are neither
    // repaired nor saved over at the end of the run.
    StartedMeter unreadAtStart;
    // Reads fail from start-up on. Neither shutdown nor anything before it writes over the stored
    // 02:00:00 or the day.
    unreadAtStart.set("Variables\\Total", "02:00:00");
    unreadAtStart.gate.failReads = true;
    unreadAtStart.run();
    unreadAtStart.controller.shutdown();
    QCOMPARE(unreadAtStart.get("Variables\\Total"), QStringLiteral("02:00:00"));
    QCOMPARE(unreadAtStart.get("Variables\\Jour"), QStringLiteral("00:10:00"));

    // Unreadable when a connection begins: the working copies go on and are
    // saved at its end, with every second counted.
    StartedMeter m;
    // Start-up read the store, but reads fail when the connection begins. The copies loaded at
    // start-up count the 5 s and are saved once the connection ends.
    m.gate.failReads = true;
    m.linkUp();
    m.ticks(5);
    m.gate.failReads = false;
    m.linkDown();
    m.ticks(1);
    QCOMPARE(m.get("Variables\\Total"), QStringLiteral("01:00:05"));
    QCOMPARE(m.get("Variables\\alice"), QStringLiteral("00:30:05"));

    // Unreadable from the start to past the connection's end: its seconds are
    // added to the stored counters when the next connection finds them.
    StartedMeter late;
    // The 7 s connection cannot be saved, because no copy was ever read, so the store keeps
    // 01:00:00. Once reads work, the next 3 s connection adds both: 7+3 = 10 s on each of the
    // month, the day and alice.
    late.gate.failReads = true;
    late.run();
    late.connection(7);
    QCOMPARE(late.get("Variables\\Total"), QStringLiteral("01:00:00"));
    late.gate.failReads = false;
    late.connection(3);
    QCOMPARE(late.get("Variables\\Total"), QStringLiteral("01:00:10"));
    QCOMPARE(late.get("Variables\\Jour"), QStringLiteral("00:10:10"));
    QCOMPARE(late.get("Variables\\alice"), QStringLiteral("00:30:10"));
}

// The package of 02:00:00 is read first, and 30 s are counted, which is less than the minute that
// would write the store.
void TestMeteringTick::storeToolChangesBesideTheMeterAreTakenUp()
{
    StartedMeter m;
    m.set("Options\\Forfait", "02:00:00");
    m.meter.readOptions();
    m.linkUp();
    m.ticks(30);
    // The store tool, while the meter counts: a corrected month and a smaller
    // package. The seconds counted since the last save go on top.
    m.set("Variables\\Total", "05:00:00");
    m.set("Options\\Forfait", "04:00:00");
    // The stored month 05:00:00 gets the 30 unsaved seconds on top, making 05:00:30, and alice
    // becomes 00:30:30. The view shows the new month, and with the new package of 04:00:00 the
    // indicator shows.
    QVERIFY(m.meter.takeStoredCounters());
    m.meter.readOptions();
    QCOMPARE(durationText(m.meter.monthTotal()), QStringLiteral("05:00:30"));
    QCOMPARE(durationText(m.meter.userMonth()), QStringLiteral("00:30:30"));
    QCOMPARE(m.view.counters.first(), QStringLiteral("05:00:30"));
    QCOMPARE(durationText(m.meter.packageTime()), QStringLiteral("04:00:00"));
    QVERIFY(m.view.indicatorShown);
    m.ticks(10);
    m.linkDown();
    m.ticks(1);
    // Ten more ticks, and the save at the end of the connection makes 05:00:40.
    QCOMPARE(m.get("Variables\\Total"), QStringLiteral("05:00:40"));
    // Taken up again with nothing changed, nothing is added twice.
    QVERIFY(m.meter.takeStoredCounters());
    QCOMPARE(durationText(m.meter.monthTotal()), QStringLiteral("05:00:40"));

    // A reset made with the store tool while connected starts from zero.
    m.linkUp();
    m.ticks(5);
    // alice is reset in the store after 5 connected ticks. Taking it up leaves her with only those
    // 5 s.
    m.set("Variables\\alice", "00:00:00");
    QVERIFY(m.meter.takeStoredCounters());
    QCOMPARE(durationText(m.meter.userMonth()), QStringLiteral("00:00:05"));
}

// `saved` reads the time counters and three of the byte counters from the store.
void TestMeteringTick::secondsABusyStoreRefusesAreSavedLater()
{
    // The link carries a thousand bytes in and ten out each second.
    const auto saved = [](StartedMeter &m) {
        return QStringList{m.get("Variables\\Total"),         m.get("Variables\\Jour"),
                           m.get("Variables\\alice"),         m.get("Variables\\Total:reçus"),
                           m.get("Variables\\Jour:envoyés"),  m.get("Variables\\alice:reçus")};
    };
    // Another program holds the store through a long connection and the end of
    // the run: nothing lands, the seconds wait in a file of the user's own.
    StartedMeter m;
    m.carriedEachSecond = LinkTraffic{1000, 10};
    const QString unsaved = m.t.dir.filePath("private/unsaved-seconds");
    // The store is held through a 90 s connection and through shutdown. Nothing reaches it, and
    // the seconds go to a file that group and others cannot read.
    m.gate.busy = true;
    m.connection(90);
    QCOMPARE(saved(m), (QStringList{"01:00:00", "00:10:00", "00:30:00", "0", "0", "0"}));
    m.controller.shutdown();
    QVERIFY(QFile::exists(unsaved));
    QCOMPARE(QFileInfo(unsaved).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    // The next start, with the store free: they land, and the file goes.
    m.gate.busy = false;
    // At the next start the 90 s land: 01:00:00 becomes 01:01:30, with 90×1000 = 90 000 bytes
    // received and 900 sent. The file is then removed.
    m.run();
    QCOMPARE(saved(m), (QStringList{"01:01:30", "00:11:30", "00:31:30", "90000", "900", "90000"}));
    QVERIFY(!QFile::exists(unsaved));

    // Held for a while only: the save is made at the first tick it is free.
    m.gate.busy = true;
    // After 70 s held, the first tick with the store free writes 01:01:30+70 s = 01:02:40 and 160
    // 000 bytes received.
    m.connection(70);
    QCOMPARE(m.get("Variables\\Total"), QStringLiteral("01:01:30"));
    m.gate.busy = false;
    m.ticks(1);
    QCOMPARE(saved(m), (QStringList{"01:02:40", "00:12:40", "00:32:40", "160000", "1600", "160000"}));
    QVERIFY(!QFile::exists(unsaved));

    // Free again only when the month ends: its archive holds them.
    m.gate.busy = true;
    m.connection(20);
    m.gate.busy = false;
    // The store is freed only on the first tick of April. The 20 waiting seconds go to March's
    // archive: 01:02:40+20 s = 01:03:00, 180 000 bytes received and 1800 sent.
    m.clock.set(QDateTime(QDate(2004, 4, 1), QTime(0, 0, 5)));
    m.ticks(1);
    QCOMPARE(m.get("Compte Rendu\\2004\\3\\Total"), QStringLiteral("01:03:00"));
    QCOMPARE(m.get("Compte Rendu\\2004\\3\\alice"), QStringLiteral("00:33:00"));
    QCOMPARE(m.get("Compte Rendu\\2004\\3\\Total:reçus"), QStringLiteral("180000"));
    QCOMPARE(m.get("Compte Rendu\\2004\\3\\alice:envoyés"), QStringLiteral("1800"));
}

// A value that is missing, not a number, negative or a duration loads as 0 and is written back as
// "0". " 42 " loads as 42 and stays as stored. A count too large for qint64 loads as its largest
// value and is left untouched in the store.
void TestMeteringTick::byteCountersLoadedAndRepaired_data()
{
    QTest::addColumn<QString>("stored"); // empty: missing
    QTest::addColumn<qint64>("loaded");
    QTest::addColumn<QString>("storedAfter");

    QTest::addRow("a count") << "123456789012" << qint64(123456789012) << "123456789012";
    QTest::addRow("spaces around") << " 42 " << qint64(42) << " 42 ";
    QTest::addRow("missing") << "" << qint64(0) << "0";
    QTest::addRow("not a number") << "beaucoup" << qint64(0) << "0";
    QTest::addRow("negative") << "-5" << qint64(0) << "0";
    QTest::addRow("a duration") << "01:00:00" << qint64(0) << "0";
    QTest::addRow("beyond the largest count") << "99999999999999999999999" << std::numeric_limits<qint64>::max()
                                              << "99999999999999999999999";
}

void TestMeteringTick::byteCountersLoadedAndRepaired()
{
    QFETCH(QString, stored);
    QFETCH(qint64, loaded);
    QFETCH(QString, storedAfter);

    // Each of the six counters, read with the others at known values.
    const QStringList names{"Total:reçus", "Total:envoyés", "Jour:reçus", "Jour:envoyés", "alice:reçus",
                            "alice:envoyés"};
    // The row's value goes into one counter at a time, with the other five at 7. This shows that a
    // bad value changes only its own counter.
    for (int counter = 0; counter < names.size(); ++counter) {
        StartedMeter m;
        for (const QString &name : names)
            m.set("Variables\\" + name, "7");
        if (stored.isEmpty())
            m.t.store.remove(SettingsStore::LocalMachine, "SOFTWARE\\Dialmeter\\Variables\\" + names.at(counter));
        else
            m.set("Variables\\" + names.at(counter), stored);
        m.run();
        const QList<qint64> counts{m.meter.monthTraffic().received, m.meter.monthTraffic().sent,
                                   m.meter.dayTraffic().received,   m.meter.dayTraffic().sent,
                                   m.meter.userTraffic().received,  m.meter.userTraffic().sent};
        QList<qint64> expected(names.size(), 7);
        expected[counter] = loaded;
        QCOMPARE(counts, expected);
        QCOMPARE(m.get("Variables\\" + names.at(counter)), storedAfter);
        // The time counters beside them are as they were.
        QCOMPARE(m.get("Variables\\Total"), QStringLiteral("01:00:00"));
        QCOMPARE(durationText(m.meter.monthTotal()), QStringLiteral("01:00:00"));
    }
}

// The data package is read as a byte count. "5 Go" gives 0. "reçues" counts received bytes only,
// and any other word counts both directions. Used is then 3000 or 3000+500 = 3500. With a package
// of 0, "reçues" is still read as chosen.
void TestMeteringTick::dataPackageOptions_data()
{
    QTest::addColumn<QString>("package"); // empty: missing
    QTest::addColumn<QString>("counted");
    QTest::addColumn<qint64>("packageBytes");
    QTest::addColumn<bool>("receivedOnly");
    QTest::addColumn<qint64>("used");

    // The month carried 3000 bytes in and 500 out.
    QTest::addRow("none") << "" << "" << qint64(0) << false << qint64(3500);
    QTest::addRow("zero") << "0" << "reçues" << qint64(0) << true << qint64(3000);
    QTest::addRow("not a number") << "5 Go" << "" << qint64(0) << false << qint64(3500);
    QTest::addRow("both ways") << "5000000000" << "" << qint64(5000000000) << false << qint64(3500);
    QTest::addRow("anything else counts both") << "5000000000" << "envoyées" << qint64(5000000000) << false
                                               << qint64(3500);
    QTest::addRow("received only") << "5000000000" << "reçues" << qint64(5000000000) << true << qint64(3000);
}

void TestMeteringTick::dataPackageOptions()
{
    QFETCH(QString, package);
    QFETCH(QString, counted);
    QFETCH(qint64, packageBytes);
    QFETCH(bool, receivedOnly);
    QFETCH(qint64, used);

    StartedMeter m;
    m.set("Variables\\Total:reçus", "3000");
    m.set("Variables\\Total:envoyés", "500");
    if (!package.isEmpty())
        m.set("Options\\Forfait de données", package);
    if (!counted.isEmpty())
        m.set("Options\\Données comptées", counted);
    m.run();
    // The spy counts optionsRead once per readOptions call and once for setDataPackage, which
    // makes two in all.
    QSignalSpy read(&m.meter, &Meter::optionsRead);
    m.meter.readOptions();
    QCOMPARE(read.size(), 1);
    QCOMPARE(m.meter.dataPackage(), packageBytes);
    QCOMPARE(m.meter.dataReceivedOnly(), receivedOnly);
    QCOMPARE(m.meter.dataUsed(), used);

    // The user's choice is written, and read back the same.
    m.meter.setDataPackage(2000000000, !receivedOnly);
    QCOMPARE(read.size(), 2);
    m.meter.readOptions();
    QCOMPARE(m.meter.dataPackage(), qint64(2000000000));
    QCOMPARE(m.meter.dataReceivedOnly(), !receivedOnly);
    QCOMPARE(m.get("Options\\Forfait de données"), QStringLiteral("2000000000"));
}

// The first connected tick's counters are the base, and each later tick adds the growth. Row one:
// 1000/100, then +500/+60, then +2500/+40 gives 3000/100. A new identity (7 to 8) counts the new
// link's counters whole: 200+30+60 = 290 received, and 10+5+10 = 25 sent. When the received
// counter goes back (700 to 100), that tick takes both counters from zero: 200+100+50 = 350 and
// 10+70+10 = 90. A tick with no counters leaves the next one to take the whole growth, 100 to 400.
// Counters seen while disconnected add nothing, and the next connection takes a new base.
void TestMeteringTick::bytesCountedFromTheLinksCounters_data()
{
    // One tick each, separated by ";": "up" or "down", then the link's counters
    // as "received sent identity", or "-" when the system gives none.
    QTest::addColumn<QString>("ticks");
    QTest::addColumn<qint64>("received");
    QTest::addColumn<qint64>("sent");

    QTest::addRow("growth between ticks, from the first tick's counters")
        << "up 1000 100 7; up 1500 160 7; up 4000 200 7; down 4000 200 7" << qint64(3000) << qint64(100);
    QTest::addRow("the tick that finds the link down adds its last bytes")
        << "up 0 0 7; up 10 10 7; down 50 20 7" << qint64(50) << qint64(20);
    QTest::addRow("a link gone at the end adds nothing more") << "up 0 0 7; up 10 10 7; down -" << qint64(10)
                                                              << qint64(10);
    QTest::addRow("a link made anew counts from zero")
        << "up 500 50 7; up 700 60 7; up 30 5 8; up 90 15 8; down 90 15 8" << qint64(290) << qint64(25);
    QTest::addRow("a counter gone back counts from zero")
        << "up 500 50 7; up 700 60 7; up 100 70 7; up 150 80 7; down 150 80 7" << qint64(350) << qint64(90);
    QTest::addRow("no counters from the system") << "up -; up -; down -" << qint64(0) << qint64(0);
    QTest::addRow("counters missing for a tick")
        << "up 100 10 7; up -; up 400 40 7; down 400 40 7" << qint64(300) << qint64(30);
    QTest::addRow("each connection from its first tick's counters")
        << "up 100 10 7; up 200 20 7; down 200 20 7; down 900 90 7; up 900 90 7; up 1000 100 7; down 1000 100 7"
        << qint64(200) << qint64(20);
    QTest::addRow("the largest count is kept, never wrapped")
        << "up 0 0 7; up 18446744073709551615 5 7; up 18446744073709551615 6 7; down -"
        << std::numeric_limits<qint64>::max() << qint64(6);
}

void TestMeteringTick::bytesCountedFromTheLinksCounters()
{
    QFETCH(QString, ticks);
    QFETCH(qint64, received);
    QFETCH(qint64, sent);

    StartedMeter m;
    m.set("Variables\\Jour:reçus", "1000");
    m.run();
    for (const QString &tick : ticks.split(';')) {
        // A "-" leaves two words, so only a four-word tick gives the fake link counters.
        const QStringList parts = tick.split(' ', Qt::SkipEmptyParts);
        m.link.state = parts.at(0) == "up" ? LinkProbe::State::Connected : LinkProbe::State::NotConnected;
        // Cleared on every tick so a "-" tick really has no counters instead of the previous
        // tick's.
        m.link.traffic.reset();
        if (parts.size() == 4)
            m.link.traffic = LinkTraffic{parts.at(1).toULongLong(), parts.at(2).toULongLong(), parts.at(3).toLongLong()};
        m.ticks(1);
    }
    QCOMPARE(m.meter.monthTraffic().received, received);
    QCOMPARE(m.meter.monthTraffic().sent, sent);
    QCOMPARE(m.meter.userTraffic().received, received);
    // The day started at 1000 received. For the row with the largest count, 1000 added to it with
    // a plain + would overflow qint64, so the expectation is built with bytecount::sum.
    QCOMPARE(m.meter.dayTraffic().received, bytecount::sum(1000, received));
    QCOMPARE(m.meter.dayTraffic().sent, sent);
    // Saved at the end of the connection, beside the seconds.
    QCOMPARE(m.get("Variables\\Total:reçus"), QString::number(received));
    QCOMPARE(m.get("Variables\\Total:envoyés"), QString::number(sent));
    QCOMPARE(m.get("Variables\\alice:reçus"), QString::number(received));
    QCOMPARE(m.get("Variables\\Jour:reçus"), QString::number(bytecount::sum(1000, received)));
}

int main(int argc, char *argv[])
{
    // Set before the QCoreApplication is built, so the French forms hold for every test in the
    // run.
    qputenv("LC_ALL", "fr_FR.UTF-8");
    QCoreApplication app(argc, argv);
    TestMeteringTick test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_meteringtick.moc"
