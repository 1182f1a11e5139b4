// SPDX-License-Identifier: GPL-3.0-or-later
#include "metering/DateText.h"
#include "metering/DurationText.h"
#include "metering/ResetRule.h"
#include "outlook/OutlookSentences.h"
#include "outlook/PeriodOutlook.h"
#include "support/TestSupport.h"

#include <QLocale>
#include <QTest>

// The outlook of a billing period: its bounds from the reset rule, and the
// figures at a moment of it.
class TestPeriodOutlook : public QObject {
    Q_OBJECT
private slots:
    void periodBounds_data();
    void periodBounds();
    void figures_data();
    void figures();
    void clockSetBackCountsFromTheMetersDate();
    void countersOfAnEndedPeriodAreNotTheNewOnes_data();
    void countersOfAnEndedPeriodAreNotTheNewOnes();
    void dataFigures_data();
    void dataFigures();
    void amountsTooLargeToMultiply();
};

namespace {

// Parses an hours:minutes:seconds text with duration::toSeconds. A text it cannot read gives -1,
// so a mistyped literal in a data row makes its comparison fail instead of passing as zero.
qint64 seconds(const char *text)
{
    return duration::toSeconds(QString::fromLatin1(text)).value_or(-1);
}

// A time as the sentences write it, in the system's own way.
QString shortTime(const QTime &time)
{
    // The expected sentences pass their times through this too, so the rows hold whatever locale
    // runs the test.
    return QLocale::system().toString(time, QLocale::ShortFormat);
}

} // namespace

void TestPeriodOutlook::periodBounds_data()
{
    QTest::addColumn<QString>("resetDay");
    QTest::addColumn<QDate>("nextReset"); // invalid: none stored
    QTest::addColumn<QDate>("lastCheck");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");

    // An invalid date leaves the Anniversaire key unwritten (see the isValid check below), as for
    // a meter that never stored its next reset.
    const QDate none;
    // Ends are exclusive: the period runs from its reset day up to, not including, the next one.
    // So 16 March with the rule on the 1st gives 1 March to 1 April.
    QTest::addRow("1st, 31-day month") << "1" << none << QDate(2026, 3, 16) << QDate(2026, 3, 16) << QDate(2026, 3, 1)
                                       << QDate(2026, 4, 1);
    QTest::addRow("1st, 30-day month, last day") << "1" << none << QDate(2026, 4, 30) << QDate(2026, 4, 30)
                                                 << QDate(2026, 4, 1) << QDate(2026, 5, 1);
    QTest::addRow("1st, February of 28 days") << "1" << none << QDate(2026, 2, 1) << QDate(2026, 2, 1)
                                              << QDate(2026, 2, 1) << QDate(2026, 3, 1);
    // In a leap February, 29 February is still inside the period, and the end is 1 March.
    QTest::addRow("1st, February of 29 days") << "1" << none << QDate(2024, 2, 29) << QDate(2024, 2, 29)
                                              << QDate(2024, 2, 1) << QDate(2024, 3, 1);
    // An empty rule leaves the Raz key unwritten, and currentPeriod then falls back to the 1st.
    QTest::addRow("missing rule is the 1st") << "" << none << QDate(2026, 3, 16) << QDate(2026, 3, 16)
                                             << QDate(2026, 3, 1) << QDate(2026, 4, 1);
    // The stored next reset, 15 March, is still ahead of 10 March, so it is the end and the start
    // is a month before it.
    QTest::addRow("15th, reset day later in the month than today")
        << "15" << QDate(2026, 3, 15) << QDate(2026, 3, 10) << QDate(2026, 3, 10) << QDate(2026, 2, 15)
        << QDate(2026, 3, 15);
    QTest::addRow("15th, on the day of the reset") << "15" << QDate(2026, 4, 15) << QDate(2026, 3, 15)
                                                   << QDate(2026, 3, 15) << QDate(2026, 3, 15) << QDate(2026, 4, 15);
    QTest::addRow("15th, last day of the period") << "15" << QDate(2026, 4, 15) << QDate(2026, 4, 14)
                                                  << QDate(2026, 4, 14) << QDate(2026, 3, 15) << QDate(2026, 4, 15);
    // The stored reset, 15 March, is behind today (20 March), so the period moves on to the one
    // holding today: 15 March to 15 April.
    QTest::addRow("15th, reset due and not made yet")
        << "15" << QDate(2026, 3, 15) << QDate(2026, 3, 14) << QDate(2026, 3, 20) << QDate(2026, 3, 15)
        << QDate(2026, 4, 15);
    // With no stored date, the bounds come from the rule and today alone: 10 March is before the
    // 15th, so the period began on 15 February.
    QTest::addRow("15th, no reset date stored") << "15" << none << QDate(2026, 3, 10) << QDate(2026, 3, 10)
                                                << QDate(2026, 2, 15) << QDate(2026, 3, 15);
    // Dates further ahead than a clock put right can explain are taken as wrong.
    QTest::addRow("15th, reset date too far ahead") << "15" << QDate(2027, 1, 15) << QDate(2026, 3, 20)
                                                    << QDate(2026, 3, 20) << QDate(2026, 3, 15) << QDate(2026, 4, 15);
    // A last check 13 days past today is not taken as a clock set back, and the period stays
    // today's. In the next two rows, one or two days back move the period to the last check's.
    QTest::addRow("1st, last check a month ahead") << "1" << none << QDate(2026, 4, 2) << QDate(2026, 3, 20)
                                                   << QDate(2026, 3, 1) << QDate(2026, 4, 1);
    // Last check 1 April, today 31 March: the period is April's, counted from the meter's date.
    QTest::addRow("1st, clock set back a day") << "1" << none << QDate(2026, 4, 1) << QDate(2026, 3, 31)
                                               << QDate(2026, 4, 1) << QDate(2026, 5, 1);
    // Today, 14 April, is two days behind the last check and a day before the period; the period
    // is the one holding the last check and ending at the stored 15 May.
    QTest::addRow("15th, clock set back two days before the period")
        << "15" << QDate(2026, 5, 15) << QDate(2026, 4, 16) << QDate(2026, 4, 14) << QDate(2026, 4, 15)
        << QDate(2026, 5, 15);
}

void TestPeriodOutlook::periodBounds()
{
    QFETCH(QString, resetDay);
    QFETCH(QDate, nextReset);
    QFETCH(QDate, lastCheck);
    QFETCH(QDate, today);
    QFETCH(QDate, start);
    QFETCH(QDate, end);

    // QVERIFY inside the lambda returns from the lambda only. A failed write is still recorded,
    // and the test goes on to its comparisons.
    TempStore t;
    const auto set = [&t](const QString &path, const QString &text) {
        QVERIFY(t.store.write(SettingsStore::LocalMachine, QStringLiteral("SOFTWARE\\Dialmeter\\") + path, text));
    };
    if (!resetDay.isEmpty())
        set(QStringLiteral("Options\\Raz"), resetDay);
    if (nextReset.isValid())
        set(QStringLiteral("Options\\Anniversaire"), datetext::date(nextReset));
    set(QStringLiteral("Compte Rendu\\Date"), datetext::date(lastCheck));

    const resetrule::Period period = resetrule::currentPeriod(t.store, today);
    QCOMPARE(period.start, start);
    QCOMPARE(period.end, end);
}

void TestPeriodOutlook::figures_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<qint64>("used");
    QTest::addColumn<qint64>("package");
    // Expected.
    QTest::addColumn<qint64>("daysLeft");
    QTest::addColumn<qint64>("remaining");
    QTest::addColumn<qint64>("share");
    QTest::addColumn<qint64>("allowance");
    QTest::addColumn<bool>("paceKnown");
    QTest::addColumn<qint64>("average");
    QTest::addColumn<qint64>("projection");
    QTest::addColumn<qint64>("excess");
    QTest::addColumn<QDateTime>("runsOut"); // invalid: none

    // Days left count today whole: midnight on 16 March leaves 16 of March's days, and noon on 30
    // April leaves 1.
    const QDate march(2026, 3, 1), april(2026, 4, 1), may(2026, 5, 1);
    // An invalid QDateTime stands for a runsOut with no value.
    const QDateTime never;
    // The projection scales the used time to the whole period; it is not the rounded average times
    // the days. On 30 April, 15 h over 29.5 days gives 54915 s, while 1830 s × 30 would be 54900.
    const qint64 twentyHours = seconds("20:00:00");

    // Half an hour in, with 20 min used: share is 1, since 20 min of 20 h is 1.67 % and is cut to
    // a whole percent. The allowance spreads 19:40:00 over all 31 days. There is no pace before
    // the first hour, so average, projection and excess stay 0.
    QTest::addRow("31 days, first minutes: no pace yet")
        << march << april << QDateTime(march, QTime(0, 30)) << seconds("00:20:00") << twentyHours << qint64(31)
        << seconds("19:40:00") << qint64(1) << seconds("19:40:00") / 31 << false << qint64(0) << qint64(0)
        << qint64(0) << never;
    // At exactly one hour the pace becomes known even with nothing used; all its figures are 0 and
    // there is no run-out time.
    QTest::addRow("31 days, exactly an hour in") << march << april << QDateTime(march, QTime(1, 0)) << qint64(0)
                                                 << twentyHours << qint64(31) << twentyHours << qint64(0)
                                                 << twentyHours / 31 << true << qint64(0) << qint64(0) << qint64(0)
                                                 << never;
    // 10 h in 15 days: 40 min a day, 20:40:00 over 31 days; the 10 h left last
    // 15 days more at that pace.
    QTest::addRow("31 days, middle, over at this pace")
        << march << april << QDateTime(QDate(2026, 3, 16), QTime(0, 0)) << seconds("10:00:00") << twentyHours
        << qint64(16) << seconds("10:00:00") << qint64(50) << seconds("00:37:30") << true << seconds("00:40:00")
        << seconds("20:40:00") << seconds("00:40:00") << QDateTime(QDate(2026, 3, 31), QTime(0, 0));
    // 15 h in 29.5 days: 54915 s over 30 days, within 20 h.
    QTest::addRow("30 days, last day, within") << april << may << QDateTime(QDate(2026, 4, 30), QTime(12, 0))
                                               << seconds("15:00:00") << twentyHours << qint64(1)
                                               << seconds("05:00:00") << qint64(75) << seconds("05:00:00") << true
                                               << qint64(1830) << qint64(54915) << qint64(0) << never;
    // February with 9 days gone: 25 h (90000 s) gives 10000 s a day and 280000 s over 28 days.
    // Share passes 100 while remaining and allowance stop at 0, and a package already passed has
    // no run-out time.
    QTest::addRow("28 days, over the package") << QDate(2026, 2, 1) << march
                                               << QDateTime(QDate(2026, 2, 10), QTime(0, 0)) << seconds("25:00:00")
                                               << twentyHours << qint64(19) << qint64(0) << qint64(125) << qint64(0)
                                               << true << qint64(10000) << qint64(280000)
                                               << qint64(280000) - twentyHours << never;
    // 72 s of 1 h gives a share of 2 %. 3528 s left over 30 days is 117.6 s, cut to 117.
    QTest::addRow("share in whole seconds") << march << april << QDateTime(QDate(2026, 3, 2), QTime(0, 0))
                                            << qint64(72) << seconds("01:00:00") << qint64(30)
                                            << qint64(3528) << qint64(2) << qint64(117) << true << qint64(72)
                                            << qint64(2232) << qint64(0) << never;
    // A package of 0 leaves share, remaining, allowance and excess at 0 with no run-out, yet the
    // pace is still reckoned: 5 h over 10 days is 30 min a day, or 15:30:00 over 31 days.
    QTest::addRow("no package") << march << april << QDateTime(QDate(2026, 3, 11), QTime(0, 0))
                                << seconds("05:00:00") << qint64(0) << qint64(21) << qint64(0) << qint64(0)
                                << qint64(0) << true << seconds("00:30:00") << seconds("15:30:00") << qint64(0)
                                << never;
    // Reset on the 15th: 15 February to 15 March, 28 days.
    QTest::addRow("reset on the 15th, start") << QDate(2026, 2, 15) << QDate(2026, 3, 15)
                                              << QDateTime(QDate(2026, 2, 15), QTime(6, 0)) << seconds("01:00:00")
                                              << seconds("10:00:00") << qint64(28) << seconds("09:00:00")
                                              << qint64(10) << seconds("09:00:00") / 28 << true
                                              << seconds("04:00:00") << seconds("112:00:00")
                                              << seconds("102:00:00")
                                              << QDateTime(QDate(2026, 2, 17), QTime(12, 0));
    // 3 April is after the period, so the figures are taken at its last second. 31 h over 31 days
    // is 1 h a day and 111600 s projected. The 9 h left of 40 h all fall on the one day counted,
    // and the share of 77.5 % is cut to 77.
    QTest::addRow("now after the end is its last second")
        << march << april << QDateTime(QDate(2026, 4, 3), QTime(0, 0)) << seconds("31:00:00") << seconds("40:00:00")
        << qint64(1) << seconds("09:00:00") << qint64(77) << seconds("09:00:00") << true << seconds("01:00:00")
        << qint64(111600) << qint64(0) << never;
}

void TestPeriodOutlook::figures()
{
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(QDateTime, now);
    QFETCH(qint64, used);
    QFETCH(qint64, package);

    // compute takes the bounds, the moment, the amount used and the package, with no store
    // involved.
    const PeriodOutlook o = PeriodOutlook::compute({start, end}, now, used, package);
    QTEST(o.daysLeft, "daysLeft");
    QTEST(o.remaining, "remaining");
    QTEST(o.sharePercent, "share");
    QTEST(o.dailyAllowance, "allowance");
    QTEST(o.paceKnown, "paceKnown");
    QTEST(o.averagePerDay, "average");
    QTEST(o.projection, "projection");
    QTEST(o.projectedExcess, "excess");
    // runsOut is optional; an empty one is compared as an invalid QDateTime, matching never in the
    // rows.
    QTEST(o.runsOut.value_or(QDateTime()), "runsOut");
    // Checked on every row: withinPackage holds exactly when no excess is projected.
    QCOMPARE(o.withinPackage(), o.projectedExcess == 0);
}

void TestPeriodOutlook::clockSetBackCountsFromTheMetersDate()
{
    // The meter's calendar says 2 April; the clock was put back to 31 March.
    ConsoleFixture f;
    f.set(QStringLiteral("Compte Rendu\\Date"), datetext::date(QDate(2026, 4, 2)));
    f.set(QStringLiteral("Options\\Forfait"), QStringLiteral("10:00:00"));
    f.set(QStringLiteral("Variables\\Total"), QStringLiteral("02:00:00"));
    f.clock.set(QDateTime(QDate(2026, 3, 31), QTime(15, 0)));
    f.run();

    // of builds the outlook from the running meter rather than from figures passed in.
    const PeriodOutlook o = PeriodOutlook::of(f.meter);
    QCOMPARE(o.period.start, QDate(2026, 4, 1));
    QCOMPARE(o.period.end, QDate(2026, 5, 1));
    // The 29 days are 2 to 30 April: the count starts at the meter's date, not the clock's 31
    // March.
    QCOMPARE(o.daysLeft, qint64(29));
    QCOMPARE(o.used, seconds("02:00:00"));
    // One day of the period behind it, from the meter's date on.
    QVERIFY(o.paceKnown);
    QCOMPARE(o.averagePerDay, seconds("02:00:00"));
    // 2 h a day over April's 30 days is 60 h.
    QCOMPARE(o.projection, seconds("60:00:00"));
}

// The meter last checked the date in the period before: its counters are that
// period's, and nothing of the clock's period is used yet.
void TestPeriodOutlook::countersOfAnEndedPeriodAreNotTheNewOnes_data()
{
    QTest::addColumn<QString>("resetDay");
    QTest::addColumn<QString>("nextReset");
    QTest::addColumn<QDate>("lastCheck");
    QTest::addColumn<qint64>("used");
    // The moment is noon on 3 February 2026 on every row. A last check on 31 January belongs to
    // January's period, so the 40 h total is not February's and used reads 0.
    QTest::addRow("1st, month ended") << "1" << "" << QDate(2026, 1, 31) << qint64(0);
    // A check on 1 February shares the clock's period, so the 40 h counts.
    QTest::addRow("1st, same month") << "1" << "" << QDate(2026, 2, 1) << seconds("40:00:00");
    // With the stored reset on 15 January and a check on 14 January, the counters belong to the
    // period ending 15 January. 3 February falls in the next period, 15 January to 15 February.
    QTest::addRow("15th, reset passed") << "15" << "2026-01-15" << QDate(2026, 1, 14) << qint64(0);
    // The stored reset, 15 February, is still ahead, so the check on 31 January and 3 February
    // share one period.
    QTest::addRow("15th, reset ahead") << "15" << "2026-02-15" << QDate(2026, 1, 31) << seconds("40:00:00");
}

void TestPeriodOutlook::countersOfAnEndedPeriodAreNotTheNewOnes()
{
    QFETCH(QString, resetDay);
    QFETCH(QString, nextReset);
    QFETCH(QDate, lastCheck);
    QFETCH(qint64, used);
    TempStore t;
    const QString product = QStringLiteral("SOFTWARE\\Dialmeter\\");
    QVERIFY(t.store.write(SettingsStore::LocalMachine, product + "Options\\Raz", resetDay));
    // Unlike periodBounds, the Anniversaire key is written here even when empty.
    QVERIFY(t.store.write(SettingsStore::LocalMachine, product + "Options\\Anniversaire", nextReset));
    // The last check is written here as ISO text.
    QVERIFY(t.store.write(SettingsStore::LocalMachine, product + "Compte Rendu\\Date", lastCheck.toString(Qt::ISODate)));
    // The third and fourth arguments are the total and package texts; 40 h against 10 h is past
    // the package whenever the total counts.
    const PeriodOutlook o =
        PeriodOutlook::of(t.store, QDateTime(QDate(2026, 2, 3), QTime(12, 0)), "40:00:00", "10:00:00");
    QCOMPARE(o.used, used);
    // usedUp follows used: 40 h over a 10 h package is used up, and 0 is not.
    QCOMPARE(o.usedUp(), used > 0);
}

// The month's bytes against the data package, as the store holds them, on
// 16 March 2026 at noon (15.5 days of 31 gone, 16 left), and the sentences of
// the data column.
void TestPeriodOutlook::dataFigures_data()
{
    QTest::addColumn<QString>("package");
    QTest::addColumn<QString>("counted");
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<qint64>("used");
    QTest::addColumn<qint64>("share");
    QTest::addColumn<qint64>("remaining");
    QTest::addColumn<qint64>("allowance");
    QTest::addColumn<qint64>("projection");
    QTest::addColumn<QDateTime>("runsOut");
    QTest::addColumn<QString>("sentences");

    const QDateTime never;
    // With Données comptées left empty, received and sent are added: 2,0 Go. That is 2 000 000 000
    // bytes over 15.5 days, about 129 Mo a day, or 4,0 Go over 31 days. With no package, share,
    // remaining and allowance are 0 and only two sentences come out.
    QTest::addRow("no package") << "" << "" << "1500000000" << "500000000" << qint64(2'000'000'000) << qint64(0)
                                << qint64(0) << qint64(0) << qint64(4'000'000'000) << never
                                << "Données : 2,0 Go, sans forfait de données.|"
                                   "Moyenne : 129 Mo par jour écoulé ; à ce rythme, 4,0 Go sur la période.";
    // An 8 Go package: 25 %. 6 Go left over 16 days is 375 Mo a day, and 8 Go less the projected 4
    // Go leaves 4,0 Go.
    QTest::addRow("under, within at this pace")
        << "8000000000" << "" << "1500000000" << "500000000" << qint64(2'000'000'000) << qint64(25)
        << qint64(6'000'000'000) << qint64(375'000'000) << qint64(4'000'000'000) << never
        << "Données : 2,0 Go sur 8,0 Go (25 %).|Reste : 6,0 Go, soit 375 Mo par jour jusqu'à la fin de la période.|"
           "Moyenne : 129 Mo par jour écoulé ; à ce rythme, 4,0 Go sur la période.|"
           "À ce rythme, le forfait suffit : il en resterait 4,0 Go.";
    // A 3 Go package gives a share of 66 (66.7 cut). 1 Go left over 16 days is 62,5 Mo a day. At
    // about 129 Mo a day, 1 Go lasts 7.75 days, so from noon on 16 March it runs out at 06:00 on
    // 24 March.
    QTest::addRow("under, running out at this pace")
        << "3000000000" << "" << "1500000000" << "500000000" << qint64(2'000'000'000) << qint64(66)
        << qint64(1'000'000'000) << qint64(62'500'000) << qint64(4'000'000'000)
        << QDateTime(QDate(2026, 3, 24), QTime(6, 0))
        << "Données : 2,0 Go sur 3,0 Go (66 %).|Reste : 1,0 Go, soit 62,5 Mo par jour jusqu'à la fin de la période.|"
           "Moyenne : 129 Mo par jour écoulé ; à ce rythme, 4,0 Go sur la période.|"
           "À ce rythme, le forfait sera dépassé de 1,0 Go : il serait épuisé le "
               + datetext::date(QDate(2026, 3, 24)) + " vers " + shortTime(QTime(6, 0)) + ".";
    // At exactly the package the share is 100 and nothing remains. The Reste sentence gives way to
    // Epuisé with 0 o, and the projected 4 Go ends 2 Go past the package.
    QTest::addRow("at the package") << "2000000000" << "" << "1500000000" << "500000000" << qint64(2'000'000'000)
                                    << qint64(100) << qint64(0) << qint64(0) << qint64(4'000'000'000) << never
                                    << "Données : 2,0 Go sur 2,0 Go (100 %).|Le forfait est épuisé : 0 o de plus.|"
                                       "Moyenne : 129 Mo par jour écoulé ; à ce rythme, 4,0 Go sur la période.|"
                                       "À ce rythme, la période finira 2,0 Go au-delà du forfait.";
    // 2 Go of 1,5 Go is 133 % and 500 Mo past; the projection ends 2,5 Go past the package.
    QTest::addRow("over the package") << "1500000000" << "" << "1500000000" << "500000000" << qint64(2'000'000'000)
                                      << qint64(133) << qint64(0) << qint64(0) << qint64(4'000'000'000) << never
                                      << "Données : 2,0 Go sur 1,5 Go (133 %).|Le forfait est épuisé : 500 Mo de plus.|"
                                         "Moyenne : 129 Mo par jour écoulé ; à ce rythme, 4,0 Go sur la période.|"
                                         "À ce rythme, la période finira 2,5 Go au-delà du forfait.";
    // Counting "reçues" takes received bytes only, 1,5 Go: 96,8 Mo a day and 3,0 Go projected. The
    // 500 Mo left last 5 days and 4 h at that pace, to 16:00 on 21 March, and 31,25 Mo a day is
    // written 31,3.
    QTest::addRow("received only") << "2000000000" << "reçues" << "1500000000" << "500000000"
                                   << qint64(1'500'000'000) << qint64(75) << qint64(500'000'000) << qint64(31'250'000)
                                   << qint64(3'000'000'000) << QDateTime(QDate(2026, 3, 21), QTime(16, 0))
                                   << "Données : 1,5 Go sur 2,0 Go (75 %).|"
                                      "Reste : 500 Mo, soit 31,3 Mo par jour jusqu'à la fin de la période.|"
                                      "Moyenne : 96,8 Mo par jour écoulé ; à ce rythme, 3,0 Go sur la période.|"
                                      "À ce rythme, le forfait sera dépassé de 1,0 Go : il serait épuisé le "
                                          + datetext::date(QDate(2026, 3, 21)) + " vers " + shortTime(QTime(16, 0))
                                          + ".";
    // Texts that cannot be read count as absent: "2 Go" gives no package, and "beaucoup" and "-5"
    // count 0 bytes.
    QTest::addRow("damaged counters and package")
        << "2 Go" << "" << "beaucoup" << "-5" << qint64(0) << qint64(0) << qint64(0) << qint64(0) << qint64(0) << never
        << "Données : 0 o, sans forfait de données.|Moyenne : 0 o par jour écoulé ; à ce rythme, 0 o sur la période.";
}

void TestPeriodOutlook::dataFigures()
{
    QFETCH(QString, package);
    QFETCH(QString, counted);
    QFETCH(QString, received);
    QFETCH(QString, sent);
    TempStore t;
    const QString product = QStringLiteral("SOFTWARE\\Dialmeter\\");
    const auto set = [&t, &product](const QString &path, const QString &text) {
        QVERIFY(t.store.write(SettingsStore::LocalMachine, product + path, text));
    };
    set("Compte Rendu\\Date", datetext::date(QDate(2026, 3, 16)));
    set("Options\\Forfait de données", package);
    set("Options\\Données comptées", counted);
    set("Variables\\Total:reçus", received);
    set("Variables\\Total:envoyés", sent);

    // ofData reads the data package, the counted choice and the byte counters from the store, with
    // the moment passed in. The last check on the same day keeps the counters in March's period.
    const PeriodOutlook o = PeriodOutlook::ofData(t.store, QDateTime(QDate(2026, 3, 16), QTime(12, 0)));
    QTEST(o.used, "used");
    QTEST(o.sharePercent, "share");
    QTEST(o.remaining, "remaining");
    QTEST(o.dailyAllowance, "allowance");
    QTEST(o.projection, "projection");
    QTEST(o.runsOut.value_or(QDateTime()), "runsOut");

    // Sentence templates by name, with %1 to %3 filled in order. Unités lists the byte units from
    // the smallest, and Décimale gives the separator seen in every figure of the expected
    // sentences.
    const QMap<QString, QString> french{
        {"DonnéesUtilisé", "Données : %1 sur %2 (%3 %)."},
        {"DonnéesSansForfait", "Données : %1, sans forfait de données."},
        {"Unités", "o ko Mo Go To"},
        {"Décimale", ","},
        {"Reste", "Reste : %1, soit %2 par jour jusqu'à la fin de la période."},
        {"Epuisé", "Le forfait est épuisé : %1 de plus."},
        {"Rythme", "Moyenne : %1 par jour écoulé ; à ce rythme, %2 sur la période."},
        {"Suffit", "À ce rythme, le forfait suffit : il en resterait %1."},
        {"Dépassé", "À ce rythme, le forfait sera dépassé de %1 : il serait épuisé le %2 vers %3."},
        {"AuDelà", "À ce rythme, la période finira %1 au-delà du forfait."},
    };
    // QMap::value gives an empty text for any name the map lacks.
    const OutlookSentences sentences =
        OutlookSentences::ofData(o, [&french](const QString &name) { return french.value(name); });
    // The data sentences have no period line.
    QVERIFY(sentences.period.isEmpty());
    // The lines are joined with '|', so each row's expectation is one string holding only the
    // lines that apply.
    QTEST(sentences.lines().join('|'), "sentences");
}

// A month of many bytes: the pace and the share are reckoned without the
// products passing the largest count.
void TestPeriodOutlook::amountsTooLargeToMultiply()
{
    const resetrule::Period march{QDate(2026, 3, 1), QDate(2026, 4, 1)};
    // 10^15 bytes.
    const qint64 petabyte = 1'000'000'000'000'000;
    // 500 PB used of 100 PB at noon on 16 March, 15.5 days in. 500 PB × 31 or × 100 would pass the
    // largest qint64, about 9.2 × 10^18, while the expected 500 % and 1000 PB fit.
    const PeriodOutlook o =
        PeriodOutlook::compute(march, QDateTime(QDate(2026, 3, 16), QTime(12, 0)), 500 * petabyte, 100 * petabyte);
    QCOMPARE(o.sharePercent, qint64(500));
    QCOMPARE(o.projection, 1000 * petabyte);
    // The expected value doubles 500 PB to 10^18, which is still within qint64, before dividing by
    // 31.
    QCOMPARE(o.averagePerDay, 500 * petabyte * 2 / 31);
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestPeriodOutlook)
#include "tst_periodoutlook.moc"
