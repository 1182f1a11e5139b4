// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DesktopNotifier.h"
#include "PopupView.h"
#include "PopupWindow.h"
#include "TrayView.h"
#include "catalogue/CatalogueWindow.h"

#include <memory>
#include <optional>

class ConsoleWindow;
class Language;
class PopupAnimation;
class QListView;
class QPushButton;
class QStringListModel;
class QSystemTrayIcon;
class QTimer;
class TrayCommands;
class YearReport;

// The tray form ("Form2"): it owns the notification-area icon and its menu, the
// periodic pop-up window and its animation timer, and, when shown, it is the
// Connection Viewer. Closing the viewer only hides it.
class TrayForm final : public CatalogueWindow, public TrayView, public PopupView {
    Q_OBJECT
public:
    TrayForm(const Language &language, ConsoleWindow &console);
    ~TrayForm() override;

    // From now on the icon, the menu's resets, the pop-up timer and the year box
    // go to these.
    void attach(TrayCommands &commands, PopupAnimation &popup, YearReport &report);
    // The Connection Viewer's list: the report of the year in the year box.
    void showYearReport();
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

    // The Connection Viewer: the year box, the report of that year, and the
    // button that clears it.
    QComboBox *yearBox() const;
    QListView *reportList() const;
    QPushButton *clearButton() const;
    // The year in the year box, when it is one (1 to 9999).
    std::optional<int> selectedYear() const;
    // Steps the pop-up's animation.
    QTimer *popupTimer() const;
    // The menu of the icon and the console, and its entries.
    QMenu *menu() const;
    QAction *aboutAction() const;
    QAction *viewerAction() const;
    QAction *yearChartAction() const;
    QAction *journalAction() const;
    QAction *outlookAction() const;
    QAction *optionsAction() const;
    QAction *resetUserAction() const;
    QAction *resetDayAction() const;
    QAction *resetAllAction() const;
    // "Montrer" and "Cacher": the menu offers one of the two.
    QAction *showConsoleAction() const;
    QAction *hideConsoleAction() const;
    QAction *quitAction() const;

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
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void itemViewsBuilt() override;

private:
    const Language &language_;
    ConsoleWindow &console_;
    std::unique_ptr<QSystemTrayIcon> icon_;
    std::unique_ptr<PopupWindow> popupWindow_;
    PopupAnimation *popup_ = nullptr;
    YearReport *report_ = nullptr;
    QStringListModel *reportLines_;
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
