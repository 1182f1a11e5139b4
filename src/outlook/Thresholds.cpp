// SPDX-License-Identifier: GPL-3.0-or-later
#include "Thresholds.h"

#include "store/Schema.h"

#include <QStringList>

#include <algorithm>

namespace thresholds {

namespace {

std::optional<int> item(const QString &text)
{
    // For example, " 08 " gives 8, while "100", "+5" and "7.5" are refused before any conversion.
    const QString trimmed = text.trimmed();
    // Digits only: no sign, no decimals, no "0x".
    if (trimmed.isEmpty() || trimmed.size() > 2
        || !std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    const int value = trimmed.toInt();
    return value >= Lowest && value <= Highest ? std::optional<int>(value) : std::nullopt;
}

QList<int> sorted(QList<int> list)
{
    std::sort(list.begin(), list.end());
    // std::unique removes only neighbouring duplicates, hence the sort first: "90,80,90" becomes
    // 80,90.
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

} // namespace

std::optional<QList<int>> parse(const QString &text)
{
    // Blank text is an empty list, not a refusal.
    if (text.trimmed().isEmpty())
        return QList<int>();
    QList<int> list;
    for (const QString &part : text.split(QLatin1Char(','))) {
        const auto value = item(part);
        // One bad item refuses the whole text, as does an empty part such as in "80,,90".
        if (!value)
            return std::nullopt;
        list << *value;
    }
    return sorted(list);
}

QList<int> readLeniently(const QString &text)
{
    QList<int> list;
    for (const QString &part : text.split(QLatin1Char(','))) {
        // Bad items are skipped rather than refusing the list, so "80,x,90" reads as 80,90.
        if (const auto value = item(part))
            list << *value;
    }
    return sorted(list);
}

QString text(const QList<int> &list)
{
    QStringList items;
    for (int value : list)
        items << QString::number(value);
    return items.join(QLatin1Char(','));
}

QList<int> inForce(const SettingsStore::Reading &stored)
{
    // A missing entry and an unreadable one both fall back to the default text.
    return readLeniently(stored.status == SettingsStore::Reading::Found ? stored.text
                                                                        : schema::options::warningThresholds.defaultText);
}

} // namespace thresholds
