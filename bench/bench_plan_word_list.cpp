// Redraw cost of today's plan word list with 480 loaded rows: a change of the cover mode and a
// tap on a row, each from the call to the end of the synchronous window repaint that follows,
// and scrolling frames (40 px a frame, repainted at once). Each is set against a plain list of
// 480 QLabel rows in a scroll area (its meanings recoloured through their palettes all at once, one row recoloured for a tap, scrolled the same way), measured
// in the same run. Run by hand:
//   QT_QPA_PLATFORM=offscreen bench_plan_word_list [repeats]

#include "../tests/wordplan/WordPlanTestSupport.h"
#include "AppLook.h"
#include "BenchRow.h"

#include "common/audio/TxVoiceUtils.h"
#include "page/word/word_study_plan/WordsListPlanRoute.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>

using plantest::FakeReply;
using plantest::Json;

namespace {

constexpr int kRows = 480;
// Not constant, because main replaces it with the first command-line argument, raised to at least
// 1.
int repeats = 5;

// Runs the step, settles the layout and paints before the clock is read, so the result covers the
// whole visible change and not only the call. Nanoseconds are divided by 1e6: 2,500,000 ns comes
// back as 2.5 ms.
double timed(QWidget *window, const std::function<void()> &step)
{
    QElapsedTimer clock;
    clock.start();
    step();
    // The null receiver means every object with a pending layout request. Without this the repaint
    // could draw rows at their old geometry and leave the layout work outside the measurement.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    window->repaint();
    return clock.nsecsElapsed() / 1e6;
}

// Running worst and sum of a series. Starting the worst at 0 is enough because elapsed times are
// not negative.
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
    // An empty series gives 0 instead of dividing by zero.
    double mean() const { return count ? total / count : 0; }
};

void report(const char *what, const Figures &list, const Figures &reference)
{
    std::printf("%-22s plan list: mean %7.2f ms, worst %7.2f ms | QLabel list: mean %7.2f ms, worst %7.2f ms\n", what,
                list.mean(), list.worst, reference.mean(), reference.worst);
    const std::string figure = std::string(what) + ", worst";
    // Only the worst times go into this row, with 16 as the bound. The means appear in the printed
    // line alone.
    benchrow::print("plan_word_list", figure.c_str(), list.worst, "ms", reference.worst, benchrow::atMost(16));
}

// Steps the bar 40 px at a time for 60 frames, 2400 px in all. The bar clamps at its maximum, so
// content with less travel than that would stop moving before the last frames.
Figures scrollFrames(QWidget *window, QScrollBar *bar)
{
    Figures figures;
    // The jump to the top is painted before timing starts, so the first measured frame is an
    // ordinary 40 px move.
    bar->setValue(0);
    window->repaint();
    for (int frame = 0; frame < 60; ++frame)
        figures.add(timed(window, [bar]() { bar->setValue(bar->value() + 40); }));
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchrow::useAppLook();
    if (argc > 1)
        repeats = std::max(1, std::atoi(argv[1]));

    Figures cover, coverAgain, tap, scroll, refCover, refTap, refScroll;
    for (int run = 0; run < repeats; ++run) {
        plantest::World world;
        world.server->route(QStringLiteral("/userBookPlan/userBookPlanListByPage"),
                            FakeReply::envelope(Json{{"dataBeans", plantest::planWords(1, kRows)}, {"todayAllNum", kRows}}));
        auto *view = world.open<notebook::WordsListPlanView>(notebook::WordsListPlanRoute::kName,
                                                            QVariantMap{{"planId", 1}, {"bookName", QStringLiteral("计划学习")}});
        // A null view short-circuits the wait. Otherwise the event loop runs until all 480 rows
        // are there or 10 seconds pass, and a failure ends the whole benchmark with exit code 1.
        if (!view || !QTest::qWaitFor([view]() { return view->controller()->words()().size() == size_t(kRows); }, 10000)) {
            std::fprintf(stderr, "the plan list did not load\n");
            return 1;
        }
        QTest::qWait(100);
        QWidget *window = world.window.get();
        auto *c = view->controller();
        // Neighbouring modes differ, so each call after the first asks for a real change. The
        // series ends on 1, which the repeat loop below relies on.
        for (int mode : {1, 2, 0, 1})
            cover.add(timed(window, [c, mode]() { c->changeCoverIndex(mode); }));
        // Done outside the timing, and on a row that is not among the timed taps.
        c->selectWord(5);
        for (int again = 0; again < 4; ++again)
            coverAgain.add(timed(window, [c]() { c->changeCoverIndex(1); }));
        // Four different rows near the top, middle and end; the same indexes are used for the
        // reference below.
        for (int row : {10, 200, 470, 3})
            tap.add(timed(window, [c, row]() { c->selectWord(row); }));
        const auto scrolled = scrollFrames(window, view->panel()->listArea()->scrollArea()->verticalScrollBar());
        // One value per run, its slowest frame. Runs with worst frames of 4 and 6 ms are therefore
        // reported as mean 5, worst 6.
        scroll.add(scrolled.worst);

        // The reference: 480 two-label rows in a scroll area in the same window size.
        QWidget reference;
        reference.resize(window->size());
        auto *area = new QScrollArea(&reference);
        area->setGeometry(reference.rect());
        area->setWidgetResizable(true);
        auto *column = new QWidget;
        auto *box = new QVBoxLayout(column);
        // Borrowed pointers: the labels belong to their row widgets and are destroyed with the
        // reference window at the end of the run.
        QList<QLabel *> labels;
        for (int i = 0; i < kRows; ++i) {
            auto *row = new QWidget;
            auto *line = new QHBoxLayout(row);
            auto *word = new QLabel(QStringLiteral("word%1").arg(i));
            auto *meaning = new QLabel(QStringLiteral("n. 单词;v. 措辞"));
            meaning->setMinimumHeight(82);
            line->addWidget(word);
            line->addWidget(meaning);
            labels << meaning;
            box->addWidget(row);
        }
        area->setWidget(column);
        reference.show();
        QTest::qWait(100);
        // The two colours alternate, so no step sets the colour the labels already have.
        for (const char *colour : {"#FAFBFB", "#4A5263", "#FAFBFB", "#4A5263"})
            refCover.add(timed(&reference, [&labels, colour]() {
                for (QLabel *label : labels) {
                    QPalette palette = label->palette();
                    palette.setColor(QPalette::WindowText, QColor(QLatin1String(colour)));
                    label->setPalette(palette);
                }
            }));
        for (int row : {10, 200, 470, 3})
            refTap.add(timed(&reference, [&labels, row]() { QPalette palette = labels[row]->palette();
                palette.setColor(QPalette::WindowText, QColor(0x17, 0xBA, 0xFF));
                labels[row]->setPalette(palette); }));
        refScroll.add(scrollFrames(&reference, area->verticalScrollBar()).worst);
        // Called while this run's world still exists, since the world is destroyed only at the
        // closing brace.
        media::TxVoiceUtils::instance().disposeAllSources();
    }
    std::printf("%d rows, %d runs\n", kRows, repeats);
    report("cover-mode change", cover, refCover);
    // The plain list has no repeated-mode step, so the reference here is the same recolouring
    // series as in the row above.
    report("same mode again", coverAgain, refCover);
    report("row tap", tap, refTap);
    report("worst scroll frame", scroll, refScroll);
    return 0;
}
