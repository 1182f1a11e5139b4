// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThresholdWarnings.h"

#include "PeriodOutlook.h"
#include "Thresholds.h"
#include "catalogue/Catalogue.h"
#include "language/Language.h"
#include "metering/DataAmount.h"
#include "metering/DateText.h"
#include "metering/DurationText.h"
#include "metering/Meter.h"
#include "store/Schema.h"
#include "store/SettingsStore.h"

#include <algorithm>

namespace {
// Every value these warnings read or write sits in the store's machine-wide hive.
constexpr int HKLM = SettingsStore::LocalMachine;
// The data package's own end: its 100 % warns beside the chosen thresholds.
constexpr int UsedUp = 100;

// Time and data keep separate lists of given thresholds, so a warning noted for one package never
// silences the same share of the other.
const QString &givenPath(bool data)
{
    return data ? schema::report::dataWarningsGiven.path : schema::report::warningsGiven.path;
}
} // namespace

ThresholdWarnings::ThresholdWarnings(Meter &meter)
    : meter_(meter)
{
}

QList<int> ThresholdWarnings::thresholds() const
{
    // Anything but a found value falls back to the default text, and unreadable items in the
    // stored list are dropped rather than refusing the whole list.
    return thresholds::inForce(meter_.services().store.read(HKLM, schema::options::warningThresholds.path));
}

bool ThresholdWarnings::setThresholds(const QString &typed, QString *error)
{
    // Blank text parses to an empty list, not a refusal; stored, it leaves the time package
    // without warnings and the data package with its 100 % alone.
    const auto list = thresholds::parse(typed);
    if (!list) {
        *error = meter_.services()
                     .language
                     .message(QStringLiteral("ThresholdsRefused"),
                              QStringLiteral("Les seuils sont des nombres entiers de 1 à 99 séparés par des virgules "
                                             "(par exemple 80,90) : « %1 » ne convient pas."))
                     .arg(typed);
        return false;
    }
    // The list is stored sorted and without duplicates, so " 90, 80,90" is written as "80,90". The
    // recheck weighs the new list at once, even though the share has not moved.
    meter_.services().store.write(HKLM, schema::options::warningThresholds.path, thresholds::text(*list));
    recheck();
    return true;
}

std::optional<qint64> ThresholdWarnings::share(Package package) const
{
    // Counters counted from zero while the store could not give them would
    // look like a month that fell below its thresholds.
    if (!meter_.countersRead())
        return std::nullopt;
    // Asked every second while connected: the share alone, from the meter's
    // own figures, without the period's calendar.
    if (package == Package::Data) {
        const qint64 dataPackage = meter_.dataPackage();
        // For example, 1.5 GB used of a 2 GB package gives 75. Without a package the share is 0,
        // which reaches no threshold.
        return dataPackage > 0 ? PeriodOutlook::shareOf(meter_.dataUsed(), dataPackage) : 0;
    }
    const qint64 packageTime = meter_.packageTime();
    return packageTime > 0 ? duration::percentOf(meter_.monthTotal(), packageTime) : 0;
}

QList<int> ThresholdWarnings::readGiven(Package package, const QString &text) const
{
    QList<int> given = thresholds::readLeniently(text);
    // Items longer than two digits are dropped by readLeniently, so the data package's 100 is
    // found here by an exact match. This works against the text that thresholds::text writes,
    // which has no spaces.
    if (package == Package::Data && text.split(QLatin1Char(',')).contains(QString::number(UsedUp)))
        given << UsedUp;
    return given;
}

QList<int> ThresholdWarnings::warning(Package package, const SettingsStore::Reading &wanted) const
{
    QList<int> list = thresholds::inForce(wanted);
    // The 100 is appended unsorted; only the largest value reached matters below.
    if (package == Package::Data)
        list << UsedUp;
    return list;
}

void ThresholdWarnings::check()
{
    // The time package is checked first, then data, in the order of watches_.
    for (Watch &watch : watches_)
        check(watch);
}

void ThresholdWarnings::check(Watch &watch)
{
    SettingsStore &store = meter_.services().store;
    const Package package = watch.package;
    const QString &path = givenPath(package == Package::Data);
    const std::optional<qint64> current = share(package);
    // Returning here leaves checkedShare as it was; the store is read only when the share has
    // changed since the last full check.
    if (!current || watch.checkedShare == *current)
        return;
    const qint64 share = *current;
    const SettingsStore::Reading givenText = store.read(HKLM, path);
    // Leaving before checkedShare is set makes the next tick try again with the same share.
    if (givenText.status == SettingsStore::Reading::Unreadable)
        return;

    // Thresholds the month fell below again may be given again.
    QList<int> given;
    // With "80,90" given and the share back at 85, only 80 is kept, so 90 may warn again once
    // reached.
    for (int threshold : readGiven(package, givenText.text)) {
        if (threshold <= share)
            given << threshold;
    }
    watch.onTheirWay.removeIf([share](int threshold) { return threshold > share; });
    QList<int> reached;
    // Below the lowest possible threshold nothing can be reached: the tick
    // spares itself the reading of the option.
    if (share >= thresholds::Lowest) {
        const SettingsStore::Reading wanted = store.read(HKLM, schema::options::warningThresholds.path);
        // An unreadable option also returns before checkedShare is set, so it is retried; the
        // given list is not rewritten meanwhile.
        if (wanted.status == SettingsStore::Reading::Unreadable)
            return;
        // A warning on its way to the user is not given again meanwhile.
        for (int threshold : warning(package, wanted)) {
            // For example, at a share of 92 with thresholds 80,90 and 80 already given, only 90 is
            // reached.
            if (threshold <= share && !given.contains(threshold) && !watch.onTheirWay.contains(threshold))
                reached << threshold;
        }
    }
    std::sort(given.begin(), given.end());
    const QString text = thresholds::text(given);
    // The store is written only when the list changed. An empty list removes the entry instead of
    // storing empty text.
    if (text != givenText.text) {
        if (text.isEmpty())
            store.remove(HKLM, path);
        else
            store.write(HKLM, path, text);
    }
    watch.checkedShare = share;
    if (reached.isEmpty())
        return;
    // One warning, of the highest reached; all of them are noted as given once
    // it has been shown: a meter stopped before that warns again at its start.
    watch.onTheirWay += reached;
    // Only the highest threshold reached is announced. The list is captured by value, because the
    // callback may come long after this check returns.
    warn(package, *std::max_element(reached.begin(), reached.end()),
         [this, package, reached] { noteGiven(package, reached); });
}

void ThresholdWarnings::noteGiven(Package package, const QList<int> &reached)
{
    // Index 0 is the time package and 1 the data package, as watches_ is initialised.
    Watch &watch = watches_[package == Package::Data ? 1 : 0];
    watch.onTheirWay.removeIf([&reached](int threshold) { return reached.contains(threshold); });
    SettingsStore &store = meter_.services().store;
    const QString &path = givenPath(package == Package::Data);
    // The share is read again because time has passed between the warning and its showing, and a
    // new period may have begun.
    const std::optional<qint64> current = share(package);
    const SettingsStore::Reading givenText = store.read(HKLM, path);
    if (!current || givenText.status == SettingsStore::Reading::Unreadable)
        return;
    // Shown once a new period began (or the month fell back): nothing above
    // the month's share now is noted.
    QList<int> given = readGiven(package, givenText.text);
    // The thresholds just shown are merged into the stored list. For example, stored "80" with 90
    // and 95 reached at a current share of 92 gives "80,90".
    for (int threshold : reached) {
        if (threshold <= *current && !given.contains(threshold))
            given << threshold;
    }
    std::sort(given.begin(), given.end());
    const QString text = thresholds::text(given);
    // Nothing is removed here: an empty result is not written.
    if (!text.isEmpty() && text != givenText.text)
        store.write(HKLM, path, text);
}

void ThresholdWarnings::warn(Package package, int threshold, const Shown &shown)
{
    const Language &language = meter_.services().language;
    QString title;
    QString text;
    if (package == Package::Time) {
        // period.end is the first day after the period (compute counts up to its midnight), so the
        // text names the day before it.
        const PeriodOutlook outlook = PeriodOutlook::of(meter_);
        title = language.message(QStringLiteral("ThresholdTitle"), QStringLiteral("%1 % du forfait utilisé")).arg(threshold);
        text = language
                   .message(QStringLiteral("ThresholdText"),
                            QStringLiteral("Utilisé : %1 sur %2. Il reste %3 jusqu'au %4, soit %5 par jour."))
                   .arg(duration::fromSeconds(outlook.used), duration::fromSeconds(outlook.package),
                        duration::fromSeconds(outlook.remaining), datetext::date(outlook.period.end.addDays(-1)),
                        duration::fromSeconds(outlook.dailyAllowance));
    } else {
        const PeriodOutlook outlook = PeriodOutlook::ofData(meter_);
        // In the units the outlook window shows.
        const catalogue::Window &window = catalogue::periodOutlook();
        // This reads a control's caption in the current language, falling back to the catalogue's
        // designed text, so the units match the outlook window's own.
        const auto holder = [&](const QString &name) {
            const catalogue::Control *control = window.control(name);
            return language.text(window.name, name + QStringLiteral("_Caption"), control ? control->text : QString());
        };
        const dataamount::Units units = dataamount::units(holder(QStringLiteral("Unités")), holder(QStringLiteral("Décimale")));
        const auto amount = [&units](qint64 bytes) { return dataamount::text(bytes, units); };
        const QString lastDay = datetext::date(outlook.period.end.addDays(-1));
        // Only the data package's 100 reaches this branch, because typed thresholds stop at two
        // digits.
        if (threshold >= UsedUp) {
            title = language.message(QStringLiteral("DataUsedUpTitle"), QStringLiteral("Forfait de données épuisé"));
            text = language
                       .message(QStringLiteral("DataUsedUpText"),
                                QStringLiteral("Données : %1 sur %2. La période finit le %3."))
                       .arg(amount(outlook.used), amount(outlook.package), lastDay);
        } else {
            title = language
                        .message(QStringLiteral("DataThresholdTitle"), QStringLiteral("%1 % du forfait de données utilisé"))
                        .arg(threshold);
            text = language
                       .message(QStringLiteral("DataThresholdText"),
                                QStringLiteral("Données : %1 sur %2. Il reste %3 jusqu'au %4, soit %5 par jour."))
                       .arg(amount(outlook.used), amount(outlook.package), amount(outlook.remaining), lastDay,
                            amount(outlook.dailyAllowance));
        }
    }
    // A notifier calls shown itself once the desktop has shown the warning. The message route
    // calls it at once. With neither set, shown is never called, and the thresholds stay on their
    // way without being noted.
    if (notify_) {
        notify_(title, text, shown);
    } else if (meter_.services().tell) {
        meter_.services().tell(title + QStringLiteral(" — ") + text);
        shown();
    }
}
