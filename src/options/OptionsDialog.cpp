// SPDX-License-Identifier: GPL-3.0-or-later
#include "OptionsDialog.h"

#include "catalogue/DesignedNames.h"
#include "language/Language.h"
#include "OptionsLogic.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {
// The hours list is filled with the numbers 1 to 150. loadValues adds them only while the list
// holds fewer than 100 items, so a second load does not append them again.
constexpr int HoursItems = 150;
// The day list gets 27 entries, 2 through 28 (the loop stops before 2 + 27). These are the reset
// days that OptionsLogic::refusal accepts. They are added only while the list holds fewer than 20
// items.
constexpr int DayItems = 27;
} // namespace

// The dialog's rules live in OptionsLogic. The dialog keeps the logic and the language by
// reference, so both must outlive it.
OptionsDialog::OptionsDialog(OptionsLogic &logic, const Language &language)
    : CatalogueWindow(catalogue::optionsDialog())
    , logic_(logic)
    , language_(language)
{
    connect(okButton(), &QPushButton::clicked, this, &OptionsDialog::ok);
    // Cancel only hides the dialog, so nothing is written. hide sends no close event, so
    // OptionsLogic::closed is not called as it is from the title bar. The controls keep what was
    // typed until the next loadValues.
    connect(cancelButton(), &QPushButton::clicked, this, &QWidget::hide);
    // The default position acts at once and writes the new place to the store without waiting for
    // OK.
    connect(defaultPositionButton(), &QPushButton::clicked, this, [this] { logic_.defaultPosition(); });
    connect(moveConsoleButton(), &QPushButton::clicked, this, &OptionsDialog::toggleMoving);
    auto *alarm = alarmCheck();
    // clicked comes only from the user, not from setChecked. So show() and choosePackageList set
    // the alarm's enabled state themselves.
    connect(unlimitedOption(), &QRadioButton::clicked, alarm, [alarm] { alarm->setEnabled(false); });
    connect(packageOption(), &QRadioButton::clicked, alarm, [alarm] { alarm->setEnabled(true); });
    // Clicking into a list, picking from it or typing in it chooses what the
    // list is for; passing through it with the keyboard chooses nothing.
    for (QComboBox *list : {hoursList(), resetDayList()}) {
        // package is true for the hours list and false for the day list, so choose checks the
        // radio button that belongs to this list.
        const bool package = list == hoursList();
        const auto choose = [this, package] { package ? choosePackageList() : chooseDayList(); };
        list->installEventFilter(this);
        whenChosen(list, choose);
        // Only an editable combo box has a line edit. textEdited fires on typing but not on
        // setText, so show() filling the field does not change the option.
        if (QLineEdit *edit = list->lineEdit()) {
            edit->installEventFilter(this);
            connect(edit, &QLineEdit::textEdited, this, choose);
        }
    }
}

namespace names = designed::optionsDialog;

// Each accessor finds its designed control by the name it has in designed::optionsDialog.
QPushButton *OptionsDialog::okButton() const { return control<QPushButton>(names::okButton); }
QPushButton *OptionsDialog::cancelButton() const { return control<QPushButton>(names::cancelButton); }
QPushButton *OptionsDialog::defaultPositionButton() const { return control<QPushButton>(names::defaultPositionButton); }
QPushButton *OptionsDialog::moveConsoleButton() const { return control<QPushButton>(names::moveConsoleButton); }
QCheckBox *OptionsDialog::launchAtStartupCheck() const { return control<QCheckBox>(names::launchAtStartupCheck); }
QCheckBox *OptionsDialog::percentBarCheck() const { return control<QCheckBox>(names::percentBarCheck); }
QCheckBox *OptionsDialog::popupCheck() const { return control<QCheckBox>(names::popupCheck); }
QCheckBox *OptionsDialog::onTopCheck() const { return control<QCheckBox>(names::onTopCheck); }
QCheckBox *OptionsDialog::hideCompletelyCheck() const { return control<QCheckBox>(names::hideCompletelyCheck); }
QComboBox *OptionsDialog::languageBox() const { return control<QComboBox>(names::languageBox); }
QRadioButton *OptionsDialog::unlimitedOption() const { return control<QRadioButton>(names::unlimitedOption); }
QRadioButton *OptionsDialog::packageOption() const { return control<QRadioButton>(names::packageOption); }
QComboBox *OptionsDialog::hoursList() const { return control<QComboBox>(names::hoursList); }
QLabel *OptionsDialog::packageTimeLabel() const { return control<QLabel>(names::packageTimeLabel); }
QCheckBox *OptionsDialog::alarmCheck() const { return control<QCheckBox>(names::alarmCheck); }
QCheckBox *OptionsDialog::indivisibleCheck() const { return control<QCheckBox>(names::indivisibleCheck); }
QRadioButton *OptionsDialog::firstOfMonthOption() const { return control<QRadioButton>(names::firstOfMonthOption); }
QRadioButton *OptionsDialog::resetDayOption() const { return control<QRadioButton>(names::resetDayOption); }
QComboBox *OptionsDialog::resetDayList() const { return control<QComboBox>(names::resetDayList); }

void OptionsDialog::choosePackageList()
{
    packageOption()->setChecked(true);
    // setChecked emits no clicked, so the alarm is enabled here, as the packageOption connection
    // would do on a real click.
    alarmCheck()->setEnabled(true);
}

void OptionsDialog::chooseDayList()
{
    // No other control depends on the reset-day choice, so only the radio button changes.
    resetDayOption()->setChecked(true);
}

bool OptionsDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Only a mouse press picks a list; tabbing through it sends none. The event is then handed on
    // to CatalogueWindow's filter, so the list still opens.
    if (event->type() == QEvent::MouseButtonPress) {
        QComboBox *hours = hoursList();
        QComboBox *days = resetDayList();
        // The click on an editable list lands on its line edit, so both are matched.
        if (watched == hours || watched == hours->lineEdit())
            choosePackageList();
        else if (watched == days || watched == days->lineEdit())
            chooseDayList();
    }
    return CatalogueWindow::eventFilter(watched, event);
}

void OptionsDialog::closeEvent(QCloseEvent *event)
{
    CatalogueWindow::closeEvent(event);
    // This runs after the base close. At a first run, closed() shows the console without writing
    // anything.
    logic_.closed();
}

void OptionsDialog::loadValues()
{
    language_.apply({this});
    QComboBox *hours = hoursList();
    if (hours->count() < 100) {
        for (int i = 1; i <= HoursItems; ++i)
            hours->addItem(QString::number(i));
    }
    QComboBox *days = resetDayList();
    if (days->count() < 20) {
        for (int i = 2; i < 2 + DayItems; ++i)
            days->addItem(QString::number(i));
    }
    // The form starts from the controls as they stand. At a first run, load leaves most fields as
    // read, so the designed defaults pass through to show unchanged.
    OptionsForm loaded = form();
    logic_.load(loaded);
    show(loaded);
    // The move button's caption follows whether the console is unlocked now, not anything in the
    // form.
    showMoving(logic_.movable());
}

void OptionsDialog::reload()
{
    loadValues();
    // QWidget::show is named here because this class's own show takes a form. raise and
    // activateWindow bring an already open dialog to the front.
    QWidget::show();
    raise();
    activateWindow();
}

OptionsForm OptionsDialog::form() const
{
    OptionsForm form;
    form.language = languageBox()->currentText();
    form.launchAtStartup = launchAtStartupCheck()->isChecked();
    form.percentBar = percentBarCheck()->isChecked();
    form.alarm = alarmCheck()->isChecked();
    form.alarmEnabled = alarmCheck()->isEnabled();
    form.customPackage = packageOption()->isChecked();
    form.hours = hoursList()->currentText();
    form.packageTime = packageTimeLabel()->text();
    form.customResetDay = resetDayOption()->isChecked();
    form.resetDay = resetDayList()->currentText();
    form.popup = popupCheck()->isChecked();
    form.onTop = onTopCheck()->isChecked();
    form.hideCompletely = hideCompletelyCheck()->isChecked();
    form.hideCompletelyEnabled = hideCompletelyCheck()->isEnabled();
    form.indivisible = indivisibleCheck()->isChecked();
    // Only Cancel is read, since show() enables Cancel, default position and move together.
    form.laterButtonsEnabled = cancelButton()->isEnabled();
    return form;
}

void OptionsDialog::show(const OptionsForm &form)
{
    languageBox()->setCurrentText(form.language);
    launchAtStartupCheck()->setChecked(form.launchAtStartup);
    percentBarCheck()->setChecked(form.percentBar);
    alarmCheck()->setChecked(form.alarm);
    // Radio buttons set below emit no clicked, so the alarm's enabled state must come from the
    // form.
    alarmCheck()->setEnabled(form.alarmEnabled);
    (form.customPackage ? packageOption() : unlimitedOption())->setChecked(true);
    hoursList()->setCurrentText(form.hours);
    packageTimeLabel()->setText(form.packageTime);
    (form.customResetDay ? resetDayOption() : firstOfMonthOption())->setChecked(true);
    resetDayList()->setCurrentText(form.resetDay);
    popupCheck()->setChecked(form.popup);
    onTopCheck()->setChecked(form.onTop);
    hideCompletelyCheck()->setChecked(form.hideCompletely);
    hideCompletelyCheck()->setEnabled(form.hideCompletelyEnabled);
    indivisibleCheck()->setChecked(form.indivisible);
    // load sets laterButtonsEnabled true except at a first run, where it keeps the state the form
    // read from the buttons.
    for (QPushButton *button : {cancelButton(), defaultPositionButton(), moveConsoleButton()})
        button->setEnabled(form.laterButtonsEnabled);
}

void OptionsDialog::ok()
{
    OptionsForm current = form();
    // Nothing is written when refused. The message goes out through refused, and the dialog stays
    // open with the typed text.
    if (const auto message = logic_.refusal(current)) {
        emit refused(*message);
        return;
    }
    logic_.ok(current);
    // saveOptions writes the package into current.packageTime, so the label shows it in its stored
    // form, for example 1,5 as 01:30:00.
    packageTimeLabel()->setText(current.packageTime);
    // logic_.ok anchors the console, so the caption goes back to the move one.
    showMoving(false);
    // hide, not close: closeEvent and its first-run showConsole do not run again, since logic_.ok
    // handles the first run itself.
    hide();
}

void OptionsDialog::toggleMoving()
{
    // toggleMoving returns whether the console is movable afterwards, and the caption follows it.
    showMoving(logic_.toggleMoving());
}

void OptionsDialog::showMoving(bool movable)
{
    const QString button = names::moveConsoleButton;
    // When not moving, the caption is the designed button's text as language_ translates it under
    // the dialog's name and "<button>_Caption". The designed text itself is the fallback.
    const QString text = movable ? language_.message(QStringLiteral("EndMoving"), QStringLiteral("Fin du déplacement"))
                                 : language_.text(design().name, button + QStringLiteral("_Caption"),
                                                  design().control(button)->text);
    moveConsoleButton()->setText(text);
}
