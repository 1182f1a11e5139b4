// SPDX-License-Identifier: GPL-3.0-or-later
#include "PopupAnimation.h"

#include "PopupView.h"
#include "console/ConsoleCore.h"
#include "catalogue/Twips.h"
#include "console/MeterDisplay.h"
#include "store/Schema.h"
#include "store/SettingsStore.h"

// Only references are held, so the console, the view and the figures have to outlive the
// animation.
PopupAnimation::PopupAnimation(ConsoleCore &console, PopupView &view, const MeterDisplay &figures)
    : console_(console)
    , view_(view)
    , figures_(figures)
{
}

void PopupAnimation::fadeStep(int delta)
{
    // Clamped to 0 to 255, e.g. 250 + 15 gives 255. fade_ changes even where old windows take no
    // alpha, so each phase advances the same way.
    fade_ = qBound(0, fade_ + delta, 255);
    if (!console_.oldWindows())
        view_.setPopupAlpha(fade_);
}

void PopupAnimation::place()
{
    view_.placePopup(left_, top_);
}

void PopupAnimation::decideEdge()
{
    const QSize screen = view_.screenPixels();
    const QRect bar = view_.taskbarPixels();
    const int W = screen.width(), H = screen.height();
    const int L = bar.left(), T = bar.top(), R = bar.left() + bar.width(), B = bar.top() + bar.height();
    tbLeft_ = twips::fromPixels(L);
    tbTop_ = twips::fromPixels(T);
    tbRight_ = twips::fromPixels(R);
    tbBottom_ = twips::fromPixels(B);
    screenWidth_ = twips::fromPixels(W);
    screenHeight_ = twips::fromPixels(H);

    // Tried in this order; a later match wins.
    Edge found = Edge::None;
    // Each rule tests in pixels. A full-width bar along the bottom matches only the last rule. A
    // full-height bar at x 0 matches only the first. A full-width bar along the top matches only
    // the third. A full-height bar away from x 0 matches only the second.
    if (L == 0 && T == 0 && B == H)
        found = Edge::Left;
    if (T == 0 && L > 1)
        found = Edge::Right;
    if (T == 0 && B < H && R == W)
        found = Edge::Top;
    if (L == 0 && R == W && B == H)
        found = Edge::Bottom;
    // When no rule matches, edge_ keeps the edge from the previous pop-up.
    if (found != Edge::None)
        edge_ = found;
    // A taskbar no rule recognises: the pop-up comes from the bottom edge
    // rather than standing still for ever.
    if (edge_ == Edge::None) {
        // The taskbar is taken as a zero-height strip at the bottom, so the pop-up rests with its
        // lower edge on the screen's edge.
        edge_ = Edge::Bottom;
        tbLeft_ = 0;
        tbRight_ = screenWidth_;
        tbTop_ = tbBottom_ = screenHeight_;
    }
}

void PopupAnimation::startPopup()
{
    // Where the compositor places the windows, nothing can slide in over the
    // taskbar: the desktop shows the figures among its notifications.
    if (console_.compositorPlaces()) {
        view_.showNotice(figures_.monthTotalText(), figures_.toolTip());
        return;
    }
    // Dropping the request would leave the console faded out for the pop-up
    // that never comes, and no pop-up would ever come again.
    if (running_) {
        // A single flag: several requests during one run collapse into one pop-up.
        queued_ = true;
        return;
    }
    // Transparent and out of sight before it is first seen.
    view_.loadPopup(figures_.monthTotalText(), figures_.toolTip());
    if (!console_.oldWindows())
        view_.setPopupAlpha(0);
    // fade_ and slideTicks_ are not reset; slideTicks_ stays at FadeInAfterTicks, so only the
    // first pop-up waits before fading in.
    arrived_ = false;
    leaving_ = false;
    decideEdge();
    // Each start is just past the edge. From the top or bottom, the pop-up keeps a margin of a
    // 80th of the screen width from the right side, e.g. 28800 - 3525 - 360 = 24915 twips for a
    // screen 28800 twips wide.
    switch (edge_) {
    case Edge::Left:
        top_ = 0;
        left_ = -Width;
        break;
    case Edge::Right:
        top_ = 0;
        left_ = screenWidth_;
        break;
    case Edge::Top:
        top_ = -Height;
        left_ = screenWidth_ - Width - screenWidth_ / 80;
        break;
    case Edge::Bottom:
    case Edge::None:
        top_ = screenHeight_;
        left_ = screenWidth_ - Width - screenWidth_ / 80;
        break;
    }
    place();
    view_.showPopup();
    running_ = true;
    view_.setTimerRunning(true);
}

void PopupAnimation::step()
{
    if (!arrived_) {
        // A withdrawal before arrival marks it arrived, so this is the last slide-in tick, and the
        // leaving part below runs in the same tick.
        if (leaving_)
            arrived_ = true;
        holding_ = false;
        // Saturates at FadeInAfterTicks, so from then on every slide-in tick fades.
        slideTicks_ = qMin(slideTicks_ + 1, FadeInAfterTicks);
        if (slideTicks_ >= FadeInAfterTicks && fade_ < 255)
            fadeStep(FadeStep);
        bool resting = false;
        switch (edge_) {
        case Edge::Left:
            left_ += SlideStepTwips;
            if ((resting = left_ >= tbRight_))
                left_ = tbRight_;
            break;
        case Edge::Right:
            left_ -= SlideStepTwips;
            if ((resting = left_ <= tbLeft_ - Width))
                left_ = tbLeft_ - Width;
            break;
        case Edge::Top:
            top_ += SlideStepTwips;
            if ((resting = top_ >= tbBottom_))
                top_ = tbBottom_;
            break;
        case Edge::Bottom:
        case Edge::None: {
            top_ -= SlideStepTwips;
            // Rests on top of the taskbar, e.g. 16200 - 735 - 600 = 14865 twips for a 16200-twip
            // screen and a 600-twip bar.
            const qint64 rest = screenHeight_ - Height - (tbBottom_ - tbTop_);
            if ((resting = top_ <= rest))
                top_ = rest;
            break;
        }
        }
        place();
        if (resting) {
            arrived_ = true;
            holding_ = true;
            view_.setPopupOnTop(true);
        }
    } else if (holding_) {
        if (fade_ < 255)
            fadeStep(FadeStep);
        // After RestTicks ticks of holding, the console starts fading back in and the pop-up
        // leaves.
        if (++holdCount_ >= RestTicks) {
            holdCount_ = 0;
            leaving_ = true;
            console_.hiding().fadeInAfterPopup();
            holding_ = false;
            view_.setPopupOnTop(false);
        }
    }

    // Runs in the same tick that leaving_ is set, so leaving starts at once.
    if (!leaving_)
        return;
    if (fade_ > 0)
        fadeStep(-FadeStep);
    bool out = false;
    switch (edge_) {
    case Edge::Left:
        left_ -= SlideStepTwips;
        out = left_ <= -Width;
        break;
    case Edge::Right:
        left_ += SlideStepTwips;
        out = left_ >= screenWidth_;
        break;
    case Edge::Top:
        top_ -= SlideStepTwips;
        out = top_ <= -Height;
        break;
    case Edge::Bottom:
    case Edge::None:
        top_ += SlideStepTwips;
        out = top_ >= screenHeight_;
        break;
    }
    place();
    if (out) {
        // Fully out of sight: the window is unloaded and the timer stopped, which ends the run.
        view_.unloadPopup();
        running_ = false;
        view_.setTimerRunning(false);
    }
    // A console that is not to stay on top goes behind the others meanwhile.
    if (console_.services().store.value(SettingsStore::LocalMachine, schema::options::alwaysOnTop.path) == schema::FlagOff)
        view_.sendConsoleToBottom();
    // A queued request starts in the same tick the previous pop-up leaves.
    if (out && queued_) {
        queued_ = false;
        startPopup();
    }
}

void PopupAnimation::withdrawPopup()
{
    // Takes effect on the next step: in the middle of sliding in, that step marks the pop-up
    // arrived and starts it leaving.
    console_.hiding().fadeInAfterPopup();
    view_.setPopupOnTop(false);
    leaving_ = true;
}
