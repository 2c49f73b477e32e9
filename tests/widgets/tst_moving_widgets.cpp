// The moving picture, the horizontal pager, the carousel and the scroll-bar look as a learner
// meets them: pictures move only while seen, a drag that starts on anything inside a pager turns
// the page while a tap stays a tap, and the carousel turns by itself until it is dragged.

#include "FakeAnimationClock.h"
#include "PagerDrag.h"
#include "ShotStill.h"

#include "core/widgets/PageStateViews.h"
#include "page/spoken_ai/widget/ChatWidgets.h"
#include "widget/AssetIconView.h"
#include "widget/Carousel.h"
#include "widget/HorizontalPager.h"
#include "widget/MovingPicture.h"
#include "widget/ScrollBarStyle.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <memory>

using namespace core;

namespace {

const QString kCounting = QStringLiteral("assets/test/counting.gif");
const QSize kPagerSize(300, 200);

// A page as pages are: a long text label, a list that scrolls, and a button.
QWidget *makePage(int index, QPushButton **button = nullptr)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("page%1").arg(index));
    auto *column = new QVBoxLayout(page);
    auto *text = new QLabel(QStringLiteral("internationalization %1").arg(index));
    text->setObjectName(QStringLiteral("text"));
    column->addWidget(text);
    auto *list = new QScrollArea;
    list->setObjectName(QStringLiteral("list"));
    auto *rows = new QLabel(QStringLiteral("row\n").repeated(30));
    list->setWidget(rows);
    column->addWidget(list, 1);
    auto *press = new QPushButton(QStringLiteral("去学习"));
    press->setObjectName(QStringLiteral("button"));
    column->addWidget(press);
    if (button)
        *button = press;
    return page;
}

// A shown pager of `count` such pages.
std::unique_ptr<HorizontalPager> makePager(int count)
{
    auto pager = std::make_unique<HorizontalPager>();
    for (int i = 0; i < count; ++i)
        pager->addPage(makePage(i));
    pager->resize(kPagerSize);
    pager->show();
    QCoreApplication::processEvents();
    return pager;
}

QWidget *childOf(QWidget *page, const QString &kind)
{
    if (kind == QLatin1String("list"))
        return page->findChild<QScrollArea *>(QStringLiteral("list"))->viewport();
    return page->findChild<QWidget *>(kind);
}

} // namespace

class TestMovingWidgets : public QObject {
    Q_OBJECT

private slots:
    void movingPictureRunsOnlyWhileShown();
    void movingPictureOnDemandRestsUntilStarted();
    void screenshotShowsAnEndlessAnimationAtItsStart();
    void loadingDotsMoveWithTheAnimationClock_data();
    void loadingDotsMoveWithTheAnimationClock();
    void sceneWaveStartsOverFromItsRestingHeights();
    void hostDriverKeepsPicturesInStep();
    void assetIconViewPlaysMovingAssets();

    void dragStartingOnAChildTurnsThePage_data();
    void dragStartingOnAChildTurnsThePage();
    void tapOnAButtonInsideStaysATap();
    void fingerDragOnAListTurnsThePage();
    void dragPastTheEdgeStaysOnThePage();
    void wrappingPagerGoesRound();
    void lazyPagesAreBuiltWhenTheyComeIntoSight();
    void onlyPagesInSightShowAndFillThePager_data();
    void onlyPagesInSightShowAndFillThePager();
    void innerPagerAtItsEnd_data();
    void innerPagerAtItsEnd();
    void setPagesKeepsThePagesItLeavesOut();

    void carouselTurnsByItselfAndMarksTheItemWithADot();
    void carouselStopsTurningOnceDragged();
    void carouselOfOneNeitherLoopsNorTurns();

    void scrollBarsAreThinWithoutArrows_data();
    void scrollBarsAreThinWithoutArrows();
    void onlySidewaysAreasScrollSideways();
};

void TestMovingWidgets::movingPictureRunsOnlyWhileShown()
{
    testsupport::FakeAnimationClock clock;
    QWidget holder;
    auto *picture = new MovingPicture(kCounting, QSizeF(40, 40), &holder);
    QCOMPARE(picture->frameCount(), 50);
    QVERIFY(!picture->isRunning()); // built, not yet seen

    holder.show();
    QVERIFY(picture->isRunning());
    clock.advanceBy(picture->driver()->duration() / 2);
    QVERIFY(picture->currentFrame() > 10);

    holder.hide();
    QVERIFY(!picture->isRunning());
    QCOMPARE(picture->currentFrame(), 0);
    clock.advanceBy(picture->driver()->duration() / 3);
    QCOMPARE(picture->currentFrame(), 0);

    // Seen again, it starts over from its first frame.
    holder.show();
    QVERIFY(picture->isRunning());
    QCOMPARE(picture->currentFrame(), 0);
    clock.advanceBy(picture->driver()->duration() / 4);
    QVERIFY(picture->currentFrame() > 0);
}

void TestMovingWidgets::screenshotShowsAnEndlessAnimationAtItsStart()
{
    QWidget holder;
    auto *picture = new MovingPicture(kCounting, QSizeF(40, 40), &holder);
    holder.show();
    QTRY_VERIFY(picture->currentFrame() > 0);
    testsupport::holdStill(&holder);
    QCOMPARE(picture->currentFrame(), 0);
    QVERIFY(picture->isRunning()); // it goes on moving after the picture
}

void TestMovingWidgets::loadingDotsMoveWithTheAnimationClock_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("periodMs");
    // The page's loading wave moves its phase one step every 60 ms, thirty steps to a wave.
    QTest::newRow("page loading wave") << QStringLiteral("wave") << 30 * 60;
    QTest::newRow("recording dots") << QStringLiteral("dots") << spoken::LoadingWidget::kBounceMs;
}

void TestMovingWidgets::loadingDotsMoveWithTheAnimationClock()
{
    QFETCH(QString, kind);
    QFETCH(int, periodMs);
    testsupport::FakeAnimationClock clock;
    std::unique_ptr<QWidget> dots;
    if (kind == QLatin1String("wave"))
        dots = std::make_unique<LoadingArticleSkeletonizer>();
    else
        dots = std::make_unique<spoken::LoadingWidget>(Qt::blue);
    dots->resize(dots->sizeHint());
    dots->show();
    clock.advanceBy(0);
    const QImage start = dots->grab().toImage();
    // Time passing on the wall clock alone leaves the dots where they stand.
    QTest::qWait(200);
    QCOMPARE(dots->grab().toImage(), start);
    clock.advanceBy(periodMs / 4);
    QVERIFY(dots->grab().toImage() != start);
    clock.advanceBy(periodMs - periodMs / 4);
    QCOMPARE(dots->grab().toImage(), start);
}

void TestMovingWidgets::sceneWaveStartsOverFromItsRestingHeights()
{
    testsupport::FakeAnimationClock clock;
    spoken::OtherIntroWidget intro{QString()};
    intro.setSpeaking(true);
    intro.show();
    clock.advanceBy(0);
    const QList<double> resting = intro.barHeights();
    const QImage restingWave = intro.wave()->grab().toImage();
    // The wall clock alone moves nothing; the first beat rests.
    QTest::qWait(spoken::OtherIntroWidget::kPaceMs + 100);
    clock.advanceBy(spoken::OtherIntroWidget::kPaceMs / 2);
    QCOMPARE(intro.barHeights(), resting);
    QCOMPARE(intro.wave()->grab().toImage(), restingWave);
    // Halfway into the second beat the bars head for new heights.
    clock.advanceBy(spoken::OtherIntroWidget::kPaceMs);
    QVERIFY(intro.barHeights() != resting);
    QVERIFY(intro.wave()->grab().toImage() != restingWave);
    // Started over, it shows its resting heights again.
    auto paces = intro.findChildren<QVariantAnimation *>(Qt::FindDirectChildrenOnly);
    QCOMPARE(paces.size(), 1);
    paces.first()->setCurrentTime(0);
    QCOMPARE(intro.wave()->grab().toImage(), restingWave);
}

void TestMovingWidgets::movingPictureOnDemandRestsUntilStarted()
{
    testsupport::FakeAnimationClock clock;
    QWidget holder;
    auto *picture = new MovingPicture(kCounting, QSizeF(40, 40), &holder);
    picture->setLoopsWhenShown(false);
    holder.show();
    clock.advanceBy(500);
    QVERIFY(!picture->isRunning());
    QCOMPARE(picture->currentFrame(), 0);

    picture->startLooping();
    QVERIFY(picture->isLooping() && picture->isRunning());
    clock.advanceBy(500);
    QVERIFY(picture->currentFrame() > 0);

    picture->resetToFirstFrame();
    QVERIFY(!picture->isRunning());
    QCOMPARE(picture->currentFrame(), 0);

    // Asked to loop while hidden, it waits until it is seen.
    holder.hide();
    picture->startLooping();
    QVERIFY(!picture->isRunning());
    holder.show();
    QVERIFY(picture->isRunning());
}

void TestMovingWidgets::hostDriverKeepsPicturesInStep()
{
    testsupport::FakeAnimationClock clock;
    QWidget holder;
    QVariantAnimation *driver = makeLoopDriver(600, &holder);
    auto *first = new MovingPicture(kCounting, QSizeF(20, 20), driver, &holder);
    auto *second = new MovingPicture(kCounting, QSizeF(20, 20), driver, &holder);
    holder.show();
    QVERIFY(!first->isRunning()); // the host starts it

    driver->start();
    clock.advanceBy(300);
    // Halfway through: frame 25 of 50. Qt's animation timer reads the wall clock between an
    // animation's start and the fake driver's first tick, so on a busy machine it may be a
    // frame further; the two pictures still show the same one.
    QVERIFY2(qAbs(first->currentFrame() - 25) <= 1, qPrintable(QString::number(first->currentFrame())));
    QCOMPARE(second->currentFrame(), first->currentFrame());
    driver->stop();
    QCOMPARE(first->currentFrame(), 0);
    QCOMPARE(second->currentFrame(), 0);
}

void TestMovingWidgets::assetIconViewPlaysMovingAssets()
{
    testsupport::FakeAnimationClock clock;
    QWidget holder;
    auto *icon = new AssetIconView(QStringLiteral("assets/svg/book/sound.svg"), QSizeF(24, 24), &holder);
    holder.show();
    QVERIFY(!icon->movingPicture());

    // The playing mark: a moving picture over the whole icon, running while seen.
    icon->setAssetPath(kCounting);
    QVERIFY(icon->movingPicture());
    QVERIFY(icon->movingPicture()->isRunning());
    QCOMPARE(icon->movingPicture()->geometry(), icon->rect());
    clock.advanceBy(400);
    QVERIFY(icon->movingPicture()->currentFrame() > 0);

    icon->setAssetPath(QStringLiteral("assets/svg/book/sound.svg"));
    QTRY_VERIFY(!icon->movingPicture());
}

void TestMovingWidgets::dragStartingOnAChildTurnsThePage_data()
{
    QTest::addColumn<QString>("child");
    QTest::newRow("label") << QStringLiteral("text");
    QTest::newRow("scroll area") << QStringLiteral("list");
    QTest::newRow("button") << QStringLiteral("button");
}

void TestMovingWidgets::dragStartingOnAChildTurnsThePage()
{
    QFETCH(QString, child);
    auto pager = makePager(3);
    QSignalSpy settled(pager.get(), &HorizontalPager::settled);
    auto *button = pager->page(0)->findChild<QPushButton *>(QStringLiteral("button"));
    QSignalSpy clicked(button, &QPushButton::clicked);

    testsupport::dragHorizontally(childOf(pager->page(0), child), -kPagerSize.width() / 2);
    QTRY_COMPARE(pager->currentIndex(), 1);
    QCOMPARE(settled.count(), 1);
    QCOMPARE(clicked.count(), 0); // a drag is no tap
    QVERIFY(!button->isDown());

    // And back, starting on the same kind of child on the next page.
    testsupport::dragHorizontally(childOf(pager->page(1), child), kPagerSize.width() / 2);
    QTRY_COMPARE(pager->currentIndex(), 0);
}

void TestMovingWidgets::tapOnAButtonInsideStaysATap()
{
    auto pager = makePager(2);
    auto *button = pager->page(0)->findChild<QPushButton *>(QStringLiteral("button"));
    QSignalSpy clicked(button, &QPushButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);

    // A finger that wobbles a little is still a tap.
    testsupport::dragHorizontally(button, -int(HorizontalPager::kDragThreshold) + 2);
    QCOMPARE(clicked.count(), 2);
    QCOMPARE(pager->currentIndex(), 0);
    QVERIFY(!pager->isMoving());
}

void TestMovingWidgets::fingerDragOnAListTurnsThePage()
{
    auto pager = makePager(3);
    // The test owns the device it makes (Qt keeps only its registration, which the
    // device's destructor takes back).
    const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
    QPointingDevice *screen = device.get();
    // Points on the pager, which stays put while its pages move under the finger.
    const QPoint start = childOf(pager->page(0), QStringLiteral("list"))->mapTo(pager.get(), QPoint(150, 40));
    QTest::touchEvent(pager.get(), screen).press(0, start, pager.get());
    for (int step = 1; step <= 8; ++step)
        QTest::touchEvent(pager.get(), screen).move(0, start - QPoint(step * 20, 0), pager.get());
    QTest::touchEvent(pager.get(), screen).release(0, start - QPoint(160, 0), pager.get());
    QTRY_COMPARE(pager->currentIndex(), 1);
    QTRY_VERIFY(!pager->isMoving());
}

void TestMovingWidgets::dragPastTheEdgeStaysOnThePage()
{
    auto pager = makePager(2);
    testsupport::dragHorizontally(childOf(pager->page(0), QStringLiteral("text")), kPagerSize.width() / 2);
    QTRY_VERIFY(!pager->isMoving());
    QCOMPARE(pager->currentIndex(), 0);
    QCOMPARE(pager->page(0)->x(), 0);

    // A short drag springs back.
    testsupport::dragHorizontally(childOf(pager->page(0), QStringLiteral("text")), -kPagerSize.width() / 5);
    QTRY_VERIFY(!pager->isMoving());
    QCOMPARE(pager->currentIndex(), 0);
}

void TestMovingWidgets::wrappingPagerGoesRound()
{
    auto pager = makePager(3);
    pager->setWraps(true);
    pager->jumpTo(2);
    pager->step(1);
    QTRY_COMPARE(pager->currentIndex(), 0);
    QCOMPARE(pager->page(0)->x(), 0);
    testsupport::dragHorizontally(childOf(pager->page(0), QStringLiteral("text")), kPagerSize.width() / 2);
    QTRY_COMPARE(pager->currentIndex(), 2);
    QVERIFY(!pager->isMoving());
}

void TestMovingWidgets::lazyPagesAreBuiltWhenTheyComeIntoSight()
{
    HorizontalPager pager;
    int built = 0;
    pager.addPage(makePage(0));
    for (int i = 1; i < 4; ++i)
        pager.addLazyPage([&built, i] {
            ++built;
            return makePage(i);
        });
    pager.resize(kPagerSize);
    pager.show();
    QCOMPARE(built, 0);
    testsupport::dragHorizontally(childOf(pager.page(0), QStringLiteral("text")), -kPagerSize.width() / 2);
    QTRY_COMPARE(pager.currentIndex(), 1);
    QCOMPARE(built, 1); // the neighbour that slid in, not the ones beyond
    QCOMPARE(pager.page(1)->objectName(), QStringLiteral("page1"));
}

void TestMovingWidgets::onlyPagesInSightShowAndFillThePager_data()
{
    QTest::addColumn<bool>("wraps");
    QTest::newRow("straight") << false;
    QTest::newRow("wrapping") << true;
}

// Pages out of sight are placed only when they come into sight: after a resize and a jump the
// page shown fills the pager at its new size, and no page left behind still shows.
void TestMovingWidgets::onlyPagesInSightShowAndFillThePager()
{
    QFETCH(bool, wraps);
    HorizontalPager pager;
    pager.setWraps(wraps);
    pager.resize(kPagerSize);
    pager.show();
    for (int i = 0; i < 6; ++i)
        pager.addPage(makePage(i));
    pager.addLazyPage([] { return makePage(6); });
    auto shownPages = [&pager]() {
        QList<int> shown;
        for (int i = 0; i < pager.count(); ++i) {
            if (pager.page(i)->isVisible())
                shown << i;
        }
        return shown;
    };
    QCOMPARE(shownPages(), QList<int>{0});
    const QSize bigger = kPagerSize + QSize(120, 40);
    pager.resize(bigger);
    pager.jumpTo(4);
    QCOMPARE(shownPages(), QList<int>{4});
    QCOMPARE(pager.page(4)->geometry(), QRect(QPoint(0, 0), bigger));
    // Half-way between two pages both show, side by side; settled, only the target does.
    pager.dragTo(4.5);
    QCOMPARE(shownPages(), (QList<int>{4, 5}));
    QCOMPARE(pager.page(5)->geometry(), QRect(QPoint(bigger.width() / 2, 0), bigger));
    pager.animateTo(wraps ? 7 : 6); // round to the first page when the pager wraps
    QTRY_VERIFY(!pager.isMoving());
    const int last = wraps ? 0 : 6;
    QCOMPARE(shownPages(), QList<int>{last});
    QCOMPARE(pager.page(last)->geometry(), QRect(QPoint(0, 0), bigger));
    QCOMPARE(pager.page(6)->objectName(), wraps ? QStringLiteral("") : QStringLiteral("page6"));
}

void TestMovingWidgets::innerPagerAtItsEnd_data()
{
    QTest::addColumn<bool>("keepsDrags");
    QTest::addColumn<int>("outerAfter");
    QTest::newRow("passes the drag on") << false << 1;
    QTest::newRow("keeps the drag") << true << 0;
}

void TestMovingWidgets::innerPagerAtItsEnd()
{
    QFETCH(bool, keepsDrags);
    QFETCH(int, outerAfter);
    HorizontalPager outer;
    auto *first = new QWidget;
    auto *column = new QVBoxLayout(first);
    auto *inner = new HorizontalPager;
    inner->setKeepsDragsAtEnds(keepsDrags);
    inner->addPage(makePage(10));
    inner->addPage(makePage(11));
    column->addWidget(inner);
    outer.addPage(first);
    outer.addPage(makePage(1));
    outer.resize(kPagerSize);
    outer.show();
    QCoreApplication::processEvents();

    // Within the inner pager's pages the drag is its own.
    testsupport::dragHorizontally(childOf(inner->page(0), QStringLiteral("text")), -kPagerSize.width() / 2);
    QTRY_VERIFY(!inner->isMoving() && !outer.isMoving());
    QCOMPARE(inner->currentIndex(), 1);
    QCOMPARE(outer.currentIndex(), 0);

    // Pushed on past its last page, it hands the drag to the outer pager or keeps it.
    testsupport::dragHorizontally(childOf(inner->page(1), QStringLiteral("text")), -kPagerSize.width() / 2);
    QTRY_VERIFY(!inner->isMoving() && !outer.isMoving());
    QCOMPARE(inner->currentIndex(), 1);
    QCOMPARE(outer.currentIndex(), outerAfter);
    QCOMPARE(inner->page(1)->x(), 0);
}

void TestMovingWidgets::setPagesKeepsThePagesItLeavesOut()
{
    auto pager = makePager(3);
    QPointer<QWidget> first = pager->page(0);
    QPointer<QWidget> second = pager->page(1);
    QPointer<QWidget> third = pager->page(2);
    auto *text = first->findChild<QLabel *>(QStringLiteral("text"));
    text->setText(QStringLiteral("typed by the learner"));

    // The second page switched off: the others close up, the second waits hidden.
    pager->setPages({first, third}, 1);
    QCOMPARE(pager->count(), 2);
    QCOMPARE(pager->page(1), third.data());
    QCOMPARE(pager->currentIndex(), 1);
    QCOMPARE(third->x(), 0);
    QVERIFY(second && second->isHidden());
    testsupport::dragHorizontally(childOf(third, QStringLiteral("text")), kPagerSize.width() / 2);
    QTRY_COMPARE(pager->currentIndex(), 0);
    QTRY_VERIFY(!pager->isMoving());

    // Switched on again, the same page comes back, and so do drags on it, while one left out
    // no longer moves the pager.
    pager->setPages({second, first}, 0);
    QVERIFY(third && third->isHidden());
    QCOMPARE(pager->page(0), second.data());
    QCOMPARE(text->text(), QStringLiteral("typed by the learner"));
    testsupport::dragHorizontally(childOf(third, QStringLiteral("text")), -kPagerSize.width() / 2);
    QVERIFY(!pager->isMoving());
    QCOMPARE(pager->currentIndex(), 0);
    testsupport::dragHorizontally(childOf(second, QStringLiteral("text")), -kPagerSize.width() / 2);
    QTRY_COMPARE(pager->currentIndex(), 1);
    QCOMPARE(pager->page(1), first.data());
}

namespace {
// The colour at the middle of dot `index` of `count`, as the carousel draws them.
QColor dotColour(Carousel &carousel, int count, int index)
{
    const QImage shown = carousel.grab().toImage();
    const double dot = 10, gap = 3;
    const double row = count * dot + (count - 1) * gap;
    const double x = (carousel.width() - row) / 2 + index * (dot + gap) + dot / 2;
    const double y = carousel.height() - 10 - dot / 2;
    return shown.pixelColor(int(x * shown.devicePixelRatio()), int(y * shown.devicePixelRatio()));
}

std::unique_ptr<Carousel> makeCarousel(int count)
{
    auto carousel = std::make_unique<Carousel>();
    QList<QWidget *> items;
    for (int i = 0; i < count; ++i) {
        auto *item = new QLabel(QStringLiteral("course %1").arg(i));
        item->setAutoFillBackground(true);
        items << item;
    }
    carousel->setItems(items);
    carousel->resize(300, 140);
    carousel->show();
    QCoreApplication::processEvents();
    return carousel;
}
} // namespace

void TestMovingWidgets::carouselTurnsByItselfAndMarksTheItemWithADot()
{
    testsupport::FakeAnimationClock clock;
    auto carousel = makeCarousel(3);
    // One automatic turn: the wait, then the slide (each joins the clock on its next step).
    auto turn = [&clock] {
        clock.advanceBy(Carousel::kDefaultIntervalMs);
        clock.advanceBy(1);
        clock.advanceBy(Carousel::kDefaultSlideMs);
        clock.advanceBy(1);
    };
    QVERIFY(carousel->isAutoplaying());
    QCOMPARE(dotColour(*carousel, 3, 0), QColor(0x1B, 0x88, 0xEE));
    QVERIFY(dotColour(*carousel, 3, 1) != QColor(0x1B, 0x88, 0xEE));

    clock.advanceBy(1);
    clock.advanceBy(Carousel::kDefaultIntervalMs - 10);
    QCOMPARE(carousel->currentIndex(), 0);
    QVERIFY(!carousel->pager()->isMoving());
    clock.advanceBy(10);
    clock.advanceBy(1);
    clock.advanceBy(Carousel::kDefaultSlideMs);
    clock.advanceBy(1);
    QCOMPARE(carousel->currentIndex(), 1);
    QCOMPARE(dotColour(*carousel, 3, 1), QColor(0x1B, 0x88, 0xEE));
    QVERIFY(dotColour(*carousel, 3, 0) != QColor(0x1B, 0x88, 0xEE));

    // From the last item it goes on to the first, sliding forwards.
    turn();
    QCOMPARE(carousel->currentIndex(), 2);
    turn();
    QCOMPARE(carousel->currentIndex(), 0);
    QCOMPARE(carousel->pager()->page(0)->x(), 0);

    // Out of sight it does not turn.
    carousel->hide();
    turn();
    turn();
    QCOMPARE(carousel->currentIndex(), 0);
}

void TestMovingWidgets::carouselStopsTurningOnceDragged()
{
    testsupport::FakeAnimationClock clock;
    auto carousel = makeCarousel(3);
    clock.advanceBy(1);
    clock.advanceBy(Carousel::kDefaultIntervalMs / 2);
    testsupport::dragHorizontally(carousel->currentItem(), -150);
    QVERIFY(!carousel->isAutoplaying());
    clock.advanceBy(1);
    clock.advanceBy(Carousel::kDefaultSlideMs);
    clock.advanceBy(1);
    QCOMPARE(carousel->currentIndex(), 1);
    clock.advanceBy(4 * Carousel::kDefaultIntervalMs);
    QCOMPARE(carousel->currentIndex(), 1);
}

void TestMovingWidgets::carouselOfOneNeitherLoopsNorTurns()
{
    testsupport::FakeAnimationClock clock;
    auto carousel = makeCarousel(1);
    QVERIFY(!carousel->isAutoplaying());
    QVERIFY(!carousel->pager()->wraps());
    testsupport::dragHorizontally(carousel->currentItem(), -150);
    clock.advanceBy(2 * Carousel::kDefaultIntervalMs);
    QCOMPARE(carousel->currentIndex(), 0);
    QCOMPARE(carousel->currentItem()->x(), 0);
    // No dots for a single item: the picture shows whole.
    const QColor centre = carousel->grab().toImage().pixelColor(150, 140 - 15);
    QVERIFY(centre != QColor(0x1B, 0x88, 0xEE));
}

void TestMovingWidgets::scrollBarsAreThinWithoutArrows_data()
{
    QTest::addColumn<QString>("pageSheet");
    QTest::newRow("plain page") << QString();
    // A sheet that reaches every child, the bars too, as many pages set one.
    QTest::newRow("page with a style sheet") << QStringLiteral("background: white;");
}

void TestMovingWidgets::scrollBarsAreThinWithoutArrows()
{
    QFETCH(QString, pageSheet);
    ScrollBarStyle::install();
    ScrollBarStyle::install(); // once is enough; a second call changes nothing
    QVERIFY(qobject_cast<ScrollBarStyle *>(QApplication::style()));

    QWidget page;
    page.setStyleSheet(pageSheet);
    auto *column = new QVBoxLayout(&page);
    auto *area = new QScrollArea;
    area->setWidget(new QLabel(QStringLiteral("row\n").repeated(60)));
    column->addWidget(area);
    page.resize(200, 150);
    page.show();
    QCoreApplication::processEvents();
    QScrollBar *bar = area->verticalScrollBar();
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->width(), ScrollBarStyle::kThickness);

    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    option.sliderPosition = bar->maximum();
    option.sliderValue = bar->maximum();
    QStyle *style = bar->style(); // the style that draws this bar, style sheets included
    QVERIFY(style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, bar).isEmpty());
    QVERIFY(style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubLine, bar).isEmpty());
    // At the end of the range the handle reaches the very bottom: no button below it.
    const QRect handle = style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    QVERIFY2(bar->rect().bottom() - handle.bottom() <= 1, qPrintable(QStringLiteral("handle ends at %1 of %2")
                                                                         .arg(handle.bottom()).arg(bar->rect().bottom())));
    QVERIFY(handle.height() >= ScrollBarStyle::kMinimumHandle);
}

void TestMovingWidgets::onlySidewaysAreasScrollSideways()
{
    ScrollBarStyle::install();
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *list = new QScrollArea;
    list->setWidget(new QLabel(QStringLiteral("internationalization ").repeated(20)));
    auto *strip = new QScrollArea;
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setWidget(new QLabel(QStringLiteral("internationalization ").repeated(20)));
    column->addWidget(list);
    column->addWidget(strip);
    window.resize(200, 200);
    window.show();
    QCoreApplication::processEvents();
    QCOMPARE(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(!list->horizontalScrollBar()->isVisible());
    QCOMPARE(strip->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QVERIFY(strip->horizontalScrollBar()->isVisible());
}

QTEST_MAIN(TestMovingWidgets)
#include "tst_moving_widgets.moc"
