// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows platform layer against the real Windows API (run under Wine): the
// registry store keeps the rules every store backend keeps, the Run-key entry,
// the Remote Access probe through a scripted rasapi32.dll, the user's identity
// the taskbar's rectangle, the running clock and the wall clock's alarm. Exits
// non-zero when any check fails. With --ras-refuses it checks instead, in a
// process of its own, a service that gives no announcements.

#include "metering/LinkProbe.h"
#include "system/RunningTime.h"
#include "system/StartupEntry.h"
#include "system/SystemIdentity.h"
#include "system/WallClockAlarm.h"
#include "store/platform/windows/RegistryStoreBackend.h"
#include "support/StoreBackendRules.h"
#include "tray/TaskbarPosition.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

namespace {

int failures = 0;

void check(bool holds, const std::string &what)
{
    std::printf("%s: %s\n", holds ? "PASS" : "FAIL", what.c_str());
    if (!holds)
        ++failures;
}

void storeRules()
{
    RegistryStoreBackend registry;
    const auto broken = checkStoreBackendRules(registry, "SOFTWARE\\Dialmeter Rules");
    for (const std::string &rule : broken)
        check(false, "registry store: " + rule);
    check(broken.empty(), "registry store keeps every store rule");
}

void startupEntry()
{
    StartupEntry &entry = platformStartupEntry();
    RegistryStoreBackend registry;
    const char *run = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
    entry.remove();
    check(!entry.read(), "no entry reads as none");
    std::string error;
    check(entry.write("C:/Program Files/Dialmeter/dialmeter.exe", &error), "the entry is written " + error);
    check(entry.read() == std::string("C:\\Program Files\\Dialmeter\\dialmeter.exe"),
          "the entry holds the program's path with backslashes, no quotes");
    check(registry.read(2, run, "DIALMETER 3") == entry.read(), "it is the value \"Dialmeter 3\" of the machine's Run key");
    HKEY key = nullptr;
    DWORD type = 0;
    const bool isText = RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", 0,
                                      KEY_QUERY_VALUE, &key) == ERROR_SUCCESS
        && RegQueryValueExW(key, L"Dialmeter 3", nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS && type == REG_SZ;
    if (key)
        RegCloseKey(key);
    check(isText, "its type is REG_SZ");
    entry.remove();
    check(!entry.read(), "a removed entry reads as none");
    entry.remove();
    check(!entry.read(), "removing no entry changes nothing");
}

void probe()
{
    LinkProbe &probe = platformLinkProbe();
    const struct {
        const char *played;
        LinkProbe::State expected;
        const char *what;
    } cases[] = {
        {"none", LinkProbe::State::NotConnected, "no connection: not connected"},
        {"connected", LinkProbe::State::Connected, "one connection up: connected"},
        {"dialling", LinkProbe::State::NotConnected, "one connection still dialling: not connected"},
        {"second", LinkProbe::State::NotConnected, "the first dialling, the second up: not connected"},
        {"failing", LinkProbe::State::Failed, "the service failing: the question fails"},
        {"connected", LinkProbe::State::Connected, "up again after a failure: connected"},
    };
    for (const auto &c : cases) {
        SetEnvironmentVariableA("FAKE_RAS_CASE", c.played);
        check(probe.firstLinkState() == c.expected, std::string("probe, ") + c.what);
    }
}

// The event the probe gives is set by the service when a connection comes or
// goes, once: it resets when a wait sees it. While the first connection is
// being dialled the probe gives none, so that it is asked until it is up.
void announcements()
{
    LinkProbe &probe = platformLinkProbe();
    SetEnvironmentVariableA("FAKE_RAS_CASE", "none");
    probe.firstLinkState();
    const Waitable given = probe.announcements();
    check(given.kind == Waitable::Kind::SignalledEvent && given.handle, "the probe gives an event the service sets");
    if (given.kind != Waitable::Kind::SignalledEvent)
        return;
    const HANDLE event = reinterpret_cast<HANDLE>(given.handle);
    // What the probe's earlier questions left set.
    WaitForSingleObject(event, 0);
    const struct {
        const char *played;
        bool set;
        bool given;
        const char *what;
    } cases[] = {
        {"none", false, true, "nothing changed: not set"},
        {"connected", true, true, "a connection came: set once"},
        {"none", true, true, "it went: set once"},
        {"dialling", true, false, "a connection being dialled: set once, and no event while it is"},
        {"connected", true, true, "it is up: set once, and the event again"},
    };
    for (const auto &c : cases) {
        SetEnvironmentVariableA("FAKE_RAS_CASE", c.played);
        probe.firstLinkState();
        const bool set = WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
        const bool setAgain = WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
        const Waitable now = probe.announcements();
        const bool same = now.kind == given.kind && now.handle == given.handle;
        check(set == c.set && !setAgain && same == c.given, std::string("announcements, ") + c.what);
    }
}

// The bytes the first connection carried, asked with its state: the service's
// 32-bit counts carried on upward past 4 GiB, none for a second the service
// does not answer, and another link for another connection or cleared counts.
void traffic()
{
    LinkProbe &probe = platformLinkProbe();
    constexpr std::uint64_t wrap = std::uint64_t(1) << 32;
    const struct {
        const char *played;
        const char *bytes;
        bool given;
        std::uint64_t received, sent;
        bool sameLink;
        const char *what;
    } cases[] = {
        {"none", "5 5", false, 0, 0, false, "no connection: none"},
        {"dialling", "5 5", false, 0, 0, false, "a connection being dialled: none"},
        {"connected", "1000 200", true, 1000, 200, false, "up: its counts"},
        {"connected", "2000000000 2000000000", true, 2000000000, 2000000000, true, "bytes grow: the same link"},
        {"connected", "4000000000 4000000000", true, 4000000000, 4000000000, true, "near 4 GiB: the same link"},
        {"connected", "300 4294967295", true, wrap + 300, 4294967295, true, "received wraps: carried on upward"},
        {"connected", "failing", false, 0, 0, false, "the statistics failing: none, not the last counts"},
        {"connected", "900 7000", true, wrap + 900, wrap + 7000, true, "answered again: on from the last; sent wraps"},
        {"redialled", "40 10", true, 40, 10, false, "another connection: another link, from its counts"},
        {"redialled", "20 10", true, 20, 10, false, "its counts cleared: another link, from its counts"},
        {"none", "20 10", false, 0, 0, false, "it went: none"},
        {"redialled", "60 30", true, 60, 30, false, "the same handle after it went: another link"},
        {"failing", "60 30", false, 0, 0, false, "the service failing: none"},
    };
    std::int64_t lastLink = 0;
    for (const auto &c : cases) {
        SetEnvironmentVariableA("FAKE_RAS_CASE", c.played);
        SetEnvironmentVariableA("FAKE_RAS_BYTES", c.bytes);
        probe.firstLinkState();
        const auto carried = probe.firstLinkTraffic();
        const bool holds = !c.given ? !carried
                                    : carried && carried->received == c.received && carried->sent == c.sent
                && (carried->link == lastLink) == c.sameLink;
        if (carried)
            lastLink = carried->link;
        check(holds, std::string("traffic, ") + c.what);
    }
}

// A service that takes no event: the probe gives none, and still answers.
// The probe asks the service once for the program's life, hence a process of
// its own.
void refusedAnnouncements()
{
    SetEnvironmentVariableA("FAKE_RAS_NOTIFY", "refuse");
    SetEnvironmentVariableA("FAKE_RAS_CASE", "connected");
    LinkProbe &probe = platformLinkProbe();
    check(probe.announcements().kind == Waitable::Kind::None, "a service that refuses announcements: no event");
    check(probe.firstLinkState() == LinkProbe::State::Connected, "and the probe still answers");
}

std::int64_t unixMillisecondsNow()
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const std::int64_t since1601 = (static_cast<std::int64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    return (since1601 - 116444736000000000LL) / 10000;
}

// Each moment set replaces the one before; the timer rings at its moment, at
// once for one past (however far), and then stays quiet.
void wallClockAlarm()
{
    const auto alarm = makePlatformWallClockAlarm();
    const Waitable given = alarm->waitable();
    check(given.kind == Waitable::Kind::SignalledEvent && given.handle, "the alarm gives a timer");
    if (given.kind != Waitable::Kind::SignalledEvent)
        return;
    const HANDLE timer = reinterpret_cast<HANDLE>(given.handle);
    const std::int64_t now = unixMillisecondsNow();
    const struct {
        std::int64_t moment;
        bool rings;
        ULONGLONG notBefore;
        const char *what;
    } cases[] = {
        {std::numeric_limits<std::int64_t>::max(), false, 0, "the farthest moment: quiet"},
        {now + 300, true, 250, "300 ms ahead: rings, not before"},
        {now - 60000, true, 0, "a minute ago: rings"},
        {0, true, 0, "1970: rings"},
        {std::numeric_limits<std::int64_t>::min(), true, 0, "long before 1601: rings"},
    };
    for (const auto &c : cases) {
        const ULONGLONG start = GetTickCount64();
        const bool set = alarm->set(c.moment);
        const bool rang = WaitForSingleObject(timer, c.rings ? 5000 : 0) == WAIT_OBJECT_0;
        const ULONGLONG elapsed = GetTickCount64() - start;
        const bool quietAfter = WaitForSingleObject(timer, 0) == WAIT_TIMEOUT;
        check(set && rang == c.rings && elapsed >= c.notBefore && quietAfter && (!rang || alarm->acknowledge()),
              std::string("alarm, ") + c.what + " (" + std::to_string(elapsed) + " ms)");
    }
}

void identity()
{
    const SystemIdentity &who = platformIdentity();
    char name[256] = {};
    DWORD length = sizeof name;
    GetUserNameA(name, &length);
    check(!who.logOnName().empty() && who.logOnName() == name, "the log-on name is the system's: " + who.logOnName());
    const int major = who.windowsMajorVersion();
    check(major >= 5, "the major version is a modern one: " + std::to_string(major));
}

void taskbar()
{
    const auto bar = systemTaskbarRect();
    const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN), height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    check(!bar || (bar->right > bar->left && bar->bottom > bar->top && bar->right - bar->left <= width + 2
                   && bar->bottom - bar->top <= height + 2),
          bar ? "the taskbar lies on the screen" : "no taskbar here: the desktop's free area will tell");
}

// The running clock goes forward with time and never back.
void runningTime()
{
    const long long start = platformRunningMilliseconds();
    long long last = start;
    bool backwards = false;
    for (int i = 0; i < 200 && last - start < 50; ++i) {
        Sleep(5);
        const long long now = platformRunningMilliseconds();
        backwards = backwards || now < last;
        last = now;
    }
    check(!backwards && last > start, "the running clock goes forward, never back");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::string(argv[1]) == "--ras-refuses") {
        refusedAnnouncements();
    } else {
        storeRules();
        startupEntry();
        probe();
        announcements();
        traffic();
        identity();
        taskbar();
        runningTime();
        wallClockAlarm();
    }
    std::printf("%d failed\n", failures);
    return failures == 0 ? 0 : 1;
}
