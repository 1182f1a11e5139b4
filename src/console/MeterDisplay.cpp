// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeterDisplay.h"

#include "MeterView.h"
#include "language/Language.h"
#include "metering/DurationText.h"
#include "metering/Meter.h"

MeterDisplay::MeterDisplay(const Meter &meter, MeterView &view, const Language &language)
    : meter_(meter)
    , view_(view)
    , language_(language)
{
    takeWords();
    QObject::connect(&meter_, &Meter::countersChanged, &listening_, [this] {
        showCounters();
        // The connection's length in the tool tip goes on with the counters.
        if (meter_.linkUp())
            view_.setSurfaceToolTip(toolTip());
    });
    QObject::connect(&meter_, &Meter::linkChanged, &listening_, [this] { showLink(); });
    QObject::connect(&meter_, &Meter::optionsRead, &listening_, [this] {
        takeWords();
        // In the language just applied; before the first tick the status line
        // keeps its waiting text.
        if (meter_.linkKnown())
            showLink();
        view_.setPercentBarVisible(meter_.percentBarShown());
        showPercentBar();
    });
    QObject::connect(&meter_, &Meter::packageIndicatorChanged, &listening_, [this](bool shown) {
        if (shown)
            view_.showPackageIndicator();
        else
            view_.hidePackageIndicator();
    });
    QObject::connect(&meter_, &Meter::packageAlertDue, &listening_, [this] { view_.openPackageAlert(); });
}

void MeterDisplay::takeWords()
{
    const QStringList words = language_.words(
        {QStringLiteral("ConnectéC"), QStringLiteral("Déconnecté"), QStringLiteral("PasConnecté"), QStringLiteral("Depuis")});
    connected_ = words.at(0);
    disconnected_ = words.at(1);
    noConnection_ = words.at(2);
    connectedFor_ = words.at(3);
}

QString MeterDisplay::toolTip() const
{
    if (!meter_.linkUp())
        return noConnection_;
    return connectedFor_ + QStringLiteral("  ") + duration::fromSeconds(meter_.connectionDuration().value_or(0));
}

QString MeterDisplay::monthTotalText() const
{
    return duration::fromSeconds(meter_.monthTotal());
}

void MeterDisplay::showCounters()
{
    view_.showCounters(monthTotalText(), duration::fromSeconds(meter_.dayTotal()),
                       duration::fromSeconds(meter_.userMonth()));
    showPercentBar();
}

void MeterDisplay::showLink()
{
    view_.setStatus(meter_.linkUp() ? connected_ : disconnected_);
    view_.setSurfaceToolTip(toolTip());
}

void MeterDisplay::showPercentBar()
{
    const qint64 month = meter_.monthTotal();
    const qint64 user = meter_.userMonth();
    // Hidden, or an empty month that has no share: the bar keeps what it showed.
    if (!meter_.percentBarShown() || month == 0)
        return;
    // Whole seconds, so that the figures are exact: 72 s of an hour are 2 %.
    // The share is not limited to 100 %; the width's bound only keeps it an int.
    const qint64 percent = duration::percentOf(user, month);
    const int width = static_cast<int>(qMin<qint64>(100 * user / (3 * month), 1000000));
    view_.setPercentBar(width, QString::number(percent) + QLatin1Char('%'));
}
