// SPDX-License-Identifier: GPL-3.0-or-later
#include "SqliteStoreBackend.h"

#include "system/DataFile.h"
#include "NameFolding.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>
#include <QUrl>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <utility>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace {

constexpr int kReadAttempts = 5;
constexpr int kReadRetryPauseMs = 20;
// Keys are rows of their own (so that an empty key exists), identified by their
// folded path; values belong to a key by that folded path. The displayed
// spellings are those of the first write.
constexpr const char *kSchema = R"sql(
CREATE TABLE IF NOT EXISTS keys(
    root INTEGER NOT NULL,
    folded TEXT NOT NULL,
    path TEXT NOT NULL,
    PRIMARY KEY(root, folded)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS vals(
    root INTEGER NOT NULL,
    key TEXT NOT NULL,
    folded TEXT NOT NULL,
    name TEXT NOT NULL,
    text TEXT NOT NULL,
    PRIMARY KEY(root, key, folded)) WITHOUT ROWID;
)sql";

std::string fold(const std::string &utf8)
{
    return foldName(QString::fromStdString(utf8)).toStdString();
}

// The range of folded paths strictly below a key: "k\" <= path < "k]", since
// "]" follows "\" in byte order. Below the root, every non-empty path.
std::pair<std::string, std::string> subkeyRange(const std::string &foldedKey)
{
    if (foldedKey.empty())
        return {std::string("\x01", 1), std::string("\xff", 1)};
    return {foldedKey + '\\', foldedKey + ']'};
}

// A step's result as a read judges it: a row, the end, or else the connection's
// extended error code, read while the statement still stands (a statement that
// could not be prepared steps to a bare SQLITE_ERROR).
int outcomeOf(sqlite3 *db, int rc)
{
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? rc : sqlite3_extended_errcode(db);
}

// The busy handler waits for most locks, for as long as the store's patience,
// but not for every one (a WAL being recovered by another connection, a
// snapshot gone): a read that meets one of those is run again from its start,
// a few times. `read` gives its outcome (outcomeOf).
template <typename Read>
int readAgainWhileBusy(Read read)
{
    int rc = SQLITE_ERROR;
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        if (attempt > 0)
            sqlite3_sleep(kReadRetryPauseMs);
        rc = read();
        const int primary = rc & 0xff;
        if ((primary != SQLITE_BUSY && primary != SQLITE_LOCKED) || rc == SQLITE_BUSY)
            break;
    }
    return rc;
}

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// One use of a prepared statement, left ready for the next use.
class Statement {
public:
    explicit Statement(sqlite3_stmt *stmt)
        : stmt_(stmt)
    {
    }
    ~Statement()
    {
        if (stmt_) {
            sqlite3_reset(stmt_);
            sqlite3_clear_bindings(stmt_);
        }
    }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    Statement &bind(int index, int value)
    {
        sqlite3_bind_int(stmt_, index, value);
        return *this;
    }
    Statement &bind(int index, const std::string &text)
    {
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    int step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    std::string text(int column) const
    {
        const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, column));
        return data ? std::string(data, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }
    int integer(int column) const { return sqlite3_column_int(stmt_, column); }
    sqlite3_stmt *handle() const { return stmt_; }

private:
    sqlite3_stmt *stmt_ = nullptr;
};

// Roots 0 to 4, as the registry has them; any other number names nothing.
bool isRoot(int root)
{
    return root >= 0 && root <= 4;
}

// The store's name with its folder's links resolved: the store itself, its
// journals and its lock are then opened only when none of them is a link (a
// member of the group could plant one in a shared folder to make this meter
// write into a file of theirs), while a data folder reached through a link
// still works.
QByteArray realStoreName(const QString &path)
{
    const QFileInfo info(path);
    const QString folder = info.absoluteDir().canonicalPath();
    return QFile::encodeName(folder.isEmpty() ? path : folder + QLatin1Char('/') + info.fileName());
}

// Why the store did not open; SQLite refuses links among the store's files
// without saying which, so the link is named here.
QString openError(const QString &path, const QString &reason)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"}) {
        const QString file = path + QLatin1String(suffix);
        if (QFileInfo(file).isSymLink())
            return QStringLiteral("%1 est un lien symbolique : la base de réglages n'est pas ouverte au travers "
                                  "d'un lien")
                .arg(file);
    }
    return QStringLiteral("%1: %2").arg(path, reason);
}

bool isNotADatabase(int code)
{
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

// SQLite makes a new database file 0644 whatever the umask. A new store takes the
// permissions any other new file of the data folder gets (in a folder shared by
// a group, the group's to write too); SQLite gives its -wal and -shm files the
// store's permissions. False (errno set) when the file refuses them.
bool givePermissionsOfNewFile(const QByteArray &file)
{
#ifdef Q_OS_UNIX
    // Never through a link that took the new file's place.
    return ::fchmodat(AT_FDCWD, file.constData(), datafile::newFileMode(file.constData()), AT_SYMLINK_NOFOLLOW) == 0;
#else
    Q_UNUSED(file);
    return true;
#endif
}

// A store holds a few hundred short values in a handful of pages, and SQLite
// would set aside twenty pages for each connection at its first read: pages are
// taken as they are needed instead. This must come before SQLite starts; in a
// process that started it already it changes nothing.
void takeCachePagesAsNeeded()
{
    static const bool configured = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0) == SQLITE_OK;
    Q_UNUSED(configured);
}

// SQLite opens the store, its write-ahead log and its shared memory with O_CREAT
// even when they exist; in a shared sticky folder that open is refused to every
// member but the file's maker, and the store would fall back to read-only. Its
// files are opened as the folder's other files are, once for the process and
// before any connection.
void openStoreFilesAsSharedFiles()
{
#ifdef Q_OS_UNIX
    static const bool installed = [] {
        sqlite3_vfs *vfs = sqlite3_vfs_find(nullptr);
        return vfs && vfs->iVersion >= 3 && vfs->xSetSystemCall
            && vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&datafile::openShared))
            == SQLITE_OK;
    }();
    Q_UNUSED(installed);
#endif
}

// Sets a damaged store aside under "<file>.corrupt-<date>-<time>-<random>",
// with the write-ahead log and shared memory that belong to it. The name holds
// a part nobody can guess, and is taken only when free: in a shared folder
// another member could have planted links at every name they could predict.
// Nothing is ever copied. Returns false, with *error, when the store stays
// where it is.
bool setAside(const QString &path, QString *aside, QString *error)
{
    const QString stem =
        path + QStringLiteral(".corrupt-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    bool moved = false;
    for (int attempt = 0; attempt < 4 && !moved; ++attempt) {
        *aside = stem + QLatin1Char('-')
            + QString::number(QRandomGenerator::system()->generate64(), 36).rightJustified(13, QLatin1Char('0'));
        moved = datafile::renameWithoutReplacing(path, *aside);
        if (!moved && errno != EEXIST)
            break;
    }
    if (!moved) {
        const int cause = errno;
        const QString reason = QString::fromLocal8Bit(std::strerror(cause));
        const QString owner = datafile::ownerOf(path);
        *error = cause == EPERM || cause == EACCES
            ? QStringLiteral("%1 n'est pas une base de réglages valide et appartient à %2 : Dialmeter ne peut pas "
                             "la mettre de côté dans ce dossier partagé (%3). Il faut que %2 ou un administrateur "
                             "la déplace ; rien n'a été modifié.")
                  .arg(path, owner, reason)
            : QStringLiteral("%1 n'est pas une base de réglages valide et n'a pas pu être mise de côté (%2) ; rien "
                             "n'a été modifié.")
                  .arg(path, reason);
        return false;
    }
    // The journal files belong to the damaged database, not to the fresh one,
    // which must never start from them.
    for (const char *suffix : {"-wal", "-shm"}) {
        const QString companion = path + QLatin1String(suffix);
        if (!QFileInfo::exists(companion) && !QFileInfo(companion).isSymLink())
            continue;
        if (!datafile::renameWithoutReplacing(companion, *aside + QLatin1String(suffix))) {
            const QString reason = QString::fromLocal8Bit(std::strerror(errno));
            *error = QStringLiteral("%1 était endommagé et a été conservé sous le nom %2, mais %3 n'a pas pu être "
                                    "mis de côté (%4, fichier de %5). Il faut que %5 ou un administrateur le "
                                    "déplace.")
                         .arg(path, *aside, companion, reason, datafile::ownerOf(companion));
            return false;
        }
    }
    return true;
}

} // namespace

SqliteStoreBackend::~SqliteStoreBackend()
{
    close();
}

sqlite3_stmt *SqliteStoreBackend::prepared(const char *sql)
{
    sqlite3_stmt *&stmt = statements_[sql];
    if (!stmt)
        sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    return stmt;
}

void SqliteStoreBackend::close()
{
    for (const auto &[sql, stmt] : statements_)
        sqlite3_finalize(stmt);
    statements_.clear();
    if (db_)
        sqlite3_close_v2(db_);
    db_ = nullptr;
}

SqliteStoreBackend::OpenResult SqliteStoreBackend::checkIdentity(const QString &path, bool *unstamped,
                                                                 QString *error)
{
    quint32 application = 0;
    quint32 version = 0;
    const int rc = readAgainWhileBusy([&] {
        Statement header(prepared("SELECT application_id, user_version FROM pragma_application_id, pragma_user_version"));
        const int step = header.step();
        if (step == SQLITE_ROW) {
            application = static_cast<quint32>(header.integer(0));
            version = static_cast<quint32>(header.integer(1));
        }
        return outcomeOf(db_, step);
    });
    if (rc != SQLITE_ROW)
        return isNotADatabase(rc & 0xff) ? OpenResult::NotADatabase : OpenResult::Failed;
    // Stores made before they carried an id and a version have neither, and
    // are of the first layout. A file with a version but no id, or with
    // another id, is some other program's.
    const bool ours = application == quint32(ApplicationId) || (application == 0 && version == 0);
    if (!ours) {
        *error = QStringLiteral("%1 n'est pas une base de réglages de Dialmeter : c'est la base d'un autre programme "
                                "(identifiant d'application 0x%2, version %3). Elle n'est pas ouverte et rien n'a été "
                                "modifié ; il faut la déplacer pour que Dialmeter crée ses réglages.")
                     .arg(path)
                     .arg(application, 8, 16, QLatin1Char('0'))
                     .arg(version);
        return OpenResult::Refused;
    }
    if (version > quint32(SchemaVersion)) {
        *error = QStringLiteral("%1 est une base de réglages de version %2, écrite par une version plus récente de "
                                "Dialmeter (celle-ci connaît la version %3) : elle n'est pas ouverte et rien n'a été "
                                "modifié. Il faut utiliser la version plus récente de Dialmeter.")
                     .arg(path)
                     .arg(version)
                     .arg(SchemaVersion);
        return OpenResult::Refused;
    }
    *unstamped = application == 0 || version == 0;
    return OpenResult::Ok;
}

SqliteStoreBackend::OpenResult SqliteStoreBackend::stampIdentity(const QString &path, QString *error)
{
    if (!exec("BEGIN IMMEDIATE"))
        return OpenResult::Ok;
    // Read again under the write lock: another program may have stamped the
    // file since it was opened.
    bool unstamped = false;
    const OpenResult identity = checkIdentity(path, &unstamped, error);
    static const std::string stamp = "PRAGMA application_id = " + std::to_string(ApplicationId)
        + "; PRAGMA user_version = " + std::to_string(SchemaVersion);
    const bool stamped = identity == OpenResult::Ok && (!unstamped || exec(stamp.c_str()));
    exec(stamped ? "COMMIT" : "ROLLBACK");
    return identity == OpenResult::Refused ? OpenResult::Refused : OpenResult::Ok;
}

bool SqliteStoreBackend::exec(const char *sql, std::string *error)
{
    char *message = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK && error)
        *error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

SqliteStoreBackend::OpenResult SqliteStoreBackend::tryOpen(const QString &path, QString *error)
{
    close();
    takeCachePagesAsNeeded();
    openStoreFilesAsSharedFiles();
    const QByteArray file = realStoreName(path);
    const bool isNew = !QFileInfo::exists(path) && !QFileInfo(path).isSymLink();
    int rc = sqlite3_open_v2(file.constData(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) {
        *error = openError(path, QString::fromUtf8(sqlite3_errstr(rc)));
        close();
        return OpenResult::Failed;
    }
    // A new store that cannot take its permissions (a link put in its place) is
    // not used: the members of a shared folder could not write it.
    if (isNew && !givePermissionsOfNewFile(file)) {
        *error = openError(path, QString::fromLocal8Bit(std::strerror(errno)));
        close();
        return OpenResult::Failed;
    }
    sqlite3_busy_timeout(db_, patienceMs_);

    // The first statements read the file header and its pages: a file that is
    // not a database fails here. A read-only file still opens (writes are then
    // refused one by one), so only "not a database" is treated as corruption.
    // What the file says it is comes first, before anything (its journal mode
    // included) is written to it.
    bool unstamped = false;
    const OpenResult identity = checkIdentity(path, &unstamped, error);
    if (identity == OpenResult::NotADatabase)
        return identity;
    if (identity != OpenResult::Ok) {
        if (identity == OpenResult::Failed)
            *error = openError(path, QString::fromUtf8(sqlite3_errmsg(db_)));
        close();
        return identity;
    }
    std::string message;
    rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (isNotADatabase(rc) || isNotADatabase(sqlite3_errcode(db_)))
        return OpenResult::NotADatabase;
    {
        Statement check(prepared("PRAGMA quick_check"));
        const int step = check.step();
        if (isNotADatabase(sqlite3_errcode(db_)) || (step == SQLITE_ROW && check.text(0) != "ok"))
            return OpenResult::NotADatabase;
    }
    exec("PRAGMA synchronous=FULL");
    if (!exec(kSchema, &message) && sqlite3_errcode(db_) != SQLITE_READONLY) {
        if (isNotADatabase(sqlite3_errcode(db_)))
            return OpenResult::NotADatabase;
        *error = openError(path, QString::fromStdString(message));
        close();
        return OpenResult::Failed;
    }
    if (unstamped && stampIdentity(path, error) == OpenResult::Refused) {
        close();
        return OpenResult::Refused;
    }
    return OpenResult::Ok;
}

bool SqliteStoreBackend::openReadOnly(const QString &path, QString *error)
{
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
        *error = QStringLiteral("%1: no such file").arg(path);
        return false;
    }
    // With no write-ahead log beside it, no connection has the store open and
    // the file holds every committed value: it is read as an unchanging file,
    // which creates no log or shared memory beside it. A log present (a running
    // meter's) is read through: the values its meter committed count.
    if (!QFileInfo::exists(path + QStringLiteral("-wal")))
        return openForReading(path, {"?immutable=1"}, error) == OpenResult::Ok;
    return openForReading(path, {"?mode=ro", "?immutable=1"}, error) == OpenResult::Ok;
}

SqliteStoreBackend::OpenResult SqliteStoreBackend::openForReading(const QString &path,
                                                                  std::initializer_list<const char *> modes,
                                                                  QString *error)
{
    takeCachePagesAsNeeded();
    openStoreFilesAsSharedFiles();
    QString reason;
    for (const char *mode : modes) {
        close();
        const QByteArray uri = QUrl::fromLocalFile(QFile::decodeName(realStoreName(path))).toEncoded() + mode;
        const int rc = sqlite3_open_v2(uri.constData(), &db_,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
        if (rc == SQLITE_OK) {
            // A meter's checkpoint holds the store briefly: readers wait for it.
            sqlite3_busy_timeout(db_, patienceMs_);
            bool unstamped = false;
            QString refusal;
            const OpenResult identity = checkIdentity(path, &unstamped, &refusal);
            if (identity == OpenResult::Refused) {
                close();
                *error = refusal;
                return identity;
            }
            std::string message;
            if (identity == OpenResult::Ok && exec("SELECT count(*) FROM vals", &message))
                return OpenResult::Ok;
            if (reason.isEmpty())
                reason = identity == OpenResult::Ok ? QString::fromStdString(message)
                                                    : QString::fromUtf8(sqlite3_errmsg(db_));
        } else if (reason.isEmpty()) {
            reason = QString::fromUtf8(sqlite3_errstr(rc));
        }
    }
    close();
    *error = openError(path, reason);
    return OpenResult::Failed;
}

bool SqliteStoreBackend::open(const QString &path, QString *notice, QString *error)
{
    switch (tryOpen(path, error)) {
    case OpenResult::Ok:
        return true;
    case OpenResult::Failed:
        // A store that cannot be opened for writing (a full disk, no room for its
        // journal) is still read; the meter's writes are then refused one by one,
        // kept in memory and reported. Read-only first; then, when even that
        // needs room the disk has not (the shared-memory file of the journal),
        // as an unchanging file: what the last checkpoint wrote. A file found
        // to be one to leave alone is refused with that reason.
        {
            QString refusal;
            const OpenResult reading = openForReading(path, {"?mode=ro", "?immutable=1"}, &refusal);
            if (reading == OpenResult::Refused)
                *error = refusal;
            if (reading != OpenResult::Ok)
                return false;
        }
        readOnlyPath_ = path;
        lastReopenMs_ = nowMs();
        if (notice) {
            *notice = QStringLiteral("Les réglages ne peuvent qu'être lus (%1). Le compteur continue avec les "
                                     "valeurs en mémoire.")
                          .arg(*error);
        }
        error->clear();
        return true;
    case OpenResult::Refused:
        return false;
    case OpenResult::NotADatabase:
        break;
    }
    close();
    QString aside;
    if (!setAside(path, &aside, error))
        return false;
    if (notice) {
        *notice = QStringLiteral("Le fichier de réglages %1 était endommagé. Il a été conservé sous le nom %2 "
                                 "et de nouveaux réglages ont été créés.")
                      .arg(path, aside);
    }
    return tryOpen(path, error) == OpenResult::Ok;
}

std::optional<std::string> SqliteStoreBackend::read(int root, const std::string &key, const std::string &name)
{
    Lookup found = lookup(root, key, name);
    if (found.status != ReadStatus::Found)
        return std::nullopt;
    return std::move(found.text);
}

StoreBackend::Lookup SqliteStoreBackend::lookup(int root, const std::string &key, const std::string &name)
{
    if (!isRoot(root))
        return {};
    if (!db_)
        return {ReadStatus::Failed, {}};
    std::string text;
    const int rc = readUnlessLocked([&] {
        Statement select(prepared("SELECT text FROM vals WHERE root = ?1 AND key = ?2 AND folded = ?3"));
        select.bind(1, root).bind(2, fold(key)).bind(3, fold(name));
        const int step = select.step();
        if (step == SQLITE_ROW)
            text = select.text(0);
        return outcomeOf(db_, step);
    });
    if (rc == SQLITE_ROW)
        return {ReadStatus::Found, std::move(text)};
    if (rc == SQLITE_DONE)
        return {};
    return {ReadStatus::Failed, {}};
}

template <typename Read>
int SqliteStoreBackend::readUnlessLocked(Read read)
{
    if (nowMs() < readsFailUntilMs_)
        return SQLITE_BUSY;
    const int rc = readAgainWhileBusy(read);
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        readsFailUntilMs_ = nowMs() + quietMs_;
    return rc;
}

void SqliteStoreBackend::reopenForWriting()
{
    if (readOnlyPath_.isEmpty() || inTransaction_ || nowMs() - lastReopenMs_ < quietMs_)
        return;
    lastReopenMs_ = nowMs();
    sqlite3 *reading = std::exchange(db_, nullptr);
    auto readingStatements = std::exchange(statements_, {});
    QString error;
    if (tryOpen(readOnlyPath_, &error) == OpenResult::Ok) {
        readOnlyPath_.clear();
        for (const auto &[sql, stmt] : readingStatements)
            sqlite3_finalize(stmt);
        sqlite3_close_v2(reading);
        return;
    }
    close();
    db_ = reading;
    statements_ = std::move(readingStatements);
}

bool SqliteStoreBackend::beginWriting(std::string *error)
{
    // A store another program held a moment ago is not waited for again at
    // once: a window making many changes then waits once, not once for each.
    if (nowMs() < writesFailUntilMs_) {
        if (error)
            *error = sqlite3_errstr(SQLITE_BUSY);
        return false;
    }
    if (exec("BEGIN IMMEDIATE", error))
        return true;
    if ((sqlite3_extended_errcode(db_) & 0xff) == SQLITE_BUSY)
        writesFailUntilMs_ = nowMs() + quietMs_;
    return false;
}

bool SqliteStoreBackend::begin()
{
    reopenForWriting();
    if (!db_ || inTransaction_)
        return false;
    inTransaction_ = beginWriting(nullptr);
    return inTransaction_;
}

bool SqliteStoreBackend::commit()
{
    if (!inTransaction_)
        return false;
    inTransaction_ = false;
    if (exec("COMMIT"))
        return true;
    exec("ROLLBACK");
    return false;
}

void SqliteStoreBackend::rollback()
{
    if (inTransaction_)
        exec("ROLLBACK");
    inTransaction_ = false;
}

bool SqliteStoreBackend::beginChange(std::string *error)
{
    if (inTransaction_)
        return true;
    reopenForWriting();
    return beginWriting(error);
}

bool SqliteStoreBackend::commitChange(std::string *error)
{
    return inTransaction_ || exec("COMMIT", error);
}

bool SqliteStoreBackend::write(int root, const std::string &key, const std::string &name, const std::string &text,
                               std::string *error)
{
    if (!db_ || !isRoot(root))
        return refused(error, root);
    if (!beginChange(error))
        return false;

    bool ok = true;
    // Every key on the path, from the root down, is created when missing.
    std::string path;
    size_t from = 0;
    while (ok && !key.empty()) {
        const size_t slash = key.find('\\', from);
        path = key.substr(0, slash);
        Statement insertKey(prepared("INSERT OR IGNORE INTO keys(root, folded, path) VALUES(?1, ?2, ?3)"));
        insertKey.bind(1, root).bind(2, fold(path)).bind(3, path);
        ok = insertKey.step() == SQLITE_DONE;
        if (slash == std::string::npos)
            break;
        from = slash + 1;
    }
    if (ok) {
        Statement upsert(prepared("INSERT INTO vals(root, key, folded, name, text) VALUES(?1, ?2, ?3, ?4, ?5) "
                              "ON CONFLICT(root, key, folded) DO UPDATE SET text = excluded.text"));
        upsert.bind(1, root).bind(2, fold(key)).bind(3, fold(name)).bind(4, name).bind(5, text);
        ok = upsert.step() == SQLITE_DONE;
    }
    return endChange(ok, error);
}

bool SqliteStoreBackend::removeValue(int root, const std::string &key, const std::string &name, std::string *error)
{
    if (!db_ || !isRoot(root))
        return refused(error, root);
    if (!beginChange(error))
        return false;
    Statement remove(prepared("DELETE FROM vals WHERE root = ?1 AND key = ?2 AND folded = ?3"));
    remove.bind(1, root).bind(2, fold(key)).bind(3, fold(name));
    return endChange(remove.step() == SQLITE_DONE, error);
}

bool SqliteStoreBackend::removeKey(int root, const std::string &key, std::string *error)
{
    // The root itself cannot be deleted.
    if (!db_ || !isRoot(root) || key.empty())
        return refused(error, root);
    if (!beginChange(error))
        return false;
    const std::string folded = fold(key);
    const auto [from, to] = subkeyRange(folded);
    bool ok = true;
    for (const char *sql : {"DELETE FROM vals WHERE root = ?1 AND (key = ?2 OR (key >= ?3 AND key < ?4))",
                            "DELETE FROM keys WHERE root = ?1 AND (folded = ?2 OR (folded >= ?3 AND folded < ?4))"}) {
        Statement remove(prepared(sql));
        remove.bind(1, root).bind(2, folded).bind(3, from).bind(4, to);
        ok = ok && remove.step() == SQLITE_DONE;
    }
    return endChange(ok, error);
}

bool SqliteStoreBackend::refused(std::string *error, int root) const
{
    if (error)
        *error = !db_ ? "the store is not open" : isRoot(root) ? "the root itself cannot be deleted" : "no root " + std::to_string(root);
    return false;
}

bool SqliteStoreBackend::endChange(bool ok, std::string *error)
{
    if (ok)
        ok = commitChange(error);
    else if (error)
        *error = sqlite3_errmsg(db_);
    if (!ok && !inTransaction_)
        exec("ROLLBACK");
    return ok;
}

bool SqliteStoreBackend::keyExists(int root, const std::string &key)
{
    if (!db_ || !isRoot(root))
        return false;
    if (key.empty())
        return true;
    Statement select(prepared("SELECT 1 FROM keys WHERE root = ?1 AND folded = ?2"));
    select.bind(1, root).bind(2, fold(key));
    return select.step() == SQLITE_ROW;
}

std::optional<long long> SqliteStoreBackend::changeCount()
{
    if (!db_)
        return std::nullopt;
    Statement version(prepared("PRAGMA data_version"));
    if (version.step() != SQLITE_ROW)
        return std::nullopt;
    return sqlite3_column_int64(version.handle(), 0);
}

std::vector<StoreBackend::Value> SqliteStoreBackend::list(int root, const std::string &key, bool *complete)
{
    std::vector<Value> values;
    if (complete)
        *complete = false;
    if (!db_ || !isRoot(root))
        return values;
    const std::string folded = fold(key);
    const auto below = subkeyRange(folded);
    const int rc = readUnlessLocked([&] {
        values.clear();
        Statement select(prepared("SELECT v.root, COALESCE(k.path, v.key), v.name, v.text FROM vals v "
                                  "LEFT JOIN keys k ON k.root = v.root AND k.folded = v.key "
                                  "WHERE v.root = ?1 AND (v.key = ?2 OR (v.key >= ?3 AND v.key < ?4)) "
                                  "ORDER BY v.key, v.folded"));
        select.bind(1, root).bind(2, folded).bind(3, below.first).bind(4, below.second);
        int step = SQLITE_ROW;
        while ((step = select.step()) == SQLITE_ROW)
            values.push_back({select.integer(0), select.text(1), select.text(2), select.text(3)});
        return outcomeOf(db_, step);
    });
    if (complete)
        *complete = rc == SQLITE_DONE;
    return values;
}
