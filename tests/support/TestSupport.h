// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "console/ConsoleView.h"
#include "language/LanguageTargets.h"
#include "metering/LinkProbe.h"
#include "system/Clock.h"
#include "store/SettingsStore.h"
#include "store/SqliteStoreBackend.h"
#include "system/StartupEntry.h"
#include "system/SystemIdentity.h"

#include <QMap>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

// A clock that stands still until a test moves it. Time that passes moves both
// the date and the running time; setting the date, as a user or a time server
// would, moves the date alone, and so does a suspend.
class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime now = QDateTime(QDate(2004, 3, 15), QTime(12, 0)))
        : now_(std::move(now))
    {
    }
    QDateTime now() const override { return now_; }
    qint64 runningMilliseconds() const override { return running_; }
    void set(const QDateTime &now) { now_ = now; }
    void advanceSeconds(qint64 seconds) { advanceMilliseconds(seconds * 1000); }
    void advanceMilliseconds(qint64 milliseconds)
    {
        now_ = now_.addMSecs(milliseconds);
        running_ += milliseconds;
    }

private:
    QDateTime now_;
    qint64 running_ = 0;
};

class FakeIdentity final : public SystemIdentity {
public:
    std::string logOnName() const override { return name.toStdString(); }
    int windowsMajorVersion() const override { return majorVersion; }

    QString name = QStringLiteral("alice");
    int majorVersion = 0;
};

// A store backend that can be told to refuse every write and deletion (or those
// of one value name), as a read-only file or a full disk would, to fail every read (or the reads of one value name), as a
// store busy past its retries would, or to start no transaction.
class RefusingBackend final : public StoreBackend {
public:
    explicit RefusingBackend(StoreBackend &inner)
        : inner_(inner)
    {
    }
    std::optional<std::string> read(int root, const std::string &key, const std::string &name) override
    {
        return fails(name) ? std::nullopt : inner_.read(root, key, name);
    }
    Lookup lookup(int root, const std::string &key, const std::string &name) override
    {
        return fails(name) ? Lookup{ReadStatus::Failed, {}} : inner_.lookup(root, key, name);
    }
    bool hasTransactions() const override { return inner_.hasTransactions(); }
    bool begin() override { return !busy && inner_.begin(); }
    bool commit() override { return inner_.commit(); }
    void rollback() override { inner_.rollback(); }
    bool write(int root, const std::string &key, const std::string &name, const std::string &text,
               std::string *error) override
    {
        return refused(error, name) && inner_.write(root, key, name, text, error);
    }
    bool removeValue(int root, const std::string &key, const std::string &name, std::string *error) override
    {
        return refused(error, name) && inner_.removeValue(root, key, name, error);
    }
    bool removeKey(int root, const std::string &key, std::string *error) override
    {
        return refused(error, {}) && inner_.removeKey(root, key, error);
    }
    bool keyExists(int root, const std::string &key) override { return inner_.keyExists(root, key); }
    std::vector<Value> list(int root, const std::string &key, bool *complete = nullptr) override
    {
        if (!failLists)
            return inner_.list(root, key, complete);
        if (complete)
            *complete = false;
        return {};
    }

    bool refuse = false;
    std::string refusedName;
    bool failReads = false;
    bool failLists = false; // a listing cut short by a busy store
    std::string unreadableName;
    bool busy = false;

private:
    // False, with the reason a read-only store gives, while changes are refused.
    bool refused(std::string *error, const std::string &name) const
    {
        const bool refusing = refuse || (!name.empty() && name == refusedName);
        if (refusing && error)
            *error = "attempt to write a readonly database";
        return !refusing;
    }
    bool fails(const std::string &name) const { return failReads || (!name.empty() && name == unreadableName); }
    StoreBackend &inner_;
};

// A fresh SQLite store in a temporary folder.
struct TempStore {
    TempStore();
    QString file() const { return dir.filePath(QStringLiteral("registry.db")); }

    QTemporaryDir dir;
    SqliteStoreBackend backend;
    SettingsStore store{backend};
};

// Every call the console's logic makes on its window.
class RecordingConsoleView final : public ConsoleView {
public:
    void showCounters(const QString &month, const QString &day, const QString &user) override
    {
        counters = {month, day, user};
    }
    void setUserHeading(const QString &text) override { userHeading = text; }
    void showConsole() override { ++consoleShown; }
    void placeLeft(qint64 twips) override { left = twips; }
    void placeTop(qint64 twips) override { top = twips; }
    qint64 leftTwips() const override { return left; }
    qint64 topTwips() const override { return top; }
    std::optional<qint64> standingLeftTwips() const override { return followsPlace ? left : standingLeft; }
    OnScreen onScreen(qint64 l, qint64 t) const override
    {
        const QRect place(l / 15, t / 15, 250, 101);
        return screen.contains(place) ? OnScreen::Wholly : screen.intersects(place) ? OnScreen::Partly : OnScreen::None;
    }
    void startSystemMove() override { ++systemMoves; }
    void setOpacity(int a) override { alphas << a; }
    void setPutAway(bool away) override { putAway = away; }
    void setOnTop(bool on) override { onTop = on; }
    void setMovableCursor(bool m) override { movableCursor = m; }
    void setTimerRunning(Timer timer, bool running) override
    {
        timers[timer] = running;
        if (timer == Timer::PopupFade && running)
            ++popupFadesStarted;
    }
    void offerShow(bool show) override { offersShow = show; }
    void openMenuAt(const QPoint &global) override { menus << global; }
    void requestPopup() override { ++popups; }
    void setPercentBarVisible(bool visible) override { barVisible = visible; }
    void setPercentBar(int fillWidthPixels, const QString &caption) override
    {
        barWidth = fillWidthPixels;
        barCaption = caption;
    }
    void showPackageIndicator() override { indicatorShown = true; }
    void hidePackageIndicator() override { indicatorShown = false; }
    void openPackageAlert() override { ++alertsOpened; }
    void setStatus(const QString &text) override { status = text; }
    void setSurfaceToolTip(const QString &text) override { toolTip = text; }

    bool running(Timer timer) const { return timers.value(timer, false); }

    QRect screen{0, 0, 1280, 1024}; // pixels
    int consoleShown = 0;
    QStringList counters;
    QString userHeading;
    qint64 left = -1;
    qint64 top = -1;
    int systemMoves = 0;
    QList<int> alphas;
    bool putAway = false;
    // Whether the window manager puts the console where it is placed; if not,
    // where it shows it (unknown: not shown).
    bool followsPlace = true;
    std::optional<qint64> standingLeft;
    bool onTop = false;
    bool movableCursor = false;
    QMap<Timer, bool> timers;
    std::optional<bool> offersShow;
    QList<QPoint> menus;
    int popups = 0;
    int popupFadesStarted = 0;
    bool barVisible = false;
    int barWidth = -1;
    QString barCaption;
    bool indicatorShown = false;
    int alertsOpened = 0;
    QString status;
    QString toolTip;
};

// A session start-up entry kept in memory.
class MemoryStartupEntry final : public StartupEntry {
public:
    std::optional<std::string> read() override { return entry; }
    bool write(const std::string &program, std::string *) override
    {
        entry = program;
        ++writes;
        return true;
    }
    void remove() override { entry.reset(); }

    std::optional<std::string> entry;
    int writes = 0;
};

// A link whose state the test sets, and that counts how often it is asked.
// Once told to announce, it signals the link's changes as the kernel does:
// a descriptor becomes readable, and asking the state empties it.
class ScriptedLinkProbe final : public LinkProbe {
public:
    ~ScriptedLinkProbe() override
    {
        for (const int fd : pipe_)
            if (fd >= 0)
                close(fd);
    }
    State firstLinkState() override
    {
        ++asked;
        char buffer[64];
        while (pipe_[0] >= 0 && read(pipe_[0], buffer, sizeof buffer) > 0) {
        }
        return state;
    }
    void setLinkPatterns(std::vector<std::string> p) override { patterns = std::move(p); }
    Waitable announcements() const override
    {
        return pipe_[0] >= 0 ? Waitable{Waitable::Kind::ReadableDescriptor, pipe_[0]} : Waitable{};
    }
    // From now on the link's changes can be announced.
    void canAnnounce() { QVERIFY(pipe_[0] >= 0 || pipe2(pipe_, O_NONBLOCK | O_CLOEXEC) == 0); }
    // The link's state changes, and the change is announced.
    void announce(State newState)
    {
        state = newState;
        QCOMPARE(write(pipe_[1], "!", 1), ssize_t(1));
    }

    std::optional<LinkTraffic> firstLinkTraffic() const override { return traffic; }
    // The link carries more: `received` and `sent` bytes on top of its counters.
    void carry(std::uint64_t received, std::uint64_t sent)
    {
        LinkTraffic &counters = traffic.emplace(traffic.value_or(LinkTraffic{}));
        counters.received += received;
        counters.sent += sent;
    }

    State state = State::NotConnected;
    std::vector<std::string> patterns;
    int asked = 0;
    // The link's counters as the system gives them; none: it gives none.
    std::optional<LinkTraffic> traffic;

private:
    int pipe_[2] = {-1, -1};
};

// The windows the console hands to the language: whatever a test puts here.
class FakeLanguageTargets final : public LanguageTargets {
public:
    QList<TranslationTarget *> windowsToTranslate() override { return windows; }
    QList<TranslationTarget *> windows;
};

#include "app/EntryProcedure.h"
#include "app/MeterController.h"
#include "console/ConsoleCore.h"
#include "console/MeterDisplay.h"
#include "language/Language.h"
#include "metering/ConnectionProbe.h"
#include "metering/Meter.h"
#include "metering/MeteringTick.h"
#include "records/Journal.h"

// The lines of a journal file, without their CR LF.
QStringList readJournal(const QString &path);

// The seconds of a duration text; -1 when it is not one.
qint64 secondsOf(const QString &durationText);
// A counter in seconds as the store and the windows write it.
QString durationText(qint64 seconds);
QString durationText(std::optional<qint64> seconds);

// Writes lang/<name>.lang in a folder.
void writeLanguageFile(const QString &folder, const QString &name, const QByteArray &content);

// A meter on a fresh store with a fake clock, user and link: the console's
// logic and its tick, shown through `View` (a recorder, or the real window).
// run() is a whole start.
template <typename View>
struct BasicConsoleFixture {
    static constexpr qint64 Screen1280 = 1280 * 15;

    explicit BasicConsoleFixture(const QString &user = QStringLiteral("alice"))
    {
        identity.name = user;
        probe.setFailureHandler([this](const QString &message) { told << message; });
    }

    StartupOutcome run(qint64 screenWidthTwips = Screen1280)
    {
        const auto outcome = runEntryProcedure(meterStore, identity, journal, screenWidthTwips);
        core.setOldWindows(outcome.oldWindows);
        controller.load(screenWidthTwips);
        return outcome;
    }
    // Paths below SOFTWARE\Dialmeter\.
    void set(const QString &path, const QString &text)
    {
        QVERIFY(t.store.write(SettingsStore::LocalMachine, QStringLiteral("SOFTWARE\\Dialmeter\\") + path, text));
    }
    QString get(const QString &path) const
    {
        return t.store.value(SettingsStore::LocalMachine, QStringLiteral("SOFTWARE\\Dialmeter\\") + path);
    }

    // The values in a key below SOFTWARE\\Dialmeter\\, as "name=text", sorted.
    QStringList valuesIn(const QString &key)
    {
        QStringList values;
        for (const auto &v : t.backend.list(SettingsStore::LocalMachine, ("SOFTWARE\\Dialmeter\\" + key).toStdString()))
            values << QString::fromStdString(v.name + "=" + v.text);
        return values;
    }

    void ticks(int count)
    {
        for (int i = 0; i < count; ++i) {
            if (carriedEachSecond)
                link.carry(carriedEachSecond->received, carriedEachSecond->sent);
            tick.onTick();
            clock.advanceSeconds(1);
        }
    }
    void linkUp() { link.state = LinkProbe::State::Connected; }
    void linkDown() { link.state = LinkProbe::State::NotConnected; }
    // The lines of a journal file, without their CR LF.
    QStringList journalLines(int year) const { return readJournal(t.dir.filePath(QString::number(year) + ".txt")); }

    // What the link carries before each tick, when set.
    std::optional<LinkTraffic> carriedEachSecond;
    TempStore t;
    FakeClock clock;
    FakeIdentity identity;
    Journal journal{t.dir.path(), clock};
    View view;
    Language language{{t.dir.path()}};
    FakeLanguageTargets windows;
    ScriptedLinkProbe link;
    ConnectionProbe probe{link};
    QStringList told;
    MemoryStartupEntry startupEntry;
    // The meter's own way to the store, which a test may make fail.
    RefusingBackend gate{t.backend};
    SettingsStore meterStore{gate};
    Meter meter{{meterStore, identity, language, probe, journal, clock,
                 [this](const QString &message) { told << message; }, t.dir.filePath("private/unsaved-seconds")}};
    ConsoleServices services{meterStore, view, language, windows, startupEntry,
                             [this](const QString &message) { told << message; }};
    ConsoleCore core{services};
    MeterController controller{services, meter, core};
    MeteringTick tick{meter};
    MeterDisplay display{meter, view, language};
};

using ConsoleFixture = BasicConsoleFixture<RecordingConsoleView>;
