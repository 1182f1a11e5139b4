// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "system/WallClockAlarm.h"

#include <string>

// What the alarm does about the process's local time zone.
enum class LocalZone {
    LeftAlone,
    // The zone file is the local zone's: where TZ is unset, TZ is set to name
    // it, and the C library reads it again whenever it changes.
    ReadOnChange,
};

// The Linux alarm, ringing also when the time zone file `zoneFile` (the
// system's is /etc/localtime) is replaced, written, removed or put back.
std::unique_ptr<WallClockAlarm> makeWallClockAlarmWatching(const std::string &zoneFile,
                                                           LocalZone localZone = LocalZone::LeftAlone);
