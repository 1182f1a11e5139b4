// SPDX-License-Identifier: GPL-3.0-or-later
#include "UnsavedSeconds.h"

#include "system/DataFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <utility>

namespace unsavedseconds {

namespace {
// Caps the read: a file larger than this is rejected whole rather than read in part, and read()
// never reads more than this many bytes.
constexpr qint64 kMaxBytes = 4096;
} // namespace

bool write(const QString &file, const Unsaved &unsaved)
{
    // The folder is made owner-only before anything is written; if that fails, nothing is written.
    if (!datafolder::makePrivate(QFileInfo(file).absolutePath()))
        return false;
    QSaveFile out(file);
    // QSaveFile writes to a temporary file that replaces the target only on commit(), so a failed
    // save leaves the old file whole; owner-only permissions are set before any content goes in.
    if (!out.open(QIODevice::WriteOnly) || !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    // One "name<tab>value" line per field. The two-string arg() fills %1 and %2 in one pass, so a
    // "%3" inside the user name is not filled by the later arg() calls.
    QString text = QStringLiteral("Date\t%1\nUser\t%2\nMonth\t%3\nDay\t%4\nUserMonth\t%5\n")
                       .arg(unsaved.date.toString(Qt::ISODate), unsaved.userName)
                       .arg(unsaved.month)
                       .arg(unsaved.day)
                       .arg(unsaved.user);
    // Each byte pair gives two lines, named by prefix and direction, e.g. "DayReceived" and
    // "DaySent", the names read() accepts.
    for (const auto &[name, bytes] : {std::pair{"Month", unsaved.monthBytes}, {"Day", unsaved.dayBytes},
                                      {"UserMonth", unsaved.userBytes}})
        text += QStringLiteral("%1Received\t%2\n%1Sent\t%3\n")
                    .arg(QLatin1String(name))
                    .arg(bytes.received)
                    .arg(bytes.sent);
    out.write(text.toUtf8());
    // The write's result is not checked here; commit() returns false if writing failed, so a short
    // write leaves the old file in place.
    return out.commit();
}

std::optional<Unsaved> read(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly) || in.size() > kMaxBytes)
        return std::nullopt;
    Unsaved unsaved;
    bool haveDate = false;
    // Empty lines are skipped; the name is the text before the first tab, and the value is
    // everything after it, so a tab inside the user name survives.
    for (const QString &line : QString::fromUtf8(in.read(kMaxBytes)).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString name = line.section(QLatin1Char('\t'), 0, 0);
        const QString value = line.section(QLatin1Char('\t'), 1);
        if (name == QLatin1String("Date")) {
            unsaved.date = QDate::fromString(value, Qt::ISODate);
            // A later Date line overrides an earlier one, so the last one decides whether the date
            // is valid.
            haveDate = unsaved.date.isValid();
        } else if (name == QLatin1String("User")) {
            unsaved.userName = value;
        } else {
            // Any other name, including unknown ones, must carry a non-negative integer. An
            // unknown name with a valid number is ignored, and the byte counts pass through this
            // same check.
            bool number = false;
            const qint64 seconds = value.toLongLong(&number);
            // A part that is not a count of seconds spoils the whole file.
            if (!number || seconds < 0)
                return std::nullopt;
            if (name == QLatin1String("Month"))
                unsaved.month = seconds;
            else if (name == QLatin1String("Day"))
                unsaved.day = seconds;
            else if (name == QLatin1String("UserMonth"))
                unsaved.user = seconds;
            else if (name == QLatin1String("MonthReceived"))
                unsaved.monthBytes.received = seconds;
            else if (name == QLatin1String("MonthSent"))
                unsaved.monthBytes.sent = seconds;
            else if (name == QLatin1String("DayReceived"))
                unsaved.dayBytes.received = seconds;
            else if (name == QLatin1String("DaySent"))
                unsaved.dayBytes.sent = seconds;
            else if (name == QLatin1String("UserMonthReceived"))
                unsaved.userBytes.received = seconds;
            else if (name == QLatin1String("UserMonthSent"))
                unsaved.userBytes.sent = seconds;
        }
    }
    // A file whose counts all parse but that has no valid Date is still rejected.
    if (!haveDate)
        return std::nullopt;
    return unsaved;
}

} // namespace unsavedseconds
