// SPDX-License-Identifier: GPL-3.0-or-later
#include "DisplayPlatform.h"

#include <QtGlobal>

namespace displayplatform {

Environment fromProcess()
{
    return {qEnvironmentVariable("QT_QPA_PLATFORM"), qEnvironmentVariable("DISPLAY"),
            qEnvironmentVariable("WAYLAND_DISPLAY")};
}

Choice choose(const Environment &environment)
{
    if (!environment.qtPlatform.isEmpty())
        return Choice::Qt;
    // A Wayland session is used natively even where it runs XWayland: its
    // compositor keeps X11 windows where it chose (or wholly on screen, or in
    // the middle), so the console could not slide there either, and the tray
    // icon, the notifications and the see-through corners serve alike.
    if (!environment.waylandDisplay.isEmpty())
        return Choice::Wayland;
    if (!environment.x11Display.isEmpty())
        return Choice::X11;
    return Choice::Offscreen;
}

QStringList qtArguments(Choice choice, const QString &appId)
{
    switch (choice) {
    case Choice::X11:
        return {QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("-name"), appId};
    case Choice::Wayland:
        // XWayland where Qt's Wayland platform is not installed.
        return {QStringLiteral("-platform"), QStringLiteral("wayland;xcb"), QStringLiteral("-name"), appId};
    case Choice::Offscreen:
        return {QStringLiteral("-platform"), QStringLiteral("offscreen")};
    case Choice::Qt:
        break;
    }
    // The instance name is read by the X11 platform only; the others ignore it.
    return {QStringLiteral("-name"), appId};
}

bool placedByCompositor(const QString &platformName)
{
    return platformName.startsWith(QLatin1String("wayland"));
}

bool cutsWindowsToMasks(const QString &platformName)
{
    return platformName == QLatin1String("xcb") || platformName == QLatin1String("windows");
}

} // namespace displayplatform
