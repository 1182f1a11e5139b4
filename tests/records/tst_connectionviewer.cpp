// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/ConnectionViewer.h"
#include "records/YearReport.h"
#include "support/TestSupport.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QListView>
#include <QPushButton>

namespace {

// The viewer on a started meter's report, shown and active.
struct Viewer : ConsoleFixture {
    Viewer()
    {
        run();
        viewer.setReport(report);
        viewer.show();
        viewer.activateWindow();
    }
    const QAbstractItemModel *lines() const { return viewer.reportList()->model(); }

    YearReport report{meter, t.dir.filePath(QStringLiteral("log.txt"))};
    ConnectionViewer viewer;
};

} // namespace

class TestConnectionViewer : public QObject {
    Q_OBJECT
private slots:
    void typedYearIsTakenAsTyped();
    void closingHidesItWithItsReport();
    void clearButtonEmptiesTheReport();
};

void TestConnectionViewer::typedYearIsTakenAsTyped()
{
    Viewer v;
    QVERIFY(QTest::qWaitForWindowActive(&v.viewer));
    QComboBox *years = v.viewer.yearBox();
    years->setFocus();
    years->clearEditText();
    // "2003" in the list begins with "200": nothing completes the typed text.
    QTest::keyClicks(years, QStringLiteral("200"));
    QTest::keyClick(years, Qt::Key_Return);
    QCOMPARE(years->currentText(), QStringLiteral("200"));
    QCOMPARE(years->count(), 4);
    QVERIFY(v.lines()->rowCount() > 0);
    QVERIFY(v.lines()->index(0, 0).data().toString().endsWith(QStringLiteral(" 200 :")));
}

void TestConnectionViewer::closingHidesItWithItsReport()
{
    // The window holds the menu and the pop-up's timer: closing it, as the
    // window manager's close box does, must leave it whole.
    Viewer v;
    v.viewer.yearBox()->setCurrentText(QStringLiteral("2004"));
    v.viewer.showYearReport();
    const int rows = v.lines()->rowCount();
    QVERIFY(rows > 0);
    QVERIFY(!v.viewer.close());
    QVERIFY(!v.viewer.isVisible());
    v.viewer.show();
    QCOMPARE(v.lines()->rowCount(), rows);
    QCOMPARE(v.viewer.selectedYear(), std::optional<int>(2004));
}

void TestConnectionViewer::clearButtonEmptiesTheReport()
{
    Viewer v;
    v.viewer.yearBox()->setCurrentText(QStringLiteral("2004"));
    v.viewer.showYearReport();
    QVERIFY(v.lines()->rowCount() > 0);
    v.viewer.clearButton()->click();
    QCOMPARE(v.lines()->rowCount(), 0);
}

QTEST_MAIN(TestConnectionViewer)
#include "tst_connectionviewer.moc"
