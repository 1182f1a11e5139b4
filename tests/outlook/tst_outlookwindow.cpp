// SPDX-License-Identifier: GPL-3.0-or-later
#include "metering/DateText.h"
#include "outlook/OutlookWindow.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// A started meter with a package and a month counter on a given day, and its
// outlook window.
struct Outlook : ConsoleFixture {
    // Builds a meter scenario for one day: the clock is set first, the optional extra settings are
    // written, then the package, the total and the report date, so those three fixed keys win over
    // a duplicate in values. The window member is built before this body runs, so its sentences
    // are only filled in when it is shown.
    Outlook(const QString &total, const QString &package, const QDateTime &now,
            const QList<std::pair<QString, QString>> &values = {})
    {
        clock.set(now);
        // Extra settings are written in list order, so a later pair with the same path overwrites
        // an earlier one.
        for (const auto &[path, text] : values)
            set(path, text);
        set("Options\\Forfait", package);
        set("Variables\\Total", total);
        set("Compte Rendu\\Date", datetext::date(now.date()));
        // Only after every setting is in place does run() start the fixture's meter.
        run();
    }
    // Returns the five time sentences in a fixed order: period, used, left, pace, verdict. Tests
    // index into this list, so index 1 is always the used sentence.
    QStringList sentences() const
    {
        QStringList texts;
        // An empty expected string in a data row means that label shows no text.
        for (const QLabel *label : {window.periodSentence(), window.usedSentence(), window.leftSentence(),
                                    window.paceSentence(), window.verdictSentence()})
            texts << label->text();
        return texts;
    }
    // Returns the four data sentences: used, left, pace, verdict. The data column has no period
    // sentence of its own.
    QStringList dataSentences() const
    {
        QStringList texts;
        for (const QLabel *label : {window.dataUsedSentence(), window.dataLeftSentence(), window.dataPaceSentence(),
                                    window.dataVerdictSentence()})
            texts << label->text();
        return texts;
    }
    QProgressBar *bar() const { return window.shareBar(); }
    QLineEdit *field() const { return window.thresholdsField(); }

    // Built from the fixture's meter and the controller's warnings at construction, before the
    // constructor body sets the clock and settings.
    OutlookWindow window{meter, controller.warnings()};
};

// Formats a day of March 2004 as the window prints it. March has 31 days, so day(31) is the
// period's last day.
QString day(int d)
{
    return datetext::date(QDate(2004, 3, d));
}

// Midnight on 16 March: 15 whole days of the period are gone and 16 are left, counting today.
const QDateTime kMidMarch(QDate(2004, 3, 16), QTime(0, 0));

} // namespace

class TestOutlookWindow : public QObject {
    Q_OBJECT
private slots:
    void sentences_data();
    void sentences();
    void followsTheMeterWhileShown();
    void theLanguageFileGivesTheSentences();
    void thresholdsField();
    void dataColumn_data();
    void dataColumn();
    void dataPackageEntry_data();
    void dataPackageEntry();
    void theDataColumnLeavesTheDesignedControlsInPlace();
};

void TestOutlookWindow::sentences_data()
{
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("package");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QStringList>("expected");
    // The bar column holds the expected bar text, for example "25%". When the bar is shown, its
    // value is that number capped at 100, so "125%" gives a value of 100.
    QTest::addColumn<QString>("bar"); // empty: hidden

    const QString period16 = "Du " + day(1) + " au " + day(31) + " : 16 jour(s) restant(s), aujourd'hui compris.";
    // Worked case: 5 h over 15 days gone is 00:20:00 a day, and 31 days at that pace is 10:20:00.
    // Of 20 h this leaves 09:40:00. The 15 h still left, spread over 16 days, is 900/16 = 56.25
    // min, shown as 00:56:15.
    QTest::addRow("within the package")
        << "05:00:00" << "20:00:00" << kMidMarch
        << QStringList{period16, "Utilisé : 05:00:00 sur 20:00:00 (25 %).",
                       "Reste : 15:00:00, soit 00:56:15 par jour jusqu'à la fin de la période.",
                       "Moyenne : 00:20:00 par jour écoulé ; à ce rythme, 10:20:00 sur la période.",
                       "À ce rythme, le forfait suffit : il en resterait 09:40:00."}
        << "25%";
    // At 1 h a day the period reaches 31 h, which is 11 h over. The 20 h package is used up after
    // 20 days from 1 March 00:00, that is on 21 March around 00:00.
    QTest::addRow("over at this pace")
        << "15:00:00" << "20:00:00" << kMidMarch
        << QStringList{period16, "Utilisé : 15:00:00 sur 20:00:00 (75 %).",
                       "Reste : 05:00:00, soit 00:18:45 par jour jusqu'à la fin de la période.",
                       "Moyenne : 01:00:00 par jour écoulé ; à ce rythme, 31:00:00 sur la période.",
                       "À ce rythme, le forfait sera dépassé de 11:00:00 : il serait épuisé le " + day(21)
                           + " vers 00:00."}
        << "75%";
    // Once the total passes the package, the left sentence tells the excess instead. Here 25 h
    // over 15 days is 100 min (01:40:00) a day, 51:40:00 over 31 days, and 31:40:00 beyond 20 h.
    QTest::addRow("used up") << "25:00:00" << "20:00:00" << kMidMarch
                             << QStringList{period16, "Utilisé : 25:00:00 sur 20:00:00 (125 %).",
                                            "Le forfait est épuisé : 05:00:00 de plus.",
                                            "Moyenne : 01:40:00 par jour écoulé ; à ce rythme, 51:40:00 sur la période.",
                                            "À ce rythme, la période finira 31:40:00 au-delà du forfait."}
                             << "125%";
    // A package of 00:00:00 means no package. The left and verdict sentences are then empty and
    // the bar is hidden, but the average is still given.
    QTest::addRow("no package") << "05:00:00" << "00:00:00" << kMidMarch
                                << QStringList{period16, "Utilisé : 05:00:00, sans forfait.", "",
                                               "Moyenne : 00:20:00 par jour écoulé ; à ce rythme, 10:20:00 sur la "
                                               "période.",
                                               ""}
                                << "";
    // Only 30 minutes into the period, less than an hour has passed, so there is no pace and no
    // verdict. The share is 10/1200 of the package, and the 0 % shows the percentage is truncated.
    // The 1190 min left over 31 days is 38.39 min, shown as 00:38:23.
    QTest::addRow("first minutes of the period")
        << "00:10:00" << "20:00:00" << QDateTime(QDate(2004, 3, 1), QTime(0, 30))
        << QStringList{"Du " + day(1) + " au " + day(31) + " : 31 jour(s) restant(s), aujourd'hui compris.",
                       "Utilisé : 00:10:00 sur 20:00:00 (0 %).",
                       "Reste : 19:50:00, soit 00:38:23 par jour jusqu'à la fin de la période.",
                       "Moins d'une heure de la période est passée : pas encore de moyenne ni de prévision.", ""}
        << "0%";
}

void TestOutlookWindow::sentences()
{
    QFETCH(QString, total);
    QFETCH(QString, package);
    QFETCH(QDateTime, now);
    QFETCH(QString, bar);

    Outlook o(total, package, now);
    o.window.show();
    QTEST(o.sentences(), "expected");
    QCOMPARE(o.bar()->isVisibleTo(&o.window), !bar.isEmpty());
    if (!bar.isEmpty()) {
        QCOMPARE(o.bar()->text(), bar);
        // chopped(1) drops the trailing "%" before the number is compared with the bar's capped
        // value.
        QCOMPARE(o.bar()->value(), qMin(bar.chopped(1).toInt(), 100));
    }
}

void TestOutlookWindow::followsTheMeterWhileShown()
{
    Outlook o(QStringLiteral("05:00:00"), QStringLiteral("20:00:00"), kMidMarch);
    o.window.show();
    // Only the month counter changes here. The day total and user month are passed back unchanged.
    o.meter.setCounters(secondsOf("06:00:00"), o.meter.dayTotal(), o.meter.userMonth());
    QCOMPARE(o.sentences().at(1), QStringLiteral("Utilisé : 06:00:00 sur 20:00:00 (30 %)."));
    // OK hides the window. While hidden, it stops following the meter.
    o.window.okButton()->click();
    QVERIFY(o.window.isHidden());
    // Hidden, it is left as it was until shown again.
    o.meter.setCounters(secondsOf("07:00:00"), o.meter.dayTotal(), o.meter.userMonth());
    QCOMPARE(o.sentences().at(1), QStringLiteral("Utilisé : 06:00:00 sur 20:00:00 (30 %)."));
    o.window.show();
    // Showing the window again refreshes it: 7 h of 20 h is 35 %.
    QCOMPARE(o.sentences().at(1), QStringLiteral("Utilisé : 07:00:00 sur 20:00:00 (35 %)."));
}

void TestOutlookWindow::theLanguageFileGivesTheSentences()
{
    QFile english(QStringLiteral(DIALMETER_LANG_DIR "/English.lang"));
    QVERIFY(english.open(QIODevice::ReadOnly));
    Outlook o(QStringLiteral("15:00:00"), QStringLiteral("20:00:00"), kMidMarch);
    // The bundled English file is copied into the fixture's own directory, because the language
    // list is read from there.
    writeLanguageFile(o.t.dir.path(), QStringLiteral("English"), english.readAll());
    QVERIFY(o.language.select(QStringLiteral("English")));
    // Applying the language re-texts the window, including its title, which keeps two leading
    // spaces.
    o.language.apply({&o.window});
    o.window.show();
    QCOMPARE(o.window.windowTitle(), QStringLiteral("  Period outlook"));
    // The same numbers as the "over at this pace" row, so only the wording and number formats
    // differ, for example "75%" against "75 %".
    QCOMPARE(o.sentences(),
             QStringList({"From " + day(1) + " to " + day(31) + ": 16 day(s) left, today included.",
                          "Used: 15:00:00 of 20:00:00 (75%).",
                          "Left: 05:00:00, that is 00:18:45 a day until the end of the period.",
                          "Average: 01:00:00 per day gone by; at this pace, 31:00:00 for the period.",
                          "At this pace the package will be exceeded by 11:00:00: it would run out on " + day(21)
                              + " around 00:00."}));
}

void TestOutlookWindow::thresholdsField()
{
    Outlook o(QStringLiteral("05:00:00"), QStringLiteral("20:00:00"), kMidMarch);
    QSignalSpy refused(&o.window, &OutlookWindow::refused);
    o.window.show();
    // With no thresholds stored, the field shows "80,90".
    QCOMPARE(o.field()->text(), QStringLiteral("80,90"));

    // Spaces are trimmed, the values sorted and the duplicate 70 dropped, so " 95, 70,70" is
    // stored and shown back as "70,95". Return applies the field just as the apply button does.
    o.field()->setText(QStringLiteral(" 95, 70,70"));
    QTest::keyClick(o.field(), Qt::Key_Return);
    QCOMPARE(o.get("Options\\Seuils"), QStringLiteral("70,95"));
    QCOMPARE(o.field()->text(), QStringLiteral("70,95"));

    // This list is refused. The refused signal quotes the typed text, the stored value stays
    // "70,95", and the field keeps what was typed so it can be corrected.
    o.field()->setText(QStringLiteral("70,120"));
    o.window.applyButton()->click();
    QCOMPARE(refused.size(), 1);
    QVERIFY(refused.first().first().toString().contains(QStringLiteral("« 70,120 »")));
    QCOMPARE(o.get("Options\\Seuils"), QStringLiteral("70,95"));
    QCOMPARE(o.field()->text(), QStringLiteral("70,120"));
}

// The data package's column beside the time's, on 16 March at midnight
// (15 days of 31 gone, 16 left).
void TestOutlookWindow::dataColumn_data()
{
    QTest::addColumn<QString>("dataPackage");
    QTest::addColumn<QString>("counted");
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("bar"); // empty: hidden

    // Sizes are decimal bytes shown with a French comma. 1e9 received plus 5e8 sent is 1,5 Go.
    // Over 15 days that is 100 Mo a day, and 3,1 Go over 31 days.
    QTest::addRow("no package") << "" << "" << "1000000000" << "500000000"
                                << QStringList{"Données : 1,5 Go, sans forfait de données.", "",
                                               "Moyenne : 100 Mo par jour écoulé ; à ce rythme, 3,1 Go sur la "
                                               "période.",
                                               ""}
                                << "";
    // A share of 1.5/4 = 37.5 % is shown as 37 %. The 2,5 Go left over 16 days is 156 Mo a day,
    // and 4,0 − 3,1 = 900 Mo would remain.
    QTest::addRow("under") << "4000000000" << "" << "1000000000" << "500000000"
                           << QStringList{"Données : 1,5 Go sur 4,0 Go (37 %).",
                                          "Reste : 2,5 Go, soit 156 Mo par jour jusqu'à la fin de la période.",
                                          "Moyenne : 100 Mo par jour écoulé ; à ce rythme, 3,1 Go sur la période.",
                                          "À ce rythme, le forfait suffit : il en resterait 900 Mo."}
                           << "37%";
    // At exactly the package, the left sentence already says used up, with 0 o more. The pace
    // overshoot is 3,1 − 1,5 = 1,6 Go.
    QTest::addRow("at") << "1500000000" << "" << "1000000000" << "500000000"
                        << QStringList{"Données : 1,5 Go sur 1,5 Go (100 %).", "Le forfait est épuisé : 0 o de plus.",
                                       "Moyenne : 100 Mo par jour écoulé ; à ce rythme, 3,1 Go sur la période.",
                                       "À ce rythme, la période finira 1,6 Go au-delà du forfait."}
                        << "100%";
    QTest::addRow("over") << "1000000000" << "" << "1000000000" << "500000000"
                          << QStringList{"Données : 1,5 Go sur 1,0 Go (150 %).",
                                         "Le forfait est épuisé : 500 Mo de plus.",
                                         "Moyenne : 100 Mo par jour écoulé ; à ce rythme, 3,1 Go sur la période.",
                                         "À ce rythme, la période finira 2,1 Go au-delà du forfait."}
                          << "150%";
    // With only received bytes counted, 1,0 Go of 1,5 Go is 66 %, truncated from 66.7. At 66,7 Mo
    // a day the package lasts 22.5 days, so it runs out on 23 March around 12:00. The period would
    // end at 2,07 Go, which is 567 Mo over.
    QTest::addRow("received only") << "1500000000" << "reçues" << "1000000000" << "500000000"
                                   << QStringList{"Données : 1,0 Go sur 1,5 Go (66 %).",
                                                  "Reste : 500 Mo, soit 31,3 Mo par jour jusqu'à la fin de la période.",
                                                  "Moyenne : 66,7 Mo par jour écoulé ; à ce rythme, 2,1 Go sur la "
                                                  "période.",
                                                  "À ce rythme, le forfait sera dépassé de 567 Mo : il serait épuisé "
                                                  "le " + day(23) + " vers 12:00."}
                                   << "66%";
}

void TestOutlookWindow::dataColumn()
{
    QFETCH(QString, dataPackage);
    QFETCH(QString, counted);
    QFETCH(QString, received);
    QFETCH(QString, sent);
    QFETCH(QString, bar);

    // The time settings are the same in every row, so the last check can confirm the data settings
    // leave the time column alone.
    Outlook o(QStringLiteral("05:00:00"), QStringLiteral("20:00:00"), kMidMarch,
              {{"Options\\Forfait de données", dataPackage},
               {"Options\\Données comptées", counted},
               {"Variables\\Total:reçus", received},
               {"Variables\\Total:envoyés", sent}});
    o.window.show();
    QTEST(o.dataSentences(), "expected");
    QCOMPARE(o.window.dataShareBar()->isVisibleTo(&o.window), !bar.isEmpty());
    if (!bar.isEmpty())
        QCOMPARE(o.window.dataShareBar()->text(), bar);
    // The time's column is the time's.
    QCOMPARE(o.sentences().at(1), QStringLiteral("Utilisé : 05:00:00 sur 20:00:00 (25 %)."));
}

void TestOutlookWindow::dataPackageEntry_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("receivedOnly");
    // "refused" is a marker rather than a value. For that row the previously stored 7000000000
    // must stay.
    QTest::addColumn<QString>("stored");  // the package stored; "refused": the stored one stays
    QTest::addColumn<QString>("counted"); // what is stored for what it counts
    QTest::addColumn<QString>("shown");   // the field afterwards

    QTest::addRow("gigabytes") << "2 Go" << false << "2000000000" << "" << "2 Go";
    QTest::addRow("decimal point, English unit") << "1.5gb" << false << "1500000000" << "" << "1,5 Go";
    QTest::addRow("megabytes, received only") << "500 Mo" << true << "500000000" << "reçues" << "500 Mo";
    QTest::addRow("none") << "" << false << "0" << "" << "";
    QTest::addRow("refused") << "2 heures" << false << "refused" << "" << "2 heures";
}

// "Forfait de données": typed, applied by its button or Return, stored for the
// meter, and shown back exactly.
void TestOutlookWindow::dataPackageEntry()
{
    QFETCH(QString, typed);
    QFETCH(bool, receivedOnly);
    QFETCH(QString, stored);
    QFETCH(QString, shown);

    // The starting state is a stored 7000000000-byte package and no "Données comptées" setting, so
    // each row shows its change against it.
    Outlook o(QStringLiteral("05:00:00"), QStringLiteral("20:00:00"), kMidMarch,
              {{"Options\\Forfait de données", "7000000000"}, {"Variables\\Total:reçus", "1000000000"}});
    QSignalSpy refused(&o.window, &OutlookWindow::refused);
    o.window.show();
    // The stored byte count is shown back in the largest whole unit: 7000000000 is "7 Go".
    QCOMPARE(o.window.dataPackageField()->text(), QStringLiteral("7 Go"));
    // With nothing stored for what is counted, received and sent is the checked option.
    QVERIFY(o.window.receivedAndSentOption()->isChecked());

    o.window.dataPackageField()->setText(typed);
    (receivedOnly ? o.window.receivedOnlyOption() : o.window.receivedAndSentOption())->setChecked(true);
    QTest::keyClick(o.window.dataPackageField(), Qt::Key_Return);
    QCOMPARE(o.window.dataPackageField()->text(), shown);
    // A text that is not a size, such as "2 heures", is refused. The stored package and the
    // meter's package both stay at 7 Go, and the field keeps the typed text.
    if (stored == QLatin1String("refused")) {
        QCOMPARE(refused.size(), 1);
        QVERIFY(refused.first().first().toString().contains(QStringLiteral("« 2 heures »")));
        QCOMPARE(o.get("Options\\Forfait de données"), QStringLiteral("7000000000"));
        QCOMPARE(o.meter.dataPackage(), qint64(7'000'000'000));
        return;
    }
    QCOMPARE(refused.size(), 0);
    // An empty entry stores "0", which means no package, and the field is then left empty.
    QCOMPARE(o.get("Options\\Forfait de données"), stored);
    QCOMPARE(o.meter.dataPackage(), stored.toLongLong());
    QCOMPARE(o.meter.dataReceivedOnly(), receivedOnly);
    // SettingsStore::ErrorText is removed from what get returns, so an empty value in the counted
    // column can match it.
    QTEST(o.get("Options\\Données comptées").replace(SettingsStore::ErrorText, QString()), "counted");
    // The column follows at once.
    QVERIFY2(o.window.dataUsedSentence()->text().startsWith(stored == "0" ? "Données : 1,0 Go, sans" : "Données : 1,0 Go sur"),
             qPrintable(o.window.dataUsedSentence()->text()));
}

// The data column and its entry are added beside the designed controls, which
// keep their places.
void TestOutlookWindow::theDataColumnLeavesTheDesignedControlsInPlace()
{
    Outlook o(QStringLiteral("05:00:00"), QStringLiteral("20:00:00"), kMidMarch);
    o.window.show();
    // The designed controls must fit inside 440 by 284 pixels at the window's origin.
    // QRect::right() of this area is 439.
    const QRect designedArea(0, 0, 440, 284);
    // Each widget's rectangle is mapped into window coordinates, and its object name is printed
    // when a check fails.
    for (QWidget *designed : std::initializer_list<QWidget *>{o.window.periodSentence(), o.window.usedSentence(), o.window.shareBar(),
                              o.window.leftSentence(), o.window.paceSentence(), o.window.verdictSentence(),
                              o.window.thresholdsField(), o.window.applyButton(), o.window.okButton()})
        QVERIFY2(designedArea.contains(QRect(designed->mapTo(&o.window, QPoint()), designed->size())),
                 qPrintable(designed->objectName()));
    // Every added data widget must start at x ≥ 439, to the right of the designed area, so it
    // never covers a designed control.
    for (QWidget *added : std::initializer_list<QWidget *>{o.window.dataUsedSentence(), o.window.dataShareBar(), o.window.dataLeftSentence(),
                           o.window.dataPaceSentence(), o.window.dataVerdictSentence(), o.window.dataPackageField(),
                           o.window.receivedAndSentOption(), o.window.receivedOnlyOption(),
                           o.window.dataApplyButton()})
        QVERIFY2(added->mapTo(&o.window, QPoint()).x() >= designedArea.right(), qPrintable(added->objectName()));
}

QTEST_MAIN(TestOutlookWindow)
#include "tst_outlookwindow.moc"
