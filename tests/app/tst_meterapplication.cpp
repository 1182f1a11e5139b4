// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MeterApplication.h"
#include "console/ConsoleWindow.h"
#include "records/ConnectionViewer.h"
#include "support/TestSupport.h"

#include "system/SystemIdentity.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QTemporaryFile>
#include <QTimer>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QWidget *topLevel(const QString &name)
{
    const auto windows = QApplication::topLevelWidgets();
    const auto found = std::find_if(windows.begin(), windows.end(),
                                    [&](const QWidget *window) { return window->objectName() == name; });
    return found == windows.end() ? nullptr : *found;
}

ConnectionViewer *connectionViewer()
{
    return qobject_cast<ConnectionViewer *>(topLevel(QStringLiteral("Form2")));
}

ConsoleWindow *consoleWindow()
{
    return qobject_cast<ConsoleWindow *>(topLevel(QStringLiteral("reg")));
}

// The whole meter, run in this process on a store of its own, with no real
// screen (the offscreen platform).
struct WholeMeter {
    WholeMeter()
    {
        qputenv("DIALMETER_HOME", t.dir.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", t.dir.filePath(QStringLiteral("config")).toUtf8());
    }
    // Paths below SOFTWARE\Dialmeter\.
    void set(const QString &path, const QString &text)
    {
        QVERIFY(t.store.write(SettingsStore::LocalMachine, QStringLiteral("SOFTWARE\\Dialmeter\\") + path, text));
    }
    QString get(const QString &path) const
    {
        return t.store.value(SettingsStore::LocalMachine, QStringLiteral("SOFTWARE\\Dialmeter\\") + path);
    }
    void remove(const QString &path)
    {
        t.store.remove(SettingsStore::LocalMachine, QStringLiteral("SOFTWARE\\Dialmeter\\") + path);
    }
    // Runs the event loop until the meter ends, or gives up after a long
    // while (a meter that ignores a stop request): what the loop returned.
    static int runUntilTheEnd()
    {
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        deadline.start(30000);
        return QApplication::exec();
    }

    TempStore t;
    MeterApplication meter;
};

// What is written on the standard error (where the meter tells what it has no
// window for) while `work` runs.
QByteArray standardErrorOf(const std::function<void()> &work)
{
    QTemporaryFile capture;
    if (!capture.open())
        return {};
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(capture.handle(), STDERR_FILENO);
    work();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    capture.seek(0);
    return capture.readAll();
}

using StopRequest = std::function<void()>;

} // namespace

Q_DECLARE_METATYPE(StopRequest)

class TestMeterApplication : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyStopRequestEndsTheMeter_data();
    void everyStopRequestEndsTheMeter();
    void hiddenStartShowsTheConsoleHidden_data();
    void hiddenStartShowsTheConsoleHidden();
    void noTrayNoticeOnceInTheChosenLanguage_data();
    void noTrayNoticeOnceInTheChosenLanguage();
    void optionsChangedInTheStoreAreTakenUp();
    void sharedFolderLeavesTheUmaskAlone();
};

void TestMeterApplication::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestMeterApplication::everyStopRequestEndsTheMeter_data()
{
    QTest::addColumn<StopRequest>("request");
    for (const int number : {SIGTERM, SIGINT, SIGHUP})
        QTest::addRow("signal %d", number) << StopRequest([number] { ::raise(number); });
    QTest::addRow("Quitter") << StopRequest([] { connectionViewer()->quitAction()->trigger(); });
    // What the session manager sends at the end of a desktop session.
    QTest::addRow("session end") << StopRequest([] {
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(qApp, &quit);
    });
}

void TestMeterApplication::everyStopRequestEndsTheMeter()
{
    QFETCH(StopRequest, request);
    WholeMeter m;
    m.set("Variables\\Jour", "01:02:03");
    QVERIFY(m.meter.start());

    // Every window opened and left open; the console closed, as the window
    // manager's close key does.
    ConnectionViewer *viewer = connectionViewer();
    QVERIFY(viewer);
    for (QAction *entry : {viewer->viewerAction(), viewer->journalAction(), viewer->optionsAction(), viewer->aboutAction()})
        entry->trigger();
    ConsoleWindow *console = consoleWindow();
    QVERIFY(console);
    console->openPackageAlert();
    for (const char *name : {"Form1", "Form2", "Form3", "Form4", "Form5"})
        QVERIFY2(topLevel(QString::fromLatin1(name))->isVisible(), name);
    console->close();

    // The counters in memory go back to the store at the end.
    m.remove("Variables\\Jour");
    QTimer::singleShot(0, request);
    QCOMPARE(WholeMeter::runUntilTheEnd(), 0);
    QCOMPARE(m.get("Variables\\Jour"), QStringLiteral("01:02:03"));
}

void TestMeterApplication::hiddenStartShowsTheConsoleHidden_data()
{
    QTest::addColumn<QString>("oldHideWay");
    QTest::addColumn<QPoint>("hiddenPlace");
    QTest::addColumn<double>("hiddenOpacity");
    QTest::addColumn<QPoint>("shownPlace");
    // X = 9000 twips (600 pixels), Y = 400 (26).
    QTest::addRow("slid away") << "True" << QPoint(825, 26) << 1.0 << QPoint(600, 26);
    // Total hiding leaves the console at its place, transparent.
    QTest::addRow("transparent") << "False" << QPoint(600, 26) << 0.0 << QPoint(600, 26);
}

void TestMeterApplication::hiddenStartShowsTheConsoleHidden()
{
    QFETCH(QString, oldHideWay);
    QFETCH(QPoint, hiddenPlace);
    QFETCH(double, hiddenOpacity);
    QFETCH(QPoint, shownPlace);
    WholeMeter m;
    m.set("Options\\Caché", "True");
    m.set("Options\\OldHideWay", oldHideWay);
    m.set("Options\\X", "9000");
    m.set("Options\\Y", "400");
    QVERIFY(m.meter.start());

    ConsoleWindow *console = consoleWindow();
    QVERIFY(console && console->isVisible());
    QCOMPARE(console->pos(), hiddenPlace);
    QTRY_COMPARE(console->windowOpacity(), hiddenOpacity);
    ConnectionViewer *viewer = connectionViewer();
    QVERIFY(viewer);
    QAction *show = viewer->showConsoleAction();
    QVERIFY(show->isVisible());

    show->trigger();
    QTRY_COMPARE(m.get("Options\\Caché"), QStringLiteral("False"));
    QCOMPARE(console->pos(), shownPlace);
    QCOMPARE(console->windowOpacity(), 1.0);
    QVERIFY(viewer->hideConsoleAction()->isVisible());
}

void TestMeterApplication::noTrayNoticeOnceInTheChosenLanguage_data()
{
    QTest::addColumn<QString>("toldBefore");
    QTest::addColumn<bool>("told");
    QTest::addRow("first start without a tray") << "" << true;
    QTest::addRow("told at an earlier start") << "1" << false;
}

void TestMeterApplication::noTrayNoticeOnceInTheChosenLanguage()
{
    QFETCH(QString, toldBefore);
    QFETCH(bool, told);
    // The offscreen platform has no notification area, and the test no
    // notification service: the notice is told the meter's usual way.
    WholeMeter m;
    writeLanguageFile(m.t.dir.path(), QStringLiteral("English"), "[Messages]\nNoTray=No tray here.\n");
    m.set("Options\\Langage", "English");
    const QString toldName =
        "Sans zone de notification\\" + QString::fromStdString(platformIdentity().logOnName());
    if (!toldBefore.isEmpty())
        m.set(toldName, toldBefore);
    bool started = false;
    const QByteArray said = standardErrorOf([&] { started = m.meter.start(); });
    QVERIFY(started);
    QCOMPARE(said.contains("No tray here."), told);
    QVERIFY2(!said.contains("zone de notification"), said.constData());
    QCOMPARE(m.get(toldName), QStringLiteral("1"));
}

// The store tool, or another member's meter, changes an option the metering
// works from while this meter runs: it is taken up without a restart.
void TestMeterApplication::optionsChangedInTheStoreAreTakenUp()
{
    WholeMeter m;
    m.set("Options\\Pourcent", "0");
    QVERIFY(m.meter.start());
    ConsoleWindow *console = consoleWindow();
    QVERIFY(console);
    QFrame *bar = console->percentFrame();
    QVERIFY(bar && !bar->isVisible());
    m.set("Options\\Pourcent", "1");
    QTRY_VERIFY(bar->isVisible());
    m.set("Options\\Pourcent", "0");
    QTRY_VERIFY(!bar->isVisible());
}

// The programs the meter starts (the chart, a browser) inherit its umask: in
// a shared folder the meter makes its files the group's without changing it.
void TestMeterApplication::sharedFolderLeavesTheUmaskAlone()
{
    WholeMeter m;
    const QString folder = m.t.dir.path();
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 02775), 0);
    const mode_t userMask = ::umask(022);
    const bool started = m.meter.start();
    const mode_t maskAfter = ::umask(userMask);
    QVERIFY(started);
    QCOMPARE(maskAfter, mode_t(022));
    const QString journal = folder + QLatin1Char('/') + QString::number(QDate::currentDate().year()) + ".txt";
    QVERIFY(QFileInfo::exists(journal));
    QVERIFY(QFile::permissions(journal) & QFileDevice::WriteGroup);
}

QTEST_MAIN(TestMeterApplication)
#include "tst_meterapplication.moc"
