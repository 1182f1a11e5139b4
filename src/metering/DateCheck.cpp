// SPDX-License-Identifier: GPL-3.0-or-later
#include "DateCheck.h"

#include "ByteCount.h"
#include "DateText.h"
#include "DurationText.h"
#include "Meter.h"
#include "ResetRule.h"
#include "language/Language.h"
#include "system/Clock.h"
#include "store/Schema.h"
#include "store/SettingsStore.h"
#include "store/UserSlots.h"

#include <QLocale>

#include <algorithm>

namespace {
constexpr int HKLM = SettingsStore::LocalMachine;
} // namespace

DateCheck::DateCheck(Meter &meter)
    : meter_(meter)
{
}

bool DateCheck::dateChanged() const
{
    return meter_.services().clock.now().date() != lastSeen_;
}

void DateCheck::checkDate()
{
    SettingsStore &store = meter_.services().store;
    const QDate today = meter_.services().clock.now().date();
    const SettingsStore::Reading storedText = store.read(HKLM, schema::report::meterDate.path);
    // A date that could not be read is asked again at the next tick: taking it
    // for missing would start the calendar again from today.
    if (storedText.status == SettingsStore::Reading::Unreadable || !resetrule::readable(store))
        return;
    if (!finishArchiveInProgress())
        return;
    auto stored = storedText.status == SettingsStore::Reading::Found ? datetext::parseStored(storedText.text, today)
                                                                    : std::nullopt;
    // A date far ahead would stop every reset until then: the calendar goes on
    // from today, with nothing archived for a jump that never happened.
    if (stored && resetrule::checkFarAhead(*stored, today)) {
        tellDateAhead(*stored);
        stored = today;
    }
    lastSeen_ = today;
    // A clock behind the last check changes nothing at all: the stored date
    // never goes back, so putting the clock right is no new day or month.
    if (stored && today < *stored)
        return;

    bool done = true;
    // A first start or an unreadable date: today's date is written, nothing is
    // reset. Otherwise the whole rollover is one step: a kill part-way leaves
    // the store as it was, and the next check does it again from the start.
    // A store another program holds keeps the whole check in memory, read as
    // made, until it lands together: the calendar goes on meanwhile.
    store.atomically(
        [&] {
            if (stored) {
                const int day = resetrule::day(store);
                if (day != resetrule::FirstOfMonth)
                    done = resetOnChosenDay(day);
                else if (today.year() != stored->year() || today.month() != stored->month())
                    done = archiveMonth(stored->year(), stored->month());
            }
            // A month that could not be archived leaves everything as it was.
            if (!done)
                return;
            if (stored && today != *stored)
                startNewDay();
            schema::ensureValue(store, {schema::userSlot(0), schema::TotalSlotName});
            store.write(HKLM, schema::report::meterDate.path, datetext::storedDate(today));
        });
    // A month that could not be archived whole is tried again at the next tick.
    if (!done)
        lastSeen_ = QDate();
}

void DateCheck::tellDateAhead(const QDate &stored)
{
    if (dateAheadTold_ || !meter_.services().tell)
        return;
    dateAheadTold_ = true;
    meter_.services().tell(
        meter_.services()
            .language
            .message(QStringLiteral("StoredDateAhead"),
                     QStringLiteral("La date du dernier passage (%1) est en avance sur l'horloge : elle est tenue "
                                    "pour fausse."))
            .arg(QLocale().toString(stored, QLocale::ShortFormat)));
}

bool DateCheck::finishArchiveInProgress()
{
    SettingsStore &store = meter_.services().store;
    const SettingsStore::Reading record = store.read(HKLM, schema::report::archiveInProgress.path);
    if (record.status == SettingsStore::Reading::Unreadable)
        return false;
    // Each line: the archive, its final text, the counter it came from. The
    // archive's text is written as recorded (a repeat changes nothing) and the
    // counter cleared; the date check that follows finds nothing left to add.
    const QStringList lines = record.text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        // Only archives and counters: a record edited by hand reaches nothing else.
        if (fields.size() != 3 || !fields.at(0).startsWith(schema::ReportKey)
            || !fields.at(2).startsWith(schema::VariablesKey))
            continue;
        store.write(HKLM, fields.at(0), fields.at(1));
        store.remove(HKLM, fields.at(2));
    }
    // The working copies follow the counters cleared, keeping only the seconds
    // not yet saved, which the archive that follows adds to the month.
    if (!lines.isEmpty())
        meter_.takeStoredCounters();
    return true;
}

void DateCheck::startNewDay()
{
    meter_.clearCounters(Meter::DayCounter);
}

bool DateCheck::archiveMonth(int year, int month)
{
    SettingsStore &store = meter_.services().store;
    // Seconds counted and not yet saved (the counters could not be read, the
    // store was busy) belong to this month: saved with the archive.
    meter_.saveCounters();
    // Every slot's counter is read before anything is written: a counter the
    // store cannot give now is neither archived as missing nor cleared.
    struct Slot {
        QString counter;
        QString archive;
        QString text;
    };
    // The meter's user has a slot, so that their month is archived with the others.
    if (userslots::registerUser(store, meter_.userName()) < 0)
        return false;
    QList<Slot> users;
    QStringList names;
    for (int slot = 0;; ++slot) {
        const SettingsStore::Reading name = store.read(HKLM, schema::userSlot(slot));
        if (name.status == SettingsStore::Reading::Unreadable)
            return false;
        if (name.status == SettingsStore::Reading::Missing)
            break;
        // Two slots that differ only in case name one counter: archived once.
        if (std::any_of(names.cbegin(), names.cend(),
                        [&](const QString &seen) { return userslots::sameUser(seen, name.text); }))
            continue;
        names << name.text;
        const QString counter = schema::variables::user(name.text).path;
        const QString archive = schema::report::archive(year, month, name.text);
        const SettingsStore::Reading counted = store.read(HKLM, counter);
        const SettingsStore::Reading archived = store.read(HKLM, archive);
        if (counted.status == SettingsStore::Reading::Unreadable || archived.status == SettingsStore::Reading::Unreadable)
            return false;
        // A user without a counter is archived as "Erreur": no record for the readers.
        QString text = counted.status == SettingsStore::Reading::Found ? counted.text : SettingsStore::ErrorText;
        // A month archived already (the reset day was changed to a later day of
        // the same month) keeps what it held: the new seconds are added to it.
        if (duration::isDurationText(archived.text))
            text = duration::sum(archived.text, text).value_or(archived.text);
        users.append({counter, archive, text});
        // The bytes beside the counter, archived beside its seconds; a count
        // that is missing or damaged has nothing to add.
        for (const auto direction : {schema::variables::Direction::Received, schema::variables::Direction::Sent}) {
            const QString bytesCounter = schema::variables::bytes(name.text, direction).path;
            const QString bytesArchive = schema::report::archivedBytes(year, month, name.text, direction);
            const SettingsStore::Reading bytes = store.read(HKLM, bytesCounter);
            const SettingsStore::Reading bytesArchived = store.read(HKLM, bytesArchive);
            if (bytes.status == SettingsStore::Reading::Unreadable
                || bytesArchived.status == SettingsStore::Reading::Unreadable)
                return false;
            const auto count = bytes.status == SettingsStore::Reading::Found ? bytecount::fromText(bytes.text)
                                                                             : std::nullopt;
            if (!count)
                continue;
            const auto before = bytesArchived.status == SettingsStore::Reading::Found
                                    ? bytecount::fromText(bytesArchived.text)
                                    : std::nullopt;
            users.append({bytesCounter, bytesArchive, bytecount::toText(bytecount::sum(before.value_or(0), *count))});
        }
    }
    // Without transactions the archive's final texts are written down first, in
    // one value: a rollover cut short after it is finished from that record,
    // never summed a second time from counters not yet cleared.
    if (!store.hasTransactions()) {
        QStringList record;
        for (const Slot &slot : users)
            record << slot.archive + QLatin1Char('\t') + slot.text + QLatin1Char('\t') + slot.counter;
        store.write(HKLM, schema::report::archiveInProgress.path, record.join(QLatin1Char('\n')));
    }
    for (const Slot &slot : users) {
        store.write(HKLM, slot.archive, slot.text);
        store.remove(HKLM, slot.counter);
    }
    store.remove(HKLM, schema::VariablesKey);
    // A new period: each warning threshold may be told again.
    store.remove(HKLM, schema::report::warningsGiven.path);
    store.remove(HKLM, schema::report::dataWarningsGiven.path);
    meter_.clearCounters(Meter::AllCounters);
    // Once the counters are clear, a repeat of this month's archive adds nothing.
    if (!store.hasTransactions())
        store.remove(HKLM, schema::report::archiveInProgress.path);
    meter_.decidePackageIndicator();
    return true;
}

bool DateCheck::resetOnChosenDay(int day)
{
    SettingsStore &store = meter_.services().store;
    const QDate today = meter_.services().clock.now().date();
    const auto resetDate = resetrule::nextReset(store, today);

    if (!resetDate) {
        // No readable reset date: the next occurrence of the day, without a reset.
        store.write(HKLM, schema::options::nextReset.path,
                    datetext::storedDate(resetrule::nextOccurrenceAfter(today, day)));
        return true;
    }
    if (today < *resetDate)
        return true;
    // However many periods were missed, one reset archives them all under the
    // month in which the stale period ended; the next reset is the chosen day
    // in the month after today. The date goes last, once the month is archived.
    if (!archiveMonth(resetDate->year(), resetDate->month()))
        return false;
    const QDate nextMonth = today.addMonths(1);
    store.write(HKLM, schema::options::nextReset.path,
                datetext::storedDate(QDate(nextMonth.year(), nextMonth.month(), day)));
    return true;
}
