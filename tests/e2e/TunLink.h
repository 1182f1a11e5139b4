// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A TUN interface held open by the test: up and running while it is set up, as
// a dial-up link is while connected. Needs root and /dev/net/tun.
class TunLink {
public:
    // The kernel names it from the pattern ("dmtest0", "dmtest1"...).
    explicit TunLink(const char *namePattern = "dmtest%d");
    ~TunLink();
    TunLink(const TunLink &) = delete;
    TunLink &operator=(const TunLink &) = delete;

    // Empty when the link exists; otherwise why it could not be made.
    QString problem() const { return problem_; }
    QString name() const { return name_; }

    bool setUp(bool up);

    // Traffic on the link. An IPv4 packet of `size` bytes written into it,
    // which the kernel receives; a UDP datagram of `size` bytes the kernel
    // sends out through it (its IPv4 and UDP headers on top), which this end
    // takes in at once, as the kernel counts what it sent only as it is taken.
    // True when the whole packet went.
    bool receive(int size);
    bool send(int size);
    // The kernel's own counts of the bytes it received and sent on the link.
    qint64 receivedBytes() const { return statistic("rx_bytes"); }
    qint64 sentBytes() const { return statistic("tx_bytes"); }
    // No IPv6 on the link, so that the kernel sends nothing of its own there.
    bool withoutIpv6();

private:
    qint64 statistic(const char *name) const;

    int fd_ = -1;
    QString name_;
    QString problem_;
};
