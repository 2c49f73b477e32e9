// The mouse, the wheel and the arrow keys on the shared scrolling widgets, as a pupil at a
// desktop uses them: a pager leaves the drags that start on a slider, a text field or a row
// that scrolls sideways to them and turns with Left and Right; such a row moves with the wheel
// and a drag; a wheel pull at the top of a list refreshes once.

#include "FakeClock.h"
#include "PagerDrag.h"
#include "WidgetTestWindow.h"

#include "core/base/RefreshController.h"
#include "widget/HorizontalPager.h"
#include "widget/ScrollBarStyle.h"
#include "widget/SidewaysStrip.h"
#include "widget/SmartRefreshWidget.h"
#include "widget/media/SeekBar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <memory>

using namespace core;

namespace {

// A row of `count` buttons 120 wide in a scroll area with both bars off, 300 wide.
QScrollArea *sidewaysRow(int count)
{
    auto *area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < count; ++i) {
        auto *chip = new QPushButton(QStringLiteral("问题%1").arg(i));
        chip->setFixedSize(120, 40);
        row->addWidget(chip);
    }
    area->setWidget(body);
    area->setFixedSize(300, 44);
    return area;
}

void wheelOn(QWidget *viewport, QPoint angle)
{
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(viewport, &wheel);
}

// Counts the releases a widget hears.
class ReleaseCounter : public QObject {
public:
    int releases = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        releases += event->type() == QEvent::MouseButtonRelease;
        return false;
    }
};

// A pager of two pages, the first holding `control`, in a window.
struct PagerWindow {
    explicit PagerWindow(QWidget *control)
    {
        pager = new HorizontalPager(window.page);
        pager->setGeometry(0, 0, 600, 300);
        pager->show();
        auto *first = new QWidget;
        auto *column = new QVBoxLayout(first);
        column->addWidget(new QLabel(QStringLiteral("第一页")));
        column->addWidget(control);
        column->addStretch();
        pager->addPage(first);
        pager->addPage(new QLabel(QStringLiteral("第二页")));
        QCoreApplication::processEvents();
    }
    WidgetTestWindow window;
    HorizontalPager *pager = nullptr;
};

} // namespace

class DesktopPointerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ScrollBarStyle::install(); }

    void pagerLeavesDragsThatStartOnControls_data();
    void pagerLeavesDragsThatStartOnControls();
    void sliderInAPagerSeeksWhereReleased();
    void pagerDragEndsTheButtonsPressOnlyOnRelease();
    void leftAndRightTurnTheFocusedPager();
    void sidewaysRowMovesByWheelAndDrag();
    void wheelPullRefreshesOncePerPull();
};

void DesktopPointerTest::pagerLeavesDragsThatStartOnControls_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("slider") << "slider";
    QTest::newRow("text field") << "field";
    QTest::newRow("sideways row") << "row";
    QTest::newRow("label (the pager's)") << "label";
}

void DesktopPointerTest::pagerLeavesDragsThatStartOnControls()
{
    QFETCH(QString, kind);
    QWidget *control = nullptr;
    if (kind == "slider") {
        auto *slider = new media::SeekBar;
        slider->setDuration(media::Duration(60000));
        slider->setMinimumWidth(400);
        control = slider;
    } else if (kind == "field") {
        control = new QLineEdit(QStringLiteral("a long line of text to select"));
    } else if (kind == "row") {
        control = sidewaysRow(8);
    } else {
        control = new QLabel(QStringLiteral("正文"));
    }
    PagerWindow w(control);
    QWidget *pressed = kind == "row" ? static_cast<QScrollArea *>(control)->widget()->childAt(10, 10) : control;
    QVERIFY(pressed);
    testsupport::dragHorizontally(pressed, -250, QPoint(pressed->width() / 2, pressed->height() / 2));
    QTest::qWait(400);
    QCOMPARE(w.pager->currentIndex(), kind == "label" ? 1 : 0);
    if (kind == "row")
        QVERIFY(static_cast<QScrollArea *>(control)->horizontalScrollBar()->value() > 0);
}

// The listening slider: dragged along its track inside the pager of the article's tabs, it
// seeks to where the learner lets go, and the tabs stay.
void DesktopPointerTest::sliderInAPagerSeeksWhereReleased()
{
    auto *slider = new media::SeekBar;
    slider->setDuration(media::Duration(100000));
    slider->setFixedWidth(400);
    QList<qint64> ends;
    slider->setCallbacks({}, {}, [&ends](media::Duration at) { ends << at.count(); });
    PagerWindow w(slider);
    const int y = slider->height() / 2;
    const int from = slider->width() / 4;
    const int to = slider->width() * 3 / 4;
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(from, y));
    for (int x = from + 20; x <= to; x += 20)
        QTest::mouseMove(slider, QPoint(x, y));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(to, y));
    QCOMPARE(ends.size(), 1);
    const double fraction = double(ends.first()) / 100000.0;
    QVERIFY2(fraction > 0.7 && fraction < 0.8, qPrintable(QString::number(fraction)));
    QTest::qWait(300);
    QCOMPARE(w.pager->currentIndex(), 0);
}

// A drag that starts on a button turns the pager; the button hears no release until the pupil
// lets go, and then none that clicks it.
void DesktopPointerTest::pagerDragEndsTheButtonsPressOnlyOnRelease()
{
    auto *button = new QPushButton(QStringLiteral("播放"));
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, button, [&clicks]() { ++clicks; });
    ReleaseCounter counter;
    button->installEventFilter(&counter);
    PagerWindow w(button);
    const QPoint start = button->mapToGlobal(button->rect().center());
    QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
    for (int step = 1; step <= 8; ++step)
        QTest::mouseMove(button, button->mapFromGlobal(start - QPoint(step * 40, 0)));
    QVERIFY(w.pager->isDragging());
    QCOMPARE(counter.releases, 0);
    QTest::mouseRelease(button, Qt::LeftButton, {}, button->mapFromGlobal(start - QPoint(320, 0)));
    QCOMPARE(counter.releases, 1);
    QCOMPARE(clicks, 0);
    QVERIFY(!button->isDown());
    QTRY_COMPARE(w.pager->currentIndex(), 1);
}

void DesktopPointerTest::leftAndRightTurnTheFocusedPager()
{
    auto *field = new QLineEdit(QStringLiteral("abc"));
    PagerWindow w(field);
    w.pager->addPage(new QLabel(QStringLiteral("第三页")));
    // A click on the page gives the pager the keyboard.
    QWidget *label = w.pager->page(0)->findChild<QLabel *>();
    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(w.window.window.focusWidget(), w.pager);
    QTest::keyClick(w.window.window.focusWidget(), Qt::Key_Right);
    QTRY_COMPARE(w.pager->currentIndex(), 1);
    QTest::keyClick(w.window.window.focusWidget(), Qt::Key_Right);
    QTRY_COMPARE(w.pager->currentIndex(), 2);
    QTest::keyClick(w.window.window.focusWidget(), Qt::Key_Right); // the last page: nothing
    QTest::qWait(300);
    QCOMPARE(w.pager->currentIndex(), 2);
    QTest::keyClick(w.window.window.focusWidget(), Qt::Key_Left);
    QTRY_COMPARE(w.pager->currentIndex(), 1);
    QTest::keyClick(w.window.window.focusWidget(), Qt::Key_Left);
    QTRY_COMPARE(w.pager->currentIndex(), 0);
    // In a text field the arrows move the caret.
    QTest::mouseClick(field, Qt::LeftButton);
    field->setCursorPosition(1);
    QTest::keyClick(field, Qt::Key_Right);
    QCOMPARE(field->cursorPosition(), 2);
    QTest::qWait(300);
    QCOMPARE(w.pager->currentIndex(), 0);
    // A pager that cannot be swiped leaves the keys alone.
    w.pager->setSwipeEnabled(false);
    QTest::mouseClick(label, Qt::LeftButton);
    QTest::keyClick(w.window.window.focusWidget(), Qt::Key_Right);
    QTest::qWait(300);
    QCOMPARE(w.pager->currentIndex(), 0);
}

void DesktopPointerTest::sidewaysRowMovesByWheelAndDrag()
{
    WidgetTestWindow window;
    // The row lies in a page that scrolls up and down.
    auto *page = window.place(new QScrollArea, {0, 0}, {320, 200});
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    auto *row = sidewaysRow(10);
    layout->addWidget(row);
    for (int i = 0; i < 10; ++i)
        layout->addWidget(new QLabel(QStringLiteral("行%1").arg(i)));
    page->setWidget(column);
    page->setWidgetResizable(true);
    QCoreApplication::processEvents();
    QScrollBar *across = row->horizontalScrollBar();
    QVERIFY(across->maximum() > 0);
    QCOMPARE(SidewaysStrip::fadedEdges(row), Qt::Edges(Qt::RightEdge));

    // Down moves it on, up moves it back; a sideways turn moves it too.
    wheelOn(row->viewport(), QPoint(0, -120));
    const int once = across->value();
    QVERIFY(once > 0);
    QCOMPARE(SidewaysStrip::fadedEdges(row), Qt::LeftEdge | Qt::RightEdge);
    wheelOn(row->viewport(), QPoint(-120, 0));
    QVERIFY(across->value() > once);
    wheelOn(row->viewport(), QPoint(0, 120));
    wheelOn(row->viewport(), QPoint(0, 120));
    QCOMPARE(across->value(), 0);
    QCOMPARE(SidewaysStrip::fadedEdges(row), Qt::Edges(Qt::RightEdge));

    // A drag moves it, and clicks no button.
    auto *chip = row->widget()->findChild<QPushButton *>();
    int clicks = 0;
    QObject::connect(chip, &QPushButton::clicked, chip, [&clicks]() { ++clicks; });
    testsupport::dragHorizontally(chip, -200, QPoint(10, 20));
    QVERIFY(across->value() >= 180);
    QCOMPARE(clicks, 0);
    QVERIFY(!chip->isDown());
    QTest::mouseClick(chip, Qt::LeftButton, {}, QPoint(10, 20));
    QCOMPARE(clicks, 1);
}

// Six notches above the top of a list are one pull: one reload, however fast it answers.
void DesktopPointerTest::wheelPullRefreshesOncePerPull()
{
    testsupport::FakeClock clock;
    WidgetTestWindow window;
    RefreshController controller;
    auto *list = new QListWidget;
    for (int i = 0; i < 3; ++i)
        list->addItem(QStringLiteral("word %1").arg(i));
    int reloads = 0;
    SmartRefreshOptions options;
    options.onRefresh = [&]() {
        ++reloads;
        // A quick server: the reload has ended before the next notch.
        controller.refreshCompleted();
    };
    auto *refresh = window.place(new SmartRefreshWidget(&controller, list, options), {0, 0}, {300, 300});
    QVERIFY(refresh->isVisible());
    // Two notches are no pull yet.
    for (int notch = 0; notch < 2; ++notch) {
        wheelOn(list->viewport(), QPoint(0, 120));
        clock.advanceMs(60);
    }
    QCOMPARE(reloads, 0);
    for (int notch = 0; notch < 4; ++notch) {
        wheelOn(list->viewport(), QPoint(0, 120));
        clock.advanceMs(60);
    }
    QCOMPARE(reloads, 1);
    // A pause ends the pull; notches spread out never add up to one.
    clock.advanceMs(SmartRefreshWidget::kPullGapMs + 1);
    for (int notch = 0; notch < 3; ++notch) {
        wheelOn(list->viewport(), QPoint(0, 120));
        clock.advanceMs(SmartRefreshWidget::kPullGapMs + 1);
    }
    QCOMPARE(reloads, 1);
    // The next deliberate pull reloads again.
    for (int notch = 0; notch < 6; ++notch) {
        wheelOn(list->viewport(), QPoint(0, 120));
        clock.advanceMs(60);
    }
    QCOMPARE(reloads, 2);
}

QTEST_MAIN(DesktopPointerTest)
#include "tst_desktop_pointer.moc"
