// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ConsoleHiding.h"
#include "ConsoleMouse.h"
#include "ConsoleServices.h"

#include <QString>

// The console's placement and hiding: where it stands, whether it is put away,
// and what the desktop allows of both. The console window shows this state and
// holds none of it.
class ConsoleCore {
public:
    explicit ConsoleCore(ConsoleServices services);

    // Places the console where it was left, or hides it there when it was
    // left hidden. The primary screen's right edge (twips) places a console
    // whose stored position does not read as a number.
    void place(qint64 screenRightTwips);
    // Applies the hiding style, the always-on-top option and the anchoring.
    void applyHidingAndPlacement();
    // Stores whether the console is put away.
    void saveHiddenState();

    // Whether the console is locked in place ("Ancrage" is not 0; missing or
    // unreadable counts as locked).
    bool anchored() const;
    // The right edge of the primary screen (twips), from which the default
    // place is measured.
    qint64 screenRightTwips() const { return screenRight_; }

    const ConsoleServices &services() const { return s_; }
    ConsoleHiding &hiding() { return hiding_; }
    const ConsoleHiding &hiding() const { return hiding_; }
    ConsoleMouse &mouse() { return mouse_; }

    // The console is put away.
    bool hidden() const { return hidden_; }
    // Hiding slides the console sideways, else fades it (the style chosen).
    bool slideToHide() const { return slideToHide_; }

    // What the desktop allows, as found at start and while running.
    // No transparency at all (an old system, or an X11 desktop without a
    // compositing manager): the console slides whatever the style chosen.
    bool oldWindows() const { return oldWindows_; }
    void setOldWindows(bool old) { oldWindows_ = old; }
    // The compositor places the windows (a native Wayland client): the console
    // cannot slide or be moved by the program, and the pop-up's figures come as
    // a desktop notification.
    bool compositorPlaces() const { return compositorPlaces_; }
    void setCompositorPlaces(bool places) { compositorPlaces_ = places; }
    // There is no tray icon: the console is the only way to the menu, so it is
    // never put wholly out of sight (it slides, keeping a strip on screen, and
    // a hidden start shows it).
    bool keepReachable() const { return keepReachable_; }
    void setKeepReachable(bool keep) { keepReachable_ = keep; }
    // The window manager did not let a slide move the console (it keeps
    // windows where it put them, or wholly on screen): for the rest of the run
    // the console is put away by fading.
    bool placesRefused() const { return placesRefused_; }
    void setPlacesRefused(bool refused) { placesRefused_ = refused; }

    // Whether the program may move its console on this desktop.
    bool moves() const { return !compositorPlaces_ && !placesRefused_; }
    // Whether the console's opacity is seen on this desktop; where it is not,
    // a console faded out is taken off the screen.
    bool opacityShown() const { return !oldWindows_ && !compositorPlaces_; }
    // Whether a console faded out is also taken off the screen: where no
    // opacity shows, and where the window manager refused a slide (a
    // compositor that keeps X11 windows in place may ignore their opacity
    // too).
    bool takenOffWhenFaded() const { return !opacityShown() || placesRefused_; }
    // Whether the console is put away by sliding (the style chosen, where the
    // program may move its windows) rather than by fading.
    bool slides() const { return (slideToHide_ || keepReachable_ || oldWindows_) && moves(); }

private:
    // Hiding and the mouse are the console's own parts: they keep its state.
    friend class ConsoleHiding;
    qint64 storedPosition(const QString &path, qint64 fallback) const;

    ConsoleServices s_;
    ConsoleHiding hiding_{*this};
    ConsoleMouse mouse_{*this};
    qint64 screenRight_ = 0;
    bool slideToHide_ = true;
    bool hidden_ = false;
    bool oldWindows_ = false;
    bool compositorPlaces_ = false;
    bool keepReachable_ = false;
    bool placesRefused_ = false;
};
