// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataAmount.h"

#include <QRegularExpression>
#include <QtNumeric>

namespace dataamount {

namespace {

// The whole number of `digits`, nothing when it overflows.
std::optional<qint64> number(QStringView digits)
{
    // The regex lets only ASCII digits through, so digitValue is 0 to 9 here; an empty view gives
    // 0.
    qint64 value = 0;
    for (QChar digit : digits) {
        if (qMulOverflow(value, qint64(10), &value) || qAddOverflow(value, qint64(digit.digitValue()), &value))
            return std::nullopt;
    }
    return value;
}

// `amount` ÷ `divisor`, rounded half up, without overflow.
qint64 rounded(qint64 amount, qint64 divisor)
{
    // rounded(25, 10) is 2 + 1 = 3 and rounded(24, 10) is 2; (divisor + 1) / 2 makes the half 2
    // for an odd divisor such as 3. Amounts here are never negative.
    return amount / divisor + (amount % divisor >= (divisor + 1) / 2 ? 1 : 0);
}

} // namespace

std::optional<qint64> parse(const QString &typed)
{
    // The number group is optional as a whole, so a blank text matches with nothing captured.
    static const QRegularExpression amount(QStringLiteral("^\\s*(?:([0-9]+)(?:[.,]([0-9]+))?\\s*(mo|go|mb|gb)?)?\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = amount.match(typed);
    if (!match.hasMatch())
        return std::nullopt;
    const QString whole = match.captured(1);
    QString fraction = match.captured(2);
    const QString unit = match.captured(3).toLower();
    // A number needs its unit, unless it is none at all.
    const bool zero = QString(whole + fraction).count(QLatin1Char('0')) == whole.size() + fraction.size();
    if (zero)
        return 0;
    if (unit.isEmpty())
        return std::nullopt;
    const qint64 scale = unit.startsWith(QLatin1Char('g')) ? Giga : Mega;
    const int places = unit.startsWith(QLatin1Char('g')) ? 9 : 6;
    // Decimals finer than a byte say nothing more: "1,0000000000 Go".
    while (fraction.size() > places && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // "1,0000000001 Go" keeps ten decimals and is refused.
    if (fraction.size() > places)
        return std::nullopt;
    const std::optional<qint64> units = number(whole);
    // The fraction is padded to the unit's places: "1,5 Go" gives 1 × Giga + 500000000 =
    // 1500000000 bytes.
    const std::optional<qint64> part = number(fraction + QString(places - fraction.size(), QLatin1Char('0')));
    qint64 bytes = 0;
    if (!units || !part || qMulOverflow(*units, scale, &bytes) || qAddOverflow(bytes, *part, &bytes))
        return std::nullopt;
    return bytes;
}

const Units &international()
{
    static const Units units{{QStringLiteral("B"), QStringLiteral("kB"), QStringLiteral("MB"), QStringLiteral("GB"),
                              QStringLiteral("TB")},
                             QLatin1Char('.')};
    return units;
}

Units units(const QString &names, const QString &mark)
{
    const QStringList named = names.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A wrong count of names or an empty mark falls back to the international units as a whole,
    // names and mark together.
    if (named.size() != international().names.size() || mark.isEmpty())
        return international();
    return {named, mark.front()};
}

QString typed(qint64 bytes, const Units &units)
{
    if (bytes <= 0)
        return {};
    // 1250000000 bytes: scale Giga, figure "1", fraction "250000000" chopped to "25", giving "1.25
    // GB".
    const qint64 scale = bytes >= Giga ? Giga : Mega;
    const int places = bytes >= Giga ? 9 : 6;
    QString figure = QString::number(bytes / scale);
    // rightJustified keeps the leading zeros: 1005000000 % Giga is 5000000, "005000000", chopped
    // to "005", so "1.005".
    QString fraction = QString::number(bytes % scale).rightJustified(places, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (!fraction.isEmpty())
        figure += units.decimalMark + fraction;
    return figure + QLatin1Char(' ') + units.names.at(bytes >= Giga ? 3 : 2);
}

QString text(qint64 bytes, const Units &units)
{
    bytes = qMax<qint64>(bytes, 0);
    int step = 0;
    qint64 unit = 1;
    while (step + 1 < units.names.size() && bytes / unit >= 1000) {
        unit *= 1000;
        ++step;
    }
    // Bytes are shown whole; past this point unit is at least 1000, so unit / 10 is never zero.
    if (step == 0)
        return QString::number(bytes) + QLatin1Char(' ') + units.names.at(0);
    // Tenths of the unit, rounded: 999.96 MB reads 1.0 GB.
    if (rounded(bytes, unit / 10) >= 10000 && step + 1 < units.names.size()) {
        unit *= 1000;
        ++step;
    }
    const qint64 tenths = rounded(bytes, unit / 10);
    // From 100 of a unit on, the tenths reach 1000 and a whole number is shown: 356000000000 bytes
    // gives 3560 tenths, so "356 GB".
    const QString figure = tenths >= 1000 ? QString::number(rounded(bytes, unit))
                                          : QString::number(tenths / 10) + units.decimalMark + QString::number(tenths % 10);
    return figure + QLatin1Char(' ') + units.names.at(step);
}

} // namespace dataamount
