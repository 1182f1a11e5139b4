// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeterHome.h"
#include "records/PrintLine.h"
#include "store/SettingsStore.h"
#include "store/SqliteStoreBackend.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using Rows = QList<QStringList>;

namespace {

// Every key the tests write or read starts with this prefix and continues with a
// backslash-separated path, such as "Options\\Forfait".
const QString kProduct = QStringLiteral("SOFTWARE\\Dialmeter\\");
// Names that CSV must quote: a comma and quotes, a line break.
const QString kBob = QStringLiteral("Bob, \"the\" builder");
// Carol's only figures are an archived February with a damaged duration, so her row checks both a
// line break in a name and a time that cannot be read.
const QString kCarol = QStringLiteral("carol\nsmith");

// RFC 4180 read back: fields split at commas, quoted fields may hold commas,
// doubled quotes and line breaks, every record ends with CR LF. Nothing when
// the text breaks those rules.
std::optional<Rows> readCsv(const QString &text)
{
    // Parser state: the records so far, the record being read, the field being read, and whether
    // the reader is inside quotes.
    Rows rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text.at(at);
        // At the last character, next is a null QChar, so a CR at the very end counts as a bare CR
        // and is rejected.
        const QChar next = at + 1 < text.size() ? text.at(at + 1) : QChar();
        if (quoted) {
            // Inside quotes, a comma, CR or LF joins the field. A doubled quote adds one quote,
            // and the ++at skips its twin. A single quote closes the quoting.
            if (c != QLatin1Char('"'))
                field += c;
            else if (next == QLatin1Char('"'))
                field += text.at(++at);
            else
                quoted = false;
        } else if (c == QLatin1Char('"') && field.isEmpty()) {
            // A quote opens quoting only at the start of a field. Anywhere else in an unquoted
            // field it falls through to the rejecting branch below.
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row << field;
            field.clear();
        } else if (c == QLatin1Char('\r') && next == QLatin1Char('\n')) {
            // CR LF ends the field and the record together. The ++at skips the LF, so each record
            // needs both characters.
            rows << (row << field);
            row.clear();
            field.clear();
            ++at;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('"')) {
            // A lone CR or LF outside quotes, or a quote in the middle of a field, breaks the
            // rules, so nothing is returned.
            return std::nullopt;
        } else {
            field += c;
        }
    }
    // The text must end just after a CR LF, outside quotes. For example, "a,b" leaves row ["a"]
    // and field "b", and is rejected; an empty text gives zero rows.
    if (quoted || !row.isEmpty() || !field.isEmpty())
        return std::nullopt;
    // The header comes back as the first row, just as the JSON reader puts it first.
    return rows;
}

// A JSON array of objects read back as rows under the header's columns: a
// number as its digits, null as an empty field. Nothing when a cell of the
// "seconds" or a bytes column is not a number or null, or a date column not a text or null.
std::optional<Rows> readJson(const QString &text, const QStringList &header)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // Text that does not parse, or whose top level is an object rather than an array, is rejected.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    // The header is put first so that the result compares with the same expected Rows as the CSV
    // reading.
    Rows rows{header};
    for (const QJsonValue &item : document.array()) {
        // An item that is not an object becomes an empty object, which then fails the key count
        // below.
        const QJsonObject object = item.toObject();
        // The key count must match the header. A missing column then shows up as an Undefined
        // value, which the type check below rejects, so extra and missing keys both fail.
        if (object.keys().size() != header.size())
            return std::nullopt;
        QStringList row;
        for (const QString &column : header) {
            const QJsonValue cell = object.value(column);
            // The number columns are "seconds" and every column starting with "bytes":
            // bytes_received, bytes_sent and bytes.
            const bool number = column == QLatin1String("seconds") || column.startsWith(QLatin1String("bytes"));
            if (!(cell.isNull() || (number ? cell.isDouble() : cell.isString())))
                return std::nullopt;
            // A number is written as its integer digits, for example 1750000000. A null becomes an
            // empty string through toString, which matches the empty CSV field.
            row << (cell.isDouble() ? QString::number(cell.toInteger()) : cell.toString());
        }
        rows << row;
    }
    return rows;
}

// Builds one journal record the way the meter writes it: the items joined by printline::join, then
// CR LF, then encoded as UTF-8.
QByteArray journalLine(const QStringList &items)
{
    return (printline::join(items) + QStringLiteral("\r\n")).toUtf8();
}

} // namespace

// Runs the report tool as a separate process against a store and a journal that init() builds
// again before each test function and each data row.
class TestReport : public QObject {
    Q_OBJECT
private slots:
    // QTest calls this before every test function, and before each row of a data-driven one, so no
    // test sees another test's store changes.
    void init();
    void tablesReadBack_data();
    void tablesReadBack();
    void tableIsAlignedForPeople();
    void outlook();
    void outlookOfTheDataPackage_data();
    void outlookOfTheDataPackage();
    void namesComeOutInert_data();
    void namesComeOutInert();
    void nothingToReport_data();
    void nothingToReport();
    void readsAStoreARunningMeterHolds();
    void hugeJournalIsReadToABound();
    void usage_data();
    void usage();

private:
    // The report on 16 March 2004 at noon, under a French locale, on UTC.
    MeterHome::ToolResult report(const QStringList &args) const
    {
        // The fake start time makes "today" 16 March 2004 for the tool. TZ=UTC fixes how journal
        // times become ISO stamps. LC_ALL keeps the output from depending on the machine's locale.
        QProcessEnvironment env = home_->environment(QStringLiteral("@2004-03-16 12:00:00"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("fr_FR.UTF-8"));
        env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        return home_->report(args, env);
    }
    // Every file of the data folder with a digest of its bytes.
    QStringList folderState() const;

    // Replaced by each init(), which destroys the previous home and its folder contents.
    std::unique_ptr<MeterHome> home_;
};

// A store with two archived months of 2004 (January with its bytes, February
// from before they were counted), one of 2003 and the period in progress
// (March 2004) with its bytes against a 4 GB data package, and a journal for
// 2004 with a damaged line.
void TestReport::init()
{
    // A QSKIP in init() skips the test function that was about to run.
    if (MeterHome::fakeTimeLibrary().isEmpty())
        QSKIP("libfaketime is not installed (Debian package faketime)");
    home_ = std::make_unique<MeterHome>();
    {
        // The braces close the backend before any report runs, so these writes are all the tool
        // sees.
        SqliteStoreBackend backend;
        QString notice, error;
        QVERIFY2(backend.open(home_->filePath("registry.db"), &notice, &error), qPrintable(error));
        SettingsStore store(backend);
        // Derived figures: Total 09:30:00 is 34200 s, the sum of alice's 09:00:00 and Bob's
        // 00:30:00. January's 10:00:00 is alice's 6 h plus Bob's 4 h. Bob's running sent bytes are
        // absent and his received bytes do not parse, so both are reported as 0.
        const QList<std::pair<QString, QString>> values{
            {"User\\0", "Total"},
            {"User\\1", "alice"},
            {"User\\2", kBob},
            {"User\\3", kCarol},
            {"Compte Rendu\\Date", "16/03/2004"},
            {"Options\\Raz", "1"},
            {"Options\\Forfait", "10:00:00"},
            {"Variables\\Total", "09:30:00"},
            {"Variables\\alice", "09:00:00"},
            {"Variables\\" + kBob, "00:30:00"},
            {"Compte Rendu\\2003\\12\\Total", "05:00:00"},
            {"Compte Rendu\\2004\\1\\Total", "10:00:00"},
            {"Compte Rendu\\2004\\1\\alice", "06:00:00"},
            {"Compte Rendu\\2004\\1\\" + kBob, "04:00:00"},
            {"Compte Rendu\\2004\\2\\Total", "20:00:00"},
            {"Compte Rendu\\2004\\2\\alice", "20:00:00"},
            {"Compte Rendu\\2004\\2\\" + kCarol, "12:3x:00"},
            {"Options\\Forfait de données", "4000000000"},
            {"Variables\\Total:reçus", "2000000000"},
            {"Variables\\Total:envoyés", "500000000"},
            {"Variables\\alice:reçus", "1800000000"},
            {"Variables\\alice:envoyés", "400000000"},
            // Bob's running bytes are damaged: they count from zero.
            {"Variables\\" + kBob + ":reçus", "12 Go"},
            {"Compte Rendu\\2004\\1\\Total:reçus", "1500000000"},
            {"Compte Rendu\\2004\\1\\Total:envoyés", "250000000"},
            {"Compte Rendu\\2004\\1\\alice:reçus", "1000000000"},
            {"Compte Rendu\\2004\\1\\alice:envoyés", "200000000"},
        };
        for (const auto &[path, text] : values)
            QVERIFY(store.write(SettingsStore::LocalMachine, kProduct + path, text));
    }
    // The " \r\n" records separate sessions. The typed-over line is the single unreadable line
    // that the connections report counts. Bob's disconnection has no opening record, so his start
    // is derived as 08:00:00 minus 01:00:00, which is 07:00:00. The last Connexion has no end.
    QFile journal(home_->filePath("2004.txt"));
    QVERIFY(journal.open(QIODevice::WriteOnly));
    journal.write(journalLine({"15/01/2004", "10:00:00", "alice", "Connexion"})
                  + journalLine({"15/01/2004", "10:30:00", "alice", "Déconnexion 00:30:00"}) + " \r\n"
                  + "this line was typed over\r\n"
                  + journalLine({"20/01/2004", "08:00:00", "bob", "Déconnexion 01:00:00"}) + " \r\n"
                  + journalLine({"16/03/2004", "11:00:00", "alice", "Connexion"}));
}

// Lists every entry under the home, hidden ones included, each with the SHA-1 of its bytes.
// Sorting makes the list independent of iteration order, so a changed, added or removed file
// changes the list.
QStringList TestReport::folderState() const
{
    QStringList state;
    QDirIterator files(home_->path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        file.open(QIODevice::ReadOnly);
        state << file.fileName() + ' ' + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
    }
    state.sort();
    return state;
}

void TestReport::tablesReadBack_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<Rows>("expected");
    QTest::addColumn<QString>("errors");

    // Seconds are the duration read back, for example 10:00:00 gives 36000. Bytes are received
    // plus sent, for example 1500000000 + 250000000 gives 1750000000. An archived month with no
    // byte keys gives empty fields, while Bob's running row gives 0.
    const Rows months{
        {"month", "period", "name", "seconds", "duration", "bytes_received", "bytes_sent", "bytes"},
        {"2004-01", "archived", "Total", "36000", "10:00:00", "1500000000", "250000000", "1750000000"},
        {"2004-01", "archived", "alice", "21600", "06:00:00", "1000000000", "200000000", "1200000000"},
        {"2004-01", "archived", kBob, "14400", "04:00:00", "", "", ""},
        {"2004-02", "archived", "Total", "72000", "20:00:00", "", "", ""},
        {"2004-02", "archived", "alice", "72000", "20:00:00", "", "", ""},
        {"2004-02", "archived", kCarol, "", "12:3x:00", "", "", ""},
        {"2004-03", "running", "Total", "34200", "09:30:00", "2000000000", "500000000", "2500000000"},
        {"2004-03", "running", "alice", "32400", "09:00:00", "1800000000", "400000000", "2200000000"},
        {"2004-03", "running", kBob, "1800", "00:30:00", "0", "0", "0"},
    };
    // The last connection is still open: it has a start and a user but no end, seconds or
    // duration.
    const Rows connections{
        {"start", "end", "seconds", "duration", "user"},
        {"2004-01-15T10:00:00", "2004-01-15T10:30:00", "1800", "00:30:00", "alice"},
        {"2004-01-20T07:00:00", "2004-01-20T08:00:00", "3600", "01:00:00", "bob"},
        {"2004-03-16T11:00:00", "", "", "", "alice"},
    };
    const QString unread = QStringLiteral("1 line of 2004.txt could not be read");
    // Both formats must read back to identical rows, which ties the CSV and JSON outputs to each
    // other.
    for (const char *format : {"csv", "json"}) {
        // The year of the period in progress is the default one.
        QTest::addRow("months, %s", format) << QStringList{"months", "--format", format} << months << QString();
        // The connections report still exits with 0 when a line is unreadable, but it names that
        // line on standard error.
        QTest::addRow("connections, %s", format)
            << QStringList{"connections", "--year", "2004", "--format", format} << connections << unread;
    }
    // The "--year=2003" form with "=" is used here. Only December 2003 is stored, so a single row
    // follows the header.
    QTest::addRow("an archived year alone")
        << QStringList{"months", "--year=2003", "--format=csv"}
        << Rows{months.front(), {"2003-12", "archived", "Total", "18000", "05:00:00", "", "", ""}} << QString();
}

void TestReport::tablesReadBack()
{
    QFETCH(QStringList, args);
    QFETCH(Rows, expected);
    QFETCH(QString, errors);
    // The snapshot is taken before the run so the test can prove that reporting writes nothing to
    // the folder.
    const QStringList before = folderState();
    const auto result = report(args);
    QCOMPARE(result.exitCode, 0);
    // Standard error must be empty, or hold exactly the expected message after the tool's name
    // prefix.
    QCOMPARE(result.err.trimmed(), errors.isEmpty() ? QString() : "dialmeter-report: " + errors);
    // The JSON reader is given the expected header, which sets both the column order and the first
    // row.
    const auto rows = args.contains("json") ? readJson(result.out, expected.front()) : readCsv(result.out);
    // A text that fails to parse prints the raw output as the failure message.
    QVERIFY2(rows, qPrintable(result.out));
    QCOMPARE(*rows, expected);
    QCOMPARE(folderState(), before);
}

void TestReport::tableIsAlignedForPeople()
{
    // In the plain table, columns are separated by at least two spaces, seconds are right-aligned,
    // and a missing value shows as "-". A single data column replaces the three byte columns.
    QCOMPARE(report({"months", "--year", "2003"}).out,
             QStringLiteral("month    period    name   seconds  duration  data\n"
                            "2003-12  archived  Total    18000  05:00:00  -\n"));
    // A name with a line break stays on its row; bytes read in decimal units.
    const QString months = report({"months"}).out;
    // Carol's line break becomes a space, and her unreadable duration leaves seconds as "-" while
    // the raw "12:3x:00" is shown.
    QVERIFY2(months.contains("\n2004-02  archived  carol smith               -  12:3x:00  -\n"), qPrintable(months));
    // The data column shows 2500000000 bytes in decimal units as "2.5 GB".
    QVERIFY2(months.contains("\n2004-03  running   Total                 34200  09:30:00  2.5 GB\n"), qPrintable(months));
    // mid(2, 2) skips the header and alice's January connection, leaving Bob's connection and the
    // open one, whose end, seconds and duration are all "-".
    QCOMPARE(report({"connections"}).out.split('\n').mid(2, 2),
             QStringList({"2004-01-20T07:00:00  2004-01-20T08:00:00     3600  01:00:00  bob",
                          "2004-03-16T11:00:00  -                          -  -         alice"}));
}

// In CSV, a name starting with =, @, + or - gets a leading apostrophe, while the table shows the
// name as it is. A leading tab keeps its apostrophe in CSV and becomes a space in the table. The
// ESC and BEL controls become U+FFFD in both outputs. A dash inside a name is left alone.
void TestReport::namesComeOutInert_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("csvField");
    QTest::addColumn<QString>("tableCell");
    // Because the name holds commas and quotes, the CSV field is also quoted, with its inner
    // quotes doubled, after the apostrophe is added.
    QTest::addRow("a formula") << "=HYPERLINK(\"http://x\",\"y\")" << "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""
                               << "=HYPERLINK(\"http://x\",\"y\")";
    QTest::addRow("a function") << "@SUM(A1)" << "'@SUM(A1)" << "@SUM(A1)";
    QTest::addRow("a sum") << "+1" << "'+1" << "+1";
    QTest::addRow("a difference") << "-1+2" << "'-1+2" << "-1+2";
    QTest::addRow("a leading tab") << "\t=1" << "'\t=1" << " =1";
    QTest::addRow("a terminal's title") << "\x1b]0;x\x07" "eve" << "\uFFFD]0;x\uFFFDeve" << "\uFFFD]0;x\uFFFDeve";
    QTest::addRow("a name with a dash inside") << "jean-luc" << "jean-luc" << "jean-luc";
}

void TestReport::namesComeOutInert()
{
    QFETCH(QString, name);
    QFETCH(QString, csvField);
    QFETCH(QString, tableCell);
    {
        SqliteStoreBackend backend;
        QString notice, error;
        QVERIFY(backend.open(home_->filePath("registry.db"), &notice, &error));
        SettingsStore store(backend);
        // User\\4 adds a user after the four set in init(). One running second gives the row
        // "1,00:00:01,0,0,0".
        QVERIFY(store.write(SettingsStore::LocalMachine, kProduct + "User\\4", name));
        QVERIFY(store.write(SettingsStore::LocalMachine, kProduct + "Variables\\" + name, "00:00:01"));
    }
    const QString csv = report({"months", "--format", "csv"}).out;
    // The CR LF on both sides makes sure the CSV field is matched whole.
    QVERIFY2(csv.contains("\r\n2004-03,running," + csvField + ",1,00:00:01,0,0,0\r\n"), qPrintable(csv));
    const QString table = report({"months"}).out;
    QVERIFY2(table.contains("2004-03  running   " + tableCell), qPrintable(table));
    // Apart from the line feeds between rows, no control character reaches the table, whatever the
    // name holds.
    QVERIFY(std::none_of(table.cbegin(), table.cend(), [](QChar c) {
        return c.category() == QChar::Other_Control && c != QLatin1Char('\n');
    }));
}

// 09:30:00 used of a 10-hour package, 15.5 days into March: 95 %, past the
// default thresholds (80, 90).
void TestReport::outlook()
{
    // Worked numbers: 34200 s of 36000 s is 95 %. The 1800 s left over the 15.5 days left, counted
    // as 16 days, gives 112 s, shown as 00:01:52. Over the 15.5 days elapsed, 34200 s averages
    // 2206 s, or 00:36:46, per day.
    const auto waybar = report({"outlook", "--format", "waybar"});
    QCOMPARE(waybar.exitCode, 0);
    // The waybar format is a single JSON object on a single line.
    QCOMPARE(waybar.out.count('\n'), 1);
    const QJsonObject bar = QJsonDocument::fromJson(waybar.out.toUtf8()).object();
    QCOMPARE(bar.value("text").toString(), QStringLiteral("09:30"));
    QCOMPARE(bar.value("percentage").toInteger(), 95);
    QCOMPARE(bar.value("class").toString(), QStringLiteral("warning"));
    // The tool tip is read by people: the outlook window's sentences, in the
    // meter's language (French when none was chosen).
    QVERIFY2(bar.value("tooltip").toString().contains(
                 QStringLiteral("Utilisé : 09:30:00 sur 10:00:00 (95 %).\n"
                                "Reste : 00:30:00, soit 00:01:52 par jour jusqu'à la fin de la période.")),
             qPrintable(bar.value("tooltip").toString()));
    // The data package's sentences follow the time's.
    QVERIFY2(bar.value("tooltip").toString().endsWith(
                 QStringLiteral("\nDonnées : 2,5 Go sur 4,0 Go (62 %).\n"
                                "Reste : 1,5 Go, soit 93,8 Mo par jour jusqu'à la fin de la période.\n"
                                "Moyenne : 161 Mo par jour écoulé ; à ce rythme, 5,0 Go sur la période.\n"
                                "À ce rythme, le forfait sera dépassé de 1,0 Go : il serait épuisé le 25/03/2004 vers "
                                "19:00.")),
             qPrintable(bar.value("tooltip").toString()));

    const auto json = report({"outlook", "--format", "json"});
    QCOMPARE(json.exitCode, 0);
    const QJsonObject figures = QJsonDocument::fromJson(json.out.toUtf8()).object();
    QCOMPARE(figures.value("period_start").toString(), QStringLiteral("2004-03-01"));
    QCOMPARE(figures.value("period_end").toString(), QStringLiteral("2004-03-31"));
    QCOMPARE(figures.value("used_seconds").toInteger(), 34200);
    // The pace over 31 days doubles the 15.5 days' usage: 68400 s, or 19:00:00. That is 32400 s
    // over the 36000 s package.
    QCOMPARE(figures.value("projection").toString(), QStringLiteral("19:00:00"));
    QCOMPARE(figures.value("projected_excess_seconds").toInteger(), 32400);
    // 36000 / 34200 × 15.5 gives 16.316 days from 1 March, which is 17 March at 07:34:44.
    QCOMPARE(figures.value("runs_out").toString(), QStringLiteral("2004-03-17T07:34:44"));
    QCOMPARE(figures.value("state").toString(), QStringLiteral("warning"));
    // 2.5 GB received and sent of a 4 GB data package.
    const QJsonObject data = figures.value("data").toObject();
    // Derived data figures: 2.5e9 of 4e9 is 62 % after truncating 62.5. 1.5e9 / 16 is 93750000 per
    // day. 2.5e9 × 31 / 15.5 is 5e9. 4e9 / 2.5e9 × 15.5 is 24.8 days from 1 March, which is 25
    // March at 19:12. The tool tip names only the hour, 19:00.
    const QJsonObject expectedData{{"used_bytes", qint64(2'500'000'000)},
                                   {"package_bytes", qint64(4'000'000'000)},
                                   {"share_percent", 62},
                                   {"remaining_bytes", qint64(1'500'000'000)},
                                   {"daily_allowance_bytes", 93'750'000},
                                   {"projection_bytes", qint64(5'000'000'000)},
                                   {"runs_out", "2004-03-25T19:12:00"}};
    QCOMPARE(data, expectedData);

    // The plain outlook is in English with decimal points, even though LC_ALL is French and the
    // tool tip above is French.
    QCOMPARE(report({"outlook"}).out,
             QStringLiteral("Period 2004-03-01 to 2004-03-31, 16 days left\n"
                            "Used 09:30:00 of 10:00:00 (95 %)\n"
                            "Left 00:30:00, 00:01:52 a day for 16 days\n"
                            "Average 00:36:46 a day; at that pace 19:00:00 by 2004-03-31, over the package by "
                            "09:00:00; it runs out on 2004-03-17 at 07:34\n"
                            "\n"
                            "Data used 2.5 GB of 4.0 GB (62 %)\n"
                            "Left 1.5 GB, 93.8 MB a day for 16 days\n"
                            "Average 161 MB a day; at that pace 5.0 GB by 2004-03-31, over the package by 1.0 GB; it "
                            "runs out on 2004-03-25 at 19:12\n"));

    // The status bar's class follows the package and the thresholds.
    SqliteStoreBackend backend;
    QString notice, error;
    QVERIFY(backend.open(home_->filePath("registry.db"), &notice, &error));
    SettingsStore store(backend);
    QJsonObject object;
    // Rewrites the time package and the thresholds, runs the waybar outlook again, and keeps the
    // object so the following checks can read its tool tip.
    const auto classWith = [&](const QString &package, const QString &thresholds) {
        store.write(SettingsStore::LocalMachine, kProduct + "Options\\Forfait", package);
        store.write(SettingsStore::LocalMachine, kProduct + "Options\\Seuils", thresholds);
        object = QJsonDocument::fromJson(report({"outlook", "--format=waybar"}).out.toUtf8()).object();
        return object.value("class").toString() + ' ' + QString::number(object.value("percentage").toInteger());
    };
    // With 96 as the only threshold, 95 % has not reached it, so the class is normal.
    QCOMPARE(classWith("10:00:00", "96"), QStringLiteral("normal 95"));
    // A warning from the first threshold the meter warns at.
    QCOMPARE(classWith("10:00:00", "50,99"), QStringLiteral("warning 95"));
    // A package equal to the usage gives 100 %, which is critical.
    QCOMPARE(classWith("09:30:00", "96"), QStringLiteral("critical 100"));
    // Over the package, the tool tip says by how much, in the chosen language.
    store.write(SettingsStore::LocalMachine, kProduct + "Options\\Langage", "English");
    // 34200 s of a 32400 s package is 105 %, which is 00:30:00 over the package.
    QCOMPARE(classWith("09:00:00", "80,90"), QStringLiteral("critical 105"));
    QVERIFY2(object.value("tooltip").toString().contains("\nThe package is used up: 00:30:00 over.\n"),
             qPrintable(object.value("tooltip").toString()));
    store.remove(SettingsStore::LocalMachine, kProduct + "Options\\Forfait de données");
    // A package of 00:00:00 counts as no package, and the percentage is 0.
    QCOMPARE(classWith("00:00:00", "80,90"), QStringLiteral("nopackage 0"));
    QVERIFY2(object.value("tooltip").toString().contains("\nUsed: 09:30:00, no package.\n"),
             qPrintable(object.value("tooltip").toString()));
    // Without a data package or a byte counted, the tool tip says nothing of data.
    store.write(SettingsStore::LocalMachine, kProduct + "Variables\\Total:reçus", "0");
    store.write(SettingsStore::LocalMachine, kProduct + "Variables\\Total:envoyés", "0");
    // With the data package removed and the running bytes at zero, the English tool tip leaves out
    // every data sentence.
    QCOMPARE(classWith("00:00:00", "80,90"), QStringLiteral("nopackage 0"));
    QVERIFY2(!object.value("tooltip").toString().contains("Data"), qPrintable(object.value("tooltip").toString()));
}

void TestReport::outlookOfTheDataPackage_data()
{
    QTest::addColumn<QString>("package");
    QTest::addColumn<QString>("dataPackage");
    QTest::addColumn<QString>("counted");
    QTest::addColumn<QString>("bar"); // the status bar's text, class and percentage
    // QJsonValue() is Null, and a missing key reads back as Undefined, so these rows require the
    // JSON to hold the keys with null values.
    QTest::addColumn<QJsonValue>("share");
    QTest::addColumn<QJsonValue>("remaining");

    // 09:30:00 of the hours, 2.5 GB received and sent of which 2 GB received.
    const QJsonValue none;
    // Each row compares the time package at 95 % (or 47 % with a 20-hour package) against the data
    // share. The bar follows whichever is nearer its end. 2.5e9 of 2e9 is 125 %. Counting received
    // bytes only gives 2e9 of 2e9, which is 100 %. A data package that does not parse yields no
    // data figures.
    QTest::addRow("no data package") << "10:00:00" << "" << "" << "09:30 warning 95" << none << none;
    QTest::addRow("time nearer its end") << "10:00:00" << "4000000000" << "" << "09:30 warning 95"
                                         << QJsonValue(62) << QJsonValue(qint64(1'500'000'000));
    QTest::addRow("data nearer its end") << "20:00:00" << "4000000000" << "" << "2.5 GB normal 62"
                                         << QJsonValue(62) << QJsonValue(qint64(1'500'000'000));
    QTest::addRow("data package alone") << "" << "4000000000" << "" << "2.5 GB normal 62" << QJsonValue(62)
                                        << QJsonValue(qint64(1'500'000'000));
    QTest::addRow("data at its package") << "20:00:00" << "2500000000" << "" << "2.5 GB critical 100"
                                         << QJsonValue(100) << QJsonValue(0);
    QTest::addRow("data over its package") << "10:00:00" << "2000000000" << "" << "2.5 GB critical 125"
                                           << QJsonValue(125) << QJsonValue(0);
    QTest::addRow("received only") << "10:00:00" << "2000000000" << "reçues" << "2.0 GB critical 100" << QJsonValue(100)
                                   << QJsonValue(0);
    QTest::addRow("damaged data package") << "20:00:00" << "2 Go" << "" << "09:30 normal 47" << none << none;
}

// The data package's figures in JSON, and the status bar shows the package
// nearer its end.
void TestReport::outlookOfTheDataPackage()
{
    QFETCH(QString, package);
    QFETCH(QString, dataPackage);
    QFETCH(QString, counted);
    QFETCH(QString, bar);
    QFETCH(QJsonValue, share);
    QFETCH(QJsonValue, remaining);
    {
        SqliteStoreBackend backend;
        QString notice, error;
        QVERIFY(backend.open(home_->filePath("registry.db"), &notice, &error));
        SettingsStore store(backend);
        // An alias for the local-machine store.
        const int HKLM = SettingsStore::LocalMachine;
        QVERIFY(store.write(HKLM, kProduct + "Options\\Forfait", package));
        QVERIFY(store.write(HKLM, kProduct + "Options\\Forfait de données", dataPackage));
        QVERIFY(store.write(HKLM, kProduct + "Options\\Données comptées", counted));
    }
    const QJsonObject waybar = QJsonDocument::fromJson(report({"outlook", "--format", "waybar"}).out.toUtf8()).object();
    QCOMPARE(waybar.value("text").toString() + ' ' + waybar.value("class").toString() + ' '
                 + QString::number(waybar.value("percentage").toInteger()),
             bar);
    const QJsonObject data =
        QJsonDocument::fromJson(report({"outlook", "--format", "json"}).out.toUtf8()).object().value("data").toObject();
    // Used bytes are reported even when the data package is missing or damaged; received-only
    // counting drops the 500000000 sent bytes.
    QCOMPARE(data.value("used_bytes").toInteger(), counted.isEmpty() ? qint64(2'500'000'000) : qint64(2'000'000'000));
    QCOMPARE(data.value("share_percent"), share);
    QCOMPARE(data.value("remaining_bytes"), remaining);
}

void TestReport::nothingToReport_data()
{
    // The home column names a folder under the test home. "missing" does not exist. An empty name
    // is the test home itself, which has a store and a 2004 journal but nothing for 2001.
    QTest::addColumn<QString>("home");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::addRow("no store") << "missing" << QStringList{"months"} << "no store in";
    QTest::addRow("no store for the outlook") << "missing" << QStringList{"outlook", "--format", "waybar"}
                                              << "no store in";
    QTest::addRow("no journal") << "missing" << QStringList{"connections"} << "no journal";
    QTest::addRow("a year with no figures") << "" << QStringList{"months", "--year", "2001"} << "no figures for 2001";
    QTest::addRow("a year with no journal") << "" << QStringList{"connections", "--year", "2001"} << "no journal";
}

void TestReport::nothingToReport()
{
    QFETCH(QString, home);
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QProcessEnvironment env = home_->environment();
    const QString folder = home_->filePath(home);
    // DIALMETER_HOME points the tool at that folder instead of the fixture home.
    env.insert(QStringLiteral("DIALMETER_HOME"), folder);
    const auto result = home_->report(args, env);
    // Exit code 1 means there is nothing to report, kept apart from the usage errors' exit code 2,
    // and standard output stays empty.
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.out, QString());
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    // Nothing is made where nothing was.
    QCOMPARE(QFileInfo::exists(folder), home.isEmpty());
}

// A meter in the middle of a change holds the store's write lock: the report
// neither waits for it nor sees the change.
void TestReport::readsAStoreARunningMeterHolds()
{
    SqliteStoreBackend meter;
    QString notice, error;
    QVERIFY(meter.open(home_->filePath("registry.db"), &notice, &error));
    SettingsStore store(meter);
    // This value is committed, so it is what a reader that does not wait for the lock should see.
    QVERIFY(store.write(SettingsStore::LocalMachine, kProduct + "Variables\\Total", "09:40:00"));
    // The transaction stays open across both reports, so the uncommitted 09:50:00 keeps the write
    // lock held while they run.
    QVERIFY(meter.begin());
    QVERIFY(store.write(SettingsStore::LocalMachine, kProduct + "Variables\\Total", "09:50:00"));

    const auto result = report({"outlook", "--format", "waybar"});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(QJsonDocument::fromJson(result.out.toUtf8()).object().value("text").toString(), QStringLiteral("09:40"));
    const auto months = report({"months", "--format", "csv"});
    QCOMPARE(months.exitCode, 0);
    // 09:40:00 is 34800 s. The bytes come from init(), which shows that the report read the
    // committed store.
    QVERIFY2(months.out.contains("2004-03,running,Total,34800,09:40:00,2000000000,500000000,2500000000\r\n"), qPrintable(months.out));
    // The commit comes only after both reports have returned, so neither of them could have seen
    // 09:50:00.
    QVERIFY(meter.commit());
}

// A member of a shared folder made the year's journal 20 GB long (a sparse
// file): the report reads its beginning, in little memory, and says so.
void TestReport::hugeJournalIsReadToABound()
{
    QFile journal(home_->filePath("2004.txt"));
    // Resizing extends the file with zero bytes after the journal written by init(), so its first
    // records stay readable.
    QVERIFY(journal.resize(20LL * 1024 * 1024 * 1024));
    QProcess tool;
    QProcessEnvironment env = home_->environment(QStringLiteral("@2004-03-16 12:00:00"));
    env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("fr_FR.UTF-8"));
    tool.setProcessEnvironment(env);
    const QStringList args{"connections", "--year", "2004", "--format", "csv"};
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer reserves more address space than any such limit.
    tool.start(QStringLiteral(DIALMETER_REPORT_BIN), args);
#else
    // prlimit caps the tool's address space at 1 GiB, so a tool that tried to load the whole 20
    // GiB file would fail.
    tool.start(QStringLiteral("prlimit"), QStringList{"--as=1073741824", "--", DIALMETER_REPORT_BIN} + args);
#endif
    QVERIFY(tool.waitForFinished(120000));
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    // A normal exit rules out the tool being ended by a signal, for example when memory runs out.
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QVERIFY2(tool.exitCode() == 0, qPrintable(err));
    QVERIFY2(err.contains("2004.txt is longer than 64 MiB: only its beginning is read"), qPrintable(err));
    // The four records are the header plus the three connections. The zero-filled rest of the
    // bounded read adds no rows.
    QCOMPARE(QString::fromUtf8(tool.readAllStandardOutput()).count("\r\n"), 4);
}

void TestReport::usage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    // Usage errors exit with 2 and put their message on standard error. Help and version exit with
    // 0 and print to standard output.
    QTest::addRow("no command") << QStringList{} << 2 << "a command is needed";
    QTest::addRow("unknown command") << QStringList{"weeks"} << 2 << "unknown command weeks";
    QTest::addRow("two commands") << QStringList{"months", "outlook"} << 2 << "one command only";
    QTest::addRow("unknown option") << QStringList{"months", "--month", "3"} << 2 << "month";
    QTest::addRow("year not a number") << QStringList{"months", "--year", "twenty"} << 2 << "number";
    QTest::addRow("year without its value") << QStringList{"connections", "--year"} << 2 << "year";
    // waybar is a format of the outlook only, so asking months for it is a usage error.
    QTest::addRow("format of another command") << QStringList{"months", "--format", "waybar"} << 2
                                               << "months has no format waybar";
    QTest::addRow("outlook of a year") << QStringList{"outlook", "--year", "2004"} << 2 << "outlook takes no year";
    QTest::addRow("help") << QStringList{"--help"} << 0 << "waybar";
    QTest::addRow("version") << QStringList{"--version"} << 0 << "dialmeter-report";
}

void TestReport::usage()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    const auto result = report(args);
    QCOMPARE(result.exitCode, exitCode);
    // The stream that must hold the text follows from the exit code: standard output on success,
    // standard error otherwise.
    QVERIFY2((exitCode == 0 ? result.out : result.err).contains(output), qPrintable(result.out + result.err));
}

QTEST_GUILESS_MAIN(TestReport)
#include "tst_report.moc"
