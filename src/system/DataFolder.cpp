// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace datafolder {

QString resolve()
{
    // A non-empty DIALMETER_HOME always wins. A relative value is made absolute against the
    // current working directory and then cleaned, so "data/../x" run from /home/u gives /home/u/x.
    const QString home = qEnvironmentVariable("DIALMETER_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(QDir(home).absolutePath());
#ifdef Q_OS_UNIX
    const QString machineWide = QStringLiteral("/var/lib/dialmeter");
    // The machine-wide folder is chosen only when it exists as a folder and access() grants write
    // permission. access() checks the process's real user and group, not its effective ones.
    // Otherwise the per-user data location is used.
    if (QFileInfo(machineWide).isDir() && ::access(QFile::encodeName(machineWide).constData(), W_OK) == 0)
        return machineWide;
#endif
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/dialmeter");
}

QString privateFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // An unset or relative XDG_STATE_HOME is ignored, and ~/.local/state is used in its place.
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(state + QStringLiteral("/dialmeter"));
}

bool makePrivate(const QString &folder)
{
    // mkpath also succeeds when the folder already exists. The permissions are then narrowed to
    // 0700 even on an existing, wider folder, but only the last component gets them: parents made
    // here keep the defaults.
    return QDir().mkpath(folder)
        && QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QString storeFile(const QString &folder)
{
    return folder + QStringLiteral("/registry.db");
}

QString ensure(QString *error)
{
    const QString folder = resolve();
    // mkpath reports success for a folder that already exists, so only a real failure to create it
    // empties the result.
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("Le dossier de données %1 n'a pas pu être créé.").arg(folder);
        return {};
    }
    return folder;
}

#ifdef Q_OS_UNIX

namespace {

mode_t folderMode(const QString &folder)
{
    struct stat info {};
    // A failed stat gives 0, so a missing or unreadable folder produces no warning, because 0 has
    // no S_ISGID.
    return ::stat(QFile::encodeName(folder).constData(), &info) == 0 ? info.st_mode : 0;
}

} // namespace

QString sharingWarning(const QString &folder)
{
    const mode_t mode = folderMode(folder);
    // The warning is given only when the folder is set-group-id, group-writable and not sticky.
    // For example, 2775 warns, while 3775 and 0755 do not.
    if (!(mode & S_ISGID) || !(mode & S_IWGRP) || (mode & S_ISVTX))
        return {};
    return QStringLiteral("Le dossier partagé %1 n'est pas protégé : chaque membre du groupe peut y effacer ou "
                          "remplacer les fichiers des autres. Il doit avoir le mode 3775 (chmod 3775 %1 ou "
                          "réinstallation du paquet).")
        .arg(folder);
}

#else

QString sharingWarning(const QString &)
{
    return {};
}

#endif

} // namespace datafolder
