// SPDX-License-Identifier: GPL-3.0-or-later
// Every text a user reads in a designed window fits its control, in each
// shipped language, in the font the package installs for the designed one.
#include "catalogue/CatalogueWindow.h"
#include "language/Language.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QRegularExpression>
#include <QTest>

namespace {

// The part of the widget that its window shows: containers and the window
// itself cut what lies beyond their edges.
QRect visibleRect(const QWidget *widget)
{
    QRect shown = widget->rect();
    for (const QWidget *w = widget; !w->isWindow(); w = w->parentWidget()) {
        shown.translate(w->pos());
        shown &= w->parentWidget()->rect();
    }
    return shown;
}

// The width a text needs beyond its own in that control, and the width it
// has: check boxes and option buttons give some to their indicator.
int availableWidth(const QWidget *widget, const QRect &shown)
{
    const auto *button = qobject_cast<const QAbstractButton *>(widget);
    if (!button || qobject_cast<const QPushButton *>(button))
        return shown.width() - (button ? 2 * widget->style()->pixelMetric(QStyle::PM_ButtonMargin) : 0);
    QStyleOptionButton option;
    option.initFrom(button);
    option.rect = QRect(QPoint(0, 0), shown.size());
    const bool check = qobject_cast<const QCheckBox *>(button);
    return button->style()
        ->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, button)
        .width();
}

// Where a text fails to fit in the control: an empty text when it fits.
QString overflow(QWidget *widget, const QString &text)
{
    const QRect shown = visibleRect(widget);
    const QFontMetrics metrics(widget->font());
    const auto *label = qobject_cast<const QLabel *>(widget);
    QString plain = text;
    if (!label)
        plain.remove(QLatin1Char('&'));
    if (label && label->wordWrap()) {
        const int height =
            metrics.boundingRect(QRect(0, 0, shown.width(), 100000), Qt::TextWordWrap, plain).height();
        return height <= shown.height()
            ? QString()
            : QStringLiteral("%1 px high in %2").arg(height).arg(shown.height());
    }
    const int width = availableWidth(widget, shown);
    for (const QString &line : plain.split(QRegularExpression(QStringLiteral("[\r\n]+")))) {
        const int needed = metrics.horizontalAdvance(line);
        if (needed > width)
            return QStringLiteral("\"%1\" is %2 px wide in %3").arg(line).arg(needed).arg(width);
    }
    return {};
}

const QString kLangFolder = QStringLiteral(DIALMETER_RESOURCES_DIR);

} // namespace

class TestTextWidths : public QObject {
    Q_OBJECT
private slots:
    void designedFontsAreTheInstalledMetricTwins();
    void everyTextFits_data();
    void everyTextFits();
};

void TestTextWidths::designedFontsAreTheInstalledMetricTwins()
{
    // The windows were laid out in Arial: a font of the same metrics
    // (Liberation Sans, from fonts-liberation) must stand in for it.
    QFont arial(QStringLiteral("Arial"));
    QCOMPARE(QFontInfo(arial).family(), QStringLiteral("Liberation Sans"));
}

void TestTextWidths::everyTextFits_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("window");
    for (const char *language : {"Français", "English"})
        for (const catalogue::Window *design : catalogue::translatable())
            QTest::addRow("%s %s", language, qPrintable(design->name)) << QString::fromUtf8(language) << design->name;
}

void TestTextWidths::everyTextFits()
{
    QFETCH(QString, language);
    QFETCH(QString, window);
    Language texts({kLangFolder});
    QVERIFY(texts.select(language));
    const catalogue::Window *design = nullptr;
    for (const catalogue::Window *w : catalogue::translatable())
        if (w->name == window)
            design = w;
    CatalogueWindow shown(*design);
    texts.apply({&shown});

    // The texts each control shows: its own, and those the program puts there
    // while it runs.
    QList<QPair<QString, QString>> checks;
    for (const catalogue::Control &c : design->controls) {
        if (!c.visible || c.workField)
            continue;
        auto *widget = shown.control<QWidget>(c.name);
        if (const auto *label = qobject_cast<QLabel *>(widget); label && !label->text().isEmpty())
            checks.append({c.name, label->text()});
        else if (const auto *button = qobject_cast<QAbstractButton *>(widget); button && !button->text().isEmpty())
            checks.append({c.name, button->text()});
    }
    const auto holder = [&](const QString &name) { return texts.text(QStringLiteral("reg"), name + "_Caption", {}); };
    if (window == QLatin1String("Form6")) {
        checks.append({QStringLiteral("Label5"), holder(QStringLiteral("PasConnecté"))});
        checks.append({QStringLiteral("Label5"), holder(QStringLiteral("Depuis")) + QStringLiteral("  123:45:59")});
    } else if (window == QLatin1String("reg")) {
        checks.append({QStringLiteral("Text1"), holder(QStringLiteral("ConnectéC"))});
        checks.append({QStringLiteral("Text1"), holder(QStringLiteral("Déconnecté"))});
    } else if (window == QLatin1String("Form1")) {
        checks.append({QStringLiteral("Ancrable"), texts.message(QStringLiteral("EndMoving"), {})});
    }

    QStringList cut;
    for (const auto &[name, text] : checks) {
        QVERIFY2(!text.isEmpty(), qPrintable(name));
        // Text holders placed below the window are never seen.
        if (visibleRect(shown.control<QWidget>(name)).isEmpty())
            continue;
        if (const QString why = overflow(shown.control<QWidget>(name), text); !why.isEmpty())
            cut << name + QStringLiteral(": ") + why;
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

QTEST_MAIN(TestTextWidths)
#include "tst_textwidths.moc"
