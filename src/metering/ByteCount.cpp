// SPDX-License-Identifier: GPL-3.0-or-later
#include "ByteCount.h"

namespace bytecount {

std::optional<qint64> fromText(const QString &text)
{
    const QString digits = text.trimmed();
    if (digits.isEmpty())
        return std::nullopt;
    qint64 bytes = 0;
    for (const QChar c : digits) {
        // Signs, decimal marks and blanks inside the number make the text no count.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        const int digit = c.unicode() - '0';
        // The test comes before the multiplication so it never overflows: above (Largest - digit)
        // / 10 the new value would pass Largest, so the count stays at Largest for every further
        // digit.
        bytes = bytes > (Largest - digit) / 10 ? Largest : bytes * 10 + digit;
    }
    return bytes;
}

QString toText(qint64 bytes)
{
    return QString::number(qMax<qint64>(0, bytes));
}

qint64 sum(qint64 a, qint64 b)
{
    a = qMax<qint64>(0, a);
    b = qMax<qint64>(0, b);
    return a > Largest - b ? Largest : a + b;
}

} // namespace bytecount
