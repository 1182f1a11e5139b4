// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeteringTick.h"

#include "ByteCount.h"
#include "ConnectionProbe.h"
#include "system/Clock.h"

MeteringTick::MeteringTick(Meter &meter)
    : meter_(meter)
{
}

void MeteringTick::onTick(Cause cause)
{
    // One look at the link per second: every step of the tick works from the
    // same answer, so a link that drops in the middle of a tick cannot be counted
    // as both up and down.
    ConnectionProbe &probe = meter_.services().probe;
    const bool connected = probe.connectionState() == 1;
    const bool wasConnected = meter_.linkUp();
    if (!wasConnected) {
        countedUpTo_.reset();
        trafficCounted_.reset();
    }
    const qint64 toCount = connected ? secondsToCount(cause) : 0;
    qint64 countAfterDateCheck = toCount;
    Traffic bytes = connected || wasConnected ? trafficSinceLastTick(probe.traffic()) : Traffic{};
    // The first tick of a new date takes the new day or month, connected or
    // not: the seconds before midnight are counted into the old day and month
    // (saved, then archived), the others into the new ones, held until the
    // date check is done (the store may not answer at once). A tick counts the
    // second that begins with it and those before it that went uncounted.
    if (meter_.dateCheck().dateChanged()) {
        if (wasConnected) {
            if (connected) {
                const qint64 sinceMidnight = meter_.services().clock.now().time().msecsSinceStartOfDay() / 1000;
                const qint64 afterMidnight = qMin(toCount, sinceMidnight + 1);
                countConnectedSeconds(toCount - afterMidnight);
                meter_.holdForNewDate(afterMidnight);
                countAfterDateCheck = 0;
            }
            // The counters cannot tell which bytes came before midnight: the
            // tick's bytes are the new date's.
            meter_.holdForNewDate(0, std::exchange(bytes, Traffic{}));
            meter_.saveCounters();
        }
        meter_.dateCheck().checkDate();
        // The bytes first, so that a save the seconds bring holds them too.
        if (!meter_.dateCheck().dateChanged()) {
            meter_.countTraffic(meter_.takeHeldTraffic());
            countConnectedSeconds(meter_.takeHeldSeconds());
        }
    }
    // Before a connection's end saves the counters.
    meter_.countTraffic(bytes);
    const bool changed = wasConnected != connected;
    if (changed) {
        if (connected)
            connectionBegan();
        else
            connectionEnded();
    }

    if (connected)
        countConnectedSeconds(countAfterDateCheck);
    meter_.setAlertArmed(!connected);
    // A save the store was too busy for is made again, without waiting.
    meter_.saveIfDue();
    meter_.endTick(connected);
}

qint64 MeteringTick::secondsToCount(Cause cause)
{
    const qint64 now = meter_.services().clock.runningMilliseconds();
    // The tick that finds the link up counts one second, and the tick that
    // finds it down counts none, so that a connection counts its length to
    // the nearest second. A heartbeat's tick finds the link half a second
    // after it came up, on average: its second is the one beginning with it,
    // and the later ticks fall on the edges of the seconds. An event's tick
    // finds it at its first instant: its second is the one around it, and the
    // later ticks, half a second off, fall in the middle of the seconds.
    if (!countedUpTo_) {
        countedUpTo_ = cause == Cause::Event ? now + 500 : now;
        return 1;
    }
    // To the nearest second, so that a timer that comes a little early or late
    // (timers may be moved by a few percent to save wake-ups) counts one second,
    // not none then two; what is over or under carries to the next tick.
    const qint64 seconds = qMax<qint64>(0, (now - *countedUpTo_ + 500) / 1000);
    *countedUpTo_ += seconds * 1000;
    return seconds;
}

Traffic MeteringTick::trafficSinceLastTick(const std::optional<LinkTraffic> &now)
{
    // No answer from the system: the counters as last seen stay the base, and
    // a later answer on the same link counts what was carried meanwhile.
    if (!now)
        return {};
    const std::optional<LinkTraffic> before = std::exchange(trafficCounted_, now);
    if (!before)
        return {};
    const auto toBytes = [](std::uint64_t count) {
        return count > std::uint64_t(bytecount::Largest) ? bytecount::Largest : qint64(count);
    };
    if (now->link != before->link || now->received < before->received || now->sent < before->sent)
        return {toBytes(now->received), toBytes(now->sent)};
    return {toBytes(now->received - before->received), toBytes(now->sent - before->sent)};
}

void MeteringTick::connectionBegan()
{
    meter_.takeCurrentUser();
    meter_.startConnectionDuration();
    secondsSinceSave_ = 0;
    // A reset made in the store while disconnected is taken up here.
    meter_.takeStoredCounters();
    if (meter_.firstMinuteIndivisible())
        meter_.chargeFirstMinute();
    meter_.journalOpening();
}

void MeteringTick::connectionEnded()
{
    meter_.takeCurrentUser();
    meter_.saveCounters();
    secondsSinceSave_ = 0;
    meter_.journalClosing();
}

void MeteringTick::countConnectedSeconds(qint64 seconds)
{
    if (seconds <= 0)
        return;
    const qint64 monthBefore = meter_.monthTotal();
    // The pop-up comes once at each ten-minute mark of the connection, when
    // wanted, and once for a tick that passed several marks.
    if (meter_.countSeconds(seconds))
        meter_.tenMinuteMarkPassed();
    checkPackage(monthBefore);

    secondsSinceSave_ += seconds;
    if (secondsSinceSave_ >= SaveEverySeconds) {
        secondsSinceSave_ = 0;
        meter_.saveCounters();
    }
}

void MeteringTick::checkPackage(qint64 monthBefore)
{
    const qint64 package = meter_.packageTime();
    // With no package there is nothing to exceed, whatever the alert option says.
    if (!meter_.packageAlarm() || package == 0)
        return;
    // Reached by this tick, however many seconds it counted: the alert opens.
    // Already past it: the indicator stays, and the alert opens again only
    // after a disconnection.
    if (meter_.monthTotal() >= package && monthBefore < package)
        meter_.packageJustReached();
    else if (meter_.monthTotal() > package)
        meter_.packageExceeded();
}
