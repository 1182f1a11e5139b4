// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutlookWindow.h"

#include "OutlookSentences.h"
#include "PeriodOutlook.h"
#include "ThresholdWarnings.h"
#include "Thresholds.h"
#include "catalogue/DesignedNames.h"
#include "metering/Meter.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

OutlookWindow::OutlookWindow(const Meter &meter, ThresholdWarnings &warnings)
    : CatalogueWindow(catalogue::periodOutlook())
    , meter_(meter)
    , warnings_(warnings)
{
    // Made again whenever the meter's figures or options change, while shown.
    for (auto change : {&Meter::countersChanged, &Meter::optionsRead})
        connect(&meter_, change, this, [this] {
            if (isVisible())
                refresh();
        });
    connect(okButton(), &QPushButton::clicked, this, &QWidget::close);
    connect(applyButton(), &QPushButton::clicked, this, &OutlookWindow::applyThresholds);
    connect(thresholdsField(), &QLineEdit::returnPressed, this, &OutlookWindow::applyThresholds);
}

namespace names = designed::periodOutlook;

QLabel *OutlookWindow::periodSentence() const { return control<QLabel>(names::periodSentence); }
QLabel *OutlookWindow::usedSentence() const { return control<QLabel>(names::usedSentence); }
QProgressBar *OutlookWindow::shareBar() const { return control<QProgressBar>(names::shareBar); }
QLabel *OutlookWindow::leftSentence() const { return control<QLabel>(names::leftSentence); }
QLabel *OutlookWindow::paceSentence() const { return control<QLabel>(names::paceSentence); }
QLabel *OutlookWindow::verdictSentence() const { return control<QLabel>(names::verdictSentence); }
QLineEdit *OutlookWindow::thresholdsField() const { return control<QLineEdit>(names::thresholdsField); }
QPushButton *OutlookWindow::applyButton() const { return control<QPushButton>(names::applyButton); }
QPushButton *OutlookWindow::okButton() const { return control<QPushButton>(names::okButton); }

void OutlookWindow::refresh()
{
    const PeriodOutlook o = PeriodOutlook::of(meter_);
    const OutlookSentences sentences = OutlookSentences::of(o, [this](const QString &name) { return holder(name); });
    periodSentence()->setText(sentences.period);
    usedSentence()->setText(sentences.used);
    leftSentence()->setText(sentences.left);
    paceSentence()->setText(sentences.pace);
    verdictSentence()->setText(sentences.verdict);

    QProgressBar *bar = shareBar();
    bar->setVisible(o.hasPackage());
    if (o.hasPackage()) {
        bar->setValue(static_cast<int>(qMin<qint64>(o.sharePercent, 100)));
        // The text says what the bar cannot: a share above 100 %.
        bar->setFormat(QString::number(o.sharePercent) + QLatin1Char('%'));
    }
}

void OutlookWindow::applyThresholds()
{
    QLineEdit *field = thresholdsField();
    QString error;
    if (!warnings_.setThresholds(field->text(), &error)) {
        emit refused(error);
        return;
    }
    field->setText(thresholds::text(warnings_.thresholds()));
}

void OutlookWindow::showEvent(QShowEvent *event)
{
    thresholdsField()->setText(thresholds::text(warnings_.thresholds()));
    refresh();
    CatalogueWindow::showEvent(event);
}
