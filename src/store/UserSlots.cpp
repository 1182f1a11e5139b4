// SPDX-License-Identifier: GPL-3.0-or-later
#include "UserSlots.h"

#include "NameFolding.h"
#include "Schema.h"
#include "SettingsStore.h"

namespace userslots {

bool sameUser(const QString &a, const QString &b)
{
    return foldName(a) == foldName(b);
}

int registerUser(SettingsStore &store, const QString &userName)
{
    // Slots are tried from 0 upward, and the loop ends only at a missing slot, an unreadable one
    // or this user's own. With slots 0 to 2 held by others and slot 3 missing, the name goes into
    // 3.
    for (int slot = 0;; ++slot) {
        const SettingsStore::Reading held = store.read(SettingsStore::LocalMachine, schema::userSlot(slot));
        if (held.status == SettingsStore::Reading::Unreadable)
            return -1;
        if (held.status == SettingsStore::Reading::Missing) {
            store.write(SettingsStore::LocalMachine, schema::userSlot(slot), userName);
            return slot;
        }
        // Compared folded, so "alice" finds the slot that holds "Alice", and that stored spelling
        // stays.
        if (sameUser(held.text, userName))
            return slot;
    }
}

} // namespace userslots
