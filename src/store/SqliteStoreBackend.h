// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "StoreBackend.h"

#include <QString>

#include <initializer_list>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

// The store as one SQLite database file. WAL journal and a busy timeout let the
// store tool read and write it while the meter runs; each write is its own
// transaction unless the caller groups several into one (begin/commit). A
// commit returns once the journal holds it on the disk (synchronous=FULL), so
// neither a crash nor a power cut loses a committed change, only the one under
// way.
class SqliteStoreBackend final : public StoreBackend {
public:
    // What a store file says it is, in its header: this program's id ("DlMt")
    // and the version of the layout this code reads and writes.
    static constexpr int ApplicationId = 0x446C4D74;
    static constexpr int SchemaVersion = 1;

    SqliteStoreBackend() = default;
    // How long a call waits for a lock another connection holds before it
    // gives up (the default suits a command; a window waits a moment only).
    // Set before open().
    void setPatience(int milliseconds) { patienceMs_ = milliseconds; }
    // How long a store found held is not waited for again, and how often one
    // opened for reading only is tried for writing.
    void setQuietPeriod(int milliseconds) { quietMs_ = milliseconds; }
    ~SqliteStoreBackend() override;
    SqliteStoreBackend(const SqliteStoreBackend &) = delete;
    SqliteStoreBackend &operator=(const SqliteStoreBackend &) = delete;

    // Opens (or creates) the database. A file that is not a valid database is
    // never overwritten: it is renamed to "<file>.corrupt-<yyyyMMdd-HHmmss>-<random
    // part>" (never copied, never over a file of that name) and a fresh store is
    // started, and *notice says so. Returns false, with *error, when no store at
    // all could be opened, or when the damaged one cannot be set aside (who owns
    // it, and that they or an administrator must move it). A store that could
    // only be opened for reading (busy, or a full disk) is opened for writing
    // again, when it can be, at a later change. A new store, and one made
    // before stores carried their id and version, is given them. A store of a
    // newer layout, and another program's database, are refused with *error
    // and left exactly as they are: never written, set aside or repaired.
    bool open(const QString &path, QString *notice, QString *error);
    // Opens an existing store for reading only: nothing is created, changed,
    // stamped or set aside, and a store whose write-ahead log a running meter
    // holds reads as that meter last committed it. Returns false, with *error,
    // when the file is missing, is not a store, is another program's database
    // or a store of a newer layout.
    bool openReadOnly(const QString &path, QString *error);

    std::optional<std::string> read(int root, const std::string &key, const std::string &name) override;
    // A read that meets a lock the busy handler does not wait for is made
    // again a few times before it counts as failed. After a read that failed,
    // the reads of the next moment fail at once: a window never waits on a
    // store held by someone else more than once a second.
    Lookup lookup(int root, const std::string &key, const std::string &name) override;
    bool hasTransactions() const override { return true; }
    bool begin() override;
    bool commit() override;
    void rollback() override;
    bool write(int root, const std::string &key, const std::string &name, const std::string &text,
               std::string *error) override;
    bool removeValue(int root, const std::string &key, const std::string &name, std::string *error) override;
    bool removeKey(int root, const std::string &key, std::string *error) override;
    bool keyExists(int root, const std::string &key) override;
    std::optional<long long> changeCount() override;
    std::vector<Value> list(int root, const std::string &key, bool *complete = nullptr) override;

private:
    // Refused: a file this code must leave alone (another program's, or a
    // newer layout).
    enum class OpenResult { Ok, NotADatabase, Failed, Refused };
    OpenResult tryOpen(const QString &path, QString *error);
    // Reads the id and layout version in the file's header. Ok, with
    // *unstamped when the file carries neither yet (new, or made before they
    // were written); Refused with *error; NotADatabase or Failed when the
    // header cannot be read (the connection's error says why).
    OpenResult checkIdentity(const QString &path, bool *unstamped, QString *error);
    // Gives a store that carries no id and version yet this code's, under the
    // write lock. A store that cannot be written now (read-only, held) is
    // given them at a later open; Refused, with *error, when another program
    // gave it theirs meanwhile.
    OpenResult stampIdentity(const QString &path, QString *error);
    // Opens for writing a store that could only be read, at most once a
    // second; the reading connection stays when it still cannot be.
    void reopenForWriting();
    // Runs a read (giving its outcome) unless the store failed one a moment
    // ago, and notes when it fails.
    template <typename Read>
    int readUnlessLocked(Read read);
    // Opens the store for reading with each of these URI parameters in turn,
    // until one gives a readable store; Refused, at once, for a file this code
    // must leave alone.
    OpenResult openForReading(const QString &path, std::initializer_list<const char *> modes, QString *error);
    void close();
    bool exec(const char *sql, std::string *error = nullptr);
    // Starts a transaction that writes, unless the store was found held by
    // another program a moment ago.
    bool beginWriting(std::string *error);
    // A change's own transaction, unless it is part of the caller's.
    bool beginChange(std::string *error = nullptr);
    bool commitChange(std::string *error = nullptr);
    // Ends a change begun with beginChange(): committed when `ok`, else undone
    // (unless it is part of the caller's transaction) with the reason in *error.
    bool endChange(bool ok, std::string *error);
    // A change refused before it began: no store, a root that names nothing, or
    // the root itself to delete.
    bool refused(std::string *error, int root) const;
    // The statement of that SQL text, prepared once per open database (the
    // meter reads the same few values every second).
    sqlite3_stmt *prepared(const char *sql);

    sqlite3 *db_ = nullptr;
    std::unordered_map<const char *, sqlite3_stmt *> statements_;
    bool inTransaction_ = false;
    int patienceMs_ = 5000;
    // The store opened for reading only, and when it was last tried for writing.
    QString readOnlyPath_;
    qint64 lastReopenMs_ = 0;
    // Until when reads, and writes, fail at once after one failed on a lock.
    qint64 readsFailUntilMs_ = 0;
    qint64 writesFailUntilMs_ = 0;
    qint64 quietMs_ = 1000;
};
