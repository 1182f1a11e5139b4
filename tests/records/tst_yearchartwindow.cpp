// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/YearChartWindow.h"
#include "support/TestSupport.h"

#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QImage>
#include <QRegularExpression>
#include <QLineSeries>
#include <QRadioButton>
#include <QStackedBarSeries>
#include <QTest>
#include <QValueAxis>

namespace {

// A store of 2003 with alice in March and May, bob in March and July, and
// December known by its total alone; the package is 20 hours. In the period in
// progress, January 2004, alice has an hour.
struct ChartOn2003 {
    // The fixture writes the whole store before asking for 2003, so the first chart already reads
    // every value below.
    ChartOn2003()
    {
        for (const auto &[path, text] : std::initializer_list<std::pair<const char *, const char *>>{
                 {"User\\0", "Total"}, {"User\\1", "alice"}, {"User\\2", "bob"},
                 {"Options\\Forfait", "20:00:00"},
                 {"Compte Rendu\\2003\\3\\Total", "10:00:00"}, {"Compte Rendu\\2003\\3\\alice", "06:00:00"},
                 {"Compte Rendu\\2003\\3\\bob", "04:00:00"}, {"Compte Rendu\\2003\\5\\alice", "02:00:00"},
                 {"Compte Rendu\\2003\\7\\bob", "12:00:00"}, {"Compte Rendu\\2003\\12\\Total", "08:00:00"},
                 {"Variables\\alice", "01:00:00"},
                 {"Options\\Forfait de données", "5000000000"},
                 {"Compte Rendu\\2003\\3\\alice:reçus", "3000000000"},
                 {"Compte Rendu\\2003\\3\\alice:envoyés", "500000000"}}) {
            QVERIFY(t.store.write(SettingsStore::LocalMachine, QStringLiteral("SOFTWARE\\Dialmeter\\") + path,
                                  QString::fromUtf8(text)));
        }
        // The year is chosen before the window is shown.
        window.showYear(2003);
        window.show();
    }
    // Searches every stacked bar series for a set with this label and returns null when there is
    // none. Callers check for null before reading a bar.
    QBarSet *set(const QString &name) const
    {
        for (QAbstractSeries *series : window.chart()->series()) {
            if (auto *bars = qobject_cast<QStackedBarSeries *>(series)) {
                for (QBarSet *set : bars->barSets()) {
                    if (set->label() == name)
                        return set;
                }
            }
        }
        return nullptr;
    }

    TempStore t;
    // The reader is fixed at 20 January 2004 and captures this to read t.store. t is declared
    // first, so it is built before the window.
    YearChartWindow window{[this](int year, yearchart::Measure measure) {
                               return yearchart::read(t.store, year, QDate(2004, 1, 20), measure);
                           },
                           2004};
};

// How many shapes of the SVG are filled with that colour.
int shapesFilled(const QByteArray &svg, const QColor &colour)
{
    // QColor::name gives "#rrggbb", the form matched in the fill attribute.
    const QRegularExpression fill(QStringLiteral("fill=\"%1\"").arg(colour.name()));
    const QRegularExpression shape(QStringLiteral("<(path|rect|polygon)[^>]*>"));
    int count = 0;
    QString text = QString::fromUtf8(svg);
    // Qt's SVG writer sets the fill on a group around the shapes it draws.
    const QStringList groups = text.split(QStringLiteral("<g "));
    for (const QString &group : groups) {
        if (!fill.match(group.section(QLatin1Char('>'), 0, 0)).hasMatch())
            continue;
        for (auto shapes = shape.globalMatch(group); shapes.hasNext(); shapes.next())
            ++count;
    }
    return count;
}

} // namespace

class TestYearChartWindow : public QObject {
    Q_OBJECT
private slots:
    void showsOneSetPerUser();
    void savedSvgHasOneBarPerMonthWithFigures();
    void savedPngIsTheChart();
    void namesAreShownAsSpelledNeverAsMarkup();
    void aTypedYearThatIsNotOneIsRefused();
    void aFileThatCannotBeWrittenIsRefused();
    void switchesBetweenHoursAndData();
};

void TestYearChartWindow::showsOneSetPerUser()
{
    ChartOn2003 c;
    QVERIFY(c.set("alice") && c.set("bob") && c.set("Total"));
    // Bar indexes run from 0, so 2 is March, 6 is July and 11 is December.
    QCOMPARE(c.set("alice")->at(2), 6.0);
    QCOMPARE(c.set("bob")->at(6), 12.0);
    QCOMPARE(c.set("Total")->at(11), 8.0);
    QCOMPARE(c.window.chart()->series().size(), 2); // the bars and the package
    QCOMPARE(c.window.yearBox()->currentText(), QStringLiteral("2003"));
}

void TestYearChartWindow::savedSvgHasOneBarPerMonthWithFigures()
{
    ChartOn2003 c;
    // Three distinct colours let each set's shapes be counted apart from the others.
    const QList<std::pair<QString, QColor>> colours{
        {"alice", QColor(0x11, 0x22, 0x33)}, {"bob", QColor(0x44, 0x55, 0x66)}, {"Total", QColor(0x77, 0x88, 0x99)}};
    for (const auto &[name, colour] : colours)
        c.set(name)->setColor(colour);
    const QString file = c.t.dir.filePath("chart.svg");
    QString error;
    QVERIFY2(c.window.saveImage(file, &error), qPrintable(error));
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray svg = saved.readAll();
    QVERIFY(svg.contains("<svg"));
    // alice in March and May, bob in March and July, the total in December;
    // the legend's marker adds one shape of each colour.
    QCOMPARE(shapesFilled(svg, colours.at(0).second), 2 + 1);
    QCOMPARE(shapesFilled(svg, colours.at(1).second), 2 + 1);
    QCOMPARE(shapesFilled(svg, colours.at(2).second), 1 + 1);
}

void TestYearChartWindow::savedPngIsTheChart()
{
    ChartOn2003 c;
    // The upper-case suffix is still written as PNG. The image size is the chart view's size in
    // device pixels, that is, its size times the pixel ratio.
    const QString file = c.t.dir.filePath("chart.PNG");
    QString error;
    QVERIFY2(c.window.saveImage(file, &error), qPrintable(error));
    QImage image;
    QVERIFY(image.load(file, "PNG"));
    QCOMPARE(image.size(), c.window.chartView()->size() * c.window.chartView()->devicePixelRatio());
}

void TestYearChartWindow::namesAreShownAsSpelledNeverAsMarkup()
{
    // A name another member of a shared folder chose, written as markup (an
    // image read from /dev/zero would hang the window).
    ChartOn2003 c;
    const QString name = QStringLiteral("<b>eve</b>");
    // The name is added after the first chart was read. Showing 2002 and then 2003 reads the store
    // again, so eve's March hour is drawn and her name appears escaped in the SVG.
    QVERIFY(c.t.store.write(SettingsStore::LocalMachine, QStringLiteral("SOFTWARE\\Dialmeter\\User\\3"), name));
    QVERIFY(c.t.store.write(SettingsStore::LocalMachine,
                            QStringLiteral("SOFTWARE\\Dialmeter\\Compte Rendu\\2003\\3\\") + name,
                            QStringLiteral("01:00:00")));
    c.window.showYear(2002);
    c.window.showYear(2003);
    const QString file = c.t.dir.filePath("chart.svg");
    QString error;
    QVERIFY2(c.window.saveImage(file, &error), qPrintable(error));
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray svg = saved.readAll();
    QVERIFY2(svg.contains("&lt;b&gt;eve&lt;/b&gt;"), svg.constData());
}

void TestYearChartWindow::aTypedYearThatIsNotOneIsRefused()
{
    ChartOn2003 c;
    QStringList told;
    connect(&c.window, &YearChartWindow::refused, this, [&told](const QString &message) { told << message; });
    auto *years = c.window.yearBox();
    // Text that is not a year brings exactly one refused message quoting it. The year stays 2003
    // and the box shows it again.
    years->setCurrentText("deux mille");
    QTest::keyClick(years, Qt::Key_Return);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains("deux mille"), qPrintable(told.first()));
    QCOMPARE(c.window.year(), 2003);
    QCOMPARE(years->currentText(), QStringLiteral("2003"));

    // A real year is taken without a new refusal. In 2004 the running January bar is the only one
    // selected, and bob, with no time, has no set.
    years->setCurrentText("2004");
    QTest::keyClick(years, Qt::Key_Return);
    QCOMPARE(c.window.year(), 2004);
    QCOMPARE(told.size(), 1);
    // The period in progress: its bar and its month's name marked.
    QVERIFY(c.set("alice"));
    QCOMPARE(c.set("alice")->at(0), 1.0);
    QVERIFY(c.set("alice")->isBarSelected(0));
    QVERIFY(!c.set("alice")->isBarSelected(1));
    QCOMPARE(c.set("bob"), nullptr);
}

void TestYearChartWindow::aFileThatCannotBeWrittenIsRefused()
{
    ChartOn2003 c;
    QString error;
    // The folder does not exist, so saving fails, and the error names the file.
    const QString file = c.t.dir.filePath("no such folder/chart.svg");
    QVERIFY(!c.window.saveImage(file, &error));
    QVERIFY2(error.contains(file), qPrintable(error));
}

// The options switch the bars and the package's line between the hours and
// the gigabytes, for the year shown and the years chosen after.
void TestYearChartWindow::switchesBetweenHoursAndData()
{
    ChartOn2003 c;
    QVERIFY(c.window.hoursOption()->isChecked());
    // Reads the title of the first vertical axis.
    const auto axisTitle = [&c] {
        return qobject_cast<QValueAxis *>(c.window.chart()->axes(Qt::Vertical).first())->titleText();
    };
    // Gives the package line's height at its first point, or -1 when no line series is drawn.
    const auto packageLine = [&c] {
        for (QAbstractSeries *series : c.window.chart()->series()) {
            if (auto *line = qobject_cast<QLineSeries *>(series))
                return line->at(0).y();
        }
        return -1.0;
    };
    QCOMPARE(axisTitle(), QStringLiteral("Heures"));
    QCOMPARE(packageLine(), 20.0);

    // In data, alice's March is 3 + 0.5 = 3.5 GB, bob has no bytes and so no set, and the package
    // line drops to 5·10^9 bytes, which is 5 GB.
    c.window.dataOption()->click();
    QCOMPARE(c.window.measure(), yearchart::Measure::Data);
    QCOMPARE(axisTitle(), QStringLiteral("Gigaoctets"));
    QCOMPARE(c.set("alice")->at(2), 3.5);
    // Months archived before bytes were counted have none.
    QVERIFY(!c.set("bob"));
    QCOMPARE(packageLine(), 5.0);

    // A newly chosen year keeps the measure in use.
    c.window.showYear(2004);
    QCOMPARE(c.window.measure(), yearchart::Measure::Data);
    QCOMPARE(axisTitle(), QStringLiteral("Gigaoctets"));

    c.window.hoursOption()->click();
    QCOMPARE(axisTitle(), QStringLiteral("Heures"));
    QCOMPARE(c.window.measure(), yearchart::Measure::Hours);
}

QTEST_MAIN(TestYearChartWindow)
#include "tst_yearchartwindow.moc"
