// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeterApplication.h"

#include "system/DataFolder.h"
#include "system/DisplayPlatform.h"
#include "EntryProcedure.h"
#include "MeterController.h"
#include "InstanceLock.h"
#include "console/ConsoleCore.h"
#include "console/MeterDisplay.h"
#include "metering/Meter.h"
#include "store/PlatformStore.h"
#include "catalogue/ToolWindows.h"
#include "outlook/ThresholdWarnings.h"
#include "store/Schema.h"
#include "store/SettingsStore.h"
#include "system/SystemIdentity.h"
#include "WindowSet.h"
#include "console/ConsoleWindow.h"
#include "catalogue/CatalogueWindow.h"
#include "language/Language.h"
#include "catalogue/Twips.h"
#include "metering/LinkProbe.h"
#include "metering/MeteringTick.h"
#include "metering/TickSchedule.h"
#include "options/OptionsDialog.h"
#include "options/OptionsLogic.h"
#include "records/ConnectionViewer.h"
#include "records/Journal.h"
#include "records/YearReport.h"
#include "system/StartupEntry.h"
#include "tray/DesktopNotifier.h"
#include "tray/PopupAnimation.h"
#include "tray/TrayCommands.h"
#include "tray/TrayIcon.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <cstdio>

MeterApplication::MeterApplication()
    : probe_(platformLinkProbe())
{
    // "Quitter", the stop signals and the desktop session's end all come as a
    // request to quit the application.
    qApp->installEventFilter(this);
    connect(&quitSignals_, &QuitSignals::quitRequested, this, &QCoreApplication::quit);
    // Whatever ends the event loop ("Quitter", a signal, the session) ends the meter.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (controller_)
            controller_->shutdown();
    });
    // A desktop log-out may still be cancelled: save, and go on counting.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] {
        if (controller_)
            controller_->saveState();
    });
}

MeterApplication::~MeterApplication() = default;

bool MeterApplication::eventFilter(QObject *watched, QEvent *event)
{
    // Left to Qt, a quit request first asks every shown window to close, and a
    // viewer that hides instead of closing cancels it (with a viewer open and
    // the console closed by the window manager, the meter ran on after a stop
    // signal or a log-out). The meter ends whatever its windows say; leaving
    // the event loop saves the counters.
    if (watched == qApp && event->type() == QEvent::Quit) {
        QCoreApplication::exit(0);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void MeterApplication::tellOnceWithoutTray(TrayIcon &trayIcon)
{
    constexpr int HKLM = SettingsStore::LocalMachine;
    const QString told = schema::noTrayTold(meter_->currentUserName()).path;
    // A desktop with a notification area forgets it: another without one is
    // told again.
    if (trayIcon.hasTray()) {
        if (store_->read(HKLM, told).status == SettingsStore::Reading::Found)
            store_->remove(HKLM, told);
        return;
    }
    // A desktop without a panel for the icon is common (GNOME without its
    // extension): said once to each user, in the language the load has
    // chosen, as a notification, and in a box only when there is no
    // notification service.
    if (store_->value(HKLM, told) == schema::FlagOn)
        return;
    store_->write(HKLM, told, schema::FlagOn);
    const QString noTray = language_->message(
        QStringLiteral("NoTray"),
        QStringLiteral("Pas de zone de notification : clic droit sur la console pour le menu (sous GNOME, "
                       "l'extension AppIndicator en ajoute une)."));
    if (onADesktop())
        trayIcon.notice().show(QStringLiteral("Dialmeter"), noTray, [this, noTray](const QString &) { tell(noTray); });
    else
        tell(noTray);
}

void MeterApplication::tell(const QString &message, Wait wait)
{
    std::fprintf(stderr, "dialmeter: %s\n", qPrintable(message));
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Dialmeter"), message);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Messages quote files of the data folder (a lock's holder, a file's name),
    // which another member may have written: never read as markup.
    box->setTextFormat(Qt::PlainText);
    // A message that comes just before the process ends must be read first;
    // the others leave the meter counting while they are shown.
    if (wait == Wait::UntilRead)
        box->exec();
    else
        box->open();
}

qint64 MeterApplication::screenRightTwips()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? twips::fromPixels(screen->geometry().x() + screen->geometry().width()) : 0;
}

bool MeterApplication::onADesktop()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

bool MeterApplication::placesConsole()
{
    return QGuiApplication::primaryScreen() && onADesktop()
        && !displayplatform::placedByCompositor(QGuiApplication::platformName());
}

bool MeterApplication::start()
{
    QString error;
    const QString folder = datafolder::ensure(&error);
    if (folder.isEmpty()) {
        tell(error, Wait::UntilRead);
        return false;
    }
    if (const QString warning = datafolder::sharingWarning(folder); !warning.isEmpty())
        tell(warning);
    lock_ = std::make_unique<InstanceLock>(folder);
    QString notice;
    if (!lock_->acquire(&error, &notice)) {
        tell(error, Wait::UntilRead);
        return false;
    }
    if (!notice.isEmpty())
        tell(notice);
    std::string storeNotice, storeError;
    backend_ = openPlatformStore(folder.toStdString(), &storeNotice, &storeError);
    if (!backend_) {
        tell(QStringLiteral("Les réglages n'ont pas pu être ouverts : %1").arg(QString::fromStdString(storeError)),
             Wait::UntilRead);
        return false;
    }
    if (!storeNotice.empty())
        tell(QString::fromStdString(storeNotice));

    store_ = std::make_unique<SettingsStore>(*backend_);
    store_->setFailureHandler([this](const QString &message) { tell(message); });
    journal_ = std::make_unique<Journal>(folder, clock_, datafolder::privateFolder());

    const qint64 screenRight = screenRightTwips();
    const StartupOutcome outcome = runEntryProcedure(*store_, platformIdentity(), *journal_,
                                                     placesConsole() ? std::optional(screenRight) : std::nullopt);

    language_ = std::make_unique<Language>(Language::programFolders(folder), folder);
    language_->setErrorHandler([this](const QString &message) { tell(message); });
    store_->setMessageText(
        [this](const QString &key, const QString &builtIn) { return language_->message(key, builtIn); });
    windows_ = std::make_unique<WindowSet>(*language_);
    connect(windows_.get(), &WindowSet::quitRequested, this, &QCoreApplication::quit);
    connect(windows_.get(), &WindowSet::message, this, [this](const QString &text) { tell(text); });
    probe_.setFailureHandler([this](const QString &message) { tell(message); });
    meter_ = std::make_unique<Meter>(MeterServices{*store_, platformIdentity(), *language_, probe_,
                                                   *journal_, clock_, [this](const QString &message) { tell(message); },
                                                   datafolder::privateFolder() + QStringLiteral("/unsaved-seconds")});
    const ConsoleServices consoleServices{*store_, windows_->console(), *language_, *windows_, platformStartupEntry(),
                                          [this](const QString &message) { tell(message); }};
    consoleCore_ = std::make_unique<ConsoleCore>(consoleServices);
    consoleCore_->setOldWindows(outcome.oldWindows || !desktopShowsOpacity());
    consoleCore_->setCompositorPlaces(displayplatform::placedByCompositor(QGuiApplication::platformName()));
    controller_ = std::make_unique<MeterController>(consoleServices, *meter_, *consoleCore_);
    tick_ = std::make_unique<MeteringTick>(*meter_);
    schedule_ = std::make_unique<TickSchedule>(*meter_, *tick_, dateAlarm_);
    display_ = std::make_unique<MeterDisplay>(*meter_, windows_->console(), *language_);
    windows_->console().attach(*consoleCore_);
    TrayIcon &trayIcon = windows_->trayIcon();
    tray_ = std::make_unique<TrayCommands>(*consoleCore_, *meter_, trayIcon);
    popup_ = std::make_unique<PopupAnimation>(*consoleCore_, trayIcon, *display_);
    report_ = std::make_unique<YearReport>(*meter_, folder + QStringLiteral("/log.txt"),
                                           datafolder::privateFolder() + QStringLiteral("/log.txt"));
    ConnectionViewer &viewer = windows_->connectionViewer();
    viewer.setReport(*report_);
    trayIcon.attach(*tray_, *popup_);
    connect(&windows_->console(), &ConsoleWindow::popupRequested, this, [this] { popup_->startPopup(); });
    for (QAction *entry : {viewer.showConsoleAction(), viewer.hideConsoleAction()})
        connect(entry, &QAction::triggered, this, [this] { consoleCore_->hiding().toggleHidden(); });
    options_ = std::make_unique<OptionsLogic>(*consoleCore_, *meter_,
                                              [this] { controller_->applyLanguageAndOptions(); });
    windows_->setOptionsLogic(*options_);
    windows_->setJournal(*journal_);
    windows_->setOutlookSource(*meter_, controller_->warnings());
    // Warnings as desktop notifications; without the service, on the tray
    // icon; without a tray either, told the meter's usual way.
    notifier_ = std::make_unique<DesktopNotifier>();
    controller_->warnings().setNotifier(
        [this, &trayIcon](const QString &title, const QString &text, const ThresholdWarnings::Shown &shown) {
            notifier_->show(
                title, text,
                [this, &trayIcon, title, text, shown](const QString &) {
                    if (!trayIcon.showBalloon(title, text))
                        tell(title + QStringLiteral(" — ") + text);
                    shown();
                },
                shown);
        });
    // Without a tray icon the console is the only way to the menu, on a
    // desktop where someone sees it.
    consoleCore_->setKeepReachable(!trayIcon.hasTray() && onADesktop());
    controller_->load(screenRight);
    watchStore(folder);
    // The first tick now: a second a tick while connected, asleep otherwise.
    schedule_->start();
    tellOnceWithoutTray(trayIcon);
    // A first start shows the Options dialog; its "OK" brings the console. A
    // hidden console is shown too, in its hidden state (slid away or
    // transparent), so that "Montrer" has a window to bring back.
    if (outcome.firstStart)
        windows_->optionsDialog().reload();
    else
        windows_->console().show();
    return true;
}

void MeterApplication::watchStore(const QString &folder)
{
    const QString file = datafolder::storeFile(folder);
    const QStringList files{file, file + QStringLiteral("-wal")};
    const auto watchThoseThere = [this, files] {
        for (const QString &path : files)
            if (!storeFiles_.files().contains(path) && QFileInfo::exists(path))
                storeFiles_.addPath(path);
    };
    watchThoseThere();
    // One read for the several notices a burst of writes gives.
    storeChanged_.setSingleShot(true);
    storeChanged_.setInterval(200);
    connect(&storeFiles_, &QFileSystemWatcher::fileChanged, &storeChanged_, [this] {
        if (!storeChanged_.isActive())
            storeChanged_.start();
    });
    lastChangeCount_ = store_->changeCount();
    connect(&storeChanged_, &QTimer::timeout, this, [this, watchThoseThere] {
        // A file replaced (the log of changes made anew) is watched again.
        watchThoseThere();
        // Only a change another program made is read: not this meter's own
        // saves, nor a file touched.
        const auto count = store_->changeCount();
        if (count && count == lastChangeCount_)
            return;
        lastChangeCount_ = count;
        meter_->takeChangesMadeElsewhere();
    });
}
