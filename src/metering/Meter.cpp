// SPDX-License-Identifier: GPL-3.0-or-later
#include "Meter.h"

#include "ConnectionLog.h"
#include "ConnectionProbe.h"
#include "DurationText.h"
#include "MeterView.h"
#include "language/Language.h"
#include "store/Clock.h"
#include "store/Schema.h"
#include "store/SettingsStore.h"
#include "store/SystemIdentity.h"
#include "store/UserSlots.h"
#include "UnsavedSeconds.h"

#include <QFile>

namespace {
constexpr int HKLM = SettingsStore::LocalMachine;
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
    packageTime_ = loadCounter(schema::options::Forfait.path);
    // The counters come from the store, whatever the working copies held, with
    // the seconds a previous run could not save.
    for (const CounterPlace &place : counterPlaces())
        *place.working = *place.seen = duration::Zero;
    savedMonth_ = savedDay_ = savedUser_ = duration::Zero;
    countersUnread_ = true;
    const bool unsavedTaken = takeUnsavedSeconds();
    takeStoredCounters();
    s_.view.showCounters(monthTotal_, dayTotal_, userMonth_);
    previousLinkState_ = schema::FlagOff;
    loaded_ = true;
    dateCheck_.checkDate();
    if (unsavedTaken)
        saveCounters();
}

std::array<Meter::CounterPlace, 3> Meter::counterPlaces()
{
    return {CounterPlace{schema::variables::Total.path, &monthTotal_, &seenMonth_, &savedMonth_},
            CounterPlace{schema::variables::Jour.path, &dayTotal_, &seenDay_, &savedDay_},
            CounterPlace{schema::variables::user(userName_).path, &userMonth_, &seenUser_, &savedUser_}};
}

void Meter::readOptions()
{
    const QString links = s_.store.value(HKLM, schema::options::Interfaces.path);
    s_.probe.setLinkPatterns(links == SettingsStore::ErrorText ? QString() : links);
    indivisible_ = s_.store.value(HKLM, schema::options::Indivisible.path);
    // A missing or non-numeric pop-up option means no pop-up; only "0" turns
    // the alert off.
    bool popIsNumber = false;
    popUpWanted_ = s_.store.value(HKLM, schema::options::Pop.path).trimmed().toInt(&popIsNumber) == 1 && popIsNumber;
    packageAlarm_ = s_.store.value(HKLM, schema::options::Alarm.path) != schema::FlagOff;
    percentBarOption_ = s_.store.value(HKLM, schema::options::Pourcent.path);
    // A package changed in the store (the store tool) counts from now on.
    const SettingsStore::Reading package = s_.store.read(HKLM, schema::options::Forfait.path);
    if (loaded_ && package.status == SettingsStore::Reading::Found && duration::isDurationText(package.text)
        && package.text != packageTime_) {
        packageTime_ = package.text;
        decidePackageIndicator();
    }
    const bool barShown = percentBarShown();
    s_.view.setPercentBarVisible(barShown);
    if (barShown)
        updatePercentBar();
    emit optionsRead();
}

void Meter::takeChangesMadeElsewhere()
{
    const QString package = packageTime_;
    const QString month = seenMonth_;
    const bool countersTaken = takeStoredCounters();
    readOptions();
    // readOptions decides again for a package changed.
    if (countersTaken && seenMonth_ != month && packageTime_ == package)
        decidePackageIndicator();
}

bool Meter::percentBarShown() const
{
    return percentBarOption_ == schema::FlagOn;
}

bool Meter::firstMinuteIndivisible() const
{
    return indivisible_ == schema::FlagOn;
}

void Meter::setCounters(const QString &month, const QString &day, const QString &user)
{
    monthTotal_ = month;
    dayTotal_ = day;
    userMonth_ = user;
    s_.view.showCounters(monthTotal_, dayTotal_, userMonth_);
}

void Meter::clearCounters(int counters)
{
    const std::array<Counter, 3> flags{MonthCounter, DayCounter, UserCounter};
    const auto places = counterPlaces();
    for (size_t i = 0; i < places.size(); ++i) {
        if (!(counters & flags[i]))
            continue;
        s_.store.write(HKLM, places[i].path, duration::Zero);
        *places[i].working = *places[i].seen = *places[i].saved = duration::Zero;
    }
    s_.view.showCounters(monthTotal_, dayTotal_, userMonth_);
}

void Meter::advance(QString &counter, std::optional<QString> (*step)(const QString &))
{
    if (const auto next = step(counter)) {
        counter = *next;
        return;
    }
    // A text that is somehow no longer a duration text starts again from zero
    // rather than stopping the meter; one at the largest duration stays there.
    if (!duration::isDurationText(counter)) {
        counter = duration::Zero;
        return;
    }
    if (!limitReported_ && s_.tell)
        // Told once a run: a counter at the largest duration it can hold.
        s_.tell(s_.language
                    .message(QStringLiteral("CounterAtLimit"),
                             QStringLiteral("Un compteur a atteint sa valeur la plus grande (%1) : il y "
                                            "reste jusqu'à sa remise à zéro."))
                    .arg(counter));
    limitReported_ = true;
}

bool Meter::countSecond()
{
    const auto minutes = duration::minutesOf(connectionDuration_);
    const auto seconds = duration::secondsOf(connectionDuration_);
    const bool atMark = minutes && seconds && *minutes % 10 == 0 && *minutes != 0 && *seconds == 0;

    // The first minute of a connection charged in full was counted when it began.
    const bool firstMinutePaid = firstMinuteIndivisible() && duration::hoursOf(connectionDuration_) == 0
        && minutes == 0;
    advance(connectionDuration_, duration::addSecond);
    if (!firstMinutePaid) {
        for (QString *counter : {&userMonth_, &monthTotal_, &dayTotal_})
            advance(*counter, duration::addSecond);
    }
    return atMark;
}

void Meter::chargeFirstMinute()
{
    for (QString *counter : {&monthTotal_, &userMonth_, &dayTotal_})
        advance(*counter, duration::addMinute);
}

void Meter::startConnectionDuration()
{
    connectionDuration_ = duration::Zero;
}

void Meter::setSurfaceToolTip(const QString &text)
{
    surfaceToolTip_ = text;
    s_.view.setSurfaceToolTip(text);
}

void Meter::endTick(int linkState)
{
    // The month grows only while connected: only then can it reach a threshold.
    if (linkState == 1)
        emit connectedTickDone();
    previousLinkState_ = QString::number(linkState);
}

void Meter::tenMinuteMarkPassed()
{
    if (popUpWanted_)
        emit popupDue();
}

QString Meter::loadCounter(const QString &path, const QString &current)
{
    // A counter that is missing, or that is not a duration text (a hand edit, a
    // damaged store), counts from zero and the store is repaired. One the store
    // could not give is left alone: the working copy goes on from where it was.
    const SettingsStore::Reading reading = s_.store.read(HKLM, path);
    if (reading.status == SettingsStore::Reading::Unreadable)
        return duration::orZero(current);
    if (reading.status == SettingsStore::Reading::Found && duration::isDurationText(reading.text))
        return reading.text;
    s_.store.write(HKLM, path, duration::Zero);
    return duration::Zero;
}

namespace {

// The seconds a working copy holds beyond the text it adds to.
qint64 secondsBeyond(const QString &working, const QString &base)
{
    return qMax<qint64>(0, duration::toSeconds(working).value_or(0) - duration::toSeconds(base).value_or(0));
}

// A counter `seconds` longer; at the largest duration it stays there.
QString longer(const QString &counter, qint64 seconds)
{
    return seconds > 0 ? duration::sum(counter, duration::fromSeconds(seconds)).value_or(counter) : counter;
}

} // namespace

bool Meter::takeStoredCounters()
{
    const auto places = counterPlaces();
    std::array<SettingsStore::Reading, 3> stored;
    for (size_t i = 0; i < places.size(); ++i) {
        stored[i] = s_.store.read(HKLM, places[i].path);
        if (stored[i].status == SettingsStore::Reading::Unreadable)
            return false;
    }
    for (size_t i = 0; i < places.size(); ++i) {
        const CounterPlace &place = places[i];
        const bool valid = stored[i].status == SettingsStore::Reading::Found && duration::isDurationText(stored[i].text);
        const QString text = valid ? stored[i].text : duration::Zero;
        // A missing or damaged counter counts from zero; the store is repaired
        // when the counters are first read.
        if (!valid && countersUnread_)
            s_.store.write(HKLM, place.path, text);
        // What was saved lies in the text read, but for what waits to be saved.
        const qint64 notLanded = secondsBeyond(*place.seen, *place.saved);
        *place.working = longer(text, secondsBeyond(*place.working, *place.seen));
        *place.saved = countersUnread_ || !notLanded
            ? text
            : duration::fromSeconds(qMax<qint64>(0, duration::toSeconds(text).value_or(0) - notLanded));
        *place.seen = text;
    }
    countersUnread_ = false;
    s_.view.showCounters(monthTotal_, dayTotal_, userMonth_);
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
                s_.store.write(HKLM, schema::variables::user(userName_).path, userMonth_);
                s_.store.write(HKLM, schema::variables::Total.path, monthTotal_);
                s_.store.write(HKLM, schema::variables::Jour.path, dayTotal_);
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
    std::array<qint64, 3> seconds{};
    const auto places = counterPlaces();
    for (size_t i = 0; i < places.size(); ++i)
        seconds[i] = secondsBeyond(*places[i].working, *places[i].saved);
    if (unsavedseconds::write(s_.unsavedFile, {s_.clock.now().date(), userName_, seconds[0], seconds[1], seconds[2]}))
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
    monthTotal_ = longer(monthTotal_, unsaved->month);
    if (unsaved->date == s_.clock.now().date())
        dayTotal_ = longer(dayTotal_, unsaved->day);
    if (userslots::sameUser(unsaved->userName, userName_))
        userMonth_ = longer(userMonth_, unsaved->user);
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
    for (qint64 held = takeHeldSeconds(); held > 0; --held)
        countSecond();
    takeCurrentUser();
    // At the end, seconds the store refuses go to the unsaved file at once.
    unsavedWrittenAtMs_.reset();
    saveCounters();
}

void Meter::decidePackageIndicator()
{
    if (packageTime_ != duration::Zero && duration::compare(monthTotal_, packageTime_) == -1)
        packageExceeded();
    else
        s_.view.hidePackageIndicator();
}

void Meter::packageExceeded()
{
    s_.view.showPackageIndicator();
    if (packageAlarm_ && alertArmed_)
        s_.view.openPackageAlert();
}

void Meter::packageJustReached()
{
    s_.view.showPackageIndicator();
    if (packageAlarm_)
        s_.view.openPackageAlert();
}

void Meter::updatePercentBar()
{
    const auto monthSeconds = duration::toSeconds(monthTotal_);
    const auto userSeconds = duration::toSeconds(userMonth_);
    // An empty month has no share: the bar keeps what it showed.
    if (!monthSeconds || !userSeconds || *monthSeconds == 0)
        return;
    // Whole seconds, so that the figures are exact: 72 s of an hour are 2 %.
    // The share is not limited to 100 %; the width's bound only keeps it an int.
    const qint64 percent = duration::percentOf(*userSeconds, *monthSeconds);
    const int width = static_cast<int>(qMin<qint64>(100 * *userSeconds / (3 * *monthSeconds), 1000000));
    s_.view.setPercentBar(width, QString::number(percent) + QLatin1Char('%'));
}

void Meter::journalOpening()
{
    journalWritten(s_.journal.appendOpening(userName_, s_.view.holderText(QStringLiteral("Connexion"))));
}

void Meter::journalClosing()
{
    journalWritten(
        s_.journal.appendClosing(userName_, s_.view.holderText(QStringLiteral("Déconnexion")), connectionDuration_));
}

void Meter::closeConnectionAtExit()
{
    // The connection as the last tick saw it: a journal line opened by a tick is
    // closed, one never opened is not, whatever the link did since.
    if (loaded_ && previousLinkState_ == schema::FlagOn)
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
