// SPDX-License-Identifier: GPL-3.0-or-later
#include "YearChart.h"

#include "metering/ByteCount.h"
#include "metering/DataAmount.h"
#include "metering/DurationText.h"
#include "metering/ResetRule.h"
#include "store/NameFolding.h"
#include "store/Schema.h"
#include "store/SettingsStore.h"

#include <algorithm>
#include <functional>

namespace yearchart {

namespace {

constexpr double SecondsPerHour = 3600.0;

// A row's figure in the chart's unit; none when it has none.
using Value = std::function<std::optional<double>(const yearfigures::Row &)>;

// Gives none when the text is not a duration; otherwise seconds over 3600, so "01:30:00" (5400
// seconds) gives 1.5 hours.
std::optional<double> hoursOf(const QString &figure)
{
    const auto seconds = duration::toSeconds(figure);
    if (!seconds)
        return std::nullopt;
    return double(*seconds) / SecondsPerHour;
}

// Adds the month's figures to the chart. Stored names match without regard to
// case, so two slots that differ only in case read the same counter: it is
// counted once, under the first spelling.
void addMonth(Chart &chart, const yearfigures::Month &month, const Value &valueOf)
{
    // Out-of-range months are dropped, because they would index outside the twelve slots of each
    // bar set.
    if (month.month < 1 || month.month > 12)
        return;
    std::optional<double> total;
    QList<std::pair<QString, double>> users;
    QStringList seen;
    for (const yearfigures::Row &row : month.rows) {
        const auto value = valueOf(row);
        if (!value)
            continue;
        // The total row is held back and used only when no user has a figure, so the stacked
        // users' bars are not counted twice.
        if (row.name == schema::TotalSlotName) {
            total = value;
            continue;
        }
        const QString folded = foldName(row.name);
        if (seen.contains(folded))
            continue;
        seen << folded;
        users.append({row.name, *value});
    }
    // A month known by its total alone shows the total as a set of its own.
    if (users.isEmpty() && total)
        users.append({schema::TotalSlotName, *total});
    // Each name joins the set whose folded name matches, so the first spelling met names the set;
    // a new set starts with twelve zeros.
    for (const auto &[name, value] : users) {
        const QString folded = foldName(name);
        qsizetype set = 0;
        while (set < chart.users.size() && foldName(chart.users.at(set)) != folded)
            ++set;
        if (set == chart.users.size()) {
            chart.users << name;
            chart.values.append(QList<double>(12, 0.0));
        }
        // The value is added rather than set, so a month met twice (an archived month and the
        // running period filed under it) sums both.
        chart.values[set][month.month - 1] += value;
    }
}

} // namespace

// Takes month 1..12; QList::value returns 0 outside the range, so monthTotal(0) or monthTotal(13)
// is 0.
double Chart::monthTotal(int month) const
{
    double sum = 0;
    for (const QList<double> &set : values)
        sum += set.value(month - 1);
    return sum;
}

namespace {

Chart chartOf(const yearfigures::Stored &stored, int year, const QDate &filedUnder, const Value &valueOf,
              std::optional<double> package)
{
    Chart chart;
    chart.year = year;
    for (const yearfigures::Month &month : yearfigures::archivedMonths(stored, QString::number(year)))
        addMonth(chart, month, valueOf);
    // An invalid filing date, or one in another year, leaves out the running period and leaves
    // runningMonth at 0.
    if (filedUnder.isValid() && filedUnder.year() == year) {
        chart.runningMonth = filedUnder.month();
        addMonth(chart, yearfigures::storedRunningPeriod(stored, filedUnder), valueOf);
    }
    // A user without a figure in the year (a slot the meter keeps at zero)
    // would only crowd the legend.
    for (qsizetype set = chart.users.size() - 1; set >= 0; --set) {
        // The loop runs backwards so that removeAt does not shift sets not yet checked.
        if (std::all_of(chart.values.at(set).cbegin(), chart.values.at(set).cend(), [](double v) { return v == 0; })) {
            chart.users.removeAt(set);
            chart.values.removeAt(set);
        }
    }
    // A package of zero or less counts as none, so "00:00:00" draws no package line.
    if (package && *package > 0)
        chart.package = package;
    for (int month = 1; month <= 12; ++month)
        chart.largest = std::max(chart.largest, chart.monthTotal(month));
    // The package is folded into largest so that its line stays inside the value axis.
    chart.largest = std::max(chart.largest, chart.package.value_or(0.0));
    return chart;
}

constexpr double BytesPerGigabyte = double(dataamount::Giga);

} // namespace

Chart fromFigures(const yearfigures::Stored &stored, int year, const QDate &filedUnder, const QString &package)
{
    return chartOf(stored, year, filedUnder, [](const yearfigures::Row &row) { return hoursOf(row.figure); },
                   hoursOf(package));
}

Chart dataFromFigures(const yearfigures::Stored &stored, int year, const QDate &filedUnder, const QString &package,
                      bool receivedOnly)
{
    const auto gigabytes = [receivedOnly](const yearfigures::Row &row) -> std::optional<double> {
        // With receivedOnly only the received count is used; a row without the chosen count gives
        // none and is skipped by addMonth.
        const std::optional<qint64> bytes = receivedOnly ? row.received : row.bytes();
        return bytes ? std::optional<double>(double(*bytes) / BytesPerGigabyte) : std::nullopt;
    };
    const std::optional<qint64> packageBytes = bytecount::fromText(package);
    Chart chart = chartOf(stored, year, filedUnder, gigabytes,
                          packageBytes ? std::optional<double>(double(*packageBytes) / BytesPerGigabyte) : std::nullopt);
    // chartOf leaves the measure at Hours, so the data chart sets it afterwards.
    chart.measure = Measure::Data;
    return chart;
}

Chart read(const SettingsStore &store, int year, const QDate &clockDate, Measure measure)
{
    constexpr int HKLM = SettingsStore::LocalMachine;
    // The reset rule turns the clock's date into the month under which the running period will be
    // archived.
    const QDate filed = resetrule::filedUnder(store, clockDate);
    if (measure == Measure::Data) {
        return dataFromFigures(yearfigures::read(store), year, filed, store.value(HKLM, schema::options::dataPackage.path),
                               store.value(HKLM, schema::options::dataCounted.path) == schema::options::DataReceivedOnly);
    }
    return fromFigures(yearfigures::read(store), year, filed, store.value(HKLM, schema::options::package.path));
}

} // namespace yearchart
