// SPDX-License-Identifier: GPL-3.0-or-later
#include "DateAlarm.h"

#include "WaitableNotifier.h"
#include "WallClockAlarm.h"

SystemDateAlarm::SystemDateAlarm(QObject *parent)
    : DateAlarm(parent)
    , alarm_(makePlatformWallClockAlarm())
    , notifier_(new WaitableNotifier(alarm_->waitable(), this))
{
    // acknowledge() drains what was signalled, so the descriptor goes quiet. rung is emitted only
    // when the alarm itself rang, not when some other watched file changed.
    connect(notifier_, &WaitableNotifier::signalled, this, [this] {
        if (alarm_->acknowledge())
            emit rung();
    });
}

SystemDateAlarm::~SystemDateAlarm() = default;

bool SystemDateAlarm::arm(const QDateTime &when)
{
    // Without a waitable the ringing could never be seen, so arm reports false without setting the
    // alarm.
    return notifier_->waits() && alarm_->set(when.toMSecsSinceEpoch());
}
