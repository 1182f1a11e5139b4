// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/platform/linux/WallClockAlarmLinux.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <ctime>

#include <poll.h>
#include <unistd.h>

// The alarm rings when the time zone file is replaced, written, removed or put
// back, however often, and stays quiet when other files of its folder change.
class TestZoneWatch : public QObject {
    Q_OBJECT
private slots:
    void ringsForTheZoneFileOnly_data();
    void ringsForTheZoneFileOnly();
    void localTimeFollowsTheZoneFile_data();
    void localTimeFollowsTheZoneFile();
    void cleanup();

private:
    QTemporaryDir folder_;
    const QByteArray tzAtStart_ = qgetenv("TZ");
    const bool tzSetAtStart_ = qEnvironmentVariableIsSet("TZ");
    void startWith(const QString &start);
    QString path(const QString &name) const { return folder_.filePath(name); }
    // Does to the folder what a change of time zone, or other work in /etc, does.
    void act(const QString &action);
};

void TestZoneWatch::act(const QString &action)
{
    const QByteArray zone = QFile::encodeName(path(QStringLiteral("localtime")));
    const QByteArray fresh = QFile::encodeName(path(QStringLiteral(".localtime.new")));
    if (action == QLatin1String("replace link")) {
        // As the system's tools do: a new link renamed over the old one.
        QCOMPARE(symlink("/usr/share/zoneinfo/Asia/Tokyo", fresh.constData()), 0);
        QCOMPARE(rename(fresh.constData(), zone.constData()), 0);
    } else if (action == QLatin1String("remove")) {
        QCOMPARE(unlink(zone.constData()), 0);
    } else if (action == QLatin1String("make link")) {
        QCOMPARE(symlink("/usr/share/zoneinfo/Europe/Paris", zone.constData()), 0);
    } else if (action == QLatin1String("write file")) {
        QFile file(path(QStringLiteral("localtime")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
        file.write("TZif");
    } else if (action == QLatin1String("neighbour")) {
        QFile file(path(QStringLiteral("passwd+")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        QCOMPARE(std::rename(qPrintable(path(QStringLiteral("passwd+"))), qPrintable(path(QStringLiteral("passwd")))), 0);
    } else {
        QFAIL(qPrintable(action));
    }
}

void TestZoneWatch::ringsForTheZoneFileOnly_data()
{
    QTest::addColumn<QString>("start");
    // Each step: an action, then "ring", "no ring" (the meter may wake, but
    // the alarm does not ring) or "quiet" (the meter is not even woken).
    QTest::addColumn<QStringList>("steps");
    QTest::addRow("link replaced, again and again")
        << "link" << QStringList{"replace link", "ring", "replace link", "ring", "replace link", "ring"};
    QTest::addRow("link removed, then put back")
        << "link" << QStringList{"remove", "ring", "make link", "ring", "replace link", "ring"};
    QTest::addRow("no zone file, then one")
        << "none" << QStringList{"neighbour", "no ring", "make link", "ring", "replace link", "ring"};
    QTest::addRow("a file written in place") << "file" << QStringList{"write file", "ring", "write file", "ring"};
    QTest::addRow("other files of the folder")
        << "link" << QStringList{"neighbour", "quiet", "neighbour", "quiet", "replace link", "ring"};
}

void TestZoneWatch::startWith(const QString &start)
{
    QVERIFY(folder_.isValid());
    for (const QString &name : QDir(folder_.path()).entryList(QDir::Files | QDir::System | QDir::Hidden))
        QFile::remove(path(name));
    if (start == QLatin1String("link"))
        act(QStringLiteral("make link"));
    else if (start == QLatin1String("file"))
        QVERIFY(QFile(path(QStringLiteral("localtime"))).open(QIODevice::WriteOnly));
}

void TestZoneWatch::cleanup()
{
    if (tzSetAtStart_)
        qputenv("TZ", tzAtStart_);
    else
        qunsetenv("TZ");
    tzset();
}

void TestZoneWatch::ringsForTheZoneFileOnly()
{
    QFETCH(QString, start);
    QFETCH(QStringList, steps);
    startWith(start);
    if (QTest::currentTestFailed())
        return;

    const auto alarm = makeWallClockAlarmWatching(QFile::encodeName(path(QStringLiteral("localtime"))).toStdString());
    QVERIFY(alarm->set(QDateTime::currentDateTime().addDays(1).toMSecsSinceEpoch()));
    pollfd signalled{int(alarm->waitable().handle), POLLIN, 0};
    for (int i = 0; i + 1 < steps.size(); i += 2) {
        act(steps[i]);
        if (QTest::currentTestFailed())
            return;
        // The kernel queues what it tells before the change returns: quiet is
        // seen at once, and a ring is waited for only on a loaded machine.
        if (steps[i + 1] == QLatin1String("quiet")) {
            QVERIFY2(poll(&signalled, 1, 0) == 0, qPrintable(steps[i]));
        } else if (steps[i + 1] == QLatin1String("no ring")) {
            QVERIFY2(poll(&signalled, 1, 0) == 0 || !alarm->acknowledge(), qPrintable(steps[i]));
        } else {
            QVERIFY2(poll(&signalled, 1, 10000) == 1, qPrintable(steps[i]));
            QVERIFY2(alarm->acknowledge(), qPrintable(steps[i]));
        }
        QVERIFY2(poll(&signalled, 1, 0) == 0, qPrintable(QStringLiteral("still signalled after ") + steps[i]));
    }
}

// Where TZ is unset, the alarm has the C library read the zone file once, and
// again when it changes; a TZ the user set is left alone.
void TestZoneWatch::localTimeFollowsTheZoneFile_data()
{
    QTest::addColumn<QByteArray>("tz");
    QTest::addColumn<int>("offsetBefore");
    QTest::addColumn<int>("offsetAfter");
    // Offsets in January: Paris is an hour ahead of UTC, Tokyo nine.
    QTest::addRow("TZ unset") << QByteArray() << 3600 << 9 * 3600;
    QTest::addRow("TZ set by the user") << QByteArray("UTC0") << 0 << 0;
}

void TestZoneWatch::localTimeFollowsTheZoneFile()
{
    QFETCH(QByteArray, tz);
    QFETCH(int, offsetBefore);
    QFETCH(int, offsetAfter);
    const auto offset = [] { return QDateTime(QDate(2026, 1, 15), QTime(12, 0)).offsetFromUtc(); };
    if (tz.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", tz);
    tzset();
    startWith(QStringLiteral("link"));
    if (QTest::currentTestFailed())
        return;

    const QByteArray zoneFile = QFile::encodeName(path(QStringLiteral("localtime")));
    const auto alarm = makeWallClockAlarmWatching(zoneFile.toStdString(), LocalZone::ReadOnChange);
    QCOMPARE(qgetenv("TZ"), tz.isEmpty() ? ':' + zoneFile : tz);
    QCOMPARE(offset(), offsetBefore);
    act(QStringLiteral("replace link"));
    pollfd signalled{int(alarm->waitable().handle), POLLIN, 0};
    QVERIFY(poll(&signalled, 1, 10000) == 1);
    QVERIFY(alarm->acknowledge());
    QCOMPARE(offset(), offsetAfter);
    QCOMPARE(qgetenv("TZ"), tz.isEmpty() ? ':' + zoneFile : tz);
}

QTEST_GUILESS_MAIN(TestZoneWatch)
#include "tst_zonewatch.moc"
