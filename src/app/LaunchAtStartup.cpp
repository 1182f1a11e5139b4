// SPDX-License-Identifier: GPL-3.0-or-later
#include "LaunchAtStartup.h"

#include "store/Schema.h"
#include "store/SettingsStore.h"
#include "system/StartupEntry.h"

bool registerLaunchAtStartup(SettingsStore &store, StartupEntry &entry, const QString &program, QString *error)
{
    const bool wanted = store.value(SettingsStore::LocalMachine, schema::options::launchAtLogOn.path) == schema::FlagOn;
    // Any entry counts as present, whatever program path it holds, so a wanted entry pointing
    // elsewhere is left as it is.
    const bool present = entry.read().has_value();
    if (!wanted && present)
        entry.remove();
    if (wanted && !present) {
        std::string reason;
        if (!entry.write(program.toStdString(), &reason)) {
            *error = QString::fromStdString(reason);
            return false;
        }
    }
    return true;
}
