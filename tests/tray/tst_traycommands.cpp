// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestSupport.h"

#include "tray/TrayCommands.h"
#include "tray/TrayView.h"

#include <QTest>

namespace {

// A tray icon whose questions the test answers, and that records what is asked.
class ScriptedTray final : public TrayView {
public:
    // Only the holder "Sur" has a text, and any other holder gets an empty string; resets()
    // expects the question asked to be exactly that text.
    QString holderText(const QString &holder) const override
    {
        return holder == QLatin1String("Sur") ? QStringLiteral("Êtes-vous sûr ?") : QString();
    }
    // Records each question as its title and question joined by " / ", then gives the scripted
    // answer, so resets() can check both what was asked and what a yes or a no leads to.
    bool askYesNo(const QString &title, const QString &question) override
    {
        asked << title + " / " + question;
        return answer;
    }
    // Counts each opening. When whileMenuOpen is set, it runs inside this call, so the messages it
    // sends reach TrayCommands before the menu returns.
    void openMenu() override
    {
        ++menus;
        // While the menu is open, the icon may send more messages.
        if (whileMenuOpen)
            whileMenuOpen();
    }

    bool answer = true;
    QStringList asked;
    int menus = 0;
    // Stays empty unless a test sets it, and it is tested before it is called.
    std::function<void()> whileMenuOpen;
};

// Three users: alice 03:00:00 plus bob 02:00:00 make Total 05:00:00, and the day has 00:20:00.
// Every counter gets 4000 bytes received and 300 sent.
struct Tray : ConsoleFixture {
    Tray()
    {
        set("User\\0", "Total");
        set("User\\1", "bob");
        set("User\\2", "alice");
        set("Variables\\Total", "05:00:00");
        set("Variables\\Jour", "00:20:00");
        set("Variables\\alice", "03:00:00");
        set("Variables\\bob", "02:00:00");
        for (const QString &counter : QStringList{"Total", "Jour", "alice", "bob"}) {
            set("Variables\\" + counter + ":reçus", "4000");
            set("Variables\\" + counter + ":envoyés", "300");
        }
        // Comes after every set, so the console starts from these stored values.
        run();
    }
    QStringList variables() { return valuesIn(QStringLiteral("Variables")); }
    ScriptedTray tray;
    // Declared after tray, and members are built in declaration order, so the tray exists before
    // TrayCommands gets a reference to it.
    TrayCommands commands{core, meter, tray};
};

} // namespace

class TestTrayCommands : public QObject {
    Q_OBJECT
private slots:
    void resets_data();
    void resets();
    void iconMessages_data();
    void iconMessages();
    void messagesWhileTheMenuIsOpenAreDropped();
    void tipText();
};

void TestTrayCommands::resets_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("shown"); // month, day, user

    // The counters as stored: each time counter with the bytes beside it.
    const auto counters = [](const QStringList &times, const QStringList &bytes) {
        // For example, {"alice=00:00:00"} with {"0"} gives "alice=00:00:00", "alice:envoyés=0" and
        // "alice:reçus=0". Any bytes entry other than "0" keeps 300 and 4000.
        QStringList stored;
        for (int i = 0; i < times.size(); ++i) {
            const QString name = times.at(i).section('=', 0, 0);
            const bool cleared = bytes.at(i) == "0";
            stored << times.at(i) << name + ":envoyés=" + (cleared ? "0" : "300")
                   << name + ":reçus=" + (cleared ? "0" : "4000");
        }
        return stored;
    };
    const QStringList untouched = counters({"alice=03:00:00", "bob=02:00:00", "Jour=00:20:00", "Total=05:00:00"},
                                           {"kept", "kept", "kept", "kept"});
    QTest::addRow("user, yes") << "user" << true << "Reset user"
                               << counters({"alice=00:00:00", "bob=02:00:00", "Jour=00:20:00", "Total=05:00:00"},
                                           {"0", "kept", "kept", "kept"})
                               << QStringList{"05:00:00", "00:20:00", "00:00:00"};
    QTest::addRow("day, yes") << "day" << true << "Reset day"
                              << counters({"alice=03:00:00", "bob=02:00:00", "Jour=00:00:00", "Total=05:00:00"},
                                          {"kept", "kept", "0", "kept"})
                              << QStringList{"05:00:00", "00:00:00", "03:00:00"};
    // The expected list has no bob entries at all, while alice, the user shown, is zeroed with the
    // day and the total.
    QTest::addRow("global, yes") << "all" << true << "Reset global"
                                 << counters({"alice=00:00:00", "Jour=00:00:00", "Total=00:00:00"}, {"0", "0", "0"})
                                 << QStringList{"00:00:00", "00:00:00", "00:00:00"};
    // A no leaves every stored counter as it was. The empty title is never compared.
    for (const char *command : {"user", "day", "all"})
        QTest::addRow("%s, no", command) << command << false << QString() << untouched
                                         << QStringList{"05:00:00", "00:20:00", "03:00:00"};
}

void TestTrayCommands::resets()
{
    QFETCH(QString, command);
    QFETCH(bool, yes);
    QFETCH(QString, title);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, shown);

    Tray t;
    t.tray.answer = yes;
    if (command == "user")
        t.commands.resetUser();
    else if (command == "day")
        t.commands.resetDay();
    else
        t.commands.resetAll();

    // Each command asks exactly one question, whatever the answer. Its text is checked only after
    // a yes.
    QCOMPARE(t.tray.asked.size(), 1);
    if (yes)
        QCOMPARE(t.tray.asked.front(), title + " / Êtes-vous sûr ?");
    QCOMPARE(t.variables(), stored);
    // The order is month, day, then user, as in the shown column.
    QCOMPARE(QStringList({durationText(t.meter.monthTotal()), durationText(t.meter.dayTotal()), durationText(t.meter.userMonth())}), shown);
    // The console's counters are expected to match only after a yes.
    if (yes)
        QCOMPARE(t.view.counters, shown);
    // The bytes go with the seconds beside them.
    QList<qint64> received;
    // A counter shown as 00:00:00 was cleared together with its bytes, so it expects 0 received.
    // Any other counter keeps 4000.
    for (const QString &counter : shown)
        received << (counter == "00:00:00" ? 0 : 4000);
    QCOMPARE(QList<qint64>({t.meter.monthTraffic().received, t.meter.dayTraffic().received,
                            t.meter.userTraffic().received}),
             received);
    // The report and the user list are never touched.
    QCOMPARE(t.get("User\\1"), QStringLiteral("bob"));
}

void TestTrayCommands::iconMessages_data()
{
    QTest::addColumn<int>("message");
    QTest::addColumn<bool>("fades");
    QTest::addColumn<int>("menus");
    QTest::addRow("left button up") << 514 << true << 0;
    QTest::addRow("right button up") << 517 << false << 1;
    // Every other message in this list neither fades the console nor opens the menu.
    for (int message : {512, 513, 515, 516, 518})
        QTest::addRow("%d", message) << message << false << 0;
}

void TestTrayCommands::iconMessages()
{
    QFETCH(int, message);
    QFETCH(bool, fades);
    QFETCH(int, menus);
    Tray t;
    t.commands.iconMessage(message);
    QCOMPARE(t.tray.menus, menus);
    QCOMPARE(t.view.running(ConsoleView::Timer::PopupFade), fades);
    // The last message is recorded whether or not it did anything.
    QCOMPARE(t.commands.lastMessage(), message);
}

void TestTrayCommands::messagesWhileTheMenuIsOpenAreDropped()
{
    Tray t;
    // Both nested messages arrive while the menu is open. menus stays 1, and no fade starts, so
    // both are dropped.
    t.tray.whileMenuOpen = [&] {
        t.commands.iconMessage(TrayCommands::LeftUp);
        t.commands.iconMessage(TrayCommands::RightUp);
    };
    t.commands.iconMessage(TrayCommands::RightUp);
    QCOMPARE(t.tray.menus, 1);
    QVERIFY(!t.view.running(ConsoleView::Timer::PopupFade));
    QCOMPARE(t.commands.lastMessage(), int(TrayCommands::RightUp));
    // Once the menu has closed, messages are handled again.
    t.commands.iconMessage(TrayCommands::LeftUp);
    QVERIFY(t.view.running(ConsoleView::Timer::PopupFade));
}

void TestTrayCommands::tipText()
{
    // Compared whole and by its length of 17 characters.
    QCOMPARE(TrayCommands::tipText(), QStringLiteral("Dialmeter v 3.6.2"));
    QCOMPARE(TrayCommands::tipText().size(), 17);
}

QTEST_GUILESS_MAIN(TestTrayCommands)
#include "tst_traycommands.moc"
