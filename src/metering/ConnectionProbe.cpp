// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConnectionProbe.h"

#include "LinkProbe.h"

#include <QStringList>

ConnectionProbe::ConnectionProbe(LinkProbe &probe)
    : probe_(probe)
{
}

int ConnectionProbe::connectionState()
{
    switch (probe_.firstLinkState()) {
    case LinkProbe::State::Connected:
        failing_ = false;
        return 1;
    case LinkProbe::State::NotConnected:
        failing_ = false;
        return 0;
    case LinkProbe::State::Failed:
        break;
    }
    // The handler runs only on the change into failure; failing_ is set afterwards, so repeated
    // failures stay quiet until a Connected or NotConnected answer clears it.
    if (!failing_ && onFailure_)
        onFailure_(QStringLiteral("ERREUR"));
    failing_ = true;
    return 0;
}

Waitable ConnectionProbe::announcements() const
{
    return probe_.announcements();
}

void ConnectionProbe::setLinkPatterns(const QString &option)
{
    std::vector<std::string> patterns;
    for (const QString &pattern : option.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Patterns are trimmed and blank ones dropped: " ppp*, ,wwan0" gives "ppp*" and "wwan0";
        // an empty option hands the probe an empty list.
        if (!pattern.trimmed().isEmpty())
            patterns.push_back(pattern.trimmed().toStdString());
    }
    probe_.setLinkPatterns(std::move(patterns));
}
