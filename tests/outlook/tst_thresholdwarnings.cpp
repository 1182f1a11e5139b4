// SPDX-License-Identifier: GPL-3.0-or-later
#include "metering/DateText.h"
#include "support/TestSupport.h"

#include <QTest>

namespace {

// A meter on 15 March 2004 with a package, a month counter and the warnings it
// gives, as "title | text".
struct WarnedMeter : ConsoleFixture {
    // Writes the package, the month total and a last check on the clock's own date, so the
    // counters belong to the running period. The package defaults to 10 h.
    explicit WarnedMeter(const QString &total, const QString &package = QStringLiteral("10:00:00"))
    {
        set("Options\\Forfait", package);
        set("Variables\\Total", total);
        set("Compte Rendu\\Date", datetext::date(clock.now().date()));
        // Each warning is recorded as "title | text". The Shown callback is what marks it as
        // shown; it is either called at once or kept in waiting.
        controller.warnings().setNotifier(
            [this](const QString &title, const QString &text, const ThresholdWarnings::Shown &shown) {
                warnings << title + QStringLiteral(" | ") + text;
                if (showAtOnce)
                    shown();
                else
                    waiting << shown;
            });
    }
    // The thresholds already warned in this period, as a comma list, or ErrorText when none is
    // noted.
    QString given() const { return get("Compte Rendu\\Seuils"); }
    // A new start on the same store.
    void restart()
    {
        // Link down first, then run again, so the meter starts afresh over the same stored notes.
        linkDown();
        run();
    }

    // Warnings in the order given; a restart does not clear them.
    QStringList warnings;
    // Whether the desktop shows a warning at once, or later (`waiting`).
    bool showAtOnce = true;
    // Shown callbacks held back while showAtOnce is false; calling one notes its warning.
    QList<ThresholdWarnings::Shown> waiting;
};

} // namespace

class TestThresholdWarnings : public QObject {
    Q_OBJECT
private slots:
    void eachThresholdOnceAsTheMonthReachesIt();
    void aRestartDoesNotWarnAgain();
    void aWarningIsNotedOnlyOnceShown();
    void severalReachedAtOnceGiveOneWarning();
    void theRolloverGivesThemAgain();
    void aMonthBelowAThresholdAgainMayBeWarnedAgain();
    void whichThresholdsWarn_data();
    void whichThresholdsWarn();
    void aStoreThatCannotBeReadWarnsLater();
    void typedThresholds_data();
    void typedThresholds();
    void aNewThresholdAlreadyReachedWarnsAtOnce();
    void dataPackageWarns_data();
    void dataPackageWarns();
    void dataWarningsOncePerPeriod();
};

void TestThresholdWarnings::eachThresholdOnceAsTheMonthReachesIt()
{
    // Two seconds below 8 h, which is 80 % of 10 h.
    WarnedMeter m(QStringLiteral("07:59:58"));
    m.run();
    m.linkUp();
    // The first tick reaches 07:59:59, still below.
    m.ticks(1);
    QVERIFY(m.warnings.isEmpty());
    // The second tick reaches 08:00:00, exactly 80 %. 7200 s over 17 days is 423.5 s, written
    // 00:07:03.
    m.ticks(1);
    // 2 h left over the 17 days from 15 to 31 March.
    QCOMPARE(m.warnings, QStringList{"80 % du forfait utilisé | Utilisé : 08:00:00 sur 10:00:00. Il reste 02:00:00 "
                                     "jusqu'au "
                                     + datetext::date(QDate(2004, 3, 31)) + ", soit 00:07:03 par jour."});
    QCOMPARE(m.given(), QStringLiteral("80"));
    // 3599 more seconds reach 08:59:59, one short of 90 %.
    m.ticks(3599);
    QCOMPARE(m.warnings.size(), 1);
    m.ticks(1);
    // 09:00:00 gives the 90 % warning, which is added to the note.
    QCOMPARE(m.warnings.size(), 2);
    QVERIFY(m.warnings.last().startsWith("90 % du forfait utilisé | Utilisé : 09:00:00 sur 10:00:00."));
    QCOMPARE(m.given(), QStringLiteral("80,90"));
    // With the default 80 and 90 both given, ten minutes more bring nothing.
    m.ticks(600);
    QCOMPARE(m.warnings.size(), 2);
}

void TestThresholdWarnings::aRestartDoesNotWarnAgain()
{
    // 08:30:00 is past 80 % at the start, so run warns at once.
    WarnedMeter m(QStringLiteral("08:30:00"));
    m.run();
    QCOMPARE(m.warnings.size(), 1);
    m.restart();
    m.restart();
    // The stored 80 keeps both restarts quiet.
    QCOMPARE(m.warnings.size(), 1);
    QCOMPARE(m.given(), QStringLiteral("80"));
}

void TestThresholdWarnings::severalReachedAtOnceGiveOneWarning()
{
    // 09:30:00 is past 80 % and 90 % together. It gives one warning, titled with the higher
    // threshold, and both are noted.
    WarnedMeter m(QStringLiteral("09:30:00"));
    m.run();
    QCOMPARE(m.warnings.size(), 1);
    QVERIFY(m.warnings.first().startsWith("90 %"));
    QCOMPARE(m.given(), QStringLiteral("80,90"));
}

void TestThresholdWarnings::aWarningIsNotedOnlyOnceShown()
{
    WarnedMeter m(QStringLiteral("08:30:00"));
    // From now on, warnings wait in waiting until the test calls their Shown.
    m.showAtOnce = false;
    m.run();
    QCOMPARE(m.warnings.size(), 1);
    // A meter stopped now would warn again at its start.
    QCOMPARE(m.given(), SettingsStore::ErrorText);
    // Not warned twice while the first is on its way.
    m.linkUp();
    // 400 s later the month is still past 80 % and still unnoted, yet no second warning comes.
    m.ticks(400);
    QCOMPARE(m.warnings.size(), 1);
    // Calling the held Shown notes 80.
    m.waiting.takeFirst()();
    QCOMPARE(m.given(), QStringLiteral("80"));

    // Shown only once the next period has begun: nothing is noted in it.
    m.set("Variables\\Total", "08:59:59");
    m.restart();
    m.linkUp();
    // Two ticks reach 09:00:01, past 90 %: a second warning, also held.
    m.ticks(2);
    QCOMPARE(m.warnings.size(), 2);
    // With the clock moved into April, the next tick rolls the period over and clears the note.
    m.clock.set(QDateTime(QDate(2004, 4, 1), QTime(0, 0, 5)));
    m.ticks(1);
    QCOMPARE(m.given(), SettingsStore::ErrorText);
    // The March warning shown only now notes nothing in April.
    m.waiting.takeFirst()();
    QCOMPARE(m.given(), SettingsStore::ErrorText);
}

void TestThresholdWarnings::theRolloverGivesThemAgain()
{
    WarnedMeter m(QStringLiteral("08:30:00"));
    // A 2 Go data package with 1,7 Go received, 85 %, adds a data warning to the hours' one.
    m.set("Options\\Forfait de données", "2000000000");
    m.set("Variables\\Total:reçus", "1700000000");
    m.run();
    QCOMPARE(m.warnings.size(), 2);
    QCOMPARE(m.get("Compte Rendu\\Seuils données"), QStringLiteral("80"));
    // Five seconds into April, the next tick rolls March over.
    m.clock.set(QDateTime(QDate(2004, 4, 1), QTime(0, 0, 5)));
    m.ticks(1);
    // March's total is kept under its year and month, and both notes are cleared.
    QCOMPARE(m.get("Compte Rendu\\2004\\3\\Total"), QStringLiteral("08:30:00"));
    QCOMPARE(m.given(), SettingsStore::ErrorText);
    QCOMPARE(m.get("Compte Rendu\\Seuils données"), SettingsStore::ErrorText);
    // A package of 0 and a reread of the options keep the data side quiet in April.
    m.set("Options\\Forfait de données", "0");
    m.meter.readOptions();
    // The list is cleared and then given an empty placeholder, so a size of 2 below means exactly
    // one new warning.
    m.warnings.clear();
    m.warnings << QString();
    // The new month reaches 80 % in its turn.
    m.set("Variables\\Total", "07:59:59");
    m.linkUp();
    m.ticks(2);
    QCOMPARE(m.warnings.size(), 2);
    // 2 h over the 30 days of April is 240 s, or 00:04:00 a day.
    QCOMPARE(m.warnings.last(), "80 % du forfait utilisé | Utilisé : 08:00:00 sur 10:00:00. Il reste 02:00:00 jusqu'au "
                                    + datetext::date(QDate(2004, 4, 30)) + ", soit 00:04:00 par jour.");
}

void TestThresholdWarnings::aMonthBelowAThresholdAgainMayBeWarnedAgain()
{
    // A larger package (the Options dialog's "OK") takes the month below 80 %;
    // back to the smaller one, the threshold is reached anew.
    WarnedMeter m(QStringLiteral("08:30:00"));
    m.run();
    m.set("Options\\Forfait", "20:00:00");
    // 08:30:00 of 20 h is 42.5 %, below 80; rereading the options drops the note of 80.
    m.controller.applyLanguageAndOptions();
    QCOMPARE(m.given(), SettingsStore::ErrorText);
    m.set("Options\\Forfait", "10:00:00");
    // Back at 10 h the month is at 85 % again and warns anew.
    m.controller.applyLanguageAndOptions();
    QCOMPARE(m.warnings.size(), 2);
    QCOMPARE(m.given(), QStringLiteral("80"));
}

void TestThresholdWarnings::whichThresholdsWarn_data()
{
    QTest::addColumn<QString>("package");
    QTest::addColumn<QString>("thresholds"); // "-": none stored
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("warned"); // the title's start, or empty
    QTest::addColumn<QString>("given");

    // With nothing stored, the thresholds are 80 and 90.
    QTest::addRow("default, below") << "10:00:00" << "-" << "07:59:59" << "" << SettingsStore::ErrorText;
    QTest::addRow("default, reached") << "10:00:00" << "-" << "08:00:00" << "80 %" << "80";
    // A package of 0 warns at no total.
    QTest::addRow("no package") << "00:00:00" << "-" << "50:00:00" << "" << SettingsStore::ErrorText;
    // An empty stored list means no thresholds at all, even at 95 %.
    QTest::addRow("none wanted") << "10:00:00" << "" << "09:30:00" << "" << SettingsStore::ErrorText;
    // A stored list replaces the defaults: 09:29:59 is below 95 %, and 80 gives nothing.
    QTest::addRow("one of the user's") << "10:00:00" << "95" << "09:29:59" << "" << SettingsStore::ErrorText;
    // An item that is not a number is skipped, and the rest still apply.
    QTest::addRow("a spoilt item is passed over") << "10:00:00" << "abc,85" << "08:40:00" << "85 %" << "85";
    // 100 in the list gives no threshold warning at 10 h of 10 h.
    QTest::addRow("100 is the alert's") << "10:00:00" << "100" << "10:00:00" << "" << SettingsStore::ErrorText;
    // 72 s of 1 h is exactly 2 %.
    QTest::addRow("share in whole seconds") << "01:00:00" << "2" << "00:01:12" << "2 %" << "2";
}

void TestThresholdWarnings::whichThresholdsWarn()
{
    QFETCH(QString, package);
    QFETCH(QString, thresholds);
    QFETCH(QString, total);
    QFETCH(QString, warned);

    WarnedMeter m(total, package);
    // "-" leaves Seuils unwritten, unlike an empty text, which stores an empty list.
    if (thresholds != QLatin1String("-"))
        m.set("Options\\Seuils", thresholds);
    m.run();
    if (warned.isEmpty()) {
        QCOMPARE(m.warnings, QStringList());
    } else {
        QCOMPARE(m.warnings.size(), 1);
        QVERIFY2(m.warnings.first().startsWith(warned), qPrintable(m.warnings.first()));
    }
    QTEST(m.given(), "given");
}

void TestThresholdWarnings::aStoreThatCannotBeReadWarnsLater()
{
    WarnedMeter m(QStringLiteral("08:30:00"));
    // With the name Seuils unreadable, run gives no warning and notes nothing.
    m.gate.unreadableName = "Seuils";
    m.run();
    QVERIFY(m.warnings.isEmpty());
    m.gate.unreadableName.clear();
    m.linkUp();
    // Once it reads again, the next tick gives the warning and notes it.
    m.ticks(1);
    QCOMPARE(m.warnings.size(), 1);
    QCOMPARE(m.given(), QStringLiteral("80"));
}

void TestThresholdWarnings::typedThresholds_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // empty with `refused`
    QTest::addColumn<bool>("refused");

    QTest::addRow("two") << "80,90" << "80,90" << false;
    // Blanks are trimmed, items sorted and repeats dropped.
    QTest::addRow("blanks, order and repeats") << " 90 , 80,80 " << "80,90" << false;
    // 1 and 99 are the bounds accepted.
    QTest::addRow("the lowest and highest") << "1,99" << "1,99" << false;
    // An empty text is accepted and stored as no thresholds.
    QTest::addRow("none") << "" << "" << false;
    // Refused: numbers outside 1 to 99, empty items, decimals, signs, other separators, percent
    // signs, hex and a lone comma.
    for (const char *text : {"0", "100", "80,,90", "8.5", "-5", "+5", "80;90", "80%", "abc", "0x10", ","})
        QTest::addRow("refused %s", text) << text << "" << true;
}

void TestThresholdWarnings::typedThresholds()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(bool, refused);

    // A zero total, so no warning comes into play.
    WarnedMeter m(QStringLiteral("00:00:00"));
    m.run();
    QString error;
    // setThresholds returns whether the text was taken.
    QCOMPARE(m.controller.warnings().setThresholds(typed, &error), !refused);
    if (refused) {
        // The error quotes the typed text between guillemets.
        QVERIFY2(error.contains(QStringLiteral("« ") + typed + QStringLiteral(" »")), qPrintable(error));
        // A refused text stores nothing and leaves the defaults 80 and 90 in force.
        QCOMPARE(m.get("Options\\Seuils"), SettingsStore::ErrorText);
        QCOMPARE(m.controller.warnings().thresholds(), QList<int>({80, 90}));
    } else {
        QCOMPARE(m.get("Options\\Seuils"), stored);
    }
}

void TestThresholdWarnings::aNewThresholdAlreadyReachedWarnsAtOnce()
{
    // 6 h of 10 h is 60 %, below the default 80.
    WarnedMeter m(QStringLiteral("06:00:00"));
    m.run();
    QVERIFY(m.warnings.isEmpty());
    QString error;
    // Accepting 50 and 75 warns at once for 50; 75 is not reached.
    QVERIFY(m.controller.warnings().setThresholds(QStringLiteral("50,75"), &error));
    QCOMPARE(m.warnings.size(), 1);
    QVERIFY(m.warnings.first().startsWith("50 %"));
}

QTEST_GUILESS_MAIN(TestThresholdWarnings)
#include "tst_thresholdwarnings.moc"

void TestThresholdWarnings::dataPackageWarns_data()
{
    QTest::addColumn<QString>("dataPackage");
    QTest::addColumn<QString>("counted");
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("givenBefore"); // "-": none stored
    QTest::addColumn<QString>("warned");      // "title | text", or empty
    QTest::addColumn<QString>("given");

    // The period ends on 31 March, 17 days counted from the 15th.
    const QString lastDay = datetext::date(QDate(2004, 3, 31));
    const QString none = SettingsStore::ErrorText;
    // Without a data package, 5 Go gives nothing.
    QTest::addRow("no data package") << "" << "" << "5000000000" << "0" << "-" << "" << none;
    // 1 599 999 999 of 2 000 000 000 bytes is one byte short of 80 %.
    QTest::addRow("below the thresholds") << "2000000000" << "" << "1000000000" << "599999999" << "-" << "" << none;
    // Received and sent add up to 1,6 Go. 400 Mo over 17 days is 23,5 Mo a day.
    QTest::addRow("received and sent reach 80 percent")
        << "2000000000" << "" << "1000000000" << "600000000" << "-"
        << "80 % du forfait de données utilisé | Données : 1,6 Go sur 2,0 Go. Il reste 400 Mo jusqu'au " + lastDay
               + ", soit 23,5 Mo par jour."
        << "80";
    // Counting received only, 1 Go is 50 %.
    QTest::addRow("received only stay below") << "2000000000" << "reçues" << "1000000000" << "600000000" << "-"
                                              << "" << none;
    // 1,8 Go received is 90 % and passes 80 too, so one warning notes both. 200 Mo over 17 days is
    // 11,8 Mo a day.
    QTest::addRow("received only reach 90 percent")
        << "2000000000" << "reçues" << "1800000000" << "900000000" << "-"
        << "90 % du forfait de données utilisé | Données : 1,8 Go sur 2,0 Go. Il reste 200 Mo jusqu'au " + lastDay
               + ", soit 11,8 Mo par jour."
        << "80,90";
    // At 100 % the title tells of the exhausted package and gives the period's end instead of a
    // daily share. 100 is noted along with 80 and 90.
    QTest::addRow("at the package")
        << "2000000000" << "" << "1500000000" << "500000000" << "-"
        << "Forfait de données épuisé | Données : 2,0 Go sur 2,0 Go. La période finit le " + lastDay + "."
        << "80,90,100";
    // With 80 and 90 already noted, only the end of the package warns.
    QTest::addRow("over, the thresholds already given")
        << "2000000000" << "" << "3000000000" << "0" << "80,90"
        << "Forfait de données épuisé | Données : 3,0 Go sur 2,0 Go. La période finit le " + lastDay + "."
        << "80,90,100";
    // With all three noted, nothing is given.
    QTest::addRow("over, all given") << "2000000000" << "" << "3000000000" << "0" << "80,90,100" << ""
                                     << "80,90,100";
    // A 4 Go package takes 1 Go to 25 %, below every threshold, so the earlier notes are dropped.
    QTest::addRow("fallen below again") << "4000000000" << "" << "1000000000" << "0" << "80,90,100" << "" << none;
}

// The data package warns at the thresholds of the hours and at its end, apart
// from them.
void TestThresholdWarnings::dataPackageWarns()
{
    QFETCH(QString, dataPackage);
    QFETCH(QString, counted);
    QFETCH(QString, received);
    QFETCH(QString, sent);
    QFETCH(QString, givenBefore);
    QFETCH(QString, warned);

    // Hours far from their own thresholds.
    WarnedMeter m(QStringLiteral("01:00:00"));
    m.set("Options\\Forfait de données", dataPackage);
    m.set("Options\\Données comptées", counted);
    m.set("Variables\\Total:reçus", received);
    m.set("Variables\\Total:envoyés", sent);
    if (givenBefore != QLatin1String("-"))
        m.set("Compte Rendu\\Seuils données", givenBefore);
    m.run();
    // At most one data warning per row; the hours, at 10 %, give none.
    QCOMPARE(m.warnings, warned.isEmpty() ? QStringList() : QStringList{warned});
    QTEST(m.get("Compte Rendu\\Seuils données"), "given");
    // The hours' note stays unwritten.
    QCOMPARE(m.given(), SettingsStore::ErrorText);
}

// Given once in the period: a restart does not warn again, the hours' own
// warnings keep theirs.
void TestThresholdWarnings::dataWarningsOncePerPeriod()
{
    WarnedMeter m(QStringLiteral("08:00:00"));
    m.set("Options\\Forfait de données", "2000000000");
    m.set("Variables\\Total:reçus", "1700000000");
    // 8 h of 10 h and 1,7 Go of 2 Go both reach 80 %. The hours' warning comes first, then the
    // data's, each with its own note.
    m.run();
    QCOMPARE(m.warnings.size(), 2);
    QVERIFY2(m.warnings.at(0).startsWith("80 % du forfait utilisé"), qPrintable(m.warnings.at(0)));
    QVERIFY2(m.warnings.at(1).startsWith("80 % du forfait de données utilisé"), qPrintable(m.warnings.at(1)));
    QCOMPARE(m.given(), QStringLiteral("80"));
    QCOMPARE(m.get("Compte Rendu\\Seuils données"), QStringLiteral("80"));
    m.restart();
    // Both notes keep the restart quiet.
    QCOMPARE(m.warnings.size(), 2);
}
