// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/SettingsStore.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The figures of one year as the store holds them: each archived month's total
// and users' figures, and the period in progress under the month and year it
// will be archived under, so that its figures never move when it closes. The Connection Viewer's report and the report
// tool both show these.
namespace yearfigures {

// The stored values the figures come from, taken at once, and the user names
// in their slots (slot 0 holds "Total"). Names match as the store matches them,
// without regard to case: of two slots that differ only in case (they share one
// counter), the first spelling is kept.
struct Stored {
    SettingsStore::KeyCopy values;
    QStringList userSlots;
};
Stored read(const SettingsStore &store);

// One line of a month: a user (or "Total") and the figure stored for them, as
// stored (normally a duration text; "Erreur" for a user that had no counter).
struct Row {
    QString name;
    QString figure;
    // The bytes the metered link carried for them, received and sent; none
    // for a month archived before bytes were counted.
    std::optional<qint64> received;
    std::optional<qint64> sent;

    // Received and sent together; none when neither is known.
    std::optional<qint64> bytes() const;
};

struct Month {
    int year = 0;
    int month = 0; // 1..12
    // Whether the month has a stored total: only then does its name head it.
    bool titled = false;
    // Whether the month holds the period in progress.
    bool running = false;
    QList<Row> rows;
};

// The months of a year that hold any figure, January first. The year is the
// text of its key in the store, as typed ("2004").
QList<Month> archivedMonths(const Stored &stored, const QString &year);

// The period in progress, under the month it will be archived under: the
// month's total, then the current user's figure, then every other user's
// running counter, each with its bytes. Figures the meter counts live are given here (`total`,
// `current`); without a current user, every user's stored counter is listed.
Month runningPeriod(const Stored &stored, const QDate &filedUnder, const Row &total,
                    const std::optional<Row> &current);
// The period in progress as the store holds it (its total and every user's
// counter), to be archived under `filedUnder`.
Month storedRunningPeriod(const Stored &stored, const QDate &filedUnder);
// The archived months of a year with the period in progress: added to the
// month it will be archived under when that month already holds figures (a
// reset day moved later within a month archives twice into it), so that no
// month shows twice; otherwise last.
QList<Month> withRunning(QList<Month> months, const Month &running);

} // namespace yearfigures
