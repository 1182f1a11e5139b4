// SPDX-License-Identifier: GPL-3.0-or-later
#include "TickSchedule.h"

#include "ConnectionProbe.h"
#include "Meter.h"
#include "MeteringTick.h"
#include "system/Clock.h"
#include "system/DateAlarm.h"
#include "system/WaitableNotifier.h"

namespace {
constexpr int Second = 1000;
} // namespace

TickSchedule::TickSchedule(Meter &meter, MeteringTick &tick, DateAlarm &alarm)
    : meter_(meter)
    , tick_(tick)
    , alarm_(alarm)
{
    heartbeat_.setTimerType(Qt::PreciseTimer);
    heartbeat_.setInterval(Second);
    connect(&heartbeat_, &QTimer::timeout, this, &TickSchedule::tick);
    soon_.setSingleShot(true);
    soon_.setInterval(0);
    connect(&soon_, &QTimer::timeout, this, &TickSchedule::tick);
    connect(&alarm_, &DateAlarm::rung, this, &TickSchedule::wake);
    // The links to look at, the counters or the store may have changed: a
    // reset the store could not take at once is tried again by the ticks.
    connect(&meter_, &Meter::optionsRead, this, &TickSchedule::wake);
    connect(&meter_, &Meter::countersChanged, this, &TickSchedule::wake);
}

TickSchedule::~TickSchedule() = default;

void TickSchedule::start()
{
    started_ = true;
    listenToLinks();
    soon_.start();
}

void TickSchedule::wake()
{
    // What the tick itself changes is planned for at its end.
    if (started_ && !ticking_ && !heartbeat_.isActive())
        soon_.start();
}

void TickSchedule::tick()
{
    soon_.stop();
    const bool event = !heartbeat_.isActive();
    ticking_ = true;
    tick_.onTick(event ? MeteringTick::Cause::Event : MeteringTick::Cause::Heartbeat);
    ticking_ = false;
    listenToLinks();
    const bool sleep = maySleep();
    links_->setEnabled(sleep);
    if (sleep) {
        heartbeat_.stop();
    } else if (!heartbeat_.isActive()) {
        // A link found up by an event's tick was counted from that instant:
        // the next tick comes a second and a half later, and the ticks then
        // stand half a second off its seconds' edges, where one a little early
        // or late counts the same.
        heartbeat_.start(meter_.linkUp() ? Second + Second / 2 : Second);
    } else if (heartbeat_.interval() != Second) {
        heartbeat_.start(Second);
    }
}

bool TickSchedule::maySleep()
{
    if (meter_.linkUp() || !links_->waits() || meter_.services().probe.failing() || meter_.retryDue())
        return false;
    // The next local midnight: the day, and perhaps the month or the chosen
    // reset day, change then. A day without a midnight starts when the clocks
    // have been put forward.
    return alarm_.arm(meter_.services().clock.now().date().addDays(1).startOfDay());
}

void TickSchedule::listenToLinks()
{
    const Waitable now = meter_.services().probe.announcements();
    if (links_ && now.kind == heard_.kind && now.handle == heard_.handle)
        return;
    heard_ = now;
    links_ = std::make_unique<WaitableNotifier>(now);
    links_->setEnabled(false);
    // The link's appearance is counted from its first second: the tick comes
    // at once.
    connect(links_.get(), &WaitableNotifier::signalled, this, &TickSchedule::tick);
}
