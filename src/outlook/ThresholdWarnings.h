// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/SettingsStore.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class Meter;

// Early warnings: when the month reaches one of the chosen shares of the package
// (Options\Seuils), the user is told once in the period. The thresholds given
// are stored once their warning was shown, so that a restart does not tell
// again; the rollover clears them,
// and one the month has fallen below again (a reset by hand, a larger package)
// may be given again when it is reached. The data package is watched the same
// way, apart, and its 100 % warns too: it has no alert window of its own.
class ThresholdWarnings {
public:
    // Called once a warning has been shown to the user.
    using Shown = std::function<void()>;
    // Shows a desktop notification: its title and its text; `shown` once the
    // desktop, or the meter itself, has shown it.
    using Notify = std::function<void(const QString &title, const QString &text, const Shown &shown)>;

    explicit ThresholdWarnings(Meter &meter);

    // Where warnings go; until one is set, to the user's messages.
    void setNotifier(Notify notify) { notify_ = std::move(notify); }

    // For each package, warns of the highest threshold reached and not yet
    // given in this period, and notes every threshold reached as given once the
    // warning was shown. Does nothing while the store cannot give its values
    // (it is asked again at the next check), nor while the month's share is the
    // one the last check saw: the tick's seconds read the store only when the
    // share moves.
    void check();
    // The same, whatever the share: the package, the thresholds or the store
    // may have changed.
    void recheck()
    {
        for (Watch &watch : watches_)
            watch.checkedShare.reset();
        check();
    }

    // The thresholds in force: the stored list, or the default when none is stored.
    QList<int> thresholds() const;
    // Stores a list typed by the user and checks it at once. False, with the
    // message to show and nothing stored, when it is not a list of whole
    // numbers from 1 to 99 separated by commas.
    bool setThresholds(const QString &typed, QString *error);

private:
    enum class Package { Time, Data };
    // What is known of one package's warnings.
    struct Watch {
        Package package;
        std::optional<qint64> checkedShare;
        // Thresholds whose warning is on its way to the user.
        QList<int> onTheirWay;
    };

    void check(Watch &watch);
    // The month's share of the package in percent (0 without a package);
    // nothing while the counters were not read.
    std::optional<qint64> share(Package package) const;
    // The thresholds given as stored, and the thresholds that warn.
    QList<int> readGiven(Package package, const QString &text) const;
    QList<int> warning(Package package, const SettingsStore::Reading &wanted) const;
    void warn(Package package, int threshold, const Shown &shown);
    // Notes thresholds whose warning was shown, those the month still reaches.
    void noteGiven(Package package, const QList<int> &reached);

    Meter &meter_;
    Notify notify_;
    Watch watches_[2] = {{Package::Time, {}, {}}, {Package::Data, {}, {}}};
};
