// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Waitable.h"

#include <cstdint>
#include <memory>

// An alarm set for a moment of the wall clock. It rings at that moment, or at
// once on resume when the machine was suspended past it, and also whenever the
// date and time or the time zone are set, since the moment asked for may then
// mean another instant. Plain C++ so that each platform backend can be built
// without Qt.
class WallClockAlarm {
public:
    virtual ~WallClockAlarm() = default;
    // What is signalled when the alarm rings; None when the system gave no
    // alarm (it then never rings).
    virtual Waitable waitable() const = 0;
    // Sets the alarm for that many milliseconds after 1970-01-01 00:00 UTC,
    // replacing the moment set before. False when the system refused it.
    virtual bool set(std::int64_t unixMilliseconds) = 0;
    // Takes in what was signalled, so that the waitable is quiet until the next
    // time: true when the alarm rang, false for a signal about something else
    // (another file of the system's settings changed).
    virtual bool acknowledge() = 0;
};

// The platform's alarm.
std::unique_ptr<WallClockAlarm> makePlatformWallClockAlarm();
