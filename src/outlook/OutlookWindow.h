// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/CatalogueWindow.h"

class Meter;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class ThresholdWarnings;

// The period outlook ("Form8"): the period's figures in plain sentences and a
// bar, made again as the meter's figures change while the window is shown, and
// the field of the warning thresholds. "OK" and the close box hide it.
class OutlookWindow final : public CatalogueWindow {
    Q_OBJECT
public:
    OutlookWindow(const Meter &meter, ThresholdWarnings &warnings);

    // The figures of this moment.
    void refresh();
    // Stores the thresholds typed in the field; a list that is refused stays
    // there to be put right.
    void applyThresholds();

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

signals:
    // The typed thresholds were refused: the message says why.
    void refused(const QString &message);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The text of a text holder: a sentence with its places for the figures.
    QString holder(const QString &name) const { return labelText(name); }

    const Meter &meter_;
    ThresholdWarnings &warnings_;
};
