// SPDX-License-Identifier: GPL-3.0-or-later
// dialmeter-report: the meter's figures for scripts, spreadsheets and status
// bars. It reads the store and the journals and writes nothing, so it may run
// while the meter does.

#include "OutlookReport.h"
#include "ReportFigures.h"
#include "catalogue/Catalogue.h"
#include "language/Language.h"
#include "outlook/Thresholds.h"
#include "records/JournalConnections.h"
#include "records/JournalItems.h"
#include "system/Clock.h"
#include "system/DataFolder.h"
#include "store/Schema.h"
#include "store/SettingsStore.h"
#include "store/SqliteStoreBackend.h"
#include "system/Version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Exit statuses besides 0: 1 when there is nothing to report (no store, no journal, no figures for
// the year), 2 for a bad command line or a file that cannot be read.
constexpr int NothingToReport = 1;
constexpr int UsageError = 2;

// Prints the message to standard error after the program's name and hands back code, so a caller
// can end with return fail(...); called with 0 and its result dropped, it is only a warning and
// the run goes on.
int fail(const QString &message, int code)
{
    std::fprintf(stderr, "dialmeter-report: %s\n", qPrintable(message));
    return code;
}

// Writes the bytes to standard output exactly as given, with no newline and no conversion.
void print(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

// What the command line asks for, checked.
struct Request {
    // One of months, connections or outlook; readCommandLine rejects any other.
    QString command;
    // Never empty once readCommandLine returns: an absent --format becomes the first format in the
    // command's list.
    QString format;
    // Set only for months and connections, and then from 1 to 9999; empty lets the command choose
    // its own year.
    std::optional<int> year;
};

// Every usage error ends with the same hint and exit status 2.
int usageError(const QString &message)
{
    return fail(message + QStringLiteral("\nTry 'dialmeter-report --help'."), UsageError);
}

// A report made from the store, opened for reading only: 1 when there is no
// store, 2 when it cannot be read, otherwise the report's own status.
int fromStore(const Request &request, int (*report)(const SettingsStore &store, const Request &request))
{
    const QString folder = datafolder::resolve();
    const QString file = datafolder::storeFile(folder);
    // A dangling symbolic link counts as present, so it reaches openReadOnly and fails there with
    // status 2 instead of being reported as no store.
    if (!QFileInfo::exists(file) && !QFileInfo(file).isSymLink())
        return fail(QStringLiteral("no store in %1").arg(folder), NothingToReport);
    // The backend is a local, so report has to be done with the store it is given before fromStore
    // returns.
    SqliteStoreBackend backend;
    QString error;
    if (!backend.openReadOnly(file, &error))
        return fail(QStringLiteral("cannot read the store: %1").arg(error), UsageError);
    return report(SettingsStore(backend), request);
}

void printTable(const ReportTable &table, const QString &format)
{
    // Any format other than csv or json prints as text, which is what "table" relies on; json
    // bytes go out without re-encoding.
    if (format == QLatin1String("csv"))
        print(table.csv().toUtf8());
    else if (format == QLatin1String("json"))
        print(table.json());
    else
        print(table.text().toUtf8());
}

int months(const SettingsStore &store, const Request &request)
{
    // Read once, so the default year and the months' figures come from the same day.
    const QDate today = SystemClock().now().date();
    // value_or evaluates its argument first, so defaultYear runs even when --year was given.
    const int year = request.year.value_or(reportfigures::defaultYear(store, today));
    // The table format is for people; csv and json get the Scripts reader.
    const auto reader = request.format == QLatin1String("table") ? reportfigures::Reader::People
                                                                 : reportfigures::Reader::Scripts;
    const ReportTable table = reportfigures::months(store, year, today, reader);
    // No rows means status 1 rather than an empty table.
    if (table.rows.isEmpty())
        return fail(QStringLiteral("no figures for %1").arg(year), NothingToReport);
    printTable(table, request.format);
    return 0;
}

int connections(const Request &request)
{
    // Needs no store: the default is the clock's current year rather than
    // reportfigures::defaultYear.
    const int year = request.year.value_or(SystemClock().now().date().year());
    // The journal is named after the bare year number, e.g. year 7 gives 7.txt, with no zero
    // padding.
    const QString name = QString::number(year) + QStringLiteral(".txt");
    const QString path = datafolder::resolve() + QLatin1Char('/') + name;
    // With the lines this user's meter kept aside when the shared journal
    // refused them.
    const QString privatePath = datafolder::privateFolder() + QLatin1Char('/') + name;
    const auto present = [](const QString &file) { return QFileInfo::exists(file) || QFileInfo(file).isSymLink(); };
    // Status 1 only when both the shared and the private journal are missing; the message names
    // just the shared one.
    if (!present(path) && !present(privatePath))
        return fail(QStringLiteral("no journal %1").arg(path), NothingToReport);
    QByteArray bytes;
    bool cut = false;
    QString error;
    // Both paths are read together under one size bound; a read failure is status 2.
    if (!JournalItems::readBounded({path, privatePath}, &bytes, &cut, &error))
        return fail(QStringLiteral("cannot read the journal: %1").arg(error), UsageError);
    if (cut) {
        // A warning only: the run carries on with the beginning that was read, and the limit is
        // shown in whole MiB.
        fail(QStringLiteral("%1 is longer than %2 MiB: only its beginning is read")
                 .arg(name)
                 .arg(JournalItems::MaxBytes / (1024 * 1024)),
             0);
    }
    const journalconnections::Reading journal = journalconnections::parse(bytes);
    if (journal.unreadLines > 0) {
        // The two-argument arg fills %2 and %3, e.g. 1 unread line gives "1 line of 7.txt could
        // not be read", 3 give "3 lines of 7.txt could not be read".
        fail(QStringLiteral("%1 %2 of %3 could not be read")
                 .arg(journal.unreadLines)
                 .arg(journal.unreadLines == 1 ? QStringLiteral("line") : QStringLiteral("lines"), name),
             0);
    }
    // Lines that parse but hold no connection still give status 1, after any warnings above.
    if (journal.connections.isEmpty())
        return fail(QStringLiteral("no connection in %1").arg(path), NothingToReport);
    printTable(reportfigures::connections(journal), request.format);
    return 0;
}

// The outlook window's sentences in the language the meter speaks (the
// status bar's tool tip is read by people; the other outputs stay for scripts).
std::function<QString(const QString &)> outlookSentence(const SettingsStore &store)
{
    const QString folder = datafolder::resolve();
    // Held by shared_ptr so the returned lambda, copied into a std::function, keeps the Language
    // alive after this function returns.
    auto language = std::make_shared<Language>(Language::programFolders(folder), folder);
    // The language is the one recorded in the store.
    language->selectStored(store);
    return [language](const QString &name) {
        const catalogue::Window &window = catalogue::periodOutlook();
        const catalogue::Control *holder = window.control(name);
        // The text is looked up by window name and the control's name plus "_Caption"; the
        // control's designed text is the fallback, or an empty string when the window has no such
        // control.
        return language->text(window.name, name + QStringLiteral("_Caption"), holder ? holder->text : QString());
    };
}

int outlook(const SettingsStore &store, const Request &request)
{
    constexpr int HKLM = SettingsStore::LocalMachine;
    // One instant for both outlooks, so they agree with each other.
    const QDateTime now = SystemClock().now();
    // The period outlook gets the stored month total and package, or their schema defaults when
    // the store has none; the data outlook reads the store itself.
    const outlookreport::Outlooks figures{
        PeriodOutlook::of(store, now,
                          store.value(HKLM, schema::variables::monthTotal.path, schema::variables::monthTotal.defaultText),
                          store.value(HKLM, schema::options::package.path, schema::options::package.defaultText)),
        PeriodOutlook::ofData(store, now)};
    const QList<int> thresholds = thresholds::inForce(store.read(HKLM, schema::options::warningThresholds.path));
    // Only waybar builds the sentence lookup, so text and json never load a language.
    if (request.format == QLatin1String("json"))
        print(outlookreport::json(figures, thresholds));
    else if (request.format == QLatin1String("waybar"))
        print(outlookreport::waybar(figures, thresholds, outlookSentence(store)));
    else
        print(outlookreport::text(figures).toUtf8());
    // Always 0: unlike months and connections, an outlook is printed even with nothing in the
    // store.
    return 0;
}

// Reads the command line; a usage error gives its exit status in *code.
std::optional<Request> readCommandLine(QCommandLineParser &parser, int *code)
{
    const QCommandLineOption yearOption(QStringLiteral("year"), QStringLiteral("The year to report (months, connections)."),
                                        QStringLiteral("Y"));
    const QCommandLineOption formatOption(
        QStringLiteral("format"),
        QStringLiteral("table, csv or json (months, connections); text, json or waybar (outlook)."),
        QStringLiteral("F"));
    parser.setApplicationDescription(QStringLiteral("The figures of the connection-time meter, read without writing."));
    parser.addPositionalArgument(QStringLiteral("command"),
                                 QStringLiteral("months: the months of a year; connections: the year's journal; "
                                                "outlook: the billing period's outlook."));
    parser.addOptions({yearOption, formatOption});
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // parse rather than process, so a bad option comes back here as status 2 with the usage hint
    // instead of ending the program inside Qt.
    if (!parser.parse(QCoreApplication::arguments())) {
        *code = usageError(parser.errorText());
        return std::nullopt;
    }
    // showHelp and showVersion exit the process and do not return.
    if (parser.isSet(help))
        parser.showHelp(0);
    if (parser.isSet(version))
        parser.showVersion();

    const QStringList arguments = parser.positionalArguments();
    // Exactly one positional argument; none and several get different messages.
    if (arguments.size() != 1) {
        *code = usageError(arguments.isEmpty() ? QStringLiteral("a command is needed: months, connections or outlook")
                                               : QStringLiteral("one command only"));
        return std::nullopt;
    }
    // The year is left empty until it has been checked below.
    Request request{arguments.front(), parser.value(formatOption), std::nullopt};
    const bool tables = request.command == QLatin1String("months") || request.command == QLatin1String("connections");
    if (!tables && request.command != QLatin1String("outlook")) {
        *code = usageError(QStringLiteral("unknown command %1").arg(request.command));
        return std::nullopt;
    }
    // The first entry of each list is the default format: table for months and connections, text
    // for outlook.
    const QStringList formats = tables ? QStringList{"table", "csv", "json"} : QStringList{"text", "json", "waybar"};
    if (request.format.isEmpty())
        request.format = formats.front();
    if (!formats.contains(request.format)) {
        *code = usageError(QStringLiteral("%1 has no format %2 (%3)")
                               .arg(request.command, request.format, formats.join(QStringLiteral(", "))));
        return std::nullopt;
    }
    if (parser.isSet(yearOption)) {
        bool number = false;
        const int year = parser.value(yearOption).toInt(&number);
        // Outlook refuses any --year, even a valid one; for months and connections, "abc", 0 or
        // 10000 are refused.
        if (!tables || !number || year < 1 || year > 9999) {
            *code = usageError(tables ? QStringLiteral("the year must be a number from 1 to 9999")
                                      : QStringLiteral("outlook takes no year"));
            return std::nullopt;
        }
        request.year = year;
    }
    return request;
}

} // namespace

int main(int argc, char *argv[])
{
    // Must exist before readCommandLine calls QCoreApplication::arguments.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dialmeter-report"));
    // The text --version prints.
    QCoreApplication::setApplicationVersion(QString::fromLatin1(version::Text));
    QCommandLineParser parser;
    int code = 0;
    // code holds a status only when no request comes back.
    const std::optional<Request> request = readCommandLine(parser, &code);
    if (!request)
        return code;
    if (request->command == QLatin1String("months"))
        return fromStore(*request, months);
    if (request->command == QLatin1String("connections"))
        return connections(*request);
    // Any command still here is outlook, since readCommandLine let no other through.
    return fromStore(*request, outlook);
}
