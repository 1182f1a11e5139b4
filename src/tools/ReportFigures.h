// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ReportTable.h"
#include "records/JournalConnections.h"

#include <QDate>

class SettingsStore;

// The report tool's tables, made from the store and the journal as the meter
// left them.
namespace reportfigures {

// The year shown when none is asked for: the meter's (the period in progress
// shows in it even when it will be archived under January of the next).
int defaultYear(const SettingsStore &store, const QDate &today);

// Every archived month of the year, a row for its total and one for each
// user's figure, and the period in progress with its running counters, under
// the month it will be archived under (added to that month's figures when it
// has some), in that month's year and in the meter's year. Columns: month (yyyy-MM), period
// ("archived" or "running"), name, seconds, duration, then for scripts the
// bytes received, sent and both (bytes_received, bytes_sent, bytes), or for
// people those bytes in decimal units (data). A month archived before bytes
// were counted has none.
enum class Reader { Scripts, People };
ReportTable months(const SettingsStore &store, int year, const QDate &today, Reader reader);

// One row per connection: start, end, seconds, duration, user. Dates and times
// are ISO 8601; a connection with no closing line has neither end nor duration.
ReportTable connections(const journalconnections::Reading &journal);

} // namespace reportfigures
