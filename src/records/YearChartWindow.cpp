// SPDX-License-Identifier: GPL-3.0-or-later
#include "YearChartWindow.h"

#include "catalogue/DesignedNames.h"
#include "metering/DataAmount.h"
#include "metering/DurationText.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QStackedBarSeries>
#include <QSvgGenerator>
#include <QTextDocument>
#include <QToolTip>
#include <QValueAxis>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The year box lists the running year and the nine before it, newest first.
constexpr int YearsListed = 10;

// Hours as "hh:mm", to the nearest minute.
QString hoursAndMinutes(double hours)
{
    // Rounds to whole minutes, then drops the last three characters of the duration text: 1.5
    // hours gives 90 minutes, 5400 seconds, "01:30:00", then "01:30".
    const qint64 minutes = std::llround(hours * 60);
    const QString text = duration::fromSeconds(minutes * 60);
    return text.left(text.size() - 3);
}

// The chart follows the desktop's light or dark palette.
QChart::ChartTheme themeOf(const QPalette &palette)
{
    // A window colour with lightness below the middle of the 0..255 scale counts as a dark
    // desktop.
    return palette.color(QPalette::Window).lightness() < 128 ? QChart::ChartThemeDark : QChart::ChartThemeLight;
}

} // namespace

YearChartWindow::YearChartWindow(Figures figures, int runningYear)
    : CatalogueWindow(catalogue::yearChart())
    , figures_(std::move(figures))
    , runningYear_(runningYear)
    , view_(new QChartView(chartPlace()))
{
    auto *layout = new QVBoxLayout(chartPlace());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    view_->setRenderHint(QPainter::Antialiasing);
    connect(saveButton(), &QPushButton::clicked, this, &YearChartWindow::askAndSave);
    connect(closeButton(), &QPushButton::clicked, this, &QWidget::close);
    // Only the hours option is wired: switching it off means the data option is now the one
    // chosen.
    connect(hoursOption(), &QRadioButton::toggled, this, [this](bool on) {
        showMeasure(on ? yearchart::Measure::Hours : yearchart::Measure::Data);
    });
}

QComboBox *YearChartWindow::yearBox() const { return control<QComboBox>(designed::yearChart::yearBox); }
QLabel *YearChartWindow::chartPlace() const { return control<QLabel>(designed::yearChart::chartPlace); }
QPushButton *YearChartWindow::saveButton() const { return control<QPushButton>(designed::yearChart::saveButton); }
QPushButton *YearChartWindow::closeButton() const { return control<QPushButton>(designed::yearChart::closeButton); }
QRadioButton *YearChartWindow::hoursOption() const { return control<QRadioButton>(designed::yearChart::hoursOption); }
QRadioButton *YearChartWindow::dataOption() const { return control<QRadioButton>(designed::yearChart::dataOption); }

QChart *YearChartWindow::chart() const
{
    return view_->chart();
}

void YearChartWindow::itemViewsBuilt()
{
    QComboBox *years = yearBox();
    years->setEditable(true);
    for (int year = runningYear_; year > runningYear_ - YearsListed; --year)
        years->addItem(QString::number(year));
    // When the items are rebuilt, a year already shown stays chosen; otherwise the running year is
    // offered.
    years->setCurrentText(QString::number(year_ ? year_ : runningYear_));
    whenChosen(years, [this] { yearTyped(); });
}

void YearChartWindow::yearTyped()
{
    QComboBox *years = yearBox();
    const QString text = years->currentText().trimmed();
    bool number = false;
    const int year = text.toInt(&number);
    // Years outside 1..9999 or non-numbers are refused, and the box goes back to the year last
    // drawn.
    if (!number || year < 1 || year > 9999) {
        emit refused(holder(QStringLiteral("AnnéeRefusée")).arg(text));
        years->setCurrentText(QString::number(year_));
        return;
    }
    showYear(year);
}

void YearChartWindow::showYear(int year)
{
    year_ = year;
    if (QComboBox *years = yearBox(); years && years->currentText() != QString::number(year))
        years->setCurrentText(QString::number(year));
    // figures_ builds the chart of the year in the current measure; every redraw goes through it.
    draw(figures_(year, measure_));
}

void YearChartWindow::showMeasure(yearchart::Measure measure)
{
    const bool hours = measure == yearchart::Measure::Hours;
    (hours ? hoursOption() : dataOption())->setChecked(true);
    if (measure == measure_)
        return;
    measure_ = measure;
    // Before any year has been chosen, only the measure is stored; the next showYear draws with
    // it.
    if (year_)
        draw(figures_(year_, measure_));
}

void YearChartWindow::draw(const yearchart::Chart &figures)
{
    // Each draw builds a whole new chart, which replaces the view's old one at the end.
    auto *chart = new QChart;
    chart->setTheme(themeOf(palette()));
    chart->setTitle(holder(QStringLiteral("Titre")).arg(figures.year));
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setAnimationOptions(QChart::NoAnimation);

    const QLocale locale = QLocale::system();
    QStringList months;
    for (int month = 1; month <= 12; ++month) {
        const QString name = locale.standaloneMonthName(month, QLocale::ShortFormat);
        // The month of the running period gets the "EnCours" label around its short name.
        months << (month == figures.runningMonth ? holder(QStringLiteral("EnCours")).arg(name) : name);
    }

    const bool data = figures.measure == yearchart::Measure::Data;
    auto *bars = new QStackedBarSeries;
    for (qsizetype set = 0; set < figures.users.size(); ++set) {
        // The legend reads its labels as rich text: a name is shown as it is
        // spelled, never as markup (names come from a folder the group shares).
        auto *bar = new QBarSet(figures.users.at(set).toHtmlEscaped());
        for (double value : figures.values.at(set))
            bar->append(value);
        // The plain name is kept for the tooltip, which is converted from plain text on its own.
        const QString user = figures.users.at(set);
        const auto amount = [this, data](double value) {
            if (!data)
                return hoursAndMinutes(value);
            // Gigabytes are turned back into whole bytes so the amount text picks its own unit.
            return dataamount::text(std::llround(value * dataamount::Giga),
                                    dataamount::units(holder(QStringLiteral("Unités")), holder(QStringLiteral("Décimale"))));
        };
        connect(bar, &QBarSet::hovered, this, [this, bar, user, amount](bool inside, int index) {
            if (!inside) {
                QToolTip::hideText();
                return;
            }
            const QString month = QLocale::system().standaloneMonthName(index + 1, QLocale::LongFormat);
            const QString tip = holder(QStringLiteral("Survol")).arg(user, month, amount(bar->at(index)));
            // convertFromPlainText keeps the name and amount from being read as markup in the
            // tooltip.
            QToolTip::showText(QCursor::pos(), Qt::convertFromPlainText(tip));
        });
        bars->append(bar);
    }
    chart->addSeries(bars);

    auto *monthAxis = new QBarCategoryAxis;
    monthAxis->append(months);
    chart->addAxis(monthAxis, Qt::AlignBottom);
    bars->attachAxis(monthAxis);

    auto *valueAxis = new QValueAxis;
    valueAxis->setTitleText(holder(data ? QStringLiteral("Gigaoctets") : QStringLiteral("Heures")));
    // Adds 10% headroom above the tallest figure, with at least 1 so an empty year still has an
    // axis; a largest value of 40 gives 44, which applyNiceNumbers may widen further.
    valueAxis->setRange(0, std::max(1.0, figures.largest * 1.1));
    valueAxis->applyNiceNumbers();
    // Gigabytes of a light month need their decimal.
    valueAxis->setLabelFormat(data && valueAxis->max() < 10 ? QStringLiteral("%.1f") : QStringLiteral("%.0f"));
    chart->addAxis(valueAxis, Qt::AlignLeft);
    bars->attachAxis(valueAxis);

    if (figures.package) {
        // Across the whole width of the bars, from the first month's left edge
        // to the last one's right edge.
        auto *package = new QLineSeries;
        package->setName(holder(QStringLiteral("Forfait")));
        package->append(-0.5, *figures.package);
        package->append(11.5, *figures.package);
        chart->addSeries(package);
        package->attachAxis(monthAxis);
        package->attachAxis(valueAxis);
        // A colour no user's bars take in either theme.
        package->setPen(QPen(QColor(0xd6, 0x27, 0x28), 2, Qt::DashLine));
    }

    // The period in progress: its bars lighter than the month's others.
    if (figures.runningMonth) {
        // Each set's running-month bar is selected and shown with its own colour made 40% lighter.
        for (QBarSet *bar : bars->barSets()) {
            bar->setSelectedColor(bar->color().lighter(140));
            bar->selectBar(figures.runningMonth - 1);
        }
    }

    QChart *old = view_->chart();
    view_->setChart(chart);
    // setChart releases the previous chart instead of deleting it, so it is deleted here, after
    // the view no longer shows it.
    delete old;
}

bool YearChartWindow::saveImage(const QString &path, QString *error) const
{
    // The image is built in memory first, so a failed render writes nothing; QSaveFile then
    // replaces the target only on commit.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QSize size = view_->size();
    // A ".svg" suffix in any case gives an SVG drawing at the view's size; any other name gives a
    // PNG grab of the view.
    if (QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(chart()->title());
        QPainter painter(&svg);
        view_->render(&painter);
    } else if (!view_->grab().save(&buffer, "PNG")) {
        *error = QStringLiteral("%1 : PNG").arg(path);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("%1 : %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

void YearChartWindow::askAndSave()
{
    QString chosenFilter;
    const QString suggested = QString::number(year_) + QStringLiteral(".png");
    QString path = QFileDialog::getSaveFileName(this, holder(QStringLiteral("Enregistrer")), suggested,
                                                holder(QStringLiteral("Filtres")), &chosenFilter);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    // A name without a known suffix takes the one of the chosen type.
    const QString suffix = QFileInfo(path).suffix().toLower();
    // "chart" with the SVG filter chosen becomes "chart.svg"; "chart.jpg" becomes "chart.jpg.png",
    // since only png and svg are known.
    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg"))
        path += chosenFilter.contains(QLatin1String("*.svg")) ? QStringLiteral(".svg") : QStringLiteral(".png");
    QString error;
    // A failed save is reported through refused, with the path and the reason.
    if (!saveImage(path, &error))
        emit refused(holder(QStringLiteral("NonEnregistré")).arg(error));
}
