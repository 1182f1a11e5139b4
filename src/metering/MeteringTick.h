// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LinkProbe.h"
#include "Meter.h"

#include <QtGlobal>

#include <optional>

// The heart of the meter: run once a second by the application's heartbeat. It
// notices when a connection begins and ends (reloading or saving the counters
// and writing the journal then) and, while
// connected, adds the seconds that passed to the connection and to the three
// counters. Seconds are measured on the clock's running time, not counted one
// per tick: a tick that comes late, or after the meter was held up, counts every
// second since the last one counted, and a change of the date and time adds or
// removes nothing.
//
// The bytes the link carried are taken the same way, from the difference of
// the link's own counters between two ticks: the first tick of a connection
// takes them as they stand (what the link carried before the meter saw it up
// is not counted), each later one adds their growth, and the tick that finds
// the link down adds what it carried since the last one, if the system still
// counts for it. A link made anew (another identity) or a counter gone back
// counts from zero: all it holds was carried since the last tick.
class MeteringTick {
public:
    // Counters are saved this often while connected, so that a crash or a power
    // cut loses at most this many seconds.
    static constexpr int SaveEverySeconds = 60;

    // What brought the tick: the one-second heartbeat, or an event of its own
    // (the link's announcement, the run's start, a change of the options).
    // A link an event's tick finds up came up at that instant, as far as the
    // meter can tell, and the heartbeat then ticks half a second off its
    // seconds' edges.
    enum class Cause { Heartbeat, Event };

    explicit MeteringTick(Meter &meter);

    void onTick(Cause cause = Cause::Heartbeat);

private:
    void connectionBegan();
    void connectionEnded();
    // The whole seconds of running time since the last second counted; the part
    // of a second left over is counted by a later tick.
    qint64 secondsToCount(Cause cause);
    void countConnectedSeconds(qint64 seconds);
    void checkPackage(qint64 monthBefore);
    // What the link carried since the last tick, as its counters now stand.
    Traffic trafficSinceLastTick(const std::optional<LinkTraffic> &now);

    Meter &meter_;
    // The running time up to which seconds have been counted; none while
    // disconnected.
    std::optional<qint64> countedUpTo_;
    // The link's counters up to which bytes have been counted; none while
    // disconnected.
    std::optional<LinkTraffic> trafficCounted_;
    qint64 secondsSinceSave_ = 0;
};
