// SPDX-License-Identifier: GPL-3.0-or-later
#include "YearFigures.h"

#include "metering/ByteCount.h"
#include "metering/DurationText.h"
#include "store/NameFolding.h"
#include "store/Schema.h"

#include <algorithm>

namespace yearfigures {

namespace {
// Every read in this file goes to the local-machine root, where the store keeps the product's key.
constexpr int HKLM = SettingsStore::LocalMachine;
using schema::variables::Direction;

// A count of bytes as stored; none when missing or not a count.
std::optional<qint64> bytesAt(const SettingsStore::KeyCopy &values, const QString &path)
{
    return bytecount::fromText(values.value(HKLM, path));
}

// Two counts of bytes added; none when neither is known.
std::optional<qint64> sum(const std::optional<qint64> &a, const std::optional<qint64> &b)
{
    // Only when both counts are known are they added; otherwise the known one is returned as it
    // is, so 5 with none gives 5, and none with none gives none.
    if (!a || !b)
        return a ? a : b;
    return bytecount::sum(*a, *b);
}

// A user's running counter and its bytes; a running byte counter that is
// missing or damaged counts from zero, as the meter counts it.
Row runningRow(const Stored &stored, const QString &name, const QString &figure)
{
    // A user's live byte counter sits under the Variables key beside the time counter. It is read
    // from the copy, and a missing one counts as 0.
    const auto running = [&](Direction direction) {
        return bytesAt(stored.values, schema::variables::bytes(name, direction).path).value_or(0);
    };
    return {name, figure, running(Direction::Received), running(Direction::Sent)};
}

} // namespace

std::optional<qint64> Row::bytes() const
{
    return sum(received, sent);
}

// The whole product key is copied once, so that every later read of these figures comes from one
// moment of the store. The slots are read from 0 upwards, and the first slot that reads as the
// error text ends the list.
Stored read(const SettingsStore &store)
{
    Stored stored{store.copyOfKey(HKLM, schema::Product), {}};
    QStringList folded;
    for (int slot = 0;; ++slot) {
        const QString name = stored.values.value(HKLM, schema::userSlot(slot));
        if (name == SettingsStore::ErrorText)
            return stored;
        // A slot whose folded name is already listed is skipped, so the first spelling of that
        // name is kept.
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
        // For the year "2004" and month 3, this is the Compte Rendu key followed by "2004\3\",
        // with the year text used exactly as given.
        const QString monthKey = schema::ReportKey + year + QLatin1Char('\\') + QString::number(month) + QLatin1Char('\\');
        Month figures{year.toInt(), month,
                      stored.values.value(HKLM, monthKey + schema::TotalSlotName) != SettingsStore::ErrorText, false,
                      {}};
        // A user's figure shows even in a month without a stored total.
        for (const QString &name : stored.userSlots) {
            // userSlots starts with "Total", so a month's stored total also becomes a row here,
            // ahead of the users' rows.
            const QString figure = stored.values.value(HKLM, monthKey + name);
            if (figure != SettingsStore::ErrorText) {
                const auto archived = [&](Direction direction) {
                    return bytesAt(stored.values, monthKey + schema::variables::bytesName(name, direction));
                };
                figures.rows.append({name, figure, archived(Direction::Received), archived(Direction::Sent)});
            }
        }
        // A month with neither a stored total nor any user's figure is left out.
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
    // Slot 0 ("Total") is skipped because the caller supplies the total row. The current user is
    // skipped by folded name so that they are not listed twice.
    for (int slot = 1; slot < names.size(); ++slot) {
        if (current && foldName(names.at(slot)) == foldName(current->name))
            continue;
        const QString counter = stored.values.value(HKLM, schema::variables::user(names.at(slot)).path);
        // A user with no running counter in the store gets no row.
        if (counter != SettingsStore::ErrorText)
            period.rows.append(runningRow(stored, names.at(slot), counter));
    }
    return period;
}

Month storedRunningPeriod(const Stored &stored, const QDate &filedUnder)
{
    // The stored month total is used, or "00:00:00" when it is missing. Its bytes come from the
    // Total byte counters.
    const Row total = runningRow(stored, schema::TotalSlotName,
                                 stored.values.value(HKLM, schema::variables::monthTotal.path,
                                                     schema::variables::monthTotal.defaultText));
    return runningPeriod(stored, filedUnder, total, std::nullopt);
}

QList<Month> withRunning(QList<Month> months, const Month &running)
{
    for (Month &month : months) {
        // Only the first archived month with the same year and month takes the running period.
        if (month.year != running.year || month.month != running.month)
            continue;
        // The merged month is headed and marked running even when no total was archived for it.
        month.titled = month.running = true;
        for (const Row &row : running.rows) {
            auto same = std::find_if(month.rows.begin(), month.rows.end(),
                                     [&](const Row &held) { return foldName(held.name) == foldName(row.name); });
            if (same == month.rows.end())
                month.rows.append(row);
            else {
                // A row matched by folded name has its figure combined through duration::sum, and
                // it keeps the archived figure when that gives none. Bytes are added with sum(),
                // so a side that is unknown takes the other side's count.
                same->figure = duration::sum(same->figure, row.figure).value_or(same->figure);
                same->received = sum(same->received, row.received);
                same->sent = sum(same->sent, row.sent);
            }
        }
        return months;
    }
    // With no matching month, the period in progress comes after every archived month.
    months.append(running);
    return months;
}

} // namespace yearfigures
