// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsStore.h"

#include "NameFolding.h"
#include "StoreBackend.h"

SettingsStore::SettingsStore(StoreBackend &backend)
    : backend_(backend)
{
}

QString SettingsStore::rootPrefix(int hkey)
{
    return RegistryName::prefixOf(hkey);
}

// This is the identity under which a value is copied and compared. It is the root number, then the
// folded key, then the folded value, joined by backslashes, so names that differ only in case
// meet.
QString SettingsStore::pendingKey(const RegistryName &name)
{
    return QString::number(name.root) + QLatin1Char('\\') + foldName(name.key) + QLatin1Char('\\')
        + foldName(name.value);
}

// The fallback is returned for a missing value, for an unreadable value and for a path that has no
// root.
QString SettingsStore::value(int hkey, const QString &path, const QString &fallback) const
{
    const Reading reading = read(hkey, path);
    return reading.status == Reading::Found ? reading.text : fallback;
}

SettingsStore::Reading SettingsStore::read(int hkey, const QString &path) const
{
    const auto name = RegistryName::parse(rootPrefix(hkey) + path);
    if (!name)
        return {};
    // Changes still waiting for the store win over what the backend holds. A waiting deletion
    // reads as missing.
    if (const Change *pending = pendingFor(*name))
        return pending->text ? Reading{Reading::Found, *pending->text} : Reading{};
    const auto found = backend_.lookup(name->root, name->key.toStdString(), name->value.toStdString());
    switch (found.status) {
    case StoreBackend::ReadStatus::Found:
        return {Reading::Found, QString::fromStdString(found.text)};
    case StoreBackend::ReadStatus::Failed:
        // A backend that fails to read gives Unreadable, which callers can tell apart from
        // Missing.
        return {Reading::Unreadable, {}};
    case StoreBackend::ReadStatus::Missing:
        break;
    }
    return {};
}

namespace {

bool deletesKey(const std::optional<QString> &text, const RegistryName &name)
{
    // A change without text on a name that names a key deletes the whole key.
    return !text && name.namesKey;
}

// Whether `name` lies in `key` (the key itself or below it) of the same root.
bool inside(const RegistryName &name, const RegistryName &key)
{
    if (name.root != key.root)
        return false;
    const QString folded = foldName(name.key);
    const QString container = foldName(key.key);
    // The trailing backslash keeps "A\BC" out of key "A\B", while "A\B" and "A\B\C" are inside it.
    return folded == container || folded.startsWith(container + QLatin1Char('\\'));
}

// The name a report shows: root, key and value.
QString shownName(const RegistryName &name)
{
    return RegistryName::prefixOf(name.root) + name.key + QLatin1Char('\\') + name.value;
}

bool sameValue(const RegistryName &a, const RegistryName &b)
{
    return a.root == b.root && foldName(a.key) == foldName(b.key) && foldName(a.value) == foldName(b.value);
}

} // namespace

bool SettingsStore::settles(const Change &later, const Change &earlier)
{
    // A later key deletion makes every earlier change inside that key obsolete. A later value
    // change replaces an earlier change of the same value, but never an earlier key deletion,
    // which must still land before it.
    if (deletesKey(later.text, later.name))
        return inside(earlier.name, later.name);
    return !deletesKey(earlier.text, earlier.name) && sameValue(later.name, earlier.name);
}

const SettingsStore::Change *SettingsStore::pendingFor(const RegistryName &name) const
{
    // The search runs from the newest change, so the last change to a name decides what a read
    // sees.
    for (auto it = pending_.crbegin(); it != pending_.crend(); ++it) {
        if (deletesKey(it->text, it->name) ? inside(name, it->name) : sameValue(name, it->name))
            return &*it;
    }
    return nullptr;
}

SettingsStore::KeyCopy::KeyCopy(const SettingsStore &store, int root, QString foldedKey)
    : store_(store)
    , root_(root)
    , foldedKey_(std::move(foldedKey))
{
}

bool SettingsStore::KeyCopy::holds(const RegistryName &name) const
{
    if (name.root != root_)
        return false;
    const QString key = foldName(name.key);
    // An empty folded key holds every name of the copy's root.
    return foldedKey_.isEmpty() || key == foldedKey_ || key.startsWith(foldedKey_ + QLatin1Char('\\'));
}

QString SettingsStore::KeyCopy::value(int hkey, const QString &path, const QString &fallback) const
{
    const auto name = RegistryName::parse(rootPrefix(hkey) + path);
    if (!name || !holds(*name))
        return store_.value(hkey, path, fallback);
    // Inside the copied key, the copy answers by folded name.
    const auto copied = values_.constFind(pendingKey(*name));
    if (copied != values_.constEnd())
        return *copied;
    // A value a whole copy lacks was missing. One a copy cut short by a busy
    // store lacks is asked of the store: that costs more reads, never a figure.
    return complete_ ? fallback : store_.value(hkey, path, fallback);
}

SettingsStore::KeyCopy SettingsStore::copyOfKey(int hkey, const QString &key) const
{
    // The trailing backslash makes the parsed name the key itself rather than a value in it.
    const auto name = RegistryName::parse(rootPrefix(hkey) + key + QLatin1Char('\\'));
    // A name without a root copies nothing: every read then goes to the store.
    KeyCopy copy(*this, name ? name->root : -1, name ? foldName(name->key) : QString());
    if (!name)
        return copy;
    // The backend clears complete_ when its listing is cut short, and value() then asks the store
    // for whatever the copy lacks.
    for (const StoreBackend::Value &value : backend_.list(name->root, name->key.toStdString(), &copy.complete_)) {
        const RegistryName stored{value.root, QString::fromStdString(value.key), QString::fromStdString(value.name)};
        copy.values_.insert(pendingKey(stored), QString::fromStdString(value.text));
    }
    // Changes waiting for the store are read as they would be one by one.
    for (const Change &pending : pending_) {
        if (!copy.holds(pending.name))
            continue;
        if (pending.text) {
            copy.values_.insert(pendingKey(pending.name), *pending.text);
        } else if (!pending.name.namesKey) {
            copy.values_.remove(pendingKey(pending.name));
        } else {
            // With an empty value, the identity ends in "key\". Every copied entry of that key or
            // of a key below it starts with that prefix and is removed.
            const QString deleted = pendingKey(RegistryName{pending.name.root, pending.name.key, QString(), true});
            copy.values_.removeIf([&deleted](const auto &value) { return value.key().startsWith(deleted); });
        }
    }
    return copy;
}

std::optional<qint64> SettingsStore::changeCount() const
{
    const auto count = backend_.changeCount();
    return count ? std::optional<qint64>(*count) : std::nullopt;
}

bool SettingsStore::hasTransactions() const
{
    return backend_.hasTransactions();
}

bool SettingsStore::atomically(const std::function<void()> &work, IfBusy ifBusy)
{
    // Without transactions the changes land one by one, as they are made.
    if (transaction_ || !backend_.hasTransactions()) {
        work();
        return true;
    }
    const bool begun = backend_.begin();
    // When the store is busy and the caller asked for Later, nothing runs and false tells it to
    // try again.
    if (!begun && ifBusy == IfBusy::Later)
        return false;
    transaction_.emplace();
    refusal_.reset();
    if (!begun) {
        // Held by another program: the changes wait as refused ones do, without
        // a word, and land at the next change the store takes.
        refusal_ = QString();
    } else {
        // What waits lands first, in the same transaction: the order is kept.
        for (const Change &pending : std::as_const(pending_)) {
            QString error;
            if (!apply(pending, &error)) {
                refusal_ = error;
                break;
            }
        }
    }
    work();
    // transaction_ is cleared before commit, so any change made from here on is handled outside
    // it.
    const QList<Change> changes = std::move(*transaction_);
    transaction_.reset();
    // A commit with nothing refused means the waiting changes landed too, so they are dropped and
    // the next failure will be reported again.
    if (!refusal_ && backend_.commit()) {
        pending_.clear();
        failureReported_ = false;
        return true;
    }
    // The store was never begun, so there is nothing to roll back. Every change was already kept
    // by make() because refusal_ was set.
    if (!begun)
        return true;
    backend_.rollback();
    // After the rollback, the transaction's changes wait behind the earlier ones, and the failure
    // is reported under the name of the first.
    for (const Change &change : changes)
        keep(change);
    if (!changes.isEmpty())
        reportFailure(shownName(changes.first().name), refusal_.value_or(QStringLiteral("transaction refusée")));
    return true;
}

bool SettingsStore::apply(const Change &change, QString *error)
{
    const std::string key = change.name.key.toStdString();
    std::string reason;
    bool done = false;
    if (change.text)
        done = backend_.write(change.name.root, key, change.name.value.toStdString(), change.text->toStdString(),
                              &reason);
    else if (change.name.namesKey)
        done = backend_.removeKey(change.name.root, key, &reason);
    else
        done = backend_.removeValue(change.name.root, key, change.name.value.toStdString(), &reason);
    if (!done)
        *error = QString::fromStdString(reason);
    return done;
}

void SettingsStore::keep(const Change &change)
{
    // Dropping what the new change settles keeps pending_ in the order changes were made, with one
    // entry for each value.
    pending_.removeIf([&](const Change &earlier) { return settles(change, earlier); });
    pending_.append(change);
}

bool SettingsStore::make(const Change &change)
{
    if (transaction_) {
        transaction_->append(change);
        QString error;
        // Once a change in the transaction is refused, later ones are not applied, and each is
        // kept instead.
        if (!refusal_ && !apply(change, &error))
            refusal_ = error;
        // Reads inside the transaction see what was refused in it.
        if (refusal_)
            keep(change);
        return !refusal_;
    }
    // While changes wait, a new one joins the queue behind them and the queue is flushed, so the
    // store never receives them out of order.
    if (!pending_.isEmpty()) {
        keep(change);
        return flush();
    }
    QString error;
    if (!apply(change, &error)) {
        keep(change);
        reportFailure(shownName(change.name), error);
        return false;
    }
    // A success clears the reported flag, so the next failure is told again.
    failureReported_ = false;
    return true;
}

bool SettingsStore::flush()
{
    // Inside a transaction nothing is flushed. The call only tells whether the queue is empty.
    if (pending_.isEmpty() || transaction_)
        return pending_.isEmpty();
    if (!backend_.hasTransactions()) {
        // Without transactions, the changes land one by one from the oldest. The first failure
        // stops the flush and leaves it and the changes after it waiting.
        while (!pending_.isEmpty()) {
            QString error;
            const Change &first = pending_.first();
            if (!apply(first, &error)) {
                reportFailure(shownName(first.name), error);
                return false;
            }
            pending_.removeFirst();
        }
        failureReported_ = false;
        return true;
    }
    // The changes kept land together, in one transaction of their own.
    return atomically([] {}, IfBusy::Later) && pending_.isEmpty();
}

bool SettingsStore::write(int hkey, const QString &path, const QString &text, int typeOfReg)
{
    // A type above 3 is ignored and counted as written; the cast to unsigned makes -1 large, so a
    // negative type is ignored too.
    if (static_cast<unsigned>(typeOfReg) > 3)
        return true;
    const QString fullName = rootPrefix(hkey) + path;
    const auto name = RegistryName::parse(fullName);
    if (!name) {
        reportFailure(fullName, QStringLiteral("chemin sans racine"));
        return false;
    }
    return make({*name, text});
}

void SettingsStore::remove(int hkey, const QString &path)
{
    const auto name = RegistryName::parse(rootPrefix(hkey) + path);
    // The root itself is never deleted.
    if (!name || (name->namesKey && name->key.isEmpty()))
        return;
    make({*name, std::nullopt});
}

void SettingsStore::reportFailure(const QString &fullName, const QString &reason)
{
    // Only the first failure of a run is told, until a success clears the flag. Without a callback
    // nothing is told and the flag stays unset.
    if (failureReported_ || !onFailure_)
        return;
    failureReported_ = true;
    const QString key = QStringLiteral("StoreNotSaved");
    const QString builtIn = QStringLiteral("Les réglages n'ont pas pu être enregistrés (%1 : %2). Le compteur garde "
                                           "les valeurs en mémoire et les enregistrera plus tard.");
    // messageText_, when set, may replace the built-in text looked up by key, and %1 and %2 are
    // then filled with the name and the reason.
    onFailure_((messageText_ ? messageText_(key, builtIn) : builtIn).arg(fullName, reason));
}
