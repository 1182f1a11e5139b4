// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResetRule.h"

#include "DateText.h"
#include "store/Schema.h"
#include "store/SettingsStore.h"

namespace resetrule {

namespace {
constexpr int HKLM = SettingsStore::LocalMachine;
} // namespace

int dayOf(const QString &text)
{
    bool isNumber = false;
    const int value = text.trimmed().toInt(&isNumber);
    return isNumber && value >= 2 && value <= 28 ? value : FirstOfMonth;
}

int day(const SettingsStore &store)
{
    return dayOf(store.value(HKLM, schema::options::resetDay.path));
}

bool readable(const SettingsStore &store)
{
    return store.read(HKLM, schema::options::resetDay.path).status != SettingsStore::Reading::Unreadable
        && store.read(HKLM, schema::options::nextReset.path).status != SettingsStore::Reading::Unreadable;
}

std::optional<QDate> lastCheck(const SettingsStore &store, const QDate &clockDate)
{
    return datetext::parseStored(store.value(HKLM, schema::report::meterDate.path), clockDate);
}

bool checkFarAhead(const QDate &checked, const QDate &clockDate)
{
    return checked > clockDate.addDays(2);
}

std::optional<QDate> nextReset(const SettingsStore &store, const QDate &clockDate)
{
    const int resetDay = day(store);
    const auto stored =
        datetext::parseStored(store.value(HKLM, schema::options::nextReset.path), clockDate, resetDay);
    // A reset made late sets the next one in the month after, up to two months
    // ahead; the meter's date may be two days ahead of the clock.
    if (!stored || stored->day() != resetDay || *stored > clockDate.addMonths(2).addDays(2))
        return std::nullopt;
    return stored;
}

QDate meterDate(const SettingsStore &store, const QDate &clockDate)
{
    const auto checked = lastCheck(store, clockDate);
    return checked && *checked > clockDate && !checkFarAhead(*checked, clockDate) ? *checked : clockDate;
}

QDate nextOccurrenceAfter(const QDate &date, int day)
{
    const QDate thisMonth(date.year(), date.month(), day);
    if (thisMonth > date)
        return thisMonth;
    const QDate nextMonth = date.addMonths(1);
    return QDate(nextMonth.year(), nextMonth.month(), day);
}

QDate filedUnder(const SettingsStore &store, const QDate &clockDate)
{
    QDate month = meterDate(store, clockDate);
    const int resetDay = day(store);
    if (resetDay == FirstOfMonth) {
        const auto checked = lastCheck(store, clockDate);
        if (checked && !checkFarAhead(*checked, clockDate))
            month = *checked;
    } else {
        month = nextReset(store, clockDate).value_or(nextOccurrenceAfter(month, resetDay));
    }
    return QDate(month.year(), month.month(), 1);
}

bool countersClosed(const SettingsStore &store, const QDate &clockDate)
{
    const QDate today = meterDate(store, clockDate);
    if (day(store) != FirstOfMonth) {
        const auto reset = nextReset(store, clockDate);
        return reset && today >= *reset;
    }
    return filedUnder(store, clockDate) < QDate(today.year(), today.month(), 1);
}

Period currentPeriod(const SettingsStore &store, const QDate &clockDate)
{
    const QDate today = meterDate(store, clockDate);
    const int resetDay = day(store);
    if (resetDay == FirstOfMonth) {
        const QDate start(today.year(), today.month(), 1);
        return {start, start.addMonths(1)};
    }
    // The stored date of the next reset while it is ahead; one that has passed
    // (its reset not made yet) or that does not read gives the period of the
    // chosen day around today.
    const QDate following = nextOccurrenceAfter(today, resetDay);
    const auto stored = nextReset(store, clockDate);
    const QDate end = stored && *stored > today ? *stored : following;
    // A reset date set further ahead than a month: the period still began on
    // the last chosen day, not after today.
    return {qMin(end.addMonths(-1), following.addMonths(-1)), end};
}

} // namespace resetrule
