// SPDX-License-Identifier: GPL-3.0-or-later
#include "YearFigures.h"

#include "metering/DurationText.h"
#include "store/NameFolding.h"
#include "store/Schema.h"

#include <algorithm>

namespace yearfigures {

namespace {
constexpr int HKLM = SettingsStore::LocalMachine;
} // namespace

Stored read(const SettingsStore &store)
{
    Stored stored{store.copyOfKey(HKLM, schema::Product), {}};
    QStringList folded;
    for (int slot = 0;; ++slot) {
        const QString name = stored.values.value(HKLM, schema::userSlot(slot));
        if (name == SettingsStore::ErrorText)
            return stored;
        if (folded.contains(foldName(name)))
            continue;
        folded << foldName(name);
        stored.userSlots << name;
    }
}

QList<Month> archivedMonths(const Stored &stored, const QString &year)
{
    QList<Month> months;
    for (int month = 1; month <= 12; ++month) {
        const QString monthKey = schema::ReportKey + year + QLatin1Char('\\') + QString::number(month) + QLatin1Char('\\');
        Month figures{year.toInt(), month,
                      stored.values.value(HKLM, monthKey + schema::TotalSlotName) != SettingsStore::ErrorText, false,
                      {}};
        // A user's figure shows even in a month without a stored total.
        for (const QString &name : stored.userSlots) {
            const QString figure = stored.values.value(HKLM, monthKey + name);
            if (figure != SettingsStore::ErrorText)
                figures.rows.append({name, figure});
        }
        if (figures.titled || !figures.rows.isEmpty())
            months.append(figures);
    }
    return months;
}

Month runningPeriod(const Stored &stored, const QDate &filedUnder, const Row &total,
                    const std::optional<Row> &current)
{
    Month period{filedUnder.year(), filedUnder.month(), true, true, {total}};
    if (current)
        period.rows.append(*current);
    const QStringList &names = stored.userSlots;
    for (int slot = 1; slot < names.size(); ++slot) {
        if (current && foldName(names.at(slot)) == foldName(current->name))
            continue;
        const QString counter = stored.values.value(HKLM, schema::variables::user(names.at(slot)).path);
        if (counter != SettingsStore::ErrorText)
            period.rows.append({names.at(slot), counter});
    }
    return period;
}

Month storedRunningPeriod(const Stored &stored, const QDate &filedUnder)
{
    const Row total{schema::TotalSlotName, stored.values.value(HKLM, schema::variables::monthTotal.path,
                                                                schema::variables::monthTotal.defaultText)};
    return runningPeriod(stored, filedUnder, total, std::nullopt);
}

QList<Month> withRunning(QList<Month> months, const Month &running)
{
    for (Month &month : months) {
        if (month.year != running.year || month.month != running.month)
            continue;
        month.titled = month.running = true;
        for (const Row &row : running.rows) {
            auto same = std::find_if(month.rows.begin(), month.rows.end(),
                                     [&](const Row &held) { return foldName(held.name) == foldName(row.name); });
            if (same == month.rows.end())
                month.rows.append(row);
            else
                same->figure = duration::sum(same->figure, row.figure).value_or(same->figure);
        }
        return months;
    }
    months.append(running);
    return months;
}

} // namespace yearfigures
