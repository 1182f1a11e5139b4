// SPDX-License-Identifier: GPL-3.0-or-later
#include "WallClockAlarmLinux.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <string>
#include <utility>

#include <sys/epoll.h>
#include <sys/inotify.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace {

// What tells of the zone file being replaced, moved, removed or written while
// it is watched itself. The zone is changed by putting a new link or file in
// its place: the watched one then has no name left.
constexpr std::uint32_t ZoneFileChanges = IN_ATTRIB | IN_MODIFY | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF;
// What tells of a zone file appearing, while there is none to watch.
constexpr std::uint32_t ZoneFileArrivals = IN_CREATE | IN_MOVED_TO;

// A timer on the wall clock, cancelled by the kernel when the date and time are
// set, and a watch on the system's time zone file, both behind one descriptor
// the event loop waits on.
//
// The zone file itself is watched (the link, not what it points to), so that
// other files of its folder (/etc, busy while packages are installed or users
// added) do not wake the meter. While there is no zone file, its folder is
// watched for one to appear.
class LinuxWallClockAlarm final : public WallClockAlarm {
public:
    LinuxWallClockAlarm(std::string zoneFile, LocalZone localZone)
        : zoneFile_(std::move(zoneFile))
    {
        const std::size_t slash = zoneFile_.rfind('/');
        zoneFolder_ = slash == 0 ? "/" : zoneFile_.substr(0, slash);
        zoneName_ = zoneFile_.substr(slash + 1);
        timer_ = timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | TFD_NONBLOCK);
        zone_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (zone_ >= 0 && !watchZone()) {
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
        // Where TZ is unset, the C library looks at the zone file again at
        // every local time it works out: a walk of the file system at every
        // tick. Named in TZ, the file is read once, and read again below when
        // the watch tells it changed. Without a watch that rings, the library
        // is left to look.
        if (localZone == LocalZone::ReadOnChange && zone_ >= 0 && waitable().kind != Waitable::Kind::None
            && !std::getenv("TZ")) {
            namedZone_ = ":" + zoneFile_;
            setenv("TZ", namedZone_.c_str(), 1);
            tzset();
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
    // Watches the zone file, or its folder while there is none; false when
    // neither can be watched.
    bool watchZone()
    {
        const int file = inotify_add_watch(zone_, zoneFile_.c_str(), ZoneFileChanges | IN_DONT_FOLLOW);
        if (file >= 0) {
            forget(folderWatch_);
            // Another file in its place: the watch on the one it replaced goes.
            if (fileWatch_ != file)
                forget(fileWatch_);
            fileWatch_ = file;
            return true;
        }
        forget(fileWatch_);
        if (folderWatch_ < 0)
            folderWatch_ = inotify_add_watch(zone_, zoneFolder_.c_str(), ZoneFileArrivals | IN_ONLYDIR);
        return folderWatch_ >= 0;
    }

    void forget(int &watch)
    {
        if (watch >= 0)
            inotify_rm_watch(zone_, watch);
        watch = -1;
    }

    // True when the zone file changed, appeared or went, or when some of
    // what was told was lost. The watch then moves to the file now in its
    // place, or to the folder while there is none; what moving it tells of
    // the watch it left is read here too, so that it wakes nobody.
    bool readZoneChanges()
    {
        if (zone_ < 0)
            return false;
        bool changed = false;
        while (readZoneEvents()) {
            changed = true;
            watchZone();
        }
        if (changed && !namedZone_.empty())
            readLocalZoneAgain();
        return changed;
    }

    // The C library reads a zone again only for a TZ other than the last one
    // it read: it is given UTC for a moment. Both values replace the one in
    // the environment, which other threads may be reading, in place.
    void readLocalZoneAgain()
    {
        setenv("TZ", "UTC0", 1);
        tzset();
        setenv("TZ", namedZone_.c_str(), 1);
        tzset();
    }

    // Reads every event waiting; true when one was about the zone file.
    bool readZoneEvents()
    {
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
                if (isZoneChange(*event))
                    changed = true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

    bool isZoneChange(const inotify_event &event) const
    {
        if (event.mask & IN_Q_OVERFLOW)
            return true;
        // The watch's end (IN_IGNORED) comes after the file went, or when its
        // file system was unmounted: the watch is to be made again either way.
        if (event.wd == fileWatch_)
            return (event.mask & (ZoneFileChanges | IN_IGNORED)) != 0;
        return event.wd == folderWatch_ && event.len > 0 && zoneName_ == event.name;
    }

    std::string zoneFile_;
    std::string zoneFolder_;
    std::string zoneName_;
    // What TZ was set to, to name the zone file; empty when TZ is left alone.
    std::string namedZone_;
    int timer_ = -1;
    int zone_ = -1;
    int fileWatch_ = -1;
    int folderWatch_ = -1;
    int both_ = -1;
};

} // namespace

std::unique_ptr<WallClockAlarm> makeWallClockAlarmWatching(const std::string &zoneFile, LocalZone localZone)
{
    return std::make_unique<LinuxWallClockAlarm>(zoneFile, localZone);
}

std::unique_ptr<WallClockAlarm> makePlatformWallClockAlarm()
{
    return makeWallClockAlarmWatching("/etc/localtime", LocalZone::ReadOnChange);
}
