// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestSupport.h"

#include "app/InstanceLock.h"
#include "records/Journal.h"
#include "records/JournalItems.h"
#include "records/YearReport.h"
#include "system/DataFile.h"
#include "system/DataFolder.h"

#include <QSysInfo>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// A data folder shared by a group: whatever names a member plants there (links
// to another user's files), nothing is written through them.
namespace {

// A file of another user, outside the data folder.
struct Victim {
    // Writes the known content at once, so each test can later compare against kContent to prove
    // that nothing was written through a planted link.
    Victim() { write(kContent); }
    void write(const QByteArray &content) const
    {
        QFile file(path());
        // On failure QVERIFY records a test failure and returns from write(), so the victim is
        // then left without a file.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QByteArray content() const
    {
        QFile file(path());
        // A missing or unreadable file reads as an empty array, which never equals kContent. A
        // deleted or replaced victim therefore fails the comparison too.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The file sits in the object's own temporary directory, outside every data folder the tests
    // build, and it goes away with the object.
    QString path() const { return dir.filePath(QStringLiteral("precious.txt")); }

    static constexpr const char *kContent = "someone else's file\n";
    QTemporaryDir dir;
};

// True when any message contains the phrase "lien symbolique", which the code under test uses when
// it refuses a link. An empty list gives false.
bool saysLink(const QStringList &messages)
{
    return std::any_of(messages.cbegin(), messages.cend(),
                       [](const QString &m) { return m.contains(QLatin1String("lien symbolique")); });
}

// Runs `work` in a child process acting as `uid`, of group `gid` only, with the
// umask of a shared folder's members.
pid_t startAs(uid_t uid, gid_t gid, const std::function<bool()> &work)
{
    // Both processes continue from here. The child has a copy of the parent's memory, so a lambda
    // that captures by reference reads the parent's values as they were at the fork.
    const pid_t child = ::fork();
    // Only the child runs work. _exit skips atexit handlers and static destructors, so objects
    // copied from the test are not torn down a second time in the child.
    if (child == 0) {
        ::umask(002);
        // The order matters: supplementary groups and the gid are dropped while the process is
        // still root, because after setresuid to another uid it could no longer change them. Any
        // failed step, or work returning false, ends the child with status 1.
        const bool done = ::setgroups(0, nullptr) == 0 && ::setresgid(gid, gid, gid) == 0
            && ::setresuid(uid, uid, uid) == 0 && work();
        ::_exit(done ? 0 : 1);
    }
    // The parent gets the child's pid, or -1 if fork failed; endedWell treats -1 as failure.
    return child;
}

// Succeeds only when the child exited normally with status 0. A signal, a nonzero status or a
// non-positive pid all give false.
bool endedWell(pid_t child)
{
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The kernel's protection of regular files in sticky folders, at its strictest
// (a group-writable sticky folder included) for as long as the object lives.
class ProtectedRegularFiles {
public:
    // Reads the current level first so the destructor can put it back.
    ProtectedRegularFiles()
        : previous_(level())
    {
        // Raises the level to 2 only when it is lower, and marks it for restoring only when the
        // write succeeded. Without root the write fails and the level stays as it was, which
        // levelNow lets the caller see.
        if (previous_.toInt() < 2 && setLevel("2"))
            restore_ = true;
    }
    // Restores only what this object changed. A level already at 2 or more, or one it could not
    // raise, is left as it is.
    ~ProtectedRegularFiles()
    {
        if (restore_)
            setLevel(previous_);
    }
    // Reads the setting again on each call, so a caller learns whether the constructor's raise
    // actually took effect.
    static int levelNow() { return level().toInt(); }

private:
    static QByteArray level()
    {
        QFile file(kSetting);
        // A missing or unreadable setting reads as "0", the weakest level, so an unknown kernel
        // counts as unprotected.
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray("0");
    }
    static bool setLevel(const QByteArray &value)
    {
        QFile file(kSetting);
        // Success needs the whole value written and flushed. A short write counts as failure.
        return file.open(QIODevice::WriteOnly) && file.write(value) == value.size() && file.flush();
    }
    static constexpr const char *kSetting = "/proc/sys/fs/protected_regular";
    QByteArray previous_;
    bool restore_ = false;
};

// Logs the text and returns false, so a check inside a child can explain itself and end that child
// with a nonzero status in one expression.
bool reportFailure(const QString &what)
{
    qWarning("%s", qPrintable(what));
    return false;
}

// One member's meter: a journal entry, the lock taken and given back, and a
// value written to the store, every one of them in full.
bool meterAs(const QString &folder, const QString &user, SqliteStoreBackend &store)
{
    // The journal is built on a fake clock; the test that calls this reads the entries back from
    // 2004.txt.
    FakeClock clock;
    Journal journal(folder, clock);
    // Every failing step returns through reportFailure, so its message reaches the test log from
    // inside the child.
    if (!journal.appendOpening(user, QStringLiteral("Connexion")))
        return reportFailure(journal.lastError());
    {
        // The lock exists only inside this block: it is acquired and then released by its
        // destructor before the store is opened. A non-empty notice counts as failure as well.
        InstanceLock lock(folder);
        QString message, notice;
        if (!lock.acquire(&message, &notice) || !notice.isEmpty())
            return reportFailure(message + notice);
    }
    QString notice, error;
    std::string writeError;
    // Any notice on opening also fails this member, so the store must open plainly.
    if (!store.open(datafolder::storeFile(folder), &notice, &error) || !notice.isEmpty())
        return reportFailure(error + notice);
    // Each member writes under its own name as the key, so the test can read back which member's
    // write reached the store.
    if (!store.write(2, "SOFTWARE\\Dialmeter\\Variables", user.toStdString(), "01:00:00", &writeError))
        return reportFailure(QString::fromStdString(writeError));
    return true;
}

} // namespace

// Each slot builds a folder with a planted name or a mode, then checks that the code refuses it or
// works around it without touching files outside the folder. Slots that act as other users skip
// unless run as root.
class TestSharedFolder : public QObject {
    Q_OBJECT
private slots:
    void plantedJournalOrReportLinks_data();
    void plantedJournalOrReportLinks();
    void plantedStoreLinks_data();
    void plantedStoreLinks();
    void storeInAFolderReachedThroughALink();
    void damagedStoreIsNeverSetAsideThroughPlantedNames();
    void damagedStoreOfAnotherMemberIsLeftWhereItIs();
    void linkToNowhereIsNeverCreatedThrough();
    void plantedLockLink();
    void plantedLockThatTakesNoLock_data();
    void plantedLockThatTakesNoLock();
    void folderThatTakesNoLockFileLocksInTheRuntimeFolder();
    void anotherMembersJournalIsEmptiedWhenItMayNotBeDeleted();
    void anotherMembersDanglingLinkIsNoErasedJournal();
    void lockLeftByAnotherMembersEndedMeterIsNoObstacle();
    void membersWriteFilesAnotherMemberMade();
    void journalAnotherMemberTookFirstKeepsEveryonesLines();
    void reportFileAnotherMemberHoldsIsBuiltPrivately();
    void unprotectedSharedFolderIsTold_data();
    void unprotectedSharedFolderIsTold();
};

void TestSharedFolder::plantedJournalOrReportLinks_data()
{
    QTest::addColumn<QString>("name");
    // The year's journal: the same name that membersWriteFilesAnotherMemberMade reads back.
    QTest::addRow("the year's journal") << "2004.txt";
    QTest::addRow("the report file") << "log.txt";
}

void TestSharedFolder::plantedJournalOrReportLinks()
{
    QFETCH(QString, name);
    Victim victim;
    ConsoleFixture f;
    // The link is planted before the fixture runs, so every writer meets it on its first open.
    QVERIFY(QFile::link(victim.path(), f.t.dir.filePath(name)));

    // A start, a connection, and the year's report: every writer of the folder.
    f.run();
    // Drives the meter through a connection that stays up for three ticks, so the journal gets
    // written.
    f.linkUp();
    f.ticks(3);
    f.linkDown();
    f.ticks(1);
    // The report is built at the planted name as well, so it too must refuse to write through the
    // link.
    YearReport report(f.meter, f.t.dir.filePath(QStringLiteral("log.txt")));
    report.reportLines(QStringLiteral("2004"), QStringLiteral("Année "));
    f.controller.shutdown();

    // Both checks are needed: writing through the link fails the first, and refusing silently
    // fails the second.
    QCOMPARE(victim.content(), QByteArray(Victim::kContent));
    QVERIFY2(saysLink(f.told), qPrintable(f.told.join('\n')));
}

void TestSharedFolder::plantedStoreLinks_data()
{
    QTest::addColumn<QString>("name");
    // refused: the store must fail to open. dangling: the link points at a missing file.
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("dangling");
    // A journal linked to a file leaves the store open, written to without it;
    // one linked to no file at all refuses the store.
    for (const bool dangling : {false, true}) {
        const char *target = dangling ? ", leading nowhere" : "";
        // The store file and its shared-memory file are refused wherever the link points.
        QTest::addRow("the store%s", target) << "registry.db" << true << dangling;
        // The write-ahead log and the rollback journal refuse the store only when the link
        // dangles. For example, "registry.db-wal" linked to the victim gives refused false, and
        // the store opens.
        QTest::addRow("its write-ahead log%s", target) << "registry.db-wal" << dangling << dangling;
        QTest::addRow("its shared memory%s", target) << "registry.db-shm" << true << dangling;
        QTest::addRow("its rollback journal%s", target) << "registry.db-journal" << dangling << dangling;
    }
}

void TestSharedFolder::plantedStoreLinks()
{
    QFETCH(QString, name);
    QFETCH(bool, refused);
    QFETCH(bool, dangling);
    Victim victim;
    const QString nowhere = victim.dir.filePath(QStringLiteral("nowhere"));
    QTemporaryDir folder;
    // The link takes the store's own name or the name of a companion file, as the row chooses.
    QVERIFY(QFile::link(dangling ? nowhere : victim.path(), folder.filePath(name)));
    {
        SqliteStoreBackend backend;
        QString notice, error;
        const bool opened = backend.open(datafolder::storeFile(folder.path()), &notice, &error);
        // opened must be exactly the opposite of refused.
        QCOMPARE(!opened, refused);
        if (refused)
            QVERIFY2(error.contains(QLatin1String("lien symbolique")), qPrintable(error));
        // When the store opened, one write makes it use its companion files. Only the victim's
        // content is checked afterwards, not the result of the write.
        if (opened) {
            std::string writeError;
            backend.write(2, "SOFTWARE\\Dialmeter\\Variables", "Total", "01:00:00", &writeError);
        }
    }
    QCOMPARE(victim.content(), QByteArray(Victim::kContent));
    // Also proves that no open with creation followed the dangling link and made its missing
    // target.
    QVERIFY(!QFileInfo::exists(nowhere));
}

void TestSharedFolder::linkToNowhereIsNeverCreatedThrough()
{
    // Even when the caller would follow links.
    QTemporaryDir folder;
    const QString nowhere = folder.filePath(QStringLiteral("nowhere"));
    // Kept as encoded bytes because openShared takes a C path.
    const QByteArray link = QFile::encodeName(folder.filePath(QStringLiteral("registry.db-journal")));
    QVERIFY(QFile::link(nowhere, QFile::decodeName(link)));
    // errno is cleared so that the check below sees only what openShared set.
    errno = 0;
    // With O_CREAT, an open that followed the dangling link would create its target. openShared
    // must instead return -1 with ELOOP, the error given when an open refuses to follow a final
    // link.
    QCOMPARE(datafile::openShared(link.constData(), O_RDWR | O_CREAT, 0644), -1);
    QCOMPARE(errno, ELOOP);
    QVERIFY(!QFileInfo::exists(nowhere));
}

void TestSharedFolder::storeInAFolderReachedThroughALink()
{
    QTemporaryDir real, links;
    const QString folder = links.filePath(QStringLiteral("data"));
    // Here it is the folder itself that is reached through a link. Only links at the file names
    // are refused.
    QVERIFY(QFile::link(real.path(), folder));
    SqliteStoreBackend backend;
    QString notice, error;
    QVERIFY2(backend.open(datafolder::storeFile(folder), &notice, &error), qPrintable(error));
    std::string writeError;
    QVERIFY(backend.write(2, "SOFTWARE\\Dialmeter\\Variables", "Total", "01:00:00", &writeError));
    // The store lands in the real folder the link leads to.
    QVERIFY(QFileInfo(real.filePath(QStringLiteral("registry.db"))).isFile());
}

void TestSharedFolder::damagedStoreIsNeverSetAsideThroughPlantedNames()
{
    // Links to nowhere at every name the aside store and its journal files
    // could take in the coming seconds.
    Victim victim;
    QTemporaryDir folder;
    // The store starts out as plain text, so opening it must set it aside as damaged.
    const QString store = datafolder::storeFile(folder.path());
    const QByteArray junk = "not a database, and nothing to copy anywhere\n";
    {
        QFile file(store);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(junk);
    }
    const QDateTime now = QDateTime::currentDateTime();
    QStringList planted;
    // Covers one second before now to 29 seconds after, with three names per second: the aside
    // file and its -wal and -shm files. This spans whatever stamp the open picks while the test
    // runs.
    for (int second = -1; second < 30; ++second) {
        const QString stamp = now.addSecs(second).toString(QStringLiteral("yyyyMMdd-HHmmss"));
        for (const char *suffix : {"", "-wal", "-shm"}) {
            const QString name = store + QStringLiteral(".corrupt-") + stamp + QLatin1String(suffix);
            // Each link gets its own target, numbered by the count so far (the first is planted-0,
            // the fourth planted-3), so any single created target is caught.
            const QString target = victim.dir.filePath(QStringLiteral("planted-%1").arg(planted.size()));
            QVERIFY(QFile::link(target, name));
            planted << target;
        }
    }

    SqliteStoreBackend backend;
    QString notice, error;
    QVERIFY2(backend.open(store, &notice, &error), qPrintable(error));
    for (const QString &target : std::as_const(planted))
        QVERIFY2(!QFileInfo::exists(target), qPrintable(target));
    const QStringList aside = QDir(folder.path()).entryList({"registry.db.corrupt-*"}, QDir::Files);
    // QDir::Files without QDir::System skips broken links, so only a real file made beside the
    // planted names is counted, and there must be exactly one.
    QCOMPARE(aside.size(), 1);
    QFile kept(folder.filePath(aside.front()));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // The aside file holds the original bytes and was not filled through a link.
    QCOMPARE(kept.readAll(), junk);
    // The notice must name where the damaged store went.
    QVERIFY2(notice.contains(folder.filePath(aside.front())), qPrintable(notice));
}

void TestSharedFolder::damagedStoreOfAnotherMemberIsLeftWhereItIs()
{
    if (::geteuid() != 0)
        QSKIP("acting as two users needs root");
    // A member left a file that is no store at the store's name, in a sticky
    // folder where no other member may move it.
    QTemporaryDir folder;
    // 03777: setgid, sticky and writable by everyone. The sticky bit keeps anyone except a file's
    // owner, the folder's owner or root from renaming or deleting that file.
    QCOMPARE(::chmod(QFile::encodeName(folder.path()).constData(), 03777), 0);
    const QString store = datafolder::storeFile(folder.path());
    const QByteArray junk = "a member's junk\n";
    {
        QFile file(store);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(junk);
        QVERIFY(file.setPermissions(file.permissions() | QFileDevice::WriteOther | QFileDevice::ReadOther));
    }
    // Owned by uid 65534, while the child acts as 65533: the child may write the file but may not
    // move it.
    QCOMPARE(::chown(QFile::encodeName(store).constData(), 65534, 65534), 0);
    // The owner's name is read before the fork, so the child can look for it in the error.
    const QString owner = datafile::ownerOf(store);

    const pid_t other = startAs(65533, 65533, [&] {
        SqliteStoreBackend backend;
        QString notice, error;
        // The open must fail, and its error must name the owner and contain "administrateur".
        // Anything else is logged and ends the child with status 1.
        const bool told = !backend.open(store, &notice, &error) && error.contains(owner)
            && error.contains(QLatin1String("administrateur"));
        return told || reportFailure(error + notice);
    });
    QVERIFY(endedWell(other));
    QFile kept(store);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), junk);
    // System and Hidden also list links and dot files, so this proves no aside copy and no
    // companion file was created.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::System | QDir::Hidden), QStringList{"registry.db"});
}

void TestSharedFolder::plantedLockLink()
{
    Victim victim;
    QTemporaryDir folder;
    QVERIFY(QFile::link(victim.path(), folder.filePath(QStringLiteral("dialmeter.lock"))));
    {
        InstanceLock lock(folder.path());
        QString message, notice;
        // The lock must be refused, with a message that reports the link.
        QVERIFY(!lock.acquire(&message, &notice));
        QVERIFY2(message.contains(QLatin1String("lien symbolique")), qPrintable(message));
    }
    QCOMPARE(victim.content(), QByteArray(Victim::kContent));
}

void TestSharedFolder::plantedLockThatTakesNoLock_data()
{
    // Each row places, at the lock's name, something that cannot serve as a lock file. The row
    // holds the file type for mknod, or the directory type for mkdir.
    QTest::addColumn<int>("type");
    QTest::addRow("a folder") << int(S_IFDIR);
    QTest::addRow("a pipe") << int(S_IFIFO);
    // A regular file made by root with mode 0600 cannot be opened by the member.
    QTest::addRow("a file this user may not read") << int(S_IFREG);
}

void TestSharedFolder::plantedLockThatTakesNoLock()
{
    QFETCH(int, type);
    if (::geteuid() != 0)
        QSKIP("acting as another member needs root");
    QTemporaryDir folder;
    QCOMPARE(::chmod(QFile::encodeName(folder.path()).constData(), 03777), 0);
    const QString lockFile = folder.filePath(QStringLiteral("dialmeter.lock"));
    const QByteArray lockName = QFile::encodeName(lockFile);
    // mkdir makes the folder. mknod makes the pipe or the regular file, with mode 0600.
    QCOMPARE(type == S_IFDIR ? ::mkdir(lockName.constData(), 0755)
                             : ::mknod(lockName.constData(), static_cast<mode_t>(type) | 0600, 0),
             0);

    // Another member's meter is refused, naming the lock, rather than locking
    // in its own runtime folder where no other member's meter would look.
    const pid_t member = startAs(65534, 65534, [&] {
        // Unset so the outcome does not depend on the runtime folder of the environment the test
        // runs in.
        qunsetenv("XDG_RUNTIME_DIR");
        InstanceLock lock(folder.path());
        QString message, notice;
        // The refusal must name the lock file's path.
        const bool refused = !lock.acquire(&message, &notice) && message.contains(lockFile);
        return refused || reportFailure(message + notice);
    });
    QVERIFY(endedWell(member));
}

void TestSharedFolder::folderThatTakesNoLockFileLocksInTheRuntimeFolder()
{
    if (::geteuid() != 0)
        QSKIP("a folder read-only to its user needs another user than root");
    QTemporaryDir folder;
    // 0555: the member (65534) cannot create a lock file in this folder.
    QCOMPARE(::chmod(QFile::encodeName(folder.path()).constData(), 0555), 0);
    const pid_t member = startAs(65534, 65534, [&] {
        qunsetenv("XDG_RUNTIME_DIR");
        // Two locks in one process. The first must succeed without a notice. The second must then
        // be refused with a message naming the data folder, which proves the first holds a lock
        // that the second also finds.
        InstanceLock first(folder.path()), second(folder.path());
        QString message, notice;
        if (!first.acquire(&message, &notice) || !notice.isEmpty())
            return reportFailure(message + notice);
        return !second.acquire(&message, &notice) && message.contains(folder.path());
    });
    QVERIFY(endedWell(member));
}

void TestSharedFolder::anotherMembersJournalIsEmptiedWhenItMayNotBeDeleted()
{
    if (::geteuid() != 0)
        QSKIP("acting as two users needs root");
    // A sticky folder that everyone may write, and a journal that root started
    // and everyone may write: another user may empty it, not delete it.
    QTemporaryDir folder;
    QCOMPARE(::chmod(QFile::encodeName(folder.path()).constData(), 03777), 0);
    FakeClock clock;
    Journal journal(folder.path(), clock);
    QVERIFY(journal.appendOpening(QStringLiteral("alice"), QStringLiteral("Connexion")));
    // 0666 lets the member write the file, while the sticky folder still keeps it from deleting
    // it.
    QCOMPARE(::chmod(QFile::encodeName(journal.currentFile()).constData(), 0666), 0);

    // Erasing as the member must succeed, and it can do so only by emptying the file.
    const pid_t member = startAs(65534, 65534, [&] { return journal.erase(journal.currentFile()); });
    QVERIFY(endedWell(member));
    QVERIFY(QFileInfo::exists(journal.currentFile()));
    // The file is still there, and it is empty.
    QCOMPARE(QFileInfo(journal.currentFile()).size(), 0);
}

void TestSharedFolder::anotherMembersDanglingLinkIsNoErasedJournal()
{
    if (::geteuid() != 0)
        QSKIP("acting as two users needs root");
    // Root planted a link to nowhere as the journal, in a sticky folder where
    // another user may not remove it.
    QTemporaryDir folder;
    QCOMPARE(::chmod(QFile::encodeName(folder.path()).constData(), 03777), 0);
    FakeClock clock;
    Journal journal(folder.path(), clock);
    // The link sits at the journal's own name and points at a missing file.
    QVERIFY(QFile::link(folder.filePath(QStringLiteral("nowhere")), journal.currentFile()));

    const pid_t member = startAs(65534, 65534, [&] {
        // The member's erase must fail and report a link, rather than succeed by creating the
        // target.
        return !journal.erase(journal.currentFile()) && saysLink({journal.lastError()});
    });
    QVERIFY(endedWell(member));
    QVERIFY(QFileInfo(journal.currentFile()).isSymLink());
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("nowhere"))));
}

void TestSharedFolder::lockLeftByAnotherMembersEndedMeterIsNoObstacle()
{
    if (::geteuid() != 0)
        QSKIP("acting as two users needs root");
    // Root's meter ended without removing its lock (a power cut); another user,
    // who may not remove root's file from the sticky folder, starts a meter.
    const pid_t ended = ::fork();
    QVERIFY(ended >= 0);
    if (ended == 0)
        ::_exit(0);
    // Reaped, so the pid no longer belongs to a running or zombie child.
    QCOMPARE(::waitpid(ended, nullptr, 0), ended);
    QTemporaryDir folder;
    QCOMPARE(::chmod(QFile::encodeName(folder.path()).constData(), 03777), 0);
    const QString lockFile = folder.filePath(QStringLiteral("dialmeter.lock"));
    QFile left(lockFile);
    QVERIFY(left.open(QIODevice::WriteOnly));
    // The stale lock names the ended pid and this host, so it reads as a lock whose holder is
    // gone.
    left.write(QByteArray::number(ended) + "\ndialmeter\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    left.close();
    // Made writable by group and others, so a member who may not remove it can still reuse it in
    // place.
    QVERIFY(left.setPermissions(left.permissions() | QFileDevice::WriteGroup | QFileDevice::WriteOther));

    const pid_t member = startAs(65534, 65534, [&] {
        InstanceLock lock(folder.path());
        QString message, notice;
        // The lock must be taken with no notice at all.
        return lock.acquire(&message, &notice) && notice.isEmpty();
    });
    QVERIFY(endedWell(member));
}

void TestSharedFolder::membersWriteFilesAnotherMemberMade()
{
    if (::geteuid() != 0)
        QSKIP("acting as two users needs root");
    // Held for the whole test. Its destructor restores the level on every return, including QSKIP
    // and failed checks.
    const ProtectedRegularFiles protection;
    if (ProtectedRegularFiles::levelNow() < 2)
        QSKIP("fs.protected_regular is below 2 and cannot be raised here: the kernel would let any member open "
              "another's file");
    // The only group both members are given, so it alone decides what they share.
    constexpr gid_t kGroup = 4242;
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QByteArray folderName = QFile::encodeName(folder);
    QCOMPARE(::chown(folderName.constData(), 0, kGroup), 0);
    // 03775: setgid, so new files inherit kGroup; sticky; writable by owner and group.
    QCOMPARE(::chmod(folderName.constData(), 03775), 0);

    // The first member makes the journal, the lock and the store, and keeps the
    // store open (its write-ahead log and shared memory with it) while the second
    // member's meter writes to all of them.
    int ready[2], go[2];
    QVERIFY(::pipe(ready) == 0 && ::pipe(go) == 0);
    // The first member keeps its store open until it reads a byte from go.
    const pid_t first = startAs(65534, kGroup, [&] {
        SqliteStoreBackend store;
        char byte = 0;
        return meterAs(folder, QStringLiteral("first"), store) && ::write(ready[1], "r", 1) == 1
            && ::read(go[0], &byte, 1) == 1;
    });
    ::close(ready[1]);
    char byte = 0;
    const bool firstReady = ::read(ready[0], &byte, 1) == 1;
    // The second member starts only after the first has made every file and still holds the store
    // open.
    const pid_t second = startAs(65533, kGroup, [&] {
        SqliteStoreBackend store;
        return meterAs(folder, QStringLiteral("second"), store);
    });
    // The second member is waited for before the first is released, so its writes happen while the
    // first member's store stays open. The results are saved and checked only after both children
    // have been waited for.
    const bool secondWell = endedWell(second);
    QCOMPARE(::write(go[1], "g", 1), 1);
    for (int fd : {ready[0], go[0], go[1]})
        ::close(fd);
    QVERIFY(endedWell(first));
    QVERIFY(firstReady);
    QVERIFY(secondWell);

    QFile journal(folder + QStringLiteral("/2004.txt"));
    QVERIFY(journal.open(QIODevice::ReadOnly));
    const QByteArray entries = journal.readAll();
    // The journal must hold lines from both members.
    QVERIFY2(entries.contains("first") && entries.contains("second"), entries.constData());
    SqliteStoreBackend store;
    QString notice, error;
    QVERIFY2(store.open(datafolder::storeFile(folder), &notice, &error), qPrintable(error));
    // The second member's value reads back as written, so its write reached the store the first
    // member created.
    QCOMPARE(store.read(2, "SOFTWARE\\Dialmeter\\Variables", "second"), std::optional<std::string>("01:00:00"));
}

void TestSharedFolder::journalAnotherMemberTookFirstKeepsEveryonesLines()
{
    if (::geteuid() != 0)
        QSKIP("acting as two users needs root");
    // Root took the year's journal first, for itself alone (mode 0644).
    QTemporaryDir folder, home;
    QCOMPARE(::chmod(QFile::encodeName(folder.path()).constData(), 03777), 0);
    // The home folder belongs to the member, so the member can create its private state folder
    // inside it.
    QCOMPARE(::chown(QFile::encodeName(home.path()).constData(), 65533, 65533), 0);
    FakeClock clock;
    Journal taken(folder.path(), clock);
    QVERIFY(taken.appendOpening(QStringLiteral("first"), QStringLiteral("Connexion")));
    // 0644: only root may write the shared journal.
    QCOMPARE(::chmod(QFile::encodeName(taken.currentFile()).constData(), 0644), 0);

    const QString privateFolder = home.filePath(QStringLiteral("state/dialmeter"));
    const pid_t member = startAs(65533, 65533, [&] {
        // The third argument gives the journal a private folder to use when the shared file cannot
        // be written.
        Journal journal(folder.path(), clock, privateFolder);
        if (!journal.appendOpening(QStringLiteral("second"), QStringLiteral("Connexion"))
            || !journal.appendClosing(QStringLiteral("second"), QStringLiteral("Déconnexion"), "00:00:05"))
            return reportFailure(journal.lastError());
        // Reads the shared file and the private file together.
        const JournalItems items = JournalItems::read(journal.currentFile(), journal.privateFile());
        QStringList rows;
        for (int row = 0; row < items.count(); ++row)
            rows << items.item(row);
        // Exactly four rows: root's line first, then the member's opening, then its closing with
        // the duration 00:00:05.
        const bool both = rows.size() == 4 && rows.at(0).contains(QLatin1String("first"))
            && rows.at(1).contains(QLatin1String("second")) && rows.at(2).contains(QLatin1String("00:00:05"));
        return both || reportFailure(rows.join(QLatin1Char('|')) + items.error());
    });
    QVERIFY(endedWell(member));
    QFile shared(taken.currentFile());
    QVERIFY(shared.open(QIODevice::ReadOnly));
    // None of the member's lines went into root's shared file.
    QVERIFY(!shared.readAll().contains("second"));
    // The private folder must not be readable by group or others.
    QCOMPARE(QFileInfo(privateFolder).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
             QFileDevice::Permissions());
}

void TestSharedFolder::reportFileAnotherMemberHoldsIsBuiltPrivately()
{
    // A report file the meter may not write (here a link, which nobody may
    // write through).
    Victim victim;
    ConsoleFixture f;
    const QString reportFile = f.t.dir.filePath(QStringLiteral("log.txt"));
    QVERIFY(QFile::link(victim.path(), reportFile));
    QTemporaryDir own;
    f.run();
    // The third argument is a private path, under a folder this test owns, for the report when the
    // shared name cannot be written.
    YearReport report(f.meter, reportFile, own.filePath(QStringLiteral("state/log.txt")));
    const QStringList lines = report.reportLines(QStringLiteral("2004"), QStringLiteral("Année "));
    QVERIFY(!lines.isEmpty());
    // The report is still built, starting with the given prefix and the year.
    QCOMPARE(lines.front(), QStringLiteral("Année  2004 :"));
    // Unlike plantedJournalOrReportLinks, nothing is told to the user: building the report
    // privately is not treated as an error.
    QVERIFY2(f.told.isEmpty(), qPrintable(f.told.join('\n')));
    QCOMPARE(victim.content(), QByteArray(Victim::kContent));
}

void TestSharedFolder::unprotectedSharedFolderIsTold_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("told");
    // A sticky, group-writable folder counts as protected.
    QTest::addRow("shared and sticky") << 03775 << false;
    // Only a group-writable folder without the sticky bit is warned about.
    QTest::addRow("shared, not sticky") << 02775 << true;
    // A folder only its owner may write gets no warning.
    QTest::addRow("a user's own folder") << 0755 << false;
}

void TestSharedFolder::unprotectedSharedFolderIsTold()
{
    QFETCH(int, mode);
    QFETCH(bool, told);
    QTemporaryDir folder;
    QCOMPARE(::chmod(QFile::encodeName(folder.path()).constData(), static_cast<mode_t>(mode)), 0);
    const QString warning = datafolder::sharingWarning(folder.path());
    QCOMPARE(!warning.isEmpty(), told);
    if (told)
        QVERIFY(warning.contains(QLatin1String("3775")));
}

QTEST_GUILESS_MAIN(TestSharedFolder)
#include "tst_sharedfolder.moc"
