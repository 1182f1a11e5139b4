// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// UTF-8 text (the backends' interfaces) to and from the UTF-16 text of the
// Windows API.

#include <string>

#include <windows.h>

namespace wide {

inline std::wstring fromUtf8(const std::string &text)
{
    // An empty input returns at once, because a length of 0 makes the conversion call fail.
    if (text.empty())
        return {};
    // The first call has no output buffer and returns the number of UTF-16 units needed. The
    // second call fills a string of exactly that size. Because the input length is passed
    // explicitly, no terminating null is counted or written, and a failed conversion yields 0
    // units and an empty string.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), length);
    return result;
}

inline std::string toUtf8(const std::wstring &text)
{
    if (text.empty())
        return {};
    // The same two passes as fromUtf8: size first, then fill; the two trailing null arguments are
    // the ones CP_UTF8 requires.
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), length, nullptr, nullptr);
    return result;
}

// The system's text for an error code, in UTF-8, without its line break.
inline std::string errorText(LONG code)
{
    wchar_t *buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address in
    // buffer, hence the cast of &buffer; the text is copied, then freed with LocalFree.
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                            | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t *>(&buffer), 0,
                                        nullptr);
    std::wstring message = length ? std::wstring(buffer, length) : std::wstring();
    LocalFree(buffer);
    // System messages end in a line break, sometimes after a blank, and these are stripped so the
    // text fits inside one line.
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
        message.pop_back();
    // A code with no message gives "error N"; otherwise the result is the message followed by "
    // (N)".
    return message.empty() ? "error " + std::to_string(code) : toUtf8(message) + " (" + std::to_string(code) + ")";
}

} // namespace wide
