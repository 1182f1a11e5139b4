// SPDX-License-Identifier: GPL-3.0-or-later
#include "Meter.h"

#include "ByteCount.h"
#include "ConnectionLog.h"
#include "ConnectionProbe.h"
#include "DurationText.h"
#include "language/Language.h"
#include "system/Clock.h"
#include "store/Schema.h"
#include "store/SettingsStore.h"
#include "system/SystemIdentity.h"
#include "store/UserSlots.h"
#include "UnsavedSeconds.h"

#include <QFile>

namespace {
constexpr int HKLM = SettingsStore::LocalMachine;

// How a counter is kept in the store: seconds as a duration text, bytes as a
// decimal count.
std::optional<qint64> countFromText(const QString &text, bool bytes)
{
    return bytes ? bytecount::fromText(text) : duration::toSeconds(text);
}

QString zeroText(bool bytes)
{
    return bytes ? schema::variables::ZeroBytes : duration::Zero;
}

qint64 largestCount(bool bytes)
{
    return bytes ? bytecount::Largest : duration::LargestSeconds;
}

} // namespace

Meter::Meter(MeterServices services)
    : s_(std::move(services))
{
}

QString Meter::currentUserName() const
{
    return QString::fromStdString(s_.identity.logOnName());
}

void Meter::load()
{
    userName_ = currentUserName();
    packageTime_ = loadCounter(schema::options::package.path);
    // The counters come from the store, whatever the working copies held, with
    // the seconds a previous run could not save.
    for (const CounterPlace &place : counterPlaces())
        *place.working = *place.seen = *place.saved = 0;
    countersUnread_ = true;
    const bool unsavedTaken = takeUnsavedSeconds();
    takeStoredCounters();
    emit countersChanged();
    linkUp_ = false;
    loaded_ = true;
    dateCheck_.checkDate();
    if (unsavedTaken)
        saveCounters();
}

std::array<Meter::CounterPlace, 9> Meter::counterPlaces()
{
    using schema::variables::bytes;
    using schema::variables::Direction;
    const QString &month = schema::TotalSlotName;
    const QString &day = schema::variables::DayName;
    return {
        CounterPlace{schema::variables::monthTotal.path, &monthTotal_, &seenMonth_, &savedMonth_, MonthCounter, false},
        CounterPlace{schema::variables::dayTotal.path, &dayTotal_, &seenDay_, &savedDay_, DayCounter, false},
        CounterPlace{schema::variables::user(userName_).path, &userMonth_, &seenUser_, &savedUser_, UserCounter, false},
        CounterPlace{bytes(month, Direction::Received).path, &monthTraffic_.received, &seenMonthTraffic_.received,
                     &savedMonthTraffic_.received, MonthCounter, true},
        CounterPlace{bytes(month, Direction::Sent).path, &monthTraffic_.sent, &seenMonthTraffic_.sent,
                     &savedMonthTraffic_.sent, MonthCounter, true},
        CounterPlace{bytes(day, Direction::Received).path, &dayTraffic_.received, &seenDayTraffic_.received,
                     &savedDayTraffic_.received, DayCounter, true},
        CounterPlace{bytes(day, Direction::Sent).path, &dayTraffic_.sent, &seenDayTraffic_.sent,
                     &savedDayTraffic_.sent, DayCounter, true},
        CounterPlace{bytes(userName_, Direction::Received).path, &userTraffic_.received, &seenUserTraffic_.received,
                     &savedUserTraffic_.received, UserCounter, true},
        CounterPlace{bytes(userName_, Direction::Sent).path, &userTraffic_.sent, &seenUserTraffic_.sent,
                     &savedUserTraffic_.sent, UserCounter, true},
    };
}

void Meter::readOptions()
{
    const QString links = s_.store.value(HKLM, schema::options::links.path);
    s_.probe.setLinkPatterns(links == SettingsStore::ErrorText ? QString() : links);
    firstMinuteIndivisible_ = s_.store.value(HKLM, schema::options::firstMinuteIndivisible.path) == schema::FlagOn;
    // A missing or non-numeric pop-up option means no pop-up; only "0" turns
    // the alert off.
    bool popIsNumber = false;
    popUpWanted_ = s_.store.value(HKLM, schema::options::popUp.path).trimmed().toInt(&popIsNumber) == 1 && popIsNumber;
    packageAlarm_ = s_.store.value(HKLM, schema::options::packageAlarm.path) != schema::FlagOff;
    percentBarShown_ = s_.store.value(HKLM, schema::options::percentBar.path) == schema::FlagOn;
    // A package changed in the store (the store tool) counts from now on.
    const SettingsStore::Reading package = s_.store.read(HKLM, schema::options::package.path);
    if (loaded_ && package.status == SettingsStore::Reading::Found) {
        const auto seconds = duration::toSeconds(package.text);
        if (seconds && *seconds != packageTime_) {
            packageTime_ = *seconds;
            decidePackageIndicator();
        }
    }
    // A data package that is missing, empty or not a byte count is none.
    dataPackage_ = bytecount::fromText(s_.store.value(HKLM, schema::options::dataPackage.path)).value_or(0);
    dataReceivedOnly_ = s_.store.value(HKLM, schema::options::dataCounted.path).trimmed()
                        == schema::options::DataReceivedOnly;
    emit optionsRead();
}

void Meter::takeChangesMadeElsewhere()
{
    const qint64 package = packageTime_;
    const qint64 month = seenMonth_;
    const bool countersTaken = takeStoredCounters();
    readOptions();
    // readOptions decides again for a package changed.
    if (countersTaken && seenMonth_ != month && packageTime_ == package)
        decidePackageIndicator();
}

void Meter::setPackage(qint64 seconds, const QString &hours)
{
    packageTime_ = seconds;
    s_.store.write(HKLM, schema::options::package.path, duration::fromSeconds(seconds));
    s_.store.write(HKLM, schema::options::packageHours.path, seconds > 0 ? hours : schema::FlagOff);
}

void Meter::setDataPackage(qint64 bytes, bool receivedOnly)
{
    dataPackage_ = qMax<qint64>(0, bytes);
    dataReceivedOnly_ = receivedOnly;
    s_.store.write(HKLM, schema::options::dataPackage.path, bytecount::toText(dataPackage_));
    // Missing counts both ways.
    if (receivedOnly)
        s_.store.write(HKLM, schema::options::dataCounted.path, schema::options::DataReceivedOnly);
    else
        s_.store.remove(HKLM, schema::options::dataCounted.path);
    emit optionsRead();
}

qint64 Meter::dataUsed() const
{
    return dataReceivedOnly_ ? monthTraffic_.received : bytecount::sum(monthTraffic_.received, monthTraffic_.sent);
}

void Meter::setCounters(qint64 month, qint64 day, qint64 user)
{
    monthTotal_ = month;
    dayTotal_ = day;
    userMonth_ = user;
    emit countersChanged();
}

void Meter::clearCounters(int counters)
{
    for (const CounterPlace &place : counterPlaces()) {
        if (!(counters & place.counter))
            continue;
        s_.store.write(HKLM, place.path, zeroText(place.bytes));
        *place.working = *place.seen = *place.saved = 0;
    }
    emit countersChanged();
}

void Meter::resetUser()
{
    clearCounters(UserCounter);
}

void Meter::resetDay()
{
    clearCounters(DayCounter);
}

void Meter::resetAll()
{
    // Every user's slot goes with the counters: the month starts anew for all.
    s_.store.remove(HKLM, schema::VariablesKey);
    clearCounters(AllCounters);
    decidePackageIndicator();
}

void Meter::advance(qint64 &counter, qint64 seconds)
{
    if (counter <= duration::LargestSeconds - seconds) {
        counter += seconds;
        return;
    }
    counter = duration::LargestSeconds;
    if (!limitReported_ && s_.tell)
        // Told once a run: a counter at the largest duration it can hold.
        s_.tell(s_.language
                    .message(QStringLiteral("CounterAtLimit"),
                             QStringLiteral("Un compteur a atteint sa valeur la plus grande (%1) : il y "
                                            "reste jusqu'à sa remise à zéro."))
                    .arg(duration::fromSeconds(counter)));
    limitReported_ = true;
}

bool Meter::countSecond()
{
    const qint64 connection = connectionDuration_.value_or(0);
    const qint64 minutes = connection / 60 % 60;
    // A mark is a whole ten minutes within the hour: the hour itself is none.
    const bool atMark = connectionDuration_ && connection % 60 == 0 && minutes % 10 == 0 && minutes != 0;

    // The first minute of a connection charged in full was counted when it began.
    const bool firstMinutePaid = firstMinuteIndivisible_ && connectionDuration_ && connection < 60;
    qint64 &duration = connectionDuration_.emplace(connection);
    advance(duration, 1);
    if (!firstMinutePaid) {
        for (qint64 *counter : {&userMonth_, &monthTotal_, &dayTotal_})
            advance(*counter, 1);
    }
    return atMark;
}

bool Meter::countSeconds(qint64 seconds)
{
    bool markPassed = false;
    for (qint64 i = 0; i < seconds; ++i)
        markPassed = countSecond() || markPassed;
    emit countersChanged();
    return markPassed;
}

void Meter::countTraffic(Traffic added)
{
    if (added.received <= 0 && added.sent <= 0)
        return;
    for (Traffic *counter : {&monthTraffic_, &dayTraffic_, &userTraffic_}) {
        counter->received = bytecount::sum(counter->received, added.received);
        counter->sent = bytecount::sum(counter->sent, added.sent);
    }
    emit countersChanged();
}

void Meter::holdForNewDate(qint64 seconds, Traffic bytes)
{
    heldForNewDate_ += seconds;
    heldTraffic_.received = bytecount::sum(heldTraffic_.received, bytes.received);
    heldTraffic_.sent = bytecount::sum(heldTraffic_.sent, bytes.sent);
}

void Meter::chargeFirstMinute()
{
    for (qint64 *counter : {&monthTotal_, &userMonth_, &dayTotal_})
        advance(*counter, 60);
}

void Meter::startConnectionDuration()
{
    connectionDuration_ = 0;
}

void Meter::endTick(bool linkUp)
{
    // The month grows only while connected: only then can it reach a threshold.
    if (linkUp)
        emit connectedTickDone();
    const bool changed = !linkTold_ || linkUp != linkUp_;
    linkUp_ = linkUp;
    linkTold_ = true;
    if (changed)
        emit linkChanged(linkUp);
}

void Meter::tenMinuteMarkPassed()
{
    if (popUpWanted_)
        emit popupDue();
}

qint64 Meter::loadCounter(const QString &path, qint64 current)
{
    // A counter that is missing, or that is not a duration text (a hand edit, a
    // damaged store), counts from zero and the store is repaired. One the store
    // could not give is left alone: the working copy goes on from where it was.
    const SettingsStore::Reading reading = s_.store.read(HKLM, path);
    if (reading.status == SettingsStore::Reading::Unreadable)
        return current;
    if (reading.status == SettingsStore::Reading::Found)
        if (const auto seconds = duration::toSeconds(reading.text))
            return *seconds;
    s_.store.write(HKLM, path, duration::Zero);
    return 0;
}

namespace {

// The seconds (or bytes) a working copy holds beyond the count it adds to.
qint64 secondsBeyond(qint64 working, qint64 base)
{
    return qMax<qint64>(0, working - base);
}

// A counter `seconds` longer; at the largest duration it stays there.
qint64 longer(qint64 counter, qint64 seconds, qint64 largest = duration::LargestSeconds)
{
    return qMin(largest, bytecount::sum(counter, seconds));
}

} // namespace

bool Meter::takeStoredCounters()
{
    const auto places = counterPlaces();
    std::array<SettingsStore::Reading, std::tuple_size_v<decltype(places)>> stored;
    for (size_t i = 0; i < places.size(); ++i) {
        stored[i] = s_.store.read(HKLM, places[i].path);
        if (stored[i].status == SettingsStore::Reading::Unreadable)
            return false;
    }
    for (size_t i = 0; i < places.size(); ++i) {
        const CounterPlace &place = places[i];
        const auto count = stored[i].status == SettingsStore::Reading::Found
                               ? countFromText(stored[i].text, place.bytes)
                               : std::nullopt;
        const qint64 value = count.value_or(0);
        // A missing or damaged counter counts from zero; the store is repaired
        // when the counters are first read.
        if (!count && countersUnread_)
            s_.store.write(HKLM, place.path, zeroText(place.bytes));
        // What was saved lies in the count read, but for what waits to be saved.
        const qint64 notLanded = secondsBeyond(*place.seen, *place.saved);
        *place.working = longer(value, secondsBeyond(*place.working, *place.seen), largestCount(place.bytes));
        *place.saved = countersUnread_ ? value : qMax<qint64>(0, value - notLanded);
        *place.seen = value;
    }
    countersUnread_ = false;
    emit countersChanged();
    return true;
}

bool Meter::saveCounters()
{
    bool landed = false;
    if (!countersUnread_ || takeStoredCounters()) {
        // Together: a kill between them would leave a month without its user's
        // share. A store another program holds is not waited for: the save is
        // made again at the next tick.
        const bool made = s_.store.atomically(
            [this] {
                s_.store.write(HKLM, schema::variables::user(userName_).path, duration::fromSeconds(userMonth_));
                s_.store.write(HKLM, schema::variables::monthTotal.path, duration::fromSeconds(monthTotal_));
                s_.store.write(HKLM, schema::variables::dayTotal.path, duration::fromSeconds(dayTotal_));
                for (const CounterPlace &place : counterPlaces()) {
                    if (place.bytes)
                        s_.store.write(HKLM, place.path, bytecount::toText(*place.working));
                }
            },
            SettingsStore::IfBusy::Later);
        landed = made && s_.store.pendingChanges() == 0;
        for (const CounterPlace &place : counterPlaces()) {
            // Kept in memory or stored, the store now reads as the working copies.
            if (made)
                *place.seen = *place.working;
            if (landed)
                *place.saved = *place.working;
        }
    }
    saveDue_ = !landed;
    keepUnsavedSeconds(landed);
    return landed;
}

bool Meter::retryDue() const
{
    return saveDue_ || s_.store.pendingChanges() > 0 || heldForNewDate_ > 0 || heldTraffic_.received > 0
        || heldTraffic_.sent > 0 || dateCheck_.dateChanged();
}

void Meter::saveIfDue()
{
    if (saveDue_)
        saveCounters();
    else if (s_.store.pendingChanges() > 0)
        s_.store.flush();
}

void Meter::keepUnsavedSeconds(bool allSaved)
{
    if (s_.unsavedFile.isEmpty())
        return;
    if (allSaved) {
        if (unsavedWrittenAtMs_)
            QFile::remove(s_.unsavedFile);
        unsavedWrittenAtMs_.reset();
        return;
    }
    // Written once a minute while the store refuses (and at the end).
    const qint64 now = s_.clock.runningMilliseconds();
    if (unsavedWrittenAtMs_ && now - *unsavedWrittenAtMs_ < 60 * 1000)
        return;
    std::array<qint64, 9> beyond{};
    const auto places = counterPlaces();
    for (size_t i = 0; i < beyond.size(); ++i)
        beyond[i] = secondsBeyond(*places[i].working, *places[i].saved);
    unsavedseconds::Unsaved unsaved{s_.clock.now().date(), userName_, beyond[0], beyond[1], beyond[2]};
    unsaved.monthBytes = {beyond[3], beyond[4]};
    unsaved.dayBytes = {beyond[5], beyond[6]};
    unsaved.userBytes = {beyond[7], beyond[8]};
    if (unsavedseconds::write(s_.unsavedFile, unsaved))
        unsavedWrittenAtMs_ = now;
}

bool Meter::takeUnsavedSeconds()
{
    if (s_.unsavedFile.isEmpty())
        return false;
    const auto unsaved = unsavedseconds::read(s_.unsavedFile);
    if (!unsaved)
        return false;
    // Counted from zero until the stored counters are read; the day's seconds
    // only when it is still their day. They stay in the file until they are saved.
    const auto add = [](Traffic &counter, const unsavedseconds::Bytes &bytes) {
        counter.received = bytecount::sum(counter.received, bytes.received);
        counter.sent = bytecount::sum(counter.sent, bytes.sent);
    };
    monthTotal_ = longer(monthTotal_, unsaved->month);
    add(monthTraffic_, unsaved->monthBytes);
    if (unsaved->date == s_.clock.now().date()) {
        dayTotal_ = longer(dayTotal_, unsaved->day);
        add(dayTraffic_, unsaved->dayBytes);
    }
    if (userslots::sameUser(unsaved->userName, userName_)) {
        userMonth_ = longer(userMonth_, unsaved->user);
        add(userTraffic_, unsaved->userBytes);
    }
    unsavedWrittenAtMs_ = s_.clock.runningMilliseconds();
    return true;
}

void Meter::save()
{
    // A meter that never loaded has no counters to save: writing its empty
    // working copies would wipe the stored ones.
    if (!loaded_)
        return;
    // Seconds held for a date check that never came are kept rather than lost.
    countSeconds(takeHeldSeconds());
    countTraffic(takeHeldTraffic());
    takeCurrentUser();
    // At the end, seconds the store refuses go to the unsaved file at once.
    unsavedWrittenAtMs_.reset();
    saveCounters();
}

void Meter::decidePackageIndicator()
{
    if (packageTime_ != 0 && monthTotal_ > packageTime_)
        packageExceeded();
    else
        setPackageIndicator(false);
}

void Meter::setPackageIndicator(bool shown)
{
    packageIndicatorShown_ = shown;
    emit packageIndicatorChanged(shown);
}

void Meter::packageExceeded()
{
    setPackageIndicator(true);
    if (packageAlarm_ && alertArmed_)
        emit packageAlertDue();
}

void Meter::packageJustReached()
{
    setPackageIndicator(true);
    if (packageAlarm_)
        emit packageAlertDue();
}

void Meter::journalOpening()
{
    journalWritten(s_.journal.appendOpening(userName_, s_.language.word(QStringLiteral("Connexion"))));
}

void Meter::journalClosing()
{
    journalWritten(s_.journal.appendClosing(userName_, s_.language.word(QStringLiteral("Déconnexion")),
                                            duration::fromSeconds(connectionDuration_.value_or(0))));
}

void Meter::closeConnectionAtExit()
{
    // The connection as the last tick saw it: a journal line opened by a tick is
    // closed, one never opened is not, whatever the link did since.
    if (loaded_ && linkUp_)
        journalClosing();
}

void Meter::journalWritten(bool written)
{
    if (written) {
        journalFailureReported_ = false;
    } else if (!journalFailureReported_) {
        journalFailureReported_ = true;
        if (s_.tell)
            s_.tell(s_.language
                        .message(QStringLiteral("JournalNotWritten"),
                                 QStringLiteral("Le journal des connexions n'a pas pu être écrit (%1) : cette entrée "
                                                "est perdue. Le compteur continue."))
                        .arg(s_.journal.lastError()));
    }
}
