// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/CatalogueWindow.h"
#include "language/Language.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <map>

namespace {

// One window of each design, built once for the whole test and gone before the
// application is.
std::map<QString, std::unique_ptr<CatalogueWindow>> gWindows;

// Returns the one window of that design for the whole run, building it from the catalogue on its
// first request, so every data row of a test works on the same widgets and sees what earlier rows
// left in them.
CatalogueWindow &windowNamed(const QString &name)
{
    // operator[] adds an empty slot for a name not asked for before, so the map gets one entry per
    // name requested.
    auto &window = gWindows[name];
    if (!window) {
        // The loop does not stop at a match, so if two designs shared a name the last one listed
        // would be built.
        for (const catalogue::Window *design : catalogue::all()) {
            if (design->name == name)
                window = std::make_unique<CatalogueWindow>(*design);
        }
    }
    // The reference stays good until cleanupTestCase clears the map, because the unique_ptr keeps
    // the window where it is.
    return *window;
}

// Gives the text a user would read on a control, which is what the text column of controls_data
// holds; frames, list views, timers and other kinds give an empty string.
QString shownText(QObject *control)
{
    // A QLabel that shows a picture and no text gives an empty string, as picMainSkin and Image1
    // do.
    if (auto *label = qobject_cast<QLabel *>(control))
        return label->text();
    // This one case covers push buttons, radio buttons and check boxes, since all three derive
    // from QAbstractButton.
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        return button->text();
    if (auto *frame = qobject_cast<QGroupBox *>(control))
        return frame->title();
    // A combo box gives its current entry, so "1" for List1 is the chosen item and not a caption.
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->currentText();
    if (auto *action = qobject_cast<QAction *>(control))
        return action->text();
    return {};
}

// "hidden", "disabled", "checked", separated by blanks; empty for a visible,
// enabled, cleared control.
QString stateOf(QObject *control)
{
    // The words are added in a fixed order (hidden, disabled, checked), and controls() compares
    // the joined string exactly; MnuMinimize2, for instance, must read "hidden disabled" in that
    // order.
    QStringList state;
    // isHidden() is true only for a widget hidden on purpose. The shared windows are never shown,
    // so isVisible() would be false for every control, and the designed hidden ones could not be
    // told apart.
    if (auto *widget = qobject_cast<QWidget *>(control)) {
        if (widget->isHidden())
            state << "hidden";
        if (!widget->isEnabled())
            state << "disabled";
    }
    // An action can be hidden but never checked in these rows, because only QAbstractButton is
    // tested for "checked".
    if (auto *action = qobject_cast<QAction *>(control)) {
        // A hidden action always reads as disabled: look at it shown.
        const bool visible = action->isVisible();
        action->setVisible(true);
        if (!visible)
            state << "hidden";
        if (!action->isEnabled())
            state << "disabled";
        // The action's own visibility is put back so later rows and tests see it as designed;
        // trayMenuTree reads these same actions from the shared Form2.
        action->setVisible(visible);
    }
    // Catches checked radio buttons and check boxes such as Raz1erOpt or WinLaunchChk; an
    // unchecked one adds nothing.
    if (const auto *button = qobject_cast<QAbstractButton *>(control); button && button->isChecked())
        state << "checked";
    return state.join(' ');
}

// The tray form, counting the choices of its year box.
class ChoiceCounter final : public CatalogueWindow {
public:
    // The counter is held by reference, so the int must outlive the window;
    // comboChoicesStopWhenTheWindowGoes deletes the window while its local is still in scope.
    explicit ChoiceCounter(int &count)
        : CatalogueWindow(catalogue::trayForm())
    {
        // whenChosen is hooked up in the constructor so each choice made in Combo1 bumps the
        // counter from the first moment the window exists.
        whenChosen(control<QComboBox>("Combo1"), [&count] { ++count; });
    }
};

} // namespace

class TestCatalogue : public QObject {
    Q_OBJECT
private slots:
    // The shared windows are destroyed here, while the QApplication made by QTEST_MAIN still
    // exists, and not by the global map's destructor after main returns.
    void cleanupTestCase() { gWindows.clear(); }
    void windows_data();
    void windows();
    void controls_data();
    void controls();
    void placesInPixels_data();
    void placesInPixels();
    void timers_data();
    void timers();
    void trayMenuTree();
    void comboChoicesStopWhenTheWindowGoes();
    void optionGroupsAreIndependent();
    void languageFileChangesOnlyWhatItGives();
    void itemViewsComeWhenFirstNeeded();
    void opensOnItsFirstControl_data();
    void opensOnItsFirstControl();
};

// One row per design: its object name, the window title with its leading blanks kept, its client
// size in pixels and whether it is frameless.
void TestCatalogue::windows_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<bool>("frameless");

    QTest::newRow("reg") << "reg" << "Form1" << QSize(250, 101) << true;
    QTest::newRow("Form1") << "Form1" << "  Options de Dialmeter" << QSize(472, 354) << false;
    QTest::newRow("Form2") << "Form2" << " Connection Viewer" << QSize(512, 333) << true;
    QTest::newRow("Form3") << "Form3" << "  A propos de Dialmeter" << QSize(358, 179) << false;
    QTest::newRow("Form4") << "Form4" << "  Dialmeter" << QSize(245, 103) << false;
    QTest::newRow("Form5") << "Form5" << "   Journal des connexions" << QSize(568, 343) << false;
    QTest::newRow("Form6") << "Form6" << "Form6" << QSize(235, 49) << true;
    QTest::newRow("Form7") << "Form7" << "Form7" << QSize(312, 206) << false;
    QTest::newRow("Form9") << "Form9" << "  Graphique de l'année" << QSize(720, 480) << false;
}

// size() is read on a window that was never shown, so it is the size the design gives it and not
// one a window manager chose.
void TestCatalogue::windows()
{
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QFETCH(QSize, client);
    QFETCH(bool, frameless);
    CatalogueWindow &w = windowNamed(window);
    QCOMPARE(w.objectName(), window);
    QCOMPARE(w.windowTitle(), caption);
    QCOMPARE(w.size(), client);
    QCOMPARE(w.windowFlags().testFlag(Qt::FramelessWindowHint), frameless);
}

void TestCatalogue::controls_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("state");

    // A state left out means visible, enabled and unchecked. Rows are named "window.control", e.g.
    // "reg.Txtmois", and control names go through fromUtf8 because some have accents, such as
    // "Déconnecté".
    const auto row = [](const char *window, const char *control, const char *kind, const QString &text,
                        const char *state = "") {
        QTest::addRow("%s.%s", window, control) << window << QString::fromUtf8(control) << kind << text << state;
    };
    row("reg", "picMainSkin", "QLabel", "");
    row("reg", "Shape1", "QFrame", "");
    row("reg", "Text1", "QLabel", "Please Wait ...");
    row("reg", "Label3", "QLabel", "Ce mois :");
    row("reg", "Txtmois", "QLabel", "");
    row("reg", "Label9", "QLabel", "Aujourd'hui :");
    row("reg", "TxtDay", "QLabel", "");
    row("reg", "Label4", "QLabel", "User");
    row("reg", "TextId", "QLabel", "");
    row("reg", "Shape4", "QFrame", "", "hidden");
    row("reg", "Shape2", "QFrame", "", "hidden");
    row("reg", "Label1", "QLabel", "100 %");
    row("reg", "Picture1", "QLabel", "", "hidden");
    row("reg", "Label8", "QLabel", "");
    row("reg", "Label2", "QLabel", "", "hidden");
    // These text holders of the console all carry the same placeholder text, "Label16".
    for (const char *holder : {"indivisible", "Déconnecté", "ConnectéC", "PasConnecté", "Depuis", "Déconnexion",
                               "Connexion"})
        row("reg", holder, "QLabel", "Label16");
    // Fields whose text is still their own name. The next loop is the same except that its fields
    // are hidden.
    for (const char *field : {"Label15", "Label14", "Label13"})
        row("reg", field, "QLabel", field);
    for (const char *field : {"Label12", "Label11", "Label10", "Label7", "Label6", "Label5"})
        row("reg", field, "QLabel", field, "hidden");

    row("Form2", "Combo1", "QComboBox", "");
    row("Form2", "Label1", "QLabel", "Compte rendu de l'année :");
    row("Form2", "Command1", "QPushButton", "Effacer");
    row("Form2", "List1", "QListView", "");
    row("Form2", "Image1", "QLabel", "");
    row("Form2", "Sur", "QLabel", "Etes-vous sûr ?", "hidden");
    row("Form2", "AnnéeC", "QLabel", "Année ", "hidden");
    row("Form2", "Label8", "QLabel", "", "hidden");
    for (const char *field : {"Label2", "Label3", "Label4", "Label5", "Label6", "Label7"})
        row("Form2", field, "QLabel", field);
    // The menu action's text keeps the "&" of its keyboard mnemonic, since shownText returns
    // QAction::text() unchanged.
    row("Form2", "Menu", "QAction", "&Menu", "hidden");
    row("Form2", "MnuAbout", "QAction", "A propos");
    row("Form2", "MnuViewer", "QAction", "Connect Viewer");
    row("Form2", "MnuJournal", "QAction", "Journal");
    row("Form2", "MnuBilan", "QAction", "Bilan de la période");
    row("Form2", "Mnuréglages", "QAction", "Réglages");
    row("Form2", "MnuOption", "QAction", "Options");
    row("Form2", "MnuZero", "QAction", "Remise a zéro");
    row("Form2", "MnuzeroUtilisateur", "QAction", "Utilisateur");
    row("Form2", "MnuZerojour", "QAction", "Jour");
    row("Form2", "MnuAll", "QAction", "Globale");
    row("Form2", "MnuMaximize", "QAction", "Montrer", "hidden");
    row("Form2", "MnuMinimize", "QAction", "Cacher");
    row("Form2", "MnuMinimize2", "QAction", "null", "hidden disabled");
    row("Form2", "MnuQuitter", "QAction", "Quitter");

    row("Form1", "Picture1", "QLabel", "");
    row("Form1", "Raz1erOpt", "QRadioButton", "Tous les 1er du mois", "checked");
    row("Form1", "RazCustOpt", "QRadioButton", "Tous les");
    row("Form1", "Command1", "QPushButton", "OK");
    row("Form1", "Command2", "QPushButton", "Annuler", "disabled");
    row("Form1", "Frame1", "QGroupBox", "Forfait ");
    row("Form1", "Frame2", "QGroupBox", "Préférences ");
    row("Form1", "IllimitOpt", "QRadioButton", "  Forfait illimité", "checked");
    row("Form1", "ForfCustOpt", "QRadioButton", "");
    row("Form1", "Command3", "QPushButton", "Position par défaut", "disabled");
    row("Form1", "Ancrable", "QPushButton", "Déplacer la console", "disabled");
    row("Form1", "WinLaunchChk", "QCheckBox", "  Lancer avec windows", "checked");
    row("Form1", "PourcentChk", "QCheckBox", "  Afficher la barre de pourcentage ", "checked");
    row("Form1", "ChkPop", "QCheckBox", "  Pop up toutes les 10 min", "checked");
    row("Form1", "ChkTop", "QCheckBox", "  Toujours au premier plan");
    row("Form1", "ChkHide", "QCheckBox", "  Masquage total de la console");
    row("Form1", "Label3", "QLabel", "Langue:");
    row("Form1", "LangageCombo", "QComboBox", "Français");
    row("Form1", "List1", "QComboBox", "1");
    row("Form1", "Label2", "QLabel", "heure(s) par mois");
    row("Form1", "TempsForfait", "QLabel", "", "hidden");
    row("Form1", "AlarmChk", "QCheckBox", " Alerte de dépassement du forfait.", "checked");
    row("Form1", "ChkIndivisible", "QCheckBox", "  Première minute indivisible");
    row("Form1", "Label4", "QLabel", "Remise a zéro automatique:");
    row("Form1", "List2", "QComboBox", "2");
    row("Form1", "Label5", "QLabel", "de chaque mois");

    row("Form3", "Label1", "QLabel", "Version");
    row("Form3", "Label3", "QLabel", "www.example.org");
    // The label's text is two sentences joined by exactly 35 spaces, which the comparison requires
    // to the character.
    row("Form3", "Label2", "QLabel",
        QStringLiteral("Merci de l'intéret que vous portez à mon soft.") + QString(35, ' ')
            + QStringLiteral("N'hésitez pas à me faire part de vos remarques, critiques ou suggestions:"));
    row("Form3", "Label4", "QLabel", "info@example.org");
    row("Form3", "Label5", "QLabel", "bla bla");
    row("Form3", "Label6", "QLabel", "( Ou si vous trouvez que les traductions actuelles craignent !!! )");
    row("Form3", "Command1", "QPushButton", "OK");

    row("Form4", "Picture1", "QLabel", "");
    row("Form4", "Label1", "QLabel", "Attention, votre forfait internet est dépassé");
    row("Form4", "Command1", "QPushButton", "OK");

    row("Form5", "List1", "QListView", "");
    row("Form5", "Command1", "QPushButton", "OK");
    row("Form5", "Command2", "QPushButton", "Effacer");

    row("Form6", "Label1", "QLabel", "  Dialmeter");
    row("Form6", "Shape1", "QFrame", "");
    row("Form6", "Label4", "QLabel", "Total: ");
    row("Form6", "Label2", "QLabel", "10:00:12");
    row("Form6", "Label5", "QLabel", "");
    row("Form6", "Label3", "QLabel", "");
}

// className() is compared by equality, so a row naming QRadioButton fails on a QCheckBox even
// though both are QAbstractButtons.
void TestCatalogue::controls()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, state);

    CatalogueWindow &w = windowNamed(window);
    QObject *object = w.control(control);
    QVERIFY2(object, qPrintable(control));
    QCOMPARE(object->objectName(), control);
    QCOMPARE(QString::fromLatin1(object->metaObject()->className()), kind);
    QCOMPARE(shownText(object), text);
    QCOMPARE(stateOf(object), state);
    // Language files and the program find controls by name in the window.
    QCOMPARE(w.findChild<QObject *>(control), object);
}

// Each row gives a control, the object name of the widget that must be its parent, and its
// geometry relative to that parent. A negative x, as for Label8, places the control partly left of
// its container.
void TestCatalogue::placesInPixels_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QRect>("geometry");

    QTest::newRow("console figure") << "reg" << "Txtmois" << "picMainSkin" << QRect(96, 32, 57, 17);
    QTest::newRow("mouse surface left of the window") << "reg" << "Label8" << "picMainSkin" << QRect(-48, 0, 329, 129);
    QTest::newRow("text holder below the console") << "reg" << "Connexion" << "reg" << QRect(192, 232, 121, 17);
    QTest::newRow("check box in its frame") << "Form1" << "WinLaunchChk" << "Frame2" << QRect(16, 24, 169, 17);
    QTest::newRow("reset pair on the window") << "Form1" << "RazCustOpt" << "Form1" << QRect(176, 256, 65, 17);
    QTest::newRow("report holder below the viewer") << "Form2" << "Label2" << "Form2" << QRect(32, 496, 201, 41);
}

void TestCatalogue::placesInPixels()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, container);
    QFETCH(QRect, geometry);
    // The parent is checked as well as the geometry, because coordinates only mean something
    // relative to the right container.
    auto *widget = windowNamed(window).control<QWidget>(control);
    QCOMPARE(widget->parentWidget()->objectName(), container);
    QCOMPARE(widget->geometry(), geometry);
}

// Intervals are in milliseconds. No timer of any listed design is running just after it is built.
void TestCatalogue::timers_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("timer");
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("running");

    QTest::newRow("slide") << "reg" << "Timer2" << 1 << false;
    QTest::newRow("hiding fade") << "reg" << "Timer3" << 10 << false;
    QTest::newRow("pop-up fade") << "reg" << "Timer4" << 10 << false;
    QTest::newRow("pop-up slide") << "Form2" << "Timer3" << 10 << false;
}

void TestCatalogue::timers()
{
    QFETCH(QString, window);
    QFETCH(QString, timer);
    QFETCH(int, interval);
    QFETCH(bool, running);
    auto *t = windowNamed(window).control<QTimer>(timer);
    QVERIFY(t);
    QCOMPARE(t->interval(), interval);
    QCOMPARE(t->isActive(), running);
}

// Only a choice confirmed while the window lives may be reported. Once the window is being
// destroyed, the focus the box loses must not count as a pick.
void TestCatalogue::comboChoicesStopWhenTheWindowGoes()
{
    int chosen = 0;
    auto *window = new ChoiceCounter(chosen);
    window->show();
    // The window must be active so that setFocus really moves focus into the box. QTRY_VERIFY
    // waits because that focus change can arrive through events.
    QApplication::setActiveWindow(window);
    auto *box = window->control<QComboBox>("Combo1");
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    box->clearEditText();
    QTest::keyClicks(box, "2005");
    // Return confirms "2005", which gives the single counted choice that the test then expects to
    // stay at 1.
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(chosen, 1);
    // A year of the list typed and not chosen: closing the shown window takes
    // the focus from the box, which takes such a text as picked.
    box->clearEditText();
    QTest::keyClicks(box, "2004");
    // Typing alone confirms nothing, so the count stays at 1 until the window goes.
    QCOMPARE(chosen, 1);
    // Destroying the shown window takes the focus from the box with "2004" still typed in it. The
    // count still reading 1 afterwards shows the choice was not passed on.
    delete window;
    QCOMPARE(chosen, 1);
}

// Checks the object names in each menu of the tray form, in their designed order and nesting: the
// top menu, then Réglages, then its reset submenu.
void TestCatalogue::trayMenuTree()
{
    CatalogueWindow &trayForm = windowNamed("Form2");
    const auto names = [](QMenu *menu) {
        QStringList list;
        for (QAction *action : menu->actions())
            list << action->objectName();
        return list;
    };
    // MnuGraphique is in the menu even though controls_data has no row for it.
    QCOMPARE(names(trayForm.menuOf("Menu")), QStringList({"MnuAbout", "MnuViewer", "MnuGraphique", "MnuJournal", "MnuBilan", "Mnuréglages",
                                                       "MnuMaximize", "MnuMinimize", "MnuMinimize2", "MnuQuitter"}));
    QCOMPARE(names(trayForm.menuOf("Mnuréglages")), QStringList({"MnuOption", "MnuZero"}));
    QCOMPARE(names(trayForm.menuOf("MnuZero")), QStringList({"MnuzeroUtilisateur", "MnuZerojour", "MnuAll"}));
    // Exactly one of "Montrer" and "Cacher" is offered.
    QVERIFY(trayForm.control<QAction>("MnuMaximize")->isVisible() != trayForm.control<QAction>("MnuMinimize")->isVisible());
}

// The reset pair and the package pair sit in separate exclusive groups. Checking RazCustOpt must
// clear Raz1erOpt and leave IllimitOpt alone, and the reverse holds for ForfCustOpt.
void TestCatalogue::optionGroupsAreIndependent()
{
    CatalogueWindow optionsDialog(catalogue::optionsDialog());
    // The dialog is shown so the mouse clicks reach real, laid-out buttons.
    optionsDialog.show();
    auto *first = optionsDialog.control<QRadioButton>("Raz1erOpt");
    auto *chosenDay = optionsDialog.control<QRadioButton>("RazCustOpt");
    auto *unlimited = optionsDialog.control<QRadioButton>("IllimitOpt");
    auto *package = optionsDialog.control<QRadioButton>("ForfCustOpt");

    // The click lands 4 pixels in from the left and halfway down, where the radio indicator sits,
    // so it checks the button.
    QTest::mouseClick(chosenDay, Qt::LeftButton, {}, QPoint(4, chosenDay->height() / 2));
    QVERIFY(chosenDay->isChecked());
    QVERIFY(!first->isChecked());
    QVERIFY(unlimited->isChecked());

    QTest::mouseClick(package, Qt::LeftButton, {}, QPoint(4, package->height() / 2));
    QVERIFY(package->isChecked());
    QVERIFY(!unlimited->isChecked());
    QVERIFY(chosenDay->isChecked());
}

// A language file that gives one caption changes that control only. Every other control keeps its
// designed text, and the window keeps its designed title.
void TestCatalogue::languageFileChangesOnlyWhatItGives()
{
    QTemporaryDir dir;
    writeLanguageFile(dir.path(), "English", "[Form1]\nCommand2_Caption=Cancel\n");

    CatalogueWindow optionsDialog(catalogue::optionsDialog());
    // The language is looked up in the temporary folder only, which holds the one English file
    // written above.
    Language language({dir.path()});
    QVERIFY(language.select("English"));
    language.apply({&optionsDialog});

    QCOMPARE(optionsDialog.windowTitle(), catalogue::optionsDialog().caption);
    for (const catalogue::Control &design : catalogue::optionsDialog().controls) {
        // Of all the options dialog's controls, only Command2 should read "Cancel"; every other
        // one is compared with its text in the design.
        const QString expected = design.name == "Command2" ? QStringLiteral("Cancel") : design.text;
        QCOMPARE(shownText(optionsDialog.control(design.name)), expected);
    }
}

// List and combo boxes are built when the window is first shown or one is asked
// for, as they would have been with the window: with the text a language gave
// them, shown, in the designed tab order.
void TestCatalogue::itemViewsComeWhenFirstNeeded()
{
    // The year box's index is found by name, so its text can be read and set through the window
    // before any combo box has been built.
    CatalogueWindow viewer(catalogue::trayForm());
    int yearBox = 0;
    while (viewer.controlName(yearBox) != QStringLiteral("Combo1"))
        ++yearBox;
    // An item view not built yet already reports an empty text instead of no value.
    QCOMPARE(viewer.controlText(yearBox), std::optional<QString>(QString()));
    viewer.setControlText(yearBox, QStringLiteral("2010"));
    QCOMPARE(viewer.controlText(yearBox), std::optional<QString>(QStringLiteral("2010")));
    // After the text is set, there is still no combo or list widget: setting a control's text does
    // not build it.
    QVERIFY(!viewer.findChild<QComboBox *>());
    QVERIFY(!viewer.findChild<QListView *>());
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    // Showing the window builds both item views, and the year box gets the "2010" that was set
    // before it existed.
    auto *years = viewer.findChild<QComboBox *>(QStringLiteral("Combo1"));
    auto *lines = viewer.findChild<QListView *>(QStringLiteral("List1"));
    QVERIFY(years && lines);
    QCOMPARE(viewer.control(QStringLiteral("Combo1")), years);
    QCOMPARE(years->currentText(), QStringLiteral("2010"));
    QVERIFY(years->isVisible() && lines->isVisible());
    viewer.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&viewer));
    years->setFocus();
    // With the window active, Tab steps from the year box to the list and then to Command1, which
    // is the designed tab order.
    QTest::keyClick(&viewer, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), lines);
    QTest::keyClick(&viewer, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), viewer.control<QWidget>(QStringLiteral("Command1")));

    // A second window, never shown. Asking for List1 through control() builds it, and the year box
    // is built along with it, while the window stays hidden.
    CatalogueWindow hidden(catalogue::trayForm());
    QVERIFY(hidden.control<QListView>(QStringLiteral("List1")));
    QVERIFY(hidden.findChild<QComboBox *>(QStringLiteral("Combo1")));
    QVERIFY(!hidden.isVisible());
}

// Each window must open with focus on its first control, whether that control is an item view
// built late or a button built at once.
void TestCatalogue::opensOnItsFirstControl_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("first");

    QTest::newRow("a year box built late") << "Form2" << "Combo1";
    QTest::newRow("a list built late") << "Form5" << "List1";
    QTest::newRow("a button built at once") << "Form1" << "Command1";
}

void TestCatalogue::opensOnItsFirstControl()
{
    QFETCH(QString, window);
    QFETCH(QString, first);
    // The design is looked up the same way windowNamed does it, so the last design of that name is
    // used, but here a fresh window is built for each row.
    const catalogue::Window *design = nullptr;
    for (const catalogue::Window *candidate : catalogue::all()) {
        if (candidate->name == window)
            design = candidate;
    }
    // A window of its own is needed because the shared ones are never shown, and an active window
    // is needed before focus can be checked.
    CatalogueWindow w(*design);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(QApplication::focusWidget(), w.control<QWidget>(first));
}

// QTEST_MAIN makes a full QApplication, which these widget tests need to show windows and to send
// mouse and key events.
QTEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
