// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeterController.h"

#include "console/ConsoleCore.h"
#include "console/ConsoleView.h"
#include "language/Language.h"
#include "language/LanguageTargets.h"
#include "metering/Meter.h"
#include "app/LaunchAtStartup.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

MeterController::MeterController(ConsoleServices services, Meter &meter, ConsoleCore &console)
    : s_(std::move(services))
    , meter_(meter)
    , console_(console)
    , warnings_(meter)
{
    QObject::connect(&meter_, &Meter::popupDue, &listening_, [this] { console_.hiding().fadeOutForPopup(); });
    QObject::connect(&meter_, &Meter::connectedTickDone, &listening_, [this] { warnings_.check(); });
    // The package or the thresholds may have changed: a threshold the month
    // has reached meanwhile is told now.
    QObject::connect(&meter_, &Meter::optionsRead, &listening_, [this] { warnings_.recheck(); });
}

void MeterController::load(qint64 screenRightTwips)
{
    console_.place(screenRightTwips);
    s_.view.setUserHeading(meter_.currentUserName() + QStringLiteral(" :"));
    meter_.load();
    loaded_ = true;

    applyLanguageAndOptions();
    // Decided on the month as the date check left it, with the options just
    // read. Before the alert is armed only the indicator can show: the alert
    // window waits for a connection.
    meter_.decidePackageIndicator();
    meter_.setAlertArmed(true);
}

void MeterController::applyLanguageAndOptions()
{
    s_.language.selectStored(s_.store);
    applyToolkitTexts();
    s_.language.apply(s_.windows.windowsToTranslate());

    console_.applyHidingAndPlacement();
    QString error;
    if (!registerLaunchAtStartup(s_.store, s_.startupEntry, QCoreApplication::applicationFilePath(), &error) && s_.tell)
        s_.tell(s_.language
                    .message(QStringLiteral("LaunchNotSet"),
                             QStringLiteral("Le lancement à l'ouverture de session n'a pas pu être mis en place : %1"))
                    .arg(error));

    meter_.readOptions();
}

void MeterController::applyToolkitTexts()
{
    const QString locale = s_.language.locale();
    if (locale == toolkitLocale_)
        return;
    toolkitLocale_ = locale;
    QCoreApplication::removeTranslator(&toolkitTexts_);
    // No file for the language (English, the toolkit's own) leaves its texts.
    if (toolkitTexts_.load(QLocale(locale), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&toolkitTexts_);
}

void MeterController::shutdown()
{
    if (shutdownDone_ || !loaded_)
        return;
    shutdownDone_ = true;
    saveState();
    meter_.closeConnectionAtExit();
}

void MeterController::saveState()
{
    // A meter that never loaded has no state to save: writing its empty
    // working copies would wipe the stored ones.
    if (!loaded_)
        return;
    console_.saveHiddenState();
    meter_.save();
}
