// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Waitable.h"

#include <QObject>

// Tells the event loop's owner when a waitable is signalled: a descriptor
// readable, an event set. A waitable of kind None is never signalled.
class WaitableNotifier final : public QObject {
    Q_OBJECT
public:
    explicit WaitableNotifier(Waitable waitable, QObject *parent = nullptr);

    // Whether there is something to wait on.
    bool waits() const { return notifier_ != nullptr; }
    // A notifier not enabled leaves the event loop asleep whatever happens.
    void setEnabled(bool enabled);

signals:
    void signalled();

private:
    QObject *notifier_ = nullptr;
};
