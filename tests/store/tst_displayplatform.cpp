// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/DisplayPlatform.h"

#include <QTest>

using displayplatform::Choice;

// Each row gives the Qt platform setting, the X11 display and the Wayland display, in that order,
// and the Choice that displayplatform::choose should return for them.
class TestDisplayPlatform : public QObject {
    Q_OBJECT
private slots:
    void choice_data();
    void choice();
    void compositorPlacedPlatforms();
};

void TestDisplayPlatform::choice_data()
{
    QTest::addColumn<QString>("qtPlatform");
    QTest::addColumn<QString>("x11");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<Choice>("expected");

    // With no Qt platform set, the choice follows the display names: when both are set, Wayland
    // wins over X11.
    QTest::addRow("Wayland session with XWayland: Wayland") << "" << ":0" << "wayland-0" << Choice::Wayland;
    QTest::addRow("X11 session") << "" << ":0" << "" << Choice::X11;
    QTest::addRow("Wayland alone") << "" << "" << "wayland-0" << Choice::Wayland;
    // A non-empty Qt platform gives Choice::Qt whatever displays are present, even when it is a
    // list separated by semicolons.
    QTest::addRow("the user's platform is kept") << "wayland" << ":0" << "wayland-0" << Choice::Qt;
    QTest::addRow("the user's list is kept") << "wayland;xcb" << ":0" << "wayland-0" << Choice::Qt;
    // With all three empty, choose falls back to Offscreen.
    QTest::addRow("no display at all") << "" << "" << "" << Choice::Offscreen;
    QTest::addRow("offscreen asked for") << "offscreen" << "" << "" << Choice::Qt;
}

void TestDisplayPlatform::choice()
{
    QFETCH(QString, qtPlatform);
    QFETCH(QString, x11);
    QFETCH(QString, wayland);
    QFETCH(Choice, expected);
    // The braced list passes the three strings in the column order: qtPlatform, then x11, then
    // wayland.
    QCOMPARE(displayplatform::choose({qtPlatform, x11, wayland}), expected);
}

void TestDisplayPlatform::compositorPlacedPlatforms()
{
    // "wayland" and "wayland-egl" are placed by the compositor; "xcb" and "offscreen" are not.
    QVERIFY(displayplatform::placedByCompositor("wayland"));
    QVERIFY(displayplatform::placedByCompositor("wayland-egl"));
    QVERIFY(!displayplatform::placedByCompositor("xcb"));
    QVERIFY(!displayplatform::placedByCompositor("offscreen"));
}

QTEST_GUILESS_MAIN(TestDisplayPlatform)
#include "tst_displayplatform.moc"
