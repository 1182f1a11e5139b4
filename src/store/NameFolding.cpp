// SPDX-License-Identifier: GPL-3.0-or-later
#include "NameFolding.h"

#include <algorithm>

QString foldName(const QString &name)
{
    // Most names are plain ASCII, which has no accents to compose and no
    // one-to-many case mappings: lower case alone folds them.
    if (std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return name.toLower();
    // QString::toCaseFolded() folds one character to one character only; going
    // through the upper case first applies the one-to-many mappings (ß -> SS).
    return name.normalized(QString::NormalizationForm_C).toUpper().toLower();
}
