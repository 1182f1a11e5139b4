// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QObject>

#include <memory>

class WaitableNotifier;
class WallClockAlarm;

// Wakes the meter when the local date may have changed while nothing else
// would: at the moment it is armed for (the next midnight), even past a
// suspend, and whenever the date and time or the time zone are set. Injected,
// so that tests ring it on their fake clock.
class DateAlarm : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Rings at that moment of the wall clock, or as soon after it as the
    // machine runs; replaces the moment armed before. False when the system
    // gives no such alarm: it will not ring.
    virtual bool arm(const QDateTime &when) = 0;

signals:
    void rung();
};

// The alarm of the platform's wall clock.
class SystemDateAlarm final : public DateAlarm {
    Q_OBJECT
public:
    explicit SystemDateAlarm(QObject *parent = nullptr);
    ~SystemDateAlarm() override;

    bool arm(const QDateTime &when) override;

private:
    std::unique_ptr<WallClockAlarm> alarm_;
    WaitableNotifier *notifier_ = nullptr;
};
