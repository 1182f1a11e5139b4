// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThresholdWarnings.h"

#include "PeriodOutlook.h"
#include "Thresholds.h"
#include "language/Language.h"
#include "metering/DateText.h"
#include "metering/DurationText.h"
#include "metering/Meter.h"
#include "store/Schema.h"
#include "store/SettingsStore.h"

#include <algorithm>

namespace {
constexpr int HKLM = SettingsStore::LocalMachine;
} // namespace

ThresholdWarnings::ThresholdWarnings(Meter &meter)
    : meter_(meter)
{
}

QList<int> ThresholdWarnings::thresholds() const
{
    return thresholds::inForce(meter_.services().store.read(HKLM, schema::options::warningThresholds.path));
}

bool ThresholdWarnings::setThresholds(const QString &typed, QString *error)
{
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
    meter_.services().store.write(HKLM, schema::options::warningThresholds.path, thresholds::text(*list));
    recheck();
    return true;
}

std::optional<qint64> ThresholdWarnings::share() const
{
    // Counters counted from zero while the store could not give them would
    // look like a month that fell below its thresholds.
    if (!meter_.countersRead())
        return std::nullopt;
    const qint64 used = meter_.monthTotal();
    const qint64 package = meter_.packageTime();
    return package > 0 ? duration::percentOf(used, package) : 0;
}

void ThresholdWarnings::check()
{
    SettingsStore &store = meter_.services().store;
    const std::optional<qint64> current = share();
    if (!current || checkedShare_ == *current)
        return;
    const qint64 share = *current;
    const SettingsStore::Reading givenText = store.read(HKLM, schema::report::warningsGiven.path);
    if (givenText.status == SettingsStore::Reading::Unreadable)
        return;

    // Thresholds the month fell below again may be given again.
    QList<int> given;
    for (int threshold : thresholds::readLeniently(givenText.text)) {
        if (threshold <= share)
            given << threshold;
    }
    onTheirWay_.removeIf([share](int threshold) { return threshold > share; });
    QList<int> reached;
    // Below the lowest possible threshold nothing can be reached: the tick
    // spares itself the reading of the option.
    if (share >= thresholds::Lowest) {
        const SettingsStore::Reading wanted = store.read(HKLM, schema::options::warningThresholds.path);
        if (wanted.status == SettingsStore::Reading::Unreadable)
            return;
        // A warning on its way to the user is not given again meanwhile.
        for (int threshold : thresholds::inForce(wanted)) {
            if (threshold <= share && !given.contains(threshold) && !onTheirWay_.contains(threshold))
                reached << threshold;
        }
    }
    std::sort(given.begin(), given.end());
    const QString text = thresholds::text(given);
    if (text != givenText.text) {
        if (text.isEmpty())
            store.remove(HKLM, schema::report::warningsGiven.path);
        else
            store.write(HKLM, schema::report::warningsGiven.path, text);
    }
    checkedShare_ = share;
    if (reached.isEmpty())
        return;
    // One warning, of the highest reached; all of them are noted as given once
    // it has been shown: a meter stopped before that warns again at its start.
    onTheirWay_ += reached;
    warn(*std::max_element(reached.begin(), reached.end()), [this, reached] { noteGiven(reached); });
}

void ThresholdWarnings::noteGiven(const QList<int> &reached)
{
    onTheirWay_.removeIf([&reached](int threshold) { return reached.contains(threshold); });
    SettingsStore &store = meter_.services().store;
    const std::optional<qint64> current = share();
    const SettingsStore::Reading givenText = store.read(HKLM, schema::report::warningsGiven.path);
    if (!current || givenText.status == SettingsStore::Reading::Unreadable)
        return;
    // Shown once a new period began (or the month fell back): nothing above
    // the month's share now is noted.
    QList<int> given = thresholds::readLeniently(givenText.text);
    for (int threshold : reached) {
        if (threshold <= *current && !given.contains(threshold))
            given << threshold;
    }
    std::sort(given.begin(), given.end());
    const QString text = thresholds::text(given);
    if (!text.isEmpty() && text != givenText.text)
        store.write(HKLM, schema::report::warningsGiven.path, text);
}

void ThresholdWarnings::warn(int threshold, const Shown &shown)
{
    const Language &language = meter_.services().language;
    const PeriodOutlook outlook = PeriodOutlook::of(meter_);
    const QString title = language.message(QStringLiteral("ThresholdTitle"), QStringLiteral("%1 % du forfait utilisé"))
                              .arg(threshold);
    const QString text = language
                             .message(QStringLiteral("ThresholdText"),
                                      QStringLiteral("Utilisé : %1 sur %2. Il reste %3 jusqu'au %4, soit %5 par jour."))
                             .arg(duration::fromSeconds(outlook.used), duration::fromSeconds(outlook.package),
                                  duration::fromSeconds(outlook.remaining),
                                  datetext::date(outlook.period.end.addDays(-1)),
                                  duration::fromSeconds(outlook.dailyAllowance));
    if (notify_) {
        notify_(title, text, shown);
    } else if (meter_.services().tell) {
        meter_.services().tell(title + QStringLiteral(" — ") + text);
        shown();
    }
}
