// SPDX-License-Identifier: GPL-3.0-or-later
#include "TunLink.h"

#include <QFile>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <vector>
#include <cstring>
#include <fcntl.h>
#include <linux/if.h>
#include <linux/if_tun.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

// Each failure sets problem_ and returns, leaving fd_ at -1 and name_ empty. Later calls then fail
// on the closed descriptor or on an empty name.
TunLink::TunLink(const char *namePattern)
{
    if (geteuid() != 0) {
        problem_ = QStringLiteral("needs root to make a TUN interface");
        return;
    }
    fd_ = ::open("/dev/net/tun", O_RDWR | O_CLOEXEC);
    if (fd_ < 0) {
        problem_ = QStringLiteral("cannot open /dev/net/tun: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    ifreq request = {};
    // IFF_NO_PI: reads and writes carry bare IP packets, with no packet-information header in
    // front.
    request.ifr_flags = IFF_TUN | IFF_NO_PI;
    // strncpy stops one short of IFNAMSIZ, and the zeroed request keeps the name terminated.
    std::strncpy(request.ifr_name, namePattern, IFNAMSIZ - 1);
    if (::ioctl(fd_, TUNSETIFF, &request) != 0) {
        problem_ = QStringLiteral("cannot make a TUN interface: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        ::close(fd_);
        fd_ = -1;
        return;
    }
    // The kernel writes back the name it chose, with the %d replaced by a number.
    name_ = QString::fromLatin1(request.ifr_name);
}

TunLink::~TunLink()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// Reads the interface flags, sets or clears IFF_UP, and writes them back. Any datagram socket
// serves for these ioctls, and any failure gives false.
bool TunLink::setUp(bool up)
{
    const int sock = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (sock < 0)
        return false;
    ifreq request = {};
    std::strncpy(request.ifr_name, name_.toLatin1().constData(), IFNAMSIZ - 1);
    bool ok = ::ioctl(sock, SIOCGIFFLAGS, &request) == 0;
    if (ok) {
        request.ifr_flags = static_cast<short>(up ? (request.ifr_flags | IFF_UP) : (request.ifr_flags & ~IFF_UP));
        ok = ::ioctl(sock, SIOCSIFFLAGS, &request) == 0;
    }
    ::close(sock);
    return ok;
}

bool TunLink::receive(int size)
{
    // An IPv4 header (version 4, five words, the total length) and filler:
    // the kernel counts the bytes as it takes them in, whatever it does next.
    std::vector<unsigned char> packet(size_t(qMax(size, 20)), 0);
    packet[0] = 0x45;
    // Total length in network byte order: for 100 bytes, 0x00 then 0x64.
    packet[2] = static_cast<unsigned char>(packet.size() >> 8);
    packet[3] = static_cast<unsigned char>(packet.size() & 0xff);
    packet[8] = 64;
    packet[9] = IPPROTO_UDP;
    // True only when the descriptor took the whole packet in one write.
    return ::write(fd_, packet.data(), packet.size()) == ssize_t(packet.size());
}

bool TunLink::send(int size)
{
    const int sock = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (sock < 0)
        return false;
    // Bound to the link, the datagram goes out through it: with no route
    // there the kernel takes the address to be on the link.
    const QByteArray device = name_.toLatin1();
    // SO_BINDTODEVICE needs root, as the constructor already checked.
    bool sent = ::setsockopt(sock, SOL_SOCKET, SO_BINDTODEVICE, device.constData(), socklen_t(device.size())) == 0;
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(9);
    peer.sin_addr.s_addr = htonl(0x0AD5'0002); // 10.213.0.2
    const std::vector<char> payload(size_t(size), 'x');
    sent = sent
        && ::sendto(sock, payload.data(), payload.size(), 0, reinterpret_cast<const sockaddr *>(&peer), sizeof peer)
            == ssize_t(payload.size());
    ::close(sock);
    // Taken in from this end: only then does the kernel count it as sent.
    pollfd waiting{fd_, POLLIN, 0};
    char buffer[65536];
    int timeout = 1000;
    while (sent && ::poll(&waiting, 1, timeout) > 0) {
        // A failed read ends with false even though the datagram was sent.
        if (::read(fd_, buffer, sizeof buffer) < 0)
            return false;
        timeout = 0;
    }
    return sent;
}

bool TunLink::withoutIpv6()
{
    // The per-interface IPv6 switch under /proc; writing "1" needs root. True only when the single
    // byte went.
    QFile setting(QStringLiteral("/proc/sys/net/ipv6/conf/%1/disable_ipv6").arg(name_));
    return setting.open(QIODevice::WriteOnly) && setting.write("1") == 1;
}

qint64 TunLink::statistic(const char *name) const
{
    QFile file(QStringLiteral("/sys/class/net/%1/statistics/%2").arg(name_, QLatin1String(name)));
    // -1 when the counter file cannot be opened. Text that is not a number gives 0 from
    // toLongLong.
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.readAll().trimmed().toLongLong();
}
