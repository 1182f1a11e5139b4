// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/SystemIdentity.h"

#include "WideText.h"

#include <lmcons.h>

namespace {

// Each answer is a fresh query to the system, and platformIdentity() hands out one shared instance
// of this class.
class WindowsIdentity final : public SystemIdentity {
public:
    std::string logOnName() const override
    {
        wchar_t name[UNLEN + 1];
        DWORD length = UNLEN + 1;
        // length goes in as the buffer's size in characters and comes back counting the
        // terminating null, so the name is length - 1 characters; a failed call or an empty name
        // gives the fixed fallback.
        if (GetUserNameW(name, &length) && length > 1)
            return wide::toUtf8(std::wstring(name, length - 1));
        return "Utilisateur";
    }

    // The real major version: GetVersionEx answers what the program's manifest
    // allows it to know, RtlGetVersion what the system is.
    int windowsMajorVersion() const override
    {
        using RtlGetVersion = LONG(WINAPI *)(OSVERSIONINFOW *);
        OSVERSIONINFOW info{};
        info.dwOSVersionInfoSize = sizeof info;
        // The function is looked up at run time in the already loaded ntdll; a missing module, a
        // missing function or a nonzero status all give 0.
        const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        const auto get = ntdll ? reinterpret_cast<RtlGetVersion>(
                                     reinterpret_cast<void *>(GetProcAddress(ntdll, "RtlGetVersion")))
                               : nullptr;
        if (get && get(&info) == 0)
            return static_cast<int>(info.dwMajorVersion);
        return 0;
    }
};

} // namespace

SystemIdentity &platformIdentity()
{
    // A function-local static, built on the first call: every caller gets the same object for the
    // life of the process.
    static WindowsIdentity identity;
    return identity;
}
