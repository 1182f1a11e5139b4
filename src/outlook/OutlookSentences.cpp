// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutlookSentences.h"

#include "PeriodOutlook.h"
#include "metering/DataAmount.h"
#include "metering/DateText.h"
#include "metering/DurationText.h"

#include <QLocale>

namespace {

// The moment rounded to the nearest hour: a pace gives no more than that.
QDateTime nearestHour(const QDateTime &moment)
{
    // Half an hour is added, then the minutes and seconds are dropped. 14:29 becomes 14:59, then
    // 14:00; 14:30 becomes 15:00. Past midnight, later.date() carries the next day.
    const QDateTime later = moment.addSecs(1800);
    return QDateTime(later.date(), QTime(later.time().hour(), 0));
}

// What is used, what is left and where the pace leads, with amounts as
// `length` writes them and what was used said by the sentences `usedName` and
// `noPackageName`.
void describe(OutlookSentences &s, const PeriodOutlook &o, const std::function<QString(const QString &)> &text,
              const std::function<QString(qint64)> &length, const QString &usedName, const QString &noPackageName)
{
    if (o.hasPackage()) {
        // Each sentence fills its %1, %2, … in order: used, package, share.
        s.used = text(usedName).arg(length(o.used), length(o.package), QString::number(o.sharePercent));
        // Once the package is used up, left gives the excess. Otherwise it gives what remains and
        // the daily allowance.
        s.left = o.usedUp() ? text(QStringLiteral("Epuisé")).arg(length(o.used - o.package))
                            : text(QStringLiteral("Reste")).arg(length(o.remaining), length(o.dailyAllowance));
    } else {
        s.used = text(noPackageName).arg(length(o.used));
    }
    // Without a known pace, pace and verdict stay empty here. of() then puts the too-early
    // sentence, while ofData leaves them empty.
    if (!o.paceKnown)
        return;
    s.pace = text(QStringLiteral("Rythme")).arg(length(o.averagePerDay), length(o.projection));
    // With no package there is no verdict.
    if (o.hasPackage() && o.withinPackage()) {
        s.verdict = text(QStringLiteral("Suffit")).arg(length(o.package - o.projection));
    } else if (o.runsOut) {
        const QDateTime at = nearestHour(*o.runsOut);
        s.verdict = text(QStringLiteral("Dépassé"))
                        .arg(length(o.projectedExcess), datetext::date(at.date()),
                             QLocale::system().toString(at.time(), QLocale::ShortFormat));
    } else if (o.hasPackage()) {
        s.verdict = text(QStringLiteral("AuDelà")).arg(length(o.projectedExcess));
    }
}

} // namespace

OutlookSentences OutlookSentences::of(const PeriodOutlook &o, const std::function<QString(const QString &)> &text)
{
    OutlookSentences s;
    // The period's end is exclusive, so the last day shown is the day before end.
    s.period = text(QStringLiteral("Période"))
                   .arg(datetext::date(o.period.start), datetext::date(o.period.end.addDays(-1)),
                        QString::number(o.daysLeft));
    describe(s, o, text, duration::fromSeconds, QStringLiteral("Utilisé"), QStringLiteral("SansForfait"));
    if (!o.paceKnown)
        s.pace = text(QStringLiteral("TropTôt"));
    return s;
}

OutlookSentences OutlookSentences::ofData(const PeriodOutlook &o, const std::function<QString(const QString &)> &text)
{
    // Byte amounts are written in the units and decimal mark that the texts name, so they follow
    // the language.
    const dataamount::Units shown = dataamount::units(text(QStringLiteral("Unités")), text(QStringLiteral("Décimale")));
    OutlookSentences s;
    describe(s, o, text, [&shown](qint64 bytes) { return dataamount::text(bytes, shown); },
             QStringLiteral("DonnéesUtilisé"), QStringLiteral("DonnéesSansForfait"));
    return s;
}

QStringList OutlookSentences::lines() const
{
    QStringList lines;
    // Empty sentences are left out in the fixed order period, used, left, pace, verdict. ofData
    // leaves period empty, so its lines start with used.
    for (const QString &sentence : {period, used, left, pace, verdict}) {
        if (!sentence.isEmpty())
            lines << sentence;
    }
    return lines;
}
