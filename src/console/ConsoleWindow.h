// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ConsoleView.h"
#include "catalogue/CatalogueWindow.h"

#include <array>

class ConsoleCore;
class QFrame;
class QLabel;
class QTimer;

// The console window ("reg"): the small skinned window with the month, day and
// user figures, cut to the shape of its skin. It shows what ConsoleCore holds
// and hands the mouse and its animation timers to it.
class ConsoleWindow final : public CatalogueWindow, public ConsoleView {
    Q_OBJECT
public:
    explicit ConsoleWindow(QWidget *parent = nullptr);

    // From now on the mouse on the console and the animation timers go to `core`.
    void attach(ConsoleCore &core);

    // The skin: the picture the console is cut to, beneath all else.
    QLabel *skin() const;
    // The connection's state, over the figures.
    QLabel *statusLabel() const;
    // The month's, the day's and the user's figures, and the user's heading.
    QLabel *monthFigure() const;
    QLabel *dayFigure() const;
    QLabel *userFigure() const;
    QLabel *userHeading() const;
    // The percentage bar: its fill, its frame and the percentage on it.
    QFrame *percentFill() const;
    QFrame *percentFrame() const;
    QLabel *percentCaption() const;
    // Shown once the package is used up and its alert acknowledged.
    QLabel *packageIndicator() const;
    // The transparent label over the whole console that takes the mouse.
    QLabel *mouseSurface() const;
    // The steps of sliding the console away, of fading it out to hide it,
    // and of fading it out for the pop-up.
    QTimer *slideTimer() const;
    QTimer *hideFadeTimer() const;
    QTimer *popupFadeTimer() const;

    void showCounters(const QString &month, const QString &day, const QString &user) override;
    void setUserHeading(const QString &text) override;
    void showConsole() override { show(); }
    void placeLeft(qint64 twips) override;
    void placeTop(qint64 twips) override;
    qint64 leftTwips() const override;
    qint64 topTwips() const override;
    std::optional<qint64> standingLeftTwips() const override;
    OnScreen onScreen(qint64 leftTwips, qint64 topTwips) const override;
    void startSystemMove() override;
    void setOpacity(int alpha) override;
    void setPutAway(bool away) override;
    void setOnTop(bool onTop) override;
    void setMovableCursor(bool movable) override;
    void setTimerRunning(Timer timer, bool running) override;
    void offerShow(bool show) override;
    void openMenuAt(const QPoint &globalPixels) override;
    void requestPopup() override;
    void setPercentBarVisible(bool visible) override;
    void setPercentBar(int fillWidthPixels, const QString &caption) override;
    void showPackageIndicator() override;
    void hidePackageIndicator() override;
    void openPackageAlert() override;
    void setStatus(const QString &text) override;
    void setSurfaceToolTip(const QString &text) override;

    // Shown or not as asked, unless it is put away where the desktop has no
    // window opacity.
    void setVisible(bool visible) override;

signals:
    // The user asks for the menu, at that point of the screen.
    void menuRequested(const QPoint &globalPos);
    void packageAlertRequested();
    // The menu is to offer "Montrer" (true) or "Cacher".
    void offerShowChanged(bool show);
    // The console has faded out: the periodic pop-up may come.
    void popupRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Closing the console (the window manager's close) puts it away, as
    // "Cacher" does: the window stays, for "Montrer" to bring back.
    void closeEvent(QCloseEvent *event) override;

private:
    ConsoleCore *core_ = nullptr;
    // The mouse surface, asked for at each of its events.
    QLabel *surface_ = nullptr;
    // The month's, the day's and the user's figures, in that order.
    std::array<QLabel *, 3> figures_{};
    // Where the console was last put. Some window managers report a frameless
    // window's place relative to their own frame (0, 0), so the window's own
    // idea of its position cannot be read back.
    QPoint placed_;
    // Taken off the screen: a console faded out where no opacity shows.
    bool putAway_ = false;
    bool wanted_ = false;
};
