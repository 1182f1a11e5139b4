// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "YearChart.h"
#include "catalogue/CatalogueWindow.h"

#include <functional>

class QChart;
class QChartView;
class QLabel;
class QPushButton;
class QRadioButton;

// The chart of a year: one bar per month stacked by user, the package as a line
// across the year, the month of the period in progress marked, a month's figure
// on hover. The year box picks another year, the two options the hours or the
// data; the chart can be saved as a PNG or SVG image.
class YearChartWindow final : public CatalogueWindow {
    Q_OBJECT
public:
    using Figures = std::function<yearchart::Chart(int year, yearchart::Measure measure)>;
    // `figures` gives the chart of a year; `runningYear` is the year of the
    // period in progress, which the year box lists first.
    YearChartWindow(Figures figures, int runningYear);

    void showYear(int year);
    int year() const { return year_; }
    // Shows the hours or the data of the year shown.
    void showMeasure(yearchart::Measure measure);
    yearchart::Measure measure() const { return measure_; }
    QChart *chart() const;
    QChartView *chartView() const { return view_; }

    // Writes the chart to the file, as SVG when its name ends in ".svg" and as
    // PNG otherwise; false, with *error, when it could not be written.
    bool saveImage(const QString &path, QString *error) const;

    QComboBox *yearBox() const;
    // What the chart is shown in.
    QLabel *chartPlace() const;
    QPushButton *saveButton() const;
    QPushButton *closeButton() const;
    QRadioButton *hoursOption() const;
    QRadioButton *dataOption() const;

signals:
    // Something the user should read.
    void refused(const QString &message);

protected:
    void itemViewsBuilt() override;

private:
    void draw(const yearchart::Chart &figures);
    void yearTyped();
    void askAndSave();
    QString holder(const QString &name) const { return labelText(name); }

    Figures figures_;
    int runningYear_;
    int year_ = 0;
    yearchart::Measure measure_ = yearchart::Measure::Hours;
    QChartView *view_;
};
