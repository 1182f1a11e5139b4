// SPDX-License-Identifier: GPL-3.0-or-later
#include "OptionsLogic.h"

#include "console/ConsoleCore.h"
#include "console/ConsoleView.h"
#include "language/Language.h"
#include "metering/DateText.h"
#include "metering/DurationText.h"
#include "metering/Meter.h"
#include "metering/ResetRule.h"
#include "system/Clock.h"
#include "store/NameFolding.h"
#include "store/Schema.h"
#include "store/SettingsStore.h"

#include <QLocale>

#include <cmath>

namespace {
constexpr int HKLM = SettingsStore::LocalMachine;

QString flag(bool on)
{
    return on ? schema::FlagOn : schema::FlagOff;
}

// A whole day of the month from 2 to 28, or nothing.
std::optional<int> resetDayOf(const QString &text)
{
    const int day = resetrule::dayOf(text);
    return day != resetrule::FirstOfMonth ? std::optional<int>(day) : std::nullopt;
}
} // namespace

OptionsLogic::OptionsLogic(ConsoleCore &console, Meter &meter, std::function<void()> apply)
    : console_(console)
    , meter_(meter)
    , apply_(std::move(apply))
{
}

bool OptionsLogic::firstRun() const
{
    return console_.services().store.value(HKLM, schema::options::firstStart.path) == schema::FlagOn;
}

void OptionsLogic::load(OptionsForm &form) const
{
    const SettingsStore &store = console_.services().store;
    const auto read = [&store](const schema::Value &value) { return store.value(HKLM, value.path); };

    if (!firstRun()) {
        form.laterButtonsEnabled = true;
        // The language in force, which is the stored one when it has a file.
        form.language = console_.services().language.name();
        form.launchAtStartup = read(schema::options::launchAtLogOn) == schema::FlagOn;
        form.percentBar = read(schema::options::percentBar) == schema::FlagOn;
        form.alarm = read(schema::options::packageAlarm) == schema::FlagOn;
        const QString package = read(schema::options::package);
        form.customPackage = package != duration::Zero;
        if (form.customPackage) {
            form.packageTime = package;
            form.hours = read(schema::options::packageHours);
        }
        const int resetDay = resetrule::day(store);
        form.customResetDay = resetDay != resetrule::FirstOfMonth;
        if (form.customResetDay)
            form.resetDay = QString::number(resetDay);
        form.onTop = read(schema::options::alwaysOnTop) == schema::FlagOn;
        form.popup = read(schema::options::popUp) == schema::FlagOn;
        form.indivisible = read(schema::options::firstMinuteIndivisible) == schema::FlagOn;
        form.hideCompletely = read(schema::options::slideToHide) == schema::truthText(false);
    }
    // The choice is offered where this desktop allows both styles; elsewhere
    // the box shows the one it allows.
    form.hideCompletelyEnabled = console_.opacityShown() && console_.moves();
    if (!form.hideCompletelyEnabled)
        form.hideCompletely = !console_.moves();
    form.alarmEnabled = form.customPackage;
}

std::optional<QString> OptionsLogic::packageFor(const QString &hours)
{
    const QString text = hours.trimmed();
    bool isNumber = false;
    double value = QLocale::system().toDouble(text, &isNumber);
    if (!isNumber)
        value = QLocale::c().toDouble(QString(text).replace(QLatin1Char(','), QLatin1Char('.')), &isNumber);
    if (!isNumber || !std::isfinite(value) || value <= 0 || value > 32767)
        return std::nullopt;
    // Rounded to the nearest minute; 1.999 hours are 02:00:00, not 01:60:00.
    const qint64 minutes = std::llround(value * 60);
    const QString package = QStringLiteral("%1:%2:00")
                                .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                                .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    return duration::isDurationText(package) && package != duration::Zero ? std::optional<QString>(package)
                                                                         : std::nullopt;
}

std::optional<QString> OptionsLogic::refusal(const OptionsForm &form) const
{
    const Language &language = console_.services().language;
    if (form.customPackage && !packageFor(form.hours))
        return language
            .message(QStringLiteral("PackageRefused"),
                     QStringLiteral("Le forfait doit être un nombre d'heures supérieur à zéro (par exemple 20 ou 1,5) : "
                                    "« %1 » ne convient pas."))
            .arg(form.hours);
    if (!language.exists(form.language) && foldName(form.language.trimmed()) != foldName(Language::DefaultName))
        return language
            .message(QStringLiteral("LanguageRefused"),
                     QStringLiteral("Il n'y a pas de fichier de langue pour « %1 » : choisissez une langue de la liste."))
            .arg(form.language);
    if (form.customResetDay && !resetDayOf(form.resetDay))
        return language
            .message(QStringLiteral("ResetDayRefused"),
                     QStringLiteral("Le jour de remise à zéro doit être un nombre entier de 2 à 28 : « %1 » ne "
                                    "convient pas."))
            .arg(form.resetDay);
    return std::nullopt;
}

bool OptionsLogic::saveOptions(OptionsForm &form)
{
    if (refusal(form))
        return false;
    SettingsStore &store = console_.services().store;
    ConsoleView &view = console_.services().view;
    const auto write = [&store](const schema::Value &value, const QString &text) {
        store.write(HKLM, value.path, text);
    };

    write(schema::options::language, form.language);
    write(schema::options::launchAtLogOn, flag(form.launchAtStartup));
    write(schema::options::percentBar, flag(form.percentBar));
    write(schema::options::packageAlarm, flag(form.alarm && form.customPackage));
    if (!form.customResetDay) {
        write(schema::options::resetDay, schema::FlagOn);
    } else {
        const int day = *resetDayOf(form.resetDay);
        // A reset date still ahead on the chosen day is kept: writing this
        // month's day again would re-arm a reset already made. A reset made late
        // (the meter off on the day) sets the day of the month after, so that is
        // as far ahead as a kept date may be. A changed day or mode (or a date
        // that does not fit) takes the next occurrence of the day.
        const QDate clockDate = meter_.services().clock.now().date();
        const QDate today = resetrule::meterDate(store, clockDate);
        const QDate next = resetrule::nextOccurrenceAfter(today, day);
        const QDate monthAfter = today.addMonths(1);
        const auto stored = resetrule::nextReset(store, clockDate);
        const bool keep = resetrule::day(store) == day && stored && stored->day() == day && *stored >= today
            && *stored <= QDate(monthAfter.year(), monthAfter.month(), day);
        write(schema::options::resetDay, QString::number(day));
        if (!keep)
            write(schema::options::nextReset, datetext::storedDate(next));
    }
    form.packageTime = form.customPackage ? *packageFor(form.hours) : duration::Zero;
    meter_.setPackage(duration::toSeconds(form.packageTime).value_or(0), form.hours);
    write(schema::options::popUp, flag(form.popup));
    // "Indivisible" has always been written under its lower-case name: the
    // store's names match without regard to case.
    store.write(HKLM, schema::OptionsKey + QStringLiteral("indivisible"), flag(form.indivisible));
    write(schema::options::alwaysOnTop, flag(form.onTop));

    // A style this desktop imposes does not replace the one chosen, which a
    // desktop that allows both takes again.
    if (form.hideCompletelyEnabled)
        write(schema::options::slideToHide, schema::truthText(!form.hideCompletely));
    // Whatever the style, the console comes back now where it is shown (slid
    // back from wherever it was slid away, opaque), and the store says so.
    console_.hiding().bringBack(console_.hiding().shownLeft());
    // Where the compositor places the console its place is not known: the
    // stored one is kept for a desktop where the meter places it again.
    if (!console_.compositorPlaces()) {
        write(schema::options::left, QString::number(view.leftTwips()));
        write(schema::options::top, QString::number(view.topTwips()));
    }
    return true;
}

void OptionsLogic::anchor()
{
    console_.services().store.write(HKLM, schema::options::anchored.path, schema::FlagOn);
    console_.services().view.setMovableCursor(false);
}

bool OptionsLogic::ok(OptionsForm &form)
{
    if (!saveOptions(form))
        return false;
    anchor();
    if (firstRun()) {
        console_.services().store.write(HKLM, schema::options::firstStart.path, schema::FlagOff);
        apply_();
        console_.services().view.showConsole();
    } else {
        apply_();
    }
    return true;
}

void OptionsLogic::closed()
{
    if (firstRun())
        console_.services().view.showConsole();
}

void OptionsLogic::defaultPosition()
{
    ConsoleView &view = console_.services().view;
    view.placeTop(400);
    // A hidden console is shown there, opaque, and the menu offers "Cacher".
    console_.hiding().bringBack(console_.screenRightTwips() - 3550);
    SettingsStore &store = console_.services().store;
    store.write(HKLM, schema::options::left.path, QString::number(view.leftTwips()));
    store.write(HKLM, schema::options::top.path, QString::number(view.topTwips()));
}

bool OptionsLogic::movable() const
{
    return !console_.anchored();
}

bool OptionsLogic::toggleMoving()
{
    SettingsStore &store = console_.services().store;
    if (store.value(HKLM, schema::options::anchored.path) == schema::FlagOn) {
        store.write(HKLM, schema::options::anchored.path, schema::FlagOff);
        console_.services().view.setMovableCursor(true);
        return true;
    }
    anchor();
    return false;
}
