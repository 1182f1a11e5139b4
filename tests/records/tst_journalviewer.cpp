// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestSupport.h"

#include "app/WindowSet.h"
#include "records/JournalItems.h"
#include "records/ConnectionViewer.h"
#include "records/JournalViewer.h"

#include <QAction>
#include <QPushButton>

#include <QTest>

namespace {

// The fixture's clock is fixed at 8 December 2006, 21:00, which puts the journal's current file in
// 2006. Members are built in the order they are declared, so dir exists before journal and
// language use its path, and both exist before viewer takes them.
struct Viewer {
    Viewer() { clock.set(QDateTime(QDate(2006, 12, 8), QTime(21, 0))); }
    // Opening with WriteOnly truncates the file, so each call replaces the journal's whole content
    // rather than appending to it. If the open fails, QVERIFY returns only from this helper.
    void write(const QByteArray &content)
    {
        QFile file(journal.currentFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Collects the viewer's rows in order so a whole list can be compared at once.
    QStringList rows() const
    {
        QStringList list;
        for (int i = 0; i < viewer.rows(); ++i)
            list << viewer.row(i);
        return list;
    }
    QTemporaryDir dir;
    FakeClock clock;
    Journal journal{dir.path(), clock};
    Language language{{dir.path()}};
    JournalViewer viewer{journal, language};
};

} // namespace

class TestJournalViewer : public QObject {
    Q_OBJECT
private slots:
    void items_data();
    void items();
    void showsTheCurrentYearEachTime();
    void effacerDeletesTheShownFile();
    void missingFile();
    void failedClearIsTold();
    void longJournalsAreCutAndSaySo_data();
    void longJournalsAreCutAndSaySo();
    void plantedLinkIsNotRead();
    void theFirstShowingReadsTheJournalOnce();
};

// Each row gives raw journal bytes and the items JournalItems::parse must give. Lines end at CR LF
// or LF, and a line of blanks alone gives one empty item, as " \r\n" gives "" here.
void TestJournalViewer::items_data()
{
    QTest::addColumn<QByteArray>("journal");
    QTest::addColumn<QStringList>("rows");

    QTest::addRow("one connection") << QByteArray("08/12/2006    21:02:47      ann           Connexion\r\n"
                                                  "08/12/2006    21:12:47      ann           Déconnexion 00:10:00\r\n"
                                                  " \r\n")
                                    << QStringList{"08/12/2006    21:02:47      ann           Connexion",
                                                   "08/12/2006    21:12:47      ann           Déconnexion 00:10:00",
                                                   ""};
    QTest::addRow("empty file") << QByteArray() << QStringList();
    // The first line carries a byte that is not valid UTF-8 and is read as an 8-bit character.
    // Both lines must come out as the same text.
    QTest::addRow("older 8-bit lines beside UTF-8 ones")
        << QByteArray("ann D\xe9" "connexion 00:10:00\r\nann Déconnexion 00:20:00\r\n")
        << QStringList{"ann Déconnexion 00:10:00", "ann Déconnexion 00:20:00"};
    // "a word, and more" splits into "a word" and "and more", because the blank after the comma is
    // not kept.
    QTest::addRow("a comma splits, blanks after it dropped") << QByteArray("a word, and more\r\n")
                                                             << QStringList{"a word", "and more"};
    QTest::addRow("quoted item keeps its comma") << QByteArray("\"one, two\", three\n") << QStringList{"one, two", "three"};
    // The quote is never closed, so the comma stays inside the item up to the line end. The next
    // line is then parsed anew as "next".
    QTest::addRow("unclosed quote runs to the line's end") << QByteArray("\"open, still\nnext\n")
                                                           << QStringList{"open, still", "next"};
    // A comma at the end still opens an item, which is empty.
    QTest::addRow("trailing comma") << QByteArray("a,\n") << QStringList{"a", ""};
    QTest::addRow("no final line end") << QByteArray("last") << QStringList{"last"};
}

// Checks the parser alone, without a viewer or a file.
void TestJournalViewer::items()
{
    QFETCH(QByteArray, journal);
    QFETCH(QStringList, rows);
    const JournalItems items = JournalItems::parse(journal);
    QStringList read;
    for (int i = 0; i < items.count(); ++i)
        read << items.item(i);
    QCOMPARE(read, rows);
}

// Each reload reads the file again, and the window title carries the clock's year with its leading
// blanks.
void TestJournalViewer::showsTheCurrentYearEachTime()
{
    Viewer v;
    v.write("2006 line\r\n");
    v.viewer.reload();
    QCOMPARE(v.viewer.windowTitle(), QStringLiteral("   Journal des connexions -  2006"));
    QCOMPARE(v.rows(), QStringList{"2006 line"});

    // Lines written since, and a new year, are shown when it is shown again.
    v.write("2006 line\r\nlater line\r\n");
    v.viewer.hide();
    v.viewer.reload();
    QCOMPARE(v.rows(), QStringList({"2006 line", "later line"}));
    // Once the clock moves into 2007 the current file changes, so the 2006 lines are no longer
    // listed.
    v.clock.set(QDateTime(QDate(2007, 1, 1), QTime(0, 5)));
    v.write("2007 line\r\n");
    v.viewer.reload();
    QCOMPARE(v.viewer.windowTitle(), QStringLiteral("   Journal des connexions -  2007"));
    QCOMPARE(v.rows(), QStringList{"2007 line"});
}

// Erasing empties the list and deletes the file itself, so nothing exists at the current path
// afterwards.
void TestJournalViewer::effacerDeletesTheShownFile()
{
    Viewer v;
    v.write("a line\r\n");
    v.viewer.reload();
    QTest::mouseClick(v.viewer.eraseButton(), Qt::LeftButton);
    QCOMPARE(v.viewer.rows(), 0);
    QVERIFY(!QFile::exists(v.journal.currentFile()));
    // "OK" and the close box only hide.
    v.viewer.close();
    QVERIFY(!v.viewer.isVisible());
    v.viewer.reload();
    QTest::mouseClick(v.viewer.okButton(), Qt::LeftButton);
    QVERIFY(!v.viewer.isVisible());
}

// With no file, reload lists no rows, and clearing adds no message row.
void TestJournalViewer::missingFile()
{
    Viewer v;
    v.viewer.reload();
    QCOMPARE(v.viewer.rows(), 0);
    v.viewer.clearJournal(); // nothing to delete: nothing happens
    QCOMPARE(v.viewer.rows(), 0);
}

void TestJournalViewer::failedClearIsTold()
{
    // A name of the journal that neither goes nor empties.
    Viewer v;
    // A directory made at the journal file's name can neither be removed as a file nor emptied.
    // Clearing then leaves a single row, and that row names the file.
    QVERIFY(QDir(v.dir.path()).mkdir(QFileInfo(v.journal.currentFile()).fileName()));
    v.viewer.reload();
    v.viewer.clearJournal();
    QCOMPARE(v.viewer.rows(), 1);
    QVERIFY2(v.viewer.row(0).contains(QStringLiteral("n'a pas pu être effacé"))
                 && v.viewer.row(0).contains(v.journal.currentFile()),
             qPrintable(v.viewer.row(0)));
}

void TestJournalViewer::longJournalsAreCutAndSaySo_data()
{
    QTest::addColumn<QByteArray>("journal");
    QTest::addColumn<int>("listed");
    const QByteArray line(99, 'x');
    // MaxRows + 10 commas give MaxRows + 11 items, which are cut at MaxRows.
    QTest::addRow("one line of commas") << QByteArray(JournalItems::MaxRows + 10, ',') << JournalItems::MaxRows;
    // Each line is 100 bytes, 99 x's and a newline, repeated past MaxBytes. Only MaxBytes / 100
    // whole lines fit in what is read.
    QTest::addRow("more bytes than are read")
        << (line + "\n").repeated(JournalItems::MaxBytes / 100 + 50)
        << static_cast<int>(JournalItems::MaxBytes / 100);
}

void TestJournalViewer::longJournalsAreCutAndSaySo()
{
    QFETCH(QByteArray, journal);
    QFETCH(int, listed);
    Viewer v;
    v.write(journal);
    // Releases the test's own copy of the large content before the viewer reads the file.
    journal.clear();
    v.viewer.reload();
    // The listed items are followed by one extra row, a note saying the journal is too long.
    QCOMPARE(v.viewer.rows(), listed + 1);
    // The note must differ from the last item, so a cut item cannot pass for the note.
    QVERIFY(v.viewer.row(listed - 1) != v.viewer.row(listed));
    QVERIFY2(v.viewer.row(listed).contains("trop long"), qPrintable(v.viewer.row(listed)));
}

void TestJournalViewer::plantedLinkIsNotRead()
{
    Viewer v;
    QTemporaryDir elsewhere;
    const QString secret = elsewhere.filePath("secret.txt");
    QFile file(secret);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("someone else's line\r\n");
    file.close();
    // The current file is a symbolic link to a file in another folder. The viewer lists no line of
    // that file, only one row telling of the symbolic link.
    QVERIFY(QFile::link(secret, v.journal.currentFile()));
    v.viewer.reload();
    QCOMPARE(v.viewer.rows(), 1);
    QVERIFY2(v.viewer.row(0).contains("lien symbolique"), qPrintable(v.viewer.row(0)));
}

void TestJournalViewer::theFirstShowingReadsTheJournalOnce()
{
    Viewer v;
    v.write("a line\r\n");
    // The window set builds the viewer without reading the journal, so it starts with zero rows.
    // Triggering the connection viewer's journal action shows the window and reads the file,
    // giving exactly its one line.
    WindowSet windows(v.language);
    windows.setJournal(v.journal);
    // Made, the window has not read the journal: only showing it does.
    JournalViewer &viewer = windows.journalViewer();
    QCOMPARE(viewer.rows(), 0);
    windows.connectionViewer().journalAction()->trigger();
    QVERIFY(viewer.isVisible());
    QCOMPARE(viewer.rows(), 1);
    QCOMPARE(viewer.row(0), QStringLiteral("a line"));
}

QTEST_MAIN(TestJournalViewer)
#include "tst_journalviewer.moc"
