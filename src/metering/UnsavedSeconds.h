// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

#include <optional>

// Seconds counted that the store would not take, kept in a small file of the
// user's own until it does: the month's, the day's (of that date) and the
// user's month, with the bytes counted beside them.
namespace unsavedseconds {

struct Bytes {
    qint64 received = 0;
    qint64 sent = 0;
};

struct Unsaved {
    QDate date;
    QString userName;
    qint64 month = 0;
    qint64 day = 0;
    qint64 user = 0;
    Bytes monthBytes = {};
    Bytes dayBytes = {};
    Bytes userBytes = {};
};

// Writes the file whole or not at all, in a folder only its owner may enter.
bool write(const QString &file, const Unsaved &unsaved);
// The file's seconds; nothing when it is missing, too long or not such a file.
std::optional<Unsaved> read(const QString &file);

} // namespace unsavedseconds
