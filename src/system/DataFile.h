// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QString>

// Files of the data folder. Every member of the group may create names in a
// shared data folder, so any name there may be a symbolic link planted to make
// another user's meter write into a file of theirs: no file of the folder is
// opened through a link, and only regular files are opened at all.
namespace datafile {

// Opens the file named by file.fileName() in `mode` (ReadOnly; WriteOnly or
// ReadWrite, with Truncate or not; Append; each with Text or not), creating it for writing
// with the usual permissions (0666 less the umask). The name is never followed
// when it is a link. Returns false, with the reason in *error, when it is a
// link, not a regular file, or cannot be opened.
bool open(QFile &file, QIODevice::OpenMode mode, QString *error);

// Whether an open file may be trusted to hold what its owner meant: it belongs
// to this user or to the system (root), and no one else may write it.
bool isTrusted(const QFile &file);

// Gives `from` the name `to` when no file of that name exists, never replacing
// one and never copying: a link planted at `to` is left alone, not followed.
// Returns false, with errno set (EEXIST when the name is taken), otherwise.
bool renameWithoutReplacing(const QString &from, const QString &to);

// The name of the user who owns `path` (the name itself, not a link's target),
// or their number when the system knows no name for it; empty when there is no
// such file.
QString ownerOf(const QString &path);

#ifdef Q_OS_UNIX
// The system's open(2), except that an existing file is never opened with
// O_CREAT: in a sticky folder that a group may write, a kernel that protects
// regular files there refuses such an open to anyone but the file's or the
// folder's owner, which would lock every other member out of a shared file.
// The name is opened without O_CREAT first; only when it does not exist is it
// created, exclusively, with newFileMode(path, mode).
int openShared(const char *path, int flags, int mode);

// The permissions a new file at `path` takes when `requested` are asked for:
// those less what the process's umask takes away; in a folder shared by a
// group (set-group-id, as an installation makes /var/lib/dialmeter), the
// group gets what the owner has, so that every member's meter can go on with
// the file. The umask itself is left as it is, for every other file and program.
unsigned newFileMode(const char *path, unsigned requested = 0666);
#endif

} // namespace datafile
