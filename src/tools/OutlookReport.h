// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "outlook/PeriodOutlook.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// The billing period's outlook, written for people, for scripts and for status
// bars.
namespace outlookreport {

// How the month stands: "nopackage" without a package, "critical" once it is
// used up, "warning" from the first warning threshold on (the first the meter
// warns at), "normal" below.
QString state(const PeriodOutlook &outlook, const QList<int> &thresholds);

// The outlook of the time and that of the bytes against the data package.
struct Outlooks {
    PeriodOutlook time;
    PeriodOutlook data;
};

// A few lines in plain words, then a paragraph on the data.
QString text(const Outlooks &outlooks);
// One JSON object: every figure, amounts both in seconds and as duration
// texts, and in "data" the figures of the bytes.
QByteArray json(const Outlooks &outlooks, const QList<int> &thresholds);
// The one-line JSON object of a status bar's custom module, of the package
// nearer its end (the time's unless the data package has the higher share):
// text (the month's hours and minutes, or its bytes in decimal units), tooltip
// (the outlook window's sentences, which `sentence` gives in the meter's
// language, those of the data once there is a data package or a byte counted),
// percentage (of that package) and class (state()).
QByteArray waybar(const Outlooks &outlooks, const QList<int> &thresholds,
                  const std::function<QString(const QString &)> &sentence);

} // namespace outlookreport
