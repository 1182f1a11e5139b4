// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/DateAlarm.h"

#include <QSignalSpy>
#include <QTest>

// The system's alarm on the wall clock rings at the moment armed for, and at
// once for a moment already past (a resume after it).
class TestDateAlarm : public QObject {
    Q_OBJECT
private slots:
    void ringsAtTheMoment_data();
    void ringsAtTheMoment();
    void armedAgainItRingsAtTheNewMoment();
};

void TestDateAlarm::ringsAtTheMoment_data()
{
    QTest::addColumn<qint64>("fromNowMs");
    QTest::addRow("ahead") << qint64(300);
    QTest::addRow("already past") << qint64(-3600 * 1000);
}

void TestDateAlarm::ringsAtTheMoment()
{
    QFETCH(qint64, fromNowMs);
    SystemDateAlarm alarm;
    QSignalSpy rung(&alarm, &DateAlarm::rung);
    const QDateTime moment = QDateTime::currentDateTime().addMSecs(fromNowMs);
    QVERIFY(alarm.arm(moment));
    QVERIFY(rung.wait(10000));
    QVERIFY(QDateTime::currentDateTime() >= moment);
    QCOMPARE(rung.size(), 1);
}

void TestDateAlarm::armedAgainItRingsAtTheNewMoment()
{
    SystemDateAlarm alarm;
    QSignalSpy rung(&alarm, &DateAlarm::rung);
    QVERIFY(alarm.arm(QDateTime::currentDateTime().addDays(1)));
    const QDateTime moment = QDateTime::currentDateTime().addMSecs(200);
    QVERIFY(alarm.arm(moment));
    QVERIFY(rung.wait(10000));
    QVERIFY(QDateTime::currentDateTime() >= moment);
}

QTEST_GUILESS_MAIN(TestDateAlarm)
#include "tst_datealarm.moc"
