// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Texts of the shared store or journals (user names, values a member typed)
// printed by the tools: they reach terminals and spreadsheets, where some
// characters are commands, so they are printed so that they command nothing.
namespace inerttext {

// For a terminal: line breaks and tabs become blanks, every other control
// character (an escape sequence's start, a bell) the replacement character.
QString forTerminal(const QString &text);

// For a spreadsheet: control characters other than line breaks and tabs become
// the replacement character, and a text that a spreadsheet would take for a
// formula (it starts with "=", "+", "-", "@", a tab or a carriage return) is
// led by a single quote, which makes it a plain text.
QString forSpreadsheet(const QString &text);

} // namespace inerttext
