// SPDX-License-Identifier: GPL-3.0-or-later
#include "PeriodOutlook.h"

#include "metering/ByteCount.h"
#include "metering/DurationText.h"
#include "metering/Meter.h"
#include "store/Schema.h"
#include "store/SettingsStore.h"
#include "system/Clock.h"

#include <QtNumeric>

#include <limits>

namespace {
constexpr qint64 SecondsPerDay = 24 * 3600;

// amount × by ÷ per (all at least 0, per above 0), at most the largest amount.
// Counts of bytes are large enough for the product to pass the largest: it is
// then reckoned in floating point, whose last digits do not matter at that size.
qint64 scaled(qint64 amount, qint64 by, qint64 per)
{
    qint64 product = 0;
    if (!qMulOverflow(amount, by, &product))
        return product / per;
    const double result = double(amount) * double(by) / double(per);
    constexpr qint64 Largest = std::numeric_limits<qint64>::max();
    return result >= double(Largest) ? Largest : qint64(result);
}
} // namespace

qint64 PeriodOutlook::shareOf(qint64 used, qint64 package)
{
    return scaled(qMax<qint64>(used, 0), 100, package);
}

PeriodOutlook PeriodOutlook::compute(const resetrule::Period &period, const QDateTime &now, qint64 used,
                                     qint64 package)
{
    PeriodOutlook o;
    o.period = period;
    o.used = qMax<qint64>(used, 0);
    o.package = qMax<qint64>(package, 0);

    // Real seconds between local midnights: a day of a clock change has 23 or
    // 25 hours, and the pace counts what was really there.
    const QDateTime start = period.start.startOfDay();
    const QDateTime end = period.end.startOfDay();
    const QDateTime at = qBound(start, now, end.addSecs(-1));
    const qint64 elapsed = start.secsTo(at);
    const qint64 length = start.secsTo(end);
    o.daysLeft = qMax<qint64>(at.date().daysTo(period.end), 1);

    if (o.hasPackage()) {
        o.remaining = qMax<qint64>(o.package - o.used, 0);
        o.sharePercent = shareOf(o.used, o.package);
        o.dailyAllowance = o.remaining / o.daysLeft;
    }
    if (elapsed < MinimumElapsed)
        return o;
    o.paceKnown = true;
    o.averagePerDay = scaled(o.used, SecondsPerDay, elapsed);
    o.projection = scaled(o.used, length, elapsed);
    if (o.hasPackage()) {
        o.projectedExcess = qMax<qint64>(o.projection - o.package, 0);
        // At the pace so far, what is left lasts remaining × elapsed ÷ used.
        if (o.projectedExcess > 0 && !o.usedUp())
            o.runsOut = at.addSecs(scaled(o.remaining, elapsed, o.used));
    }
    return o;
}

PeriodOutlook PeriodOutlook::of(const SettingsStore &store, const QDateTime &clockNow, const QString &monthTotal,
                                const QString &packageTime)
{
    return of(store, clockNow, duration::toSeconds(monthTotal).value_or(0), duration::toSeconds(packageTime).value_or(0));
}

PeriodOutlook PeriodOutlook::of(const SettingsStore &store, const QDateTime &clockNow, qint64 monthTotal,
                                qint64 packageTime)
{
    const resetrule::Period period = resetrule::currentPeriod(store, clockNow.date());
    // A clock set back behind the meter's date: the meter is at the start of
    // that date, as far as its calendar is concerned.
    const QDate meterDay = resetrule::meterDate(store, clockNow.date());
    const QDateTime now = meterDay > clockNow.date() ? meterDay.startOfDay() : clockNow;
    // Counters of a period that ended before the meter last checked the date
    // are not this period's: nothing of it is used yet.
    const qint64 used = resetrule::countersClosed(store, clockNow.date()) ? 0 : monthTotal;
    return compute(period, now, used, packageTime);
}

PeriodOutlook PeriodOutlook::of(const Meter &meter)
{
    return of(meter.services().store, meter.services().clock.now(), meter.monthTotal(), meter.packageTime());
}

PeriodOutlook PeriodOutlook::ofData(const SettingsStore &store, const QDateTime &clockNow)
{
    constexpr int HKLM = SettingsStore::LocalMachine;
    using schema::variables::Direction;
    const auto stored = [&store](const QString &path) {
        return bytecount::fromText(store.value(HKLM, path)).value_or(0);
    };
    const qint64 received = stored(schema::variables::bytes(schema::TotalSlotName, Direction::Received).path);
    const qint64 sent = stored(schema::variables::bytes(schema::TotalSlotName, Direction::Sent).path);
    const bool receivedOnly = store.value(HKLM, schema::options::dataCounted.path) == schema::options::DataReceivedOnly;
    return of(store, clockNow, receivedOnly ? received : bytecount::sum(received, sent),
              stored(schema::options::dataPackage.path));
}

PeriodOutlook PeriodOutlook::ofData(const Meter &meter)
{
    return of(meter.services().store, meter.services().clock.now(), meter.dataUsed(), meter.dataPackage());
}
