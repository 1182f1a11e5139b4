// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutlookWindow.h"

#include "OutlookSentences.h"
#include "PeriodOutlook.h"
#include "ThresholdWarnings.h"
#include "Thresholds.h"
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
    connect(control<QPushButton>(QStringLiteral("Command1")), &QPushButton::clicked, this, &QWidget::close);
    connect(control<QPushButton>(QStringLiteral("Command2")), &QPushButton::clicked, this,
            &OutlookWindow::applyThresholds);
    connect(control<QLineEdit>(QStringLiteral("Text1")), &QLineEdit::returnPressed, this,
            &OutlookWindow::applyThresholds);
}

void OutlookWindow::setSentence(const QString &label, const QString &text)
{
    control<QLabel>(label)->setText(text);
}

void OutlookWindow::refresh()
{
    const PeriodOutlook o = PeriodOutlook::of(meter_);
    const OutlookSentences sentences = OutlookSentences::of(o, [this](const QString &name) { return holder(name); });
    setSentence(QStringLiteral("Label1"), sentences.period);
    setSentence(QStringLiteral("Label2"), sentences.used);
    setSentence(QStringLiteral("Label3"), sentences.left);
    setSentence(QStringLiteral("Label4"), sentences.pace);
    setSentence(QStringLiteral("Label5"), sentences.verdict);

    auto *bar = control<QProgressBar>(QStringLiteral("Bar1"));
    bar->setVisible(o.hasPackage());
    if (o.hasPackage()) {
        bar->setValue(static_cast<int>(qMin<qint64>(o.sharePercent, 100)));
        // The text says what the bar cannot: a share above 100 %.
        bar->setFormat(QString::number(o.sharePercent) + QLatin1Char('%'));
    }
}

void OutlookWindow::applyThresholds()
{
    auto *field = control<QLineEdit>(QStringLiteral("Text1"));
    QString error;
    if (!warnings_.setThresholds(field->text(), &error)) {
        emit refused(error);
        return;
    }
    field->setText(thresholds::text(warnings_.thresholds()));
}

void OutlookWindow::showEvent(QShowEvent *event)
{
    control<QLineEdit>(QStringLiteral("Text1"))->setText(thresholds::text(warnings_.thresholds()));
    refresh();
    CatalogueWindow::showEvent(event);
}
