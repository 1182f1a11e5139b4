// SPDX-License-Identifier: GPL-3.0-or-later
#include "metering/DataAmount.h"

#include <QTest>

// Amounts of data as the user types them and as the meter shows them.
class TestDataAmount : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a typed text with the bytes it must give. Go, GB, Mo and MB are decimal
    // units: one gigabyte is 1 000 000 000 bytes and one megabyte 1 000 000.
    void parse_data();
    void parse();
    void text_data();
    void text();
    void typedBack_data();
    void typedBack();
};

void TestDataAmount::parse_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("bytes"); // -1: refused

    QTest::addRow("gigabytes, French") << "2 Go" << qint64(2'000'000'000);
    QTest::addRow("gigabytes, English") << "2 GB" << qint64(2'000'000'000);
    QTest::addRow("megabytes, French") << "500 Mo" << qint64(500'000'000);
    QTest::addRow("megabytes, English") << "500 MB" << qint64(500'000'000);
    // A comma or a point both separate decimals, so 1,5 Go and 1.5 Go both give 1,5 × 1 000 000
    // 000 = 1 500 000 000 bytes.
    QTest::addRow("decimal comma") << "1,5 Go" << qint64(1'500'000'000);
    QTest::addRow("decimal point") << "1.5 Go" << qint64(1'500'000'000);
    // The unit is read in any case and needs no blank before it.
    QTest::addRow("any case, no blank") << "1,5gO" << qint64(1'500'000'000);
    QTest::addRow("blanks around") << "  20  Go  " << qint64(20'000'000'000);
    // Nine decimals of a gigabyte reach the single byte. Decimals beyond that are accepted only
    // when they are zeros; compare the refused half and tenth of a byte below.
    QTest::addRow("down to the byte") << "0,000000001 Go" << qint64(1);
    QTest::addRow("trailing zeros finer than a byte") << "1,0000000000 Go" << qint64(1'000'000'000);
    // Empty, blank and zero texts mean no amount: they give 0 rather than a refusal. A bare 0
    // needs no unit, unlike the bare 2 below.
    QTest::addRow("empty is none") << "" << qint64(0);
    QTest::addRow("blank is none") << "   " << qint64(0);
    QTest::addRow("zero is none") << "0" << qint64(0);
    QTest::addRow("zero with a unit is none") << "0,0 Go" << qint64(0);
    // This is the qint64 maximum written in gigabytes. The "too large" row is one gigabyte more in
    // its whole part, 9 223 372 037 000 000 000, which overflows.
    QTest::addRow("largest that fits") << "9223372036,854775807 Go" << qint64(9'223'372'036'854'775'807);

    QTest::addRow("no unit") << "2" << qint64(-1);
    QTest::addRow("binary unit") << "2 GiB" << qint64(-1);
    QTest::addRow("unknown unit") << "2 To" << qint64(-1);
    QTest::addRow("unit alone") << "Go" << qint64(-1);
    QTest::addRow("negative") << "-2 Go" << qint64(-1);
    QTest::addRow("two separators") << "1,5,0 Go" << qint64(-1);
    QTest::addRow("separator without decimals") << "2, Go" << qint64(-1);
    // Half a byte and 0,0000001 Mo, a tenth of a byte, are not whole bytes, so both are refused.
    QTest::addRow("finer than a byte") << "0,5 o" << qint64(-1);
    QTest::addRow("a tenth of a byte") << "0,0000001 Mo" << qint64(-1);
    QTest::addRow("too large") << "9223372037 Go" << qint64(-1);
    QTest::addRow("far too large") << "99999999999999999999999 Mo" << qint64(-1);
    QTest::addRow("words") << "deux Go" << qint64(-1);
}

void TestDataAmount::parse()
{
    QFETCH(QString, typed);
    QFETCH(qint64, bytes);
    // value_or(-1) maps a refusal onto the -1 of the table. No accepted amount can collide with
    // it, since negative texts are refused.
    QCOMPARE(dataamount::parse(typed).value_or(-1), bytes);
}

void TestDataAmount::text_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("international");
    QTest::addColumn<QString>("french");

    // Below 1000 bytes the count is whole. Below 100 units one decimal is kept, rounded half up.
    // From 100 units the number is whole.
    QTest::addRow("nothing") << qint64(0) << "0 B" << "0 o";
    QTest::addRow("bytes") << qint64(999) << "999 B" << "999 o";
    QTest::addRow("one kilobyte") << qint64(1000) << "1.0 kB" << "1,0 ko";
    // 1 249 999 999 bytes is 1.249999999 GB, so it rounds down to 1.2. The next row, at exactly
    // 1.25 GB, rounds up to 1.3.
    QTest::addRow("rounded down") << qint64(1'249'999'999) << "1.2 GB" << "1,2 Go";
    QTest::addRow("rounded half up") << qint64(1'250'000'000) << "1.3 GB" << "1,3 Go";
    QTest::addRow("tens keep a decimal") << qint64(12'340'000) << "12.3 MB" << "12,3 Mo";
    QTest::addRow("hundreds are whole") << qint64(356'400'000'000) << "356 GB" << "356 Go";
    // 999 960 000 bytes is 999.96 MB. That rounds to 1000 MB, so the text moves up a unit to 1.0
    // GB.
    QTest::addRow("rounds up into the next unit") << qint64(999'960'000) << "1.0 GB" << "1,0 Go";
    // TB is the last unit, so the qint64 maximum stays in it as about 9 223 372.04, shown whole.
    QTest::addRow("last unit grows") << qint64(9'223'372'036'854'775'807) << "9223372 TB" << "9223372 To";
}

void TestDataAmount::text()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, international);
    QFETCH(QString, french);
    QCOMPARE(dataamount::text(bytes), international);
    // units takes the symbols from smallest to largest, then the decimal separator.
    QCOMPARE(dataamount::text(bytes, dataamount::units("o ko Mo Go To", ",")), french);
}

void TestDataAmount::typedBack_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("typed");

    // Zero types back as an empty field. Amounts from a gigabyte are written in Go, and smaller
    // ones in Mo. Either way, just enough decimals are kept to be exact to the byte; for example,
    // 500 000 bytes gives 0,5 Mo.
    QTest::addRow("none") << qint64(0) << "";
    QTest::addRow("whole gigabytes") << qint64(2'000'000'000) << "2 Go";
    QTest::addRow("decimals of a gigabyte") << qint64(1'250'000'000) << "1,25 Go";
    QTest::addRow("down to the byte") << qint64(1'000'000'001) << "1,000000001 Go";
    QTest::addRow("below a gigabyte") << qint64(500'000'000) << "500 Mo";
    QTest::addRow("below a megabyte") << qint64(500'000) << "0,5 Mo";
    QTest::addRow("largest") << qint64(9'223'372'036'854'775'807) << "9223372036,854775807 Go";
}

// The package's field shows the stored amount so that, applied again, it
// stays the same to the byte.
void TestDataAmount::typedBack()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, typed);
    const dataamount::Units french = dataamount::units("o ko Mo Go To", ",");
    QCOMPARE(dataamount::typed(bytes, french), typed);
    QCOMPARE(dataamount::parse(typed), std::optional<qint64>(bytes));
    // The English form must also parse back to the same byte count. This holds because parse
    // accepts both separators and both sets of symbols.
    const QString english = dataamount::typed(bytes, dataamount::units("B kB MB GB TB", "."));
    QCOMPARE(dataamount::parse(english), std::optional<qint64>(bytes));
}

QTEST_GUILESS_MAIN(TestDataAmount)
#include "tst_dataamount.moc"
