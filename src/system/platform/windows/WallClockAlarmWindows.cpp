// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/WallClockAlarm.h"

#include <windows.h>

#include <algorithm>
#include <limits>

namespace {

// 100-nanosecond intervals from 1601-01-01 to 1970-01-01, UTC.
constexpr std::int64_t UnixEpochInFileTime = 116444736000000000LL;
constexpr std::int64_t FileTimePerMillisecond = 10000;

// A waitable timer set for an absolute moment of the system's UTC clock: the
// system keeps it at that moment when the date and time are set, and signals
// it on resume when the machine slept past it (without waking the machine for
// it). A change of time zone is not announced here: the moment armed for stays
// the same instant until the alarm is armed again.
class WindowsWallClockAlarm final : public WallClockAlarm {
public:
    // A synchronization timer: the wait that sees it signalled also resets it.
    WindowsWallClockAlarm()
        : timer_(CreateWaitableTimerW(nullptr, FALSE, nullptr))
    {
    }
    ~WindowsWallClockAlarm() override
    {
        if (timer_)
            CloseHandle(timer_);
    }
    WindowsWallClockAlarm(const WindowsWallClockAlarm &) = delete;
    WindowsWallClockAlarm &operator=(const WindowsWallClockAlarm &) = delete;

    Waitable waitable() const override
    {
        if (!timer_)
            return {};
        return {Waitable::Kind::SignalledEvent, reinterpret_cast<std::intptr_t>(timer_)};
    }

    bool set(std::int64_t unixMilliseconds) override
    {
        if (!timer_)
            return false;
        // A due time of zero or less would count from now: a moment at or
        // before 1601 becomes the first millisecond after it, which rings at
        // once, and one too far ahead to be told the last that can be.
        constexpr std::int64_t earliest = -UnixEpochInFileTime / FileTimePerMillisecond + 1;
        constexpr std::int64_t latest = (std::numeric_limits<std::int64_t>::max() - UnixEpochInFileTime)
            / FileTimePerMillisecond;
        LARGE_INTEGER due;
        due.QuadPart = std::clamp(unixMilliseconds, earliest, latest) * FileTimePerMillisecond + UnixEpochInFileTime;
        return SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE) != 0;
    }

    // The notifier's wait has reset the timer, which is signalled only when it
    // rings.
    bool acknowledge() override { return true; }

private:
    HANDLE timer_;
};

} // namespace

std::unique_ptr<WallClockAlarm> makePlatformWallClockAlarm()
{
    return std::make_unique<WindowsWallClockAlarm>();
}
