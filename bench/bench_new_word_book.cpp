// The default new-word book with 2,000 words in 100 date groups: from the reload to the end of
// the first synchronous window repaint after the answer has been merged (the loopback request
// included), and scrolling frames (40 px a frame, repainted at once). Set against a plain list of
// 2,000 two-label rows built and painted in the same window, in the same run. Run by hand:
//   QT_QPA_PLATFORM=offscreen bench_new_word_book [repeats]

#include "../tests/bookshelf/BookshelfTestSupport.h"
#include "AppLook.h"
#include "BenchRow.h"
#include "BenchWait.h"
#include "PlainWordRows.h"

#include "common/audio/TxVoiceUtils.h"
#include "page/bookshelf/BookShelfWordWidget.h"
#include "page/word/note_common/WordListParts.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

using shelftest::FakeReply;
using shelftest::Json;

namespace {

constexpr int kWords = 2000;
constexpr int kGroups = 100;

// Collects one value per run. Values of 10 and 20 give a worst of 20 and a mean of 15; with no
// values, the mean is 0 rather than a division by zero.
struct Figures {
    double worst = 0;
    double total = 0;
    int count = 0;
    void add(double ms)
    {
        worst = std::max(worst, ms);
        total += ms;
        ++count;
    }
    double mean() const { return count ? total / count : 0; }
};

// Goes to the top and repaints once untimed, so that the jump is not counted, then times 60 steps
// of 40 px, 2,400 px in all. The scroll bar clamps its value, so in a shorter list the last steps
// stay at the end.
double scrollWorst(QWidget *window, QScrollBar *bar)
{
    double worst = 0;
    bar->setValue(0);
    window->repaint();
    for (int frame = 0; frame < 60; ++frame) {
        QElapsedTimer clock;
        clock.start();
        bar->setValue(bar->value() + 40);
        // Paints before returning, so the clock covers the scroll step and its frame without
        // waiting for the event loop.
        window->repaint();
        worst = std::max(worst, clock.nsecsElapsed() / 1e6);
    }
    return worst;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchrow::useAppLook();
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    // 2,000 words over 100 groups gives 20 words per date group. The answer is built once and
    // served in every run.
    const Json words = benchrow::newWordsAnswer(kWords, kWords / kGroups);
    Figures first, scroll, refFirst, refScroll;
    for (int run = 0; run < repeats; ++run) {
        shelftest::World world;
        world.logIn();
        world.server->route(QStringLiteral("/user-new-word/userNewWordPageList"),
                            FakeReply::envelope(Json{{"allWordNum", kWords}, {"wordList", words}}));
        auto *page = new bookshelf::BookShelfWordWidget;
        core::RouteUtils::push(world.top(), page);
        // The first load is not timed; it brings the page into the window, so that the figure
        // below is that of a reload in a page already open.
        if (!QTest::qWaitFor([page]() { return page->wordCount() == kWords; }, 20000)) {
            std::fprintf(stderr, "the book did not load\n");
            return 1;
        }
        QTest::qWait(50);
        QWidget *window = world.window.get();
        QElapsedTimer clock;
        clock.start();
        (void)page->reloadFromFirstPage();
        benchwait::spinUntil([page]() { return page->wordCount() == kWords; }, 20000);
        // Carries out the pending layout at once, so the repaint below paints the rows where they
        // belong and the layout's cost is inside the figure.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        window->repaint();
        first.add(clock.nsecsElapsed() / 1e6);
        scroll.add(scrollWorst(window, page->listArea()->scrollArea()->verticalScrollBar()));

        // Built at the book window's current size, so both sides paint the same area.
        const benchrow::PlainWordRows reference = benchrow::plainWordRows(window->size(), kWords);
        refFirst.add(reference.firstPaintMs);
        refScroll.add(scrollWorst(reference.window.get(), reference.area->verticalScrollBar()));
        // The voice sources sit in a process-wide instance and would otherwise carry over into the
        // next run's world.
        media::TxVoiceUtils::instance().disposeAllSources();
    }
    std::printf("%d words in %d date groups, %d runs\n", kWords, kGroups, repeats);
    std::printf("merged and first painted  book: mean %8.2f ms, worst %8.2f ms | QLabel list: mean %8.2f ms, worst %8.2f ms\n",
                first.mean(), first.worst, refFirst.mean(), refFirst.worst);
    // Each run adds only its slowest frame, so the mean here is the average of the runs' worst
    // frames, not of all frames.
    std::printf("worst scroll frame        book: mean %8.2f ms, worst %8.2f ms | QLabel list: mean %8.2f ms, worst %8.2f ms\n",
                scroll.mean(), scroll.worst, refScroll.mean(), refScroll.worst);
    benchrow::print("new_word_book", "merged and first painted, mean", first.mean(), "ms", refFirst.mean(),
                    benchrow::atMost(100));
    benchrow::print("new_word_book", "worst scroll frame", scroll.worst, "ms", refScroll.worst, benchrow::atMost(16));
    return 0;
}
