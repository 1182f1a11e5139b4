// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WindowSet.h"
#include "language/Language.h"
#include "records/ConnectionViewer.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestWindowSet : public QObject {
    Q_OBJECT
private slots:
    void chartOpensOnTheViewersYear_data();
    void chartOpensOnTheViewersYear();
    void aChartThatDoesNotStartIsTold();
};

// Each row gives whether the viewer is shown, the text typed in its year box, and the argument
// line the chart program should receive. Every argument is written followed by a space, so "--year
// 2005 " stands for two arguments. An empty string means the program ran with no arguments. The
// spaces around " 1999 " are trimmed, text that is no year gives no year argument, and a hidden
// viewer passes no year even when one is typed.
void TestWindowSet::chartOpensOnTheViewersYear_data()
{
    QTest::addColumn<bool>("viewerShown");
    QTest::addColumn<QString>("yearBox");
    QTest::addColumn<QString>("arguments");

    QTest::addRow("the viewer's year") << true << "2005" << "--year 2005 ";
    QTest::addRow("a typed year with spaces") << true << " 1999 " << "--year 1999 ";
    QTest::addRow("text that is no year") << true << "..." << "";
    QTest::addRow("viewer closed: the running year") << false << "2005" << "";
}

void TestWindowSet::chartOpensOnTheViewersYear()
{
    QFETCH(bool, viewerShown);
    QFETCH(QString, yearBox);
    QFETCH(QString, arguments);

    // A stand-in for the chart program that writes down its arguments.
    QTemporaryDir dir;
    const QString program = dir.filePath("chart");
    const QString written = dir.filePath("arguments");
    QFile script(program);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The script writes its arguments to "$0.tmp" and then renames that file onto the arguments
    // file, so the existence check below only ever sees a complete file.
    script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s ' \"$a\"; done > \"$0.tmp\" && mv \"$0.tmp\" \""
                 + written.toUtf8() + "\"\n");
    script.close();
    // Owner execute permission lets the script be started as a program.
    script.setPermissions(script.permissions() | QFile::ExeOwner);

    Language language{{dir.path()}};
    WindowSet windows(language);
    windows.setChartProgram(program);
    QSignalSpy told(&windows, &WindowSet::message);
    windows.connectionViewer().yearBox()->setCurrentText(yearBox);
    windows.connectionViewer().setVisible(viewerShown);
    // The viewer is left open with its typed year: the windows are destroyed so.
    windows.connectionViewer().yearChartAction()->trigger();

    // The chart runs as a separate process, so the test polls for the file, for up to 60000 ms,
    // instead of reading it right after the trigger.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(written), 60000);
    QFile result(written);
    QVERIFY(result.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(result.readAll()), arguments);
    // A chart that starts emits no message.
    QCOMPARE(told.size(), 0);
}

void TestWindowSet::aChartThatDoesNotStartIsTold()
{
    QTemporaryDir dir;
    Language language{{dir.path()}};
    WindowSet windows(language);
    const QString missing = dir.filePath("no-chart-here");
    windows.setChartProgram(missing);
    QSignalSpy told(&windows, &WindowSet::message);
    windows.connectionViewer().yearChartAction()->trigger();
    // The count is checked right after the trigger with no waiting, so the message about the
    // missing program arrives before trigger returns.
    QCOMPARE(told.size(), 1);
    const QString message = told.first().first().toString();
    QVERIFY2(message.contains(missing) && message.contains("graphique"), qPrintable(message));
}

QTEST_MAIN(TestWindowSet)
#include "tst_windowset.moc"
