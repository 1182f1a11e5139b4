// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DateCheck.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <utility>

// Bytes the metered link carried.
struct Traffic {
    qint64 received = 0;
    qint64 sent = 0;
};

class Clock;
class ConnectionLog;
class ConnectionProbe;
class Language;
class SettingsStore;
class SystemIdentity;

// What the meter works with: the store, the system, the link, the journal, the
// language of its messages and journal words, and a way to tell the user
// something.
struct MeterServices {
    SettingsStore &store;
    const SystemIdentity &identity;
    Language &language;
    ConnectionProbe &probe;
    const ConnectionLog &journal;
    const Clock &clock;
    std::function<void(const QString &)> tell;
    // A file of the user's own where seconds the store keeps refusing wait for
    // it (they are added to it at the next start); empty for none.
    QString unsavedFile = {};
};

// The meter's working state and the rules that keep it: the counters in whole
// seconds and the bytes beside them (the working copies of the stored counters
// while the program runs),
// the user they count for, the link and the connection as the last tick saw
// them, and the options the metering works from. The tick and the date check
// change it; it tells what changed, and the windows observe it.
class Meter : public QObject {
    Q_OBJECT
public:
    explicit Meter(MeterServices services);

    // Takes the user, the package and the counters from the store (repairing any
    // counter that is missing or not a duration text, or for bytes not a
    // decimal count), then checks the date.
    void load();
    // Reads the options the metering works from (the links, the first minute,
    // the bar, the pop-up, the alert): at load, after the Options dialog, and
    // whenever the store changes, so that no tick has to read the store.
    void readOptions();
    // The store changed under the meter (another program, the store tool): the
    // counters and options it now holds are taken, and the indicator decided
    // again for a month or a package changed.
    void takeChangesMadeElsewhere();

    // The three counters, as flags.
    enum Counter { MonthCounter = 1, DayCounter = 2, UserCounter = 4, AllCounters = 7 };

    // The counters, in seconds.
    qint64 monthTotal() const { return monthTotal_; } // the month, all users
    qint64 dayTotal() const { return dayTotal_; }     // the day
    qint64 userMonth() const { return userMonth_; }   // the current user's month
    // Sets the three counters.
    void setCounters(qint64 month, qint64 day, qint64 user);
    // The bytes beside them.
    Traffic monthTraffic() const { return monthTraffic_; }
    Traffic dayTraffic() const { return dayTraffic_; }
    Traffic userTraffic() const { return userTraffic_; }
    // Sets these counters, with their bytes, to zero, in the store (joining a
    // transaction under way) and here.
    void clearCounters(int counters);
    // The resets the user asks for: the current user's month, the day, or
    // every counter with the whole key of counters (every user's slot).
    void resetUser();
    void resetDay();
    void resetAll();
    // That many seconds, told as one change. True when a ten-minute mark of the
    // connection was passed.
    bool countSeconds(qint64 seconds);
    // Bytes the link carried, added to the three counters' bytes (each stays
    // at the largest count it can hold) and told as one change.
    void countTraffic(Traffic added);
    // The first minute of a connection charged in full, counted when it begins.
    void chargeFirstMinute();
    // Seconds connected since midnight, and bytes carried meanwhile, while the
    // new date could not yet be taken (the store could not be read): held
    // apart from the old day and month, and counted once the date check is
    // done (or at the end).
    void holdForNewDate(qint64 seconds, Traffic bytes = {});
    qint64 takeHeldSeconds() { return std::exchange(heldForNewDate_, 0); }
    Traffic takeHeldTraffic() { return std::exchange(heldTraffic_, Traffic{}); }

    // The user the meter counts for, and the one logged on now.
    const QString &userName() const { return userName_; }
    QString currentUserName() const;
    // The user logged on now becomes the one the meter counts for.
    void takeCurrentUser() { userName_ = currentUserName(); }

    // Whether the link was up at the previous tick.
    bool linkUp() const { return linkUp_; }
    // Whether a tick has looked at the link yet.
    bool linkKnown() const { return linkTold_; }
    // The end of a tick that found the link up or down.
    void endTick(bool linkUp);
    // A ten-minute mark of the connection was passed: the pop-up, when wanted.
    void tenMinuteMarkPassed();
    // The length of the connection under way, or of the last one (seconds);
    // none until the first connection of the run.
    std::optional<qint64> connectionDuration() const { return connectionDuration_; }
    void startConnectionDuration();

    // The options, as readOptions() last found them.
    qint64 packageTime() const { return packageTime_; } // the monthly package (seconds); 0 = none
    void setPackageTime(qint64 seconds) { packageTime_ = seconds; }
    // The package the user chose, stored with the hours it was given in (none:
    // no package).
    void setPackage(qint64 seconds, const QString &hours);
    // The data package in bytes (0: none) and whether it counts received bytes
    // only, as readOptions() read them.
    qint64 dataPackage() const { return dataPackage_; }
    bool dataReceivedOnly() const { return dataReceivedOnly_; }
    // The month's bytes as the data package counts them.
    qint64 dataUsed() const;
    // The data package the user chose (bytes, 0 none) and what it counts,
    // written to the store.
    void setDataPackage(qint64 bytes, bool receivedOnly);
    bool percentBarShown() const { return percentBarShown_; }
    bool firstMinuteIndivisible() const { return firstMinuteIndivisible_; }
    bool popUpWanted() const { return popUpWanted_; } // the pop-up at each ten-minute mark
    bool packageAlarm() const { return packageAlarm_; } // the alert when the package is used up
    // Whether a package already exceeded opens the alert: not while a
    // connection is up (it opens once, as the package is reached), again once
    // the link has been seen down.
    bool alertArmed() const { return alertArmed_; }
    void setAlertArmed(bool armed) { alertArmed_ = armed; }

    // The month is over the package / has just reached it.
    void packageExceeded();
    void packageJustReached();
    // The package-exceeded indicator shown when the month is over a package,
    // hidden otherwise (a new month, a reset).
    void decidePackageIndicator();
    bool packageIndicatorShown() const { return packageIndicatorShown_; }

    // Takes up the counters as the store now holds them (a reset or a change
    // made there by the store tool, a rollover): the seconds counted here since
    // they were last saved or read are added to them. False, with nothing
    // changed, while the store cannot give them.
    bool takeStoredCounters();
    // Writes the three counters to the store. Counters the store could not give
    // are counted from zero meanwhile, and added to the stored ones as soon as
    // the store can give them; until then nothing is written over them. A store
    // busy with another program is not waited for: false, and the save is due
    // again (saveIfDue). Seconds it refuses wait in the unsaved file.
    bool saveCounters();
    // Makes a save that did not land, and the store's other waiting changes,
    // if there are any.
    void saveIfDue();
    // Whether the working counters hold the stored ones (they count from zero
    // while the store cannot give them).
    bool countersRead() const { return !countersUnread_; }
    // Whether the store still owes something the tick is to try again a second
    // later: a save it was too busy for, changes held for it, a date check it
    // could not read for, seconds held for the new date.
    bool retryDue() const;
    // Saves the counters for the user logged on now, once loaded.
    void save();

    // Notes a connection's beginning or end in the journal, telling the user
    // once when it cannot be written, until it can again.
    void journalOpening();
    void journalClosing();
    // The end of the program while a connection is up: its closing entry.
    void closeConnectionAtExit();

    const MeterServices &services() const { return s_; }
    DateCheck &dateCheck() { return dateCheck_; }

signals:
    // The counters or the connection's length changed.
    void countersChanged();
    // A tick found the link in another state than the one before (the first
    // tick of a run always tells).
    void linkChanged(bool up);
    // The package-exceeded indicator is to be shown, or hidden.
    void packageIndicatorChanged(bool shown);
    // The month has used up the package and the alert is to open.
    void packageAlertDue();
    // A tick found the link up, and counted what it had to.
    void connectedTickDone();
    // The options were read again: the package or the store may have changed.
    void optionsRead();
    // A ten-minute mark of the connection was passed and the pop-up is wanted.
    void popupDue();

private:
    // One second more on the connection and on the counters (the connection's
    // first minute, when charged in full, was counted when it began). True
    // when the connection stood at a ten-minute mark before it.
    bool countSecond();
    // The counter one step on; at its limit it stays, and the user is told once.
    void advance(qint64 &counter, qint64 seconds);
    // A counter stored in the store, or zero (repairing the store) when it is
    // missing or not a duration text; `current` when the store could not be read.
    qint64 loadCounter(const QString &path, qint64 current = 0);
    void journalWritten(bool written);
    void setPackageIndicator(bool shown);
    // A counter's place in the store, its working copy, what the store gives
    // for it as last read or written here, and what last landed in its file;
    // which of the three counters it belongs to, and whether it counts bytes
    // (a decimal count) rather than seconds (a duration text).
    struct CounterPlace {
        QString path;
        qint64 *working;
        qint64 *seen;
        qint64 *saved;
        Counter counter;
        bool bytes;
    };
    // The three time counters first, in the order month, day, user, then their
    // bytes.
    std::array<CounterPlace, 9> counterPlaces();
    // Keeps the seconds the store has not taken in the unsaved file, or removes
    // it once they are all there.
    void keepUnsavedSeconds(bool allSaved);
    // Adds the seconds a previous run left in the unsaved file to the working
    // copies; true when there were some.
    bool takeUnsavedSeconds();

    MeterServices s_;
    DateCheck dateCheck_{*this};
    qint64 monthTotal_ = 0;
    qint64 dayTotal_ = 0;
    qint64 userMonth_ = 0;
    // The counters as the store gave them when last read or written here (what
    // the working copies add to), and as they last landed in its file.
    qint64 seenMonth_ = 0, seenDay_ = 0, seenUser_ = 0;
    qint64 savedMonth_ = 0, savedDay_ = 0, savedUser_ = 0;
    Traffic monthTraffic_, dayTraffic_, userTraffic_;
    Traffic seenMonthTraffic_, seenDayTraffic_, seenUserTraffic_;
    Traffic savedMonthTraffic_, savedDayTraffic_, savedUserTraffic_;
    QString userName_;
    bool linkUp_ = false;
    bool linkTold_ = false;
    std::optional<qint64> connectionDuration_;
    qint64 packageTime_ = 0;
    qint64 dataPackage_ = 0;
    bool dataReceivedOnly_ = false;
    bool percentBarShown_ = false;
    bool firstMinuteIndivisible_ = false;
    bool popUpWanted_ = false;
    bool packageAlarm_ = true;
    bool alertArmed_ = false;
    bool packageIndicatorShown_ = false;
    bool loaded_ = false;
    bool countersUnread_ = true;
    bool saveDue_ = false;
    // When the unsaved file was last written (running time); none when this
    // run has not written it.
    std::optional<qint64> unsavedWrittenAtMs_;
    bool journalFailureReported_ = false;
    bool limitReported_ = false;
    qint64 heldForNewDate_ = 0;
    Traffic heldTraffic_;
};
