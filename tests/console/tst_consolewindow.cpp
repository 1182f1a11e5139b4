// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/ConsoleWindow.h"
#include "language/Language.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

class TestConsoleWindow : public QObject {
    Q_OBJECT
private slots:
    void showsWhatTheCoreGivesIt();
    void wordsComeFromTheLanguageFile();
    void figuresLookAsLabelsWould();
};

void TestConsoleWindow::showsWhatTheCoreGivesIt()
{
    ConsoleWindow window;
    // The object name matches the [reg] section the language file uses for this window.
    QCOMPARE(window.objectName(), QStringLiteral("reg"));
    QCOMPARE(window.size(), QSize(250, 101));

    window.showCounters("12:34:56", "00:10:00", "123:00:01");
    window.setUserHeading("alice :");
    QCOMPARE(window.monthFigure()->text(), QStringLiteral("12:34:56"));
    QCOMPARE(window.dayFigure()->text(), QStringLiteral("00:10:00"));
    QCOMPARE(window.userFigure()->text(), QStringLiteral("123:00:01"));
    QCOMPARE(window.userHeading()->text(), QStringLiteral("alice :"));

    // The expected point fits dividing 15600 and 400 by 15 and dropping the fraction: 1040 and 26,
    // not 27.
    window.placeLeft(15600);
    window.placeTop(400);
    QCOMPARE(window.pos(), QPoint(1040, 26));

    // The window is shown first: isVisible on a child is true only while every parent is shown.
    window.show();
    QFrame *fill = window.percentFill();
    QVERIFY(!fill->isVisible());
    window.setPercentBarVisible(true);
    // The first argument is the fill's width in pixels: 8 here, whatever the caption says.
    window.setPercentBar(8, "25%");
    QVERIFY(fill->isVisible());
    QVERIFY(window.percentFrame()->isVisible());
    QCOMPARE(fill->width(), 8);
    QCOMPARE(window.percentCaption()->text(), QStringLiteral("25%"));

    QVERIFY(!window.packageIndicator()->isVisible());
    window.showPackageIndicator();
    QVERIFY(window.packageIndicator()->isVisible());
}

void TestConsoleWindow::wordsComeFromTheLanguageFile()
{
    QTemporaryDir dir;
    // Keys are the word's name with "_Caption", under the window's section.
    writeLanguageFile(dir.path(), "English", "[reg]\nDepuis_Caption=Connected for\nConnexion_Caption=Connection\n");

    // Language searches the given folders; until select() succeeds it gives the built-in words.
    Language language({dir.path()});
    // Without a file, and for a word a file lacks, the French word: never the
    // text holder's placeholder caption.
    QCOMPARE(language.word("Depuis"), QStringLiteral("Connecté depuis"));
    QVERIFY(language.select("English"));
    QCOMPARE(language.word("Depuis"), QStringLiteral("Connected for"));
    QCOMPARE(language.word("Connexion"), QStringLiteral("Connection"));
    // A word the selected file lacks falls back to the French one, not to an empty string.
    QCOMPARE(language.word("Déconnexion"), QStringLiteral("Déconnexion"));

    ConsoleWindow window;
    // The window shows whatever text it is handed; it takes no words of its own from the language.
    window.setStatus("Connected");
    window.setSurfaceToolTip("Connected for  00:12:34");
    QCOMPARE(window.statusLabel()->text(), QStringLiteral("Connected"));
    QCOMPARE(window.mouseSurface()->toolTip(), QStringLiteral("Connected for  00:12:34"));
}

// The figures draw themselves: each must look as a plain label with its text,
// font, colours and alignment would, both on its own and on the console once a
// new second has been shown.
void TestConsoleWindow::figuresLookAsLabelsWould()
{
    ConsoleWindow window;
    window.show();
    // The screen grab below needs the window mapped and painted, so the test waits for exposure.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.showCounters("12:34:56", "00:10:00", "123:00:01");

    for (QLabel *figure : {window.monthFigure(), window.dayFigure(), window.userFigure()}) {
        // Reference label with the figure's text, font, palette, alignment and size. Its
        // background is filled so that the palette's background shows, as on the figure.
        QLabel reference(figure->text());
        reference.setFont(figure->font());
        reference.setPalette(figure->palette());
        reference.setAutoFillBackground(true);
        reference.setAlignment(figure->alignment());
        reference.resize(figure->size());
        // Both images are converted to RGB32, so the comparison rests on colours only, not on the
        // grab's format or alpha.
        const QImage expected = reference.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(figure->grab().toImage().convertToFormat(QImage::Format_RGB32), expected);

        const QRect onConsole(figure->mapTo(&window, QPoint()), figure->size());
        const auto shown = [&] {
            // The screen grab shows what the console really put on screen, unlike a widget grab,
            // which repaints on demand.
            return window.screen()
                ->grabWindow(window.winId(), onConsole.x(), onConsole.y(), onConsole.width(), onConsole.height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        // QTRY: the screen may show the new second only a few frames later.
        QTRY_COMPARE(shown(), expected);
    }
}

QTEST_MAIN(TestConsoleWindow)
#include "tst_consolewindow.moc"
