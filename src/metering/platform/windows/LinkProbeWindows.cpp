// SPDX-License-Identifier: GPL-3.0-or-later
#include "metering/LinkProbe.h"

#include "RasRecords.h"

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
    service.changes = listenForChanges(library);
    return service;
}

// The Remote Access Service's first connection: connected when its state is
// RASCS_Connected. Only the first record counts, as it always has; with no
// connection its handle stays 0, the status call fails and the state stays 0.
class RasLinkProbe final : public LinkProbe {
public:
    State firstLinkState() override
    {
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
        return first.state == ras::Connected ? State::Connected : State::NotConnected;
    }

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
    const RasService &service() const
    {
        if (!service_)
            service_ = loadService();
        return *service_;
    }

    mutable std::optional<RasService> service_;
    bool firstDialling_ = false;
};

} // namespace

LinkProbe &platformLinkProbe()
{
    static RasLinkProbe probe;
    return probe;
}
