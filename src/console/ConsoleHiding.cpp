// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConsoleHiding.h"

#include "ConsoleCore.h"
#include "ConsoleView.h"
#include "store/Schema.h"
#include "store/SettingsStore.h"

#include <cstdlib>

namespace {
constexpr int HKLM = SettingsStore::LocalMachine;
constexpr int Opaque = 255;
} // namespace

ConsoleHiding::ConsoleHiding(ConsoleCore &console)
    : console_(console)
{
}

void ConsoleHiding::refreshHidden()
{
    console_.hidden_ = schema::readTruth(console_.services().store.value(HKLM, schema::options::hidden.path), false);
}

void ConsoleHiding::setAlpha(int alpha)
{
    // Where no opacity shows (old systems, X11 without a compositing manager,
    // a compositor that places the windows) the animation runs, the look stays.
    if (!console_.opacityShown())
        return;
    alpha_ = alpha;
    console_.services().view.setOpacity(alpha);
}

void ConsoleHiding::fadeOutAtOnce()
{
    setAlpha(0);
    if (console_.takenOffWhenFaded())
        console_.services().view.setPutAway(true);
}

void ConsoleHiding::restoreOpacity()
{
    if (alpha_ != Opaque)
        setAlpha(Opaque);
}

void ConsoleHiding::finish(bool hidden)
{
    console_.hidden_ = hidden;
    console_.services().store.write(HKLM, schema::options::hidden.path, schema::truthText(hidden));
    console_.services().view.offerShow(hidden);
}

void ConsoleHiding::toggleHidden()
{
    refreshHidden();
    ConsoleView &view = console_.services().view;
    if (console_.hidden()) {
        // The window itself may have been taken off the screen (closed by the
        // window manager): it is shown again, then slid or faded in.
        view.showConsole();
        // A console brought back needs no more watching that it went, and is
        // seen as it slides in.
        if (placeChecks_ > 0) {
            placeChecks_ = 0;
            restoreOpacity();
        }
    } else if (console_.keepReachable() && !console_.moves()) {
        // Put away there it would be taken off the screen, with no icon to
        // bring it back.
        return;
    }
    view.setTimerRunning(console_.slides() ? ConsoleView::Timer::Slide : ConsoleView::Timer::HideFade, true);
}

void ConsoleHiding::hideIfShown()
{
    refreshHidden();
    if (!console_.hidden())
        toggleHidden();
}

qint64 ConsoleHiding::shownLeft() const
{
    return console_.services().view.leftTwips() - slidTwips_;
}

void ConsoleHiding::bringBack(qint64 left)
{
    ConsoleView &view = console_.services().view;
    view.setTimerRunning(ConsoleView::Timer::Slide, false);
    view.setTimerRunning(ConsoleView::Timer::HideFade, false);
    slideCount_ = 0;
    hideFade_ = 0;
    heldSteps_ = 0;
    slidTwips_ = 0;
    placeChecks_ = 0;
    view.placeLeft(left);
    view.setPutAway(false);
    restoreOpacity();
    finish(false);
}

void ConsoleHiding::endSlide()
{
    finish(!console_.hidden());
    console_.services().view.setTimerRunning(ConsoleView::Timer::Slide, false);
    // A console faded out for the pop-up meanwhile, whose fade-in was
    // skipped because it was put away, is seen again.
    restoreOpacity();
}

void ConsoleHiding::checkSlidAway()
{
    ConsoleView &view = console_.services().view;
    const std::optional<qint64> standing = view.standingLeftTwips();
    const qint64 asked = view.leftTwips();
    const qint64 top = view.topTwips();
    using OnScreen = ConsoleView::OnScreen;
    // Gone where asked, give or take a strip. Where it was asked partly off
    // the screen, a window manager may keep more of it on screen than asked
    // (some keep 25 pixels or so), but one that keeps it wholly on screen, or
    // never moved it that way (a frame first mapped in a corner), refused.
    const bool gone = standing
        && (std::llabs(*standing - asked) <= StripTwips
            || (view.onScreen(asked, top) == OnScreen::Partly && view.onScreen(*standing, top) == OnScreen::Partly
                && *standing > slideFrom_));
    if (!gone && --placeChecks_ > 0)
        return;
    placeChecks_ = 0;
    view.setTimerRunning(ConsoleView::Timer::Slide, false);
    // Gone, or never seen while waiting: nothing tells that the slide failed.
    if (gone || !standing) {
        if (!console_.hidden())
            endSlide();
        else
            restoreOpacity();
        return;
    }
    // The window manager keeps the console on screen: it comes back to where
    // it is shown, and is put away by fading from now on.
    console_.placesRefused_ = true;
    view.placeLeft(shownLeft());
    slidTwips_ = 0;
    heldSteps_ = 0;
    if (console_.hidden()) {
        // A hidden start: out of sight at once.
        fadeOutAtOnce();
    } else if (console_.keepReachable()) {
        // Without a tray the console may not be put wholly out of sight.
        finish(false);
    } else {
        view.setTimerRunning(ConsoleView::Timer::HideFade, true);
    }
}

void ConsoleHiding::slideStep()
{
    ConsoleView &view = console_.services().view;
    if (placeChecks_ > 0) {
        checkSlidAway();
        return;
    }
    if (slideCount_ >= SlideSteps) {
        slideCount_ = 0;
        // A hide is over once the window manager has let the console go.
        if (!console_.hidden() && slidTwips_ != 0) {
            placeChecks_ = PlaceChecks;
            checkSlidAway();
            return;
        }
        endSlide();
        return;
    }
    if (slideCount_ == 0 && !console_.hidden())
        slideFrom_ = view.standingLeftTwips().value_or(view.leftTwips());
    ++slideCount_;
    const int step = console_.hidden() ? -SlideStepTwips : SlideStepTwips;
    if (console_.hidden() && heldSteps_ > 0) {
        --heldSteps_;
        return;
    }
    // Without a tray icon the console is the only way to the menu: a strip of
    // it stays on a screen, wherever it was dragged to.
    if (!console_.hidden() && console_.keepReachable()
        && !view.fitsOnScreen(view.leftTwips() + step + StripTwips, view.topTwips())) {
        ++heldSteps_;
        return;
    }
    slidTwips_ += step;
    view.placeLeft(view.leftTwips() + step);
}

void ConsoleHiding::hideFadeStep()
{
    ConsoleView &view = console_.services().view;
    // A console taken off the screen comes back before it fades in.
    if (hideFade_ == 0 && console_.hidden())
        view.setPutAway(false);
    // 17 steps of 15 reach 255; the 18th tick ends the fade.
    if (hideFade_ > Opaque - FadeStep) {
        hideFade_ = 0;
        finish(!console_.hidden());
        view.setTimerRunning(ConsoleView::Timer::HideFade, false);
        // Where a fade may not show, the console is taken off the screen too.
        if (console_.hidden() && console_.takenOffWhenFaded())
            view.setPutAway(true);
        return;
    }
    hideFade_ += FadeStep;
    setAlpha(console_.hidden() ? hideFade_ : Opaque - hideFade_);
}

void ConsoleHiding::hideAtStart(qint64 shownLeft)
{
    refreshHidden();
    ConsoleView &view = console_.services().view;
    if (console_.slides()) {
        // The slid-away place, in a wide integer: a left edge near 32767 twips
        // does not overflow.
        slidTwips_ = SlideSteps * SlideStepTwips;
    } else {
        slidTwips_ = 0;
        fadeOutAtOnce();
    }
    // A console faded out stands where it is shown too, so that it does not
    // jump when it fades in.
    view.placeLeft(shownLeft + slidTwips_);
    view.offerShow(true);
    // Slid away, it is seen to have gone once the window manager places it,
    // transparent meanwhile where that shows, so that it does not flash up.
    if (slidTwips_ != 0) {
        slideFrom_ = shownLeft;
        setAlpha(0);
        placeChecks_ = PlaceChecks;
        view.setTimerRunning(ConsoleView::Timer::Slide, true);
    }
}

void ConsoleHiding::fadeOutForPopup()
{
    refreshHidden();
    // The figures come as a notification beside the console, which stays.
    if (console_.compositorPlaces()) {
        console_.services().view.requestPopup();
        return;
    }
    popupOut_ = true;
    if (!popupShown_)
        console_.services().view.setTimerRunning(ConsoleView::Timer::PopupFade, true);
}

void ConsoleHiding::fadeInAfterPopup()
{
    refreshHidden();
    popupOut_ = false;
    console_.services().view.setTimerRunning(ConsoleView::Timer::PopupFade, true);
}

void ConsoleHiding::popupFadeStep()
{
    ConsoleView &view = console_.services().view;
    if (popupOut_) {
        if (console_.hidden() || popupFade_ >= Opaque) {
            popupFade_ = 0;
            view.setTimerRunning(ConsoleView::Timer::PopupFade, false);
            popupShown_ = true;
            view.requestPopup();
            return;
        }
        popupFade_ += FadeStep;
        setAlpha(Opaque - popupFade_);
        return;
    }
    if (!console_.hidden() && popupFade_ < Opaque) {
        popupFade_ += FadeStep;
        setAlpha(popupFade_);
        return;
    }
    popupFade_ = 0;
    view.setTimerRunning(ConsoleView::Timer::PopupFade, false);
    popupShown_ = false;
    // A fade-in skipped because the console was slid away meanwhile leaves it
    // opaque, so that its strip shows and it slides back seen. Faded out, it
    // stays invisible.
    if (!console_.hidden() || console_.slides())
        restoreOpacity();
}
