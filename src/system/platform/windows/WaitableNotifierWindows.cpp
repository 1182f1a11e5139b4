// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/WaitableNotifier.h"

#include <QWinEventNotifier>

WaitableNotifier::WaitableNotifier(Waitable waitable, QObject *parent)
    : QObject(parent)
{
    // Any other kind of waitable, or a null handle, leaves notifier_ unset: signalled is then
    // never emitted and setEnabled does nothing.
    if (waitable.kind != Waitable::Kind::SignalledEvent || !waitable.handle)
        return;
    // The QWinEventNotifier is parented to this object, so it is destroyed with it; activated
    // fires each time the handle is seen signalled.
    auto *notifier = new QWinEventNotifier(reinterpret_cast<Qt::HANDLE>(waitable.handle), this);
    connect(notifier, &QWinEventNotifier::activated, this, &WaitableNotifier::signalled);
    notifier_ = notifier;
}

void WaitableNotifier::setEnabled(bool enabled)
{
    if (auto *notifier = static_cast<QWinEventNotifier *>(notifier_))
        notifier->setEnabled(enabled);
}
