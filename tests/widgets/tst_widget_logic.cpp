// The screen-free parts of the shared widgets: decode sizes, asset paths, animation pace,
// the playback ring's geometry and the picture loader against a loopback server.
#include "AssetGuard.h"
#include "AsyncTestSupport.h"
#include "LoopbackImageServer.h"

#include "core/base_theme/AssetPath.h"
#include "widget/AnimatedFrames.h"
#include "widget/CircleProgressPainter.h"
#include "widget/ImageDecodeSize.h"
#include "widget/NetworkImageLoader.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <limits>

using namespace core;

// QTest keeps the cells of a data table as QVariants, so a type that is not built in has to be
// declared here before addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(core::DecodeSize)

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Encodes a one-colour picture as PNG in memory. The buffer writes straight into bytes, which is
// declared first and so outlives it; the tests vary nothing but the size.
QByteArray pngOf(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Number of dark marker pixels at the start of a frame's top row (frame k carries k % 48).
int markerOf(const QImage &frame)
{
    // The width check comes before the pixel read, so a fully dark row ends the count at the
    // frame's width instead of reading past it.
    int count = 0;
    while (count < frame.width() && qGray(frame.pixel(count, 0)) < 100)
        ++count;
    return count;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for its namesake, which then runs once per row.
class TestWidgetLogic : public QObject {
    Q_OBJECT
private slots:
    void decodeSize_data();
    void decodeSize();
    void decodeSizeKeepsAspectAndNeverUpscales();
    void assetPath_data();
    void assetPath();
    void animatedAssetDecodesEveryFrameInOrder();
    void frameIndexFollowsProgress();
    void ringAngles_data();
    void ringAngles();
    void ringPaintsTrackAndArc();
    void loaderDecodesAtDisplaySize_data();
    void loaderDecodesAtDisplaySize();
    void loaderRefusesAddressesOtherThanHttp_data();
    void loaderRefusesAddressesOtherThanHttp();
    void loaderFailsOnMissingOrBrokenPicture();
    void loaderServesRepeatsFromDiskCache();
};

// At most one side is expected per row, since the other follows from the aspect ratio. A missing
// width takes the allowed one: 120.5 at ratio 1 becomes 121. A width that is given but infinite,
// NaN or zero does not; the height is tried next, so 50 at ratio 2 gives 100.
void TestWidgetLogic::decodeSize_data()
{
    QTest::addColumn<std::optional<double>>("width");
    QTest::addColumn<double>("allowedWidth");
    QTest::addColumn<std::optional<double>>("height");
    QTest::addColumn<double>("allowedHeight");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<std::optional<int>>("decodeWidth");
    QTest::addColumn<std::optional<int>>("decodeHeight");

    const std::optional<double> none;
    const std::optional<int> unset;
    QTest::newRow("100 wide at ratio 2") << std::optional(100.0) << 400.0 << none << 300.0 << 2.0
                                         << std::optional(200) << unset;
    // 1000 x 2 would be 2000 pixels and is cut to 1600. The allowed width of 400 does not limit a
    // width that was asked for, or the result would be 800.
    QTest::newRow("1000 wide at ratio 2 clamps") << std::optional(1000.0) << 400.0 << none << 300.0 << 2.0
                                                 << std::optional(1600) << unset;
    QTest::newRow("infinite width, height 50") << std::optional(kInf) << 400.0 << std::optional(50.0) << 300.0
                                               << 2.0 << unset << std::optional(100);
    QTest::newRow("no width takes the parent's") << none << 120.5 << none << 300.0 << 1.0
                                                 << std::optional(121) << unset;
    QTest::newRow("unbounded parent, own height") << none << kInf << std::optional(80.0) << kInf << 1.5
                                                  << unset << std::optional(120);
    QTest::newRow("NaN width falls to parent height") << std::optional(std::nan("")) << 10.0 << none << 30.0
                                                      << 1.0 << unset << std::optional(30);
    QTest::newRow("zero width and unbounded height") << std::optional(0.0) << 10.0 << none << kInf << 1.0
                                                     << unset << unset;
    QTest::newRow("tiny width rounds up to 1") << std::optional(0.1) << 10.0 << none << 10.0 << 1.0
                                               << std::optional(1) << unset;
    // A negative own height is not replaced by the allowed 50 either, so both sides stay unset.
    QTest::newRow("negative height gives nothing") << std::optional(-5.0) << kInf << std::optional(-1.0) << 50.0
                                                   << 1.0 << unset << unset;
}

void TestWidgetLogic::decodeSize()
{
    QFETCH(std::optional<double>, width);
    QFETCH(double, allowedWidth);
    QFETCH(std::optional<double>, height);
    QFETCH(double, allowedHeight);
    QFETCH(double, ratio);
    QFETCH(std::optional<int>, decodeWidth);
    QFETCH(std::optional<int>, decodeHeight);

    const DecodeSize size = decodeSizeFor(width, allowedWidth, height, allowedHeight, ratio);
    // The sides are compared as optionals, so an unset side and a side of 0 count as different
    // results.
    QCOMPARE(size.width, decodeWidth);
    QCOMPARE(size.height, decodeHeight);
}

// One known side fixes the other: 200 of 800 is a quarter, so 400 becomes 100. A target wider than
// the source, or no target at all, gives an invalid QSize, and the loader rows further down show
// that the picture then keeps its 800 x 400.
void TestWidgetLogic::decodeSizeKeepsAspectAndNeverUpscales()
{
    QCOMPARE((DecodeSize{200, {}}.scaledFor(QSize(800, 400))), QSize(200, 100));
    QCOMPARE((DecodeSize{{}, 100}.scaledFor(QSize(800, 400))), QSize(200, 100));
    QVERIFY(!(DecodeSize{1600, {}}.scaledFor(QSize(800, 400))).isValid());
    QVERIFY(!(DecodeSize{}.scaledFor(QSize(800, 400))).isValid());
}

// An accepted path comes back with ":/" in front exactly once, whether or not it was passed in
// with it. Checking the start of the path is not enough: "assets/../secret.txt" begins with the
// right folder and still leaves it, so the segments count too.
void TestWidgetLogic::assetPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("resource");
    QTest::newRow("plain asset") << "assets/svg/back.svg" << ":/assets/svg/back.svg";
    QTest::newRow("resource path") << ":/assets/svg/back.svg" << ":/assets/svg/back.svg";
    QTest::newRow("resource path climbs out") << ":/assets/../secret.txt" << "";
    QTest::newRow("climbs out") << "assets/../secret.txt" << "";
    QTest::newRow("climbs out deeper") << "assets/svg/../../etc/passwd" << "";
    QTest::newRow("absolute file") << "/etc/passwd" << "";
    QTest::newRow("file scheme") << "file:///etc/passwd" << "";
    QTest::newRow("not under assets") << "images/a.png" << "";
    QTest::newRow("backslash") << "assets\\..\\x" << "";
    QTest::newRow("empty segment") << "assets//a.png" << "";
    QTest::newRow("empty") << "" << "";
}

void TestWidgetLogic::assetPath()
{
    QFETCH(QString, path);
    QFETCH(QString, resource);
    QCOMPARE(assetResourcePath(path), resource);
}

// The marker wraps at 48, so frames 47, 48 and 49 must show 47, 0 and 1 dark pixels. Sampling both
// sides of the wrap catches frames that are dropped, doubled or swapped near the end.
void TestWidgetLogic::animatedAssetDecodesEveryFrameInOrder()
{
    const QList<QImage> frames = animated_frames::decodeAsset(QStringLiteral("assets/test/counting.gif"));
    QCOMPARE(frames.size(), 50);
    for (int k : {0, 1, 7, 47, 48, 49})
        QCOMPARE(markerOf(frames.at(k)), k % 48);
    {
        // Asked for on purpose: decoding gives nothing, and the name is reported.
        testsupport::ExpectMissingAssets expected;
        // The inner block limits the life of the expectation object to this one decode, so a
        // missing asset elsewhere in the test is not covered by it.
        QVERIFY(animated_frames::decodeAsset(QStringLiteral("assets/test/missing.gif")).isEmpty());
        QCOMPARE(expected.reports().size(), 1);
    }
    // Bytes that are no picture give an empty list, the same result as a missing asset, so callers
    // have one case to handle.
    QVERIFY(animated_frames::decode("not a picture").isEmpty());
}

// The index is progress times (count - 1), rounded down: 0.5 x 49 = 24.5 gives 24, and 0.999 x 49
// = 48.95 gives 48. The last frame is therefore reached at exactly 1.0. With no frames there is no
// valid index, and -1 says so.
void TestWidgetLogic::frameIndexFollowsProgress()
{
    QCOMPARE(animated_frames::frameIndexAt(0.0, 50), 0);
    QCOMPARE(animated_frames::frameIndexAt(0.5, 50), 24);
    QCOMPARE(animated_frames::frameIndexAt(0.999, 50), 48);
    QCOMPARE(animated_frames::frameIndexAt(1.0, 50), 49);
    QCOMPARE(animated_frames::frameIndexAt(1.0, 1), 0);
    QCOMPARE(animated_frames::frameIndexAt(0.3, 0), -1);
}

// Spans are in sixteenths of a degree, as QPainter's arc functions take them, and negative means
// clockwise. A quarter is -90 x 16 = -1440. Progress outside 0 to 1 is clamped, so 1.7 draws the
// same full circle as 1.0.
void TestWidgetLogic::ringAngles_data()
{
    QTest::addColumn<double>("progress");
    QTest::addColumn<int>("span16");
    QTest::newRow("nothing played") << 0.0 << 0;
    QTest::newRow("a quarter runs to 3 o'clock") << 0.25 << -90 * 16;
    QTest::newRow("half") << 0.5 << -180 * 16;
    QTest::newRow("all") << 1.0 << -360 * 16;
    QTest::newRow("beyond the end stays a circle") << 1.7 << -360 * 16;
    QTest::newRow("below zero draws nothing") << -0.2 << 0;
}

void TestWidgetLogic::ringAngles()
{
    QFETCH(double, progress);
    QFETCH(int, span16);
    const CircleProgressPainter painter(progress);
    QCOMPARE(CircleProgressPainter::startAngle16(), 90 * 16);
    QCOMPARE(painter.spanAngle16(), span16);
    // This also runs for the 1.7 row, where 1.7 and 1.8 both give a full circle. The comparison
    // must therefore look at the progress as passed in, not at the clamped span.
    QVERIFY(painter.shouldRepaint(CircleProgressPainter(progress + 0.1)));
    QVERIFY(!painter.shouldRepaint(CircleProgressPainter(progress)));
}

void TestWidgetLogic::ringPaintsTrackAndArc()
{
    constexpr int side = 100;
    // The rectangle puts the centre at 50 and the radius at 46, and the points probed below are
    // derived from that.
    QCOMPARE(CircleProgressPainter::circleRect(side), QRectF(4, 4, 92, 92));

    // The image starts transparent, so a pixel the painter left alone matches neither the track
    // colour nor the played colour.
    auto render = [](double progress) {
        QImage image(side, side, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        CircleProgressPainter(progress).paint(painter, side);
        return image;
    };
    // Points on the ring: top (12 o'clock), 45° clockwise of it, right (3 o'clock), bottom.
    const QPoint top(50, 4), upperRight(50 + 33, 50 - 33), bottom(50, 96);
    const QColor track = CircleProgressPainter::kTrackColor;
    const QColor played = CircleProgressPainter::kProgressColor;

    const QImage empty = render(0);
    QCOMPARE(empty.pixelColor(top), track);
    QCOMPARE(empty.pixelColor(upperRight), track);

    // A quarter covers 12 to 3 o'clock. Probing the upper left as well tells a clockwise arc from
    // one that runs the wrong way, which would colour that side instead.
    const QImage quarter = render(0.25);
    QCOMPARE(quarter.pixelColor(upperRight), played);
    QCOMPARE(quarter.pixelColor(bottom), track);
    QCOMPARE(quarter.pixelColor(QPoint(50 - 33, 50 - 33)), track); // upper left is not played
}

// The served picture is 800 x 400 in all rows. Asking for more than its width, or for nothing,
// returns it at its own size.
void TestWidgetLogic::loaderDecodesAtDisplaySize_data()
{
    QTest::addColumn<DecodeSize>("decodeSize");
    QTest::addColumn<QSize>("decoded");
    QTest::newRow("width 200") << DecodeSize{200, {}} << QSize(200, 100);
    QTest::newRow("height 100") << DecodeSize{{}, 100} << QSize(200, 100);
    QTest::newRow("wider than the picture keeps it") << DecodeSize{1600, {}} << QSize(800, 400);
    QTest::newRow("no decode size") << DecodeSize{} << QSize(800, 400);
}

void TestWidgetLogic::loaderDecodesAtDisplaySize()
{
    QFETCH(DecodeSize, decodeSize);
    QFETCH(QSize, decoded);
    LoopbackImageServer server;
    server.script("/cover.png", {200, "image/png", pngOf(QSize(800, 400))});
    NetworkImageLoader loader;

    const auto image = loader.load(server.url(QStringLiteral("/cover.png")), decodeSize);
    // The load finishes through the event loop, so the test has to wait first. QVERIFY leaves the
    // function when it fails, which keeps result() from being dereferenced after a failed load.
    QVERIFY(testsupport::waitForSettled(image));
    QVERIFY(!image.isFailed());
    QCOMPARE(image.result()->size(), decoded);
}

void TestWidgetLogic::loaderRefusesAddressesOtherThanHttp_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("empty") << "";
    QTest::newRow("local file") << "file:///etc/passwd";
    QTest::newRow("resource") << "qrc:/assets/svg/back.svg";
    QTest::newRow("ftp") << "ftp://127.0.0.1/a.png";
    QTest::newRow("no host") << "http:///a.png";
    QTest::newRow("relative") << "images/a.png";
}

void TestWidgetLogic::loaderRefusesAddressesOtherThanHttp()
{
    QFETCH(QString, url);
    NetworkImageLoader loader;
    const auto image = loader.load(url, DecodeSize{});
    QVERIFY(testsupport::waitForSettled(image));
    QVERIFY(image.isFailed());
    QCOMPARE(image.failure()->code, QStringLiteral("invalid_url"));
}

// The two failures carry different codes. The broken picture arrives with status 200 and an image
// content type, so nothing but decoding can reveal it; the missing one already fails at the
// request.
void TestWidgetLogic::loaderFailsOnMissingOrBrokenPicture()
{
    LoopbackImageServer server;
    server.script("/broken.png", {200, "image/png", "certainly not a png"});
    NetworkImageLoader loader;

    const auto missing = loader.load(server.url(QStringLiteral("/missing.png")), DecodeSize{});
    const auto broken = loader.load(server.url(QStringLiteral("/broken.png")), DecodeSize{});
    QVERIFY(testsupport::waitForSettled(missing));
    QVERIFY(testsupport::waitForSettled(broken));
    QCOMPARE(missing.failure()->code, QStringLiteral("network"));
    QCOMPARE(broken.failure()->code, QStringLiteral("decode"));
}

void TestWidgetLogic::loaderServesRepeatsFromDiskCache()
{
    LoopbackImageServer server;
    server.script("/banner.png", {200, "image/png", pngOf(QSize(300, 150))});
    const QString url = server.url(QStringLiteral("/banner.png"));

    NetworkImageLoader first;
    const auto once = first.load(url, DecodeSize{100, {}});
    // The first load has to settle before the second starts, otherwise both could reach the server
    // and the hit count at the end would prove nothing.
    QVERIFY(testsupport::waitForSettled(once));
    QVERIFY(!once.isFailed());

    // A fresh loader (as after a restart) finds the picture in the disk cache.
    NetworkImageLoader second;
    const auto again = second.load(url, DecodeSize{{}, 30});
    QVERIFY(testsupport::waitForSettled(again));
    // The second request asks for another size than the first. 300 x 150 at height 30 is 60 x 30,
    // so a cached picture has to serve any decode size, not just the one it was first loaded with.
    QCOMPARE(again.result()->size(), QSize(60, 30));
    QCOMPARE(server.hits("/banner.png"), 1);
}

// Expands to main(). The class with Q_OBJECT lives in a .cpp file, so its generated moc code has
// to be included after it.
QTEST_MAIN(TestWidgetLogic)
#include "tst_widget_logic.moc"
