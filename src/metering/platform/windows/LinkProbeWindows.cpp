// SPDX-License-Identifier: GPL-3.0-or-later
#include "metering/LinkProbe.h"

#include "RasRecords.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace {

template <typename Function>
Function find(HMODULE library, const char *name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void *>(GetProcAddress(library, name)));
}

// What the probe takes from the service's library. Kept for the program's
// life, as the library is.
struct RasService {
    ras::EnumConnections enumerate = nullptr;
    ras::GetConnectStatus status = nullptr;
    // Null on a system that does not count a connection's bytes.
    ras::GetConnectionStatistics statistics = nullptr;
    // Set by the service when any connection is made or ended; null when the
    // service cannot tell.
    HANDLE changes = nullptr;
};

// An auto-reset event given to the service for every connection of the
// machine: the wait that sees it set also clears it, so that it is set again
// only by the next change.
HANDLE listenForChanges(HMODULE library)
{
    const auto notify = find<ras::ConnectionNotification>(library, "RasConnectionNotificationW");
    if (!notify)
        return nullptr;
    const HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!event)
        return nullptr;
    if (notify(INVALID_HANDLE_VALUE, event, ras::ConnectionMade | ras::ConnectionEnded) == 0)
        return event;
    CloseHandle(event);
    return nullptr;
}

// The service's library is loaded when first needed: a system without it (or
// with it broken) fails the question, not the program's start.
RasService loadService()
{
    RasService service;
    const HMODULE library = LoadLibraryW(L"rasapi32.dll");
    if (!library)
        return service;
    service.enumerate = find<ras::EnumConnections>(library, "RasEnumConnectionsA");
    service.status = find<ras::GetConnectStatus>(library, "RasGetConnectStatusA");
    service.statistics = find<ras::GetConnectionStatistics>(library, "RasGetConnectionStatistics");
    service.changes = listenForChanges(library);
    return service;
}

// The service's 32-bit count carried on from the 64-bit total of the last
// answer, a second or a few before: no dial-up link carries 2 GiB in that
// time, so the count went up by less, wrapping past 4 GiB at most once. None
// when it went back instead: the connection's counts were cleared.
std::optional<std::uint64_t> carriedOn(std::uint64_t total, DWORD count)
{
    const DWORD carried = count - static_cast<DWORD>(total);
    if (carried > 0x7fffffffu)
        return std::nullopt;
    return total + carried;
}

// The Remote Access Service's first connection: connected when its state is
// RASCS_Connected. Only the first record counts, as it always has; with no
// connection its handle stays 0, the status call fails and the state stays 0.
// While it is connected, the bytes it carried are asked with the state.
class RasLinkProbe final : public LinkProbe {
public:
    State firstLinkState() override
    {
        traffic_.reset();
        const RasService &library = service();
        if (!library.enumerate || !library.status)
            return State::Failed;

        std::vector<ras::Connection> connections(ras::Records);
        connections[0].size = sizeof(ras::Connection);
        DWORD size = sizeof(ras::Connection) * ras::Records;
        DWORD count = 0;
        if (library.enumerate(connections.data(), &size, &count) != 0)
            return State::Failed;

        ras::Status first{};
        first.size = sizeof(ras::Status);
        library.status(connections[0].handle, &first);
        firstDialling_ = count > 0 && first.state != ras::Connected;
        if (first.state != ras::Connected) {
            counted_.reset();
            return State::NotConnected;
        }
        countTraffic(library, connections[0].handle);
        return State::Connected;
    }

    std::optional<LinkTraffic> firstLinkTraffic() const override { return traffic_; }

    // The service tells when a connection is made or ended, but whether it
    // tells again when a connection being dialled comes up is not promised:
    // while the first connection is being dialled, it is asked every second.
    Waitable announcements() const override
    {
        const HANDLE changes = service().changes;
        if (!changes || firstDialling_)
            return {};
        return {Waitable::Kind::SignalledEvent, reinterpret_cast<std::intptr_t>(changes)};
    }

    // Every RAS connection is a dial-up link: names do not choose among them.
    void setLinkPatterns(std::vector<std::string>) override {}

private:
    // What the connection has carried, as the service's 32-bit counts carried
    // on past 4 GiB. Another connection, the connection seen again after it went,
    // or counts cleared make another link, counting from what the service shows.
    // When the service does not answer, there is none for this second, and the
    // next answer carries on from the last one.
    void countTraffic(const RasService &library, HANDLE connection)
    {
        if (!library.statistics)
            return;
        ras::Statistics now{};
        now.size = sizeof(ras::Statistics);
        if (library.statistics(connection, &now) != 0)
            return;
        std::optional<std::uint64_t> received, sent;
        if (counted_ && counted_->connection == connection) {
            received = carriedOn(counted_->traffic.received, now.bytesReceived);
            sent = carriedOn(counted_->traffic.sent, now.bytesSent);
        }
        if (received && sent)
            counted_->traffic = LinkTraffic{*received, *sent, counted_->traffic.link};
        else
            counted_ = Counted{connection, LinkTraffic{now.bytesReceived, now.bytesSent, ++linksCounted_}};
        traffic_ = counted_->traffic;
    }

    const RasService &service() const
    {
        if (!service_)
            service_ = loadService();
        return *service_;
    }

    mutable std::optional<RasService> service_;
    bool firstDialling_ = false;
    // The connection whose bytes are counted, and its totals so far.
    struct Counted {
        HANDLE connection;
        LinkTraffic traffic;
    };
    std::optional<Counted> counted_;
    std::int64_t linksCounted_ = 0;
    // What the last question found.
    std::optional<LinkTraffic> traffic_;
};

} // namespace

LinkProbe &platformLinkProbe()
{
    static RasLinkProbe probe;
    return probe;
}
