// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ConsoleHiding.h"
#include "ConsoleMouse.h"
#include "ConsoleServices.h"
#include "outlook/ThresholdWarnings.h"

#include <QObject>
#include <QString>
#include <QTranslator>

class Meter;

// The console's logic and its state: where it stands, whether it is put away,
// its options, and the language and options applied to the windows. It shows
// the meter it is given; the console window shows this state and holds none of
// it.
class ConsoleCore {
public:
    ConsoleCore(ConsoleServices services, Meter &meter);

    // Places or hides the console, loads the meter, applies the options and
    // shows whether the package is exceeded. The primary screen's right edge
    // (twips) places a console whose stored position does not read as a number.
    void load(qint64 screenRightTwips);

    // Applies the stored language and options to the windows and has the meter
    // read its options again; run at load and after the Options dialog is
    // confirmed.
    void applyLanguageAndOptions();
    // Applies the hiding style, the always-on-top option and the anchoring.
    void applyHidingAndPlacement();

    // Whether the console is locked in place ("Ancrage" is not 0; missing or
    // unreadable counts as locked).
    bool anchored() const;
    // The right edge of the primary screen (twips), from which the default
    // place is measured.
    qint64 screenRightTwips() const { return screenRight_; }

    // Saves the hidden state and the counters; may run any number of times (a
    // desktop log-out that is cancelled saves without ending the program).
    void saveState();
    // The end of the program: saves the state and, when a connection is up,
    // closes it in the journal. Runs its work once, however many ways the
    // program is asked to stop.
    void shutdown();

    const ConsoleServices &services() const { return s_; }
    Meter &meter() { return meter_; }
    const Meter &meter() const { return meter_; }
    ConsoleHiding &hiding() { return hiding_; }
    ConsoleMouse &mouse() { return mouse_; }
    ThresholdWarnings &warnings() { return warnings_; }

    bool slideToHide = true; // hiding slides the console sideways, else fades it
    bool hidden = false;     // the console is put away
    // No transparency at all (an old system, or an X11 desktop without a
    // compositing manager): the console slides whatever the style chosen.
    bool oldWindows = false;
    // The compositor places the windows (a native Wayland client): the console
    // cannot slide or be moved by the program, and the pop-up's figures come as
    // a desktop notification.
    bool compositorPlaces = false;
    // There is no tray icon: the console is the only way to the menu, so it is
    // never put wholly out of sight (it slides, keeping a strip on screen, and
    // a hidden start shows it).
    bool keepReachable = false;

    // The window manager did not let a slide move the console (it keeps
    // windows where it put them, or wholly on screen): for the rest of the run
    // the console is put away by fading.
    bool placesRefused = false;

    // Whether the program may move its console on this desktop.
    bool moves() const { return !compositorPlaces && !placesRefused; }
    // Whether the console's opacity is seen on this desktop; where it is not,
    // a console faded out is taken off the screen.
    bool opacityShown() const { return !oldWindows && !compositorPlaces; }
    // Whether a console faded out is also taken off the screen: where no
    // opacity shows, and where the window manager refused a slide (a
    // compositor that keeps X11 windows in place may ignore their opacity
    // too).
    bool takenOffWhenFaded() const { return !opacityShown() || placesRefused; }
    // Whether the console is put away by sliding (the style chosen, where the
    // program may move its windows) rather than by fading.
    bool slides() const { return (slideToHide || keepReachable || oldWindows) && moves(); }

private:
    qint64 storedPosition(const QString &path, qint64 fallback) const;
    // The toolkit's own texts (the standard buttons of a question) in the
    // language in force.
    void applyToolkitTexts();

    ConsoleServices s_;
    Meter &meter_;
    ConsoleHiding hiding_{*this};
    ConsoleMouse mouse_{*this};
    ThresholdWarnings warnings_;
    qint64 screenRight_ = 0;
    bool loaded_ = false;
    bool shutdownDone_ = false;
    QTranslator toolkitTexts_;
    QString toolkitLocale_;
    // The meter's news is heard while this lives: it goes first.
    QObject listening_;
};
