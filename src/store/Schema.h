// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Every stored value of the meter: its path below HKEY_LOCAL_MACHINE and, where it
// has one, the default written when it is missing. Nothing else in the program
// spells a stored path.
namespace schema {

inline const QString Product = QStringLiteral("SOFTWARE\\Dialmeter\\");
inline const QString OptionsKey = Product + QStringLiteral("Options\\");
inline const QString VariablesKey = Product + QStringLiteral("Variables\\");
inline const QString UserKey = Product + QStringLiteral("User\\");
inline const QString ReportKey = Product + QStringLiteral("Compte Rendu\\");

// A stored value with the text written when it is missing (empty: no default).
struct Value {
    QString path;
    QString defaultText;
};

namespace options {
inline const Value hidden{OptionsKey + QStringLiteral("Caché"), QStringLiteral("False")};
inline const Value slideToHide{OptionsKey + QStringLiteral("OldHideWay"), QStringLiteral("True")};
// X has a default that depends on the screen: see defaultConsoleLeft().
inline const Value left{OptionsKey + QStringLiteral("X"), {}};
inline const Value top{OptionsKey + QStringLiteral("Y"), QStringLiteral("400")};
inline const Value anchored{OptionsKey + QStringLiteral("Ancrage"), QStringLiteral("1")};
inline const Value alwaysOnTop{OptionsKey + QStringLiteral("Top"), {}};
inline const Value language{OptionsKey + QStringLiteral("Langage"), {}};
inline const Value launchAtLogOn{OptionsKey + QStringLiteral("LaunchAtWinStartup"), {}};
inline const Value percentBar{OptionsKey + QStringLiteral("Pourcent"), {}};
inline const Value packageAlarm{OptionsKey + QStringLiteral("Alarm"), {}};
inline const Value popUp{OptionsKey + QStringLiteral("Pop"), {}};
inline const Value firstMinuteIndivisible{OptionsKey + QStringLiteral("Indivisible"), {}};
inline const Value package{OptionsKey + QStringLiteral("Forfait"), QStringLiteral("00:00:00")};
inline const Value packageHours{OptionsKey + QStringLiteral("Forf"), {}};
inline const Value resetDay{OptionsKey + QStringLiteral("Raz"), {}};
inline const Value nextReset{OptionsKey + QStringLiteral("Anniversaire"), {}};
inline const Value firstStart{OptionsKey + QStringLiteral("FirstBoot"), {}};
inline const Value links{OptionsKey + QStringLiteral("Interfaces"), {}};
// The shares of the package, in percent, at which the user is warned before
// it is used up; empty for none. The default is read, never written.
inline const Value warningThresholds{OptionsKey + QStringLiteral("Seuils"), QStringLiteral("80,90")};
// The monthly data package in bytes (decimal); missing, empty or 0: none.
inline const Value dataPackage{OptionsKey + QStringLiteral("Forfait de données"), {}};
// What the data package counts: "reçues" for the bytes received only;
// anything else, received and sent.
inline const Value dataCounted{OptionsKey + QStringLiteral("Données comptées"), {}};
inline const QString DataReceivedOnly = QStringLiteral("reçues");
} // namespace options

namespace variables {
inline const QString ZeroCounter = QStringLiteral("00:00:00");
inline const Value monthTotal{VariablesKey + QStringLiteral("Total"), ZeroCounter};
// The day counter's name, which its bytes carry too.
inline const QString DayName = QStringLiteral("Jour");
inline const Value dayTotal{VariablesKey + DayName, ZeroCounter};
// The month counter of one user.
inline Value user(const QString &userName)
{
    return {VariablesKey + userName, ZeroCounter};
}

// The bytes the metered link carried, beside each time counter: the name of
// the time counter ("Total", "Jour" or a user's name) with ":reçus" or
// ":envoyés", a decimal byte count. No user name holds a colon, so they
// never meet a user's counter.
enum class Direction { Received, Sent };
inline QString bytesName(const QString &counterName, Direction direction)
{
    return counterName + (direction == Direction::Received ? QStringLiteral(":reçus") : QStringLiteral(":envoyés"));
}
inline const QString ZeroBytes = QStringLiteral("0");
inline Value bytes(const QString &counterName, Direction direction)
{
    return {VariablesKey + bytesName(counterName, direction), ZeroBytes};
}
} // namespace variables

// User slots: slot 0 always holds "Total", the others the user names in order of
// first use, without gaps.
inline const QString TotalSlotName = QStringLiteral("Total");
inline QString userSlot(int slot)
{
    return UserKey + QString::number(slot);
}

namespace report {
inline const Value meterDate{ReportKey + QStringLiteral("Date"), {}};
// A month being archived by a store without transactions: every archive's final
// text and the counter it came from, so that a rollover cut short is finished
// as it was meant rather than counted twice. Present only while one runs.
inline const Value archiveInProgress{ReportKey + QStringLiteral("Archive en cours"), {}};
// The warning thresholds already given in this period; cleared by the rollover.
inline const Value warningsGiven{ReportKey + QStringLiteral("Seuils"), {}};
// The same for the data package.
inline const Value dataWarningsGiven{ReportKey + QStringLiteral("Seuils données"), {}};
// One archived month: the year in four digits, the month without a leading zero.
inline QString archive(int year, int month, const QString &name)
{
    return ReportKey + QString::number(year) + QLatin1Char('\\') + QString::number(month) + QLatin1Char('\\') + name;
}
// The bytes of one archived month, under the name of the time counter with
// ":reçus" or ":envoyés".
inline QString archivedBytes(int year, int month, const QString &counterName, variables::Direction direction)
{
    return archive(year, month, variables::bytesName(counterName, direction));
}
} // namespace report

// The users told that their desktop has no notification area, one value each,
// so that they are told once, not at every start.
inline Value noTrayTold(const QString &userName)
{
    return {Product + QStringLiteral("Sans zone de notification\\") + userName, {}};
}

// Flag texts are tested by equality with "1"; truth texts are "True"/"False".
inline const QString FlagOn = QStringLiteral("1");
inline const QString FlagOff = QStringLiteral("0");
inline QString truthText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}
// A truth text read back: "True"/"False" in any case, or a number (0 is no).
bool readTruth(const QString &text, bool fallback);

// The console's default left edge: 3600 twips left of the screen's right edge.
inline qint64 defaultConsoleLeft(qint64 screenRightTwips)
{
    return screenRightTwips - 3600;
}

} // namespace schema

class SettingsStore;

namespace schema {
// Reads a value; when it is missing, writes its default first. Returns the text
// that the value holds now.
QString ensureValue(SettingsStore &store, const Value &value);
} // namespace schema
