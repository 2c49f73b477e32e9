// The large-card fill paints exactly what the plain antialiased rounded fill paints, whatever
// the radius, scale, offset, clip or brush; where it cannot, it hands over to the plain fill.
// Where it can, it paints without handing work to Qt's thread pool.
#include "widget/AssetPainter.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

#include <atomic>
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

QBrush across(const QRect &box, const QColor &from, const QColor &to)
{
    QLinearGradient gradient(box.topLeft(), box.topRight());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    return gradient;
}

// Runs `paint` while every thread of Qt's global pool is held busy; false when the holders had to
// let go on their own after `holdMs`, which happens only when `paint` waited for work it had
// handed to the pool.
bool paintsBesidePool(const std::function<void()> &paint, int holdMs)
{
    QThreadPool *pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    QSemaphore holding;
    QSemaphore letGo;
    std::atomic<bool> heldOut{false};
    for (int i = 0; i < threads; ++i)
        pool->start([&]() {
            holding.release();
            if (!letGo.tryAcquire(1, holdMs))
                heldOut = true;
        });
    holding.acquire(threads);
    paint();
    letGo.release(threads);
    pool->waitForDone();
    return !heldOut;
}

} // namespace

class TestCardFill : public QObject {
    Q_OBJECT
private slots:
    void matchesPlainFill_data();
    void matchesPlainFill();
    void staysOffThreadPool_data();
    void staysOffThreadPool();
};

void TestCardFill::matchesPlainFill_data()
{
    QTest::addColumn<QRect>("box");
    QTest::addColumn<qreal>("radius");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<QBrush>("brush");
    QTest::addColumn<QRect>("clip"); // empty: none

    const QBrush white(Qt::white);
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
                                        << QBrush(QColor(255, 255, 255, 128)) << QRect();
    QTest::newRow("painter clipped across a corner")
        << QRect(0, 0, 200, 150) << 20.0 << 1.0 << QPointF() << white << QRect(10, 5, 120, 100);
    QTest::newRow("dark card") << QRect(0, 0, 300, 220) << 20.0 << 1.0 << QPointF() << QBrush(QColor(0x1C, 0x1C, 0x1D))
                               << QRect();
    const QColor blue(0x18, 0xBD, 0xFF);
    const QColor deepBlue(0x05, 0x9F, 0xFF);
    const QRect pill(16, 4, 340, 46);
    QTest::newRow("gradient pill") << pill << 23.0 << 1.0 << QPointF() << across(pill, blue, deepBlue) << QRect();
    QTest::newRow("gradient pill at double density")
        << pill << 23.0 << 2.0 << QPointF() << across(pill, blue, deepBlue) << QRect();
    QTest::newRow("tall gradient card") << QRect(0, 0, 240, 420) << 20.0 << 1.0 << QPointF()
                                        << across(QRect(0, 0, 240, 420), Qt::white, blue) << QRect();
    QTest::newRow("gradient pill at one and a half density")
        << pill << 23.0 << 1.5 << QPointF() << across(pill, blue, deepBlue) << QRect();
    QTest::newRow("gradient pill moved by half a pixel")
        << pill << 23.0 << 1.0 << QPointF(0.5, 0) << across(pill, blue, deepBlue) << QRect();
    QTest::newRow("gradient card clipped") << QRect(0, 0, 300, 220) << 20.0 << 1.0 << QPointF()
                                           << across(QRect(0, 0, 300, 220), Qt::white, blue) << QRect(10, 5, 120, 100);
    QTest::newRow("gradient with a see-through end")
        << pill << 23.0 << 1.0 << QPointF() << across(pill, blue, QColor(5, 159, 255, 90)) << QRect();
}

void TestCardFill::matchesPlainFill()
{
    QFETCH(QRect, box);
    QFETCH(qreal, radius);
    QFETCH(qreal, ratio);
    QFETCH(QPointF, offset);
    QFETCH(QBrush, brush);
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
        fillRoundedRect(p, QRectF(box), brush, radius);
        p.restore();
        p.drawLine(0, 0, 10, 10);
    });
    const QImage actual = painted(canvas, ratio, setUp, [&](QPainter &p) {
        fillRoundedCard(p, box, brush, radius);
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

void TestCardFill::staysOffThreadPool_data()
{
    QTest::addColumn<QRect>("box");
    QTest::addColumn<qreal>("radius");
    QTest::addColumn<QBrush>("brush");
    QTest::addColumn<qreal>("ratio");

    const QColor blue(0x18, 0xBD, 0xFF);
    const QColor deepBlue(0x05, 0x9F, 0xFF);
    const QRect pill(0, 0, 360, 46);
    QTest::newRow("gradient pill") << pill << 23.0 << across(pill, blue, deepBlue) << 1.0;
    QTest::newRow("gradient pill at double density") << pill << 23.0 << across(pill, blue, deepBlue) << 2.0;
    QTest::newRow("tall gradient card") << QRect(0, 0, 360, 600) << 20.0 << across(QRect(0, 0, 360, 600), Qt::white, blue)
                                        << 1.0;
    QTest::newRow("wide-cornered gradient card")
        << QRect(0, 0, 400, 300) << 60.0 << across(QRect(0, 0, 400, 300), blue, deepBlue) << 1.0;
}

void TestCardFill::staysOffThreadPool()
{
    QFETCH(QRect, box);
    QFETCH(qreal, radius);
    QFETCH(QBrush, brush);
    QFETCH(qreal, ratio);

    QImage image((box.size() + QSize(8, 8)) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter p(&image);
    // The check itself: the plain fill of the same shape is split over the pool (when this Qt
    // does not split it, there is nothing to keep the card fill from).
    if (paintsBesidePool([&]() { fillRoundedRect(p, QRectF(box), brush, radius); }, 300))
        QSKIP("this Qt fills the shape on the painting thread anyway");
    QVERIFY(paintsBesidePool([&]() { fillRoundedCard(p, box, brush, radius); }, 30000));
}

QTEST_MAIN(TestCardFill)
#include "tst_card_fill.moc"
