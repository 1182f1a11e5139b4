// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataFile.h"

#include <QFileInfo>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace datafile {

#ifdef Q_OS_UNIX

namespace {

// Maps Qt open modes to open(2) flags. Append writes at the end and creates the file; WriteOnly
// gives read-write when ReadOnly is also set, and empties the file only with Truncate; anything
// else only reads. O_NOFOLLOW makes a link at the final name fail with ELOOP.
int openFlags(QIODevice::OpenMode mode)
{
    // Non-blocking, so that a planted FIFO never holds the meter at open.
    int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    if (mode & QIODevice::Append)
        return flags | O_WRONLY | O_CREAT | O_APPEND;
    if (mode & QIODevice::WriteOnly) {
        const int access = (mode & QIODevice::ReadOnly) ? O_RDWR : O_WRONLY;
        return flags | access | O_CREAT | ((mode & QIODevice::Truncate) ? O_TRUNC : 0);
    }
    return flags | O_RDONLY;
}

// The process's umask, read without changing it (another thread may be
// creating a file at that moment).
mode_t currentUmask()
{
    // The Umask line holds the mask in octal, so "Umask:\t0022" gives 022.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return static_cast<mode_t>(mask);
            }
        }
    }
    // When that line cannot be read, 022 is assumed.
    return 022;
}

} // namespace

// Takes the requested permission bits less the umask; in a folder with the set-group-ID bit, the
// owner's read and write bits are also given to the group. For example, 0666 with umask 077 gives
// 0600, or 0660 in such a folder.
unsigned newFileMode(const char *path, unsigned requested)
{
    const mode_t mode = static_cast<mode_t>(requested) & 0777 & ~currentUmask();
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(path)).absolutePath());
    struct stat info {};
    const bool shared = ::stat(folder.constData(), &info) == 0 && (info.st_mode & S_ISGID);
    return shared ? mode | ((mode & (S_IRUSR | S_IWUSR)) >> 3) : mode;
}

int openShared(const char *path, int flags, int mode)
{
    // Without O_CREAT the open is a plain one.
    if (!(flags & O_CREAT))
        return ::open(path, flags, mode);
    const int existing = flags & ~(O_CREAT | O_EXCL);
    // With O_EXCL only a new file is wanted; it is created without the mode change made below.
    if (flags & O_EXCL)
        return ::open(path, existing | O_CREAT | O_EXCL, mode);
    // A file made or removed by another process between two tries is tried
    // again, a few times.
    for (int attempt = 0; attempt < 8; ++attempt) {
        // The existing file is tried first without creating it. Only when it is missing is it
        // created exclusively, so an existing file keeps its mode and only a file made here is
        // given newFileMode().
        int fd = ::open(path, existing, mode);
        if (fd >= 0 || errno != ENOENT)
            return fd;
        fd = ::open(path, existing | O_CREAT | O_EXCL, mode);
        if (fd >= 0) {
            ::fchmod(fd, newFileMode(path, static_cast<unsigned>(mode)));
            return fd;
        }
        // EEXIST means another process created the file between the two opens, so the loop tries
        // the plain open again.
        if (errno != EEXIST)
            return fd;
        // Missing yet there: a link that leads nowhere, never created through.
        struct stat info {};
        if (::lstat(path, &info) == 0 && S_ISLNK(info.st_mode)) {
            // ELOOP is the same error O_NOFOLLOW gives for a link, so open() reports this case as
            // a link too.
            errno = ELOOP;
            return -1;
        }
    }
    // After eight rounds of the file appearing and vanishing, the open gives up; errno still holds
    // the reason from the last open.
    return -1;
}

bool open(QFile &file, QIODevice::OpenMode mode, QString *error)
{
    const QString path = file.fileName();
    // 0666 is only the requested mode: the umask narrows it, and newFileMode() adjusts it for a
    // file created here.
    const int fd = openShared(QFile::encodeName(path).constData(), openFlags(mode), 0666);
    if (fd < 0) {
        *error = errno == ELOOP
            ? QStringLiteral("%1 est un lien symbolique : Dialmeter n'écrit ni ne lit au travers d'un lien dans son "
                             "dossier de données.")
                  .arg(path)
            : QStringLiteral("%1 : %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    struct stat info {};
    // Only a regular file is accepted; a FIFO, a device or a folder opened through this name is
    // closed and refused.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        *error = QStringLiteral("%1 n'est pas un fichier ordinaire.").arg(path);
        return false;
    }
    // The descriptor was only non-blocking for the open.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Qt takes over the descriptor and closes it along with the file; when Qt refuses it, it is
    // closed here instead.
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *error = QStringLiteral("%1 : %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool renameWithoutReplacing(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from), target = QFile::encodeName(to);
    // RENAME_NOREPLACE makes the rename fail with EEXIST rather than replace a file already at the
    // target.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // The link fallback is used only when the kernel or the file system does not offer that rename
    // (EINVAL, ENOSYS); any other failure, EEXIST included, is returned as it is.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without that kind of rename: a second name, which link(2)
    // never makes over an existing one, then the first removed.
    if (::link(source.constData(), target.constData()) != 0)
        return false;
    if (::unlink(source.constData()) == 0)
        return true;
    // When the source cannot be removed, the second name is taken back so the file is not left
    // under two names, and errno keeps the reason unlink gave.
    const int reason = errno;
    ::unlink(target.constData());
    errno = reason;
    return false;
}

// Looks at the path itself, not at what a link points to. Gives the owner's user name, the numeric
// id when the user database has no entry for it, or an empty string when the file cannot be
// examined.
QString ownerOf(const QString &path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    struct passwd entry {};
    struct passwd *found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(info.st_uid, &entry, buffer, sizeof buffer, &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(info.st_uid);
}

// True only for an open file owned by the effective user or by root that neither its group nor
// others may write. The check uses the descriptor, so it describes the file that was opened, not
// whatever the name points to now.
bool isTrusted(const QFile &file)
{
    struct stat info {};
    if (!file.isOpen() || ::fstat(file.handle(), &info) != 0)
        return false;
    const bool ownOrSystem = info.st_uid == ::geteuid() || info.st_uid == 0;
    return ownOrSystem && !(info.st_mode & (S_IWGRP | S_IWOTH));
}

#else

bool renameWithoutReplacing(const QString &from, const QString &to)
{
    // A folder of the user's own, where no one else plants names.
    if (QFile::exists(to)) {
        errno = EEXIST;
        return false;
    }
    return QFile::rename(from, to);
}

QString ownerOf(const QString &path)
{
    return QFileInfo(path).owner();
}

bool open(QFile &file, QIODevice::OpenMode mode, QString *error)
{
    if (file.open(mode))
        return true;
    *error = QStringLiteral("%1 : %2").arg(file.fileName(), file.errorString());
    return false;
}

bool isTrusted(const QFile &file)
{
    // Here the only check is whether the file is open.
    return file.isOpen();
}

#endif

} // namespace datafile
