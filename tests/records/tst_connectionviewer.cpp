// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/ConnectionViewer.h"
#include "records/YearReport.h"
#include "support/TestSupport.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QListView>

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

QTEST_MAIN(TestConnectionViewer)
#include "tst_connectionviewer.moc"
