// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "YearFigures.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class SettingsStore;

// A year's figures as a chart shows them: for each user, the hours of each
// month, or the gigabytes the metered link carried (one bar per month, stacked
// by user), the monthly package, and the month in which the period in
// progress began when it belongs to that year.
namespace yearchart {

// What the bars measure: the connected time, or the data as the data package
// counts it.
enum class Measure { Hours, Data };

struct Chart {
    int year = 0;
    Measure measure = Measure::Hours;
    // One entry per bar set, in the order of the user slots, for each user
    // with time in the year; "Total" only for months that hold a total and no
    // user's figure.
    QStringList users;
    // values[set][month - 1], in hours or gigabytes: 0 where the month has no
    // figure for that set.
    QList<QList<double>> values;
    std::optional<double> package;
    int runningMonth = 0; // 1..12, or 0 when the period in progress is filed under another year
    // The tallest bar, or the package when it is higher: the top of the axis.
    double largest = 0;

    double monthTotal(int month) const;
};

// The chart of `year` from stored figures. The period in progress will be
// archived under the month `filedUnder`; its running counters count in that
// month's bar when it is in `year`. `package`
// is the stored package ("00:00:00", missing or damaged: none). A figure that
// is not a duration text counts as nothing.
Chart fromFigures(const yearfigures::Stored &stored, int year, const QDate &filedUnder, const QString &package);
// The chart of the data: each figure's bytes (received only when
// `receivedOnly`) in gigabytes, against the stored data package (a count of
// bytes; missing, damaged or 0: none). A month without bytes counts as nothing.
Chart dataFromFigures(const yearfigures::Stored &stored, int year, const QDate &filedUnder, const QString &package,
                      bool receivedOnly);

// The chart of the hours or of the data, read from the store on the clock's date.
Chart read(const SettingsStore &store, int year, const QDate &clockDate, Measure measure = Measure::Hours);

} // namespace yearchart
