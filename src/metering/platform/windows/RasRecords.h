// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The records the Remote Access Service fills, in their oldest published 8-bit
// text forms (the Windows 95/NT 4 versions of RASCONNA and RASCONNSTATUSA). The
// service tells versions apart by the size field, so the layout is spelled here
// rather than taken from <ras.h>, whose records grow with WINVER.

#include <windows.h>

namespace ras {

struct Connection {
    DWORD size;
    HANDLE handle;
    char entryName[257];
    char deviceType[17];
    char deviceName[129];
};
// 412 bytes in a 32-bit program; the handle is 8 bytes wide in a 64-bit one.
static_assert(sizeof(Connection) == (sizeof(void *) == 4 ? 412 : 424), "RASCONNA of Windows NT 4");

struct Status {
    DWORD size;
    DWORD state;
    DWORD error;
    char deviceType[17];
    char deviceName[129];
};
static_assert(sizeof(Status) == 160, "RASCONNSTATUSA of Windows NT 4");

// What the service counts for a connection since it was made (RAS_STATS):
// bytes and frames each way, errors, speed and time. The counts are 32 bits
// wide and wrap past 4 GiB.
struct Statistics {
    DWORD size;
    DWORD bytesSent;
    DWORD bytesReceived;
    DWORD framesSent;
    DWORD framesReceived;
    DWORD crcErrors;
    DWORD timeoutErrors;
    DWORD alignmentErrors;
    DWORD hardwareOverrunErrors;
    DWORD framingErrors;
    DWORD bufferOverrunErrors;
    DWORD compressionRatioIn;
    DWORD compressionRatioOut;
    DWORD bitsPerSecond;
    DWORD connectedMilliseconds;
};
static_assert(sizeof(Statistics) == 60, "RAS_STATS");

constexpr int Records = 256;
constexpr DWORD Connected = 0x2000; // RASCS_Connected
// What sets the event given to the service: a connection made, a connection
// ended (RASCN_Connection, RASCN_Disconnection), the only two it takes when
// asked about every connection.
constexpr DWORD ConnectionMade = 0x1;
constexpr DWORD ConnectionEnded = 0x2;

using EnumConnections = DWORD(WINAPI *)(Connection *, DWORD *size, DWORD *count);
using GetConnectStatus = DWORD(WINAPI *)(HANDLE, Status *);
using GetConnectionStatistics = DWORD(WINAPI *)(HANDLE, Statistics *);
// INVALID_HANDLE_VALUE as the connection: every connection of this machine.
using ConnectionNotification = DWORD(WINAPI *)(HANDLE connection, HANDLE event, DWORD flags);

} // namespace ras
