// SPDX-License-Identifier: GPL-3.0-or-later
// A month in the life of a meter: a seeded random sequence of what a user, the
// clock and the link do (links up and down, seconds passing, the clock moved
// forwards and back, a suspend with the link up, "OK" in the Options dialog, the
// tray's resets, kills and restarts, other users in other locales and in
// another case, a store that refuses changes for a while (a full disk, another
// program holding it, at a start too), the store tool changing a counter, the
// package or the date beside the running meter) run against the real core on
// a real store, and checked after every event against a small model that knows
// the rules of the accounting: what every counter, working copy and archived
// month holds, and the month's rows as the year's figures list them. The link
// carries bytes at every tick, and is now and then made anew: the bytes beside
// the counters follow the same rules as the seconds.
//
// DIALMETER_MODEL_SEEDS and DIALMETER_MODEL_EVENTS set the size of the run
// (scripts/model-run.sh runs a long one). A failing seed prints its events.
#include "support/TestSupport.h"

#include "metering/DateText.h"
#include "metering/DurationText.h"
#include "options/OptionsLogic.h"
#include "records/YearFigures.h"
#include "tray/TrayCommands.h"
#include "tray/TrayView.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>

namespace {

constexpr int HKLM = SettingsStore::LocalMachine;
const QString kProduct = QStringLiteral("SOFTWARE\\Dialmeter\\");
constexpr qint64 kPackage = 6 * 60; // seconds: a package of a tenth of an hour at the start
// The store tells names apart without regard to case; so does the model.
const QString kTotal = QStringLiteral("total");
const QString kDay = QStringLiteral("jour");
QString folded(const QString &name)
{
    return name.toCaseFolded();
}
// The names of the bytes beside a counter.
QString received(const QString &counter)
{
    return counter + QStringLiteral(":reçus");
}
QString sent(const QString &counter)
{
    return counter + QStringLiteral(":envoyés");
}
bool isBytes(const QString &name)
{
    return name.contains(QLatin1Char(':'));
}

int envNumber(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

class YesTray final : public TrayView {
public:
    QString holderText(const QString &) const override { return {}; }
    bool askYesNo(const QString &, const QString &) override { return true; }
    void openMenu() override {}
};

// The real store, in a process that can be killed after a number of changes:
// from then on nothing reaches the file, and a transaction under way is lost.
// Without transactions it lands every change at once, in order, as a store
// such as the Windows registry does. On a full disk it refuses every change.
class MortalStore final : public StoreBackend {
public:
    MortalStore(bool transactions, const bool &diskFull)
        : diskFull_(diskFull)
        , transactions_(transactions)
    {
        // A store another program holds is not waited for, and tried again at
        // the next change: the run depends on no wall clock.
        store.setPatience(0);
        store.setQuietPeriod(0);
    }
    bool open(const QString &file)
    {
        QString notice, error;
        return store.open(file, &notice, &error);
    }
    std::optional<std::string> read(int root, const std::string &key, const std::string &name) override
    {
        return store.read(root, key, name);
    }
    Lookup lookup(int root, const std::string &key, const std::string &name) override
    {
        return store.lookup(root, key, name);
    }
    bool write(int root, const std::string &key, const std::string &name, const std::string &text,
               std::string *error) override
    {
        return !survives() || (accepts(error) && store.write(root, key, name, text, error));
    }
    bool removeValue(int root, const std::string &key, const std::string &name, std::string *error) override
    {
        return !survives() || (accepts(error) && store.removeValue(root, key, name, error));
    }
    bool removeKey(int root, const std::string &key, std::string *error) override
    {
        return !survives() || (accepts(error) && store.removeKey(root, key, error));
    }
    bool keyExists(int root, const std::string &key) override { return store.keyExists(root, key); }
    std::vector<Value> list(int root, const std::string &key, bool *complete = nullptr) override
    {
        return store.list(root, key, complete);
    }
    bool hasTransactions() const override { return transactions_; }
    bool begin() override { return dead || !transactions_ || store.begin(); }
    bool commit() override { return dead || !transactions_ || store.commit(); }
    void rollback() override
    {
        if (!dead && transactions_)
            store.rollback();
    }

    SqliteStoreBackend store;
    int changesBeforeDeath = -1; // -1: never dies
    bool dead = false;

private:
    const bool &diskFull_;
    bool transactions_;
    bool accepts(std::string *error)
    {
        if (diskFull_ && error)
            *error = sqlite3_errstr(SQLITE_FULL);
        return !diskFull_;
    }
    bool survives()
    {
        if (!dead && changesBeforeDeath == 0) {
            dead = true;
            store.rollback();
        }
        if (changesBeforeDeath > 0)
            --changesBeforeDeath;
        return !dead;
    }
};

// Another program writing to the store for as long as it lives.
class StoreHolder {
public:
    explicit StoreHolder(const QString &file)
    {
        sqlite3_open(QFile::encodeName(file).constData(), &db_);
        held = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~StoreHolder()
    {
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    StoreHolder(const StoreHolder &) = delete;
    StoreHolder &operator=(const StoreHolder &) = delete;
    bool held = false;

private:
    sqlite3 *db_ = nullptr;
};

// One run of the meter on the shared data folder, clock and link.
struct Process {
    Process(const QString &folder, FakeClock &clock, ScriptedLinkProbe &link, const QString &user, bool transactions,
            const bool &diskFull)
        : backend(transactions, diskFull)
        , journal(folder, clock)
        , language({folder})
        , probe(link)
        , meter({store, identity, language, probe, journal, clock,
                 [this](const QString &message) { told << message; },
                 // A file of each user's own (the model's users share no home).
                 folder + QStringLiteral("/unsaved-") + user.toCaseFolded()})
        , services{store, view, language, windows, startupEntry, [this](const QString &message) { told << message; }}
        , core(services)
        , controller(services, meter, core)
    {
        opened = backend.open(folder + QStringLiteral("/registry.db"));
        identity.name = user;
        runEntryProcedure(store, identity, journal, 1280 * 15);
        controller.load(1280 * 15);
    }

    MortalStore backend;
    SettingsStore store{backend};
    FakeIdentity identity;
    Journal journal;
    RecordingConsoleView view;
    Language language;
    FakeLanguageTargets windows;
    ConnectionProbe probe;
    MemoryStartupEntry startupEntry;
    QStringList told;
    Meter meter;
    ConsoleServices services;
    ConsoleCore core;
    MeterController controller;
    MeteringTick tick{meter};
    MeterDisplay display{meter, view, language};
    OptionsLogic options{core, meter, [this] { controller.applyLanguageAndOptions(); }};
    YesTray trayView;
    TrayCommands tray{core, meter, trayView};
    bool opened = false;
};

// What the store and the meter must hold, by the rules alone. Names are held
// folded: "Alice" and "alice" are one user with one counter.
struct Model {
    struct Bytes {
        qint64 received = 0;
        qint64 sent = 0;
        bool operator==(const Bytes &other) const { return received == other.received && sent == other.sent; }
    };
    // Stored counters by name ("total", "jour", user names, and the same with
    // ":reçus" and ":envoyés" for their bytes); absent: no value.
    std::map<QString, qint64> stored;
    // The working copies of the running meter.
    qint64 month = 0, day = 0, user = 0;
    Bytes monthBytes, dayBytes, userBytes;
    QString currentUser;
    // Archived months: "year\month\name" -> seconds.
    std::map<QString, qint64> archive;
    // The bytes archived beside them: "year\month\name:reçus" -> bytes.
    std::map<QString, qint64> archivedBytes;
    // Archived months ("year\month") whose users' rows need not add up to
    // their total: a user's counter was reset by hand in the period.
    std::set<QString> partialMonths;
    // Whether the users' counters of the period in progress add up to its total.
    bool usersAddUp = true;
    qint64 package = kPackage; // none: 0
    // The package alert: without it the ticks check no package, and only a
    // start, a new period or a package changed decide the indicator.
    bool alarm = true;
    QDate checkedDate; // Compte Rendu\Date
    QDate lastSeen;    // the date the running meter last looked at
    int resetDay = 1;
    std::optional<QDate> nextReset;
    bool wasConnected = false;
    int ticksSinceSave = 0;
    bool indicator = false;
    QStringList users; // slots 1..
    // Whether this run of the meter met a stored date far ahead (it says so once).
    bool dateAheadMet = false;
    // While the store refuses, what is saved waits, and the counters are saved
    // again, as they are then, at the first tick the store takes them. At a
    // quit they wait in a file of the user's own for the next start.
    bool refusing = false;
    bool saveDue = false;
    bool unsavedWaiting = false;

    // Each working copy with the name of its counter.
    std::array<std::tuple<QString, qint64 *, Bytes *>, 3> workingCopies()
    {
        return {std::tuple{kTotal, &month, &monthBytes}, {kDay, &day, &dayBytes}, {currentUser, &user, &userBytes}};
    }
    void save()
    {
        saveDue = saveDue || refusing;
        for (const auto &[name, seconds, bytes] : workingCopies()) {
            stored[name] = *seconds;
            stored[received(name)] = bytes->received;
            stored[sent(name)] = bytes->sent;
        }
    }
    void reload()
    {
        for (const auto &[name, seconds, bytes] : workingCopies()) {
            for (const QString &value : {name, received(name), sent(name)})
                stored.try_emplace(value, 0);
            *seconds = stored[name];
            *bytes = {stored[received(name)], stored[sent(name)]};
        }
    }
    // A counter and its bytes set to zero, in the store and in the meter.
    void clear(const QString &name)
    {
        for (const auto &[counter, seconds, bytes] : workingCopies()) {
            if (counter == name) {
                stored[name] = *seconds = 0;
                stored[received(name)] = stored[sent(name)] = 0;
                *bytes = {};
            }
        }
    }
    // The bytes the link carried since the last tick, on a link seen up then.
    void carried(const Bytes &added)
    {
        for (const auto &[name, seconds, bytes] : workingCopies()) {
            bytes->received += added.received;
            bytes->sent += added.sent;
        }
    }
    void clearMonth(const QDate &filedUnder)
    {
        const QString period = QStringLiteral("%1\\%2").arg(filedUnder.year()).arg(filedUnder.month());
        for (const QString &name : QStringList{kTotal} + users) {
            const auto counted = stored.find(name);
            if (counted != stored.end())
                archive[period + '\\' + name] += counted->second;
            for (const QString &bytes : {received(name), sent(name)}) {
                const auto carried = stored.find(bytes);
                if (carried != stored.end())
                    archivedBytes[period + '\\' + bytes] += carried->second;
            }
        }
        if (!usersAddUp)
            partialMonths.insert(period);
        saveDue = saveDue || refusing;
        clearAll();
    }
    void clearAll()
    {
        stored.clear();
        for (const auto &[name, seconds, bytes] : workingCopies())
            clear(name);
        indicator = false;
        usersAddUp = true;
    }
    // A stored date further ahead than a clock put right explains (two days)
    // is wrong: the calendar goes on from the clock, with nothing archived.
    static bool farAhead(const QDate &date, const QDate &today) { return date > today.addDays(2); }
    // A reset date further ahead than a late reset sets one is wrong too.
    std::optional<QDate> validNextReset(const QDate &today) const
    {
        return nextReset && *nextReset <= today.addMonths(2).addDays(2) ? nextReset : std::nullopt;
    }
    QDate meterDate(const QDate &clockDate) const
    {
        return checkedDate.isValid() && checkedDate > clockDate && !farAhead(checkedDate, clockDate) ? checkedDate
                                                                                                      : clockDate;
    }
    void dateCheck(const QDate &today)
    {
        lastSeen = today;
        if (checkedDate.isValid() && farAhead(checkedDate, today)) {
            checkedDate = today;
            dateAheadMet = true;
        }
        if (checkedDate.isValid() && today < checkedDate)
            return;
        if (checkedDate.isValid()) {
            if (resetDay != 1) {
                nextReset = validNextReset(today);
                if (!nextReset) {
                    nextReset = nextOccurrenceAfter(today, resetDay);
                } else if (today >= *nextReset) {
                    clearMonth(*nextReset);
                    const QDate next = today.addMonths(1);
                    nextReset = QDate(next.year(), next.month(), resetDay);
                }
            } else if (today.year() != checkedDate.year() || today.month() != checkedDate.month()) {
                clearMonth(checkedDate);
            }
            if (today != checkedDate)
                clear(kDay);
        }
        checkedDate = today;
    }
    static QDate nextOccurrenceAfter(const QDate &date, int day)
    {
        const QDate thisMonth(date.year(), date.month(), day);
        if (thisMonth > date)
            return thisMonth;
        const QDate next = date.addMonths(1);
        return QDate(next.year(), next.month(), day);
    }
    void start(const QString &name, const QDate &today)
    {
        currentUser = folded(name);
        if (!users.contains(currentUser))
            users << currentUser;
        wasConnected = false;
        ticksSinceSave = 0;
        dateAheadMet = false;
        reload();
        dateCheck(today);
        indicator = exceeded();
        if (std::exchange(unsavedWaiting, false))
            save();
    }
    void quit()
    {
        save();
        unsavedWaiting = refusing;
    }
    void tick(const QDate &today, bool connected, const Bytes &bytes)
    {
        if (today != lastSeen) {
            if (wasConnected)
                save();
            dateCheck(today);
        }
        // The first tick that sees the link up takes its counters as they
        // stand; each one after adds what it carried since, the one that finds
        // it down too; the bytes of a tick at a new date are the new date's.
        if (wasConnected)
            carried(bytes);
        if (connected && !wasConnected) {
            reload();
            ticksSinceSave = 0;
        } else if (!connected && wasConnected) {
            save();
            ticksSinceSave = 0;
        }
        if (connected) {
            ++month;
            ++day;
            ++user;
            if (alarm && package > 0 && month >= package)
                indicator = true;
            if (++ticksSinceSave >= MeteringTick::SaveEverySeconds) {
                ticksSinceSave = 0;
                save();
            }
        }
        wasConnected = connected;
        if (saveDue && !refusing) {
            saveDue = false;
            save();
        }
    }
    bool exceeded() const { return package > 0 && month > package; }
    // The store tool sets a counter beside the running meter, which takes it
    // with the seconds it counted since its last save on top.
    void counterSetElsewhere(const QString &name, qint64 seconds)
    {
        const qint64 before = stored.count(name) ? stored[name] : 0;
        stored[name] = seconds;
        if (seconds == before)
            return;
        for (auto [counter, working] : {std::pair{kTotal, &month}, {kDay, &day}, {currentUser, &user}}) {
            if (name == counter)
                *working = seconds + std::max<qint64>(0, *working - before);
        }
        if (name != kDay)
            usersAddUp = false;
        if (name == kTotal)
            indicator = exceeded();
    }
    void packageSetElsewhere(qint64 seconds)
    {
        if (seconds == package)
            return;
        package = seconds;
        indicator = exceeded();
    }
    void optionsOk(const QDate &clockDate, int chosenDay)
    {
        const QDate today = meterDate(clockDate);
        if (chosenDay != 1) {
            // The same day in the same mode keeps the date the meter set, while
            // it is still ahead and no further than that day next month;
            // anything else starts from the next such day.
            const auto stored = validNextReset(clockDate);
            const QDate monthAfter = today.addMonths(1);
            const bool keep = resetDay == chosenDay && stored && *stored >= today
                && *stored <= QDate(monthAfter.year(), monthAfter.month(), chosenDay);
            if (!keep)
                nextReset = nextOccurrenceAfter(today, chosenDay);
        }
        resetDay = chosenDay;
        // "OK" keeps the alert only with a package.
        alarm = alarm && package > 0;
    }
};

class MonthInTheLife {
public:
    MonthInTheLife(quint32 seed, bool transactions)
        : random_(seed)
        , bytesRandom_(~seed)
        , transactions_(transactions)
    {
        clock_.set(QDateTime(QDate(2004, 3, 10), QTime(8, 0)));
        QLocale::setDefault(QLocale(kLocales[0]));
        start(QStringLiteral("alice"));
    }

    // Runs the events; the first disagreement with the model, or nothing.
    QString run(int events)
    {
        for (int i = 0; i < events; ++i) {
            step();
            const QString wrong = check();
            if (!wrong.isEmpty())
                return wrong;
        }
        return {};
    }
    const QStringList &events() const { return log_; }

private:
    void start(const QString &user)
    {
        const bool first = !meter_;
        meter_.reset();
        user_ = user;
        if (!spellings_.contains(user))
            spellings_ << user;
        meter_ = std::make_unique<Process>(dir_.path(), clock_, link_, user, transactions_, diskFull_);
        // A package, its alert and the bar, as a careful user sets them at the
        // first start; later starts find them in the store.
        if (first) {
            for (const auto &[name, text] :
                 {std::pair{"Forfait", "00:06:00"}, {"Forf", "0.1"}, {"Alarm", "1"}, {"Pourcent", "1"}})
                meter_->store.write(HKLM, kProduct + "Options\\" + name, text);
            meter_->meter.setPackageTime(kPackage);
        }
        meter_->meter.readOptions();
        model_.start(user, clock_.now().date());
    }
    // A change made with the store tool, on a connection of its own, beside
    // the meter or between two of its runs.
    void withStoreTool(const std::function<void(SettingsStore &)> &change)
    {
        SqliteStoreBackend tool;
        QString notice, error;
        if (!tool.open(dir_.filePath(QStringLiteral("registry.db")), &notice, &error)) {
            toolError_ = error;
            return;
        }
        SettingsStore store(tool);
        change(store);
    }
    QDate date() const { return clock_.now().date(); }
    int between(int low, int high) { return random_.bounded(low, high + 1); }

    // Each tick the link carries some bytes; now and then it is made anew, and
    // its counters start again from zero. Drawn apart from the events, so that
    // a seed's events stay as they were.
    void ticks(int count)
    {
        for (int i = 0; i < count; ++i) {
            const Model::Bytes bytes{bytesRandom_.bounded(0, 3000), bytesRandom_.bounded(0, 300)};
            if (bytesRandom_.bounded(200) == 0)
                link_.traffic = LinkTraffic{0, 0, ++linkMade_};
            link_.carry(std::uint64_t(bytes.received), std::uint64_t(bytes.sent));
            meter_->tick.onTick();
            model_.tick(date(), link_.state == LinkProbe::State::Connected, bytes);
            clock_.advanceSeconds(1);
        }
    }
    void moveClock(qint64 secs, const QString &what)
    {
        clock_.set(clock_.now().addSecs(secs));
        log_ << QStringLiteral("%1 %2 s, to %3").arg(what).arg(secs).arg(clock_.now().toString(Qt::ISODate));
    }

    void step()
    {
        const int kind = between(0, 115);
        if (kind < 14) {
            const bool up = link_.state != LinkProbe::State::Connected;
            link_.state = up ? LinkProbe::State::Connected : LinkProbe::State::NotConnected;
            log_ << (up ? "link up" : "link down");
            ticks(1);
        } else if (kind < 50) {
            const int count = kind < 45 ? between(1, 60) : between(60, 240);
            log_ << QStringLiteral("%1 ticks").arg(count);
            ticks(count);
        } else if (kind < 60) {
            // Forward: minutes, hours, days or months; then the meter ticks.
            static const qint64 spans[] = {60, 3600, 86400, 86400 * 31};
            const qint64 span = spans[between(0, 3)];
            moveClock(span * between(1, span == 86400 * 31 ? 3 : 40) + between(0, 59), "clock forward");
            ticks(between(1, 3));
        } else if (kind < 66) {
            static const qint64 spans[] = {60, 3600, 86400};
            const qint64 span = spans[between(0, 2)];
            moveClock(-span * between(1, span == 86400 ? 5 : 30), "clock back");
            ticks(between(1, 3));
        } else if (kind < 72) {
            link_.state = LinkProbe::State::Connected;
            moveClock(between(600, 3 * 86400), "suspended with the link up");
            ticks(between(1, 3));
        } else if (kind < 79) {
            // The first of the month, the day already chosen, or another day.
            const int chosen = between(0, 3) == 0                          ? 1
                : (between(0, 1) == 0 && model_.resetDay != 1) ? model_.resetDay
                                                               : between(2, 28);
            log_ << QStringLiteral("Options OK, reset day %1").arg(chosen);
            OptionsForm form;
            meter_->options.load(form);
            form.customResetDay = chosen != 1;
            form.resetDay = QString::number(chosen);
            meter_->options.ok(form);
            model_.optionsOk(date(), chosen);
        } else if (kind < 86) {
            const int which = between(0, 2);
            log_ << QStringLiteral("tray reset %1").arg(QStringList{"user", "day", "all"}.at(which));
            if (which == 0) {
                meter_->tray.resetUser();
                model_.clear(model_.currentUser);
                model_.usersAddUp = false;
            } else if (which == 1) {
                meter_->tray.resetDay();
                model_.clear(kDay);
            } else {
                meter_->tray.resetAll();
                model_.clearAll();
            }
        } else if (kind < 90) {
            killedDuringANewDate();
        } else if (kind < 100) {
            // Another user, or the same one spelt in another case, each in a
            // default locale of their own.
            const bool clean = kind < 95;
            static const char *const users[] = {"alice", "alice", "Alice", "bob"};
            const QString user = QLatin1String(users[between(0, 3)]);
            const char *locale = kLocales[between(0, 2)];
            log_ << QStringLiteral("%1 restart as %2 in %3").arg(clean ? "clean" : "kill and", user, locale);
            if (clean) {
                meter_->controller.shutdown();
                model_.quit();
            }
            QLocale::setDefault(QLocale(locale));
            start(user);
        } else if (kind < 104) {
            plantDate();
        } else if (kind < 110) {
            storeRefusesForAWhile();
        } else {
            storeToolBesideTheMeter();
        }
    }

    // The store refuses every change for a while, on a full disk or held by
    // another program, and the meter may be quit or killed and started again
    // meanwhile; then it takes changes again, and what waited lands.
    void storeRefusesForAWhile()
    {
        const bool held = between(0, 1) == 0;
        const int restart = between(0, 2); // none, "Quitter", killed
        log_ << QStringLiteral("store %1%2")
                    .arg(held ? "held by another program" : "on a full disk",
                         QStringList{"", ", the meter quit and started", ", the meter killed and started"}.at(restart));
        std::optional<StoreHolder> holder;
        if (held)
            holder.emplace(dir_.filePath(QStringLiteral("registry.db")));
        else
            diskFull_ = true;
        model_.refusing = true;
        if (restart == 1) {
            meter_->controller.shutdown();
            model_.quit();
        }
        if (restart > 0)
            start(user_);
        for (int i = between(1, 4); i > 0; --i) {
            const int what = between(0, 5);
            if (what == 0) {
                moveClock(86400 * between(1, 40), "clock forward");
                ticks(between(1, 3));
            } else if (what == 1) {
                const bool up = link_.state != LinkProbe::State::Connected;
                link_.state = up ? LinkProbe::State::Connected : LinkProbe::State::NotConnected;
                log_ << (up ? "link up" : "link down");
                ticks(1);
            } else {
                const int count = between(1, 150);
                log_ << QStringLiteral("%1 ticks").arg(count);
                ticks(count);
            }
        }
        if (holder && !holder->held)
            toolError_ = QStringLiteral("another program could not hold the store");
        holder.reset();
        diskFull_ = false;
        model_.refusing = false;
        const int count = between(1, 3);
        log_ << QStringLiteral("store free again, %1 ticks").arg(count);
        ticks(count);
    }

    // The store tool sets a counter or the package beside the running meter,
    // which takes what the store now holds.
    void storeToolBesideTheMeter()
    {
        static const char *const counters[] = {"Total", "Jour", "alice", "bob"};
        static const std::pair<const char *, const char *> packages[] = {
            {"0.05", "00:03:00"}, {"0.1", "00:06:00"}, {"0.2", "00:12:00"}, {"0", "00:00:00"}};
        const int which = between(0, 4);
        const qint64 seconds = between(0, 3) == 0 ? 0 : between(1, 20 * 60);
        const QString text = duration::fromSeconds(seconds);
        if (which < 4) {
            const QString name = QLatin1String(counters[which]);
            log_ << QStringLiteral("store tool sets Variables\\%1 to %2").arg(name, text);
            withStoreTool([&](SettingsStore &store) { store.write(HKLM, kProduct + "Variables\\" + name, text); });
            model_.counterSetElsewhere(folded(name), seconds);
        } else {
            const auto &[hours, package] = packages[between(0, 3)];
            log_ << QStringLiteral("store tool sets the package to %1").arg(package);
            withStoreTool([&](SettingsStore &store) {
                store.write(HKLM, kProduct + "Options\\Forf", hours);
                store.write(HKLM, kProduct + "Options\\Forfait", package);
            });
            model_.packageSetElsewhere(secondsOf(package));
        }
        meter_->meter.takeChangesMadeElsewhere();
    }

    // The store tool writes a date of the last check ahead of the clock: a
    // day or two (a clock put right) or far (a clock once set years ahead).
    void plantDate()
    {
        const QDate planted = date().addDays(between(0, 3) == 0 ? between(1, 2) : between(3, 40000));
        log_ << QStringLiteral("store tool sets the date of the last check to %1").arg(planted.toString(Qt::ISODate));
        withStoreTool([&](SettingsStore &store) {
            store.write(HKLM, kProduct + QStringLiteral("Compte Rendu\\Date"), datetext::storedDate(planted));
        });
        model_.checkedDate = planted;
    }

    // The link dropped, then the process killed part-way through the first tick
    // of a new day or month, and started again.
    void killedDuringANewDate()
    {
        link_.state = LinkProbe::State::NotConnected;
        ticks(1);
        const int changes = between(0, 12);
        moveClock(86400 * between(1, 40), QStringLiteral("link down, killed after %1 changes at").arg(changes));
        meter_->backend.changesBeforeDeath = changes;
        Model before = model_;
        ticks(1);
        // What died with the process never reached the store: the model as it
        // was, unless the tick was over before its time came.
        if (meter_->backend.dead)
            model_ = before;
        start(user_);
    }

    QString check()
    {
        if (!toolError_.isEmpty())
            return QStringLiteral("the store tool could not open the store: ") + toolError_;
        const auto mismatch = [](const QString &what, const QString &actual, const QString &expected) {
            return QStringLiteral("%1: %2, the model says %3").arg(what, actual, expected);
        };
        const Meter &meter = meter_->meter;
        const auto text = [](qint64 s) {
            return QStringLiteral("%1:%2:%3")
                .arg(s / 3600, 2, 10, QLatin1Char('0'))
                .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                .arg(s % 60, 2, 10, QLatin1Char('0'));
        };
        for (const auto &[what, actual, expected] :
             {std::tuple{"month working copy", durationText(meter.monthTotal()), model_.month},
              {"day working copy", durationText(meter.dayTotal()), model_.day},
              {"user working copy", durationText(meter.userMonth()), model_.user}}) {
            if (secondsOf(actual) != expected)
                return mismatch(what, actual, text(expected));
        }
        const auto bytesText = [](const Model::Bytes &bytes) {
            return QStringLiteral("%1 in, %2 out").arg(bytes.received).arg(bytes.sent);
        };
        for (const auto &[what, actual, expected] :
             {std::tuple{"month's bytes", meter.monthTraffic(), model_.monthBytes},
              {"day's bytes", meter.dayTraffic(), model_.dayBytes},
              {"user's bytes", meter.userTraffic(), model_.userBytes}}) {
            if (!(Model::Bytes{actual.received, actual.sent} == expected))
                return mismatch(what, bytesText({actual.received, actual.sent}), bytesText(expected));
        }

        std::map<QString, qint64> variables, archive, archivedBytes;
        QString date, anniversary;
        for (const auto &v : meter_->backend.store.list(HKLM, "SOFTWARE\\Dialmeter")) {
            const QString key = QString::fromStdString(v.key).section('\\', 2);
            const QString name = QString::fromStdString(v.name);
            const QString value = QString::fromStdString(v.text);
            const qint64 count = isBytes(name) ? value.toLongLong() : secondsOf(value);
            if (key.compare("Variables", Qt::CaseInsensitive) == 0)
                variables[folded(name)] = count;
            else if (key.startsWith("Compte Rendu\\", Qt::CaseInsensitive) && value != SettingsStore::ErrorText)
                (isBytes(name) ? archivedBytes : archive)[key.section('\\', 1) + '\\' + folded(name)] = count;
            else if (key == "Compte Rendu" && name == "Date")
                date = value;
            else if (key == "Options" && name == "Anniversaire")
                anniversary = value;
        }
        const auto listed = [&text](const std::map<QString, qint64> &values) {
            QStringList out;
            for (const auto &[name, value] : values)
                out << name + '=' + (isBytes(name) ? QString::number(value) : text(value));
            return out.join(QStringLiteral(", "));
        };
        if (variables != model_.stored)
            return mismatch("stored counters", listed(variables), listed(model_.stored));
        if (archive != model_.archive)
            return mismatch("archived months", listed(archive), listed(model_.archive));
        if (archivedBytes != model_.archivedBytes)
            return mismatch("archived bytes", listed(archivedBytes), listed(model_.archivedBytes));
        // The figures are listed again only when a month was archived or a
        // user (or a spelling) came: listing them after every event would
        // double the run.
        if (model_.archive != figuresChecked_.first || spellings_ != figuresChecked_.second) {
            figuresChecked_ = {model_.archive, spellings_};
            if (const QString wrong = checkYearFigures(); !wrong.isEmpty())
                return wrong;
        }
        if (date != datetext::storedDate(model_.checkedDate))
            return mismatch("date of the last check", date, datetext::storedDate(model_.checkedDate));
        if (model_.resetDay != 1 && anniversary != datetext::storedDate(model_.nextReset.value_or(QDate())))
            return mismatch("next reset", anniversary, datetext::storedDate(model_.nextReset.value_or(QDate())));
        if (meter_->view.indicatorShown != model_.indicator)
            return mismatch("package indicator", QString::number(meter_->view.indicatorShown),
                            QString::number(model_.indicator));
        if (model_.month > 0 && meter_->view.barCaption != QString::number(100 * model_.user / model_.month) + '%'
            && log_.last().endsWith("ticks"))
            return mismatch("share of the month", meter_->view.barCaption,
                            QString::number(100 * model_.user / model_.month) + '%');
        const auto toldAhead = std::count_if(meter_->told.cbegin(), meter_->told.cend(), [](const QString &message) {
            return message.contains(QStringLiteral("en avance sur l'horloge"));
        });
        if (toldAhead != (model_.dateAheadMet ? 1 : 0))
            return mismatch("times this run told of a stored date ahead", QString::number(toldAhead),
                            QString::number(model_.dateAheadMet ? 1 : 0));
        return {};
    }

    // The months as the year's figures list them (the Connection Viewer and the
    // report tool show these): one row per user, whatever the case of their
    // names in the slots, holding what the model archived; and the users' rows
    // add up to the month's total unless a user's counter was reset by hand.
    QString checkYearFigures() const
    {
        const yearfigures::Stored stored = yearfigures::read(meter_->store);
        std::set<QString> years;
        for (const auto &[name, value] : model_.archive)
            years.insert(name.section('\\', 0, 0));
        std::map<QString, qint64> listed;
        const auto addRows = [&](const yearfigures::Month &month, const QString &period,
                                 bool addsUp) -> QString {
            qint64 total = 0, users = 0;
            for (const yearfigures::Row &row : month.rows) {
                const QString name = period + '\\' + folded(row.name);
                if (listed.count(name))
                    return QStringLiteral("the figures list %1 twice").arg(name);
                listed[name] = secondsOf(row.figure);
                (folded(row.name) == kTotal ? total : users) += secondsOf(row.figure);
            }
            if (addsUp && users != total)
                return QStringLiteral("the users' rows of %1 add up to %2 s, its total is %3 s")
                    .arg(period)
                    .arg(users)
                    .arg(total);
            return {};
        };
        for (const QString &year : years) {
            for (const yearfigures::Month &month : yearfigures::archivedMonths(stored, year)) {
                const QString period = QStringLiteral("%1\\%2").arg(month.year).arg(month.month);
                if (const QString wrong = addRows(month, period, !model_.partialMonths.count(period));
                    !wrong.isEmpty())
                    return wrong;
            }
        }
        if (listed != model_.archive)
            return QStringLiteral("the year's figures list other months than the archive");
        // The period in progress, as the store holds it.
        return addRows(yearfigures::storedRunningPeriod(stored, date()), QStringLiteral("running"),
                       model_.usersAddUp);
    }

    static constexpr const char *kLocales[] = {"fr_FR", "en_US", "de_DE"};

    QTemporaryDir dir_;
    FakeClock clock_;
    ScriptedLinkProbe link_;
    QRandomGenerator random_;
    QRandomGenerator bytesRandom_;
    std::int64_t linkMade_ = 0;
    std::unique_ptr<Process> meter_;
    Model model_;
    QStringList log_;
    bool transactions_;
    QString user_;          // as the meter's user logs on
    QStringList spellings_; // every user name the meter has run under
    std::pair<std::map<QString, qint64>, QStringList> figuresChecked_;
    QString toolError_;
    bool diskFull_ = false;
};

} // namespace

class TestMonthInTheLife : public QObject {
    Q_OBJECT
private slots:
    void everyCountedSecondIsWhereTheRulesPutIt_data();
    void everyCountedSecondIsWhereTheRulesPutIt();
};

void TestMonthInTheLife::everyCountedSecondIsWhereTheRulesPutIt_data()
{
    QTest::addColumn<bool>("transactions");
    QTest::addRow("store with transactions") << true;
    QTest::addRow("store writing in order") << false;
}

void TestMonthInTheLife::everyCountedSecondIsWhereTheRulesPutIt()
{
    const int seeds = envNumber("DIALMETER_MODEL_SEEDS", 250);
    const int events = envNumber("DIALMETER_MODEL_EVENTS", 100);
    const int first = envNumber("DIALMETER_MODEL_FIRST_SEED", 1);
    QFETCH(bool, transactions);
    // Each run sets the default locale of its users; the next test finds its own.
    const QLocale locale;
    const auto restoreLocale = qScopeGuard([&locale] { QLocale::setDefault(locale); });
    for (int seed = first; seed < first + seeds; ++seed) {
        MonthInTheLife life(static_cast<quint32>(seed), transactions);
        const QString wrong = life.run(events);
        if (!wrong.isEmpty()) {
            const QStringList &log = life.events();
            qWarning().noquote() << "seed" << seed << "fails after" << log.size() << "events:\n  "
                                 << log.join(QStringLiteral("\n  "));
            QFAIL(qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(wrong)));
        }
    }
    qInfo("%d seeds of %d events each", seeds, events);
}

QTEST_GUILESS_MAIN(TestMonthInTheLife)
#include "tst_monthinlife.moc"
