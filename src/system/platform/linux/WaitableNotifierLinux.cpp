// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/WaitableNotifier.h"

#include <QSocketNotifier>

WaitableNotifier::WaitableNotifier(Waitable waitable, QObject *parent)
    : QObject(parent)
{
    // Only a readable descriptor with a non-negative handle gets a notifier. Otherwise notifier_
    // stays null, waits() is false, and signalled is never emitted.
    if (waitable.kind != Waitable::Kind::ReadableDescriptor || waitable.handle < 0)
        return;
    // The notifier is parented to this object and is deleted with it.
    auto *notifier = new QSocketNotifier(static_cast<qintptr>(waitable.handle), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &WaitableNotifier::signalled);
    notifier_ = notifier;
}

void WaitableNotifier::setEnabled(bool enabled)
{
    // Without a notifier, this call does nothing.
    if (auto *notifier = static_cast<QSocketNotifier *>(notifier_))
        notifier->setEnabled(enabled);
}
