// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConsoleCore.h"

#include "ConsoleView.h"
#include "store/Schema.h"
#include "store/SettingsStore.h"

namespace {
constexpr int HKLM = SettingsStore::LocalMachine;
} // namespace

ConsoleCore::ConsoleCore(ConsoleServices services)
    : s_(std::move(services))
{
}

qint64 ConsoleCore::storedPosition(const QString &path, qint64 fallback) const
{
    bool ok = false;
    const double twips = s_.store.value(HKLM, path).trimmed().toDouble(&ok);
    return ok && qAbs(twips) < 1e9 ? qRound64(twips) : fallback;
}

void ConsoleCore::place(qint64 screenRightTwips)
{
    screenRight_ = screenRightTwips;
    slideToHide_ = schema::readTruth(s_.store.value(HKLM, schema::options::slideToHide.path), true);
    const qint64 defaultLeft = schema::defaultConsoleLeft(screenRightTwips);
    const qint64 defaultTop = schema::options::top.defaultText.toLongLong();
    const qint64 left = storedPosition(schema::options::left.path, defaultLeft);
    const qint64 top = storedPosition(schema::options::top.path, defaultTop);
    // A console stored where no screen shows it would be out of reach: it comes
    // up at the default place instead (the stored place stays until the Options
    // dialog is confirmed).
    const bool reachable = s_.view.fitsOnScreen(left, top);
    const qint64 shownLeft = reachable ? left : defaultLeft;
    // Without a tray icon a console hidden at the last quit is shown, and
    // stored as shown: nothing else would lead to it.
    const bool storedHidden = schema::readTruth(s_.store.value(HKLM, schema::options::hidden.path), false);
    if (storedHidden && !keepReachable_) {
        hidden_ = true;
        hiding_.hideAtStart(shownLeft);
    } else {
        if (storedHidden)
            s_.store.write(HKLM, schema::options::hidden.path, schema::truthText(false));
        s_.view.placeLeft(shownLeft);
    }
    s_.view.placeTop(reachable ? top : defaultTop);
}

bool ConsoleCore::anchored() const
{
    bool isNumber = false;
    const double anchoring = s_.store.value(HKLM, schema::options::anchored.path).trimmed().toDouble(&isNumber);
    return !isNumber || anchoring != 0;
}

void ConsoleCore::applyHidingAndPlacement()
{
    slideToHide_ = schema::readTruth(s_.store.value(HKLM, schema::options::slideToHide.path), true);
    // A missing or unreadable "Top" keeps the console in the normal order.
    bool isNumber = false;
    const double top = s_.store.value(HKLM, schema::options::alwaysOnTop.path).trimmed().toDouble(&isNumber);
    s_.view.setOnTop(isNumber && top == 1);
    s_.view.setMovableCursor(!anchored());
}

void ConsoleCore::saveHiddenState()
{
    s_.store.write(HKLM, schema::options::hidden.path, schema::truthText(hidden_));
}
