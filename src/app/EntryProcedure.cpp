// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryProcedure.h"

#include "records/Journal.h"
#include "store/Schema.h"
#include "store/SettingsStore.h"
#include "store/SystemIdentity.h"
#include "store/UserSlots.h"

namespace {
constexpr int HKLM = SettingsStore::LocalMachine;
} // namespace

StartupOutcome runEntryProcedure(SettingsStore &store, const SystemIdentity &identity, const Journal &journal,
                                 std::optional<qint64> screenRightTwips)
{
    StartupOutcome outcome;
    outcome.oldWindows = identity.windowsMajorVersion() == 4;
    journal.ensureCurrentFile();

    schema::ensureValue(store, {schema::userSlot(0), schema::TotalSlotName});
    outcome.userName = QString::fromStdString(identity.logOnName());
    userslots::registerUser(store, outcome.userName);

    schema::ensureValue(store, schema::options::OldHideWay);
    schema::ensureValue(store, schema::options::Cache);
    if (screenRightTwips && store.value(HKLM, schema::options::X.path) == SettingsStore::ErrorText) {
        store.write(HKLM, schema::options::X.path, QString::number(schema::defaultConsoleLeft(*screenRightTwips)));
        store.write(HKLM, schema::options::Y.path, schema::options::Y.defaultText);
    }
    schema::ensureValue(store, schema::options::Ancrage);

    outcome.firstStart = store.value(HKLM, schema::options::FirstBoot.path) == schema::FlagOn;
    return outcome;
}
