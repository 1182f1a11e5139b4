// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestSupport.h"

#include "app/EntryProcedure.h"
#include "metering/DateText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <map>

namespace {
// Shorthand for the local-machine hive, the only one storedValues lists.
constexpr int HKLM = SettingsStore::LocalMachine;

// Each value below SOFTWARE\Dialmeter, keyed "key\name". The map sorts its keys, so the comparison
// with an expected map does not depend on the order the backend lists them in.
std::map<QString, QString> storedValues(StoreBackend &backend)
{
    std::map<QString, QString> values;
    for (const auto &v : backend.list(HKLM, "SOFTWARE\\Dialmeter"))
        values[QString::fromStdString(v.key + "\\" + v.name)] = QString::fromStdString(v.text);
    return values;
}

using Start = ConsoleFixture;

} // namespace

// Each test sets values in a fresh store through the Start fixture, runs the start, and checks the
// store, the fixture's view, the meter or the journal.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void emptyStoreGetsExactlyTheDefaults();
    void wideScreenKeepsItsWidth();
    void userSlots_data();
    void userSlots();
    void firstStartMarker_data();
    void firstStartMarker();
    void oldWindowsFlag_data();
    void oldWindowsFlag();
    void badCountersCountFromZeroAndAreRepaired_data();
    void badCountersCountFromZeroAndAreRepaired();
    void packageCheckAtLoad_data();
    void packageCheckAtLoad();
    void hiddenStartAndUnreadablePosition();
    void percentBar_data();
    void percentBar();
    void shutdownSavesOnceAndOnlyAfterLoad();
    void languageChosenAtStart_data();
    void languageChosenAtStart();
};

// With nothing stored, the start must write this exact set of values: any extra key written, or
// any missing one, fails the comparison.
void TestStartup::emptyStoreGetsExactlyTheDefaults()
{
    Start s;
    const auto outcome = s.run();

    const std::map<QString, QString> expected{
        {"SOFTWARE\\Dialmeter\\User\\0", "Total"},
        {"SOFTWARE\\Dialmeter\\User\\1", "alice"},
        {"SOFTWARE\\Dialmeter\\Options\\OldHideWay", "True"},
        {"SOFTWARE\\Dialmeter\\Options\\Caché", "False"},
        {"SOFTWARE\\Dialmeter\\Options\\X", "15600"},
        {"SOFTWARE\\Dialmeter\\Options\\Y", "400"},
        {"SOFTWARE\\Dialmeter\\Options\\Ancrage", "1"},
        {"SOFTWARE\\Dialmeter\\Options\\Forfait", "00:00:00"},
        {"SOFTWARE\\Dialmeter\\Variables\\Total", "00:00:00"},
        {"SOFTWARE\\Dialmeter\\Variables\\Jour", "00:00:00"},
        {"SOFTWARE\\Dialmeter\\Variables\\alice", "00:00:00"},
        {"SOFTWARE\\Dialmeter\\Variables\\Total:reçus", "0"},
        {"SOFTWARE\\Dialmeter\\Variables\\Total:envoyés", "0"},
        {"SOFTWARE\\Dialmeter\\Variables\\Jour:reçus", "0"},
        {"SOFTWARE\\Dialmeter\\Variables\\Jour:envoyés", "0"},
        {"SOFTWARE\\Dialmeter\\Variables\\alice:reçus", "0"},
        {"SOFTWARE\\Dialmeter\\Variables\\alice:envoyés", "0"},
        {"SOFTWARE\\Dialmeter\\Compte Rendu\\Date", datetext::storedDate(QDate(2004, 3, 15))},
    };
    QCOMPARE(storedValues(s.t.backend), expected);

    QCOMPARE(outcome.userName, QStringLiteral("alice"));
    QVERIFY(!outcome.firstStart);
    QVERIFY(!outcome.oldWindows);
    QCOMPARE(s.view.left, qint64(15600));
    QCOMPARE(s.view.top, qint64(400));
    QCOMPARE(s.view.counters, QStringList({"00:00:00", "00:00:00", "00:00:00"}));
    QCOMPARE(s.view.userHeading, QStringLiteral("alice :"));
    QVERIFY(!s.view.offersShow);
    QVERIFY(!s.view.indicatorShown);
    QVERIFY(!s.meter.linkUp());
    QVERIFY(s.meter.alertArmed());
    QCOMPARE(durationText(s.meter.packageTime()), QStringLiteral("00:00:00"));

    // The journal is named after the year of the fixture clock's date, 2004 here, and the start
    // creates it empty.
    const QFileInfo journal(s.journal.currentFile());
    QCOMPARE(journal.fileName(), QStringLiteral("2004.txt"));
    QVERIFY(journal.exists());
    QCOMPARE(journal.size(), qint64(0));
}

void TestStartup::wideScreenKeepsItsWidth()
{
    // 3840 pixels are 57600 twips: more than a 16-bit number holds.
    Start s;
    // The stored X comes out 3600 twips short of the width passed: 57600 − 3600 = 54000. That is
    // still above 32767, so a signed 16-bit value would wrap it.
    s.run(3840 * 15);
    QCOMPARE(s.get("Options\\X"), QStringLiteral("54000"));
    QCOMPARE(s.view.left, qint64(54000));
}

void TestStartup::userSlots_data()
{
    QTest::addColumn<QStringList>("slotsBefore");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("slotsAfter");

    // Slot 0 always holds "Total", and a new user takes the first index after the last filled
    // slot.
    QTest::addRow("second user takes the next slot") << QStringList{"Total", "alice"} << "bob"
                                                     << QStringList{"Total", "alice", "bob"};
    QTest::addRow("known user in a later slot") << QStringList{"Total", "alice", "bob"} << "bob"
                                                << QStringList{"Total", "alice", "bob"};
    QTest::addRow("a user named Total matches slot 0") << QStringList{"Total", "alice"} << "Total"
                                                       << QStringList{"Total", "alice"};
    // "Alice" matches the stored "alice", and the slot keeps its stored spelling.
    QTest::addRow("names match without regard to case") << QStringList{"Total", "alice"} << "Alice"
                                                        << QStringList{"Total", "alice"};
    QTest::addRow("missing slot 0 is recreated first") << QStringList{} << "alice" << QStringList{"Total", "alice"};
}

void TestStartup::userSlots()
{
    QFETCH(QStringList, slotsBefore);
    QFETCH(QString, user);
    QFETCH(QStringList, slotsAfter);

    Start s(user);
    for (int i = 0; i < slotsBefore.size(); ++i)
        s.set("User\\" + QString::number(i), slotsBefore.at(i));
    s.run();

    QStringList stored;
    // Slots are read from 0 until the first missing one, which get() reports as "Erreur". A gap in
    // the numbering would end the list there.
    for (int i = 0; s.get("User\\" + QString::number(i)) != "Erreur"; ++i)
        stored << s.get("User\\" + QString::number(i));
    QCOMPARE(stored, slotsAfter);
}

// Only the exact text "1" marks a first start. "0", another word, or no value at all do not.
void TestStartup::firstStartMarker_data()
{
    QTest::addColumn<QString>("marker");
    QTest::addColumn<bool>("firstStart");
    QTest::addRow("1") << "1" << true;
    QTest::addRow("0") << "0" << false;
    QTest::addRow("missing") << QString() << false;
    QTest::addRow("other text") << "oui" << false;
}

void TestStartup::firstStartMarker()
{
    QFETCH(QString, marker);
    QFETCH(bool, firstStart);
    Start s;
    // A null marker stands for "no value stored", as distinct from an empty one.
    if (!marker.isNull())
        s.set("Options\\FirstBoot", marker);
    QCOMPARE(s.run().firstStart, firstStart);
    // Only the Options dialog's confirmation changes the marker.
    QCOMPARE(s.get("Options\\FirstBoot"), marker.isNull() ? QStringLiteral("Erreur") : marker);
}

// Only major version 4 sets the flag; 0 is the identity of a system that is not Windows.
void TestStartup::oldWindowsFlag_data()
{
    QTest::addColumn<int>("majorVersion");
    QTest::addColumn<bool>("oldWindows");
    QTest::addRow("not Windows") << 0 << false;
    QTest::addRow("major version 4") << 4 << true;
    QTest::addRow("major version 5") << 5 << false;
}

void TestStartup::oldWindowsFlag()
{
    QFETCH(int, majorVersion);
    QFETCH(bool, oldWindows);
    Start s;
    s.identity.majorVersion = majorVersion;
    QCOMPARE(s.run().oldWindows, oldWindows);
}

// Each unreadable counter loads as zero and is written back as zero. "99999:00:00" is refused for
// its hours, while "123:04:05", past 99 hours, is kept.
void TestStartup::badCountersCountFromZeroAndAreRepaired_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("loaded");
    QTest::addRow("fallback word") << "Erreur" << "00:00:00";
    QTest::addRow("empty") << "" << "00:00:00";
    QTest::addRow("hand-written garbage") << "deux heures" << "00:00:00";
    QTest::addRow("hours out of range") << "99999:00:00" << "00:00:00";
    QTest::addRow("a real counter stays") << "123:04:05" << "123:04:05";
}

void TestStartup::badCountersCountFromZeroAndAreRepaired()
{
    QFETCH(QString, stored);
    QFETCH(QString, loaded);
    Start s;
    // The same text goes into the three time counters and the package length, so each must be
    // repaired on its own.
    for (const char *path : {"Variables\\Total", "Variables\\Jour", "Variables\\alice", "Options\\Forfait"})
        s.set(path, stored);
    s.run();
    QCOMPARE(s.view.counters, QStringList({loaded, loaded, loaded}));
    QCOMPARE(durationText(s.meter.packageTime()), loaded);
    for (const char *path : {"Variables\\Total", "Variables\\Jour", "Variables\\alice", "Options\\Forfait"})
        QCOMPARE(s.get(path), loaded);
}

// The indicator shows only when the month's total is strictly above a package that is not zero,
// whatever the alarm setting.
void TestStartup::packageCheckAtLoad_data()
{
    QTest::addColumn<QString>("package");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("alarm");
    QTest::addColumn<bool>("newMonth"); // the last start was in the month before
    QTest::addColumn<bool>("indicator");

    QTest::addRow("over the package") << "10:00:00" << "10:00:01" << "1" << false << true;
    QTest::addRow("over, alarm off") << "10:00:00" << "11:00:00" << "0" << false << true;
    QTest::addRow("exactly the package") << "10:00:00" << "10:00:00" << "1" << false << false;
    QTest::addRow("under the package") << "10:00:00" << "09:59:59" << "1" << false << false;
    QTest::addRow("no package") << "00:00:00" << "500:00:00" << "1" << false << false;
    QTest::addRow("over last month, cleared at this start") << "10:00:00" << "11:00:00" << "1" << true << false;
}

void TestStartup::packageCheckAtLoad()
{
    QFETCH(QString, package);
    QFETCH(QString, month);
    QFETCH(QString, alarm);
    QFETCH(bool, newMonth);
    QFETCH(bool, indicator);
    Start s;
    s.set("Options\\Forfait", package);
    s.set("Variables\\Total", month);
    s.set("Options\\Alarm", alarm);
    if (newMonth)
        s.set("Compte Rendu\\Date", datetext::date(s.clock.now().date().addMonths(-1)));
    s.run();
    QCOMPARE(s.view.indicatorShown, indicator);
    // The alert is not armed yet while the console loads: it waits for a connection.
    QCOMPARE(s.view.alertsOpened, 0);
}

void TestStartup::hiddenStartAndUnreadablePosition()
{
    Start s;
    // Upper-case "TRUE" still counts as hidden.
    s.set("Options\\Caché", "TRUE");
    s.set("Options\\X", "far left");
    s.set("Options\\Y", "1.5e3");
    s.run();
    QCOMPARE(s.view.offersShow, std::optional<bool>(true));
    QVERIFY(s.core.hidden());
    // X is unreadable and falls back to 15600, then the hidden start slides it 3375 twips further.
    // Y "1.5e3" is read as 1500.
    QCOMPARE(s.view.left, qint64(15600 + 3375)); // slid away from the default place
    QCOMPARE(s.view.top, qint64(1500));

    Start shown;
    shown.set("Options\\X", "far left");
    shown.set("Options\\Y", "");
    shown.run();
    QCOMPARE(shown.view.left, qint64(15600));
    QCOMPARE(shown.view.top, qint64(400));
    // Unlike a bad counter, an unreadable position is left in the store as it was.
    QCOMPARE(shown.get("Options\\X"), QStringLiteral("far left"));
}

void TestStartup::percentBar_data()
{
    QTest::addColumn<QString>("percentBar");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("caption");

    // The rows agree with whole-second ratios rounded down: width = 33 × user ÷ month, caption =
    // 100 × user ÷ month. For 29 s of 100 s, 957 ÷ 100 gives 9 and 2900 ÷ 100 gives 29%; for 1 s
    // of 3 s, 33 ÷ 3 gives 11 and 100 ÷ 3 gives 33%.
    QTest::addRow("a quarter") << "1" << "10:00:00" << "02:30:00" << true << 8 << "25%";
    QTest::addRow("all of it") << "1" << "10:00:00" << "10:00:00" << true << 33 << "100%";
    QTest::addRow("more than the month") << "1" << "01:00:00" << "02:00:00" << true << 66 << "200%";
    // Whole seconds: no floating-point figure a point low.
    QTest::addRow("72 s of an hour") << "1" << "01:00:00" << "00:01:12" << true << 0 << "2%";
    QTest::addRow("29 s of 100 s") << "1" << "00:01:40" << "00:00:29" << true << 9 << "29%";
    QTest::addRow("a third") << "1" << "00:00:03" << "00:00:01" << true << 11 << "33%";
    // A zero month gives no ratio: the bar stays visible but the rows expect width −1 and an empty
    // caption, as when the bar is off.
    QTest::addRow("empty month keeps the bar") << "1" << "00:00:00" << "00:00:00" << true << -1 << "";
    QTest::addRow("bar off") << "0" << "10:00:00" << "02:30:00" << false << -1 << "";
}

void TestStartup::percentBar()
{
    QFETCH(QString, percentBar);
    QFETCH(QString, month);
    QFETCH(QString, user);
    QFETCH(bool, visible);
    QFETCH(int, width);
    QFETCH(QString, caption);
    Start s;
    s.set("Options\\Pourcent", percentBar);
    s.set("Variables\\Total", month);
    s.set("Variables\\alice", user);
    s.run();
    QCOMPARE(s.view.barVisible, visible);
    QCOMPARE(s.view.barWidth, width);
    QCOMPARE(s.view.barCaption, caption);
}

void TestStartup::shutdownSavesOnceAndOnlyAfterLoad()
{
    Start notLoaded;
    notLoaded.set("Variables\\Total", "05:00:00");
    // This fixture was never run, so the shutdown must leave the stored total as it was.
    notLoaded.controller.shutdown();
    QCOMPARE(notLoaded.get("Variables\\Total"), QStringLiteral("05:00:00"));

    Start s;
    s.set("Variables\\Total", "05:00:00");
    s.set("Options\\Caché", "True");
    s.run();
    // The counters in memory are given in the order total, day, user, and the checks below read
    // them back in that order.
    s.meter.setCounters(secondsOf("05:10:00"), secondsOf("00:10:00"), secondsOf("01:10:00"));
    s.controller.shutdown();
    QCOMPARE(s.get("Variables\\Total"), QStringLiteral("05:10:00"));
    QCOMPARE(s.get("Variables\\Jour"), QStringLiteral("00:10:00"));
    QCOMPARE(s.get("Variables\\alice"), QStringLiteral("01:10:00"));
    // The hidden option stored before the start comes through the shutdown unchanged.
    QCOMPARE(s.get("Options\\Caché"), QStringLiteral("True"));

    // Signal, log-out and the end of the event loop may all ask: the first one saves.
    s.set("Variables\\Total", "00:00:00");
    // A second shutdown writes nothing: the zero written just before it stays.
    s.controller.shutdown();
    QCOMPARE(s.get("Variables\\Total"), QStringLiteral("00:00:00"));
}

void TestStartup::languageChosenAtStart_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("selected");
    // With nothing stored, French is chosen.
    QTest::addRow("none stored: French") << QString() << "Français";
    QTest::addRow("English") << "English" << "English";
    QTest::addRow("no such file: French") << "Klingon" << "Français";
    // A stored value with a path part is not followed, and French is chosen.
    QTest::addRow("a path: French") << "../Français" << "Français";
}

void TestStartup::languageChosenAtStart()
{
    QFETCH(QString, stored);
    QFETCH(QString, selected);
    Start s;
    QVERIFY(QDir(s.t.dir.path()).mkpath("lang"));
    for (const char *name : {"Français", "English"}) {
        QFile file(s.t.dir.filePath(QStringLiteral("lang/%1.lang").arg(name)));
        // Empty language files are enough here: the choice rests on a file with that name
        // existing.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    if (!stored.isNull())
        s.set("Options\\Langage", stored);
    s.run();
    // completeBaseName strips ".lang", leaving the language name the rows compare.
    QCOMPARE(QFileInfo(s.language.languageFile()).completeBaseName(), selected);
}

// The startup runs with no GUI application, against the fixture's view.
QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
