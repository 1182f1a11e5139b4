// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestSupport.h"

#include "records/YearChart.h"
#include "records/YearReport.h"
#include "tools/ReportFigures.h"

#include <QTest>

namespace {

// A meter whose period in progress is shown by the Connection Viewer, the chart
// and the report tool, each giving the month ("yyyy-MM") it shows it under.
struct Labels : ConsoleFixture {
    void at(const QDate &date)
    {
        clock.set(QDateTime(date, QTime(10, 0)));
        meter.dateCheck().checkDate();
    }
    static QString label(int year, int month) { return QDate(year, month, 1).toString("yyyy-MM"); }

    // The viewer names the running period last in the meter's year ("Avril",
    // or "Janvier 2005" in 2004).
    QString viewer()
    {
        const int year = clock.now().date().year();
        const QStringList lines = report.reportLines(QString::number(year), QStringLiteral("Année "));
        QString title;
        for (const QString &line : lines.mid(1)) {
            if (line.contains(" :"))
                title = line.section(" :", 0, 0).trimmed();
        }
        for (int month = 1; month <= 12; ++month) {
            if (title == monthName(month))
                return label(year, month);
            if (title.startsWith(monthName(month) + ' '))
                return label(title.section(' ', -1).toInt(), month);
        }
        return "none: " + title;
    }
    QString chart()
    {
        QStringList found;
        for (int year = clock.now().date().year(); year <= clock.now().date().year() + 1; ++year) {
            if (const int month = yearchart::read(t.store, year, clock.now().date()).runningMonth)
                found << label(year, month);
        }
        return found.join(',');
    }
    QString reportTool()
    {
        const QDate today = clock.now().date();
        QStringList found;
        for (const auto &row : reportfigures::months(t.store, reportfigures::defaultYear(t.store, today), today,
                                                             reportfigures::Reader::Scripts)
                                          .rows) {
            if (row.at(1).toString() == "running" && !found.contains(row.at(0).toString()))
                found << row.at(0).toString();
        }
        return found.join(',');
    }
    // Where the month total `figure` was archived.
    QString archivedAs(const QString &figure)
    {
        QStringList found;
        const int year = clock.now().date().year();
        for (int y = year - 1; y <= year; ++y) {
            for (int month = 1; month <= 12; ++month) {
                if (get(QStringLiteral("Compte Rendu\\%1\\%2\\Total").arg(y).arg(month)) == figure)
                    found << label(y, month);
            }
        }
        return found.join(',');
    }
    YearReport report{meter, t.dir.filePath(QStringLiteral("log.txt"))};
};

} // namespace

class TestPeriodLabels : public QObject {
    Q_OBJECT
private slots:
    void runningPeriodCarriesTheMonthItIsArchivedUnder_data();
    void runningPeriodCarriesTheMonthItIsArchivedUnder();
};

void TestPeriodLabels::runningPeriodCarriesTheMonthItIsArchivedUnder_data()
{
    QTest::addColumn<int>("resetDay");
    QTest::addColumn<int>("month");
    for (int day : {1, 15, 28}) {
        for (int month : {1, 3, 12})
            QTest::addRow("reset on day %d, in month %d", day, month) << day << month;
    }
}

// Before a reset and after it, the period in progress is shown under the month
// it is then archived under, by every reader.
void TestPeriodLabels::runningPeriodCarriesTheMonthItIsArchivedUnder()
{
    QFETCH(int, resetDay);
    QFETCH(int, month);
    const QDate reset(2004, month, resetDay);
    Labels l;
    l.set("Options\\Raz", QString::number(resetDay));
    if (resetDay != 1)
        l.set("Options\\Anniversaire", reset.toString(Qt::ISODate));
    l.set("Compte Rendu\\Date", reset.addDays(-1).toString(Qt::ISODate));
    l.clock.set(QDateTime(reset.addDays(-1), QTime(10, 0)));
    l.run();

    // Before the reset, then after it until the next one.
    const QDate resets[] = {reset, reset.addMonths(1)};
    const char *figures[] = {"01:00:00", "02:00:00"};
    for (int step = 0; step < 2; ++step) {
        l.set("Variables\\Total", figures[step]);
        l.meter.takeStoredCounters();
        const QString shown = l.viewer();
        QCOMPARE(l.chart(), shown);
        QCOMPARE(l.reportTool(), shown);
        l.at(resets[step].addDays(-1));
        QCOMPARE(l.viewer(), shown);
        l.at(resets[step]);
        QCOMPARE(l.archivedAs(figures[step]), shown);
    }
}

QTEST_GUILESS_MAIN(TestPeriodLabels)
#include "tst_periodlabels.moc"
