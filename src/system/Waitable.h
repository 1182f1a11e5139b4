// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Something the system signals, that the event loop can wait on instead of
// asking again and again: a descriptor that becomes readable (Linux) or an
// event object that is set (Windows). None when there is nothing to wait on.
// Plain C++ so that each platform backend can be built without Qt.
struct Waitable {
    enum class Kind { None, ReadableDescriptor, SignalledEvent };
    Kind kind = Kind::None;
    // The descriptor, or the event's handle.
    std::intptr_t handle = -1;
};
