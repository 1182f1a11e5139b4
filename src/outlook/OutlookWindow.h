// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/CatalogueWindow.h"

class Meter;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
struct OutlookSentences;
struct PeriodOutlook;
class ThresholdWarnings;

// The period outlook ("Form8"): the period's figures in plain sentences and a
// bar, the time's on the left and the data package's on the right, made again
// as the meter's figures change while the window is shown; the field of the
// warning thresholds and the entry of the data package. "OK" and the close box
// hide it.
class OutlookWindow final : public CatalogueWindow {
    Q_OBJECT
public:
    OutlookWindow(Meter &meter, ThresholdWarnings &warnings);

    // The figures of this moment.
    void refresh();
    // Stores the thresholds typed in the field; a list that is refused stays
    // there to be put right.
    void applyThresholds();
    // Stores the data package typed in the field ("2 Go", "500 Mo"; empty or 0
    // for none) and what it counts; an amount that is refused stays there to
    // be put right.
    void applyDataPackage();

    // The sentences, in the window's order, with the bar of the package's
    // share after the second.
    QLabel *periodSentence() const;
    QLabel *usedSentence() const;
    QProgressBar *shareBar() const;
    QLabel *leftSentence() const;
    QLabel *paceSentence() const;
    QLabel *verdictSentence() const;
    QLineEdit *thresholdsField() const;
    QPushButton *applyButton() const;
    QPushButton *okButton() const;
    // The data package's column, in the same order.
    QLabel *dataUsedSentence() const;
    QProgressBar *dataShareBar() const;
    QLabel *dataLeftSentence() const;
    QLabel *dataPaceSentence() const;
    QLabel *dataVerdictSentence() const;
    QLineEdit *dataPackageField() const;
    QRadioButton *receivedAndSentOption() const;
    QRadioButton *receivedOnlyOption() const;
    QPushButton *dataApplyButton() const;

signals:
    // The typed thresholds or data package were refused: the message says why.
    void refused(const QString &message);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The text of a text holder: a sentence with its places for the figures.
    QString holder(const QString &name) const { return labelText(name); }
    // The data package's entry as the meter holds it.
    void showDataPackage();

    Meter &meter_;
    ThresholdWarnings &warnings_;
};
