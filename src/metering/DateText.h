// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

// Dates and times as the program writes them: the system's short date form,
// always with a four-digit year so that every stored date reads back, and the
// system's time form with seconds.
namespace datetext {

QString shortDateFormat();
QString timeFormat();

QString date(const QDate &date);
QString time(const QTime &time);

// The rewrites of the system's forms: every run of "y" becomes "yyyy"; the
// time zone ("t", "tt", ...) and the blanks around it become one space, ends
// trimmed; a lone "dd" or "MM" field becomes "d" or "M".
QString fourDigitYears(const QString &format);
QString withoutTimeZone(const QString &format);
QString oneOrTwoDigitFields(const QString &format);

// A date read back in the system's short date form (a journal's dates);
// nothing when the text is not a date in that form.
std::optional<QDate> parse(const QString &text);

// Dates kept in the store, which every member of a shared data folder reads
// under their own locale: ISO 8601 ("2026-12-03"), the same in every locale.
QString storedDate(const QDate &date);
// A stored date read back: ISO 8601 first, then the short numeric forms that
// earlier versions wrote in their writer's locale, whatever that locale was.
// When the day and the month could be either way round, the reading whose day
// is `wantedDay` (when given), then the one nearer `near`, is taken: stored
// dates lie within days or weeks of today. Nothing when the text is no date.
std::optional<QDate> parseStored(const QString &text, const QDate &near, int wantedDay = 0);

} // namespace datetext
