// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/ToolWindows.h"

#include <QWidget>

// Qt gives a tool window the WS_EX_TOOLWINDOW style on Windows, which keeps it
// out of the taskbar and of Alt+Tab: there is nothing to add.
void keepOutOfTaskSwitchers(QWidget &)
{
}

// Windows draws layered windows itself.
bool desktopShowsOpacity()
{
    return true;
}

// Windows moves a window where it is asked to, and tells the toolkit.
std::optional<QPoint> shownAt(const QWidget &window)
{
    return window.isVisible() ? std::optional(window.geometry().topLeft()) : std::nullopt;
}
