// SPDX-License-Identifier: GPL-3.0-or-later
#include "YearReport.h"

#include "PrintLine.h"
#include "YearFigures.h"
#include "metering/DurationText.h"
#include "metering/Meter.h"
#include "metering/ResetRule.h"
#include "system/Clock.h"
#include "system/DataFile.h"
#include "system/DataFolder.h"
#include "store/Schema.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>

QString monthName(int month)
{
    const QString name = QLocale::system().standaloneMonthName(month, QLocale::LongFormat).toLower();
    return name.isEmpty() ? name : name.left(1).toUpper() + name.mid(1);
}

YearReport::YearReport(const Meter &meter, QString reportFile, QString privateReportFile)
    : meter_(meter)
    , reportFile_(std::move(reportFile))
    , privateReportFile_(std::move(privateReportFile))
{
}

namespace {

// The lines of months: a month with a total gets its name first (as a line of
// three items in a year that shows the period in progress; with its year when
// that is not the report's), then one row per figure.
QStringList monthLines(const QList<yearfigures::Month> &months, int reportYear, const QString &rowLead,
                       bool threeItemMonthLine)
{
    QStringList lines;
    for (const yearfigures::Month &month : months) {
        if (month.titled) {
            QString title = monthName(month.month);
            if (month.year != reportYear)
                title += QLatin1Char(' ') + QString::number(month.year);
            title += QStringLiteral(" :");
            lines << QString() << QString()
                  << (threeItemMonthLine ? printline::join({title, QStringLiteral(" "), QStringLiteral(" ")}) : title);
        }
        for (const yearfigures::Row &row : month.rows)
            lines << printline::join({rowLead, row.name, row.figure});
    }
    return lines;
}

} // namespace

QStringList YearReport::yearLines(const yearfigures::Stored &stored, const QString &yearText) const
{
    const int year = yearText.toInt();
    const QList<yearfigures::Month> archived = yearfigures::archivedMonths(stored, yearText);
    // The period in progress shows in the year it will be archived under, and
    // in the meter's year when that is earlier (late December, filed under
    // January), after every month archived that year.
    const SettingsStore &store = meter_.services().store;
    const QDate clockDate = meter_.services().clock.now().date();
    const QDate filed = resetrule::filedUnder(store, clockDate);
    const QDate today = resetrule::meterDate(store, clockDate);
    if (year != filed.year() && year != today.year())
        return monthLines(archived, year, QString(), false);
    const yearfigures::Month running =
        yearfigures::runningPeriod(stored, filed,
                                   {schema::TotalSlotName, duration::fromSeconds(meter_.monthTotal()), {}, {}},
                                   yearfigures::Row{meter_.currentUserName(), duration::fromSeconds(meter_.userMonth()), {}, {}});
    return monthLines(yearfigures::withRunning(archived, running), year, QStringLiteral(" "), true);
}

QStringList YearReport::refused(const QString &error) const
{
    if (const auto &tell = meter_.services().tell)
        tell(QStringLiteral("Le compte rendu n'a pas pu être préparé (%1).").arg(error));
    return {};
}

QStringList YearReport::reportLines(const QString &yearText, const QString &yearWord)
{
    QStringList report{yearWord + QLatin1Char(' ') + yearText + QStringLiteral(" :")};
    report << yearLines(yearfigures::read(meter_.services().store), yearText);

    // Through the report file and back: the list shows exactly the file's lines.
    QString error;
    QString reportFile = reportFile_;
    QFile out(reportFile);
    constexpr auto writing = QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text;
    if (!datafile::open(out, writing, &error)) {
        const QString privateFolder = QFileInfo(privateReportFile_).absolutePath();
        QString privateError;
        if (privateReportFile_.isEmpty() || !datafolder::makePrivate(privateFolder))
            return refused(error);
        reportFile = privateReportFile_;
        out.setFileName(reportFile);
        if (!datafile::open(out, writing, &privateError))
            return refused(error + QStringLiteral(" ; ") + privateError);
    }
    QByteArray bytes;
    for (const QString &line : report)
        bytes += line.toUtf8() + '\n';
    if (out.write(bytes) != bytes.size() || !out.flush())
        return refused(QStringLiteral("%1 : %2").arg(reportFile, out.errorString()));
    out.close();

    QFile in(reportFile);
    if (!datafile::open(in, QIODevice::ReadOnly | QIODevice::Text, &error))
        return refused(error);
    QStringList lines;
    QTextStream stream(&in);
    stream.setEncoding(QStringConverter::Utf8);
    while (!stream.atEnd())
        lines << stream.readLine();
    return lines;
}
