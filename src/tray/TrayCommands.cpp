// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrayCommands.h"

#include "TrayView.h"
#include "console/ConsoleCore.h"
#include "metering/Meter.h"
#include "system/Version.h"

namespace {
// The tip is held to this many characters: "Dialmeter v " takes 12 of them, leaving 5 for the
// version text.
constexpr int TipLength = 17;
} // namespace

TrayCommands::TrayCommands(ConsoleCore &console, Meter &meter, TrayView &view)
    : console_(console)
    , meter_(meter)
    , view_(view)
{
}

QString TrayCommands::tipText()
{
    const QString tip = QStringLiteral("Dialmeter v ") + QLatin1String(version::Text);
    // With truncation on, a longer version is cut at 17 characters and a shorter one is padded
    // with spaces, so the tip is always exactly this long.
    return tip.leftJustified(TipLength, QLatin1Char(' '), true);
}

void TrayCommands::iconMessage(int message)
{
    // The message is recorded before the busy check, so a dropped message still shows in
    // lastMessage().
    lastMessage_ = message;
    // rightClicked() opens the menu and only returns when it closes, so messages that arrive
    // meanwhile come back in here and are dropped.
    if (busy_)
        return;
    busy_ = true;
    // Only the left and right button releases act; every other message is only recorded.
    if (message == LeftUp)
        console_.hiding().fadeOutForPopup();
    else if (message == RightUp)
        rightClicked();
    busy_ = false;
}

void TrayCommands::rightClicked()
{
    view_.openMenu();
}

bool TrayCommands::confirmed(const QString &title)
{
    return view_.askYesNo(title, view_.holderText(QStringLiteral("Sur")));
}

void TrayCommands::resetUser()
{
    if (!confirmed(QStringLiteral("Reset user")))
        return;
    meter_.resetUser();
}

void TrayCommands::resetDay()
{
    if (!confirmed(QStringLiteral("Reset day")))
        return;
    meter_.resetDay();
}

void TrayCommands::resetAll()
{
    if (!confirmed(QStringLiteral("Reset global")))
        return;
    meter_.resetAll();
}
