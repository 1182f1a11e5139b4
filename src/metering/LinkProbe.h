// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "system/Waitable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What a link has carried since it was made, as the system counts it, and
// which link that is: a link made again (a new connection that makes its link
// anew) has another identity, and counts from zero.
struct LinkTraffic {
    std::uint64_t received = 0;
    std::uint64_t sent = 0;
    std::int64_t link = 0;
};

// Asks the system about its dial-up links. Only the first dial-up link counts,
// as it always has: with two links, the state of the second one is not seen.
// Plain C++ types so that each platform backend can be built without Qt.
class LinkProbe {
public:
    enum class State { Connected, NotConnected, Failed };

    virtual ~LinkProbe() = default;

    // The state of the first dial-up link; NotConnected when there is none and
    // Failed when the system could not be asked.
    virtual State firstLinkState() = 0;

    // Shell patterns ("wwan*", "ppp0") naming the links that count as dial-up
    // links. Empty: the platform's own kind of dial-up link.
    virtual void setLinkPatterns(std::vector<std::string> patterns) = 0;

    // What the first dial-up link has carried, as the system answered the last
    // question about its state (so that both describe the same moment); none
    // when there was no such link or the system does not count its bytes.
    virtual std::optional<LinkTraffic> firstLinkTraffic() const { return std::nullopt; }

    // What the system signals when links come, go or change state, so that the
    // meter may sleep while no link is up; None when it cannot be told, and
    // the links are to be asked every second. Asking the state takes in what
    // was signalled.
    virtual Waitable announcements() const { return {}; }
};

// The backend of the platform the program is built for.
LinkProbe &platformLinkProbe();
