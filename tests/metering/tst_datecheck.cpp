// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestSupport.h"

#include "metering/DateText.h"

#include <QLocale>
#include <QTest>

namespace {

// A meter whose last start, options and counters are set before it starts: three
// users, of whom "carol" has no counter; the bytes beside the counters are a
// thousand and a hundred times their minutes.
struct Calendar : ConsoleFixture {
    // Every counter written here is read back by verifyArchived or checkDate. Changing a value
    // means changing those expectations too.
    Calendar()
    {
        set("User\\0", "Total");
        set("User\\1", "alice");
        set("User\\2", "bob");
        set("User\\3", "carol");
        set("Variables\\Total", "05:00:00");
        set("Variables\\Jour", "00:20:00");
        set("Variables\\alice", "03:00:00");
        set("Variables\\bob", "02:00:00");
        // Total's 300 minutes match its 05:00:00 text. With a thousand bytes received per minute,
        // Total has 300 000 bytes received and 30 000 sent. Jour gets bytes too, and
        // verifyArchived uses them to show that the day is not archived.
        for (const auto &[name, minutes] : {std::pair{"Total", 300}, {"Jour", 20}, {"alice", 180}, {"bob", 120}}) {
            set(QStringLiteral("Variables\\%1:reçus").arg(name), QString::number(minutes * 1000));
            set(QStringLiteral("Variables\\%1:envoyés").arg(name), QString::number(minutes * 100));
        }
    }
    // storedDate writes the form the store keeps, which storedDatesReadInEveryLocale shows is ISO
    // year-month-day.
    void lastStart(const QDate &date) { set("Compte Rendu\\Date", datetext::storedDate(date)); }
    // The fake clock is set before run, so the start's date check sees this time and not the
    // previous one.
    void startOn(const QDateTime &now)
    {
        clock.set(now);
        run();
    }
    QStringList variables() { return valuesIn(QStringLiteral("Variables")); }
    // The month comes from arg(int), so it is not zero-padded: March is Compte Rendu\2004\3.
    QString archived(int year, int month, const QString &name) const
    {
        return get(QStringLiteral("Compte Rendu\\%1\\%2\\%3").arg(year).arg(month).arg(name));
    }
    // The month archived as it was before the start, and the counters cleared.
    void verifyArchived(int year, int month)
    {
        QCOMPARE(archived(year, month, "Total"), QStringLiteral("05:00:00"));
        QCOMPARE(archived(year, month, "alice"), QStringLiteral("03:00:00"));
        QCOMPARE(archived(year, month, "bob"), QStringLiteral("02:00:00"));
        // carol had no counter, so her archived value reads Erreur rather than a zero time.
        QCOMPARE(archived(year, month, "carol"), QStringLiteral("Erreur"));
        const QStringList bytes{archived(year, month, "Total:reçus"), archived(year, month, "Total:envoyés"),
                                archived(year, month, "alice:reçus"), archived(year, month, "alice:envoyés"),
                                archived(year, month, "bob:reçus"),   archived(year, month, "bob:envoyés"),
                                archived(year, month, "carol:reçus"), archived(year, month, "Jour:reçus")};
        // carol's bytes and Jour's received bytes read Erreur. The day counter is cleared at the
        // rollover but never archived.
        QCOMPARE(bytes, QStringList({"300000", "30000", "180000", "18000", "120000", "12000", "Erreur", "Erreur"}));
        // The month, day and user traffic held by the meter must all be back to zero. Summing them
        // checks the three in one comparison.
        QCOMPARE(meter.monthTraffic().received + meter.dayTraffic().sent + meter.userTraffic().received, qint64(0));
        // Only the names that had counters are written back as zero, so carol still has no entry.
        // Jour is cleared as well.
        QCOMPARE(variables(), QStringList({"alice=00:00:00", "alice:envoyés=0", "alice:reçus=0", "Jour=00:00:00",
                                           "Jour:envoyés=0", "Jour:reçus=0", "Total=00:00:00", "Total:envoyés=0",
                                           "Total:reçus=0"}));
        // All three counters shown in the view are reset too.
        QCOMPARE(view.counters, QStringList({"00:00:00", "00:00:00", "00:00:00"}));
    }
};

// Noon keeps the starts in these tests far from midnight, so no tick can cross into another day.
const QTime kNoon(12, 0);

} // namespace

// These tests cover the date checks made at a start and at each tick: clearing the day, archiving
// the month at the reset day, moving the next reset date, and how dates are written and read.
class TestDateCheck : public QObject {
    Q_OBJECT
private slots:
    void checkDate_data();
    void checkDate();
    void anniversaire_data();
    void anniversaire();
    void datesAreWrittenInTheSystemsShortForm();
    void systemFormsAreRewritten_data();
    void systemFormsAreRewritten();
    void longRunningMeterAcrossMidnightAndAResetDay();
    void heldUpOverTheMonthsEnd_data();
    void heldUpOverTheMonthsEnd();
    void storeUnreadableAtMidnightSplitsThere();
    void clockSetBackThenPutRight();
    void olderResetDateFormReads();
    void storedDatesReadInEveryLocale_data();
    void storedDatesReadInEveryLocale();
    void aStoredDateFarAheadIsTakenAsWrong();
    void nothingChangesUntilTheStoreCanBeRead_data();
    void nothingChangesUntilTheStoreCanBeRead();
};

void TestDateCheck::checkDate_data()
{
    QTest::addColumn<QString>("lastStart"); // ISO date, empty: none, other text: stored as is
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("resetDay");
    QTest::addColumn<bool>("dayCleared");
    QTest::addColumn<QDate>("archivedMonth"); // invalid: nothing archived

    // With no stored last start, nothing is cleared or archived; the date is simply written.
    QTest::addRow("first start") << "" << QDate(2004, 3, 15) << "1" << false << QDate();
    QTest::addRow("same day") << "2004-03-15" << QDate(2004, 3, 15) << "1" << false << QDate();
    // A new day clears only the Jour counters; the month counters stay.
    QTest::addRow("next day") << "2004-03-15" << QDate(2004, 3, 16) << "1" << true << QDate();
    // With the reset on the 1st, a later month archives the month of the last start, whatever the
    // number of days between them.
    QTest::addRow("same day number a month later") << "2004-03-15" << QDate(2004, 4, 15) << "1" << true
                                                   << QDate(2004, 3, 1);
    QTest::addRow("same day number a year later") << "2004-03-15" << QDate(2005, 3, 15) << "1" << true
                                                  << QDate(2004, 3, 1);
    QTest::addRow("last day to the first") << "2004-03-31" << QDate(2004, 4, 1) << "1" << true << QDate(2004, 3, 1);
    // With the reset on the 15th, crossing into April clears the day but archives nothing, since
    // the 15th has not come.
    QTest::addRow("new month, reset on a chosen day") << "2004-03-31" << QDate(2004, 4, 1) << "15" << true << QDate();
    // There is no 31st in every month, so 31 is taken as the 1st. The same goes for a missing
    // reset day in the next row.
    QTest::addRow("reset day out of range counts as the 1st") << "2004-03-20" << QDate(2004, 4, 2) << "31" << true
                                                              << QDate(2004, 3, 1);
    QTest::addRow("reset day missing counts as the 1st") << "2004-03-20" << QDate(2004, 4, 2) << "" << true
                                                         << QDate(2004, 3, 1);
    // The unreadable text is replaced by today, but nothing is cleared or archived for it.
    QTest::addRow("unreadable last start") << "le 15 mars" << QDate(2004, 4, 15) << "1" << false << QDate();
    // When the clock goes back a day, the later stored date is kept and the day is not cleared.
    QTest::addRow("clock set back a day") << "2004-03-15" << QDate(2004, 3, 14) << "1" << false << QDate();
    // Further ahead than a clock put right explains: a clock once set years
    // ahead, or a planted value. Nothing is archived for it.
    QTest::addRow("last check far ahead") << "2099-01-01" << QDate(2004, 3, 15) << "1" << false << QDate();
}

void TestDateCheck::checkDate()
{
    QFETCH(QString, lastStart);
    QFETCH(QDate, today);
    QFETCH(QString, resetDay);
    QFETCH(bool, dayCleared);
    QFETCH(QDate, archivedMonth);

    Calendar c;
    // A text that reads as an ISO date is stored in the stored form. Any other non-empty text is
    // stored as it stands, to test unreadable values.
    const QDate last = QDate::fromString(lastStart, Qt::ISODate);
    if (last.isValid())
        c.lastStart(last);
    else if (!lastStart.isEmpty())
        c.set("Compte Rendu\\Date", lastStart);
    if (!resetDay.isEmpty())
        c.set("Options\\Raz", resetDay);
    c.startOn(QDateTime(today, kNoon));

    // The stored date never goes back, unless it was far ahead.
    const bool kept = last.isValid() && last <= today.addDays(2);
    // The expected date is the later of the last start and today, provided the last start is at
    // most two days ahead. Otherwise it is today. For example, a last start on the 15th with today
    // the 14th keeps the 15th, while 2099 gives way to today.
    QCOMPARE(c.get("Compte Rendu\\Date"), datetext::storedDate(kept ? std::max(last, today) : today));
    // verifyArchived already checks the cleared counters, so the other checks apply only to rows
    // without an archive.
    if (archivedMonth.isValid()) {
        c.verifyArchived(archivedMonth.year(), archivedMonth.month());
        return;
    }
    // The fixture's 20 minutes of day give 00:20:00, 20 000 bytes received and 2 000 sent, unless
    // the day was cleared.
    QCOMPARE(c.get("Variables\\Jour"), dayCleared ? QStringLiteral("00:00:00") : QStringLiteral("00:20:00"));
    // The meter's own day total must agree with what the store holds.
    QCOMPARE(durationText(c.meter.dayTotal()), c.get("Variables\\Jour"));
    QCOMPARE(c.get("Variables\\Jour:reçus"), dayCleared ? QStringLiteral("0") : QStringLiteral("20000"));
    QCOMPARE(c.get("Variables\\Jour:envoyés"), dayCleared ? QStringLiteral("0") : QStringLiteral("2000"));
    QCOMPARE(c.meter.dayTraffic().received, qint64(dayCleared ? 0 : 20000));
    // Without an archive, the month and user counters must be untouched.
    QCOMPARE(c.get("Variables\\Total:reçus"), QStringLiteral("300000"));
    QCOMPARE(c.get("Variables\\bob:envoyés"), QStringLiteral("12000"));
    QCOMPARE(c.get("Variables\\Total"), QStringLiteral("05:00:00"));
    QCOMPARE(c.get("Variables\\bob"), QStringLiteral("02:00:00"));
    // Only the Date value lies under Compte Rendu, so no month subkey was written.
    QVERIFY(c.t.backend.list(SettingsStore::LocalMachine, "SOFTWARE\\Dialmeter\\Compte Rendu").size() == 1);
}

void TestDateCheck::anniversaire_data()
{
    QTest::addColumn<QString>("resetDay");
    QTest::addColumn<QString>("resetDate"); // ISO date, empty: none, other text: stored as is
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("archivedMonth");
    QTest::addColumn<QDate>("nextReset");

    // The reset date marks the next reset. Reaching or passing it archives the month and moves the
    // date to the reset day of a following month.
    QTest::addRow("before the reset date") << "15" << "2004-03-15" << QDate(2004, 3, 10) << QDate() << QDate(2004, 3, 15);
    QTest::addRow("on the reset date") << "15" << "2004-03-15" << QDate(2004, 3, 15) << QDate(2004, 3, 1)
                                       << QDate(2004, 4, 15);
    QTest::addRow("a month missed") << "15" << "2004-03-15" << QDate(2004, 5, 2) << QDate(2004, 3, 1)
                                    << QDate(2004, 6, 15);
    // The 20th is past the 15th, so March is archived and the next reset becomes 15 April.
    QTest::addRow("day already past when chosen") << "15" << "2004-03-15" << QDate(2004, 3, 20) << QDate(2004, 3, 1)
                                                  << QDate(2004, 4, 15);
    QTest::addRow("single-digit day") << "5" << "2004-06-05" << QDate(2004, 6, 5) << QDate(2004, 6, 1)
                                      << QDate(2004, 7, 5);
    // A reset date passed in December moves to the reset day in January of the next year.
    QTest::addRow("over the year end") << "5" << "2004-12-05" << QDate(2004, 12, 9) << QDate(2004, 12, 1)
                                       << QDate(2005, 1, 5);
    // Without a usable reset date, nothing is archived, and the date is set from the reset day
    // alone. The 10th gives the 15th of the same month. The 15th and any later day give the 15th
    // of the next month.
    QTest::addRow("no reset date, day ahead") << "15" << "" << QDate(2004, 3, 10) << QDate() << QDate(2004, 3, 15);
    QTest::addRow("no reset date, day passed") << "15" << "" << QDate(2004, 3, 20) << QDate() << QDate(2004, 4, 15);
    QTest::addRow("no reset date, on the day") << "15" << "" << QDate(2004, 3, 15) << QDate() << QDate(2004, 4, 15);
    QTest::addRow("unreadable reset date") << "15" << "31/31/31" << QDate(2004, 3, 20) << QDate() << QDate(2004, 4, 15);
}

void TestDateCheck::anniversaire()
{
    QFETCH(QString, resetDay);
    QFETCH(QString, resetDate);
    QFETCH(QDate, today);
    QFETCH(QDate, archivedMonth);
    QFETCH(QDate, nextReset);

    Calendar c;
    c.set("Options\\Raz", resetDay);
    const QDate reset = QDate::fromString(resetDate, Qt::ISODate);
    if (reset.isValid())
        c.set("Options\\Anniversaire", datetext::storedDate(reset));
    else if (!resetDate.isEmpty())
        c.set("Options\\Anniversaire", resetDate);
    // The last start is today, so the change of day or month by itself triggers nothing. Only the
    // reset date can archive here.
    c.lastStart(today);
    c.startOn(QDateTime(today, QTime(8, 30)));

    QCOMPARE(c.get("Options\\Anniversaire"), datetext::storedDate(nextReset));
    if (archivedMonth.isValid())
        c.verifyArchived(archivedMonth.year(), archivedMonth.month());
    else
        QCOMPARE(c.get("Variables\\Total"), QStringLiteral("05:00:00"));
}

// Only the French and US locales have an expected text. Under any other locale the test only
// warns, and the round trip below is still checked.
void TestDateCheck::datesAreWrittenInTheSystemsShortForm()
{
    const QString locale = QLocale::system().name();
    const QDate date(2004, 7, 5);
    if (locale == QLatin1String("fr_FR"))
        QCOMPARE(datetext::date(date), QStringLiteral("05/07/2004"));
    else if (locale == QLatin1String("en_US"))
        QCOMPARE(datetext::date(date), QStringLiteral("7/5/2004"));
    else
        qWarning("no expected short form for the locale %s", qPrintable(locale));
    // parse must read back what date writes, and must give nothing for Erreur and for an empty
    // text.
    QCOMPARE(datetext::parse(datetext::date(date)), std::optional<QDate>(date));
    QVERIFY(!datetext::parse("Erreur"));
    QVERIFY(!datetext::parse(""));
}

void TestDateCheck::systemFormsAreRewritten_data()
{
    QTest::addColumn<QString>("rewrite");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    // year widens yy and a lone y to yyyy. zone removes each t field together with a blank beside
    // it. fields shortens dd and MM to one letter, but leaves day and month names alone.
    QTest::newRow("two-digit year") << "year" << "dd/MM/yy" << "dd/MM/yyyy";
    QTest::newRow("four-digit year stays") << "year" << "M/d/yyyy" << "M/d/yyyy";
    QTest::newRow("lone y, several fields") << "year" << "y-M-d, yy" << "yyyy-M-d, yyyy";
    QTest::newRow("zone at the end") << "zone" << "HH:mm:ss t" << "HH:mm:ss";
    QTest::newRow("narrow space, long zone") << "zone" << "h:mm:ss\u202fAP tttt" << "h:mm:ss\u202fAP";
    // After tt and one of its blanks are removed, one blank remains between mm and ss.
    QTest::newRow("zone inside") << "zone" << "HH 'h' mm  tt  ss" << "HH 'h' mm ss";
    QTest::newRow("zones side by side") << "zone" << "a t t b" << "a  b";
    QTest::newRow("zone only") << "zone" << " t " << "";
    QTest::newRow("no zone") << "zone" << "HH:mm:ss" << "HH:mm:ss";
    QTest::newRow("day and month") << "fields" << "dd/MM/yyyy" << "d/M/yyyy";
    QTest::newRow("one-letter fields stay") << "fields" << "d/M/yyyy" << "d/M/yyyy";
    QTest::newRow("day names stay") << "fields" << "ddd dd MMMM" << "ddd d MMMM";
    // dd directly followed by MM keeps both two-letter fields, where one-digit forms would run
    // together with nothing between them. Only the dd after the dot becomes d.
    QTest::newRow("fields side by side stay") << "fields" << "ddMM.dd" << "ddMM.d";
}

// The rewrites run on every journal line and stored date; these are the forms
// the locales give, and their corners.
void TestDateCheck::systemFormsAreRewritten()
{
    QFETCH(QString, rewrite);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    const QString result = rewrite == "year" ? datetext::fourDigitYears(format)
        : rewrite == "zone"                  ? datetext::withoutTimeZone(format)
                                             : datetext::oneOrTwoDigitFields(format);
    QCOMPARE(result, expected);
}

void TestDateCheck::longRunningMeterAcrossMidnightAndAResetDay()
{
    Calendar c;
    c.set("Options\\Raz", "1");
    c.lastStart(QDate(2004, 3, 31));
    // The meter starts ten seconds before midnight on the month's last day, with the reset on the
    // 1st.
    c.startOn(QDateTime(QDate(2004, 3, 31), QTime(23, 59, 50)));

    // Connected over midnight and the month's end: the ten seconds before
    // midnight are March's, archived at the first tick of April; the rest are
    // April's, in the day and the month. The link carries 100 bytes a second:
    // the first tick takes its counters as they stand, and the bytes of the
    // tick that finds the new date are the new date's.
    c.carriedEachSecond = LinkTraffic{100, 10};
    c.linkUp();
    // The 9 ticks before midnight that carry bytes add 900 bytes received to March's 300 000 and
    // 90 sent to alice's 18 000. The 10 ticks from midnight give April 1 000 bytes received and
    // 100 sent.
    c.ticks(20);
    QCOMPARE(c.archived(2004, 3, "Total"), QStringLiteral("05:00:10"));
    QCOMPARE(c.archived(2004, 3, "alice"), QStringLiteral("03:00:10"));
    QCOMPARE(durationText(c.meter.dayTotal()), QStringLiteral("00:00:10"));
    QCOMPARE(durationText(c.meter.monthTotal()), QStringLiteral("00:00:10"));
    QCOMPARE(c.archived(2004, 3, "Total:reçus"), QStringLiteral("300900"));
    QCOMPARE(c.archived(2004, 3, "alice:envoyés"), QStringLiteral("18090"));
    QCOMPARE(c.meter.monthTraffic().received, qint64(1000));
    QCOMPARE(c.meter.dayTraffic().received, qint64(1000));
    QCOMPARE(c.meter.userTraffic().sent, qint64(100));
    // The tick that finds the new date also moves the stored date to 1 April.
    QCOMPARE(c.get("Compte Rendu\\Date"), datetext::storedDate(QDate(2004, 4, 1)));
    c.linkDown();
    // One tick after the link goes down writes the counters, so Total holds April's ten seconds.
    c.ticks(1);
    QCOMPARE(c.get("Variables\\Total"), QStringLiteral("00:00:10"));

    // Then the reset moves to the 15th; a meter left connected over it resets there.
    c.set("Options\\Raz", "15");
    // The date is written in the system's short form here, not the stored form, so the reset date
    // is read in that form as well.
    c.set("Options\\Anniversaire", datetext::date(QDate(2004, 4, 15)));
    // Two seconds before midnight on the 14th, five ticks cross the reset. April's archive holds
    // 10 + 2 = 12 seconds and 1 000 + 200 = 1 200 bytes; the 3 seconds after the reset bring the
    // month to 300 bytes.
    c.clock.set(QDateTime(QDate(2004, 4, 14), QTime(23, 59, 58)));
    c.linkUp();
    c.ticks(5);
    QCOMPARE(c.archived(2004, 4, "Total"), QStringLiteral("00:00:12"));
    QCOMPARE(durationText(c.meter.monthTotal()), QStringLiteral("00:00:03"));
    QCOMPARE(c.archived(2004, 4, "Total:reçus"), QStringLiteral("1200"));
    QCOMPARE(c.meter.monthTraffic().received, qint64(300));
    QCOMPARE(c.get("Options\\Anniversaire"), datetext::storedDate(QDate(2004, 5, 15)));
    // The connection is one in the journal, with its whole duration.
    c.linkDown();
    c.ticks(1);
    const QStringList journal = c.journalLines(2004);
    // The reset splits the counters but not the journal: the five-second connection is a single
    // line.
    QCOMPARE(journal.filter(QStringLiteral("00:00:05")).size(), 1);
}

void TestDateCheck::heldUpOverTheMonthsEnd_data()
{
    QTest::addColumn<int>("late");
    QTest::addColumn<QString>("march"); // the month archived, for Total and alice
    QTest::addColumn<QString>("april");
    // Connected at 23:59:00 on 31 March; the next tick comes `late` seconds late.
    QTest::addRow("to midnight") << 59 << "01:00" << "00:00:01";
    QTest::addRow("a minute past midnight") << 119 << "01:00" << "00:01:01";
    QTest::addRow("an hour past midnight") << 3659 << "01:00" << "01:00:01";
}

void TestDateCheck::heldUpOverTheMonthsEnd()
{
    QFETCH(int, late);
    QFETCH(QString, march);
    QFETCH(QString, april);
    Calendar c;
    c.set("Options\\Raz", "1");
    c.lastStart(QDate(2004, 3, 31));
    c.startOn(QDateTime(QDate(2004, 3, 31), QTime(23, 59)));
    c.linkUp();
    c.ticks(1);
    c.clock.advanceSeconds(late);
    c.ticks(1);
    // The seconds before midnight are March's, the others April's: none lost,
    // none counted twice.
    QCOMPARE(c.archived(2004, 3, "Total"), "05:" + march);
    QCOMPARE(c.archived(2004, 3, "alice"), "03:" + march);
    // The month total, the day total and the user's month all start again at midnight, so all
    // three hold April's seconds alone.
    QCOMPARE(durationText(c.meter.monthTotal()), april);
    QCOMPARE(durationText(c.meter.dayTotal()), april);
    QCOMPARE(durationText(c.meter.userMonth()), april);
}

// The store cannot be read at the first ticks of the new month: the seconds
// after midnight wait for the date check and are April's, not March's.
void TestDateCheck::storeUnreadableAtMidnightSplitsThere()
{
    Calendar c;
    c.set("Options\\Raz", "1");
    c.lastStart(QDate(2004, 3, 31));
    // Five ticks from 23:59:55 reach midnight. The ten ticks with Date unreadable then write no
    // archive, which reads back as ErrorText.
    c.startOn(QDateTime(QDate(2004, 3, 31), QTime(23, 59, 55)));
    c.linkUp();
    c.ticks(5);
    c.gate.unreadableName = "Date";
    c.ticks(10);
    QCOMPARE(c.archived(2004, 3, "Total"), SettingsStore::ErrorText);
    c.gate.unreadableName.clear();
    // Once Date reads again, one tick archives March's 5 seconds. April holds the 10 waiting ticks
    // plus this one: 11 seconds.
    c.ticks(1);
    QCOMPARE(c.archived(2004, 3, "Total"), QStringLiteral("05:00:05"));
    QCOMPARE(c.archived(2004, 3, "alice"), QStringLiteral("03:00:05"));
    QCOMPARE(durationText(c.meter.monthTotal()), QStringLiteral("00:00:11"));
    QCOMPARE(durationText(c.meter.dayTotal()), QStringLiteral("00:00:11"));
}

void TestDateCheck::clockSetBackThenPutRight()
{
    Calendar c;
    c.set("Options\\Raz", "1");
    c.lastStart(QDate(2004, 3, 15));
    c.startOn(QDateTime(QDate(2004, 3, 15), kNoon));
    // Back a day, a start and ticks there, then put right.
    c.clock.set(QDateTime(QDate(2004, 3, 14), kNoon));
    // A start and ticks on the earlier day do not clear the day or move the stored date back.
    c.ticks(2);
    c.run();
    c.clock.set(QDateTime(QDate(2004, 3, 15), kNoon));
    c.ticks(2);
    QCOMPARE(c.get("Compte Rendu\\Date"), datetext::storedDate(QDate(2004, 3, 15)));
    QCOMPARE(c.get("Variables\\Jour"), QStringLiteral("00:20:00"));
    QCOMPARE(c.get("Variables\\Total"), QStringLiteral("05:00:00"));
    // Only the Date value lies under Compte Rendu after the clock is put right, so no month was
    // archived.
    QCOMPARE(c.valuesIn("Compte Rendu").size(), 1);
}

void TestDateCheck::olderResetDateFormReads()
{
    // Written by an older version under a day-first locale: it reads the same
    // under any locale, the day being the reset day.
    Calendar c;
    c.set("Options\\Raz", "7");
    // 07/3/2004 could be 7 March or 3 July. A reset day of 7 picks 7 March.
    c.set("Options\\Anniversaire", "07/3/2004");
    c.lastStart(QDate(2004, 3, 8));
    c.startOn(QDateTime(QDate(2004, 3, 8), kNoon));
    // On 8 March the 7th is past, so March is archived. The next date, 7 April, is written back in
    // ISO form.
    c.verifyArchived(2004, 3);
    QCOMPARE(c.get("Options\\Anniversaire"), QStringLiteral("2004-04-07"));
}

void TestDateCheck::storedDatesReadInEveryLocale_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("near");
    QTest::addColumn<int>("wantedDay");
    QTest::addColumn<QDate>("expected"); // invalid: no date

    // parseStored takes the reading nearest to near. A wantedDay of 0 states no preferred day.
    const QDate dec5(2026, 12, 5);
    const QDate dec30(2026, 12, 30);
    QTest::addRow("ISO") << "2026-12-03" << dec5 << 0 << QDate(2026, 12, 3);
    // 03/12/2026 could be 3 December or 12 March. 3 December is nearer to 5 December, so it wins;
    // the month-first row below resolves the other way.
    QTest::addRow("day first") << "03/12/2026" << dec5 << 0 << QDate(2026, 12, 3);
    QTest::addRow("month first") << "12/3/2026" << dec5 << 0 << QDate(2026, 12, 3);
    QTest::addRow("day first across the year") << "02/01/2027" << dec30 << 0 << QDate(2027, 1, 2);
    QTest::addRow("month first across the year") << "1/2/2027" << dec30 << 0 << QDate(2027, 1, 2);
    // 28 cannot be a month, so only the day-first reading is left.
    QTest::addRow("only one reading is a date") << "28/02/2027" << dec5 << 0 << QDate(2027, 2, 28);
    QTest::addRow("dots") << "03.12.2026" << dec5 << 0 << QDate(2026, 12, 3);
    QTest::addRow("year first") << "2026/12/03" << dec5 << 0 << QDate(2026, 12, 3);
    // 05/06/2026 can be 5 June or 6 May. The reading whose day equals wantedDay is the one taken.
    QTest::addRow("the reset day decides") << "05/06/2026" << QDate(2026, 5, 20) << 6 << QDate(2026, 5, 6);
    QTest::addRow("the reset day decides, other way") << "05/06/2026" << QDate(2026, 5, 20) << 5 << QDate(2026, 6, 5);
    QTest::addRow("words") << "le 15 mars" << dec5 << 0 << QDate();
    QTest::addRow("empty") << "" << dec5 << 0 << QDate();
    QTest::addRow("no such day") << "31/31/2026" << dec5 << 0 << QDate();
}

void TestDateCheck::storedDatesReadInEveryLocale()
{
    QFETCH(QString, text);
    QFETCH(QDate, near);
    QFETCH(int, wantedDay);
    QFETCH(QDate, expected);
    QCOMPARE(datetext::parseStored(text, near, wantedDay).value_or(QDate()), expected);
    // storedDate writes the ISO form whatever the locale.
    QCOMPARE(datetext::storedDate(QDate(2026, 12, 3)), QStringLiteral("2026-12-03"));
}

// A stored date far ahead stops nothing: the user is told once, the day and
// month resets go on from the clock.
void TestDateCheck::aStoredDateFarAheadIsTakenAsWrong()
{
    Calendar c;
    c.set("Options\\Raz", "1");
    c.set("Compte Rendu\\Date", "2099-01-01");
    c.startOn(QDateTime(QDate(2004, 3, 31), QTime(23, 59, 58)));
    // The far date is reported once, in the locale's short form, and the stored date is replaced
    // by today.
    QCOMPARE(c.told.size(), 1);
    QVERIFY(c.told.first().contains(QLocale().toString(QDate(2099, 1, 1), QLocale::ShortFormat)));
    QCOMPARE(c.valuesIn("Compte Rendu"), QStringList{"Date=2004-03-31"});
    // Four ticks cross midnight into April. March is archived from the clock, the date moves to
    // the 1st, and no second message is given.
    c.ticks(4);
    c.verifyArchived(2004, 3);
    QCOMPARE(c.get("Compte Rendu\\Date"), QStringLiteral("2004-04-01"));
    QCOMPARE(c.told.size(), 1);
}

void TestDateCheck::nothingChangesUntilTheStoreCanBeRead_data()
{
    // A non-empty name makes that value unreadable through the gate. busy makes every transaction
    // fail instead.
    QTest::addColumn<QString>("unreadable"); // a value the store cannot give
    QTest::addColumn<bool>("busy");          // no transaction can be started

    QTest::addRow("reset day") << "Raz" << false;
    QTest::addRow("next reset date") << "Anniversaire" << false;
    QTest::addRow("store too busy for a transaction") << "" << true;
}

// A reset on the 15th is due; while the store cannot give the rule, or cannot
// make the rollover one step, nothing is archived, cleared or moved. Once it
// can, the month is archived once.
void TestDateCheck::nothingChangesUntilTheStoreCanBeRead()
{
    QFETCH(QString, unreadable);
    QFETCH(bool, busy);
    Calendar c;
    c.set("Options\\Raz", "15");
    c.set("Options\\Anniversaire", datetext::storedDate(QDate(2004, 3, 15)));
    c.lastStart(QDate(2004, 3, 10));
    // The gate takes the name as a std::string.
    c.gate.unreadableName = unreadable.toStdString();
    c.gate.busy = busy;
    // The start on the 16th follows the reset date of the 15th, so a reset is due. The two ticks
    // after it must still change nothing.
    c.startOn(QDateTime(QDate(2004, 3, 16), kNoon));
    c.ticks(2);
    QCOMPARE(c.get("Options\\Anniversaire"), datetext::storedDate(QDate(2004, 3, 15)));
    QCOMPARE(c.get("Compte Rendu\\Date"), datetext::storedDate(QDate(2004, 3, 10)));
    QCOMPARE(c.get("Variables\\Total"), QStringLiteral("05:00:00"));
    // No archive was written: the missing March value reads back as ErrorText.
    QCOMPARE(c.archived(2004, 3, "Total"), SettingsStore::ErrorText);

    c.gate.unreadableName.clear();
    c.gate.busy = false;
    // One tick with the store readable does the whole rollover: the month is archived and the
    // reset date moves to 15 April.
    c.ticks(1);
    c.verifyArchived(2004, 3);
    QCOMPARE(c.get("Options\\Anniversaire"), datetext::storedDate(QDate(2004, 4, 15)));
}

QTEST_GUILESS_MAIN(TestDateCheck)
#include "tst_datecheck.moc"
