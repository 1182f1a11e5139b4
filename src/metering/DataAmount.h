// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Amounts of data in decimal units, as operators count them: 1 Go = 1 GB =
// 1,000,000,000 bytes.
namespace dataamount {

constexpr qint64 Mega = 1000 * 1000;
constexpr qint64 Giga = 1000 * Mega;

// A package as typed: a number with a decimal comma or point and a unit, Mo or
// Go (MB or GB), in any case, blanks allowed ("2 Go", "1,5go", "500 MB").
// Empty or zero (with or without a unit) is no package: 0. Nothing for
// anything else, a number of bytes too large included.
std::optional<qint64> parse(const QString &typed);

// The names of the units of a shown amount, byte first ("o", "ko", "Mo", "Go",
// "To"), and the decimal mark.
struct Units {
    QStringList names;
    QChar decimalMark;
};
// B, kB, MB, GB, TB with a decimal point.
const Units &international();
// Units named in a text, byte first and separated by blanks ("o ko Mo Go To"),
// with the first character of `mark` as the decimal mark; the international
// ones when the text does not name five.
Units units(const QString &names, const QString &mark);

// An amount for people: three figures at most, one decimal below 100 of a
// unit ("512 B", "1.2 GB", "12.3 MB", "356 GB").
QString text(qint64 bytes, const Units &units = international());
// An amount as it may be typed back exactly: in the units' Go (GB) from one of
// them on, in Mo (MB) below, with as many decimals as it takes ("2 Go",
// "1,25 Go", "500 Mo", "0,5 Mo"); empty for none (0).
QString typed(qint64 bytes, const Units &units);

} // namespace dataamount
