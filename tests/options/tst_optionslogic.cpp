// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestSupport.h"

#include "metering/DateText.h"
#include "options/OptionsLogic.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QTest>

namespace {

// The options every "OK" writes, with their texts.
QMap<QString, QString> options(ConsoleFixture &f)
{
    // Collects every value the backend holds under the machine-wide Options key, keyed by name.
    // Tests use it to compare everything an OK wrote or left alone.
    QMap<QString, QString> values;
    for (const auto &v : f.t.backend.list(SettingsStore::LocalMachine, "SOFTWARE\\Dialmeter\\Options"))
        values[QString::fromStdString(v.name)] = QString::fromStdString(v.text);
    return values;
}

struct Options : ConsoleFixture {
    // The clock is fixed on 20 March 2004 at 9:00, and the reset-date rows below are worked out
    // from that day.
    explicit Options(bool firstRun = false)
    {
        if (firstRun)
            set("Options\\FirstBoot", "1");
        clock.set(QDateTime(QDate(2004, 3, 20), QTime(9, 0)));
        run();
    }
    OptionsLogic logic{core, meter, [this] { controller.applyLanguageAndOptions(); }};
};

} // namespace

class TestOptionsLogic : public QObject {
    Q_OBJECT
private slots:
    void firstRunShowsTheDesignAndItsOkWritesEverything();
    void controlsToStoredTexts_data();
    void controlsToStoredTexts();
    void storedTextsBackToControls();
    void okKeepsAResetDateStillAhead_data();
    void okKeepsAResetDateStillAhead();
    void refusals_data();
    void refusals();
    void toolkitTextsFollowTheLanguage_data();
    void toolkitTextsFollowTheLanguage();
    void defaultPosition();
    void movingTogglesAndOkAnchors();
    void totalHidingWithAnUnreadableX();
    void confirmingWhileHiddenBringsTheConsoleBack_data();
    void confirmingWhileHiddenBringsTheConsoleBack();
    void whereTheCompositorPlacesTheConsoleOkKeepsItsStoredPlace_data();
    void whereTheCompositorPlacesTheConsoleOkKeepsItsStoredPlace();
    void theHidingStylesOfferedAreThoseTheDesktopAllows_data();
    void theHidingStylesOfferedAreThoseTheDesktopAllows();
};

void TestOptionsLogic::firstRunShowsTheDesignAndItsOkWritesEverything()
{
    Options o(true);
    OptionsForm form;
    o.logic.load(form);
    // A first start greys out the buttons offered only later. It also disables the alarm, since
    // the package starts unlimited.
    QVERIFY(!form.laterButtonsEnabled);
    QVERIFY(!form.alarmEnabled); // unlimited package
    QCOMPARE(form.language, QStringLiteral("Français"));
    // All four start checked, yet the written Alarm is 0 because the package is unlimited.
    QVERIFY(form.launchAtStartup && form.percentBar && form.popup && form.alarm);

    // OK on the untouched form writes exactly this set. Comparing whole maps catches any name
    // added or missing.
    QVERIFY(o.logic.ok(form));
    const QMap<QString, QString> written = options(o);
    const QMap<QString, QString> expected{
        {"Langage", "Français"}, {"LaunchAtWinStartup", "1"}, {"Pourcent", "1"}, {"Alarm", "0"}, {"Raz", "1"},
        {"Forfait", "00:00:00"}, {"Forf", "0"}, {"Pop", "1"}, {"indivisible", "0"}, {"Top", "0"},
        {"OldHideWay", "True"}, {"Caché", "False"}, {"X", "15600"}, {"Y", "400"}, {"Ancrage", "1"},
        {"FirstBoot", "0"}};
    QCOMPARE(written, expected);
    // OK also shows the console once, and through the callback it sets the startup entry.
    QCOMPARE(o.view.consoleShown, 1);
    QVERIFY(o.startupEntry.entry.has_value()); // the options took effect at once
}

void TestOptionsLogic::controlsToStoredTexts_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("written"); // name=text

    // Checking the alarm without a custom package still stores Alarm as 0 and the package as zero
    // hours.
    QTest::addRow("alarm with the unlimited package") << "alarm" << QStringList{"Alarm=0", "Forfait=00:00:00", "Forf=0"};
    // A custom package is stored twice: Forfait as hh:mm:ss, and Forf as typed, keeping the comma
    // or point.
    QTest::addRow("one hour") << "hours=1" << QStringList{"Alarm=1", "Forfait=01:00:00", "Forf=1"};
    QTest::addRow("150 hours") << "hours=150" << QStringList{"Forfait=150:00:00", "Forf=150"};
    QTest::addRow("one and a half hours") << "hours=1.5" << QStringList{"Forfait=01:30:00", "Forf=1.5"};
    QTest::addRow("decimal comma") << "hours=2,5" << QStringList{"Forfait=02:30:00", "Forf=2,5"};
    // 1.9999 h is 119.994 minutes, which rounds to 120, so Forfait is 02:00:00. The typed Forf is
    // not checked here.
    QTest::addRow("rounded to the minute") << "hours=1.9999" << QStringList{"Forfait=02:00:00"};
    // On the 20th, the 7th has passed: the next one is in April.
    QTest::addRow("reset on day 7") << "day=7" << QStringList{"Raz=7", "Anniversaire=" + datetext::storedDate(QDate(2004, 4, 7))};
    // The 25th is still ahead of the 20th, so the next reset stays in March.
    QTest::addRow("reset on day 25") << "day=25" << QStringList{"Raz=25", "Anniversaire=" + datetext::storedDate(QDate(2004, 3, 25))};
    QTest::addRow("total hiding") << "hide" << QStringList{"OldHideWay=False"};
    QTest::addRow("first minute in full") << "indivisible" << QStringList{"indivisible=1"};
}

void TestOptionsLogic::controlsToStoredTexts()
{
    QFETCH(QString, change);
    QFETCH(QStringList, written);
    Options o;
    OptionsForm form;
    o.logic.load(form);
    // Each branch changes only the controls the row asks for. The rest keeps what load() put in
    // the form.
    if (change == "alarm") {
        form.alarm = true;
        form.customPackage = false;
    } else if (change.startsWith("hours=")) {
        form.customPackage = true;
        form.alarm = true;
        form.hours = change.mid(6);
    } else if (change.startsWith("day=")) {
        form.customResetDay = true;
        form.resetDay = change.mid(4);
    } else if (change == "hide") {
        form.hideCompletely = true;
    } else if (change == "indivisible") {
        form.indivisible = true;
    }
    QVERIFY(o.logic.ok(form));
    const QMap<QString, QString> stored = options(o);
    for (const QString &pair : written)
        QCOMPARE(pair.section('=', 0, 0) + "=" + stored.value(pair.section('=', 0, 0)), pair);
    // The meter takes the new package at once, so its package time reads like the stored Forfait.
    QCOMPARE(durationText(o.meter.packageTime()), stored.value("Forfait"));
}

void TestOptionsLogic::storedTextsBackToControls()
{
    Options o;
    // Stored texts in the settings' own spellings: a decimal comma, 0 and 1 flags, and False for
    // OldHideWay.
    for (const char *pair : {"Langage=English", "LaunchAtWinStartup=0", "Pourcent=1", "Alarm=1", "Forfait=02:30:00",
                             "Forf=2,5", "Raz=12", "Top=1", "Pop=0", "OldHideWay=False"})
        o.set(QStringLiteral("Options\\") + QString::fromLatin1(pair).section('=', 0, 0),
              QString::fromLatin1(pair).section('=', 1));
    // Written under the lower-case name, read back under the capitalised one.
    o.t.store.write(SettingsStore::LocalMachine, "SOFTWARE\\Dialmeter\\Options\\indivisible", "1");
    // An English file must exist, even an empty one, for that language to be selected. Applying
    // then refreshes language and options before load() reads them.
    writeLanguageFile(o.t.dir.path(), "English", "");
    o.controller.applyLanguageAndOptions();
    OptionsForm form;
    o.logic.load(form);
    QVERIFY(form.laterButtonsEnabled);
    QCOMPARE(form.language, QStringLiteral("English"));
    QVERIFY(!form.launchAtStartup);
    // indivisible comes back checked although it was written only under the lower-case name.
    QVERIFY(form.percentBar && form.alarm && form.alarmEnabled && form.onTop && form.indivisible);
    QVERIFY(form.customPackage);
    // The hours come back exactly as stored, comma included, beside the formatted package time.
    QCOMPARE(form.hours, QStringLiteral("2,5"));
    QCOMPARE(form.packageTime, QStringLiteral("02:30:00"));
    QVERIFY(form.customResetDay);
    QCOMPARE(form.resetDay, QStringLiteral("12"));
    QVERIFY(!form.popup);
    // OldHideWay False reads back as total hiding chosen.
    QVERIFY(form.hideCompletely);
}

void TestOptionsLogic::okKeepsAResetDateStillAhead_data()
{
    QTest::addColumn<QString>("resetDay");
    QTest::addColumn<QDate>("stored"); // the stored next reset date
    QTest::addColumn<QString>("day");  // the day chosen in the dialog
    QTest::addColumn<QDate>("next");   // the next reset date after "OK"

    // Today is 20 March 2004.
    QTest::addRow("same day, reset made on the 15th") << "15" << QDate(2004, 4, 15) << "15" << QDate(2004, 4, 15);
    // The 25th is still ahead of the 20th, so the stored March date is kept.
    QTest::addRow("same day, still ahead this month") << "25" << QDate(2004, 3, 25) << "25" << QDate(2004, 3, 25);
    // Choosing another day recomputes the date: from the 20th, the next 25th is 25 March.
    QTest::addRow("another day") << "15" << QDate(2004, 4, 15) << "25" << QDate(2004, 3, 25);
    // Going from Raz 1 to day 15 gives 15 April, the next 15th after the 20th.
    QTest::addRow("from the first of the month") << "1" << QDate(2004, 4, 15) << "15" << QDate(2004, 4, 15);
    // A stored date on a day other than the chosen one is replaced by the next 15th, 15 April.
    QTest::addRow("stored date on another day") << "15" << QDate(2004, 4, 10) << "15" << QDate(2004, 4, 15);
    // A late reset (the meter off on the 25th, started on 3 March) set the
    // 25th of April; the 25th of March would be a second reset in one period.
    QTest::addRow("same day, reset made late") << "25" << QDate(2004, 4, 25) << "25" << QDate(2004, 4, 25);
    // A date beyond the next 15th is brought back to 15 April.
    QTest::addRow("stored date months ahead") << "15" << QDate(2004, 9, 15) << "15" << QDate(2004, 4, 15);
    // A stored date already past moves to the next 15th.
    QTest::addRow("stored date passed") << "15" << QDate(2004, 3, 15) << "15" << QDate(2004, 4, 15);
}

void TestOptionsLogic::okKeepsAResetDateStillAhead()
{
    QFETCH(QString, resetDay);
    QFETCH(QDate, stored);
    QFETCH(QString, day);
    QFETCH(QDate, next);
    Options o;
    o.set("Options\\Raz", resetDay);
    o.set("Options\\Anniversaire", datetext::storedDate(stored));
    OptionsForm form;
    o.logic.load(form);
    // Only the reset day is changed, so OK alone decides whether the stored date stands.
    form.customResetDay = true;
    form.resetDay = day;
    QVERIFY(o.logic.ok(form));
    QCOMPARE(o.get("Options\\Anniversaire"), datetext::storedDate(next));
}

void TestOptionsLogic::refusals_data()
{
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("language");
    // Each row makes one control invalid. named is the word the built-in French message must
    // contain.
    QTest::addRow("hours not a number") << "beaucoup" << "" << "forfait" << "Français";
    // Zero and negative hours are refused, like text that is not a number.
    QTest::addRow("no hours") << "0" << "" << "forfait" << "Français";
    QTest::addRow("negative hours") << "-3" << "" << "forfait" << "Français";
    // Days 29 and 1 are refused, matching the 2 to 28 the dialog's list offers.
    QTest::addRow("day 29") << "" << "29" << "jour" << "Français";
    QTest::addRow("day 1") << "" << "1" << "jour" << "Français";
    // 7.5 is a number but not a whole day.
    QTest::addRow("day not whole") << "" << "7.5" << "jour" << "Français";
    // A language is refused when the test directory holds no file for it.
    QTest::addRow("a language without a file") << "" << "" << "langue" << "Klingon";
}

void TestOptionsLogic::refusals()
{
    QFETCH(QString, hours);
    QFETCH(QString, day);
    QFETCH(QString, named);
    QFETCH(QString, language);
    Options o;
    const QMap<QString, QString> before = options(o);
    OptionsForm form;
    o.logic.load(form);
    // An empty text leaves that control on its stored choice, so only the row's faulty control is
    // custom.
    form.customPackage = !hours.isEmpty();
    form.hours = hours;
    form.customResetDay = !day.isEmpty();
    form.resetDay = day;
    form.language = language;
    // refusal() gives an optional message, which the test expects to hold a value for every row.
    const auto message = o.logic.refusal(form);
    QVERIFY(message);
    QVERIFY2(message->contains(named), qPrintable(*message));
    // ok() refuses the same form and writes nothing: every stored option is as it was.
    QVERIFY(!o.logic.ok(form));
    QCOMPARE(options(o), before);

    // In the user's language.
    writeLanguageFile(o.t.dir.path(), "English",
                      "[Messages]\nPackageRefused=Not a package: %1\nResetDayRefused=Not a day: %1\n"
                      "LanguageRefused=Not a language: %1\n");
    // With English selected, refusal() uses the file's templates and puts the offending text in
    // for %1.
    QVERIFY(o.language.select("English"));
    // Maps the row's French word to the word in the English templates, e.g. jour to day.
    const QString what = named == "jour" ? "day" : named == "langue" ? "language" : "package";
    // The offending text is the hours when given, else the day, else the language name.
    QCOMPARE(*o.logic.refusal(form),
             QStringLiteral("Not a %1: %2").arg(what, !hours.isEmpty() ? hours : !day.isEmpty() ? day : language));
}

void TestOptionsLogic::toolkitTextsFollowTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("yes");
    QTest::addRow("built-in French") << "Français" << "&Oui";
    QTest::addRow("English") << "English" << "&Yes";
    // Languages are confirmed in turn, and the last one decides. Going back to French must bring
    // back the toolkit's French texts.
    QTest::addRow("French again") << "English,Français" << "&Oui";
}

void TestOptionsLogic::toolkitTextsFollowTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, yes);
    // The French texts come from the toolkit's translation files. Without them the test fails
    // rather than pass on untranslated text.
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_fr.qm"))
        QFAIL("the toolkit's French texts (qt6-translations-l10n) are not installed");
    Options o;
    // The English file names the en locale, and the toolkit texts checked below follow it.
    writeLanguageFile(o.t.dir.path(), "English", "[Language]\nLocale=en\n");
    for (const QString &chosen : language.split(',')) {
        OptionsForm form;
        o.logic.load(form);
        form.language = chosen;
        // Each OK applies its language at once, and the toolkit's texts change with it.
        QVERIFY(o.logic.ok(form));
    }
    // The standard buttons of the reset question.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), yes);
}

void TestOptionsLogic::defaultPosition()
{
    Options o;
    // Loads the controller with 15360. The default position puts X at 15360 - 3550 = 11810 and Y
    // at 400.
    o.controller.load(15360);
    o.logic.defaultPosition();
    QCOMPARE(o.get("Options\\X"), QStringLiteral("11810"));
    QCOMPARE(o.get("Options\\Y"), QStringLiteral("400"));
    QCOMPARE(o.view.left, qint64(11810));
    // Defaulting the position also stores the console as not hidden.
    QCOMPARE(o.get("Options\\Caché"), QStringLiteral("False"));
}

void TestOptionsLogic::movingTogglesAndOkAnchors()
{
    Options o;
    // toggleMoving() returns whether moving is now on. On stores Ancrage 0 and gives the view the
    // move cursor; off stores 1.
    QVERIFY(o.logic.toggleMoving());
    QCOMPARE(o.get("Options\\Ancrage"), QStringLiteral("0"));
    QVERIFY(o.view.movableCursor);
    QVERIFY(!o.logic.toggleMoving());
    QCOMPARE(o.get("Options\\Ancrage"), QStringLiteral("1"));
    QVERIFY(!o.view.movableCursor);

    // Left in moving mode, an OK anchors the console again and stores Ancrage as 1.
    QVERIFY(o.logic.toggleMoving());
    OptionsForm form;
    o.logic.load(form);
    QVERIFY(o.logic.ok(form));
    QCOMPARE(o.get("Options\\Ancrage"), QStringLiteral("1"));
}

void TestOptionsLogic::totalHidingWithAnUnreadableX()
{
    Options o;
    const qint64 left = o.view.left;
    // An X that is not a number must not move the console when total hiding is chosen. OK writes
    // the view's actual left back instead.
    o.set("Options\\X", "quelque part");
    OptionsForm form;
    o.logic.load(form);
    form.hideCompletely = true;
    QVERIFY(o.logic.ok(form));
    QCOMPARE(o.view.left, left);
    QCOMPARE(o.get("Options\\X"), QString::number(left));
}

void TestOptionsLogic::confirmingWhileHiddenBringsTheConsoleBack_data()
{
    QTest::addColumn<QString>("oldHideWay");
    QTest::addColumn<bool>("dragged");
    QTest::addColumn<int>("hideTicks"); // -1: to the end of the hide
    QTest::addColumn<bool>("defaultPosition");

    QTest::addRow("slid away, OK") << "True" << false << -1 << false;
    QTest::addRow("slid away after a drag, OK") << "True" << true << -1 << false;
    QTest::addRow("half slid away after a drag, OK") << "True" << true << 20 << false;
    QTest::addRow("faded out, OK") << "False" << false << -1 << false;
    QTest::addRow("faded out after a drag, OK") << "False" << true << -1 << false;
    QTest::addRow("slid away, default position") << "True" << true << -1 << true;
    QTest::addRow("faded out, default position") << "False" << false << -1 << true;
}

void TestOptionsLogic::confirmingWhileHiddenBringsTheConsoleBack()
{
    QFETCH(QString, oldHideWay);
    QFETCH(bool, dragged);
    QFETCH(int, hideTicks);
    QFETCH(bool, defaultPosition);
    Options o;
    o.set("Options\\OldHideWay", oldHideWay);
    o.core.applyHidingAndPlacement();
    // Moves the view 4000 left without storing it, so the expected place is where the console
    // stands, not the stored X.
    if (dragged)
        o.view.placeLeft(o.view.left - 4000); // where a drag left it, not stored
    const qint64 shown = o.view.left;
    // Sliding hides run the Slide timer and fading hides run HideFade. The loop below steps the
    // chosen one by hand.
    const auto timer = oldHideWay == "True" ? ConsoleView::Timer::Slide : ConsoleView::Timer::HideFade;
    o.core.hiding().toggleHidden();
    // Steps until the timer stops or hideTicks steps have run. -1 never equals tick, so those rows
    // hide fully, while 20 stops partway.
    for (int tick = 0; o.view.running(timer) && tick != hideTicks; ++tick)
        timer == ConsoleView::Timer::Slide ? o.core.hiding().slideStep() : o.core.hiding().hideFadeStep();

    qint64 expected = shown;
    if (defaultPosition) {
        o.logic.defaultPosition();
        // The same 3550 offset from the screen as in defaultPosition.
        expected = ConsoleFixture::Screen1280 - 3550;
    } else {
        OptionsForm form;
        o.logic.load(form);
        QVERIFY(o.logic.ok(form));
    }
    // Either way the console is back at its place with the timer stopped, at alpha 255 if it
    // faded, and the view no longer offers to show it.
    QCOMPARE(o.view.left, expected);
    QCOMPARE(o.get("Options\\X"), QString::number(expected));
    QVERIFY(!o.view.running(timer));
    QVERIFY(o.view.alphas.isEmpty() || o.view.alphas.last() == 255);
    QCOMPARE(o.view.offersShow, std::optional<bool>(false));
    QCOMPARE(o.get("Options\\Caché"), QStringLiteral("False"));
    // The state saved at the quit says the same.
    o.controller.saveState();
    QCOMPARE(o.get("Options\\Caché"), QStringLiteral("False"));
    // And the next "Cacher" hides it from there.
    o.core.hiding().toggleHidden();
    QVERIFY(o.view.running(timer));
}

void TestOptionsLogic::whereTheCompositorPlacesTheConsoleOkKeepsItsStoredPlace_data()
{
    QTest::addColumn<QString>("x");
    QTest::addRow("a place stored on an X11 desktop") << "3000";
    QTest::addRow("no place stored") << QString();
}

void TestOptionsLogic::whereTheCompositorPlacesTheConsoleOkKeepsItsStoredPlace()
{
    QFETCH(QString, x);
    ConsoleFixture o;
    // With the compositor placing windows, the console's stored position is not applied.
    o.core.setCompositorPlaces(true);
    if (!x.isNull()) {
        o.set("Options\\X", x);
        o.set("Options\\Y", "1500");
    }
    o.controller.load(ConsoleFixture::Screen1280);
    OptionsLogic logic{o.core, o.meter, [&o] { o.controller.applyLanguageAndOptions(); }};
    OptionsForm form;
    logic.load(form);
    QVERIFY(logic.ok(form));
    // The text a read gives for a value that was never written. With no place stored, OK must
    // still write neither X nor Y.
    const QString missing = SettingsStore::ErrorText;
    // A stored place is kept as it was, untouched by the OK.
    QCOMPARE(o.get("Options\\X"), x.isNull() ? missing : x);
    QCOMPARE(o.get("Options\\Y"), x.isNull() ? missing : QStringLiteral("1500"));
}

void TestOptionsLogic::theHidingStylesOfferedAreThoseTheDesktopAllows_data()
{
    QTest::addColumn<bool>("opacityShows");
    QTest::addColumn<bool>("compositorPlaces");
    QTest::addColumn<bool>("placesRefused");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<bool>("fades");
    // Total hiding is offered only when opacity shows and the desktop neither places the console
    // itself nor refuses its places. The form shows fading where either of those holds.
    QTest::addRow("both styles") << true << false << false << true << false;
    QTest::addRow("no opacity: slides") << false << false << false << false << false;
    QTest::addRow("compositor places: fades") << true << true << false << false << true;
    QTest::addRow("window manager keeps it: fades") << true << false << true << false << true;
    QTest::addRow("neither: taken off the screen") << false << false << true << false << true;
}

void TestOptionsLogic::theHidingStylesOfferedAreThoseTheDesktopAllows()
{
    QFETCH(bool, opacityShows);
    QFETCH(bool, compositorPlaces);
    QFETCH(bool, placesRefused);
    QFETCH(bool, offered);
    QFETCH(bool, fades);
    Options o;
    o.set("Options\\OldHideWay", "True");
    // setOldWindows(true) stands for a desktop where opacity does not show, hence the negation.
    o.core.setOldWindows(!opacityShows);
    o.core.setCompositorPlaces(compositorPlaces);
    o.core.setPlacesRefused(placesRefused);
    OptionsForm form;
    o.logic.load(form);
    QCOMPARE(form.hideCompletelyEnabled, offered);
    QCOMPARE(form.hideCompletely, fades);
    // What a desktop imposes leaves the choice stored for one that offers it.
    form.hideCompletely = true;
    QVERIFY(o.logic.ok(form));
    // Only where total hiding is offered does OK store the change. Elsewhere OldHideWay keeps True
    // whatever the form says.
    QCOMPARE(o.get("Options\\OldHideWay"), offered ? QStringLiteral("False") : QStringLiteral("True"));
}

QTEST_GUILESS_MAIN(TestOptionsLogic)
#include "tst_optionslogic.moc"
