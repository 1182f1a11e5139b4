// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "system/Waitable.h"

#include <QObject>
#include <QTimer>

#include <memory>

class DateAlarm;
class Meter;
class MeteringTick;
class WaitableNotifier;

// When the meter ticks. Once a second while a dial-up link is up, as counting
// needs, and while the store owes a save or a date check or the link cannot be
// asked. Otherwise the meter sleeps, since nothing it shows changes while the
// link is down, and wakes for what can change it: the system announcing a
// change of the links (the tick comes at once, so a connection is counted from
// its first second), the date alarm (the next midnight, the date, time or zone
// set, a resume past midnight), or the counters and options changed by the
// user or another program. Where the system cannot announce the links' changes,
// or give the alarm, the meter ticks every second.
class TickSchedule final : public QObject {
    Q_OBJECT
public:
    TickSchedule(Meter &meter, MeteringTick &tick, DateAlarm &alarm);
    ~TickSchedule() override;

    // The first tick comes at once, the others as above.
    void start();
    // Whether no tick will come until something wakes the meter.
    bool sleeping() const { return started_ && !heartbeat_.isActive() && !soon_.isActive(); }

private:
    // Runs one tick, then ticks on every second or sleeps.
    void tick();
    // A tick as soon as the event loop is free, unless the meter ticks anyway.
    void wake();
    // Listens to what the probe signals when the links change, when that is
    // not what it was listening to.
    void listenToLinks();
    bool maySleep();

    Meter &meter_;
    MeteringTick &tick_;
    DateAlarm &alarm_;
    QTimer heartbeat_;
    QTimer soon_;
    Waitable heard_;
    std::unique_ptr<WaitableNotifier> links_;
    bool started_ = false;
    bool ticking_ = false;
};
