// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryProcedure.h"

#include "records/Journal.h"
#include "store/Schema.h"
#include "store/SettingsStore.h"
#include "system/SystemIdentity.h"
#include "store/UserSlots.h"

namespace {
constexpr int HKLM = SettingsStore::LocalMachine;
} // namespace

StartupOutcome runEntryProcedure(SettingsStore &store, const SystemIdentity &identity, const Journal &journal,
                                 std::optional<qint64> screenRightTwips)
{
    StartupOutcome outcome;
    // Version 4 alone counts as old; any other major version leaves the flag false.
    outcome.oldWindows = identity.windowsMajorVersion() == 4;
    journal.ensureCurrentFile();

    schema::ensureValue(store, {schema::userSlot(0), schema::TotalSlotName});
    outcome.userName = QString::fromStdString(identity.logOnName());
    userslots::registerUser(store, outcome.userName);

    schema::ensureValue(store, schema::options::slideToHide);
    schema::ensureValue(store, schema::options::hidden);
    // Left and top are written together, and only when a real screen was given and left reads back
    // as the store's error text; top is then overwritten even if it held a value, so the pair
    // comes from one default.
    if (screenRightTwips && store.value(HKLM, schema::options::left.path) == SettingsStore::ErrorText) {
        store.write(HKLM, schema::options::left.path, QString::number(schema::defaultConsoleLeft(*screenRightTwips)));
        store.write(HKLM, schema::options::top.path, schema::options::top.defaultText);
    }
    schema::ensureValue(store, schema::options::anchored);

    // Any value other than the flag, a missing one included, counts as no first start.
    outcome.firstStart = store.value(HKLM, schema::options::firstStart.path) == schema::FlagOn;
    return outcome;
}
