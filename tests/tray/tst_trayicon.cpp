// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/ConsoleWindow.h"
#include "records/ConnectionViewer.h"
#include "support/TestSupport.h"
#include "tray/PopupAnimation.h"
#include "tray/TrayCommands.h"
#include "tray/TrayIcon.h"

#include <QLabel>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace {

// What the window of that name looked like each time it was shown, and how
// often it was hidden.
class ShowWatcher final : public QObject {
public:
    struct Look {
        qreal opacity = -1;
        QRect place;
    };

    explicit ShowWatcher(const QString &window)
        : window_(window)
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->isWindow() && widget->objectName() == window_) {
            if (event->type() == QEvent::Show)
                shown.append({widget->windowOpacity(), widget->geometry()});
            else if (event->type() == QEvent::Hide)
                ++hidden;
        }
        return false;
    }

    QList<Look> shown;
    int hidden = 0;

private:
    QString window_;
};

// The real windows of the console and the Connection Viewer, and the tray icon
// with the tray's logic.
struct Windows : BasicConsoleFixture<ConsoleWindow> {
    Windows()
    {
        run();
        tray.attach(commands, animation);
    }
    int ticksUntil(const std::function<bool()> &done)
    {
        int ticks = 0;
        for (; !done() && ticks < 2000; ++ticks)
            animation.step();
        return ticks;
    }
    ConnectionViewer viewer;
    TrayIcon tray{language, viewer, view};
    PopupAnimation animation{core, tray, display};
    TrayCommands commands{core, meter, tray};
};

} // namespace

class TestTrayIcon : public QObject {
    Q_OBJECT
private slots:
    void popupIsOneWindowReadyBeforeItIsSeen();
    void consoleStaysTheSameWindowWhenItGoesOnTop();
    void withoutANotificationServiceThePopupShowsTheFigures();
};

void TestTrayIcon::popupIsOneWindowReadyBeforeItIsSeen()
{
    Windows w;
    ShowWatcher watcher(QStringLiteral("Form6"));
    w.animation.startPopup();
    CatalogueWindow *popup = w.tray.popupWindow();
    QVERIFY(popup);

    // Transparent, and below the screen, where it slides in from.
    QCOMPARE(watcher.shown.size(), 1);
    QCOMPARE(watcher.shown.first().opacity, 0.0);
    QVERIFY(!QGuiApplication::primaryScreen()->geometry().intersects(watcher.shown.first().place));

    const WId id = popup->winId();
    w.ticksUntil([&] { return w.animation.arrived(); });
    QVERIFY(popup->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    w.ticksUntil([&] { return w.animation.leaving(); });
    QVERIFY(!popup->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    w.ticksUntil([&] { return !w.animation.running(); });
    QVERIFY(!popup->isVisible());
    // Going on top and back changed the window, not made a new one.
    QCOMPARE(popup->winId(), id);
    QCOMPARE(watcher.shown.size(), 1);
    QCOMPARE(watcher.hidden, 1);

    // The next pop-up is the same window again.
    w.animation.startPopup();
    QCOMPARE(w.tray.popupWindow(), popup);
    QCOMPARE(popup->winId(), id);
}

void TestTrayIcon::consoleStaysTheSameWindowWhenItGoesOnTop()
{
    ConsoleWindow console;
    console.placeLeft(1500);
    console.show();
    const WId id = console.winId();
    ShowWatcher watcher(QStringLiteral("reg"));
    for (const bool onTop : {true, false}) {
        console.setOnTop(onTop);
        QCOMPARE(console.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), onTop);
        QCOMPARE(console.windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
    }
    QCOMPARE(console.winId(), id);
    QVERIFY(console.isVisible());
    QCOMPARE(console.pos(), QPoint(100, 351));
    QCOMPARE(watcher.hidden, 0);
}

void TestTrayIcon::withoutANotificationServiceThePopupShowsTheFigures()
{
    // Where the compositor places the windows the figures come as a
    // notification; on a desktop without the service, in the pop-up itself.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    Windows w;
    w.core.setCompositorPlaces(true);
    w.animation.startPopup();
    PopupWindow *popup = w.tray.popupWindow();
    QVERIFY(popup);
    QTRY_VERIFY(popup->isVisible());
    QCOMPARE(popup->totalLabel()->text(), durationText(w.meter.monthTotal()));
}

QTEST_MAIN(TestTrayIcon)
#include "tst_trayicon.moc"
