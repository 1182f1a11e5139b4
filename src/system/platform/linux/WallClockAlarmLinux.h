// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "system/WallClockAlarm.h"

#include <string>

// The Linux alarm, ringing also when the time zone file `zoneFile` (the
// system's is /etc/localtime) is replaced, written, removed or put back.
std::unique_ptr<WallClockAlarm> makeWallClockAlarmWatching(const std::string &zoneFile);
