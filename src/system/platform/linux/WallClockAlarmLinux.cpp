// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/WallClockAlarm.h"

#include <cerrno>
#include <cstring>
#include <initializer_list>

#include <sys/epoll.h>
#include <sys/inotify.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace {

constexpr const char *ZoneFolder = "/etc";
constexpr const char *ZoneFile = "localtime";

// A timer on the wall clock, cancelled by the kernel when the date and time are
// set, and a watch on the system's time zone file (replaced when the zone is
// changed), both behind one descriptor the event loop waits on.
class LinuxWallClockAlarm final : public WallClockAlarm {
public:
    LinuxWallClockAlarm()
    {
        timer_ = timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | TFD_NONBLOCK);
        zone_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (zone_ >= 0
            && inotify_add_watch(zone_, ZoneFolder, IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE) < 0) {
            close(zone_);
            zone_ = -1;
        }
        both_ = epoll_create1(EPOLL_CLOEXEC);
        for (const int fd : {timer_, zone_}) {
            epoll_event event{};
            event.events = EPOLLIN;
            event.data.fd = fd;
            if (fd >= 0 && both_ >= 0)
                epoll_ctl(both_, EPOLL_CTL_ADD, fd, &event);
        }
    }
    ~LinuxWallClockAlarm() override
    {
        for (const int fd : {both_, zone_, timer_})
            if (fd >= 0)
                close(fd);
    }
    LinuxWallClockAlarm(const LinuxWallClockAlarm &) = delete;
    LinuxWallClockAlarm &operator=(const LinuxWallClockAlarm &) = delete;

    Waitable waitable() const override
    {
        if (both_ < 0 || timer_ < 0)
            return {};
        return {Waitable::Kind::ReadableDescriptor, both_};
    }

    bool set(std::int64_t unixMilliseconds) override
    {
        if (timer_ < 0)
            return false;
        itimerspec when{};
        when.it_value.tv_sec = unixMilliseconds / 1000;
        when.it_value.tv_nsec = (unixMilliseconds % 1000) * 1000000;
        // A moment at or before 1970 would disarm the timer: the earliest
        // moment the kernel takes rings at once instead.
        if (when.it_value.tv_sec <= 0) {
            when.it_value.tv_sec = 0;
            when.it_value.tv_nsec = 1;
        }
        return timerfd_settime(timer_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr) == 0;
    }

    bool acknowledge() override
    {
        bool rang = false;
        std::uint64_t expirations = 0;
        for (;;) {
            const ssize_t length = read(timer_, &expirations, sizeof expirations);
            if (length == sizeof expirations) {
                rang = true;
                continue;
            }
            if (length < 0 && errno == EINTR)
                continue;
            // The clock was set (or the machine resumed): the moment asked for
            // is to be set again.
            rang = rang || (length < 0 && errno == ECANCELED);
            break;
        }
        return readZoneChanges() || rang;
    }

private:
    // True when the zone file was among the changes in the folder.
    bool readZoneChanges()
    {
        if (zone_ < 0)
            return false;
        bool changed = false;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t length = read(zone_, buffer, sizeof buffer);
            if (length < 0 && errno == EINTR)
                continue;
            if (length <= 0)
                return changed;
            for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= length;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                if ((event->mask & IN_Q_OVERFLOW) || (event->len > 0 && std::strcmp(event->name, ZoneFile) == 0))
                    changed = true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

    int timer_ = -1;
    int zone_ = -1;
    int both_ = -1;
};

} // namespace

std::unique_ptr<WallClockAlarm> makePlatformWallClockAlarm()
{
    return std::make_unique<LinuxWallClockAlarm>();
}
