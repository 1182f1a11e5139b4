// SPDX-License-Identifier: GPL-3.0-or-later
// Stores that were edited by hand, damaged or left half written: every value of
// the schema replaced at random by garbage, an empty text, a huge text, the value
// of another field, or left out. Each store is loaded, counts five connected
// seconds, meets a new day and gives its year report: nothing may crash, every
// message stays readable, and the counters come out as duration texts.
#include "support/TestSupport.h"

#include "metering/DateCheck.h"
#include "metering/DateText.h"
#include "metering/DurationText.h"
#include "records/YearReport.h"
#include "store/Schema.h"

#include <QRandomGenerator>

namespace {

// One value of the store's schema, named by its path below the product key, as the fixture's set
// and get take it.
struct Field {
    QString path; // below the product key
    // Case 0 writes it as it stands, and case 4 copies it into another field, so that one field
    // holds a well-formed value of the wrong kind.
    QString sample; // a text the meter itself would have written
};

QList<Field> schemaFields()
{
    const QString lastCheck = datetext::date(QDate(2004, 3, 14));
    const QString nextResetText = datetext::date(QDate(2004, 4, 15));
    // Strips the schema::Product prefix, so the schema's full paths match the relative paths the
    // fixture writes.
    const auto below = [](const QString &path) { return path.mid(schema::Product.size()); };
    using namespace schema::options;
    return {
        {below(hidden.path), "False"},                   {below(slideToHide.path), "True"},
        {below(left.path), "12000"},                     {below(top.path), "400"},
        {below(anchored.path), "1"},                     {below(alwaysOnTop.path), "1"},
        {below(language.path), "English"},               {below(launchAtLogOn.path), "0"},
        {below(percentBar.path), "1"},                   {below(packageAlarm.path), "1"},
        {below(popUp.path), "1"},                        {below(firstMinuteIndivisible.path), "1"},
        {below(package.path), "10:00:00"},               {below(packageHours.path), "1"},
        {below(resetDay.path), "15"},                    {below(nextReset.path), nextResetText},
        {below(firstStart.path), "0"},                   {below(links.path), "ppp*"},
        {below(schema::variables::monthTotal.path), "12:00:00"},
        {below(schema::variables::dayTotal.path), "01:00:00"},
        {below(schema::variables::user("alice").path), "05:00:00"},
        {below(schema::userSlot(0)), "Total"},           {below(schema::userSlot(1)), "alice"},
        {below(schema::userSlot(2)), "bob"},             {below(schema::variables::user("bob").path), "02:00:00"},
        {below(schema::report::meterDate.path), lastCheck},
        {below(schema::report::archive(2004, 2, "Total")), "30:00:00"},
        {below(schema::report::archive(2004, 2, "alice")), "20:00:00"},
    };
}

QString randomText(QRandomGenerator &random, int length)
{
    // Digits, time and date separators, quotes, accented letters, control characters, a CJK
    // character and an emoji, so garbage both looks like stored values and breaks them.
    static const QString alphabet = QStringLiteral("0123456789:::/.-, \\\"'éÉ€\t\r\nabcXYZ%&\x01\x7f\u00a0\u4e2d\U0001F600");
    QString text;
    text.reserve(length);
    // The loop stops once the length is reached, so a text may end up one character longer when
    // the last draw is the emoji.
    while (text.size() < length) {
        const int at = int(random.bounded(alphabet.size()));
        text += alphabet.at(at);
        // The emoji takes two UTF-16 units; appending the low surrogate after the high one keeps
        // the pair whole.
        if (alphabet.at(at).isHighSurrogate() && at + 1 < alphabet.size())
            text += alphabet.at(at + 1); // keep the emoji whole
    }
    return text;
}

} // namespace

class TestBadStore : public QObject {
    Q_OBJECT
private slots:
    void randomStoresNeitherCrashNorLoseTheCounters();
};

void TestBadStore::randomStoresNeitherCrashNorLoseTheCounters()
{
    const QList<Field> fields = schemaFields();
    // A fixed seed draws the same 500 stores on every run, so a failing store can be reproduced
    // from its number.
    QRandomGenerator random(20261210);
    for (int store = 0; store < 500; ++store) {
        // A fresh fixture for each store, so no damage carries over from the store before.
        ConsoleFixture f;
        QStringList made;
        for (const Field &field : fields) {
            QString text;
            // Six outcomes with equal odds: the sample, short garbage, an empty text, 100000
            // characters of garbage, another field's sample, or no value at all.
            switch (random.bounded(6)) {
            case 0: text = field.sample; break;
            case 1: text = randomText(random, 1 + int(random.bounded(40))); break;
            case 2: text = QString(); break;
            case 3: text = randomText(random, 100000); break;
            case 4: text = fields.at(int(random.bounded(fields.size()))).sample; break;
            // continue skips the set below, so the field stays absent from the store.
            default: made << field.path + " left out"; continue;
            }
            f.set(field.path, text);
            // Values are cut to 40 characters, so a failure names every field without printing the
            // huge texts.
            made << field.path + "=" + text.left(40) + (text.size() > 40 ? "..." : "");
        }
        const QByteArray what = QStringLiteral("store %1: %2").arg(store).arg(made.join(" | ")).toUtf8();

        // Load the store, count five seconds on a live link, count one more after the link drops,
        // then move a whole day ahead and check the date, so the new-day path runs on the damaged
        // values.
        f.run();
        f.linkUp();
        f.ticks(5);
        f.linkDown();
        f.ticks(1);
        f.clock.advanceSeconds(24 * 3600);
        f.meter.dateCheck().checkDate();
        const QStringList report = YearReport(f.meter, f.t.dir.filePath("log.txt")).reportLines("2004", "Année ");

        // Every message must be non-blank and shorter than 600 characters, so a huge stored text
        // never reaches the user whole.
        for (const QString &message : qAsConst(f.told))
            QVERIFY2(!message.trimmed().isEmpty() && message.size() < 600,
                     (what + "\nmessage: " + message.left(200).toUtf8()).constData());
        // Whatever the store held, the month, day and current user's counters must read back as
        // duration texts after the run.
        for (const QString &counter : {QStringLiteral("Variables\\Total"), QStringLiteral("Variables\\Jour"),
                                       QStringLiteral("Variables\\alice")})
            QVERIFY2(duration::isDurationText(f.get(counter)), (what + "\n" + counter.toUtf8() + "=" + f.get(counter).left(80).toUtf8()).constData());
        // The report holds at least its heading, even with no readable archive.
        QVERIFY2(!report.isEmpty(), what.constData());
        for (const QString &line : report)
            QVERIFY2(line.size() < 600, (what + "\nreport line: " + line.left(200).toUtf8()).constData());
    }
}

QTEST_GUILESS_MAIN(TestBadStore)
#include "tst_badstore.moc"
