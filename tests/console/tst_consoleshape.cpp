// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/SkinShape.h"

#include <QTest>

namespace {

// Key colour: pixels exactly this red are left out of the outline.
const QRgb kRed = qRgb(255, 0, 0);

// A picture drawn from rows of characters: '.' is pure red, 'x' grey, 'n' the
// near-red 254, 0, 0.
QImage picture(const QStringList &rows)
{
    // The width is taken from the first row, so every row must be as long as it.
    QImage image(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QChar c = rows.at(y).at(x);
            image.setPixel(x, y, c == '.' ? kRed : c == 'n' ? qRgb(254, 0, 0) : qRgb(128, 128, 128));
        }
    }
    return image;
}

// Draws a region back as characters, 'x' inside and '.' outside. A grey picture and its expected
// shape use the same letters, so an opaque pixel that stays in reads alike in both.
QStringList drawn(const QRegion &region, const QSize &size)
{
    QStringList rows;
    for (int y = 0; y < size.height(); ++y) {
        QString row;
        for (int x = 0; x < size.width(); ++x)
            row += region.contains(QPoint(x, y)) ? 'x' : '.';
        rows << row;
    }
    return rows;
}

} // namespace

class TestConsoleShape : public QObject {
    Q_OBJECT
private slots:
    void region_data();
    void region();
    void realSkin();
};

void TestConsoleShape::region_data()
{
    QTest::addColumn<QStringList>("picture");
    QTest::addColumn<QStringList>("shape");

    // Each row pairs a picture with its expected shape. In the right-edge row the opaque pixel in
    // the last column is still left out of the region.
    QTest::addRow("all red: no region") << QStringList{"....", "...."} << QStringList{"....", "...."};
    QTest::addRow("a red hole") << QStringList{"xxxx.", "x.xx.", "xxxx."} << QStringList{"xxxx.", "x.xx.", "xxxx."};
    QTest::addRow("run to the right edge stops short") << QStringList{".xxxx", "xxxxx"}
                                                       << QStringList{".xxx.", "xxxx."};
    // Only the exact red is transparent: 254, 0, 0 counts as opaque.
    QTest::addRow("near-red is opaque") << QStringList{"nn.n."} << QStringList{"xx.x."};
    QTest::addRow("a single pixel") << QStringList{"...", ".x.", "..."} << QStringList{"...", ".x.", "..."};
}

void TestConsoleShape::region()
{
    QFETCH(QStringList, picture);
    QFETCH(QStringList, shape);
    const QImage image = ::picture(picture);
    const QRegion region = outlineRegion(image);
    QCOMPARE(drawn(region, image.size()), shape);
    // A shape without 'x' must be empty outright, not merely empty inside the image.
    if (!shape.join(QString()).contains('x'))
        QVERIFY(region.isEmpty());
}

void TestConsoleShape::realSkin()
{
    const QImage skin(QStringLiteral(":/images/skin.bmp"));
    // The BMP is read back at depth 32, so pixel() gives QRgb values that can be masked.
    QCOMPARE(skin.size(), QSize(251, 101));
    QCOMPARE(skin.depth(), 32); // read back from a 24-bit file
    const QImage box = skinBox(skin, QSize(325, 139));
    const QRegion region = outlineRegion(box);

    qint64 opaque = 0;
    for (int y = 0; y < box.height(); ++y) {
        for (int x = 0; x < box.width(); ++x) {
            // The alpha byte is masked off, so only the colour decides whether a pixel is the key
            // red.
            if ((box.pixel(x, y) & 0xFFFFFF) != 0xFF0000)
                ++opaque;
        }
    }
    qint64 area = 0;
    for (const QRect &rect : region)
        area += qint64(rect.width()) * rect.height();
    // QRegion keeps non-overlapping rectangles, so their summed areas count each pixel once. That
    // sum must equal the count of pixels that are not red.
    QCOMPARE(area, opaque);
    QVERIFY(!region.contains(QPoint(0, 0)));    // a rounded corner
    QVERIFY(region.contains(QPoint(125, 50)));  // the face
    QVERIFY(!region.contains(QPoint(250, 50))); // the red frame

    // Drawn where a compositor shows transparent pixels: the outline's pixels
    // as they are, nothing elsewhere, so no red shows around the console.
    // It ends where the outline ends: the rest of the box would be transparent.
    const QImage seeThrough = seeThroughSkin(box, region);
    // The see-through image is cut at the outline's bounding box, one past its right and bottom
    // edges. The following check proves that box is smaller than the stretched skin.
    QCOMPARE(seeThrough.size(), QSize(region.boundingRect().right() + 1, region.boundingRect().bottom() + 1));
    QVERIFY(seeThrough.width() < box.width() && seeThrough.height() < box.height());
    for (int y = 0; y < seeThrough.height(); ++y) {
        for (int x = 0; x < seeThrough.width(); ++x) {
            const QRgb pixel = seeThrough.pixel(x, y);
            // Inside the outline the pixel is the skin's own, alpha included; outside it is fully
            // transparent.
            if (region.contains(QPoint(x, y)))
                QCOMPARE(pixel, box.pixel(x, y));
            else
                QCOMPARE(qAlpha(pixel), 0);
        }
    }
}

QTEST_MAIN(TestConsoleShape)
#include "tst_consoleshape.moc"
