// SPDX-License-Identifier: GPL-3.0-or-later
#include "metering/LinkProbe.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include <fnmatch.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The dial-up links are the links of hardware type PPP, or those named by the
// patterns, taken in interface-index order. Connected means up and running as
// the kernel reports it.
//
// Which link is the first dial-up link changes only when links come, go or are
// renamed, and the kernel announces each of those on a routing socket: the
// probe looks for the link again only after such an announcement, and otherwise
// asks the kernel about the link it found, by its index, on a second routing
// socket: one answer gives its flags and its 64-bit byte counters together,
// so that a second costs a few system calls rather than a walk through every
// link. A link made again gets a new index, which is the traffic's identity.
class LinuxLinkProbe final : public LinkProbe {
public:
    LinuxLinkProbe()
    {
        sock_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        questions_ = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
        announcements_ = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
        sockaddr_nl address{};
        address.nl_family = AF_NETLINK;
        address.nl_groups = RTMGRP_LINK;
        if (announcements_ >= 0 && bind(announcements_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
            stopListening();
    }
    ~LinuxLinkProbe() override
    {
        stopListening();
        for (const int fd : {sock_, questions_})
            if (fd >= 0)
                close(fd);
    }
    LinuxLinkProbe(const LinuxLinkProbe &) = delete;
    LinuxLinkProbe &operator=(const LinuxLinkProbe &) = delete;

    State firstLinkState() override
    {
        traffic_.reset();
        if (sock_ < 0)
            sock_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (questions_ < 0)
            questions_ = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
        if (sock_ < 0 || questions_ < 0)
            return State::Failed;
        if (linksMayHaveChanged() || !found_) {
            found_.reset();
            if (!findFirstDialUpLink())
                return State::Failed;
        }
        if (*found_ == 0)
            return State::NotConnected;
        const std::optional<unsigned> flags = askLink(*found_);
        if (!flags) {
            // Gone between its announcement and this question: look again next time.
            found_.reset();
            return State::Failed;
        }
        return (*flags & IFF_UP) && (*flags & IFF_RUNNING) ? State::Connected : State::NotConnected;
    }

    std::optional<LinkTraffic> firstLinkTraffic() const override { return traffic_; }

    Waitable announcements() const override
    {
        if (announcements_ < 0)
            return {};
        return {Waitable::Kind::ReadableDescriptor, announcements_};
    }

    // Given again with every reading of the options: the same patterns keep
    // the link found.
    void setLinkPatterns(std::vector<std::string> patterns) override
    {
        if (patterns == patterns_)
            return;
        patterns_ = std::move(patterns);
        found_.reset();
    }

private:
    // Reads every announcement waiting; true when there was one, when some were
    // lost, or when there is no way to hear them.
    bool linksMayHaveChanged()
    {
        if (announcements_ < 0)
            return true;
        bool changed = false;
        char buffer[8192];
        for (;;) {
            const ssize_t length = recv(announcements_, buffer, sizeof buffer, MSG_DONTWAIT);
            if (length > 0 || (length < 0 && errno == ENOBUFS)) {
                changed = true;
                continue;
            }
            if (length < 0 && errno == EINTR)
                continue;
            if (length < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return changed;
            stopListening();
            return true;
        }
    }

    // The link's flags, as the kernel answers a question about the link with
    // that index; the answer's byte counters go to traffic_. None when the
    // kernel could not answer or has no such link.
    std::optional<unsigned> askLink(int index)
    {
        struct {
            nlmsghdr header;
            ifinfomsg link;
        } question{};
        question.header.nlmsg_len = sizeof question;
        question.header.nlmsg_type = RTM_GETLINK;
        question.header.nlmsg_flags = NLM_F_REQUEST;
        question.header.nlmsg_seq = ++lastQuestion_;
        question.link.ifi_family = AF_UNSPEC;
        question.link.ifi_index = index;
        if (send(questions_, &question, sizeof question, 0) != ssize_t(sizeof question))
            return std::nullopt;
        // The kernel answers before the question returns; an answer to an
        // earlier question, left over by one cut short, is passed over.
        for (;;) {
            const ssize_t length = recv(questions_, answer_.data(), answer_.size(), MSG_DONTWAIT);
            if (length < 0 && errno == EINTR)
                continue;
            if (length <= 0)
                return std::nullopt;
            auto left = unsigned(length);
            for (auto *message = reinterpret_cast<const nlmsghdr *>(answer_.data()); NLMSG_OK(message, left);
                 message = NLMSG_NEXT(message, left)) {
                if (message->nlmsg_seq != lastQuestion_)
                    continue;
                if (message->nlmsg_type != RTM_NEWLINK || message->nlmsg_len < NLMSG_LENGTH(sizeof(ifinfomsg)))
                    return std::nullopt;
                const auto *link = static_cast<const ifinfomsg *>(NLMSG_DATA(message));
                readTraffic(link, int(IFLA_PAYLOAD(message)));
                return link->ifi_flags;
            }
        }
    }

    // The 64-bit byte counters among the attributes of the kernel's answer.
    void readTraffic(const ifinfomsg *link, int length)
    {
        for (auto *attribute = IFLA_RTA(link); RTA_OK(attribute, length); attribute = RTA_NEXT(attribute, length)) {
            if (attribute->rta_type != IFLA_STATS64 || RTA_PAYLOAD(attribute) < sizeof(rtnl_link_stats64))
                continue;
            rtnl_link_stats64 counters;
            std::memcpy(&counters, RTA_DATA(attribute), sizeof counters);
            traffic_ = LinkTraffic{counters.rx_bytes, counters.tx_bytes, link->ifi_index};
        }
    }

    void stopListening()
    {
        if (announcements_ >= 0)
            close(announcements_);
        announcements_ = -1;
    }

    // The index of the first dial-up link, or 0 when there is none; false when
    // the system could not be asked.
    bool findFirstDialUpLink()
    {
        struct if_nameindex *links = if_nameindex();
        if (!links)
            return false;
        std::vector<const struct if_nameindex *> ordered;
        for (const struct if_nameindex *entry = links; entry->if_index != 0 && entry->if_name; ++entry)
            ordered.push_back(entry);
        std::sort(ordered.begin(), ordered.end(),
                  [](const struct if_nameindex *a, const struct if_nameindex *b) { return a->if_index < b->if_index; });
        const auto first = std::find_if(ordered.begin(), ordered.end(),
                                        [this](const struct if_nameindex *entry) { return isDialUp(entry->if_name); });
        found_ = first == ordered.end() ? 0 : int((*first)->if_index);
        if_freenameindex(links);
        return true;
    }

    bool isDialUp(const char *name) const
    {
        if (!patterns_.empty()) {
            return std::any_of(patterns_.begin(), patterns_.end(), [&](const std::string &pattern) {
                return fnmatch(pattern.c_str(), name, 0) == 0;
            });
        }
        ifreq request{};
        std::strncpy(request.ifr_name, name, IFNAMSIZ - 1);
        return ioctl(sock_, SIOCGIFHWADDR, &request) == 0 && request.ifr_hwaddr.sa_family == ARPHRD_PPP;
    }

    int sock_ = -1;
    int announcements_ = -1;
    int questions_ = -1;
    std::uint32_t lastQuestion_ = 0;
    // A link's answer: its attributes take a few kilobytes.
    alignas(nlmsghdr) std::array<char, 32768> answer_{};
    std::vector<std::string> patterns_;
    std::optional<int> found_;
    std::optional<LinkTraffic> traffic_;
};

} // namespace

LinkProbe &platformLinkProbe()
{
    static LinuxLinkProbe probe;
    return probe;
}
