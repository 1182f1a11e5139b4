// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutlookWindow.h"

#include "OutlookSentences.h"
#include "PeriodOutlook.h"
#include "ThresholdWarnings.h"
#include "Thresholds.h"
#include "catalogue/DesignedNames.h"
#include "language/Language.h"
#include "metering/DataAmount.h"
#include "metering/Meter.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The figures of one column: its sentences and the bar of its package's share.
void showFigures(const PeriodOutlook &o, const OutlookSentences &sentences, QLabel *used, QProgressBar *bar,
                 QLabel *left, QLabel *pace, QLabel *verdict)
{
    used->setText(sentences.used);
    left->setText(sentences.left);
    pace->setText(sentences.pace);
    verdict->setText(sentences.verdict);
    // Without a package, the bar is hidden and its value is left as it was.
    bar->setVisible(o.hasPackage());
    if (o.hasPackage()) {
        // The value is capped at 100 while the format shows the true share: 130 % fills the bar
        // and reads 130%.
        bar->setValue(static_cast<int>(qMin<qint64>(o.sharePercent, 100)));
        // The text says what the bar cannot: a share above 100 %.
        bar->setFormat(QString::number(o.sharePercent) + QLatin1Char('%'));
    }
}

} // namespace

// The window shows the time column and the data column from the meter. Thresholds and the data
// package are set from its fields.
OutlookWindow::OutlookWindow(Meter &meter, ThresholdWarnings &warnings)
    : CatalogueWindow(catalogue::periodOutlook())
    , meter_(meter)
    , warnings_(warnings)
{
    // Made again whenever the meter's figures or options change, while shown.
    for (auto change : {&Meter::countersChanged, &Meter::optionsRead})
        connect(&meter_, change, this, [this] {
            // A hidden window skips the work. showEvent refreshes it on the next show, so the
            // figures shown are never left from an earlier state.
            if (isVisible())
                refresh();
        });
    // OK only closes the window. Thresholds and the data package are applied by their own buttons
    // or Enter, not by OK.
    connect(okButton(), &QPushButton::clicked, this, &QWidget::close);
    connect(applyButton(), &QPushButton::clicked, this, &OutlookWindow::applyThresholds);
    // Enter in a field does what its apply button does.
    connect(thresholdsField(), &QLineEdit::returnPressed, this, &OutlookWindow::applyThresholds);
    connect(dataApplyButton(), &QPushButton::clicked, this, &OutlookWindow::applyDataPackage);
    connect(dataPackageField(), &QLineEdit::returnPressed, this, &OutlookWindow::applyDataPackage);
}

namespace names = designed::periodOutlook;

// Each accessor finds its designed control by the name it has in designed::periodOutlook.
QLabel *OutlookWindow::periodSentence() const { return control<QLabel>(names::periodSentence); }
QLabel *OutlookWindow::usedSentence() const { return control<QLabel>(names::usedSentence); }
QProgressBar *OutlookWindow::shareBar() const { return control<QProgressBar>(names::shareBar); }
QLabel *OutlookWindow::leftSentence() const { return control<QLabel>(names::leftSentence); }
QLabel *OutlookWindow::paceSentence() const { return control<QLabel>(names::paceSentence); }
QLabel *OutlookWindow::verdictSentence() const { return control<QLabel>(names::verdictSentence); }
QLineEdit *OutlookWindow::thresholdsField() const { return control<QLineEdit>(names::thresholdsField); }
QPushButton *OutlookWindow::applyButton() const { return control<QPushButton>(names::applyButton); }
QPushButton *OutlookWindow::okButton() const { return control<QPushButton>(names::okButton); }
QLabel *OutlookWindow::dataUsedSentence() const { return control<QLabel>(names::dataUsedSentence); }
QProgressBar *OutlookWindow::dataShareBar() const { return control<QProgressBar>(names::dataShareBar); }
QLabel *OutlookWindow::dataLeftSentence() const { return control<QLabel>(names::dataLeftSentence); }
QLabel *OutlookWindow::dataPaceSentence() const { return control<QLabel>(names::dataPaceSentence); }
QLabel *OutlookWindow::dataVerdictSentence() const { return control<QLabel>(names::dataVerdictSentence); }
QLineEdit *OutlookWindow::dataPackageField() const { return control<QLineEdit>(names::dataPackageField); }
QRadioButton *OutlookWindow::receivedAndSentOption() const { return control<QRadioButton>(names::receivedAndSentOption); }
QRadioButton *OutlookWindow::receivedOnlyOption() const { return control<QRadioButton>(names::receivedOnlyOption); }
QPushButton *OutlookWindow::dataApplyButton() const { return control<QPushButton>(names::dataApplyButton); }

void OutlookWindow::refresh()
{
    // Each sentence name is looked up through holder, so the sentences come in the window's
    // language.
    const auto text = [this](const QString &name) { return holder(name); };
    // Both outlooks are recomputed from the meter on every refresh; nothing is cached between
    // calls.
    const PeriodOutlook time = PeriodOutlook::of(meter_);
    const OutlookSentences sentences = OutlookSentences::of(time, text);
    periodSentence()->setText(sentences.period);
    showFigures(time, sentences, usedSentence(), shareBar(), leftSentence(), paceSentence(), verdictSentence());
    const PeriodOutlook data = PeriodOutlook::ofData(meter_);
    showFigures(data, OutlookSentences::ofData(data, text), dataUsedSentence(), dataShareBar(), dataLeftSentence(),
                dataPaceSentence(), dataVerdictSentence());
}

void OutlookWindow::applyThresholds()
{
    QLineEdit *field = thresholdsField();
    QString error;
    // On refusal, the field keeps the typed text and the error goes out through refused.
    if (!warnings_.setThresholds(field->text(), &error)) {
        emit refused(error);
        return;
    }
    // The field is rewritten from the thresholds kept, so it shows exactly what warnings_ now
    // holds.
    field->setText(thresholds::text(warnings_.thresholds()));
}

void OutlookWindow::applyDataPackage()
{
    QLineEdit *field = dataPackageField();
    // An unreadable text gives nothing and is refused; 0 is read as no data package.
    const std::optional<qint64> bytes = dataamount::parse(field->text());
    if (!bytes) {
        emit refused(meter_.services()
                         .language
                         .message(QStringLiteral("DataPackageRefused"),
                                  QStringLiteral("Le forfait de données est un nombre de Mo ou de Go (par exemple "
                                                 "1,5 Go), 0 pour aucun : « %1 » ne convient pas."))
                         .arg(field->text()));
        return;
    }
    // The received-only choice is stored together with the package amount.
    meter_.setDataPackage(*bytes, receivedOnlyOption()->isChecked());
    // The field is rewritten from the stored value, then the figures are redrawn against the new
    // package.
    showDataPackage();
    refresh();
}

void OutlookWindow::showDataPackage()
{
    // Exactly as stored: applied again, it stays the same.
    dataPackageField()->setText(dataamount::typed(
        meter_.dataPackage(), dataamount::units(holder(QStringLiteral("Unités")), holder(QStringLiteral("Décimale")))));
    (meter_.dataReceivedOnly() ? receivedOnlyOption() : receivedAndSentOption())->setChecked(true);
}

void OutlookWindow::showEvent(QShowEvent *event)
{
    // Each show resets both fields from what is stored, dropping any text typed but not applied.
    // The base handler runs last.
    thresholdsField()->setText(thresholds::text(warnings_.thresholds()));
    showDataPackage();
    refresh();
    CatalogueWindow::showEvent(event);
}
