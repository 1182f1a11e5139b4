// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestSupport.h"

#include "console/ConsoleWindow.h"
#include "options/AboutBox.h"
#include "options/OptionsDialog.h"
#include "options/OptionsLogic.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// A dialog fixture. The console is run first, then reload() fills the dialog from the settings. A
// first start leaves the dialog open for its OK to confirm.
struct Dialog : ConsoleFixture {
    explicit Dialog(bool firstRun)
    {
        // With FirstBoot at 1 the run is a first start. Cancel is disabled, and only an OK writes
        // the options and clears the flag.
        if (firstRun)
            set("Options\\FirstBoot", "1");
        run();
        dialog.reload();
    }
    // Clicks six pixels from the left edge, halfway down, so the point is inside the button
    // whatever its width.
    static void click(QAbstractButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    // The callback applies language and options through the console's controller once the logic
    // has stored a confirmed form.
    OptionsLogic logic{core, meter, [this] { controller.applyLanguageAndOptions(); }};
    OptionsDialog dialog{logic, language};
};

// One of the dialog's lists.
using ListOf = QComboBox *(OptionsDialog::*)() const;

} // namespace

// Registers the member-function pointer type with Qt's metatypes, which QTest::addColumn and
// QFETCH need to carry it in a data row.
Q_DECLARE_METATYPE(ListOf)

class TestOptionsDialog : public QObject {
    Q_OBJECT
private slots:
    void firstRun();
    void listsAreFilledOnce();
    void typedTextsAreKeptAndAddNoItem_data();
    void typedTextsAreKeptAndAddNoItem();
    void refusedOkWritesNothing();
    void closingFromTheTitleBar_data();
    void closingFromTheTitleBar();
    void controlEvents();
    void listsChooseOnlyWhenUsed_data();
    void listsChooseOnlyWhenUsed();
    void movingButtonCaption_data();
    void movingButtonCaption();
    void aboutBoxShowsTheVersionAfterTheLanguage();
    void alertOkShowsTheIndicator();
};

void TestOptionsDialog::firstRun()
{
    Dialog d(true);
    QVERIFY(d.dialog.isVisible());
    // On a first start nothing can be cancelled. The alarm is disabled while the unlimited package
    // is chosen.
    QVERIFY(!d.dialog.cancelButton()->isEnabled());
    QVERIFY(!d.dialog.alarmCheck()->isEnabled());
    QVERIFY(d.dialog.unlimitedOption()->isChecked());
    QCOMPARE(d.dialog.hoursList()->currentText(), QStringLiteral("1"));
    // The list shows its first item, 2, yet OK stores Raz as 1, so the list's text is not what
    // gets written.
    QCOMPARE(d.dialog.resetDayList()->currentText(), QStringLiteral("2"));
    d.click(d.dialog.okButton());
    QVERIFY(!d.dialog.isVisible());
    QCOMPARE(d.get("Options\\FirstBoot"), QStringLiteral("0"));
    QCOMPARE(d.view.consoleShown, 1);
    QCOMPARE(d.get("Options\\Raz"), QStringLiteral("1"));
}

void TestOptionsDialog::listsAreFilledOnce()
{
    Dialog d(false);
    // A second reload must not append the items again, so the counts stay at 150 and 27.
    d.dialog.reload();
    QCOMPARE(d.dialog.hoursList()->count(), 150);
    // 27 items starting at 2, that is the days 2 to 28.
    QCOMPARE(d.dialog.resetDayList()->count(), 27);
    QCOMPARE(d.dialog.hoursList()->itemText(149), QStringLiteral("150"));
    QCOMPARE(d.dialog.resetDayList()->itemText(0), QStringLiteral("2"));
    QVERIFY(d.dialog.cancelButton()->isEnabled());
}

void TestOptionsDialog::typedTextsAreKeptAndAddNoItem_data()
{
    QTest::addColumn<ListOf>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("items");
    // Rows mix texts that are not items ("7.5", "31") with texts that begin listed items ("1",
    // "Eng"). Return must neither complete them nor insert them.
    QTest::addRow("hours, a fraction") << &OptionsDialog::hoursList << "7.5" << 150;
    QTest::addRow("hours, a listed beginning") << &OptionsDialog::hoursList << "1" << 150;
    QTest::addRow("day") << &OptionsDialog::resetDayList << "31" << 27;
    QTest::addRow("language") << &OptionsDialog::languageBox << "Eng" << 2;
}

void TestOptionsDialog::typedTextsAreKeptAndAddNoItem()
{
    QFETCH(ListOf, box);
    QFETCH(QString, typed);
    QFETCH(int, items);
    Dialog d(false);
    // Calls the row's accessor on this dialog to get the list under test.
    QComboBox *combo = (d.dialog.*box)();
    combo->setFocus();
    // Empties the edit first so the typed characters are the whole entry.
    combo->clearEditText();
    QTest::keyClicks(combo, typed);
    QTest::keyClick(combo, Qt::Key_Return);
    QCOMPARE(combo->currentText(), typed);
    QCOMPARE(combo->count(), items);
}

void TestOptionsDialog::refusedOkWritesNothing()
{
    Dialog d(false);
    // The refused signal's first argument is the message, and it must quote the offending text.
    QSignalSpy refused(&d.dialog, &OptionsDialog::refused);
    d.dialog.packageOption()->setChecked(true);
    d.dialog.hoursList()->setCurrentText("trois");
    d.click(d.dialog.okButton());
    QCOMPARE(refused.count(), 1);
    QVERIFY(refused.front().front().toString().contains("trois"));
    // Refused, the dialog stays open and Forf reads back as "Erreur", since the refused OK wrote
    // no package.
    QVERIFY(d.dialog.isVisible());
    QCOMPARE(d.get("Options\\Forf"), QStringLiteral("Erreur"));
}

void TestOptionsDialog::closingFromTheTitleBar_data()
{
    QTest::addColumn<bool>("firstRun");
    QTest::addRow("first run: the console comes") << true;
    QTest::addRow("later: nothing more") << false;
}

void TestOptionsDialog::closingFromTheTitleBar()
{
    QFETCH(bool, firstRun);
    Dialog d(firstRun);
    // Changes a choice before closing, so the test can check that closing does not save it.
    d.click(d.dialog.resetDayOption());
    const int shown = d.view.consoleShown;
    // close() sends the same close event as the title bar's button, and the dialog must accept it.
    QVERIFY(d.dialog.close());
    QVERIFY(!d.dialog.isVisible());
    QCOMPARE(d.view.consoleShown, shown + (firstRun ? 1 : 0));
    // Nothing written: a first start stays to be confirmed.
    QCOMPARE(d.get("Options\\Raz"), QStringLiteral("Erreur"));
    QCOMPARE(d.get("Options\\FirstBoot"), firstRun ? QStringLiteral("1") : QStringLiteral("Erreur"));
}

void TestOptionsDialog::controlEvents()
{
    Dialog d(false);
    d.click(d.dialog.packageOption());
    QVERIFY(d.dialog.alarmCheck()->isEnabled());
    d.click(d.dialog.unlimitedOption());
    QVERIFY(!d.dialog.alarmCheck()->isEnabled());
    // Clicking into the hours edit alone selects the package option. QTRY_VERIFY retries until the
    // change shows.
    QTest::mouseClick(d.dialog.hoursList()->lineEdit(), Qt::LeftButton);
    QTRY_VERIFY(d.dialog.packageOption()->isChecked());
    QVERIFY(d.dialog.alarmCheck()->isEnabled());
    QTest::mouseClick(d.dialog.resetDayList()->lineEdit(), Qt::LeftButton);
    QTRY_VERIFY(d.dialog.resetDayOption()->isChecked());
    QVERIFY(d.dialog.packageOption()->isChecked()); // the other group keeps its choice
}

void TestOptionsDialog::listsChooseOnlyWhenUsed_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<ListOf>("list");
    QTest::addColumn<bool>("package");
    QTest::addColumn<bool>("day");
    // The tab row needs no list. Its null accessor is never called, because the tab branch does
    // not use it.
    QTest::addRow("Tab through every control") << "tab" << ListOf() << false << false;
    QTest::addRow("type hours") << "type" << &OptionsDialog::hoursList << true << false;
    QTest::addRow("type a day") << "type" << &OptionsDialog::resetDayList << false << true;
    QTest::addRow("pick hours") << "pick" << &OptionsDialog::hoursList << true << false;
    QTest::addRow("pick a day") << "pick" << &OptionsDialog::resetDayList << false << true;
}

void TestOptionsDialog::listsChooseOnlyWhenUsed()
{
    QFETCH(QString, how);
    QFETCH(ListOf, list);
    QFETCH(bool, package);
    QFETCH(bool, day);
    Dialog d(false);
    // Waits until the dialog is the active window, so focusWidget() is not null and the key clicks
    // reach it.
    QVERIFY(QTest::qWaitForWindowActive(&d.dialog));
    if (how == "tab") {
        // Twice round the whole dialog, into and out of both lists.
        for (int i = 0; i < 60; ++i) {
            // Each Tab goes to whatever holds focus now, so focus walks the dialog's tab order.
            QWidget *focused = QApplication::focusWidget();
            QVERIFY(focused);
            QTest::keyClick(focused, Qt::Key_Tab);
        }
    } else {
        QComboBox *box = (d.dialog.*list)();
        // Focus by itself, as in the tab row, leaves both groups as they were. Only the typing or
        // picking below chooses an option.
        box->setFocus(Qt::TabFocusReason);
        if (how == "type")
            QTest::keyClicks(box->lineEdit(), "5");
        else
            QTest::keyClick(box, Qt::Key_Down);
    }
    // Each pair of checks covers both radio buttons of one group. The alarm's enabled state
    // follows the package choice.
    QCOMPARE(d.dialog.packageOption()->isChecked(), package);
    QCOMPARE(d.dialog.unlimitedOption()->isChecked(), !package);
    QCOMPARE(d.dialog.alarmCheck()->isEnabled(), package);
    QCOMPARE(d.dialog.resetDayOption()->isChecked(), day);
    QCOMPARE(d.dialog.firstOfMonthOption()->isChecked(), !day);
}

void TestOptionsDialog::movingButtonCaption_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("move");
    QTest::addColumn<QString>("end");
    QTest::addRow("built in") << "" << "Déplacer la console" << "Fin du déplacement";
    QTest::addRow("English") << "English" << "Move the console" << "End of moving";
}

void TestOptionsDialog::movingButtonCaption()
{
    QFETCH(QString, language);
    QFETCH(QString, move);
    QFETCH(QString, end);
    Dialog d(false);
    // The built-in row keeps the French captions. The English row writes a language file, selects
    // it and reloads the dialog so its captions are used.
    if (!language.isEmpty()) {
        writeLanguageFile(d.t.dir.path(), language,
                          "[Form1]\nAncrable_Caption=Move the console\n[Messages]\nEndMoving=End of moving\n");
        d.set("Options\\Langage", language);
        d.controller.applyLanguageAndOptions();
        d.dialog.reload();
    }
    QCOMPARE(d.dialog.moveConsoleButton()->text(), move);
    d.click(d.dialog.moveConsoleButton());
    QCOMPARE(d.dialog.moveConsoleButton()->text(), end);
    // The first press starts moving and stores Ancrage as 0, and the caption now names what the
    // next press does.
    QCOMPARE(d.get("Options\\Ancrage"), QStringLiteral("0"));
    // Opened again, it still says what the next press does.
    d.dialog.hide();
    d.dialog.reload();
    QCOMPARE(d.dialog.moveConsoleButton()->text(), end);
    d.click(d.dialog.moveConsoleButton());
    QCOMPARE(d.dialog.moveConsoleButton()->text(), move);
    // The second press ends moving and stores Ancrage back as 1.
    QCOMPARE(d.get("Options\\Ancrage"), QStringLiteral("1"));
}

void TestOptionsDialog::aboutBoxShowsTheVersionAfterTheLanguage()
{
    QTemporaryDir dir;
    // The language file captions the title and labels. The version label must still carry the
    // version text, set after those captions.
    writeLanguageFile(dir.path(), "English", "[Form3]\nCaption=About\nLabel1_Caption=Version\nLabel5_Caption=Counts your time\n");
    Language language({dir.path()});
    QVERIFY(language.select("English"));
    AboutBox about(language);
    QCOMPARE(about.windowTitle(), QStringLiteral("About"));
    QCOMPARE(about.control<QLabel>("Label5")->text(), QStringLiteral("Counts your time"));
    QCOMPARE(about.versionLabel()->text(), QStringLiteral("Dialmeter v3.6.2"));
    QVERIFY(about.webSiteLink()->font().underline());
}

void TestOptionsDialog::alertOkShowsTheIndicator()
{
    QTemporaryDir dir;
    writeLanguageFile(dir.path(), "English", "[Form4]\nLabel1_Caption=Your package is used up\n");
    Language language({dir.path()});
    QVERIFY(language.select("English"));
    // The console is shown because a widget inside a hidden window never reports isVisible() as
    // true.
    ConsoleWindow console;
    console.show();
    // Created with new and no parent. The alert goes away by itself once closed, which the
    // QPointer below observes.
    auto *alert = new AlertWindow(language);
    QCOMPARE(alert->control<QLabel>("Label1")->text(), QStringLiteral("Your package is used up"));
    QObject::connect(alert, &AlertWindow::acknowledged, &console, &ConsoleWindow::showPackageIndicator);
    QPointer<AlertWindow> watched(alert);
    alert->show();
    // OK emits acknowledged, which shows the indicator at once. The alert's destruction comes
    // later, so QTRY_VERIFY waits for the pointer to clear.
    QTest::mouseClick(alert->okButton(), Qt::LeftButton);
    QVERIFY(console.packageIndicator()->isVisible());
    QTRY_VERIFY(!watched); // closed and destroyed
}

QTEST_MAIN(TestOptionsDialog)
#include "tst_optionsdialog.moc"
