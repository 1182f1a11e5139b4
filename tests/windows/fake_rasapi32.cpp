// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the Remote Access Service's library, loaded in place of the
// system's one (WINEDLLOVERRIDES=rasapi32=n,b). The case it plays comes from the
// environment variable FAKE_RAS_CASE, read at every call:
//   none        no connection
//   connected   one connection, connected
//   dialling    one connection, still authenticating
//   second      two connections, the first dialling and the second connected
//   redialled   one connection, connected, made anew: another handle
//   failing     the service cannot be reached
// Like the real service it checks the record sizes it is given.
// RasGetConnectionStatistics gives a connected connection the counts in
// FAKE_RAS_BYTES, "<received> <sent>" (each below 2^32); with "failing", or
// without counts, it fails.
// RasConnectionNotificationW takes an event for every connection (checking its
// arguments as the real service does) and sets it whenever an enumeration sees
// another case than the one before: a connection came, went or changed. With
// FAKE_RAS_NOTIFY=refuse it refuses to take one.

#include "metering/platform/windows/RasRecords.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr DWORD BufferTooSmall = 603;  // ERROR_BUFFER_TOO_SMALL
constexpr DWORD InvalidSize = 632;     // ERROR_INVALID_SIZE
constexpr DWORD CannotInit = 711;      // ERROR_RASMAN_CANNOT_INITIALIZE
constexpr DWORD InvalidHandle = 6;     // ERROR_INVALID_HANDLE
constexpr DWORD Authenticate = 0x0008; // RASCS_Authenticate
constexpr DWORD InvalidParameter = 87; // ERROR_INVALID_PARAMETER

// The event taken by RasConnectionNotificationW, and the case the last
// enumeration saw.
HANDLE changes = nullptr;
std::string lastSeen;

std::string variable(const char *name)
{
    char text[64] = {};
    GetEnvironmentVariableA(name, text, sizeof text);
    return text;
}

std::string playedCase()
{
    return variable("FAKE_RAS_CASE");
}

// The handle of the played case's first connection: a connection made anew
// gets another one. The second connection's is 2.
INT_PTR firstHandle(const std::string &played)
{
    return played == "redialled" ? 3 : 1;
}

bool isConnected(const std::string &played, INT_PTR handle)
{
    return (played == "connected" && handle == 1) || (played == "second" && handle == 2)
        || (played == "redialled" && handle == 3);
}

} // namespace

extern "C" __declspec(dllexport) DWORD WINAPI RasEnumConnectionsA(ras::Connection *buffer, DWORD *size, DWORD *count)
{
    if (!buffer || !size || !count || buffer[0].size != sizeof(ras::Connection))
        return InvalidSize;
    const std::string played = playedCase();
    if (changes && !lastSeen.empty() && played != lastSeen)
        SetEvent(changes);
    lastSeen = played;
    if (played == "failing")
        return CannotInit;
    const DWORD wanted = played == "second" ? 2 : played == "none" ? 0 : 1;
    if (*size < wanted * sizeof(ras::Connection)) {
        *size = wanted * sizeof(ras::Connection);
        return BufferTooSmall;
    }
    for (DWORD i = 0; i < wanted; ++i) {
        buffer[i].size = sizeof(ras::Connection);
        buffer[i].handle = reinterpret_cast<HANDLE>(i == 0 ? firstHandle(played) : 2);
        std::strcpy(buffer[i].entryName, i == 0 ? "Fournisseur" : "Secours");
    }
    *count = wanted;
    return 0;
}

extern "C" __declspec(dllexport) DWORD WINAPI RasGetConnectStatusA(HANDLE connection, ras::Status *status)
{
    if (!status || status->size != sizeof(ras::Status))
        return InvalidSize;
    const std::string played = playedCase();
    const INT_PTR handle = reinterpret_cast<INT_PTR>(connection);
    if (handle != firstHandle(played) && !(played == "second" && handle == 2))
        return InvalidHandle;
    status->state = isConnected(played, handle) ? ras::Connected : Authenticate;
    return 0;
}

extern "C" __declspec(dllexport) DWORD WINAPI RasGetConnectionStatistics(HANDLE connection, ras::Statistics *statistics)
{
    if (!statistics || statistics->size != sizeof(ras::Statistics))
        return InvalidSize;
    if (!isConnected(playedCase(), reinterpret_cast<INT_PTR>(connection)))
        return InvalidHandle;
    unsigned long received = 0, sent = 0;
    if (std::sscanf(variable("FAKE_RAS_BYTES").c_str(), "%lu %lu", &received, &sent) != 2)
        return CannotInit;
    statistics->bytesReceived = received;
    statistics->bytesSent = sent;
    return 0;
}

extern "C" __declspec(dllexport) DWORD WINAPI RasConnectionNotificationW(HANDLE connection, HANDLE event, DWORD flags)
{
    char refuse[16] = {};
    GetEnvironmentVariableA("FAKE_RAS_NOTIFY", refuse, sizeof refuse);
    if (std::string(refuse) == "refuse")
        return CannotInit;
    if (connection != INVALID_HANDLE_VALUE)
        return InvalidHandle;
    if (!event || flags == 0 || (flags & ~(ras::ConnectionMade | ras::ConnectionEnded)) != 0)
        return InvalidParameter;
    changes = event;
    return 0;
}
