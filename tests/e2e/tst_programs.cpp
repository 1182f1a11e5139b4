// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeterHome.h"
#include "store/SqliteStoreBackend.h"
#include "system/SystemIdentity.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <csignal>


// End-to-end runs of the meter, its store tool and the chart, each against a MeterHome folder.
class TestPrograms : public QObject {
    Q_OBJECT
private slots:
    void init();
    void headlessMeterWritesDefaultsRefusesASecondOneAndSavesOnSigterm();
    void everyStopSignalSavesTheCounters_data();
    void everyStopSignalSavesTheCounters();
    void storeTool();
    void readingTheStoreChangesNothing_data();
    void readingTheStoreChangesNothing();
    void aNewerProgramsStoreIsLeftAlone();
    void newMonthWithAMovedClock();
    void chartRefusesWhatItCannotShow_data();
    void chartRefusesWhatItCannotShow();
    void chartLeavesADamagedStoreAlone();

private:
    // Runs the store tool on the home's folder and gives back its exit code, standard output and
    // standard error.
    MeterHome::ToolResult store(const QStringList &args) { return home_->store(args); }
    std::unique_ptr<MeterHome> home_;
};

// init runs before every test function and every data row, so each starts with a new MeterHome.
void TestPrograms::init()
{
    home_ = std::make_unique<MeterHome>();
}

void TestPrograms::headlessMeterWritesDefaultsRefusesASecondOneAndSavesOnSigterm()
{
    QProcess meter;
    home_->startMeter(meter);
    QVERIFY(meter.waitForStarted());
    const QString total = QStringLiteral("SOFTWARE\\Dialmeter\\Variables\\Total");
    // The tool finds Total (exit code 0) only once the headless meter has written its defaults;
    // this waits up to 15 s for that.
    QTRY_COMPARE_WITH_TIMEOUT(store({"get", total}).exitCode, 0, 15000);

    const QString user = QString::fromStdString(platformIdentity().logOnName());
    const QString listing = store({"list", "SOFTWARE\\Dialmeter\\"}).out;
    // Each expected entry must appear as a whole "key<TAB>value" line of the listing; the user's
    // counter is keyed by the log-on name.
    for (const QString &line : {QStringLiteral("SOFTWARE\\Dialmeter\\User\\0\tTotal"),
                                "SOFTWARE\\Dialmeter\\User\\1\t" + user,
                                QStringLiteral("SOFTWARE\\Dialmeter\\Options\\OldHideWay\tTrue"),
                                QStringLiteral("SOFTWARE\\Dialmeter\\Options\\Caché\tFalse"),
                                QStringLiteral("SOFTWARE\\Dialmeter\\Options\\Ancrage\t1"),
                                QStringLiteral("SOFTWARE\\Dialmeter\\Options\\Forfait\t00:00:00"),
                                QStringLiteral("SOFTWARE\\Dialmeter\\Variables\\Jour\t00:00:00"),
                                "SOFTWARE\\Dialmeter\\Variables\\" + user + "\t00:00:00", total + "\t00:00:00"})
        QVERIFY2(listing.split('\n').contains(line), qPrintable(line + " not in:\n" + listing));
    // No screen, no position: the next start on a desktop works it out from
    // the real screen.
    QCOMPARE(store({"get", "SOFTWARE\\Dialmeter\\Options\\X"}).exitCode, 1);
    QCOMPARE(store({"get", "SOFTWARE\\Dialmeter\\Options\\Y"}).exitCode, 1);
    // The meter also creates a text file named after the current year in the home folder.
    QVERIFY(QFileInfo::exists(home_->filePath(QString::number(QDate::currentDate().year()) + ".txt")));

    // A second meter on the same folder would count every second twice.
    QProcess second;
    // Same environment, hence the same folder: the second meter must exit with 1 and name the
    // first one's process id.
    second.setProcessEnvironment(home_->environment());
    second.start(QStringLiteral(DIALMETER_BIN), {});
    QVERIFY(second.waitForFinished(15000));
    QCOMPARE(second.exitCode(), 1);
    QVERIFY(QString::fromUtf8(second.readAllStandardError()).contains(QString::number(meter.processId())));

    // What the meter holds in memory goes back to the store when it is stopped.
    QCOMPARE(store({"delete", total}).exitCode, 0);
    QCOMPARE(store({"get", total}).exitCode, 1);
    ::kill(static_cast<pid_t>(meter.processId()), SIGTERM);
    QVERIFY(meter.waitForFinished(15000));
    QCOMPARE(meter.exitStatus(), QProcess::NormalExit);
    QCOMPARE(meter.exitCode(), 0);
    // Started without a display, the meter says so on standard error.
    QVERIFY(QString::fromUtf8(meter.readAllStandardError()).contains("no display"));
    QCOMPARE(store({"get", total}).out, QStringLiteral("00:00:00\n"));
}

void TestPrograms::everyStopSignalSavesTheCounters_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addRow("SIGINT") << int(SIGINT);
    QTest::addRow("SIGHUP") << int(SIGHUP);
}

void TestPrograms::everyStopSignalSavesTheCounters()
{
    QFETCH(int, signalNumber);
    const QString day = QStringLiteral("SOFTWARE\\Dialmeter\\Variables\\Jour");
    // Jour is set before the meter starts, so that the meter loads 01:02:03.
    QCOMPARE(store({"set", day, "01:02:03"}).exitCode, 0);
    QProcess meter;
    home_->startMeter(meter);
    // The meter is running and has written its defaults once Total exists.
    QTRY_COMPARE_WITH_TIMEOUT(store({"get", "SOFTWARE\\Dialmeter\\Variables\\Total"}).exitCode, 0, 15000);
    // Deleted in the store: only the save at the stop writes it again, as the
    // meter holds it then: its working copy, or zero once it has taken the
    // deletion made beside it.
    QCOMPARE(store({"delete", day}).exitCode, 0);
    ::kill(static_cast<pid_t>(meter.processId()), signalNumber);
    QVERIFY(meter.waitForFinished(15000));
    QCOMPARE(meter.exitCode(), 0);
    const QString saved = store({"get", day}).out;
    // Either value shows the save at the stop happened; which one depends on whether the meter saw
    // the deletion.
    QVERIFY2(saved == QStringLiteral("01:02:03\n") || saved == QStringLiteral("00:00:00\n"), qPrintable(saved));
}

void TestPrograms::chartRefusesWhatItCannotShow_data()
{
    QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM; empty for no display at all
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");

    QTest::addRow("no display") << "" << QStringList{} << 1 << "no display";
    QTest::addRow("a year that is no number") << "offscreen" << QStringList{"--year", "abc"} << 2 << "\"abc\"";
    QTest::addRow("a year out of range") << "offscreen" << QStringList{"--year", "10000"} << 2 << "\"10000\"";
}

void TestPrograms::chartRefusesWhatItCannotShow()
{
    QFETCH(QString, platform);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    QProcess chart;
    QProcessEnvironment env = home_->environment();
    // With an empty platform the home's environment is left as it is, which gives no display.
    if (!platform.isEmpty())
        env.insert("QT_QPA_PLATFORM", platform);
    chart.setProcessEnvironment(env);
    chart.start(QStringLiteral(DIALMETER_CHART_BIN), arguments);
    QVERIFY(chart.waitForFinished(60000));
    QCOMPARE(chart.exitCode(), exitCode);
    const QString err = QString::fromUtf8(chart.readAllStandardError());
    QVERIFY2(err.contains(said), qPrintable(err));
    // However it refuses, the chart never creates the store.
    QVERIFY(!QFileInfo::exists(home_->filePath("registry.db")));
}

void TestPrograms::chartLeavesADamagedStoreAlone()
{
    // The meter sets a damaged store aside and starts afresh; the chart, which
    // only reads, says so and leaves it to the meter.
    const QByteArray damaged("not a database, only text");
    QFile file(home_->filePath("registry.db"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    file.close();

    QProcess chart;
    QProcessEnvironment env = home_->environment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    chart.setProcessEnvironment(env);
    chart.start(QStringLiteral(DIALMETER_CHART_BIN), {"--year", "2004"});
    QString err;
    // Standard error is read as it comes and summed, because each read takes what it returns. The
    // test waits up to 60 s for the store's name.
    QTRY_VERIFY_WITH_TIMEOUT((err += QString::fromUtf8(chart.readAllStandardError())).contains("registry.db"), 60000);
    // Killed: after reporting, the chart may keep running.
    chart.kill();
    chart.waitForFinished();

    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), damaged);
    // The damaged file is neither renamed nor copied aside: it is still the folder's only file.
    QCOMPARE(QDir(home_->path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{"registry.db"});
}

void TestPrograms::storeTool()
{
    const QString resetDay = QStringLiteral("SOFTWARE\\Dialmeter\\Options\\Raz");
    // On an empty store, get exits with 1 and list prints nothing.
    QCOMPARE(store({"get", resetDay}).exitCode, 1);
    QCOMPARE(store({"list"}).out, QString());

    QCOMPARE(store({"set", resetDay, "15"}).exitCode, 0);
    QCOMPARE(store({"set", "HKCU\\Software\\Other\\Clé", "é ü"}).exitCode, 0);
    // Keys match without regard to case, non-ASCII letters included, while the listing keeps each
    // key as it was stored.
    QCOMPARE(store({"get", "software\\DIALMETER\\options\\RAZ"}).out, QStringLiteral("15\n"));
    QCOMPARE(store({"get", "HKCU\\Software\\Other\\CLÉ"}).out, QStringLiteral("é ü\n"));
    QCOMPARE(store({"list"}).out,
             QStringLiteral("HKCU\\Software\\Other\\Clé\té ü\nSOFTWARE\\Dialmeter\\Options\\Raz\t15\n"));
    // A prefix without a trailing backslash also selects the keys beneath it.
    QCOMPARE(store({"list", "SOFTWARE\\Dialmeter"}).out, QStringLiteral("SOFTWARE\\Dialmeter\\Options\\Raz\t15\n"));

    QCOMPARE(store({"delete", "SOFTWARE\\Dialmeter\\Options\\Missing"}).exitCode, 1);
    // A key ending in a backslash deletes everything under it; a second run finds nothing and
    // exits with 1.
    QCOMPARE(store({"delete", "SOFTWARE\\Dialmeter\\"}).exitCode, 0);
    QCOMPARE(store({"get", resetDay}).exitCode, 1);
    QCOMPARE(store({"delete", "SOFTWARE\\Dialmeter\\"}).exitCode, 1);

    const auto wrong = store({"set", resetDay});
    // A set without a value is a usage error, exit code 2, and not a failed lookup.
    QCOMPARE(wrong.exitCode, 2);
    QVERIFY(wrong.err.contains("usage"));

    // A member's value that would command a terminal is listed inert; a script
    // still gets it as stored.
    const QString title = QStringLiteral("SOFTWARE\\Dialmeter\\User\\1");
    const QString hostile = QStringLiteral("\x1b]0;owned\x07" "bob\nroot");
    QCOMPARE(store({"set", title, hostile}).exitCode, 0);
    QCOMPARE(store({"list", "SOFTWARE\\Dialmeter\\User"}).out,
             title + QStringLiteral("\t\uFFFD]0;owned\uFFFDbob root\n"));
    QCOMPARE(store({"get", title}).out, hostile + QLatin1Char('\n'));
}

void TestPrograms::readingTheStoreChangesNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("exitCode");
    // An empty content keeps the store the tool has just written. The second row overwrites it
    // with text that is not a database.
    QTest::addRow("a store") << QByteArray() << 0;
    QTest::addRow("a damaged store") << QByteArray("not a database, only text") << 2;
}

void TestPrograms::readingTheStoreChangesNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(int, exitCode);
    const QString resetDay = QStringLiteral("SOFTWARE\\Dialmeter\\Options\\Raz");
    QCOMPARE(store({"set", resetDay, "15"}).exitCode, 0);
    QFile file(home_->filePath("registry.db"));
    if (!content.isEmpty()) {
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
    }
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    const QDateTime modified = QFileInfo(file).lastModified();
    QCOMPARE(store({"get", resetDay}).exitCode, exitCode);
    QCOMPARE(store({"list"}).exitCode, exitCode);
    // Hidden files are listed too, so a journal or any other file left beside the store fails the
    // check.
    QCOMPARE(QDir(home_->path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"registry.db"});
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    // The modification time must not change either: a rewrite with the same bytes would still
    // fail.
    QCOMPARE(QFileInfo(file).lastModified(), modified);
}

// A store a newer version wrote survives this one's tool and meter: both
// refuse it, naming its version, and write nothing.
void TestPrograms::aNewerProgramsStoreIsLeftAlone()
{
    const QString resetDay = QStringLiteral("SOFTWARE\\Dialmeter\\Options\\Raz");
    QCOMPARE(store({"set", resetDay, "15"}).exitCode, 0);
    // The layout version is the header's big-endian field at byte 60.
    const int newer = SqliteStoreBackend::SchemaVersion + 1;
    QFile file(home_->filePath("registry.db"));
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(60));
    // Three zero bytes and then the version itself: this holds only while the version fits in one
    // byte.
    QCOMPARE(file.write(QByteArray(3, '\0') + char(newer)), qint64(4));
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    const QString named = QStringLiteral("version %1").arg(newer);
    // Both a read and a write are refused with exit code 2, and the message names the newer
    // version.
    for (const QStringList &args : {QStringList{"get", resetDay}, QStringList{"set", resetDay, "1"}}) {
        const auto refused = store(args);
        QCOMPARE(refused.exitCode, 2);
        QVERIFY2(refused.err.contains(named), qPrintable(refused.err));
    }
    QProcess meter;
    home_->startMeter(meter);
    // The meter stops at once, with 1, rather than running on that store.
    QVERIFY(meter.waitForFinished(15000));
    QCOMPARE(meter.exitCode(), 1);
    const QString told = QString::fromUtf8(meter.readAllStandardError());
    QVERIFY2(told.contains(named), qPrintable(told));

    // No backup, journal or other registry.db* file is left beside it.
    QCOMPARE(QDir(home_->path()).entryList({"registry.db*"}, QDir::Files | QDir::Hidden), QStringList{"registry.db"});
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

void TestPrograms::newMonthWithAMovedClock()
{
    if (MeterHome::fakeTimeLibrary().isEmpty())
        QSKIP("libfaketime is not installed (Debian package faketime)");

    const QString product = QStringLiteral("SOFTWARE\\Dialmeter\\");
    const QString user = QString::fromStdString(platformIdentity().logOnName());
    QCOMPARE(store({"set", product + "Compte Rendu\\Date", "31/03/2004"}).exitCode, 0);
    QCOMPARE(store({"set", product + "Options\\Raz", "1"}).exitCode, 0);
    QCOMPARE(store({"set", product + "Variables\\Total", "05:00:00"}).exitCode, 0);
    QCOMPARE(store({"set", product + "Variables\\" + user, "03:00:00"}).exitCode, 0);

    QProcess meter;
    // The clock is started at 1 April 2004 and the French locale is set, while the last report is
    // dated 31 March.
    QProcessEnvironment env = home_->environment(QStringLiteral("@2004-04-01 10:00:00"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("fr_FR.UTF-8"));
    meter.setProcessEnvironment(env);
    meter.start(QStringLiteral(DIALMETER_BIN), {});
    // The report date is written back in ISO form once the meter has handled the change of month;
    // this waits up to 15 s.
    QTRY_COMPARE_WITH_TIMEOUT(store({"get", product + "Compte Rendu\\Date"}).out, QStringLiteral("2004-04-01\n"),
                              15000);
    // The old Total and user counters are kept under the year and month just ended, 2004 and 3.
    QCOMPARE(store({"get", product + "Compte Rendu\\2004\\3\\Total"}).out, QStringLiteral("05:00:00\n"));
    QCOMPARE(store({"get", product + "Compte Rendu\\2004\\3\\" + user}).out, QStringLiteral("03:00:00\n"));
    // The listing's order is not what the test checks, so both lists are sorted before comparing.
    QStringList variables = store({"list", product + "Variables"}).out.split('\n', Qt::SkipEmptyParts);
    variables.sort();
    QStringList expected{product + "Variables\\Jour\t00:00:00", product + "Variables\\Total\t00:00:00",
                         product + "Variables\\" + user + "\t00:00:00"};
    // The bytes beside each counter, cleared with it.
    for (const QString &counter : {QStringLiteral("Jour"), QStringLiteral("Total"), user})
        expected << product + "Variables\\" + counter + ":reçus\t0"
                 << product + "Variables\\" + counter + ":envoyés\t0";
    expected.sort();
    QCOMPARE(variables, expected);
    // terminate() sends SIGTERM, which lets the meter save before it exits.
    meter.terminate();
    QVERIFY(meter.waitForFinished(15000));
}

QTEST_GUILESS_MAIN(TestPrograms)
#include "tst_programs.moc"
