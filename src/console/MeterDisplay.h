// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class Language;
class Meter;
class MeterView;

// Shows the meter on the console as it changes: the counters, the link's state
// on the status line and in the surface's tool tip, the current user's share of
// the month on the percentage bar, and the package indicator and alert. The
// words come from the language in force, taken again whenever the meter reads
// its options (the language is applied just before).
class MeterDisplay {
public:
    MeterDisplay(const Meter &meter, MeterView &view, const Language &language);

    // The surface's tool tip: that no connection is up, or for how long one is.
    QString toolTip() const;
    // The month's counter, as the console shows it.
    QString monthTotalText() const;

private:
    void takeWords();
    void showCounters();
    void showLink();
    void showPercentBar();

    const Meter &meter_;
    MeterView &view_;
    const Language &language_;
    QString connected_, disconnected_, noConnection_, connectedFor_;
    // The meter's news is heard while this lives.
    QObject listening_;
};
