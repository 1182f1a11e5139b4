// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>

#include <optional>

class SettingsStore;

// When the month's counters are archived and cleared: on the first of each
// month, or on a chosen day (2 to 28) with the date of the next reset kept in
// the store. Every reader of the rule reads it here, so that the date check,
// the Options dialog and the year report agree.
namespace resetrule {

constexpr int FirstOfMonth = 1;

// The chosen day, 2 to 28; anything else (1, missing, damaged) is the first of
// the month.
int dayOf(const QString &text);
int day(const SettingsStore &store);

// Whether the rule's stored values could be read (missing ones count as read):
// a rule the store cannot give now is not taken for the first of the month.
bool readable(const SettingsStore &store);

// The date of the last check, as stored; nothing when it is missing or does
// not read as a date.
std::optional<QDate> lastCheck(const SettingsStore &store, const QDate &clockDate);
// A stored date of the last check this far ahead of the clock is taken as
// wrong (a clock once set years ahead, a planted value): the calendar goes on
// from the clock rather than wait for it.
bool checkFarAhead(const QDate &checked, const QDate &clockDate);

// The stored date of the next reset on a chosen day; nothing when it is
// missing, does not read as a date, does not fall on the chosen day or is
// further ahead than a reset can be (it would stop every reset until then).
std::optional<QDate> nextReset(const SettingsStore &store, const QDate &clockDate);

// The meter's date: the clock's, or the date of the last check when the clock
// is a little behind it (the meter's calendar never goes back).
QDate meterDate(const SettingsStore &store, const QDate &clockDate);

// The first date strictly after `date` that falls on `day` of its month.
QDate nextOccurrenceAfter(const QDate &date, int day);

// The year and month (day 1) under which the period the stored counters hold
// will be archived: on the first of each month, the month of the last check;
// on a chosen day, the month of the stored next reset (that of the chosen day
// after the meter's date when it does not read). The counters stay in that
// period until the meter checks the date, whatever the clock says meanwhile.
QDate filedUnder(const SettingsStore &store, const QDate &clockDate);
// Whether the period the stored counters hold is over by the clock: the meter
// has not yet checked the date since, and the counters are not the new
// period's.
bool countersClosed(const SettingsStore &store, const QDate &clockDate);

// The billing period the meter is in, on the meter's date: from the day of the
// last reset to the day of the next one, which belongs to the next period.
struct Period {
    QDate start;
    QDate end;
};
Period currentPeriod(const SettingsStore &store, const QDate &clockDate);

} // namespace resetrule
