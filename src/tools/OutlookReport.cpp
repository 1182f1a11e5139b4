// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutlookReport.h"

#include "metering/DataAmount.h"
#include "metering/DurationText.h"
#include "outlook/OutlookSentences.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>

namespace outlookreport {

namespace {

// Produces the meter's duration text; waybar() chops the last three characters of it.
QString durationText(qint64 seconds)
{
    return duration::fromSeconds(seconds);
}

QString isoDate(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

QString days(qint64 count)
{
    // Only exactly 1 is singular; 0 gives "0 days", as does any other count in the plural.
    return count == 1 ? QStringLiteral("1 day") : QStringLiteral("%1 days").arg(count);
}

// The last day of the period: the next reset's day belongs to the next one.
QDate lastDay(const PeriodOutlook &o)
{
    // period.end is the next reset's day, so an end on the first of a month gives the last day of
    // the month before.
    return o.period.end.addDays(-1);
}

// How the lines write an amount: a duration text, or bytes in decimal units.
using Amount = QString (*)(qint64);

QString bytesText(qint64 bytes)
{
    // Wraps dataamount::text in a plain function so it fits the Amount pointer type, as
    // durationText does for durations.
    return dataamount::text(bytes);
}

QString usedLine(const PeriodOutlook &o, Amount amount, const QString &what)
{
    if (!o.hasPackage())
        return QStringLiteral("%1 %2 (no package)").arg(what, amount(o.used));
    // With a package, the share is appended after the used and package amounts, as in "Used X of Y
    // (25 %)".
    return QStringLiteral("%1 %2 of %3 (%4 %)").arg(what, amount(o.used), amount(o.package)).arg(o.sharePercent);
}

QString leftLine(const PeriodOutlook &o, Amount amount)
{
    // figureLines calls this only when hasPackage() holds, so remaining, allowance and days left
    // are always those of a real package.
    return QStringLiteral("Left %1, %2 a day for %3")
        .arg(amount(o.remaining), amount(o.dailyAllowance), days(o.daysLeft));
}

QString projectionLine(const PeriodOutlook &o, Amount amount)
{
    if (!o.paceKnown)
        return QStringLiteral("No pace yet: it is known after the period's first hour");
    // The projection is dated to the period's last day, not to the reset day.
    QString line = QStringLiteral("Average %1 a day; at that pace %2 by %3")
                       .arg(amount(o.averagePerDay), amount(o.projection), isoDate(lastDay(o)));
    if (!o.hasPackage())
        return line;
    // Within the package, the line gives the margin as package minus projection. Otherwise it
    // gives the excess and, if the outlook has one, the moment the package runs out.
    if (o.withinPackage())
        return line + QStringLiteral(", within the package (%1 left)").arg(amount(o.package - o.projection));
    line += QStringLiteral(", over the package by %1").arg(amount(o.projectedExcess));
    if (o.runsOut)
        line += QStringLiteral("; it runs out on %1").arg(o.runsOut->toString(QStringLiteral("yyyy-MM-dd 'at' HH:mm")));
    return line;
}

// What is used, left and where the pace leads; `sayNoPace`: that there is
// no pace yet, when there is none.
QStringList figureLines(const PeriodOutlook &o, Amount amount, const QString &what, bool sayNoPace)
{
    // The used line always comes first. The left line needs a package, and the projection line
    // needs a known pace unless sayNoPace asks for the notice.
    QStringList lines{usedLine(o, amount, what)};
    if (o.hasPackage())
        lines << leftLine(o, amount);
    if (o.paceKnown || sayNoPace)
        lines << projectionLine(o, amount);
    return lines;
}

QStringList lines(const Outlooks &o)
{
    // The header line describes the period, followed by the time's lines, an empty line, and then
    // the data's lines.
    return QStringList{QStringLiteral("Period %1 to %2, %3 left")
                           .arg(isoDate(o.time.period.start), isoDate(lastDay(o.time)), days(o.time.daysLeft))}
           + figureLines(o.time, durationText, QStringLiteral("Used"), true) + QStringList{QString()}
           // The time's lines already say when the pace will be known.
           + figureLines(o.data, bytesText, QStringLiteral("Data used"), false);
}

QJsonValue orNull(bool known, qint64 value)
{
    // Gives JSON null rather than 0 for an unknown figure, so that scripts can tell a missing
    // figure from a zero one.
    return known ? QJsonValue(value) : QJsonValue();
}

// The data package's figures in bytes, null where there is none to give.
QJsonObject dataObject(const PeriodOutlook &o)
{
    const bool package = o.hasPackage();
    // used_bytes is always a number. The package's figures turn null without a package, and the
    // projection turns null without a known pace.
    return {{"used_bytes", o.used},
            {"package_bytes", orNull(package, o.package)},
            {"share_percent", orNull(package, o.sharePercent)},
            {"remaining_bytes", orNull(package, o.remaining)},
            {"daily_allowance_bytes", orNull(package, o.dailyAllowance)},
            {"projection_bytes", orNull(o.paceKnown, o.projection)},
            {"runs_out", o.runsOut ? QJsonValue(o.runsOut->toString(Qt::ISODate)) : QJsonValue()}};
}

// Seconds and duration text under two names: "used_seconds" and "used".
void insertDuration(QJsonObject &object, const QString &name, qint64 seconds)
{
    object.insert(name + QStringLiteral("_seconds"), seconds);
    object.insert(name, durationText(seconds));
}

} // namespace

QString state(const PeriodOutlook &o, const QList<int> &thresholds)
{
    // The checks run in order: no package first, so sharePercent is never judged without one, and
    // used up wins over any threshold.
    if (!o.hasPackage())
        return QStringLiteral("nopackage");
    if (o.usedUp())
        return QStringLiteral("critical");
    // Only the smallest threshold counts, whatever the list's order: with 90 and 75, a share of 80
    // is a warning. An empty list never warns.
    if (!thresholds.isEmpty() && o.sharePercent >= *std::min_element(thresholds.begin(), thresholds.end()))
        return QStringLiteral("warning");
    return QStringLiteral("normal");
}

QString text(const Outlooks &o)
{
    // The lines are joined by line breaks, with one more at the end, so the output ends with a
    // newline.
    return lines(o).join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QByteArray json(const Outlooks &outlooks, const QList<int> &thresholds)
{
    const PeriodOutlook &o = outlooks.time;
    // The top-level figures are the time's: period_end is the last day, while next_reset is
    // period.end, one day later.
    QJsonObject object{{"period_start", isoDate(o.period.start)},
                       {"period_end", isoDate(lastDay(o))},
                       {"next_reset", isoDate(o.period.end)},
                       {"days_left", o.daysLeft},
                       {"state", state(o, thresholds)},
                       {"pace_known", o.paceKnown}};
    insertDuration(object, QStringLiteral("used"), o.used);
    // Package figures appear only with a package and pace figures only with a known pace, and the
    // keys are then absent rather than null, unlike in the data object.
    if (o.hasPackage()) {
        insertDuration(object, QStringLiteral("package"), o.package);
        insertDuration(object, QStringLiteral("remaining"), o.remaining);
        insertDuration(object, QStringLiteral("daily_allowance"), o.dailyAllowance);
        object.insert(QStringLiteral("share_percent"), o.sharePercent);
    }
    if (o.paceKnown) {
        insertDuration(object, QStringLiteral("average_per_day"), o.averagePerDay);
        insertDuration(object, QStringLiteral("projection"), o.projection);
        if (o.hasPackage())
            insertDuration(object, QStringLiteral("projected_excess"), o.projectedExcess);
    }
    // runs_out is always present; it is null when the outlook has no such moment.
    object.insert(QStringLiteral("runs_out"),
                  o.runsOut ? QJsonValue(o.runsOut->toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null));
    object.insert(QStringLiteral("data"), dataObject(outlooks.data));
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

QByteArray waybar(const Outlooks &outlooks, const QList<int> &thresholds,
                  const std::function<QString(const QString &)> &sentence)
{
    const PeriodOutlook &time = outlooks.time;
    const PeriodOutlook &data = outlooks.data;
    // Data is chosen only when it has a package and the time has none, or when its share is
    // strictly higher; at equal shares the time wins. For example, time at 40 % against data at 60
    // % picks data.
    const bool dataNearer = data.hasPackage() && (!time.hasPackage() || data.sharePercent > time.sharePercent);
    const PeriodOutlook &o = dataNearer ? data : time;
    // Hours and minutes: a bar has room for little.
    const QString month = dataNearer ? dataamount::text(data.used) : durationText(time.used).chopped(3);
    QStringList tooltip = OutlookSentences::of(time, sentence).lines();
    // A meter that never counted a byte and has no data package says nothing of data.
    if (data.hasPackage() || data.used > 0)
        tooltip += OutlookSentences::ofData(data, sentence).lines();
    const QJsonObject object{{"text", month},
                             {"tooltip", tooltip.join(QLatin1Char('\n'))},
                             {"percentage", o.hasPackage() ? o.sharePercent : 0},
                             {"class", state(o, thresholds)}};
    // Compact JSON with a trailing newline, one object per line.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace outlookreport
