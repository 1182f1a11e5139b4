// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestSupport.h"

#include "metering/DurationText.h"

#include <QDir>
#include <QFile>
#include <QTest>

// A store that cannot be opened ends the whole test run through qFatal.
TempStore::TempStore()
{
    QString notice, error;
    if (!backend.open(file(), &notice, &error))
        qFatal("cannot open a temporary store: %s", qPrintable(error));
}

qint64 secondsOf(const QString &durationText)
{
    // Surrounding spaces are trimmed first; a text that does not parse gives -1.
    return duration::toSeconds(durationText.trimmed()).value_or(-1);
}

QString durationText(qint64 seconds)
{
    return duration::fromSeconds(seconds);
}

QString durationText(std::optional<qint64> seconds)
{
    return seconds ? duration::fromSeconds(*seconds) : QString();
}

QStringList readJournal(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    // A final CR LF leaves an empty last piece after the split; it is dropped.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void writeLanguageFile(const QString &folder, const QString &name, const QByteArray &content)
{
    // On failure QVERIFY records it and returns, so no file is written.
    QVERIFY(QDir(folder).mkpath(QStringLiteral("lang")));
    QFile file(folder + QStringLiteral("/lang/") + name + QStringLiteral(".lang"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}
