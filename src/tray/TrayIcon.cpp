// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrayIcon.h"

#include "PopupAnimation.h"
#include "TaskbarPosition.h"
#include "TrayCommands.h"
#include "catalogue/ResourceImage.h"
#include "catalogue/Twips.h"
#include "console/ConsoleWindow.h"
#include "language/Language.h"
#include "records/ConnectionViewer.h"
#include "system/DisplayPlatform.h"

#include <QAction>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>

#include <cstdio>

namespace {

// The icon's activations as the mouse messages the menu logic knows.
int messageOf(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return TrayCommands::LeftUp;
    case QSystemTrayIcon::Context:
        return TrayCommands::RightUp;
    case QSystemTrayIcon::DoubleClick:
        return TrayCommands::LeftDouble;
    default:
        return TrayCommands::MouseMove;
    }
}

// Whether a panel hosts StatusNotifierItems on the session bus (KDE Plasma,
// waybar, GNOME with its AppIndicator extension): Qt's tray icon is then one of
// those items, which the panel draws with its menu.
bool statusNotifierHostPresent()
{
    const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(watcher))
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(watcher, QStringLiteral("/StatusNotifierWatcher"),
                                                     QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("Get"));
    get << watcher << QStringLiteral("IsStatusNotifierHostRegistered");
    constexpr int patienceMs = 2000;
    const QDBusMessage answer = bus.call(get, QDBus::Block, patienceMs);
    return answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty()
        && answer.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

const QScreen *screenOf(const QWidget &widget)
{
    const QScreen *screen = widget.screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

} // namespace

TrayIcon::TrayIcon(const Language &language, ConnectionViewer &viewer, ConsoleWindow &console)
    : language_(language)
    , viewer_(viewer)
    , console_(console)
    , icon_(std::make_unique<QSystemTrayIcon>(resourceimage::icon(QStringLiteral(":/images/dialmeter-32.png"))))
    , hasTray_(QSystemTrayIcon::isSystemTrayAvailable())
{
    icon_->setToolTip(TrayCommands::tipText());
    viewer_.menu()->setDefaultAction(viewer_.quitAction());
    // A panel that hosts the icon as a StatusNotifierItem opens its menu
    // itself, from the menu the icon exports; elsewhere the meter opens it.
    // Such a panel makes a tray for Qt: without a tray none is asked for, and
    // the session bus is left alone.
    if (hasTray_ && statusNotifierHostPresent()) {
        icon_->setContextMenu(viewer_.menu());
        menuOnPanel_ = true;
    }
}

TrayIcon::~TrayIcon()
{
    // The pop-up's events pass through this icon's filter while the pop-up is
    // destroyed: it goes while the icon is whole and no longer knows it.
    popupWindow_.reset();
}

void TrayIcon::attach(TrayCommands &commands, PopupAnimation &popup)
{
    popup_ = &popup;
    connect(icon_.get(), &QSystemTrayIcon::activated, this, [this, &commands](QSystemTrayIcon::ActivationReason reason) {
        if (!(menuOnPanel_ && reason == QSystemTrayIcon::Context))
            commands.iconMessage(messageOf(reason));
    });
    connect(viewer_.popupTimer(), &QTimer::timeout, this, [&popup] { popup.step(); });
    connect(viewer_.resetUserAction(), &QAction::triggered, this, [&commands] { commands.resetUser(); });
    connect(viewer_.resetDayAction(), &QAction::triggered, this, [&commands] { commands.resetDay(); });
    connect(viewer_.resetAllAction(), &QAction::triggered, this, [&commands] { commands.resetAll(); });
    // A Wayland compositor has no tray but the panels' StatusNotifierItems:
    // without one of those the icon would have nowhere to go.
    if (hasTray() || !displayplatform::placedByCompositor(QGuiApplication::platformName()))
        icon_->show();
}

bool TrayIcon::showBalloon(const QString &title, const QString &text)
{
    // An icon a panel hosts as a StatusNotifierItem shows its messages as
    // desktop notifications: where those are not shown, neither would it be.
    if (!hasTray() || !icon_->isVisible() || menuOnPanel_)
        return false;
    icon_->showMessage(title, text, icon_->icon());
    return true;
}

QString TrayIcon::holderText(const QString &holder) const
{
    return viewer_.labelText(holder);
}

bool TrayIcon::askYesNo(const QString &title, const QString &question)
{
    QMessageBox box(QMessageBox::NoIcon, title, question, QMessageBox::Yes | QMessageBox::No);
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Yes;
}

void TrayIcon::openMenu()
{
    // The menu closes when the user clicks elsewhere.
    viewer_.activateWindow();
    viewer_.menu()->exec(QCursor::pos());
}

QSize TrayIcon::screenPixels() const
{
    return screenOf(viewer_)->geometry().size();
}

QRect TrayIcon::taskbarPixels() const
{
    const QScreen *screen = screenOf(viewer_);
    if (const auto bar = systemTaskbarRect()) {
        return QRect(QPoint(bar->left, bar->top), QPoint(bar->right - 1, bar->bottom - 1))
            .translated(-screen->geometry().topLeft());
    }
    // Elsewhere the taskbar is what the screen has and the desktop does not offer.
    const QRect all = screen->geometry().translated(-screen->geometry().topLeft());
    const QRect free = screen->availableGeometry().translated(-screen->geometry().topLeft());
    if (free.bottom() < all.bottom())
        return QRect(0, free.bottom() + 1, all.width(), all.bottom() - free.bottom());
    if (free.left() > 0)
        return QRect(0, 0, free.left(), all.height());
    if (free.right() < all.right())
        return QRect(free.right() + 1, 0, all.right() - free.right(), all.height());
    if (free.top() > 0)
        return QRect(0, 0, all.width(), free.top());
    return QRect(0, all.height(), all.width(), 0);
}

void TrayIcon::loadPopup(const QString &total, const QString &since)
{
    if (!popupWindow_) {
        // On X11 the pop-up goes by the window manager, as pop-ups do: it
        // stands and slides where it is put, and no window manager hides it
        // as a utility window of a program not in use (KWin does).
        Qt::WindowFlags flags = Qt::Tool;
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            flags |= Qt::X11BypassWindowManagerHint;
        popupWindow_ = std::make_unique<PopupWindow>(flags);
        language_.apply({popupWindow_.get()});
        popupWindow_->clickSurface()->installEventFilter(this);
    }
    popupWindow_->totalLabel()->setText(total);
    popupWindow_->sinceLabel()->setText(since);
}

void TrayIcon::showPopup()
{
    if (popupWindow_)
        popupWindow_->show();
}

void TrayIcon::unloadPopup()
{
    if (popupWindow_)
        popupWindow_->hide();
}

void TrayIcon::placePopup(qint64 leftTwips, qint64 topTwips)
{
    if (popupWindow_) {
        const QPoint origin = screenOf(viewer_)->geometry().topLeft();
        popupWindow_->move(origin + QPoint(twips::toWindowPixels(leftTwips), twips::toWindowPixels(topTwips)));
    }
}

void TrayIcon::setPopupAlpha(int alpha)
{
    if (popupWindow_)
        popupWindow_->setAlpha(alpha);
}

void TrayIcon::setPopupOnTop(bool onTop)
{
    if (popupWindow_)
        popupWindow_->setStaysOnTop(onTop);
}

void TrayIcon::showNotice(const QString &total, const QString &since)
{
    // The pop-up window, never shown, gives the words of the language in force.
    loadPopup(total, since);
    const QString title = popupWindow_->titleLabel()->text().trimmed();
    const QString text = popupWindow_->totalHeading()->text() + total + QLatin1Char('\n') + since;
    notice_.show(title, text, [this](const QString &why) {
        if (!noticeFailureTold_)
            std::fprintf(stderr, "dialmeter: the desktop shows no notifications (%s)\n", qPrintable(why));
        noticeFailureTold_ = true;
        // The pop-up itself then, where the compositor places it, for as long
        // as the notification would have stayed.
        if (popupWindow_) {
            popupWindow_->show();
            QTimer::singleShot(NoticeMilliseconds, popupWindow_.get(), &QWidget::hide);
        }
    });
}

void TrayIcon::setTimerRunning(bool running)
{
    QTimer *timer = viewer_.popupTimer();
    if (running)
        timer->start();
    else
        timer->stop();
}

void TrayIcon::sendConsoleToBottom()
{
    console_.lower();
}

bool TrayIcon::eventFilter(QObject *watched, QEvent *event)
{
    if (popup_ && popupWindow_ && watched == popupWindow_->clickSurface()
        && event->type() == QEvent::MouseButtonRelease) {
        popup_->withdrawPopup();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
