// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RegistryName.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class StoreBackend;

// The settings store as the rest of the program sees it: text values read with a
// fallback, written and deleted by full path below a root number.
//
// A write or a deletion the backend refuses (read-only file, no permission, disk
// full) is never lost: it is kept in memory, reads see it, and everything kept
// is made again, in the order it was asked for and as one transaction, before
// the next change (or at flush()). The failure is reported once, through the
// handler, until the store takes changes again.
class SettingsStore {
public:
    static constexpr int LocalMachine = 2;
    static inline const QString ErrorText = QStringLiteral("Erreur");

    using FailureHandler = std::function<void(const QString &message)>;

    explicit SettingsStore(StoreBackend &backend);

    // The prefix of a root number ("HKLM\" for 2); empty for an unknown root.
    static QString rootPrefix(int hkey);

    // The text of a value, or the fallback when the value is missing or the name
    // has no root. An existing empty value gives empty text.
    QString value(int hkey, const QString &path, const QString &fallback = ErrorText) const;

    // A value read for a caller that must tell a missing value (which may be
    // repaired) from one the store could not give (which must be left alone).
    struct Reading {
        enum Status { Found, Missing, Unreadable } status = Missing;
        QString text;
    };
    Reading read(int hkey, const QString &path) const;

    // Every value of a key and of its subkeys, read at once, for a caller that
    // reads many of them: one look-up in the backend instead of one per value.
    // It reads as the store did when it was taken. Reads outside the key go to
    // the store, and so do reads of values a copy cut short (a busy store) lacks.
    class KeyCopy {
    public:
        QString value(int hkey, const QString &path, const QString &fallback = ErrorText) const;

    private:
        friend class SettingsStore;
        KeyCopy(const SettingsStore &store, int root, QString foldedKey);
        bool holds(const RegistryName &name) const;

        const SettingsStore &store_;
        int root_;
        QString foldedKey_;
        // Texts by the names pendingKey() gives.
        QHash<QString, QString> values_;
        // Whether values_ holds every value the key held.
        bool complete_ = false;
    };
    KeyCopy copyOfKey(int hkey, const QString &key) const;

    // Runs `work` so that its writes and deletions reach the store together or
    // not at all (a kill part-way leaves the store as it was before). When the
    // store refuses any of them, all of them are kept in memory, to land
    // together later with the others kept. When a store with transactions cannot
    // start one (another program holds it past the patience), `ifBusy` says
    // whether the changes are kept in memory all the same, or not made at all
    // (false is returned, and the caller tries again later).
    enum class IfBusy { Kept, Later };
    bool atomically(const std::function<void()> &work, IfBusy ifBusy = IfBusy::Kept);
    // Whether atomically() is all or nothing; without it changes land one by
    // one, and callers order them so that a repeat is harmless.
    bool hasTransactions() const;

    // Writes a text value, creating every missing key. A type number outside
    // 0..3 writes nothing and returns true; a name without a root, or a refused
    // write, returns false (and is reported).
    bool write(int hkey, const QString &path, const QString &text, int typeOfReg = 0);

    // Deletes a value, or with a trailing "\" the key with all it holds. A name
    // without a root deletes nothing; a refused deletion is kept and reported
    // as a refused write is.
    void remove(int hkey, const QString &path);

    // Makes the changes kept in memory, if any, in one transaction. True when
    // none is left waiting.
    bool flush();

    void setFailureHandler(FailureHandler handler) { onFailure_ = std::move(handler); }
    // Where the report's text comes from: given its key and built-in (French)
    // text, the text in the user's language.
    using MessageText = std::function<QString(const QString &key, const QString &builtIn)>;
    void setMessageText(MessageText text) { messageText_ = std::move(text); }

    // A number that changes whenever another program changes the store;
    // nothing when the store cannot tell.
    std::optional<qint64> changeCount() const;

    // Changes still waiting for the store to take them.
    int pendingChanges() const { return pending_.size(); }

private:
    // A change to the store: a write, or a deletion (no text) of a value or,
    // when the name names a key, of the key with all it holds.
    struct Change {
        RegistryName name;
        std::optional<QString> text;
    };
    static QString pendingKey(const RegistryName &name);
    // Whether a later change sets or deletes what `earlier` changed (which then
    // need not be made).
    static bool settles(const Change &later, const Change &earlier);
    // Asks the backend for one change; false, with the reason, when refused.
    bool apply(const Change &change, QString *error);
    // Makes a change after those kept, or keeps it with them when refused.
    bool make(const Change &change);
    // Keeps a change for later, dropping the kept ones it settles.
    void keep(const Change &change);
    // The last kept change that decides what `name` reads, if any.
    const Change *pendingFor(const RegistryName &name) const;
    void reportFailure(const QString &fullName, const QString &reason);

    StoreBackend &backend_;
    // Refused changes, in the order they were asked for.
    QList<Change> pending_;
    // The changes of the transaction under way, and whether one was refused
    // (with the first reason given).
    std::optional<QList<Change>> transaction_;
    std::optional<QString> refusal_;
    FailureHandler onFailure_;
    MessageText messageText_;
    bool failureReported_ = false;
};
