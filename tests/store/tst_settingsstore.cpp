// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestSupport.h"

#include "system/DataFile.h"
#include "system/DataFolder.h"
#include "support/StoreBackendRules.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QtEndian>

#include <sqlite3.h>

#include <sys/stat.h>

namespace {
constexpr int HKLM = SettingsStore::LocalMachine;
// Each of these paths ends with a backslash, so appending a name gives a value path. On its own, a
// path ending in a backslash names a key.
const QString kOptions = QStringLiteral("SOFTWARE\\Dialmeter\\Options\\");
const QString kVariables = QStringLiteral("SOFTWARE\\Dialmeter\\Variables\\");
const QString kReport = QStringLiteral("SOFTWARE\\Dialmeter\\Compte Rendu\\");

// Where a database file's header keeps its layout version and its program's id.
constexpr int kUserVersionOffset = 60;
// These are the SQLite file header's user_version and application_id fields, each four bytes
// stored big-endian.
constexpr int kApplicationIdOffset = 68;

// A file that can't be opened reads as an empty array, so comparing contents before and after
// still works when the file is gone.
QByteArray contentsOf(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

struct Identity {
    quint32 application;
    quint32 version;
    bool operator==(const Identity &other) const
    {
        return application == other.application && version == other.version;
    }
};

// The id and version a closed store's file carries.
Identity identityOf(const QString &file)
{
    // SQLite's header is 100 bytes. A shorter file returns 0xffffffff in both fields instead of
    // reading past the data.
    const QByteArray header = contentsOf(file);
    if (header.size() < 100)
        return {0xffffffff, 0xffffffff};
    return {qFromBigEndian<quint32>(header.constData() + kApplicationIdOffset),
            qFromBigEndian<quint32>(header.constData() + kUserVersionOffset)};
}

// A closed store holding Total = 12:34:56, its header then made to say `identity`.
bool makeStore(const QString &file, Identity identity)
{
    {
        // The backend is scoped so the database is closed before its header is patched below. The
        // write stores Total, which the later tests read back.
        SqliteStoreBackend maker;
        QString notice, error;
        if (!maker.open(file, &notice, &error)
            || !SettingsStore(maker).write(HKLM, kVariables + "Total", "12:34:56"))
            return false;
    }
    QFile out(file);
    if (!out.open(QIODevice::ReadWrite))
        return false;
    // The version is written at offset 60 and the application id at offset 68, each big-endian.
    // The function reports whether the second four-byte write completed.
    uchar field[4];
    qToBigEndian(identity.version, field);
    out.seek(kUserVersionOffset);
    out.write(reinterpret_cast<const char *>(field), 4);
    qToBigEndian(identity.application, field);
    out.seek(kApplicationIdOffset);
    return out.write(reinterpret_cast<const char *>(field), 4) == 4;
}

// kCurrent is the stamp a store opened for writing is expected to carry afterwards.
const Identity kCurrent{quint32(SqliteStoreBackend::ApplicationId), quint32(SqliteStoreBackend::SchemaVersion)};
} // namespace

// Q_DECLARE_METATYPE lets Identity be used as a QTest data column.
Q_DECLARE_METATYPE(Identity)

class TestSettingsStore : public QObject {
    Q_OBJECT
private slots:
    void emptyStoreGivesFallbackAndCreatesNothing();
    void writeCreatesEveryKeyOnThePath();
    void sameValue_data();
    void sameValue();
    void rootsWithoutPrefix_data();
    void rootsWithoutPrefix();
    void failureIsReportedInTheUserLanguage();
    void typesOutOfRangeWriteNothing_data();
    void typesOutOfRangeWriteNothing();
    void deleteKeyTakesItsValuesAndSubkeys();
    void deleteValueAndMissingThings();
    void valuesSurviveReopening();
    void refusedWriteIsKeptReportedOnceAndStoredLater();
    void changesMadeTogetherLandTogether();
    void refusedDeletionsWaitAndLandInOrder();
    void aStoreBusyAtTheStartIsWrittenOnceItIsFree();
    void aStepMadeWhileAnotherProgramHoldsTheStoreWaitsWhole();
    void onlyChangesMadeElsewhereCount();
    void anUnreadableValueIsNotAMissingOne();
    void aKeyCopyReadsAsTheStoreDid();
    void corruptFileIsSetAsideAndAFreshStoreStarts();
    void aStoreIsStampedWhenOpenedForWriting();
    void aStoreToLeaveAloneIsRefusedAndKept_data();
    void aStoreToLeaveAloneIsRefusedAndKept();
    void aReadOnlyOpenChangesNothing();
    void aReadOnlyOpenReadsWhatARunningMeterCommitted();
    void backendKeepsTheRulesEveryBackendKeeps();
    void newFilesInAGroupSharedFolderAreTheGroups_data();
    void newFilesInAGroupSharedFolderAreTheGroups();
};

void TestSettingsStore::emptyStoreGivesFallbackAndCreatesNothing()
{
    TempStore t;
    // A missing value reads as whatever fallback is passed, and reading never creates a key or a
    // value.
    QCOMPARE(t.store.value(HKLM, kOptions + "Top", "Erreur"), QStringLiteral("Erreur"));
    QCOMPARE(t.store.value(HKLM, kOptions + "Top", "autre"), QStringLiteral("autre"));
    QVERIFY(!t.backend.keyExists(HKLM, "SOFTWARE"));
    QVERIFY(t.backend.list(HKLM, "").empty());
}

void TestSettingsStore::writeCreatesEveryKeyOnThePath()
{
    TempStore t;
    // Type 0 is accepted; types 4 and -1 write nothing (see typesOutOfRangeWriteNothing).
    QVERIFY(t.store.write(HKLM, kVariables + "Total", "00:00:00", 0));
    // Writing one value creates every key on its path, down from the root.
    for (const char *key : {"SOFTWARE", "SOFTWARE\\Dialmeter", "SOFTWARE\\Dialmeter\\Variables"})
        QVERIFY2(t.backend.keyExists(HKLM, key), key);
    QCOMPARE(t.store.value(HKLM, kVariables + "Total"), QStringLiteral("00:00:00"));
    const auto values = t.backend.list(HKLM, "");
    QCOMPARE(values.size(), size_t(1));
    QCOMPARE(values.front().name, std::string("Total"));
}

void TestSettingsStore::sameValue_data()
{
    QTest::addColumn<int>("writeRoot");
    QTest::addColumn<QString>("writePath");
    QTest::addColumn<int>("readRoot");
    QTest::addColumn<QString>("readPath");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");

    // Value names are matched without regard to case. The rows below also match accented capitals,
    // full case folding (ß against SS) and a precomposed é against e plus a combining accent.
    QTest::addRow("value name in other case") << HKLM << kOptions + "indivisible" << HKLM << kOptions + "Indivisible"
                                              << "0" << true;
    QTest::addRow("accented names in capitals") << HKLM << kOptions + "Caché" << HKLM << "software\\DIALMETER\\options\\CACHÉ"
                                                << "True" << true;
    QTest::addRow("full folding") << HKLM << kOptions + "Straße" << HKLM << kOptions + "STRASSE" << "x" << true;
    QTest::addRow("decomposed accent") << HKLM << kOptions + "Cach\u00e9" << HKLM << kOptions + "Cache\u0301" << "y"
                                       << true;
    // A path ending in a backslash names the key's default value, whatever the case of the key
    // names.
    QTest::addRow("trailing backslash names the default value")
        << HKLM << kOptions << HKLM << "SOFTWARE\\Dialmeter\\OPTIONS\\" << "défaut" << true;
    // The default value is a separate thing from the named value "X", so reading "X" finds
    // nothing.
    QTest::addRow("default value is not a named value") << HKLM << kOptions << HKLM << kOptions + "X" << "défaut"
                                                        << false;
    // Stored text comes back exactly as written, including blanks, tabs, a newline and non-ASCII
    // characters.
    QTest::addRow("text kept letter for letter") << HKLM << kVariables + "Ünïcödé user" << HKLM
                                                 << kVariables + "Ünïcödé user" << "  12:34:56 \t«é»\n" << true;
    QTest::addRow("empty text is not missing") << HKLM << kOptions + "Forf" << HKLM << kOptions + "Forf" << "" << true;
    // The same path under root 1 and under HKLM are separate values.
    QTest::addRow("roots are separate trees") << 1 << kOptions + "Top" << HKLM << kOptions + "Top" << "1" << false;
    // Only case and canonical form are folded: "Cache" and "Caché" stay different names.
    QTest::addRow("other accent is another name") << HKLM << kOptions + "Cache" << HKLM << kOptions + "Caché" << "z"
                                                   << false;
}

void TestSettingsStore::sameValue()
{
    QFETCH(int, writeRoot);
    QFETCH(QString, writePath);
    QFETCH(int, readRoot);
    QFETCH(QString, readPath);
    QFETCH(QString, text);
    QFETCH(bool, found);

    TempStore t;
    QVERIFY(t.store.write(writeRoot, writePath, text));
    // "Erreur" is what value returns when nothing is found and no fallback is given.
    QCOMPARE(t.store.value(readRoot, readPath), found ? text : QStringLiteral("Erreur"));
}

void TestSettingsStore::rootsWithoutPrefix_data()
{
    QTest::addColumn<int>("root");
    QTest::addRow("5") << 5;
    QTest::addRow("-1") << -1;
}

void TestSettingsStore::rootsWithoutPrefix()
{
    QFETCH(int, root);
    TempStore t;
    QStringList reports;
    t.store.setFailureHandler([&](const QString &message) { reports << message; });
    QVERIFY(t.store.write(HKLM, kOptions + "Top", "1"));

    // Roots 5 and -1 have no prefix. Writing under them fails and is reported once, reading gives
    // "Erreur", and removing under them leaves HKLM's values alone.
    QCOMPARE(SettingsStore::rootPrefix(root), QString());
    QVERIFY(!t.store.write(root, kOptions + "Top", "0"));
    QCOMPARE(reports.size(), 1);
    QCOMPARE(t.store.value(root, kOptions + "Top"), QStringLiteral("Erreur"));
    t.store.remove(root, kOptions + "Top");
    t.store.remove(root, kOptions);
    QCOMPARE(t.store.value(HKLM, kOptions + "Top"), QStringLiteral("1"));
    // HKLM still holds only the one value written first.
    QCOMPARE(t.backend.list(HKLM, "").size(), size_t(1));
}

void TestSettingsStore::failureIsReportedInTheUserLanguage()
{
    TempStore t;
    QStringList reports;
    t.store.setFailureHandler([&](const QString &message) { reports << message; });
    // The message callback gets the message key and the built-in text, and returns the text to
    // use. Here StoreNotSaved is replaced, but only when the built-in text has a %2 slot.
    t.store.setMessageText([](const QString &key, const QString &builtIn) {
        return key == QLatin1String("StoreNotSaved") && builtIn.contains(QLatin1String("%2"))
            ? QStringLiteral("Not saved: %1 (%2)")
            : builtIn;
    });
    QVERIFY(!t.store.write(5, kOptions + "Top", "0"));
    // The store fills %1 with the full value path and %2 with the reason, so the reader sees the
    // path and why it wasn't saved.
    QCOMPARE(reports, QStringList{QStringLiteral("Not saved: %1Top (chemin sans racine)").arg(kOptions)});
}

void TestSettingsStore::typesOutOfRangeWriteNothing_data()
{
    QTest::addColumn<int>("type");
    QTest::addRow("4") << 4;
    QTest::addRow("-1") << -1;
}

void TestSettingsStore::typesOutOfRangeWriteNothing()
{
    QFETCH(int, type);
    TempStore t;
    QStringList reports;
    t.store.setFailureHandler([&](const QString &message) { reports << message; });
    // Unlike a root without a prefix, an out-of-range type writes nothing, creates no key and
    // reports nothing.
    t.store.write(HKLM, kOptions + "Top", "1", type);
    QCOMPARE(t.store.value(HKLM, kOptions + "Top"), QStringLiteral("Erreur"));
    QVERIFY(!t.backend.keyExists(HKLM, "SOFTWARE"));
    QVERIFY(reports.isEmpty());
    // Root 2 has a short prefix and root 4 a long one; root 5 (above) has none.
    QCOMPARE(SettingsStore::rootPrefix(2), QStringLiteral("HKLM\\"));
    QCOMPARE(SettingsStore::rootPrefix(4), QStringLiteral("HKEY_CURRENT_CONFIG\\"));
}

void TestSettingsStore::deleteKeyTakesItsValuesAndSubkeys()
{
    TempStore t;
    for (const QString &path : {kVariables + "Jour", kVariables + "Total", kVariables + "Sub\\Deep",
                                QStringLiteral("SOFTWARE\\Dialmeter\\Variables2\\Jour"), kOptions + "Raz"})
        QVERIFY(t.store.write(HKLM, path, "00:00:01"));

    // A path with a trailing backslash removes a key, matched without regard to case, together
    // with its values and every subkey.
    t.store.remove(HKLM, "software\\dialmeter\\VARIABLES\\");

    QCOMPARE(t.store.value(HKLM, kVariables + "Jour"), QStringLiteral("Erreur"));
    QCOMPARE(t.store.value(HKLM, kVariables + "Sub\\Deep"), QStringLiteral("Erreur"));
    QVERIFY(!t.backend.keyExists(HKLM, "SOFTWARE\\Dialmeter\\Variables"));
    QVERIFY(!t.backend.keyExists(HKLM, "SOFTWARE\\Dialmeter\\Variables\\Sub"));
    // A sibling whose name merely starts the same way stays.
    QCOMPARE(t.store.value(HKLM, "SOFTWARE\\Dialmeter\\Variables2\\Jour"), QStringLiteral("00:00:01"));
    QCOMPARE(t.store.value(HKLM, kOptions + "Raz"), QStringLiteral("00:00:01"));
}

void TestSettingsStore::deleteValueAndMissingThings()
{
    TempStore t;
    QVERIFY(t.store.write(HKLM, kOptions + "Raz", "1"));
    QVERIFY(t.store.write(HKLM, kOptions + "Top", "1"));
    // A value is removed through a name in another case. The removals after it name a missing
    // value, a missing key, the empty path and a bare backslash, and none of them changes
    // anything.
    t.store.remove(HKLM, kOptions + "RAZ");
    t.store.remove(HKLM, kOptions + "Missing");
    t.store.remove(HKLM, "SOFTWARE\\Nowhere\\");
    t.store.remove(HKLM, QString()); // the whole root is never deleted
    t.store.remove(HKLM, "\\");
    QCOMPARE(t.store.value(HKLM, kOptions + "Raz"), QStringLiteral("Erreur"));
    QCOMPARE(t.store.value(HKLM, kOptions + "Top"), QStringLiteral("1"));
    // The Options key and its other value Top survive the removal of Raz.
    QVERIFY(t.backend.keyExists(HKLM, "SOFTWARE\\Dialmeter\\Options"));
}

void TestSettingsStore::valuesSurviveReopening()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("registry.db");
    {
        // The scope closes the store, so the second open reads from the file itself. A clean
        // reopen gives no notice, and the lowercase name still finds Total.
        SqliteStoreBackend backend;
        QString notice, error;
        QVERIFY(backend.open(file, &notice, &error));
        SettingsStore store(backend);
        QVERIFY(store.write(HKLM, kVariables + "Total", "12:34:56"));
    }
    SqliteStoreBackend backend;
    QString notice, error;
    QVERIFY(backend.open(file, &notice, &error));
    QVERIFY(notice.isEmpty());
    QCOMPARE(SettingsStore(backend).value(HKLM, kVariables + "total"), QStringLiteral("12:34:56"));
}

void TestSettingsStore::changesMadeTogetherLandTogether()
{
    TempStore t;
    t.store.write(HKLM, kVariables + "Total", "01:00:00");
    // A process that dies inside the step: nothing of it is in the file.
    {
        // The transaction begun here is never committed. Closing a SQLite connection with an open
        // transaction rolls it back, so neither change reaches the file.
        SqliteStoreBackend dying;
        QString notice, error;
        QVERIFY(dying.open(t.file(), &notice, &error));
        SettingsStore store(dying);
        QVERIFY(dying.begin());
        store.write(HKLM, kVariables + "Archive", "01:00:00");
        store.remove(HKLM, kVariables + "Total");
    }
    QCOMPARE(t.store.value(HKLM, kVariables + "Total"), QStringLiteral("01:00:00"));
    QCOMPARE(t.store.value(HKLM, kVariables + "Archive"), QStringLiteral("Erreur"));

    // Inside atomically, the write and the removal land as one transaction.
    t.store.atomically([&] {
        t.store.write(HKLM, kVariables + "Archive", "01:00:00");
        t.store.remove(HKLM, kVariables + "Total");
    });
    QCOMPARE(t.store.value(HKLM, kVariables + "Total"), QStringLiteral("Erreur"));
    QCOMPARE(t.store.value(HKLM, kVariables + "Archive"), QStringLiteral("01:00:00"));

    // A step the store refuses in part waits whole in memory, read as made,
    // and lands whole once the store takes changes again.
    RefusingBackend refusing(t.backend);
    SettingsStore store(refusing);
    store.atomically([&] {
        store.write(HKLM, kVariables + "Jour", "00:10:00");
        // Only the second write in the step is refused. Even so, the first doesn't reach the file:
        // the whole step is held back.
        refusing.refuse = true;
        store.write(HKLM, kVariables + "Total", "02:00:00");
        refusing.refuse = false;
    });
    // t.store reads the file, which has nothing of the step yet. store reads through its pending
    // changes and sees the step as made.
    QCOMPARE(t.store.value(HKLM, kVariables + "Jour"), QStringLiteral("Erreur"));
    QCOMPARE(store.value(HKLM, kVariables + "Jour"), QStringLiteral("00:10:00"));
    QCOMPARE(store.value(HKLM, kVariables + "Total"), QStringLiteral("02:00:00"));
    // flush writes the waiting step now that the backend takes changes, and returns true once the
    // step is in the file.
    QVERIFY(store.flush());
    QCOMPARE(t.store.value(HKLM, kVariables + "Jour"), QStringLiteral("00:10:00"));
    QCOMPARE(t.store.value(HKLM, kVariables + "Total"), QStringLiteral("02:00:00"));
}

void TestSettingsStore::refusedDeletionsWaitAndLandInOrder()
{
    TempStore t;
    t.store.write(HKLM, kVariables + "bob", "05:00:00");
    t.store.write(HKLM, kVariables + "Total", "05:00:00");
    t.store.write(HKLM, kReport + "Seuils\\50", "True");
    RefusingBackend refusing(t.backend);
    SettingsStore store(refusing);

    // A rollover on a full disk: the archive, another user's counter gone, the
    // thresholds cleared, then that user counting again in the new month.
    refusing.refuse = true;
    store.atomically([&] {
        store.write(HKLM, kVariables + "Archive", "05:00:00");
        store.remove(HKLM, kVariables + "Bob");
        store.remove(HKLM, kReport + "Seuils\\");
        store.write(HKLM, kVariables + "Total", "00:00:00");
    });
    QCOMPARE(store.read(HKLM, kVariables + "BOB").status, SettingsStore::Reading::Missing);
    QCOMPARE(store.read(HKLM, kReport + "Seuils\\50").status, SettingsStore::Reading::Missing);
    QCOMPARE(store.copyOfKey(HKLM, kVariables).value(HKLM, kVariables + "Bob"), QStringLiteral("Erreur"));
    store.write(HKLM, kVariables + "Bob", "00:01:00");
    QCOMPARE(store.value(HKLM, kVariables + "Bob"), QStringLiteral("00:01:00"));
    QCOMPARE(t.store.value(HKLM, kVariables + "Bob"), QStringLiteral("05:00:00"));

    // All of it lands in one transaction: one change still refused keeps back
    // every other.
    refusing.refuse = false;
    // Refusing only the value named Total makes flush fail, and nothing else lands either: no
    // Archive, and Seuils\50 stays in the file.
    refusing.refusedName = "Total";
    QVERIFY(!store.flush());
    QCOMPARE(t.store.value(HKLM, kVariables + "Archive"), QStringLiteral("Erreur"));
    QCOMPARE(t.store.value(HKLM, kReport + "Seuils\\50"), QStringLiteral("True"));

    refusing.refusedName.clear();
    // Once flush succeeds, nothing is pending. Order is kept: Bob is removed and then written
    // again, so the file ends with 00:01:00 rather than no Bob at all.
    QVERIFY(store.flush());
    QCOMPARE(store.pendingChanges(), 0);
    QCOMPARE(t.store.value(HKLM, kVariables + "Archive"), QStringLiteral("05:00:00"));
    QCOMPARE(t.store.value(HKLM, kVariables + "Total"), QStringLiteral("00:00:00"));
    QCOMPARE(t.store.value(HKLM, kVariables + "Bob"), QStringLiteral("00:01:00"));
    // The Seuils key is gone from the file, not just its values.
    QVERIFY(!t.backend.keyExists(HKLM, "SOFTWARE\\Dialmeter\\Compte Rendu\\Seuils"));
}

void TestSettingsStore::aStepMadeWhileAnotherProgramHoldsTheStoreWaitsWhole()
{
    TempStore t;
    t.store.write(HKLM, kVariables + "Total", "05:00:00");
    SqliteStoreBackend backend;
    // Both are set to 0 so the calls below meet the held lock at once instead of waiting on it.
    backend.setPatience(0);
    backend.setQuietPeriod(0);
    QString notice, error;
    QVERIFY(backend.open(t.file(), &notice, &error));
    SettingsStore store(backend);

    sqlite3 *holder = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(t.file()).constData(), &holder), SQLITE_OK);
    // BEGIN IMMEDIATE on a separate connection takes SQLite's write lock and keeps it until the
    // COMMIT below.
    QCOMPARE(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // A rollover: made (read as made) though nothing can start, and not one
    // change of it lands before the others.
    QVERIFY(store.atomically([&] {
        store.write(HKLM, kVariables + "Archive", "05:00:00");
        store.remove(HKLM, kVariables + "Total");
    }));
    QCOMPARE(store.value(HKLM, kVariables + "Archive"), QStringLiteral("05:00:00"));
    QCOMPARE(store.read(HKLM, kVariables + "Total").status, SettingsStore::Reading::Missing);
    // With IfBusy::Later, atomically returns false and the step is not kept: Jour reads as Missing
    // afterwards.
    QVERIFY(!store.atomically([&] { store.write(HKLM, kVariables + "Jour", "00:01:00"); },
                              SettingsStore::IfBusy::Later));
    QCOMPARE(store.read(HKLM, kVariables + "Jour").status, SettingsStore::Reading::Missing);
    // flush fails while the lock is held. After the other connection commits, the file still has
    // Total, because nothing of the step landed early.
    QVERIFY(!store.flush());
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    QCOMPARE(t.store.value(HKLM, kVariables + "Total"), QStringLiteral("05:00:00"));

    // With the lock released, flush lands both changes of the step together.
    QVERIFY(store.flush());
    QCOMPARE(t.store.value(HKLM, kVariables + "Archive"), QStringLiteral("05:00:00"));
    QCOMPARE(t.store.read(HKLM, kVariables + "Total").status, SettingsStore::Reading::Missing);
}

void TestSettingsStore::aStoreBusyAtTheStartIsWrittenOnceItIsFree()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("registry.db");
    QString notice, error;
    {
        SqliteStoreBackend maker;
        QVERIFY(maker.open(file, &notice, &error));
        QVERIFY(SettingsStore(maker).write(HKLM, kVariables + "Jour", "00:10:00"));
    }
    // Another program holds the whole file (a journal it chose, a lock it keeps).
    sqlite3 *holder = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &holder), SQLITE_OK);
    // journal_mode=DELETE takes the file out of write-ahead logging, so the exclusive transaction
    // holds the whole file. WHERE 0 deletes no row.
    QCOMPARE(sqlite3_exec(holder, "PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE; DELETE FROM vals WHERE 0;", nullptr,
                          nullptr, nullptr),
             SQLITE_OK);

    SqliteStoreBackend backend;
    // Open succeeds despite the lock and gives a notice. Values are still read, but the write
    // returns false while its value reads back from memory.
    backend.setPatience(50);
    QVERIFY2(backend.open(file, &notice, &error), qPrintable(error));
    QVERIFY(notice.contains("lus"));
    SettingsStore store(backend);
    QCOMPARE(store.value(HKLM, kVariables + "Jour"), QStringLiteral("00:10:00"));
    QVERIFY(!store.write(HKLM, kVariables + "Total", "00:01:53"));
    QCOMPARE(store.value(HKLM, kVariables + "Total"), QStringLiteral("00:01:53"));

    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    // QTRY_VERIFY_WITH_TIMEOUT retries flush for up to 10 seconds after the holder lets go. A
    // separate read-only open then confirms that Total is in the file.
    QTRY_VERIFY_WITH_TIMEOUT(store.flush(), 10000);
    SqliteStoreBackend reader;
    QVERIFY(reader.openReadOnly(file, &error));
    QCOMPARE(SettingsStore(reader).value(HKLM, kVariables + "Total"), QStringLiteral("00:01:53"));
}

void TestSettingsStore::onlyChangesMadeElsewhereCount()
{
    TempStore t;
    const auto before = t.store.changeCount();
    // The count starts non-zero before anything has changed.
    QVERIFY(before);
    // Its own writes, and a file touched, are no change made elsewhere.
    t.store.write(HKLM, kVariables + "Total", "01:00:00");
    QFile touched(t.file());
    QVERIFY(touched.open(QIODevice::ReadWrite));
    // The modification time moves 5 seconds ahead, yet the count must not change: only another
    // connection's write counts.
    QVERIFY(touched.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    QCOMPARE(t.store.changeCount(), before);

    SqliteStoreBackend tool;
    QString notice, error;
    QVERIFY(tool.open(t.file(), &notice, &error));
    QVERIFY(SettingsStore(tool).write(HKLM, kVariables + "Total", "05:00:00"));
    QVERIFY(t.store.changeCount() != before);
}

void TestSettingsStore::anUnreadableValueIsNotAMissingOne()
{
    TempStore t;
    t.store.write(HKLM, kVariables + "Total", "01:00:00");
    RefusingBackend failing(t.backend);
    SettingsStore store(failing);
    // read tells Found, Missing and Unreadable apart.
    QCOMPARE(store.read(HKLM, kVariables + "Total").status, SettingsStore::Reading::Found);
    QCOMPARE(store.read(HKLM, kVariables + "Jour").status, SettingsStore::Reading::Missing);
    failing.failReads = true;
    QCOMPARE(store.read(HKLM, kVariables + "Total").status, SettingsStore::Reading::Unreadable);
    // value gives the same "Erreur" for an unreadable value as for a missing one, so read is the
    // way to tell them apart.
    QCOMPARE(store.value(HKLM, kVariables + "Total"), QStringLiteral("Erreur"));
}

void TestSettingsStore::refusedWriteIsKeptReportedOnceAndStoredLater()
{
    TempStore t;
    RefusingBackend refusing(t.backend);
    SettingsStore store(refusing);
    QStringList reports;
    store.setFailureHandler([&](const QString &message) { reports << message; });

    refusing.refuse = true;
    // Three refused writes produce one report, and its text must contain "readonly".
    QVERIFY(!store.write(HKLM, kVariables + "Total", "01:00:00"));
    QVERIFY(!store.write(HKLM, kVariables + "Jour", "00:10:00"));
    QVERIFY(!store.write(HKLM, kVariables + "Gone\\X", "1"));
    QCOMPARE(reports.size(), 1);
    QVERIFY(reports.front().contains("readonly"));
    // The program goes on with what it wrote.
    QCOMPARE(store.value(HKLM, kVariables + "TOTAL"), QStringLiteral("01:00:00"));
    QCOMPARE(t.store.value(HKLM, kVariables + "Total"), QStringLiteral("Erreur"));
    store.remove(HKLM, kVariables + "Gone\\");

    refusing.refuse = false;
    // The first accepted write also lands the waiting ones: Total and Jour reach the file with
    // Top, and afterwards nothing is pending.
    QVERIFY(store.write(HKLM, kOptions + "Top", "1"));
    QCOMPARE(t.store.value(HKLM, kVariables + "Total"), QStringLiteral("01:00:00"));
    QCOMPARE(t.store.value(HKLM, kVariables + "Jour"), QStringLiteral("00:10:00"));
    QCOMPARE(t.store.value(HKLM, kVariables + "Gone\\X"), QStringLiteral("Erreur"));
    QCOMPARE(store.pendingChanges(), 0);

    // A new failure after a success is reported again.
    refusing.refuse = true;
    QVERIFY(!store.write(HKLM, kOptions + "Top", "0"));
    QCOMPARE(reports.size(), 2);
}

void TestSettingsStore::aKeyCopyReadsAsTheStoreDid()
{
    TempStore t;
    RefusingBackend refusing(t.backend);
    SettingsStore store(refusing);
    QVERIFY(store.write(HKLM, kVariables + "Total", "01:00:00"));
    QVERIFY(store.write(HKLM, kVariables + "Été\\Août", "02:00:00"));
    QVERIFY(store.write(HKLM, kVariables + "Empty", ""));
    QVERIFY(store.write(HKLM, kOptions + "Top", "1"));
    refusing.refuse = true;
    QVERIFY(!store.write(HKLM, kVariables + "Jour", "00:10:00"));
    QVERIFY(!store.write(HKLM, kVariables + "Total", "01:30:00"));

    // The copy takes the key's values as the store reads them, including the refused writes still
    // waiting. Total reads 01:30:00 rather than the 01:00:00 in the file.
    const SettingsStore::KeyCopy copy = store.copyOfKey(HKLM, kVariables);
    refusing.refuse = false;
    // Both changes come after the copy. Top lies outside the copied key, and Later is written
    // straight to the file.
    QVERIFY(store.write(HKLM, kOptions + "Top", "0"));
    QVERIFY(t.store.write(HKLM, kVariables + "Later", "1"));

    // Names without regard to case, values waiting to be written, empty texts.
    QCOMPARE(copy.value(HKLM, kVariables + "total"), QStringLiteral("01:30:00"));
    QCOMPARE(copy.value(HKLM, kVariables + "Jour"), QStringLiteral("00:10:00"));
    QCOMPARE(copy.value(HKLM, kVariables + "ÉTÉ\\août"), QStringLiteral("02:00:00"));
    QCOMPARE(copy.value(HKLM, kVariables + "Empty", "none"), QString());
    QCOMPARE(copy.value(HKLM, kVariables + "Missing", "none"), QStringLiteral("none"));
    // A whole copy reads as the store did: what came later is not in it.
    QCOMPARE(copy.value(HKLM, kVariables + "Later", "none"), QStringLiteral("none"));
    // Outside the key, and under another root, the store answers.
    QCOMPARE(copy.value(HKLM, kOptions + "Top"), QStringLiteral("0"));
    // Root 1 holds nothing, so the copy answers "Erreur"; root 9 has no prefix, so the fallback
    // comes back.
    QCOMPARE(copy.value(1, kVariables + "Total"), QStringLiteral("Erreur"));
    QCOMPARE(copy.value(9, kVariables + "Total", "none"), QStringLiteral("none"));

    // A key named without a root copies nothing: reads go to the store.
    QCOMPARE(store.copyOfKey(9, kVariables).value(HKLM, kVariables + "Jour"), QStringLiteral("00:10:00"));
    // Nor does a listing that fails: what the copy lacks, the store answers, and
    // no figure is lost.
    refusing.failLists = true;
    // When listing fails, the copy is left short and every read falls back to the live store. That
    // is why Later, written after the first copy, is found here.
    const SettingsStore::KeyCopy cutShort = store.copyOfKey(HKLM, kVariables);
    QCOMPARE(cutShort.value(HKLM, kVariables + "Été\\Août"), QStringLiteral("02:00:00"));
    QCOMPARE(cutShort.value(HKLM, kVariables + "Later"), QStringLiteral("1"));
}

void TestSettingsStore::corruptFileIsSetAsideAndAFreshStoreStarts()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("registry.db");
    // The text is repeated 200 times and has no SQLite header, so open treats the file as corrupt.
    QByteArray garbage("this is not a database, but it is somebody's file\n");
    garbage = garbage.repeated(200);
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(garbage);
    }

    SqliteStoreBackend backend;
    QString notice, error;
    QVERIFY2(backend.open(file, &notice, &error), qPrintable(error));
    QVERIFY(!notice.isEmpty());

    // The corrupt file is renamed once to a name starting with registry.db.corrupt-, the notice
    // names that file, and its bytes are kept unchanged.
    const QStringList aside = QDir(dir.path()).entryList({"registry.db.corrupt-*"}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QVERIFY(notice.contains(aside.front()));
    QFile kept(dir.filePath(aside.front()));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), garbage);

    // A fresh store takes the old file's place and accepts writes.
    SettingsStore store(backend);
    QVERIFY(store.write(HKLM, kOptions + "Raz", "1"));
    QCOMPARE(store.value(HKLM, kOptions + "Raz"), QStringLiteral("1"));
}

// A new store says what it is; a store made before stores said so is of
// the first layout: read as it is, and stamped at its first open for writing
// (never by a read-only one), its values kept.
void TestSettingsStore::aStoreIsStampedWhenOpenedForWriting()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("registry.db");
    // An id and version of 0 stand for a store that carries no stamp.
    QVERIFY(makeStore(file, {0, 0}));
    QCOMPARE(identityOf(file), (Identity{0, 0}));
    const QByteArray before = contentsOf(file);
    QString notice, error;
    {
        SqliteStoreBackend reader;
        QVERIFY2(reader.openReadOnly(file, &error), qPrintable(error));
        QCOMPARE(SettingsStore(reader).value(HKLM, kVariables + "Total"), QStringLiteral("12:34:56"));
    }
    // A read-only open reads Total but leaves the bytes as they were and adds no -wal or -shm
    // file.
    QCOMPARE(contentsOf(file), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"registry.db"});

    {
        SqliteStoreBackend writer;
        QVERIFY2(writer.open(file, &notice, &error), qPrintable(error));
        // A write open gives no notice, still reads Total, and stamps the header with kCurrent, as
        // the check after the scope shows.
        QVERIFY(notice.isEmpty());
        QCOMPARE(SettingsStore(writer).value(HKLM, kVariables + "Total"), QStringLiteral("12:34:56"));
    }
    QCOMPARE(identityOf(file), kCurrent);

    const QString fresh = dir.filePath("new.db");
    {
        SqliteStoreBackend maker;
        QVERIFY2(maker.open(fresh, &notice, &error), qPrintable(error));
    }
    // A newly created store is stamped with kCurrent as soon as it is made.
    QCOMPARE(identityOf(fresh), kCurrent);
}

void TestSettingsStore::aStoreToLeaveAloneIsRefusedAndKept_data()
{
    QTest::addColumn<Identity>("identity");
    QTest::addColumn<QString>("named");
    const quint32 ours = quint32(SqliteStoreBackend::ApplicationId);
    // next is one version above what this code writes.
    const quint32 next = quint32(SqliteStoreBackend::SchemaVersion) + 1;
    QTest::addRow("a newer layout") << Identity{ours, next} << QStringLiteral("version %1").arg(next);
    // 0x80000000 must appear in the message as the unsigned number 2147483648.
    QTest::addRow("a layout far ahead") << Identity{ours, 0x80000000} << QStringLiteral("version 2147483648");
    // A foreign application id must appear in the message in hexadecimal.
    QTest::addRow("another program's database") << Identity{0x12345678, 0} << QStringLiteral("0x12345678");
    QTest::addRow("a version without an id") << Identity{0, next} << QStringLiteral("autre programme");
}

// A store of a newer program's, or another program's file, survives this
// one: refused with a message that says why, never written, set aside or
// repaired, whether opened for writing or only read.
void TestSettingsStore::aStoreToLeaveAloneIsRefusedAndKept()
{
    QFETCH(Identity, identity);
    QFETCH(QString, named);
    QTemporaryDir dir;
    const QString file = dir.filePath("registry.db");
    QVERIFY(makeStore(file, identity));
    const QByteArray before = contentsOf(file);

    SqliteStoreBackend writer;
    QString notice, error;
    // The write open fails. The error names the file and the reason, and says nothing was changed.
    // No notice is given, and a later write through this backend fails.
    QVERIFY(!writer.open(file, &notice, &error));
    QVERIFY2(error.contains(file) && error.contains(named) && error.contains("rien n'a été modifié"),
             qPrintable(error));
    QVERIFY(notice.isEmpty());
    QVERIFY(!writer.write(HKLM, "SOFTWARE", "X", "1", nullptr));

    SqliteStoreBackend reader;
    QString readError;
    QVERIFY(!reader.openReadOnly(file, &readError));
    // A read-only open refuses the same file with the very same message.
    QCOMPARE(readError, error);

    // Nothing is set aside and no byte of the file changes.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"registry.db"});
    QCOMPARE(contentsOf(file), before);
}

void TestSettingsStore::aReadOnlyOpenChangesNothing()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("registry.db");
    SqliteStoreBackend reader;
    QString error;
    // A read-only open of a missing file fails, names it, and creates nothing in the folder.
    QVERIFY(!reader.openReadOnly(file, &error));
    QVERIFY(error.contains(file));
    QVERIFY(QDir(dir.path()).isEmpty());

    // Not a store: refused, and left as it was.
    const QByteArray garbage("somebody's notes, not a database\n");
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(garbage);
    }
    QVERIFY(!reader.openReadOnly(file, &error));
    QVERIFY(error.contains(file));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"registry.db"});
    QFile kept(file);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), garbage);
    QVERIFY(QFile::remove(file));

    {
        SqliteStoreBackend writer;
        QString notice;
        QVERIFY(writer.open(file, &notice, &error));
        QVERIFY(SettingsStore(writer).write(HKLM, kVariables + "Total", "12:34:56"));
    }
    // The bytes are taken before the read-only open so the open can be shown to change none of
    // them.
    const QByteArray before = [&] {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }();
    QVERIFY2(reader.openReadOnly(file, &error), qPrintable(error));
    SettingsStore store(reader);
    QCOMPARE(store.value(HKLM, kVariables + "Total"), QStringLiteral("12:34:56"));
    // A write through a read-only open is refused.
    QVERIFY(!reader.write(HKLM, "SOFTWARE", "X", "1", nullptr));
    // No write-ahead log or shared memory is left beside a store no meter holds.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"registry.db"});
    QFile after(file);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), before);
}

// A meter in the middle of a change holds the store's write lock: the reader
// neither waits for it nor sees the change, only what was committed.
void TestSettingsStore::aReadOnlyOpenReadsWhatARunningMeterCommitted()
{
    TempStore meter;
    QVERIFY(meter.store.write(HKLM, kVariables + "Total", "01:00:00"));
    // The -wal file shows the meter's store uses write-ahead logging, which lets a reader read the
    // last commit while a write transaction is open.
    QVERIFY(QFile::exists(meter.file() + "-wal"));
    // Inside the open transaction Total becomes 02:00:00. The reader sees 01:00:00 until the
    // commit, and 02:00:00 after it.
    QVERIFY(meter.backend.begin());
    QVERIFY(meter.store.write(HKLM, kVariables + "Total", "02:00:00"));

    SqliteStoreBackend reader;
    QString error;
    QVERIFY2(reader.openReadOnly(meter.file(), &error), qPrintable(error));
    QCOMPARE(SettingsStore(reader).read(HKLM, kVariables + "Total").text, QStringLiteral("01:00:00"));
    QVERIFY(meter.backend.commit());
    QCOMPARE(SettingsStore(reader).read(HKLM, kVariables + "Total").text, QStringLiteral("02:00:00"));
}

// The same rows run against the registry in the Windows layer's test.
void TestSettingsStore::backendKeepsTheRulesEveryBackendKeeps()
{
    TempStore t;
    // Any rule the backend breaks comes back as a description. The first one is shown if the list
    // isn't empty. The key name has a blank in it.
    const std::vector<std::string> broken = checkStoreBackendRules(t.backend, "SOFTWARE\\Dialmeter Rules");
    QVERIFY2(broken.empty(), broken.empty() ? "" : broken.front().c_str());
}

void TestSettingsStore::newFilesInAGroupSharedFolderAreTheGroups_data()
{
    QTest::addColumn<bool>("shared");
    QTest::newRow("set-group-id folder") << true;
    QTest::newRow("private folder") << false;
}

// Every member's meter writes the store and the journals of a shared folder,
// whoever created them; a private folder keeps the user's own umask. The
// process's umask stays as it was, for the programs the meter starts.
void TestSettingsStore::newFilesInAGroupSharedFolderAreTheGroups()
{
    QFETCH(bool, shared);
    QTemporaryDir dir;
    // 02770 sets the set-group-id bit with read, write and search for owner and group; 0700 keeps
    // the folder to its owner.
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), shared ? 02770 : 0700), 0);
    // A umask of 022 strips group write, so group-writable files in the shared folder show that
    // the code under test overrode the mask itself.
    const mode_t userMask = ::umask(022);
    SqliteStoreBackend backend;
    QString notice, error;
    // Both opens run between the two umask calls, so they see 022. The mask read back must still
    // be 022, meaning the code under test put back whatever it changed.
    const bool opened = backend.open(datafolder::storeFile(dir.path()), &notice, &error);
    QFile journal(dir.filePath("2026.txt"));
    const bool created = datafile::open(journal, QIODevice::Append, &error);
    const mode_t maskAfter = ::umask(userMask);
    QVERIFY2(opened, qPrintable(error));
    QVERIFY2(created, qPrintable(error));
    QCOMPARE(maskAfter, mode_t(022));

    const auto groupWrites = QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    // The store, its -wal file and the journal must be group-readable and group-writable exactly
    // when the folder is shared, and never writable by others.
    for (const QString &file : {datafolder::storeFile(dir.path()), datafolder::storeFile(dir.path()) + "-wal",
                                dir.filePath("2026.txt")}) {
        const QFileDevice::Permissions permissions = QFile::permissions(file);
        QVERIFY2(((permissions & groupWrites) == groupWrites) == shared, qPrintable(file));
        QVERIFY2(!(permissions & QFileDevice::WriteOther), qPrintable(file));
    }
}

// QTEST_GUILESS_MAIN runs the tests without a GUI application object. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
