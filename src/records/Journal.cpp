// SPDX-License-Identifier: GPL-3.0-or-later
#include "Journal.h"

#include "system/Clock.h"
#include "system/DataFile.h"
#include "system/DataFolder.h"
#include "PrintLine.h"
#include "metering/DateText.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

Journal::Journal(QString folder, const Clock &clock, QString privateFolder)
    : folder_(std::move(folder))
    , clock_(clock)
    , privateFolder_(std::move(privateFolder))
{
}

QString Journal::currentFile() const
{
    // There is one file per year, such as folder/2025.txt. The year is taken from the clock at
    // each call, so after New Year entries go to the new year's file.
    return folder_ + QLatin1Char('/') + QString::number(clock_.now().date().year()) + QStringLiteral(".txt");
}

QString Journal::privateFile() const
{
    // Without a private folder there is no fallback file, and an empty path is returned.
    if (privateFolder_.isEmpty())
        return {};
    return privateFolder_ + QLatin1Char('/') + QString::number(clock_.now().date().year()) + QStringLiteral(".txt");
}

bool Journal::ensureCurrentFile() const
{
    // A read-only open only succeeds for a file that already exists, leaving it untouched.
    // Otherwise an append open is tried, which can create the file.
    QFile file(currentFile());
    if (datafile::open(file, QIODevice::ReadOnly, &lastError_))
        return true;
    return datafile::open(file, QIODevice::Append, &lastError_);
}

bool Journal::erase(const QString &path) const
{
    // When the file can be neither removed nor found missing, it is emptied in place instead.
    if (QFile::remove(path))
        return true;
    // A link that could not be removed is still there, even when it leads
    // nowhere; it is refused below, never written through.
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    QFile file(path);
    return datafile::open(file, QIODevice::WriteOnly | QIODevice::Truncate, &lastError_);
}

bool Journal::appendOpening(const QString &user, const QString &word) const
{
    const QDateTime now = clock_.now();
    return append({datetext::date(now.date()), datetext::time(now.time()), user, word}, false);
}

bool Journal::appendClosing(const QString &user, const QString &word, const QString &duration) const
{
    const QDateTime now = clock_.now();
    // A closing entry carries the session's duration after the word, and a spacer line then sets
    // the session apart from the next one.
    return append({datetext::date(now.date()), datetext::time(now.time()), user,
                   word + QLatin1Char(' ') + duration},
                  true);
}

bool Journal::append(const QStringList &items, bool spacer) const
{
    QStringList clean;
    for (QString item : items) {
        // Line breaks and commas would split the entry for the journal viewer.
        item.replace(QLatin1Char(','), QLatin1Char(';')).replace(QLatin1Char('\r'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
        clean << item;
    }
    QString line = printline::join(clean) + QStringLiteral("\r\n");
    if (spacer)
        line += QStringLiteral(" \r\n");

    QFile file(currentFile());
    if (!datafile::open(file, QIODevice::Append, &lastError_)) {
        const QString refused = lastError_;
        // The fallback is skipped when there is no private folder, when it is the journal's own
        // folder (the same file would fail again), or when it cannot be made private. In those
        // cases lastError_ keeps the first refusal.
        if (privateFolder_.isEmpty() || privateFolder_ == folder_ || !datafolder::makePrivate(privateFolder_))
            return false;
        file.setFileName(privateFile());
        if (!datafile::open(file, QIODevice::Append, &lastError_)) {
            // Both refusals are kept, the shared file's first.
            lastError_ = refused + QStringLiteral(" ; ") + lastError_;
            return false;
        }
    }
    const QByteArray bytes = line.toUtf8();
    // A short write and a failed flush both fail the append, and the message names the file that
    // was written.
    const bool written = file.write(bytes) == bytes.size();
    if (file.flush() && written)
        return true;
    lastError_ = QStringLiteral("%1 : %2").arg(file.fileName(), file.errorString());
    return false;
}
