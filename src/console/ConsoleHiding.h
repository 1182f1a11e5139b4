// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

class ConsoleCore;

// Putting the console away and bringing it back, always animated: sliding
// sideways (Timer2) or fading out where it stands (Timer3), in the style chosen
// in the Options dialog; and the fade around the periodic pop-up (Timer4), which
// leaves the hidden state alone. The window runs the timers and applies the
// positions and opacities; the steps are counted here.
class ConsoleHiding {
public:
    static constexpr int SlideSteps = 45;
    static constexpr int SlideStepTwips = 75;
    static constexpr int FadeStep = 15;
    // What a console slid away keeps on screen when it must stay within reach.
    static constexpr int StripTwips = 225;
    // Ticks of the slide timer given to the window manager to move a console
    // slid away before the slide counts as refused.
    static constexpr int PlaceChecks = 2000;

    explicit ConsoleHiding(ConsoleCore &console);

    // Hides a shown console, shows a hidden one.
    void toggleHidden();
    // Puts the console straight into the hidden state, for a hidden start:
    // slid away from, or faded out at, the left edge it is shown at.
    void hideAtStart(qint64 shownLeft);
    // Hides a shown console, as a double click does; used when the window is
    // asked to close, so that "Montrer" can bring it back.
    void hideIfShown();
    // Stops any hide or show under way and puts the console at once, opaque,
    // at `left`, and marks it shown.
    void bringBack(qint64 left);
    // The left edge of the console as shown: where it stands, less the way it
    // is slid away.
    qint64 shownLeft() const;
    // Fades the console out, then asks for the pop-up.
    void fadeOutForPopup();
    // Fades the console back in after the pop-up.
    void fadeInAfterPopup();

    void slideStep();
    void hideFadeStep();
    void popupFadeStep();

    bool popupShown() const { return popupShown_; }

private:
    void refreshHidden();
    void endSlide();
    // Waits, a tick at a time, for the window manager to show the console
    // where a slide put it; where it keeps it on screen, puts it away by
    // fading instead.
    void checkSlidAway();
    void finish(bool hidden);
    void setAlpha(int alpha);
    // Transparent, or off the screen where no opacity shows.
    void fadeOutAtOnce();
    // Full opacity again, where something left the console faded.
    void restoreOpacity();

    ConsoleCore &console_;
    int slideCount_ = 0;
    int hideFade_ = 0;
    int popupFade_ = 0;
    bool popupOut_ = false;
    bool popupShown_ = false;
    // The opacity last given to the window.
    int alpha_ = 255;
    // How far the console is slid away from where it is shown.
    qint64 slidTwips_ = 0;
    // Steps of a hide that left the console where it was, so as to keep it
    // within reach; the show that follows takes them first, in place.
    int heldSteps_ = 0;
    // Ticks left to see a console slid away where it was put.
    int placeChecks_ = 0;
    // Where the window system showed the console when it began to slide away.
    qint64 slideFrom_ = 0;
};
