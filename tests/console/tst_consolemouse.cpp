// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/ConsoleWindow.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// Fixture that starts the core with the given anchoring and a stored position of 3000, 1500, then
// shows the window. The drag test expects that position to put the window at 200, 100.
struct Console : BasicConsoleFixture<ConsoleWindow> {
    // The options are written before run() and the view is attached and shown only after it. A
    // failing QVERIFY returns from the constructor early, leaving the view unshown.
    explicit Console(const QString &anchoring)
    {
        set("Options\\Ancrage", anchoring);
        set("Options\\X", "3000");
        set("Options\\Y", "1500");
        run();
        view.attach(core);
        view.show();
        // Mouse events are sent only once the window is really mapped, so that mapToGlobal gives
        // screen points.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }
    QWidget *surface() { return view.mouseSurface(); }
};

} // namespace

class TestConsoleMouse : public QObject {
    Q_OBJECT
private slots:
    void drag_data();
    void drag();
    void doubleClickHidesAndShows();
    void onTopAndPointerFollowTheOptions();
    void whereTheCompositorPlacesTheConsoleItDoesTheDrag();
};

// Every anchoring other than "0", including a decimal "1.0" and an unreadable "oui", keeps the
// console fixed. Only a left drag on a movable console moves it, and only a right button asks for
// the menu.
void TestConsoleMouse::drag_data()
{
    QTest::addColumn<QString>("anchoring");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("moved");
    QTest::addColumn<int>("menus");

    QTest::addRow("anchored") << "1" << Qt::LeftButton << QPoint(0, 0) << 0;
    QTest::addRow("anchored as 1.0") << "1.0" << Qt::LeftButton << QPoint(0, 0) << 0;
    QTest::addRow("anchored when unreadable") << "oui" << Qt::LeftButton << QPoint(0, 0) << 0;
    QTest::addRow("movable, left button") << "0" << Qt::LeftButton << QPoint(30, 12) << 0;
    QTest::addRow("movable, right button") << "0" << Qt::RightButton << QPoint(0, 0) << 1;
}

void TestConsoleMouse::drag()
{
    QFETCH(QString, anchoring);
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, moved);
    QFETCH(int, menus);

    Console c(anchoring);
    QSignalSpy menu(&c.view, &ConsoleWindow::menuRequested);
    const QPoint start = c.view.pos();
    QCOMPARE(start, QPoint(200, 100));

    QTest::mousePress(c.surface(), button, {}, QPoint(100, 50));
    // The held button goes in the buttons field and not in button, as in a real move. The pointer
    // goes from 100, 50 to 130, 62, a shift of 30, 12: that is the expected move for the
    // left-button row.
    QMouseEvent move(QEvent::MouseMove, QPointF(130, 62), c.surface()->mapToGlobal(QPointF(130, 62)), Qt::NoButton,
                     button, {});
    QApplication::sendEvent(c.surface(), &move);
    // The point grabbed stays under the pointer.
    QCOMPARE(c.view.pos(), start + moved);
    // The window has moved by `moved`, so the same screen point is `moved` nearer the surface's
    // origin. With 0, 0 it is the point of the move.
    QTest::mouseRelease(c.surface(), button, {}, QPoint(130, 62) - moved);
    QCOMPARE(menu.count(), menus);

    // Released: moving no longer drags, and nothing was stored.
    QMouseEvent after(QEvent::MouseMove, QPointF(10, 10), c.surface()->mapToGlobal(QPointF(10, 10)), Qt::NoButton,
                      Qt::NoButton, {});
    QApplication::sendEvent(c.surface(), &after);
    QCOMPARE(c.view.pos(), start + moved);
    // A drag moves the window but leaves the stored X at 3000.
    QCOMPARE(c.get("Options\\X"), QStringLiteral("3000"));
}

void TestConsoleMouse::doubleClickHidesAndShows()
{
    Console c("1");
    // A double click starts the slide timer at once, and the hidden option is written only once
    // the slide ends.
    QTest::mouseDClick(c.surface(), Qt::LeftButton, {}, QPoint(100, 50));
    QVERIFY(c.view.slideTimer()->isActive());
    QTRY_COMPARE(c.get("Options\\Caché"), QStringLiteral("True"));
    // Hidden, the console ends 225 pixels right of where it started, and the timer has stopped.
    QCOMPARE(c.view.pos(), QPoint(200 + 225, 100));
    QVERIFY(!c.view.slideTimer()->isActive());
}

void TestConsoleMouse::onTopAndPointerFollowTheOptions()
{
    Console c("0");
    QVERIFY(!c.view.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(c.surface()->cursor().shape(), Qt::SizeAllCursor);
    c.set("Options\\Top", "1");
    c.set("Options\\Ancrage", "1");
    c.core.applyHidingAndPlacement();
    // Changing window flags hides a Qt widget, so the test also checks the window was shown again
    // after the flags changed.
    QVERIFY(c.view.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(c.view.isVisible());
    // Anchored, the surface drops the move cursor for the plain arrow.
    QCOMPARE(c.surface()->cursor().shape(), Qt::ArrowCursor);
}

void TestConsoleMouse::whereTheCompositorPlacesTheConsoleItDoesTheDrag()
{
    ConsoleFixture c;
    // Where the compositor places windows, a left press hands the move to the system once. The
    // console's own left edge then ignores pointer moves.
    c.core.setCompositorPlaces(true);
    c.set("Options\\Ancrage", "0");
    c.run();
    const qint64 left = c.view.left;
    c.core.mouse().pressed(ConsoleMouse::Button::Left, QPoint(100, 50));
    QCOMPARE(c.view.systemMoves, 1);
    c.core.mouse().moved(QPoint(160, 80));
    QCOMPARE(c.view.left, left);
    c.core.mouse().released(ConsoleMouse::Button::Left, QPoint(160, 80));
    // Anchored, the console stays where the compositor put it.
    c.set("Options\\Ancrage", "1");
    c.core.mouse().pressed(ConsoleMouse::Button::Left, QPoint(100, 50));
    // Anchored, the press starts no second system move, so the count stays at 1.
    QCOMPARE(c.view.systemMoves, 1);
}

QTEST_MAIN(TestConsoleMouse)
#include "tst_consolemouse.moc"
