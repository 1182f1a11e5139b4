// SPDX-License-Identifier: GPL-3.0-or-later
#include "metering/DateText.h"
#include "records/YearChart.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// The figures of a chart as "user@month=value", one per month with a figure.
QStringList bars(const yearchart::Chart &chart)
{
    // Keeps one entry per nonzero value, sets in chart.users order and months 1 to 12. arg(double)
    // writes the shortest form, so 6.0 gives "6" and 1.5 gives "1.5".
    QStringList found;
    for (qsizetype set = 0; set < chart.users.size(); ++set) {
        for (int month = 1; month <= 12; ++month) {
            if (const double value = chart.values.at(set).at(month - 1); value != 0)
                found << QStringLiteral("%1@%2=%3").arg(chart.users.at(set)).arg(month).arg(value);
        }
    }
    return found;
}

// Both data functions share these columns, so checkChart can read any of their rows.
void addColumns()
{
    QTest::addColumn<QStringList>("stored"); // "path=text" below SOFTWARE\Dialmeter\ (slots alice, bob)
    QTest::addColumn<int>("year");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("runningMonth");
    QTest::addColumn<double>("package"); // 0: none
    QTest::addColumn<double>("largest");
}

// The chart of the row's year as the store gives it, in hours or gigabytes.
void checkChart(yearchart::Measure measure)
{
    QFETCH(QStringList, stored);
    QFETCH(int, year);
    QFETCH(QStringList, expected);
    QFETCH(int, runningMonth);
    QFETCH(double, package);
    QFETCH(double, largest);

    // Each row gets a fresh store. Slots 0, 1 and 2 name Total, alice and bob, and the row's own
    // values are written after them, so a row may add more slots.
    TempStore t;
    const QString product = QStringLiteral("SOFTWARE\\Dialmeter\\");
    for (const QString &value : QStringList{"User\\0=Total", "User\\1=alice", "User\\2=bob"} + stored) {
        // Splits at the first '=', so a path such as "Options\Données comptées" keeps everything
        // after that sign as its value.
        const qsizetype equals = value.indexOf(QLatin1Char('='));
        QVERIFY(t.store.write(SettingsStore::LocalMachine, product + value.left(equals), value.mid(equals + 1)));
    }
    // Today is fixed at 20 January 2004, so 2004 is the year in progress and January is its
    // running month.
    const yearchart::Chart chart = yearchart::read(t.store, year, QDate(2004, 1, 20), measure);
    QCOMPARE(chart.year, year);
    QCOMPARE(chart.measure, measure);
    QCOMPARE(bars(chart), expected);
    QCOMPARE(chart.runningMonth, runningMonth);
    // A chart with no package reads as 0 here.
    QCOMPARE(chart.package.value_or(0.0), package);
    QCOMPARE(chart.largest, largest);
    // Every set, whether a user's or Total's, must hold one value per month.
    QCOMPARE(chart.values.size(), chart.users.size());
    // Every set has a bar.
    for (const QString &user : chart.users)
        QVERIFY2(!expected.filter(QRegularExpression("^" + QRegularExpression::escape(user) + "@")).isEmpty(),
                 qPrintable(user));
    for (const QList<double> &set : chart.values)
        QCOMPARE(set.size(), 12);
}

} // namespace

class TestYearChart : public QObject {
    Q_OBJECT
private slots:
    void chartOfAYear_data();
    void chartOfAYear();
    void chartOfTheData_data();
    void chartOfTheData();
};

void TestYearChart::chartOfAYear_data()
{
    addColumns();

    // alice's 6 and bob's 4 stack to March's 10, so the stored Total is not drawn as a set. The
    // largest figure is that stacked 10.
    QTest::addRow("users stacked, their total left out")
        << QStringList{"Compte Rendu\\2003\\3\\Total=10:00:00", "Compte Rendu\\2003\\3\\alice=06:00:00",
                       "Compte Rendu\\2003\\3\\bob=04:00:00", "Compte Rendu\\2003\\4\\bob=01:30:00"}
        << 2003 << QStringList{"alice@3=6", "bob@3=4", "bob@4=1.5"} << 0 << 0.0 << 10.0;
    // December has only a Total, so it becomes a Total set of 0.5 hours. The largest figure is
    // alice's 2.
    QTest::addRow("a month known by its total alone")
        << QStringList{"Compte Rendu\\2003\\12\\Total=00:30:00", "Compte Rendu\\2003\\3\\alice=02:00:00"} << 2003
        << QStringList{"alice@3=2", "Total@12=0.5"} << 0 << 0.0 << 2.0;
    // The stored counters fill January 2004, and Variables\Total is again left out. The largest
    // figure is 4 + 2 = 6, and the 2003 archive is not read for 2004.
    QTest::addRow("the running period with its stored counters")
        << QStringList{"Variables\\Total=07:00:00", "Variables\\alice=04:00:00", "Variables\\bob=02:00:00",
                       "Compte Rendu\\2003\\3\\alice=09:00:00"}
        << 2004 << QStringList{"alice@1=4", "bob@1=2"} << 1 << 0.0 << 6.0;
    // For a past year the stored counters are not drawn, so only the archive counts.
    QTest::addRow("a past year has no running month")
        << QStringList{"Variables\\alice=04:00:00", "Compte Rendu\\2003\\3\\alice=09:00:00"} << 2003
        << QStringList{"alice@3=9"} << 0 << 0.0 << 9.0;
    // With the reset on the 15th and the next one due on 15 February, the running period is filed
    // under February.
    QTest::addRow("a reset day files the running period under the next reset's month")
        << QStringList{"Options\\Raz=15", "Options\\Anniversaire=2004-02-15", "Variables\\alice=03:00:00"}
        << 2004 << QStringList{"alice@2=3"} << 2 << 0.0 << 3.0;
    // The next reset date, 15 January, already lies before today, the 20th, so the period stays
    // under January.
    QTest::addRow("a reset passed before the meter saw it leaves the period in its month")
        << QStringList{"Options\\Raz=15", "Options\\Anniversaire=" + datetext::date(QDate(2004, 1, 15)),
                       "Variables\\alice=03:00:00"}
        << 2004 << QStringList{"alice@1=3"} << 1 << 0.0 << 3.0;
    // Unreadable times, an error text, an empty value and a package in words all give nothing. No
    // set is drawn and the largest figure is 0.
    QTest::addRow("damaged figures count as nothing")
        << QStringList{"Compte Rendu\\2003\\5\\Total=12:xx:00", "Compte Rendu\\2003\\5\\alice=Erreur",
                       "Compte Rendu\\2003\\5\\bob=abc", "Compte Rendu\\2003\\6\\bob=",
                       "Options\\Forfait=vingt heures"}
        << 2003 << QStringList{} << 0 << 0.0 << 0.0;
    // bob has zero in the archive and in the counters, so he gets no set.
    QTest::addRow("a user without time in the year has no set")
        << QStringList{"Compte Rendu\\2003\\3\\alice=01:00:00", "Compte Rendu\\2003\\3\\bob=00:00:00",
                       "Variables\\bob=00:00:00"}
        << 2003 << QStringList{"alice@3=1"} << 0 << 0.0 << 1.0;
    // A 20-hour package above alice's 5.25 raises the largest figure to 20.
    QTest::addRow("a package above every month")
        << QStringList{"Options\\Forfait=20:00:00", "Compte Rendu\\2003\\2\\alice=05:15:00"} << 2003
        << QStringList{"alice@2=5.25"} << 0 << 20.0 << 20.0;
    // A package of zero counts as none.
    QTest::addRow("no package")
        << QStringList{"Options\\Forfait=00:00:00", "Compte Rendu\\2003\\2\\alice=05:00:00"} << 2003
        << QStringList{"alice@2=5"} << 0 << 0.0 << 5.0;
    // Stored names match without regard to case: "Alice" reads alice's
    // figure, which must not be stacked twice.
    QTest::addRow("a slot differing only in case counted once")
        << QStringList{"User\\3=Alice", "Compte Rendu\\2003\\3\\alice=06:00:00"} << 2003
        << QStringList{"alice@3=6"} << 0 << 0.0 << 6.0;
}

void TestYearChart::chartOfAYear()
{
    checkChart(yearchart::Measure::Hours);
}

// The data: each figure's bytes in gigabytes (1 GB = 10^9 bytes), as the data
// package counts them, against it.
void TestYearChart::chartOfTheData_data()
{
    // Bytes are divided by 10^9. alice has 1.5 + 0.5 = 2 GB received and sent, and bob has 0.25
    // GB, so March stacks to 2.25.
    addColumns();
    const QStringList january{"Compte Rendu\\2003\\1\\alice=06:00:00",
                              "Compte Rendu\\2003\\1\\alice:reçus=1500000000",
                              "Compte Rendu\\2003\\1\\alice:envoyés=500000000",
                              "Compte Rendu\\2003\\1\\bob=01:00:00",
                              "Compte Rendu\\2003\\1\\bob:reçus=250000000"};
    QTest::addRow("received and sent, stacked by user")
        << january << 2003 << QStringList{"alice@1=2", "bob@1=0.25"} << 0 << 0.0 << 2.25;
    // Counting received bytes only gives alice 1.5 GB. The data package of 3·10^9 bytes is 3 GB,
    // above both users.
    QTest::addRow("received only, against the data package")
        << january + QStringList{"Options\\Données comptées=reçues", "Options\\Forfait de données=3000000000"}
        << 2003 << QStringList{"alice@1=1.5", "bob@1=0.25"} << 0 << 3.0 << 3.0;
    // An hours package alone leaves the data chart with no package.
    QTest::addRow("the hours' package is not the data's")
        << january + QStringList{"Options\\Forfait=20:00:00"} << 2003 << QStringList{"alice@1=2", "bob@1=0.25"} << 0
        << 0.0 << 2.25;
    // A month with hours but no byte counts draws nothing in data.
    QTest::addRow("a month archived before bytes were counted has none")
        << QStringList{"Compte Rendu\\2003\\2\\alice=05:00:00"} << 2003 << QStringList{} << 0 << 0.0 << 0.0;
    // bob's byte count and the package "2 Go" cannot be read, so bob has no set and there is no
    // package. alice's 4·10^9 bytes give 4 GB in January 2004.
    QTest::addRow("the running period's bytes, damaged ones as nothing")
        << QStringList{"Variables\\alice=01:00:00", "Variables\\alice:reçus=4000000000",
                       "Variables\\bob=01:00:00", "Variables\\bob:reçus=quatre", "Options\\Forfait de données=2 Go"}
        << 2004 << QStringList{"alice@1=4"} << 1 << 0.0 << 4.0;
}

void TestYearChart::chartOfTheData()
{
    checkChart(yearchart::Measure::Data);
}

QTEST_GUILESS_MAIN(TestYearChart)
#include "tst_yearchart.moc"
