// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DesktopNotifier.h"
#include "PopupView.h"
#include "PopupWindow.h"
#include "TrayView.h"

#include <QObject>

#include <memory>

class ConnectionViewer;
class ConsoleWindow;
class Language;
class PopupAnimation;
class QSystemTrayIcon;
class TrayCommands;

// The notification-area icon and the menu it opens, and the host of the
// periodic pop-up window. The menu and the pop-up's animation timer are
// controls of the Connection Viewer's designed window, where language files
// address them.
class TrayIcon final : public QObject, public TrayView, public PopupView {
    Q_OBJECT
public:
    TrayIcon(const Language &language, ConnectionViewer &viewer, ConsoleWindow &console);
    ~TrayIcon() override;

    // From now on the icon, the menu's resets and the pop-up timer go to these.
    void attach(TrayCommands &commands, PopupAnimation &popup);
    // Whether the desktop has a notification area to show the icon in, as it
    // had when the meter started.
    bool hasTray() const { return hasTray_; }
    // The desktop's notifications, for what no window of the meter can show.
    DesktopNotifier &notice() { return notice_; }
    // A message on the tray icon; false when there is no tray to show it on,
    // or when the icon's messages are desktop notifications themselves.
    bool showBalloon(const QString &title, const QString &text);
    // The pop-up window, once a pop-up has come.
    PopupWindow *popupWindow() const { return popupWindow_.get(); }

    QString holderText(const QString &holder) const override;
    bool askYesNo(const QString &title, const QString &question) override;
    void openMenu() override;

    QSize screenPixels() const override;
    QRect taskbarPixels() const override;
    void loadPopup(const QString &total, const QString &since) override;
    void showPopup() override;
    void unloadPopup() override;
    void placePopup(qint64 leftTwips, qint64 topTwips) override;
    void setPopupAlpha(int alpha) override;
    void setPopupOnTop(bool onTop) override;
    void showNotice(const QString &total, const QString &since) override;
    void setTimerRunning(bool running) override;
    void sendConsoleToBottom() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const Language &language_;
    ConnectionViewer &viewer_;
    ConsoleWindow &console_;
    std::unique_ptr<QSystemTrayIcon> icon_;
    std::unique_ptr<PopupWindow> popupWindow_;
    PopupAnimation *popup_ = nullptr;
    // The pop-up's figures as a notification, shown a few seconds.
    static constexpr int NoticeMilliseconds = 5000;
    DesktopNotifier notice_{NoticeMilliseconds};
    // Asked once: on a panel of StatusNotifierItems each question costs a
    // connection to the session bus.
    const bool hasTray_;
    // The panel shows the menu itself (a StatusNotifierItem host): a right
    // click on the icon reaches the panel, not the meter.
    bool menuOnPanel_ = false;
    bool noticeFailureTold_ = false;
};
