// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestSupport.h"

#include "app/LaunchAtStartup.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {
const QString kOption = QStringLiteral("SOFTWARE\\Dialmeter\\Options\\LaunchAtWinStartup");
} // namespace

// The rule, over the XDG autostart entry in a temporary configuration folder.
class TestLaunchAtStartup : public QObject {
    Q_OBJECT
private slots:
    // Qt calls init before each test function and before each data row, so every run gets a fresh
    // temporary folder and an XDG_CONFIG_HOME that points at it.
    void init();
    void rule_data();
    void rule();
    void execLineQuotesThePath_data();
    void execLineQuotesThePath();

private:
    // The autostart entry is expected at autostart/dialmeter.desktop under the temporary
    // configuration folder set by init.
    QString entryFile() const { return config_->filePath("autostart/dialmeter.desktop"); }
    QString execLine() const;
    std::unique_ptr<QTemporaryDir> config_;
};

void TestLaunchAtStartup::init()
{
    config_ = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_->path()));
}

// Returns the text after the first "Exec=" line, with mid(5) skipping the five characters of that
// prefix. It returns an empty string when the file can't be opened or has no such line.
QString TestLaunchAtStartup::execLine() const
{
    QFile file(entryFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith("Exec="))
            return QString::fromUtf8(line.mid(5));
    }
    return {};
}

void TestLaunchAtStartup::rule_data()
{
    // A null option is never written to the store, so registerLaunchAtStartup finds the option
    // missing.
    QTest::addColumn<QString>("option"); // null: missing
    QTest::addColumn<QString>("existing"); // the program an entry starts; null: no entry
    QTest::addColumn<QString>("after");    // null: no entry afterwards

    // Option "1" asks for the entry. With no entry present, one is made for the program path
    // passed in.
    QTest::addRow("wanted, none: made") << "1" << QString() << "/usr/bin/dialmeter";
    // An existing entry is kept as it stands even though it starts a different path, so Exec stays
    // /opt/old/dialmeter.
    QTest::addRow("wanted, one for another path: kept") << "1" << "/opt/old/dialmeter" << "/opt/old/dialmeter";
    QTest::addRow("not wanted, one: removed") << "0" << "/usr/bin/dialmeter" << QString();
    QTest::addRow("missing option, one: removed") << QString() << "/usr/bin/dialmeter" << QString();
    // Any option text other than "1", such as "oui", is treated like "0" and removes the entry.
    QTest::addRow("other text, one: removed") << "oui" << "/usr/bin/dialmeter" << QString();
    QTest::addRow("not wanted, none: nothing") << "0" << QString() << QString();
}

void TestLaunchAtStartup::rule()
{
    QFETCH(QString, option);
    QFETCH(QString, existing);
    QFETCH(QString, after);
    TempStore t;
    if (!option.isNull())
        QVERIFY(t.store.write(SettingsStore::LocalMachine, kOption, option));
    StartupEntry &entry = platformStartupEntry();
    std::string error;
    if (!existing.isNull())
        QVERIFY(entry.write(existing.toStdString(), &error));

    QString problem;
    // The second pass must also return true and leave the entry in the same state as the first, so
    // a repeated registration changes nothing.
    for (int run = 0; run < 2; ++run) { // a second run changes nothing
        QVERIFY(registerLaunchAtStartup(t.store, entry, "/usr/bin/dialmeter", &problem));
        // The entry file must exist exactly when the row expects an Exec line afterwards.
        QCOMPARE(QFile::exists(entryFile()), !after.isNull());
        if (!after.isNull())
            QCOMPARE(execLine(), after);
    }
}

void TestLaunchAtStartup::execLineQuotesThePath_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("exec");
    // A plain path goes into Exec unquoted and unchanged.
    QTest::addRow("plain") << "/usr/bin/dialmeter" << "/usr/bin/dialmeter";
    // A path with a blank is wrapped in double quotes.
    QTest::addRow("blanks") << "/home/ann/Mes programmes/dialmeter" << "\"/home/ann/Mes programmes/dialmeter\"";
    // Inside the quotes, '"' and '$' each get a backslash, and that backslash is itself doubled
    // for the file's string escaping. For example, a"b in the path becomes a\\"b in the file.
    QTest::addRow("quote and dollar") << "/opt/a\"b$c/dialmeter" << "\"/opt/a\\\\\"b\\\\$c/dialmeter\"";
    // A '%' is doubled so it is not read as a field code: 100% becomes 100%%.
    QTest::addRow("percent") << "/opt/100%/dialmeter" << "/opt/100%%/dialmeter";
    QTest::addRow("backslash") << "/opt/a\\b/dialmeter" << "\"/opt/a\\\\\\\\b/dialmeter\"";
}

void TestLaunchAtStartup::execLineQuotesThePath()
{
    QFETCH(QString, program);
    QFETCH(QString, exec);
    TempStore t;
    // Option "1" makes the entry get written, so its Exec line and layout can be checked.
    QVERIFY(t.store.write(SettingsStore::LocalMachine, kOption, "1"));
    QString problem;
    QVERIFY(registerLaunchAtStartup(t.store, platformStartupEntry(), program, &problem));
    QCOMPARE(execLine(), exec);
    QFile file(entryFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The file must start with the group header and declare an application.
    QVERIFY(text.startsWith("[Desktop Entry]\n"));
    QVERIFY(text.contains("\nType=Application\n"));
    // Started by every desktop's session, GNOME's included.
    QVERIFY(text.contains("\nX-GNOME-Autostart-enabled=true\n"));
    // No OnlyShowIn or NotShowIn key is written, so no desktop is excluded.
    QVERIFY(!text.contains("OnlyShowIn") && !text.contains("NotShowIn"));
    // desktop-file-validate runs only when it is installed; otherwise this check is skipped. A
    // non-zero exit fails the test and prints the validator's output.
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (!validator.isEmpty()) {
        QProcess validate;
        validate.start(validator, {entryFile()});
        QVERIFY(validate.waitForFinished(30000));
        QVERIFY2(validate.exitCode() == 0, validate.readAllStandardOutput().constData());
    }
}

// QTEST_GUILESS_MAIN runs the tests without a GUI application object. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestLaunchAtStartup)
#include "tst_launchatstartup.moc"
