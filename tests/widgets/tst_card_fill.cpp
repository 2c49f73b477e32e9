// The large-card fill paints exactly what the plain antialiased rounded fill paints, whatever
// the radius, scale, offset or clip; where it cannot, it hands over to the plain fill.
#include "widget/AssetPainter.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <functional>

using namespace core;

namespace {

// A canvas of `size` logical pixels at `ratio`, a backdrop the corners show, and what `paint`
// draws on it with the painter set up by `setUp`.
QImage painted(const QSize &size, qreal ratio, const std::function<void(QPainter &)> &setUp,
               const std::function<void(QPainter &)> &paint)
{
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(0x20, 0x60, 0xA0));
    QPainter p(&image);
    setUp(p);
    paint(p);
    return image;
}

} // namespace

class TestCardFill : public QObject {
    Q_OBJECT
private slots:
    void matchesPlainFill_data();
    void matchesPlainFill();
};

void TestCardFill::matchesPlainFill_data()
{
    QTest::addColumn<QRect>("box");
    QTest::addColumn<qreal>("radius");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QRect>("clip"); // empty: none

    const QColor white(Qt::white);
    QTest::newRow("card") << QRect(0, 0, 300, 220) << 20.0 << 1.0 << QPointF() << white << QRect();
    QTest::newRow("card off the origin") << QRect(7, 11, 240, 180) << 20.0 << 1.0 << QPointF() << white << QRect();
    QTest::newRow("fractional radius") << QRect(0, 0, 260, 200) << 17.3 << 1.0 << QPointF() << white << QRect();
    QTest::newRow("no radius") << QRect(3, 3, 120, 120) << 0.0 << 1.0 << QPointF() << white << QRect();
    QTest::newRow("radius of half the height") << QRect(0, 0, 200, 40) << 20.0 << 1.0 << QPointF() << white << QRect();
    QTest::newRow("radius over half the height") << QRect(0, 0, 200, 30) << 20.0 << 1.0 << QPointF() << white << QRect();
    QTest::newRow("double density") << QRect(0, 0, 200, 150) << 20.0 << 2.0 << QPointF() << white << QRect();
    QTest::newRow("one and a half density") << QRect(0, 0, 200, 150) << 20.0 << 1.5 << QPointF() << white << QRect();
    QTest::newRow("moved by whole pixels") << QRect(0, 0, 200, 150) << 20.0 << 1.0 << QPointF(5, 9) << white << QRect();
    QTest::newRow("moved by half a pixel") << QRect(0, 0, 200, 150) << 20.0 << 1.0 << QPointF(0.5, 0.5) << white << QRect();
    QTest::newRow("see-through colour") << QRect(0, 0, 200, 150) << 20.0 << 1.0 << QPointF()
                                        << QColor(255, 255, 255, 128) << QRect();
    QTest::newRow("painter clipped across a corner")
        << QRect(0, 0, 200, 150) << 20.0 << 1.0 << QPointF() << white << QRect(10, 5, 120, 100);
    QTest::newRow("dark card") << QRect(0, 0, 300, 220) << 20.0 << 1.0 << QPointF() << QColor(0x1C, 0x1C, 0x1D)
                               << QRect();
}

void TestCardFill::matchesPlainFill()
{
    QFETCH(QRect, box);
    QFETCH(qreal, radius);
    QFETCH(qreal, ratio);
    QFETCH(QPointF, offset);
    QFETCH(QColor, colour);
    QFETCH(QRect, clip);

    const QSize canvas(box.right() + 20, box.bottom() + 20);
    const auto setUp = [&](QPainter &p) {
        p.translate(offset);
        if (!clip.isEmpty())
            p.setClipRect(clip);
        // Left by an earlier drawing: the fill must not depend on it, nor change it.
        p.setPen(QPen(Qt::red, 3));
        p.setBrush(Qt::green);
    };
    const QImage expected = painted(canvas, ratio, setUp, [&](QPainter &p) {
        p.save();
        fillRoundedRect(p, QRectF(box), colour, radius);
        p.restore();
        p.drawLine(0, 0, 10, 10);
    });
    const QImage actual = painted(canvas, ratio, setUp, [&](QPainter &p) {
        fillRoundedCard(p, box, colour, radius);
        p.drawLine(0, 0, 10, 10);
    });
    QCOMPARE(actual.size(), expected.size());
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2): %3, expected %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(actual.pixel(x, y), 8, 16)
                                     .arg(expected.pixel(x, y), 8, 16)));
        }
    }
}

QTEST_MAIN(TestCardFill)
#include "tst_card_fill.moc"
