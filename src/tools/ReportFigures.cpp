// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportFigures.h"

#include "metering/DataAmount.h"
#include "metering/DurationText.h"
#include "metering/ResetRule.h"
#include "records/YearFigures.h"
#include "store/SettingsStore.h"

namespace reportfigures {

namespace {

// A figure in seconds and as a duration text; one that does not read as a
// duration keeps its stored text and has no seconds.
QList<QJsonValue> durationCells(const QString &figure)
{
    // A parsed figure gets its seconds and a duration text rebuilt from them. Otherwise the
    // seconds cell is null beside the stored text, which keeps every row at the same cell count.
    const auto seconds = duration::toSeconds(figure);
    if (!seconds)
        return {QJsonValue::Null, figure};
    return {*seconds, duration::fromSeconds(*seconds)};
}

QJsonValue count(const std::optional<qint64> &bytes)
{
    return bytes ? QJsonValue(*bytes) : QJsonValue();
}

QList<QJsonValue> bytesCells(const yearfigures::Row &row, Reader reader)
{
    // For people this is a single cell, the total in decimal units or null. For scripts it is
    // three cells, each null when unknown, matching the columns months() adds for the same reader.
    if (reader == Reader::People)
        return {row.bytes() ? QJsonValue(dataamount::text(*row.bytes())) : QJsonValue()};
    return {count(row.received), count(row.sent), count(row.bytes())};
}

void addMonth(ReportTable &table, const yearfigures::Month &month, Reader reader)
{
    // The first day only makes a valid date to format; a month's name is its yyyy-MM.
    const QString name = QDate(month.year, month.month, 1).toString(QStringLiteral("yyyy-MM"));
    const QString period = month.running ? QStringLiteral("running") : QStringLiteral("archived");
    // Each row of a month repeats the month and period cells, followed by name, seconds, duration
    // and the byte cells.
    for (const yearfigures::Row &row : month.rows)
        table.rows.append(QList<QJsonValue>{name, period, row.name} + durationCells(row.figure) + bytesCells(row, reader));
}

} // namespace

int defaultYear(const SettingsStore &store, const QDate &today)
{
    // The year of the meter's date for today, which can differ from the year the running period is
    // filed under.
    return resetrule::meterDate(store, today).year();
}

ReportTable months(const SettingsStore &store, int year, const QDate &today, Reader reader)
{
    // Five fixed columns, then the byte columns chosen by reader, in the order addMonth builds
    // each row's cells.
    ReportTable table{{"month", "period", "name", "seconds", "duration"}, {}};
    table.columns << (reader == Reader::People ? QStringList{"data"} : QStringList{"bytes_received", "bytes_sent", "bytes"});
    const yearfigures::Stored stored = yearfigures::read(store);
    QList<yearfigures::Month> figures = yearfigures::archivedMonths(stored, QString::number(year));
    // The period in progress under the month it will be archived under, in
    // that year and in the meter's year (late December, filed under January).
    const QDate filed = resetrule::filedUnder(store, today);
    // The running period joins when the asked year is either its filing year or the meter's year,
    // so it shows under either choice.
    if (year == filed.year() || year == resetrule::meterDate(store, today).year())
        figures = yearfigures::withRunning(figures, yearfigures::storedRunningPeriod(stored, filed));
    for (const yearfigures::Month &month : figures)
        addMonth(table, month, reader);
    return table;
}

ReportTable connections(const journalconnections::Reading &journal)
{
    ReportTable table{{"start", "end", "seconds", "duration", "user"}, {}};
    const auto iso = [](const QDateTime &at) { return at.toString(Qt::ISODate); };
    for (const journalconnections::Connection &connection : journal.connections) {
        // end, seconds and duration are null independently when unknown; user is always given.
        table.rows.append({iso(connection.start), connection.end ? iso(*connection.end) : QJsonValue(),
                           connection.seconds ? QJsonValue(*connection.seconds) : QJsonValue(),
                           connection.seconds ? QJsonValue(duration::fromSeconds(*connection.seconds)) : QJsonValue(),
                           connection.user});
    }
    return table;
}

} // namespace reportfigures
