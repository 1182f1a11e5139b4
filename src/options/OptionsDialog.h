// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/CatalogueWindow.h"
#include "OptionsForm.h"

class Language;
class OptionsLogic;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The Options dialog ("Form1"). Its rules are OptionsLogic's; the dialog moves
// the controls' states in and out and follows the controls' events.
class OptionsDialog final : public CatalogueWindow {
    Q_OBJECT
public:
    OptionsDialog(OptionsLogic &logic, const Language &language);

    // Loads the stored options into the controls (after the language), then shows
    // the dialog.
    void reload();
    // Loads without showing.
    void loadValues();

    OptionsForm form() const;

    QPushButton *okButton() const;
    QPushButton *cancelButton() const;
    QPushButton *defaultPositionButton() const;
    QPushButton *moveConsoleButton() const;
    QCheckBox *launchAtStartupCheck() const;
    QCheckBox *percentBarCheck() const;
    QCheckBox *popupCheck() const;
    QCheckBox *onTopCheck() const;
    QCheckBox *hideCompletelyCheck() const;
    QComboBox *languageBox() const;
    // The package: unlimited, or the hours of the hours list.
    QRadioButton *unlimitedOption() const;
    QRadioButton *packageOption() const;
    QComboBox *hoursList() const;
    QLabel *packageTimeLabel() const;
    QCheckBox *alarmCheck() const;
    QCheckBox *indivisibleCheck() const;
    // The automatic reset: on the 1st of each month, or on the day of the day list.
    QRadioButton *firstOfMonthOption() const;
    QRadioButton *resetDayOption() const;
    QComboBox *resetDayList() const;

signals:
    // "OK" was refused: the message names the field to put right.
    void refused(const QString &message);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void show(const OptionsForm &form);
    void ok();
    void toggleMoving();
    // "Déplacer la console", or "Fin du déplacement" while the console may be
    // moved, in the language in force.
    void showMoving(bool movable);
    // The custom package, or the custom reset day, is chosen.
    void choosePackageList();
    void chooseDayList();

    OptionsLogic &logic_;
    const Language &language_;
};
