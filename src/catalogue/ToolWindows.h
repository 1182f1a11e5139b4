// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>

#include <optional>

class QWidget;

// Keeps a tool window (the console, the pop-up) out of the desktop's taskbars,
// pagers and task switchers. Called before the window is shown.
void keepOutOfTaskSwitchers(QWidget &window);

// Whether the desktop shows a window's opacity: on X11 only while a compositing
// manager runs; elsewhere it does.
bool desktopShowsOpacity();

// Where the window system shows the window's top left corner (global pixels),
// which a window manager may have chosen over the place asked for; none while
// the window is not shown.
std::optional<QPoint> shownAt(const QWidget &window);
