// The listen tab at article size: 400 sentences. The listening list and the follow-read list
// are each built and first painted; a position update moves the listening highlight; the
// listening list's own scroll is stepped frame by frame. A plain label holding all the
// sentences, built and painted in the same run, is the reference.
#include "../tests/article/ListenTestSupport.h"
#include "AppLook.h"
#include "BenchRow.h"

#include "page/article/article_read_tab/ArticleReadTabController.h"
#include "page/article/article_read_tab/article_listen/ArticleFollowReadView.h"
#include "page/article/article_read_tab/article_listen/ArticleListenMode.h"
#include "widget/PositionedList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPixmap>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace articletest;

namespace {

constexpr int kSentences = 400;

double elapsedMs(QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

void paint(QWidget *widget)
{
    QPixmap pixmap(widget->size());
    widget->render(&pixmap);
}

// Runs passes of the event loop until one delivers no layout request or repaint (at most 20):
// the windows have settled.
void settle()
{
    struct Pending : QObject {
        int seen = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::UpdateRequest)
                ++seen;
            return false;
        }
    } pending;
    qApp->installEventFilter(&pending);
    for (int pass = 0; pass < 20; ++pass) {
        pending.seen = 0;
        QApplication::processEvents();
        if (pending.seen == 0)
            break;
    }
    qApp->removeEventFilter(&pending);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchrow::useAppLook();
    core::ScreenAdaptation::instance().configure(QSizeF(834, 556), QSizeF(834, 556));
    ArticleEnv env;
    env.server.route(kDetailPath, FakeReply::envelope(listenDetail(kSentences)));
    article::ArticleReadTabController controller(42, std::nullopt, std::nullopt);
    controller.onInit();
    if (!QTest::qWaitFor([&]() { return controller.loadState() == core::LoadState::success; }, 10000)) {
        std::fprintf(stderr, "the article did not load\n");
        return 1;
    }
    article::ListenTabHandler *handler = controller.listenTabHandler();

    // Reference: one label with every sentence.
    QString all;
    for (int i = 0; i < kSentences; ++i)
        all += QStringLiteral("Sentence %1 of the canal.\n").arg(i);
    QElapsedTimer timer;
    timer.start();
    QLabel label(all);
    label.resize(800, 480);
    paint(&label);
    const double reference = elapsedMs(timer);

    timer.restart();
    auto *mode = new article::ArticleListenMode(&controller, handler);
    mode->resize(834, 480);
    mode->show();
    paint(mode);
    const double listening = elapsedMs(timer);

    timer.restart();
    auto *follow = new article::ArticleListenFollowAndRead(*controller.readDetail(), &controller);
    follow->resize(834, 480);
    follow->show();
    paint(follow);
    const double followRead = elapsedMs(timer);

    // The follow-read list's first answers come in before the listening list is timed.
    (void)QTest::qWaitFor([&]() { return follow->controller()->isReady(); }, 10000);

    // A position inside sentence 200: the highlight moves (handler, rows rebuilt, repaint).
    handler->senIndex = 199;
    mode->list()->jumpTo(199);
    // The jump's own work (rows built and laid out, then their repaint) takes more than one
    // pass of the event loop, and so does the follow-read list settling on its first answers
    // (a card, its row and the list each lay out in a pass of their own): all of it is done
    // before the move is timed, as the frames after the jump would have done it.
    settle();
    paint(mode->list()->viewport());
    // One move lasts about a millisecond, so one scheduling hiccup of the machine can double a
    // single sample: the highlight is moved back and forth between two sentences 21 times and
    // the middle figure is the result (the worst is printed beside it).
    std::vector<double> moves;
    for (int move = 0; move < 21; ++move) {
        timer.restart();
        mode->syncSentenceByPosition((move % 2 == 0 ? 200 : 199) * 4000 + 10);
        QApplication::processEvents();
        paint(mode->list()->viewport());
        moves.push_back(elapsedMs(timer));
    }
    std::sort(moves.begin(), moves.end());
    const double highlight = moves[moves.size() / 2];
    const double worstMove = moves.back();

    // Auto-scroll frames: the list stepped by one frame of its 300 ms scroll at a time.
    QScrollBar *bar = mode->list()->verticalScrollBar();
    double worst = 0;
    for (int frame = 0; frame < 60; ++frame) {
        timer.restart();
        bar->setValue(bar->value() + 18);
        paint(mode->list()->viewport());
        worst = std::max(worst, elapsedMs(timer));
    }
    std::printf("reference label, %d sentences, built and painted: %.2f ms\n", kSentences, reference);
    std::printf("listening list first painted: %.2f ms (target 100)\n", listening);
    std::printf("follow-read list first painted: %.2f ms (target 100)\n", followRead);
    std::printf("position update to highlight moved: median %.2f ms, worst %.2f ms of %zu moves (target 2)\n",
                highlight, worstMove, moves.size());
    std::printf("worst auto-scroll frame: %.2f ms (target 16)\n", worst);
    benchrow::print("article_listen", "listening list first paint", listening, "ms", reference, benchrow::atMost(100));
    benchrow::print("article_listen", "follow-read list first paint", followRead, "ms", reference, benchrow::atMost(100));
    benchrow::print("article_listen", "position to highlight moved, median", highlight, "ms", benchrow::kNoReference,
                    benchrow::atMost(2));
    benchrow::print("article_listen", "worst auto-scroll frame", worst, "ms", benchrow::kNoReference, benchrow::atMost(16));
    delete follow;
    delete mode;
    return 0;
}
