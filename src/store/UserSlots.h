// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class SettingsStore;

// The user slots ("User\0" holds "Total", then one user name per slot). Names
// match as the store matches its keys, without regard to case: "Alice" and
// "alice" are one user with one counter, so they get one slot.
namespace userslots {

bool sameUser(const QString &a, const QString &b);

// Registers a user name in the first free slot, unless a slot already holds it.
// Returns the slot number, or -1 when the slots could not be read (nothing is
// written then: a slot the store cannot give may hold another user).
int registerUser(SettingsStore &store, const QString &userName);

} // namespace userslots
