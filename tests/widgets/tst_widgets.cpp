// The shared widgets as a learner meets them: what they show, what a tap does, and what
// their callers are told.
#include "AssetGuard.h"
#include "AsyncTestSupport.h"
#include "ColourCheck.h"
#include "FakeAnimationClock.h"
#include "LoopbackImageServer.h"
#include "WidgetTestWindow.h"

#include "core/utils/Toast.h"
#include "widget/AnimatedSvgColor.h"
#include "widget/BackControls.h"
#include "widget/BaseCard.h"
#include "widget/CircularSeekBar.h"
#include "widget/CoverToggleButton.h"
#include "widget/CustomButtonWidget.h"
#include "widget/CustomCoverPopView.h"
#include "widget/CustomNetworkImage.h"
#include "widget/InputDialogWidget.h"
#include "widget/NetworkImageLoader.h"
#include "widget/NowPlayingSource.h"
#include "widget/SearchTextField.h"
#include "widget/ShowAllCategoriesButton.h"
#include "widget/TextViews.h"
#include "widget/UnderLineWidget.h"
#include "widget/WebpImage.h"

#include <QAbstractScrollArea>
#include <QBuffer>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace core;

namespace {

// Returns a widget without a parent for the caller to hand on. The fixed size keeps a layout from
// stretching it, which the position checks rely on.
QWidget *block(int width, int height)
{
    auto *widget = new QWidget;
    widget->setFixedSize(width, height);
    return widget;
}

// A null point means the centre. QPoint(0, 0) is null too, so this helper cannot tap the exact top
// left corner. Events are processed afterwards so that posted follow-up work has run before the
// caller checks anything.
void tap(QWidget *widget, QPoint at = {})
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
    QCoreApplication::processEvents();
}

// isVisible() is also false when a parent is hidden, so a label inside a closed or hidden view is
// not counted. The text has to match in full.
QList<QLabel *> visibleLabels(QWidget *root, const QString &text)
{
    QList<QLabel *> found;
    for (QLabel *label : root->findChildren<QLabel *>())
        if (label->text() == text && label->isVisible())
            found.append(label);
    return found;
}

// Records presses that reach it, to show which taps a child lets through.
class PressRecorder : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        ++presses;
        // Accepting ends the journey of the press here; it does not travel on to this widget's own
        // parent.
        event->accept();
    }
};

// A player the tests steer by hand. load() and setPlaying() change the state and send the signals
// a real source would, and opened records each request to show the chapter.
class FakeNowPlaying : public NowPlayingSource {
public:
    std::optional<int> book;
    std::optional<int> catalogue;
    bool playing = false;
    QList<QPair<int, int>> opened;

    std::optional<int> bookId() const override { return book; }
    std::optional<int> catalogueId() const override { return catalogue; }
    bool isPlaying() const override { return playing; }
    // Reads *book without a check, so it may be called only after load(). A missing catalogue is
    // recorded as -1.
    void openLoadedChapter(QWidget *) override { opened.append({*book, catalogue.value_or(-1)}); }

    void load(int bookId, int catalogueId)
    {
        // Both ids are stored before the signal goes out, because a listener may read them back
        // through bookId() and catalogueId() while it handles the signal.
        book = bookId;
        catalogue = catalogueId;
        emit chapterChanged();
    }
    // The signal is sent even when the value stays the same, so listeners have to cope with
    // repeats.
    void setPlaying(bool now)
    {
        playing = now;
        emit playingChanged(now);
    }
};

// Encodes a solid picture as PNG in memory. The tests tell pictures apart by their size, not by
// their colour.
QByteArray pngOf(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0x3A, 0x86, 0xC8));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class TestWidgets : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and each data row, and gives events still queued by the previous one a
    // chance to be handled before new widgets are built.
    void init() { QTest::qWait(0); }

    void cardCorners_data();
    void cardCorners();
    void cardBorderIsOnePixelWhateverTheScale();
    void columnCardPutsSpacingOnlyBetweenChildren();
    void cardCallsItsTapCallback();
    void statisticItemShowsZero();
    void gradientButtonKeepsItsSizeAndPrefersTheLabelView();
    void underlineWithoutOffsetRunsAlongTheBottom();
    void topBackBarCentresTitleAndStopsTaps();
    void backControlsCloseThePage();
    void searchBoxOpensSearchOnTap();

    void networkImageDecodesAtItsWidth();
    void networkImageShowsOnlyTheNewestAddress();
    void networkImageFailureViews_data();
    void networkImageFailureViews();
    void animatedImagePlaysOnceAtTwentyFiveFramesASecond();
    void animatedImageClosedBeforeLoadingNeverFinishes();
    void ringTakesNoTaps();
    void pulseColour_data();
    void pulseColour();
    void nowPlayingIconFollowsThePlayer();

    void coverToggleCycles_data();
    void coverToggleCycles();
    void categorySheetChips_data();
    void categorySheetChips();
    void categorySheetChoosesAndCloses();
    void photoChooserReportsBeforeClosing_data();
    void photoChooserReportsBeforeClosing();
    void feedbackDialogRefusesEmptyText();
    void feedbackDialogCapsAtTwoHundredCharacters();
    void feedbackDialogThanksOnlyAfterSuccess();
    void feedbackDialogKeepsTextWhenSendingFails();
};

// borderRadius is optional so that 0 can be told from unset: an explicit 0 beats a radius of 20
// and gives square corners, while an unset one lets the radius apply.
void TestWidgets::cardCorners_data()
{
    QTest::addColumn<double>("radius");
    QTest::addColumn<std::optional<double>>("borderRadius");
    QTest::addColumn<bool>("roundCorners");
    QTest::newRow("neither: square") << 0.0 << std::optional<double>() << false;
    QTest::newRow("radius only") << 20.0 << std::optional<double>() << true;
    QTest::newRow("border radius wins over radius") << 20.0 << std::optional<double>(0.0) << false;
    QTest::newRow("border radius alone") << 0.0 << std::optional<double>(20.0) << true;
}

void TestWidgets::cardCorners()
{
    QFETCH(double, radius);
    QFETCH(std::optional<double>, borderRadius);
    QFETCH(bool, roundCorners);
    CardStyle style;
    style.radius = radius;
    style.borderRadius = borderRadius;
    style.background = Qt::red;
    BaseCard card(block(100, 60), style);
    card.resize(100, 60);
    const QImage image = card.grab().toImage();
    QCOMPARE(image.pixelColor(50, 30), QColor(Qt::red));
    // With a radius of 20 the corner circle is centred on (20, 20). Pixel (1, 1) is about 27 away
    // from that, outside the curve, so it shows the background only on a square card.
    QCOMPARE(image.pixelColor(1, 1) == QColor(Qt::red), !roundCorners);
}

void TestWidgets::cardBorderIsOnePixelWhateverTheScale()
{
    // 1668 / 834 and 1112 / 556 are both 2, so a border that followed the scale would be two
    // pixels wide and would colour row 1 as well.
    ScreenAdaptation::instance().configure(QSizeF(1668, 1112), QSizeF(834, 556)); // scale 2
    CardStyle style;
    style.background = Qt::white;
    BaseCard plain(block(100, 60), style);
    // The style is changed after the plain card was built from it. The last colour check makes
    // sure that card still has no border.
    style.borderColor = QColor(Qt::blue);
    BaseCard bordered(block(100, 60), style);
    for (BaseCard *card : {&plain, &bordered})
        card->resize(100, 60);

    const QImage withBorder = bordered.grab().toImage();
    QCOMPARE(withBorder.pixelColor(50, 0), QColor(Qt::blue));
    QCOMPARE(withBorder.pixelColor(50, 1), QColor(Qt::white));
    QCOMPARE(withBorder.pixelColor(99, 30), QColor(Qt::blue));
    QCOMPARE(plain.grab().toImage().pixelColor(50, 0), QColor(Qt::white));
    // The scale belongs to a shared instance, so it is put back for the tests that follow.
    ScreenAdaptation::instance().reset();
}

// The card is 200 high while its content needs 3 x 20 + 2 x 8 = 76. The children must still sit at
// 0, 28 and 56: the spare height may not be spread between them, and no spacing goes before the
// first.
void TestWidgets::columnCardPutsSpacingOnlyBetweenChildren()
{
    QList<QWidget *> children{block(40, 20), block(40, 20), block(40, 20)};
    ColumnCardOptions options;
    options.spacing = 8;
    ColumnCard card(Qt::white, children, options);
    card.resize(100, 200);
    // The layout places the children once the card is shown and events have run; before that their
    // positions mean nothing.
    card.show();
    QCoreApplication::processEvents();

    auto top = [&](int i) { return children.at(i)->mapTo(&card, QPoint()).y(); };
    QCOMPARE(top(0), 0);
    QCOMPARE(top(1) - (top(0) + 20), 8);
    QCOMPARE(top(2) - (top(1) + 20), 8);
    QCOMPARE(children.at(0)->mapTo(&card, QPoint()).x(), 0); // aligned to the start
}

void TestWidgets::cardCallsItsTapCallback()
{
    int taps = 0;
    CardStyle style;
    style.onTap = [&taps]() { ++taps; };
    PressRecorder parent;
    auto *card = new BaseCard(block(80, 40), style, &parent);
    auto *still = new BaseCard(block(80, 40), CardStyle{}, &parent);
    // Moved below the first card, which is 40 high, so the two do not overlap.
    still->move(0, 50);
    parent.resize(100, 100);
    parent.show();
    tap(card);
    QCOMPARE(taps, 1);
    tap(still); // without a callback the press goes on to the parent
    // One press in total also proves that the first card kept its own tap to itself; had it passed
    // that on, the parent would have counted two.
    QCOMPARE(parent.presses, 1);
}

// Zero is a real count and has to be shown as such, not treated as a missing value.
void TestWidgets::statisticItemShowsZero()
{
    BuildStatisticItem item(QStringLiteral("assets/images/icon/eye_1.png"), 0);
    QCOMPARE(item.countText(), QStringLiteral("0"));
}

void TestWidgets::gradientButtonKeepsItsSizeAndPrefersTheLabelView()
{
    // The scale is set to 2 so that a button that scaled the size it was given would show up as a
    // size other than 325 x 64.
    ScreenAdaptation::instance().configure(QSizeF(1668, 1112), QSizeF(834, 556));
    int presses = 0;
    auto *label = new QLabel(QStringLiteral("开始"));
    CustomButtonWidget::Options options;
    // When a label view is given it replaces the text: the button's own text must stay empty and
    // the label must end up inside the button.
    options.labelView = label;
    options.fontSize = 40;
    CustomButtonWidget button(QStringLiteral("ignored"), QSize(325, 64), [&presses]() { ++presses; }, options);
    button.show();
    QCoreApplication::processEvents();
    QCOMPARE(button.size(), QSize(325, 64));
    QVERIFY(button.button()->text().isEmpty());
    QVERIFY(button.button()->isAncestorOf(label));
    tap(button.button());
    QCOMPARE(presses, 1);
    ScreenAdaptation::instance().reset();
}

// The line is drawn inside the word's area and adds no height: 30 - 5 = 25 is its top. An offset
// lifts it further, so in the second case 20 - 5 - 3 = 12.
void TestWidgets::underlineWithoutOffsetRunsAlongTheBottom()
{
    auto *word = new QLabel(QStringLiteral("apple"));
    word->setFixedSize(120, 30);
    UnderLineWidget underline(word, 5, 0);
    underline.adjustSize();
    QCOMPARE(underline.size(), QSize(120, 30));
    QCOMPARE(underline.lineRect(), QRectF(0, 25, 120, 5));
    const QImage image = underline.grab().toImage();
    const QColor bottom = image.pixelColor(60, 28);
    // The check accepts a range of blues rather than one exact shade, and prints the colour it
    // found when it fails.
    QVERIFY2(bottom.blue() > 200 && bottom.red() < 60, qPrintable(bottom.name()));

    UnderLineWidget raised(new QLabel(QStringLiteral("x")), 5, 3);
    raised.resize(50, 20);
    QCOMPARE(raised.lineRect(), QRectF(0, 12, 50, 5));
}

// The title is centred in the space to the right of the back icon, not in the whole bar. With an
// icon ending at 40 in a 400 wide bar, the centre would be at 220.
void TestWidgets::topBackBarCentresTitleAndStopsTaps()
{
    WidgetTestWindow window;
    auto *behind = new PressRecorder;
    window.navigator->pushPage(behind);
    auto *bar = new TopBackBarView(QStringLiteral("生词本"), QColor(0x19, 0x1D, 0x31), nullptr, behind);
    bar->setGeometry(0, 0, 400, 40);
    bar->show();
    QCoreApplication::processEvents();

    // QRect::right() is x + width - 1, so 1 is added to get the true edge. center() rounds down to
    // a whole pixel, which the 0.5 below makes up for; one pixel of tolerance covers what remains.
    const int iconRight = bar->backIcon()->geometry().right() + 1;
    const double titleCentre = bar->titleLabel()->geometry().center().x() + 0.5;
    QVERIFY2(std::abs(titleCentre - (iconRight + 400) / 2.0) <= 1.0, qPrintable(QString::number(titleCentre)));

    // A tap on the bar beside the icon must neither reach the page behind it nor close that page.
    tap(bar, QPoint(300, 20));
    QCOMPARE(behind->presses, 0);
    QCOMPARE(window.navigator->depth(), 2);
    // This tap takes the page off the navigator, and the bar is a child of that page, so neither
    // pointer is used after it.
    tap(bar->backIcon());
    QCOMPARE(window.navigator->depth(), 1);
}

// The window's own page is the first level, so a pushed page makes the depth 2, and a tap on the
// back button has to bring it back to 1.
void TestWidgets::backControlsCloseThePage()
{
    WidgetTestWindow window;
    auto *page = new QWidget;
    window.navigator->pushPage(page);
    auto *back = new CustomBackButton(page);
    back->show();
    QCOMPARE(window.navigator->depth(), 2);
    tap(back);
    QCOMPARE(window.navigator->depth(), 1);
}

// Both ends of the box have to run the same callback, once per tap. The second point is counted
// from the right edge so that it stays on the button if the width changes.
void TestWidgets::searchBoxOpensSearchOnTap()
{
    WidgetTestWindow window;
    int taps = 0;
    auto *search = window.place(new SearchTextField([&taps]() { ++taps; }), {20, 20}, QSize(300, 40));
    tap(search, QPoint(30, search->height() / 2));             // on the placeholder
    tap(search, QPoint(search->width() - 10, search->height() / 2)); // on the blue button
    QCOMPARE(taps, 2);
}

void TestWidgets::networkImageDecodesAtItsWidth()
{
    LoopbackImageServer server;
    server.script("/cover.png", {200, "image/png", pngOf(QSize(800, 400))});
    // Locals are destroyed in reverse order, so the loader, declared before the window, outlives
    // the window the image is placed in.
    NetworkImageLoader loader;
    WidgetTestWindow window;
    CustomNetworkImage::Options options;
    options.width = 100;
    options.height = 80;
    auto *image = new CustomNetworkImage(server.url(QStringLiteral("/cover.png")), options);
    image->setLoader(&loader);
    window.place(image);
    QVERIFY(QTest::qWaitFor([&]() { return image->phase() == CustomNetworkImage::Phase::shown; }));
    // The decode width is in device pixels: 100 at a pixel ratio of 1.5 is 150. The picture is 800
    // wide, so the result is a real reduction and not just the original size.
    const int expected = int(std::ceil(100 * image->devicePixelRatioF()));
    QCOMPARE(image->decodeSize().width, std::optional<int>(expected));
    QCOMPARE(image->image().width(), expected);
}

// The three pictures have different aspect ratios, because all of them are decoded to the same
// width. At pixel ratio 1 the 300, 400 and 200 wide ones come out 33, 25 and 50 high, so the
// height tells which one is shown.
void TestWidgets::networkImageShowsOnlyTheNewestAddress()
{
    LoopbackImageServer server;
    server.script("/old.png", {200, "image/png", pngOf(QSize(300, 100))});
    server.script("/slow.png", {200, "image/png", pngOf(QSize(400, 100))});
    server.script("/new.png", {200, "image/png", pngOf(QSize(200, 100))});
    NetworkImageLoader loader;
    WidgetTestWindow window;
    CustomNetworkImage::Options options;
    options.width = 100;
    options.height = 50;
    options.keepOldImage = true;
    auto *image = new CustomNetworkImage(server.url(QStringLiteral("/old.png")), options);
    image->setLoader(&loader);
    window.place(image);
    QVERIFY(QTest::qWaitFor([&]() { return image->phase() == CustomNetworkImage::Phase::shown; }));
    const QSize oldSize = image->image().size();

    // A slow answer for an address that was replaced meanwhile must not win.
    server.hold("/slow.png");
    image->setUrl(server.url(QStringLiteral("/slow.png")));
    // Waiting for the hit makes sure the slow request is really under way when its address is
    // replaced. Without it the test could pass because that request was never sent.
    QVERIFY(QTest::qWaitFor([&]() { return server.hits("/slow.png") == 1; }));
    QCOMPARE(image->image().size(), oldSize); // the old picture stays while the new one loads
    image->setUrl(server.url(QStringLiteral("/new.png")));
    // With keepOldImage the old picture stays up while loading, so a change of size is the sign
    // that the new one has arrived.
    QVERIFY(QTest::qWaitFor([&]() { return image->image().size() != oldSize; }));
    const QSize newSize = image->image().size();
    // Only now may the slow answer go out. The wait gives it time to arrive and be dropped;
    // checking at once would pass even if it won a moment later.
    server.release("/slow.png");
    QTest::qWait(200);
    QCOMPARE(image->image().size(), newSize);
    QCOMPARE(newSize.height(), newSize.width() / 2); // the 200 x 100 picture, not the 400 x 100 one
}

// The height decides what fits: 120 has room for icon and text, 80 for the icon alone. A fallback
// asset replaces both, even in the tall space.
void TestWidgets::networkImageFailureViews_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<bool>("failureText");
    QTest::addColumn<bool>("failureIcon");
    QTest::addColumn<bool>("inScrollArea"); // a list's viewport lends its children its white background role
    QTest::newRow("tall space: icon and text") << 120 << QString() << true << true << false;
    QTest::newRow("tall space in a scroll area: icon and text") << 120 << QString() << true << true << true;
    QTest::newRow("short space: small icon only") << 80 << QString() << false << true << false;
    QTest::newRow("fallback asset instead") << 120 << QStringLiteral("assets/images/icon/love_1.png") << false << false
                                            << false;
}

void TestWidgets::networkImageFailureViews()
{
    QFETCH(int, height);
    QFETCH(QString, fallback);
    QFETCH(bool, failureText);
    QFETCH(bool, failureIcon);
    QFETCH(bool, inScrollArea);
    LoopbackImageServer server; // nothing scripted: every picture is missing
    NetworkImageLoader loader;
    WidgetTestWindow window;
    CustomNetworkImage::Options options;
    options.fallbackAsset = fallback;
    auto *image = new CustomNetworkImage(server.url(QStringLiteral("/gone.png")), options);
    image->setLoader(&loader);
    // In a scroll area the image becomes a child of the viewport, so it gets its geometry directly
    // and the window places the scroll area instead.
    if (inScrollArea) {
        auto *scroll = new QAbstractScrollArea;
        image->setParent(scroll->viewport());
        image->setGeometry(0, 0, 150, height);
        window.place(scroll, {10, 10}, QSize(200, height + 40));
    } else {
        window.place(image, {10, 10}, QSize(150, height));
    }
    QVERIFY(QTest::qWaitFor([&]() { return image->phase() == CustomNetworkImage::Phase::failed; }));
    // The text is looked up among visible labels, while the icon counts as soon as an icon view
    // exists anywhere below the image.
    QCOMPARE(!visibleLabels(image, CustomNetworkImage::kFailureText).isEmpty(), failureText);
    QCOMPARE(!image->findChildren<AssetIconView *>().isEmpty(), failureIcon);
    if (failureText) {
        // The white icon and text stand, readable, on the grey box wherever the picture sits.
        const QImage shown = image->grab().toImage();
        const QStringList colourFaults = testsupport::colourProblems(image, shown);
        QVERIFY2(colourFaults.isEmpty(), qPrintable(colourFaults.join(QLatin1Char('\n'))));
        // A point near the corner lies clear of the icon and the text, so it shows the colour of
        // the box itself.
        QCOMPARE(shown.pixelColor(2, 2), QColor(0xA3, 0xA3, 0xA3));
    }
    if (!fallback.isEmpty()) {
        const QImage shown = image->grab().toImage();
        QVERIFY(shown.pixelColor(shown.rect().center()).alpha() > 0 || shown.pixelColor(75, 60).alpha() > 0);
    }
}

// 50 frames at 25 a second last 2000 ms. After 1000 ms the progress is 0.5, and 0.5 x 49 rounded
// down is frame 24. At 1999 ms the callback must not have run; one millisecond later it must have,
// with the last frame, 49, showing.
void TestWidgets::animatedImagePlaysOnceAtTwentyFiveFramesASecond()
{
    // The fake clock makes time move only when the test says so, which is what allows a check one
    // millisecond before the end.
    testsupport::FakeAnimationClock clock;
    int finished = 0;
    WebpImage image(QStringLiteral("assets/test/counting.gif"), [&finished]() { ++finished; }, 96);
    QSignalSpy loaded(&image, &WebpImage::framesLoaded);
    // Frames arrive through the event loop after construction, so the spy set up just before still
    // catches the signal. The clock is not advanced until the frames are there.
    QVERIFY(loaded.wait(2000));
    QCOMPARE(image.frameCount(), 50);
    QCOMPARE(image.height(), 96); // square frames at the given width

    clock.advanceBy(1000);
    QCOMPARE(image.currentFrameIndex(), 24);
    clock.advanceBy(999);
    QCOMPARE(finished, 0);
    clock.advanceBy(1);
    QCoreApplication::processEvents();
    QCOMPARE(finished, 1);
    QCOMPARE(image.currentFrameIndex(), 49);
    // 3000 ms is more than another full play, so a looping animation would have called back again.
    clock.advanceBy(3000);
    QCoreApplication::processEvents();
    QCOMPARE(finished, 1); // it does not repeat
}

void TestWidgets::animatedImageClosedBeforeLoadingNeverFinishes()
{
    int finished = 0;
    auto *image = new WebpImage(QStringLiteral("assets/test/counting.gif"), [&finished]() { ++finished; }, 96);
    // The image is deleted before the event loop has run. The wait then gives a late loading
    // result time to arrive, and it must neither touch the deleted widget nor report an end.
    delete image;
    QTest::qWait(100);
    QCOMPARE(finished, 0);

    testsupport::ExpectMissingAssets expectMissing; // asked for on purpose
    WebpImage missing(QStringLiteral("assets/test/none.webp"), [&finished]() { ++finished; }, 96);
    QTest::qWait(50);
    // A missing asset leaves no animation behind, and the index is -1, the same value frameIndexAt
    // gives for zero frames.
    QCOMPARE(missing.animation(), nullptr);
    QCOMPARE(missing.currentFrameIndex(), -1);
}

// The ring is only a picture: a press on it passes to the parent, while the button placed in its
// middle still gets its own clicks.
void TestWidgets::ringTakesNoTaps()
{
    PressRecorder parent;
    auto *centre = new QPushButton(QStringLiteral("▶"));
    centre->setFixedSize(24, 24);
    auto *ring = new CircularSeekBar(0.25, 60, centre, &parent);
    parent.resize(100, 100);
    parent.show();
    QCoreApplication::processEvents();
    QSignalSpy clicked(centre, &QPushButton::clicked);
    tap(ring, QPoint(30, 3)); // on the ring at 12 o'clock
    QCOMPARE(parent.presses, 1);
    tap(centre);
    QCOMPARE(clicked.count(), 1);
    ring->setProgress(0.5);
    QCOMPARE(ring->progress(), 0.5);
}

// t is the share of a two second round: blue at 0, the icon's colour at 0.5 and blue again at 1.
// Between these the colour is blended evenly, so 0.25 is half way to the icon's colour.
void TestWidgets::pulseColour_data()
{
    QTest::addColumn<double>("t");
    QTest::addColumn<std::optional<QColor>>("iconColor");
    QTest::addColumn<QColor>("expected");
    const std::optional<QColor> white = QColor(Qt::white);
    QTest::newRow("starts blue") << 0.0 << white << AnimatedSvgColor::kPulseBlue;
    QTest::newRow("icon colour after 1 s") << 0.5 << white << QColor(Qt::white);
    QTest::newRow("blue again after 2 s") << 1.0 << white << AnimatedSvgColor::kPulseBlue;
    QTest::newRow("half way to white") << 0.25 << white << QColor(0x90, 0xCB, 0xF9);
    QTest::newRow("black stands in for no colour") << 0.5 << std::optional<QColor>() << QColor(Qt::black);
}

void TestWidgets::pulseColour()
{
    QFETCH(double, t);
    QFETCH(std::optional<QColor>, iconColor);
    QFETCH(QColor, expected);
    QCOMPARE(AnimatedSvgColor::pulseColor(t, iconColor), expected);
}

void TestWidgets::nowPlayingIconFollowsThePlayer()
{
    testsupport::FakeAnimationClock clock;
    FakeNowPlaying player;
    const QColor white(Qt::white);
    AnimatedSvgColor icon(white, &player);
    icon.show();

    // Before load() the fake holds no book, so this tap must not even reach openLoadedChapter(),
    // which reads the book unchecked.
    tap(&icon);
    QVERIFY(player.opened.isEmpty()); // nothing loaded: presses do nothing
    player.setPlaying(true);
    QCOMPARE(icon.tint(), std::optional<QColor>(white)); // nothing loaded never pulses

    // The player was already set to playing, so it is the chapter change that has to start the
    // pulse here, not a new playing signal.
    player.load(12, 345);
    // 500 ms of the 2000 ms round is t = 0.25. The expected tint comes from pulseColor() itself,
    // whose values have their own table above.
    clock.advanceBy(500);
    QCOMPARE(icon.tint(), std::optional<QColor>(AnimatedSvgColor::pulseColor(0.25, white)));
    // Pausing brings the plain icon colour back at once; the pulse does not run on to the end of
    // its round.
    player.setPlaying(false);
    QCOMPARE(icon.tint(), std::optional<QColor>(white));

    tap(&icon);
    QCOMPARE(player.opened, (QList<QPair<int, int>>{{12, 345}}));

    // Black stands in for a missing colour within the pulse only. With the player paused, an icon
    // without a colour has no tint at all.
    AnimatedSvgColor untinted(std::nullopt, &player);
    QCOMPARE(untinted.tint(), std::optional<QColor>());
}

// The name belongs to the mode the button was built with, not to the one it reports. The reported
// mode is the next one, with 3 wrapping round to 0.
void TestWidgets::coverToggleCycles_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("reported");
    QTest::addColumn<QString>("name");
    QTest::newRow("0 to 1") << 0 << 1 << "未遮盖";
    QTest::newRow("1 to 2") << 1 << 2 << "遮英文";
    QTest::newRow("2 to 3") << 2 << 3 << "遮中文";
    QTest::newRow("3 back to 0") << 3 << 0 << "盲听";
}

void TestWidgets::coverToggleCycles()
{
    QFETCH(int, mode);
    QFETCH(int, reported);
    QFETCH(QString, name);
    QList<int> changes;
    CoverToggleButton button(mode, [&changes](int next) { changes.append(next); });
    button.show();
    QCOMPARE(button.modeName(), name);
    tap(&button);
    QCOMPARE(changes, QList<int>{reported});
    QCOMPARE(button.mode(), mode); // the caller owns the mode
    // Mode 3 has a name of its own but shares its icon with mode 2.
    if (mode == 3)
        QCOMPARE(button.iconAsset(), CoverToggleButton::lookOf(2).iconAsset);
}

// highlighted is the index of the chip that should look selected, and -1 stands for none. A
// selection of 3 in a list of three is one past the end, so it marks nothing, just like a negative
// one.
void TestWidgets::categorySheetChips_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("highlighted");
    QTest::newRow("no categories") << QStringList() << 0 << -1;
    QTest::newRow("second selected") << QStringList{"全部", "科技", "文化"} << 1 << 1;
    QTest::newRow("selection outside the list") << QStringList{"全部", "科技", "文化"} << 3 << -1;
    QTest::newRow("negative selection") << QStringList{"全部"} << -1 << -1;
}

void TestWidgets::categorySheetChips()
{
    QFETCH(QStringList, names);
    QFETCH(int, selected);
    QFETCH(int, highlighted);
    WidgetTestWindow window;
    QList<CategoriesKind> categories;
    for (const QString &name : names)
        categories.append({name});
    auto *button = window.place(new ShowAllCategoriesButton(categories, [](int) {}, selected));
    tap(button);
    // The sheet opens as a level of its own on the navigator, even when there are no categories to
    // show.
    QCOMPARE(window.navigator->depth(), 2);
    auto *sheet = window.navigator->findChild<CategorySheet *>();
    QVERIFY(sheet && sheet->isVisible());
    QVERIFY(!visibleLabels(sheet, CategorySheet::kTitle).isEmpty());
    QCOMPARE(sheet->chips().size(), names.size());
    for (int i = 0; i < sheet->chips().size(); ++i) {
        QCOMPARE(sheet->chips().at(i)->name(), names.at(i));
        // Every chip is checked, not just the expected one, so a second highlighted chip fails the
        // test. An expected -1 matches no index and demands that none is selected.
        QCOMPARE(sheet->chips().at(i)->isSelected(), i == highlighted);
    }
    // The sheet takes 55 % of the window's height; one pixel of tolerance covers rounding.
    QVERIFY(std::abs(sheet->height() - window.window.height() * 0.55) <= 1);
}

// The sheet is opened three times to try the three ways out: a chip, the close icon and a tap
// outside. Only the chip may add to chosen, so the list keeps its single entry to the end.
void TestWidgets::categorySheetChoosesAndCloses()
{
    WidgetTestWindow window;
    QList<int> chosen;
    const QList<CategoriesKind> categories{{"全部"}, {"科技"}, {"文化"}};
    auto *sheet = ShowAllCategoriesButton::openSheet(window.page, categories, 1, [&](int i) { chosen.append(i); });
    QCoreApplication::processEvents();
    tap(sheet->chips().at(1)); // the selected chip also reports
    QCOMPARE(chosen, QList<int>{1});
    QCOMPARE(window.navigator->depth(), 1);

    // The pointer is replaced with each opening, because a sheet that has been closed must not be
    // used again.
    sheet = ShowAllCategoriesButton::openSheet(window.page, categories, 1, [&](int i) { chosen.append(i); });
    QCoreApplication::processEvents();
    tap(sheet->closeIcon());
    QCOMPARE(chosen, QList<int>{1});
    QCOMPARE(window.navigator->depth(), 1);

    sheet = ShowAllCategoriesButton::openSheet(window.page, categories, 1, [&](int i) { chosen.append(i); });
    QCoreApplication::processEvents();
    // The lower edge of the sheet has to meet the lower edge of the window, with no gap below.
    QCOMPARE(sheet->mapTo(&window.window, QPoint(0, sheet->height())).y(), window.window.height());
    // The sheet covers the lower 55 % of the window, so a point 20 pixels from the top falls on
    // the route's own widget outside it.
    tap(window.navigator->topRoute()->widget(), QPoint(20, 20)); // above the sheet
    QCOMPARE(window.navigator->depth(), 1);
    QCOMPARE(chosen, QList<int>{1});
}

// The camera row reports 0 and the photo library row 1. Cancel closes the view without calling
// back, so its expected list is empty.
void TestWidgets::photoChooserReportsBeforeClosing_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QList<int>>("reported");
    QTest::newRow("camera") << "拍摄" << QList<int>{0};
    QTest::newRow("photo library") << "从相册中选择" << QList<int>{1};
    QTest::newRow("cancel reports nothing") << "取消" << QList<int>{};
}

void TestWidgets::photoChooserReportsBeforeClosing()
{
    QFETCH(QString, row);
    QFETCH(QList<int>, reported);
    WidgetTestWindow window;
    QList<int> choices;
    QList<int> depthAtChoice;
    auto *chooser = CustomCoverPopView::show(window.page, [&](int choice) {
        choices.append(choice);
        // The depth is noted inside the callback, because after the tap it is 1 whichever came
        // first, the report or the closing.
        depthAtChoice.append(window.navigator->depth());
    });
    QCoreApplication::processEvents();
    QPushButton *target = nullptr;
    for (QPushButton *button : chooser->findChildren<QPushButton *>())
        if (button->text() == row)
            target = button;
    // The rows are found by their text. If none matches, the test stops here instead of tapping a
    // null pointer.
    QVERIFY(target);
    tap(target);
    QCOMPARE(choices, reported);
    if (!reported.isEmpty())
        QCOMPARE(depthAtChoice, QList<int>{2}); // still open while the caller hears of it
    QCOMPARE(window.navigator->depth(), 1);
}

// With nothing entered, submitting shows a message, leaves the dialog open and does not call the
// sender. Cancelling closes it, again without a call.
void TestWidgets::feedbackDialogRefusesEmptyText()
{
    WidgetTestWindow window;
    int calls = 0;
    auto *dialog = InputDialogWidget::show(
        window.page, [&calls](const QString &) { ++calls; return Future<void>::resolved(); },
        QStringLiteral("请输入课文中的错误，非常感谢，这对我们至关重要。"));
    QCoreApplication::processEvents();
    tap(dialog->submitButton());
    QCOMPARE(Toast::instance().currentMessage(), InputDialogWidget::kEmptyMessage);
    QCOMPARE(calls, 0);
    QCOMPARE(window.navigator->depth(), 2);

    tap(dialog->cancelButton());
    QCOMPARE(window.navigator->depth(), 1);
    QCOMPARE(calls, 0);
}

void TestWidgets::feedbackDialogCapsAtTwoHundredCharacters()
{
    WidgetTestWindow window;
    auto *dialog = InputDialogWidget::show(window.page, [](const QString &) { return Future<void>::resolved(); },
                                           QString());
    QCoreApplication::processEvents();
    QPlainTextEdit *field = dialog->textField();
    field->setFocus();
    // 199 letters and one Chinese character fill the field exactly, so the next key must be
    // refused. Checking the last character shows that the key did not push it out either.
    field->insertPlainText(QString(199, QLatin1Char('a')) + QStringLiteral("错"));
    QCOMPARE(dialog->counterText(), QStringLiteral("200/200"));
    QTest::keyClick(field, Qt::Key_B);
    QCOMPARE(dialog->text().size(), 200);
    QVERIFY(dialog->text().endsWith(QStringLiteral("错")));

    // An emoji is one character: it fits as the 200th, and is never cut in half.
    field->clear();
    // An emoji takes two UTF-16 units in a QString. 199 letters and two emoji are 201 characters,
    // so the second emoji goes; what remains is 200 characters in 201 units, which is why the
    // counter is checked here and not the size.
    field->insertPlainText(QString(199, QLatin1Char('a')) + QStringLiteral("😀😀"));
    QCOMPARE(dialog->counterText(), QStringLiteral("200/200"));
    QVERIFY(dialog->text().endsWith(QStringLiteral("a😀")));

    field->clear();
    field->insertPlainText(QString(250, QLatin1Char('x'))); // a paste is cut too
    QCOMPARE(dialog->text().size(), 200);
}

void TestWidgets::feedbackDialogThanksOnlyAfterSuccess()
{
    WidgetTestWindow window;
    QStringList sent;
    // The promise keeps the sending open until the test resolves it, so the state in between can
    // be examined.
    Promise<void> sending;
    auto *dialog = InputDialogWidget::show(
        window.page, [&](const QString &text) { sent.append(text); return sending.future(); }, QString());
    QCoreApplication::processEvents();
    dialog->textField()->insertPlainText(QStringLiteral("   "));
    tap(dialog->submitButton());
    QCOMPARE(sent, QStringList{QStringLiteral("   ")}); // spaces are a text, sent as entered
    // The short wait gives thanks shown too early a chance to appear. The toast is a shared
    // instance and may still hold an older message, so it is tested only for not being the success
    // text.
    QTest::qWait(20);
    QVERIFY(Toast::instance().currentMessage() != InputDialogWidget::kSuccessMessage);
    QCOMPARE(window.navigator->depth(), 2);
    tap(dialog->submitButton()); // a second press while sending sends nothing more
    QCOMPARE(sent.size(), 1);

    sending.resolve();
    // Closing may follow in a later event, so the test waits for the depth to drop before it reads
    // the message.
    QVERIFY(QTest::qWaitFor([&]() { return window.navigator->depth() == 1; }));
    QCOMPARE(Toast::instance().currentMessage(), InputDialogWidget::kSuccessMessage);
}

// A failed sending must cost the learner nothing: the dialog stays open, the text stays in the
// field, and the button works again.
void TestWidgets::feedbackDialogKeepsTextWhenSendingFails()
{
    WidgetTestWindow window;
    int calls = 0;
    auto *dialog = InputDialogWidget::show(
        window.page,
        [&calls](const QString &) {
            ++calls;
            return Future<void>::failed(Failure::of(QStringLiteral("网络请求失败"), QStringLiteral("network")));
        },
        QString());
    QCoreApplication::processEvents();
    dialog->textField()->insertPlainText(QStringLiteral("第三段第二句有错字"));
    tap(dialog->submitButton());
    // The toast shows the message carried by the failure, not a fixed text of the dialog. Seeing
    // it also means the failure has been handled, so the state can be checked next.
    QVERIFY(QTest::qWaitFor([&]() { return Toast::instance().currentMessage() == QStringLiteral("网络请求失败"); }));
    QCOMPARE(window.navigator->depth(), 2);
    QCOMPARE(dialog->text(), QStringLiteral("第三段第二句有错字"));
    QVERIFY(dialog->submitButton()->isEnabled());
    // A second call proves that the block on repeated presses, which holds while a sending is
    // open, is lifted once it has failed.
    tap(dialog->submitButton()); // and it can be sent again
    QCOMPARE(calls, 2);
}

// Supplies main() with the application object widgets need; the moc output for the class above has
// to be included in the same file.
QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
