// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestSupport.h"

#include <QTest>

namespace {

using Timer = ConsoleView::Timer;

// The constructor already calls run(). A test that then changes identity or settings must call
// run() again, as fadeOutAndIn does.
struct Console : ConsoleFixture {
    explicit Console(const QString &oldHideWay = QStringLiteral("True"))
    {
        set("Options\\OldHideWay", oldHideWay);
        run();
    }
    // Runs a timer's ticks until the logic stops it; returns how many ran.
    int runTimer(Timer timer)
    {
        // The count includes the tick on which the logic stops the timer, so a 45-step slide
        // reports 46. The 10000 cap ends a timer that never stops instead of hanging the test, and
        // the large count then fails the comparison.
        int ticks = 0;
        while (view.running(timer) && ticks < 10000) {
            ++ticks;
            // Only the step method of the asked timer is called. Any other running timer is left
            // alone.
            switch (timer) {
            case Timer::Slide:
                core.hiding().slideStep();
                break;
            case Timer::HideFade:
                core.hiding().hideFadeStep();
                break;
            case Timer::PopupFade:
                core.hiding().popupFadeStep();
                break;
            }
        }
        return ticks;
    }
};

// Same capped loop as Console::runTimer, for a plain ConsoleFixture, without counting ticks.
void slideToTheEnd(ConsoleFixture &c)
{
    for (int tick = 0; c.view.running(Timer::Slide) && tick < 10000; ++tick)
        c.core.hiding().slideStep();
}

QList<int> steps(int from, int to, int step)
{
    QList<int> values;
    // Both ends are inclusive, and the sign of step picks the comparison. For example, steps(240,
    // 0, -15) gives 240, 225, …, 0, and steps(15, 255, 15) gives 15, 30, …, 255, seventeen values
    // each.
    for (int v = from; step > 0 ? v <= to : v >= to; v += step)
        values << v;
    return values;
}

} // namespace

class TestConsoleHiding : public QObject {
    Q_OBJECT
private slots:
    void slideAwayAndBackReturnsToTheStart();
    void slidAwayConsoleLeavesAStripOnScreen();
    void secondHideDuringASlideChangesNothing();
    void fadeOutAndIn_data();
    void fadeOutAndIn();
    void withoutTransparencyTheFadingStyleSlides();
    void popupFade();
    void popupFadeOfAHiddenConsoleGoesStraightToThePopup();
    void noNewPopupFadeWhileThePopupIsShown();
    void hiddenStart_data();
    void hiddenStart();
    void whereTheCompositorPlacesTheConsoleItFadesInsteadOfSliding();
    void popupAndSlideTogetherLeaveTheConsoleOpaque();
    void closingHidesAndShowingShowsTheWindow();
    void withoutATrayTheConsoleStaysWithinReach_data();
    void withoutATrayTheConsoleStaysWithinReach();
    void whereTheWindowManagerKeepsTheConsoleItFadesInstead_data();
    void whereTheWindowManagerKeepsTheConsoleItFadesInstead();
    void aHiddenStartTheWindowManagerKeepsOnScreenIsFadedOut();
    void aWindowManagerSlowToMoveTheConsoleStillLetsItSlide_data();
    void aWindowManagerSlowToMoveTheConsoleStillLetsItSlide();
};

void TestConsoleHiding::slideAwayAndBackReturnsToTheStart()
{
    Console c;
    // view.left is in twips, 15 to a pixel (19200 twips for 1280 pixels). Each of the 45 slide
    // steps moves 75 twips, 5 pixels, so the whole slide covers 3375 twips.
    const qint64 start = c.view.left;
    c.core.hiding().toggleHidden();
    QVERIFY(c.view.running(Timer::Slide));
    QCOMPARE(c.runTimer(Timer::Slide), 46);
    QCOMPARE(c.view.left, start + 45 * 75);
    QCOMPARE(c.get("Options\\Caché"), QStringLiteral("True"));
    QCOMPARE(c.view.offersShow, std::optional<bool>(true));

    c.core.hiding().toggleHidden();
    QCOMPARE(c.runTimer(Timer::Slide), 46);
    QCOMPARE(c.view.left, start);
    QCOMPARE(c.get("Options\\Caché"), QStringLiteral("False"));
    QCOMPARE(c.view.offersShow, std::optional<bool>(false));
    QVERIFY(c.view.alphas.isEmpty());
}

void TestConsoleHiding::slidAwayConsoleLeavesAStripOnScreen()
{
    Console c;
    c.core.hiding().toggleHidden();
    c.runTimer(Timer::Slide);
    // After the full slide the left edge sits 225 twips, 15 pixels, short of Screen1280, and that
    // strip stays visible.
    QCOMPARE(Console::Screen1280 - c.view.left, qint64(225));
}

void TestConsoleHiding::secondHideDuringASlideChangesNothing()
{
    Console c;
    const qint64 start = c.view.left;
    c.core.hiding().toggleHidden();
    for (int i = 0; i < 10; ++i)
        c.core.hiding().slideStep();
    // Ten of the 46 ticks have run. The second toggle neither reverses nor restarts the slide, so
    // 36 ticks remain and the console still ends 3375 twips away.
    c.core.hiding().toggleHidden();
    QCOMPARE(c.runTimer(Timer::Slide), 36);
    QCOMPARE(c.view.left, start + 3375);
    QCOMPARE(c.get("Options\\Caché"), QStringLiteral("True"));
}

void TestConsoleHiding::fadeOutAndIn_data()
{
    QTest::addColumn<int>("windowsMajorVersion");
    QTest::addColumn<QList<int>>("fadeOut");
    QTest::addColumn<QList<int>>("fadeIn");
    // With majorVersion 0 the fading style fades. The recorded alphas fall by 15 from 240 to 0,
    // then rise by 15 from 15 to 255.
    QTest::addRow("layered windows") << 0 << steps(240, 0, -15) << steps(15, 255, 15);
}

void TestConsoleHiding::fadeOutAndIn()
{
    QFETCH(int, windowsMajorVersion);
    QFETCH(QList<int>, fadeOut);
    QFETCH(QList<int>, fadeIn);
    Console c(QStringLiteral("False"));
    // This is set after the constructor has already run, hence the second run().
    c.identity.majorVersion = windowsMajorVersion;
    c.run();
    const qint64 start = c.view.left;

    c.core.hiding().toggleHidden();
    for (int i = 0; i < 17; ++i)
        c.core.hiding().hideFadeStep();
    QCOMPARE(c.get("Options\\Caché"), QStringLiteral("False")); // not before the 18th tick
    c.core.hiding().hideFadeStep();
    QVERIFY(!c.view.running(Timer::HideFade));
    QCOMPARE(c.get("Options\\Caché"), QStringLiteral("True"));
    QCOMPARE(c.view.alphas, fadeOut);

    // Clearing the list keeps only the fade-in's alphas for the next comparison.
    c.view.alphas.clear();
    c.core.hiding().toggleHidden();
    QCOMPARE(c.runTimer(Timer::HideFade), 18);
    QCOMPARE(c.view.alphas, fadeIn);
    QCOMPARE(c.get("Options\\Caché"), QStringLiteral("False"));
    QCOMPARE(c.view.left, start); // a fade never moves the console
}

// An old system, or an X11 desktop without a compositing manager, shows no
// opacity: a console faded out would stay on screen, said to be hidden.
void TestConsoleHiding::withoutTransparencyTheFadingStyleSlides()
{
    Console c(QStringLiteral("False"));
    // With majorVersion 4, OldHideWay "False" slides: the same 46 ticks and 3375 twips as the
    // sliding style, and no alpha is ever set.
    c.identity.majorVersion = 4;
    c.run();
    const qint64 start = c.view.left;
    c.core.hiding().toggleHidden();
    QCOMPARE(c.runTimer(Timer::Slide), 46);
    QCOMPARE(c.view.left, start + 45 * 75);
    QCOMPARE(c.get("Options\\Caché"), QStringLiteral("True"));
    c.core.hiding().toggleHidden();
    c.runTimer(Timer::Slide);
    QCOMPARE(c.view.left, start);
    QVERIFY(c.view.alphas.isEmpty());
    QCOMPARE(c.get("Options\\Caché"), QStringLiteral("False"));
}

void TestConsoleHiding::popupFade()
{
    Console c;
    c.core.hiding().fadeOutForPopup();
    QCOMPARE(c.runTimer(Timer::PopupFade), 18);
    QCOMPARE(c.view.alphas, steps(240, 0, -15));
    // One popup is shown once the fade-out ends, and popupShown() stays true until
    // fadeInAfterPopup has run.
    QCOMPARE(c.view.popups, 1);
    QVERIFY(c.core.hiding().popupShown());

    c.view.alphas.clear();
    c.core.hiding().fadeInAfterPopup();
    QCOMPARE(c.runTimer(Timer::PopupFade), 18);
    QCOMPARE(c.view.alphas, steps(15, 255, 15));
    QVERIFY(!c.core.hiding().popupShown());
    // A popup fade is not a hide, so Caché is still "False".
    QCOMPARE(c.get("Options\\Caché"), QStringLiteral("False"));
}

void TestConsoleHiding::popupFadeOfAHiddenConsoleGoesStraightToThePopup()
{
    Console c;
    c.core.hiding().toggleHidden();
    c.runTimer(Timer::Slide);
    c.core.hiding().fadeOutForPopup();
    // The first PopupFade tick shows the popup and stops the timer without setting any alpha,
    // since the console is already away.
    QCOMPARE(c.runTimer(Timer::PopupFade), 1);
    QCOMPARE(c.view.popups, 1);
    QVERIFY(c.view.alphas.isEmpty());
    c.core.hiding().fadeInAfterPopup();
    QCOMPARE(c.runTimer(Timer::PopupFade), 1); // a hidden console stays hidden
    QVERIFY(c.view.alphas.isEmpty());
}

void TestConsoleHiding::noNewPopupFadeWhileThePopupIsShown()
{
    Console c;
    c.core.hiding().fadeOutForPopup();
    c.runTimer(Timer::PopupFade);
    const int started = c.view.popupFadesStarted;
    c.core.hiding().fadeOutForPopup();
    // A second fadeOutForPopup while the popup is up starts no fade and leaves the timer stopped.
    QCOMPARE(c.view.popupFadesStarted, started);
    QVERIFY(!c.view.running(Timer::PopupFade));
}

void TestConsoleHiding::hiddenStart_data()
{
    QTest::addColumn<QString>("oldHideWay");
    QTest::addColumn<QString>("x");
    QTest::addColumn<qint64>("left");
    QTest::addColumn<QList<int>>("alphas");

    // Slid away, it is transparent until the window manager has let it go.
    const QList<int> seenOnceGone{0, 255};
    // The screen here is 3000 pixels, 45000 twips, wide. X 12000 is placed and then slid 3375
    // twips to 15375. X 900000 lies beyond the screen, so the default left 15600 is used before
    // the slide. With OldHideWay "False" the console stays at X, with alpha 0.
    QTest::addRow("slid away from X") << "True" << "12000" << qint64(15375) << seenOnceGone;
    QTest::addRow("X near the 16-bit limit") << "True" << "32000" << qint64(35375) << seenOnceGone;
    QTest::addRow("X on no screen: the default place") << "True" << "900000" << qint64(15600 + 3375) << seenOnceGone;
    QTest::addRow("faded out at X") << "False" << "12000" << qint64(12000) << QList<int>{0};
}

void TestConsoleHiding::hiddenStart()
{
    QFETCH(QString, oldHideWay);
    QFETCH(QString, x);
    QFETCH(qint64, left);
    QFETCH(QList<int>, alphas);
    ConsoleFixture c;
    c.view.screen = QRect(0, 0, 3000, 1024);
    c.set("Options\\OldHideWay", oldHideWay);
    c.set("Options\\Caché", "True");
    c.set("Options\\X", x);
    c.set("Options\\Y", "400");
    c.run();
    // The hidden start begins a slide, which this runs to its end.
    slideToTheEnd(c);
    QCOMPARE(c.view.left, left);
    QCOMPARE(c.view.alphas, alphas);
    QCOMPARE(c.view.offersShow, std::optional<bool>(true));
    // The stored X keeps the shown place, not the slid one, and is not replaced by the default
    // even when it lay off the screen.
    QCOMPARE(c.get("Options\\X"), x);
}

void TestConsoleHiding::whereTheCompositorPlacesTheConsoleItFadesInsteadOfSliding()
{
    ConsoleFixture c;
    c.core.setCompositorPlaces(true);
    c.set("Options\\OldHideWay", "True");
    c.set("Options\\Caché", "True");
    c.run();
    // A hidden start is taken off the screen, not slid away: no opacity shows
    // there.
    QVERIFY(c.view.putAway);
    QVERIFY(c.view.alphas.isEmpty());
    const qint64 left = c.view.left;

    c.core.hiding().toggleHidden();
    // Showing does not slide. The first HideFade step brings the window back, and this fade sets
    // no alpha and leaves left where it was.
    QVERIFY(!c.view.running(Timer::Slide));
    c.core.hiding().hideFadeStep();
    QVERIFY(!c.view.putAway);
    while (c.view.running(Timer::HideFade))
        c.core.hiding().hideFadeStep();
    QVERIFY(c.view.alphas.isEmpty());
    QCOMPARE(c.view.left, left);
    QCOMPARE(c.get("Options\\Caché"), QStringLiteral("False"));

    // Hiding puts the console away only after the last fade step, so putAway stays false until
    // then.
    c.core.hiding().toggleHidden();
    while (c.view.running(Timer::HideFade)) {
        QVERIFY(!c.view.putAway);
        c.core.hiding().hideFadeStep();
    }
    QVERIFY(c.view.putAway);
    QCOMPARE(c.get("Options\\Caché"), QStringLiteral("True"));
    // The chosen style stays stored for a desktop where the console slides.
    QCOMPARE(c.get("Options\\OldHideWay"), QStringLiteral("True"));
}

void TestConsoleHiding::popupAndSlideTogetherLeaveTheConsoleOpaque()
{
    Console c;
    const qint64 start = c.view.left;
    c.core.hiding().fadeOutForPopup();
    c.runTimer(Timer::PopupFade);
    QCOMPARE(c.view.alphas.last(), 0);
    // "Cacher" while the pop-up is up: the pop-up's end finds the console put
    // away and skips the fade-in.
    c.core.hiding().toggleHidden();
    c.runTimer(Timer::Slide);
    c.core.hiding().fadeInAfterPopup();
    c.runTimer(Timer::PopupFade);
    c.core.hiding().toggleHidden();
    c.runTimer(Timer::Slide);
    QCOMPARE(c.view.left, start);
    // Showing again slides the console back and sets alpha 255, so skipping the popup's fade-in
    // leaves no transparent console.
    QCOMPARE(c.view.alphas.last(), 255);
}

void TestConsoleHiding::closingHidesAndShowingShowsTheWindow()
{
    Console c;
    const qint64 start = c.view.left;
    // From the shown state, hideIfShown hides as toggleHidden does, with the same 46-tick slide.
    c.core.hiding().hideIfShown();
    QCOMPARE(c.runTimer(Timer::Slide), 46);
    QCOMPARE(c.get("Options\\Caché"), QStringLiteral("True"));
    // Closed again while put away: nothing moves.
    c.core.hiding().hideIfShown();
    QVERIFY(!c.view.running(Timer::Slide));
    const int shown = c.view.consoleShown;
    // From the put-away state, toggleHidden shows the window once, then slides it back.
    c.core.hiding().toggleHidden();
    QCOMPARE(c.view.consoleShown, shown + 1);
    c.runTimer(Timer::Slide);
    QCOMPARE(c.view.left, start);
    QCOMPARE(c.view.offersShow, std::optional<bool>(false));
}

void TestConsoleHiding::withoutATrayTheConsoleStaysWithinReach_data()
{
    QTest::addColumn<QString>("oldHideWay");
    QTest::addColumn<QString>("x");
    QTest::addColumn<qint64>("slidTo");

    // 1280 pixels of screen: 19200 twips. 225 twips of the console stay on it.
    QTest::addRow("slides its whole way") << "True" << "12000" << qint64(15375);
    QTest::addRow("near the right edge: stops at the strip") << "True" << "18000" << qint64(18900);
    QTest::addRow("already at the strip: stays") << "True" << "19000" << qint64(19000);
    QTest::addRow("total hiding slides instead") << "False" << "18000" << qint64(18900);
}

void TestConsoleHiding::withoutATrayTheConsoleStaysWithinReach()
{
    QFETCH(QString, oldHideWay);
    QFETCH(QString, x);
    QFETCH(qint64, slidTo);
    ConsoleFixture c;
    c.core.setKeepReachable(true);
    c.set("Options\\OldHideWay", oldHideWay);
    c.set("Options\\Caché", "True");
    c.set("Options\\X", x);
    c.run();
    // A hidden start shows the console where it stands.
    QVERIFY(!c.core.hidden());
    QCOMPARE(c.view.left, x.toLongLong());
    QVERIFY(c.view.alphas.isEmpty());
    // And says so at once: "Cacher" then puts it away.
    QCOMPARE(c.get("Options\\Caché"), QStringLiteral("False"));

    c.core.hiding().toggleHidden();
    slideToTheEnd(c);
    QCOMPARE(c.view.left, slidTo);
    QVERIFY(c.view.alphas.isEmpty());
    QCOMPARE(c.get("Options\\Caché"), QStringLiteral("True"));
    c.core.hiding().toggleHidden();
    slideToTheEnd(c);
    QCOMPARE(c.view.left, x.toLongLong());
    QCOMPARE(c.get("Options\\Caché"), QStringLiteral("False"));

    // Where the compositor places the console it could only be taken off the
    // screen: it stays.
    c.core.setCompositorPlaces(true);
    // Once the compositor places the console, toggleHidden starts neither timer and Caché stays
    // "False".
    c.core.hiding().toggleHidden();
    QVERIFY(!c.view.running(Timer::HideFade));
    QVERIFY(!c.view.running(Timer::Slide));
    QCOMPARE(c.get("Options\\Caché"), QStringLiteral("False"));
}

void TestConsoleHiding::whereTheWindowManagerKeepsTheConsoleItFadesInstead_data()
{
    QTest::addColumn<bool>("opacityShows");
    QTest::addColumn<bool>("withTray");
    QTest::addColumn<QString>("x");
    QTest::addColumn<int>("screenWidth");
    // keptAt is multiplied by 15 into twips below, so 774 pixels becomes 11610 twips.
    QTest::addColumn<int>("keptAt"); // pixels; -1: where it stood
    QTest::addRow("opacity shows: fades out") << true << true << QString() << 1280 << -1;
    QTest::addRow("no opacity: taken off the screen") << false << true << QString() << 1280 << -1;
    QTest::addRow("no tray: stays shown") << true << false << QString() << 1280 << -1;
    // From 600 pixels, moved to the edge of a 1024-pixel screen: 174 of the
    // 225 pixels, wholly on screen still.
    QTest::addRow("stopped at the screen's edge") << true << true << QStringLiteral("9000") << 1024 << 774;
}

void TestConsoleHiding::whereTheWindowManagerKeepsTheConsoleItFadesInstead()
{
    QFETCH(bool, opacityShows);
    QFETCH(bool, withTray);
    QFETCH(QString, x);
    QFETCH(int, screenWidth);
    QFETCH(int, keptAt);
    Console c;
    if (!x.isEmpty()) {
        c.set("Options\\X", x);
        c.run();
    }
    c.view.screen.setWidth(screenWidth);
    // An old system gets no opacity: the later fade records no alpha.
    c.core.setOldWindows(!opacityShows);
    c.core.setKeepReachable(!withTray);
    const qint64 start = c.view.left;
    // The view no longer goes where it is asked. standingLeft is the place the window is kept at,
    // either the start or keptAt in twips.
    c.view.followsPlace = false;
    c.view.standingLeft = keptAt < 0 ? start : qint64(keptAt) * 15;
    c.core.hiding().toggleHidden();
    c.runTimer(Timer::Slide);
    // Back where it is shown, and never said to be hidden while on screen.
    QCOMPARE(c.view.left, start);
    // The slide that did not reach its place is put back at start and recorded as refused.
    QVERIFY(c.core.placesRefused());
    // Without a tray the console is not hidden at all: no fade starts, and it still offers
    // "Cacher".
    if (!withTray) {
        QVERIFY(!c.view.running(Timer::HideFade));
        QCOMPARE(c.get("Options\\Caché"), QStringLiteral("False"));
        QCOMPARE(c.view.offersShow, std::optional<bool>(false));
        return;
    }
    // With a tray, the refused slide is followed by a HideFade, and Caché becomes "True" only when
    // that fade ends.
    QCOMPARE(c.get("Options\\Caché"), QStringLiteral("False"));
    c.runTimer(Timer::HideFade);
    QCOMPARE(c.view.alphas, opacityShows ? steps(240, 0, -15) : QList<int>{});
    // Off the screen as well: such a window manager may show no opacity.
    QVERIFY(c.view.putAway);
    QCOMPARE(c.get("Options\\Caché"), QStringLiteral("True"));
    QCOMPARE(c.view.offersShow, std::optional<bool>(true));

    // "Montrer" fades it in where it stands; later hides fade at once.
    c.core.hiding().toggleHidden();
    // After a refusal, showing fades the console in where it stands instead of sliding it back.
    QVERIFY(!c.view.running(Timer::Slide));
    c.runTimer(Timer::HideFade);
    QVERIFY(!c.view.putAway);
    QCOMPARE(c.view.left, start);
    QCOMPARE(c.get("Options\\Caché"), QStringLiteral("False"));
    c.core.hiding().toggleHidden();
    QVERIFY(!c.view.running(Timer::Slide));
    // Later hides go straight to the fade.
    QVERIFY(c.view.running(Timer::HideFade));
}

void TestConsoleHiding::aHiddenStartTheWindowManagerKeepsOnScreenIsFadedOut()
{
    ConsoleFixture c;
    c.set("Options\\OldHideWay", "True");
    c.set("Options\\Caché", "True");
    c.set("Options\\X", "12000");
    c.view.followsPlace = false;
    c.run();
    // run() asks for the slid place 12000 + 3375 at once. The slide timer keeps running until the
    // window's real place is known.
    QCOMPARE(c.view.left, qint64(12000 + 45 * 75));
    // Until the window is shown nothing is known; then the window manager
    // keeps it at the place it chose.
    QVERIFY(c.view.running(Timer::Slide));
    c.core.hiding().slideStep();
    // Transparent while it is not known to be away.
    QCOMPARE(c.view.alphas, QList<int>{0});
    // A frame first mapped in the screen's corner has not gone the way asked.
    c.view.standingLeft = 0;
    // A standing place of 0 is not taken as a refusal, so the timer goes on.
    c.core.hiding().slideStep();
    QVERIFY(c.view.running(Timer::Slide));
    // 12075 is only one 75-twip step from X, far from the asked 15375. The slide is therefore
    // refused: the console returns to 12000, ends with alpha 0 and is put away.
    c.view.standingLeft = 12000 + 75;
    slideToTheEnd(c);
    QCOMPARE(c.view.left, qint64(12000));
    QCOMPARE(c.view.alphas.last(), 0);
    QVERIFY(c.view.putAway);
    QCOMPARE(c.get("Options\\Caché"), QStringLiteral("True"));
    c.core.hiding().toggleHidden();
    QVERIFY(!c.view.running(Timer::Slide));
    c.core.hiding().hideFadeStep();
    QVERIFY(!c.view.putAway);
    // Showing fades the console in at the kept place. The first step brings it back with alpha 15.
    QCOMPARE(c.view.alphas.last(), 15);
}

void TestConsoleHiding::aWindowManagerSlowToMoveTheConsoleStillLetsItSlide_data()
{
    // The console asked 15 pixels from the right edge of the screen.
    QTest::addColumn<int>("shortPixels");
    // Below, standingLeft is shortPixels × 15 twips short of the asked place. Up to 25 pixels, 375
    // twips, still counts as arrived.
    QTest::addRow("where asked") << 0;
    QTest::addRow("a few pixels more on screen") << 5;
    QTest::addRow("29 pixels on screen") << 14;
    QTest::addRow("40 pixels on screen") << 25;
}

void TestConsoleHiding::aWindowManagerSlowToMoveTheConsoleStillLetsItSlide()
{
    QFETCH(int, shortPixels);
    Console c;
    const qint64 start = c.view.left;
    c.view.followsPlace = false;
    c.view.standingLeft = start;
    c.core.hiding().toggleHidden();
    // For 145 steps the window still stands at start. The slide keeps waiting instead of giving
    // up, and Caché stays "False".
    for (int tick = 0; tick < 45 + 100; ++tick)
        c.core.hiding().slideStep();
    QVERIFY(c.view.running(Timer::Slide));
    QCOMPARE(c.get("Options\\Caché"), QStringLiteral("False"));
    // Some keep a little more on screen than asked.
    c.view.standingLeft = start + 45 * 75 - shortPixels * 15;
    // For example, with shortPixels 25 standingLeft is start + 3000. This step accepts it and sets
    // left to the asked start + 3375. Caché is stored as "True" with no refusal and no fade.
    c.core.hiding().slideStep();
    QVERIFY(!c.view.running(Timer::Slide));
    QCOMPARE(c.view.left, start + 45 * 75);
    QCOMPARE(c.get("Options\\Caché"), QStringLiteral("True"));
    QVERIFY(!c.core.placesRefused());
    QVERIFY(c.view.alphas.isEmpty());
}

QTEST_GUILESS_MAIN(TestConsoleHiding)
#include "tst_consolehiding.moc"
