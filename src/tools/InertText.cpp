// SPDX-License-Identifier: GPL-3.0-or-later
#include "InertText.h"

namespace inerttext {

namespace {

bool isLayout(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t');
}

// `text` with its control characters replaced; `layout` says what becomes of
// line breaks and tabs (kept as they are when it is null).
QString withoutControls(const QString &text, QChar layout)
{
    QString result = text;
    for (QChar &c : result) {
        if (c.category() != QChar::Other_Control)
            continue;
        if (isLayout(c))
            c = layout.isNull() ? c : layout;
        else
            c = QChar::ReplacementCharacter;
    }
    return result;
}

} // namespace

QString forTerminal(const QString &text)
{
    return withoutControls(text, QLatin1Char(' '));
}

QString forSpreadsheet(const QString &text)
{
    const QString result = withoutControls(text, QChar());
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (!result.isEmpty() && formulaStarts.contains(result.front()))
        return QLatin1Char('\'') + result;
    return result;
}

} // namespace inerttext
