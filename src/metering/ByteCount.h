// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <limits>
#include <optional>

// Byte counts as the store keeps them: a decimal number of bytes. A count
// stays at the largest it can hold rather than wrap.
namespace bytecount {

constexpr qint64 Largest = std::numeric_limits<qint64>::max();

// The count a text holds: decimal digits, with spaces around them allowed; a
// number beyond the largest count reads as the largest. None for any other text.
std::optional<qint64> fromText(const QString &text);
QString toText(qint64 bytes);
// The two counts together (negatives count as none), at most the largest.
qint64 sum(qint64 a, qint64 b);

} // namespace bytecount
