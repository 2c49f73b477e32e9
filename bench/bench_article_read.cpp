// The extensive-reading paragraphs at article size: 200 paragraphs, 6,000 tokens and 50
// special words built and first painted, scrolled frame by frame, and repainted after a tap
// highlights 300 occurrences of one word; a plain label holding the same text, built and
// painted in the same run, is the reference.
#include "AppLook.h"
#include "BenchRow.h"
#include "core/device/ScreenAdaptation.h"
#include "page/article/article_read_tab/paragraph/ExtensiveParagraphList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace article;
using model::sw_book_read_detail::ExtensiveList;
using model::sw_book_read_detail::SpecialWords;
using model::sw_book_read_detail::TextList;

namespace {

constexpr int kParagraphs = 200;
// The count of 300 "water" tokens rests on this being 30. For an even p, p * 30 is a multiple of
// 20, so t = 5 and t = 25 match; for an odd p only t = 15 does. That makes 100 * 2 + 100 * 1 =
// 300. Changing either count changes the total named in the output.
constexpr int kTokensPerParagraph = 30;
constexpr int kSpecialWords = 50;

std::vector<ExtensiveList> paragraphs()
{
    std::vector<ExtensiveList> list;
    for (int p = 0; p < kParagraphs; ++p) {
        ExtensiveList paragraph;
        std::vector<TextList> tokens;
        for (int t = 0; t < kTokensPerParagraph; ++t) {
            TextList token;
            // "water" recurs 300 times in all (every 20th token); "look forward to" opens each paragraph.
            if (t == 0)
                token.words = QStringLiteral("look");
            else if (t == 1)
                token.words = QStringLiteral("forward");
            else if (t == 2)
                token.words = QStringLiteral("to");
            else if ((p * kTokensPerParagraph + t) % 20 == 5)
                token.words = QStringLiteral("water");
            else if (t % 9 == 8)
                token.words = QStringLiteral(",");
            else
                token.words = QStringLiteral("word%1").arg((p * 7 + t) % 400);
            // Marks t = 0, 13 and 26 in each paragraph; the last of these is a comma token, since
            // 26 % 9 is 8.
            token.underLine = t % 13 == 0 ? 1 : 0;
            tokens.push_back(token);
        }
        // Set for each paragraph, which is what lets main() dereference textList without a check.
        paragraph.textList = tokens;
        paragraph.sentenceCn = QStringLiteral("这是第%1段。").arg(p);
        list.push_back(paragraph);
    }
    return list;
}

std::vector<SpecialWords> specialWords()
{
    std::vector<SpecialWords> list;
    for (int i = 0; i < kSpecialWords; ++i) {
        SpecialWords entry;
        // Entry 0 spans three tokens and matches the opening of each paragraph; the others run
        // from word1 with word8 to word49 with word56.
        entry.wordsList = i == 0 ? QStringList{"look", "forward", "to"} : QStringList{QStringLiteral("word%1").arg(i), QStringLiteral("word%1").arg(i + 7)};
        entry.translation = QStringLiteral("短语%1").arg(i);
        list.push_back(entry);
    }
    return list;
}

double elapsedMs(QElapsedTimer &timer)
{
    // Dividing nanoseconds keeps the fractions that whole milliseconds would drop.
    return timer.nsecsElapsed() / 1e6;
}

double threadCpuMs()
{
    // CPU time used by the calling thread alone: waiting and work on other threads are left out.
    // Only the difference between two readings means anything here.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchrow::useAppLook();
    core::ScreenAdaptation::instance().configure(QSizeF(834, 556), QSizeF(834, 556));
    const auto list = paragraphs();
    const auto specials = specialWords();
    ExtensiveParagraphStyle style{Qt::black, Qt::gray, QColor(0, 0, 0, 31), 0, 500, false, std::nullopt};
    // Declared before the scroll area, so it is destroyed after the area and the list widget the
    // area owns.
    WordTapRecognizerCache cache([](const QString &) {});
    ExtensiveParagraphHost host{cache.source(), [](const QString &) {}, []() {}};

    QPixmap canvas(834, 556);
    QScrollArea area;
    area.resize(834, 556);
    area.setWidgetResizable(true);

    QElapsedTimer timer;
    // Started before the widget exists, so construction, configuration, layout and painting all
    // count.
    timer.start();
    auto *widget = new ExtensiveParagraphListWidget;
    widget->setConfiguration(list, specials, style, QString(), host);
    // The area takes ownership, so the widget is never deleted by hand.
    area.setWidget(widget);
    area.show();
    // Paints into the pixmap before returning, so the clock can be read without running the event
    // loop.
    area.render(&canvas);
    const double build = elapsedMs(timer);

    // Read before any scrolling, so it tells how many paragraphs the first paint needed.
    const int built = int(widget->paragraphs().size());
    // The label's text is put together before the timer restarts, so preparing it is not charged
    // to the reference.
    QString all;
    const SpecialWordIndex index(specials);
    for (const ExtensiveList &paragraph : list)
        all += ExtensiveParagraphContent(*paragraph.textList, index).text() + QLatin1Char('\n');
    QScrollArea reference;
    reference.resize(834, 556);
    reference.setWidgetResizable(true);
    timer.restart();
    auto *label = new QLabel(all);
    label->setWordWrap(true);
    reference.setWidget(label);
    reference.show();
    reference.render(&canvas);
    const double referenceBuild = elapsedMs(timer);

    double worstScroll = 0;
    double worstScrollCpu = 0;
    double allScrollCpu = 0;
    for (int step = 0; step < 60; ++step) {
        timer.restart();
        const double cpuStart = threadCpuMs();
        // The maximum is read afresh at each step. With a maximum of 6,000, step 1 goes to 100 and
        // step 59 to 5,900, so the last frame lies one step short of the end.
        area.verticalScrollBar()->setValue(step * area.verticalScrollBar()->maximum() / 60);
        area.render(&canvas);
        const double cpu = threadCpuMs() - cpuStart;
        worstScroll = std::max(worstScroll, elapsedMs(timer));
        worstScrollCpu = std::max(worstScrollCpu, cpu);
        allScrollCpu += cpu;
    }

    timer.restart();
    // Only the highlighted word differs from the first configuration, and the list stays at the
    // last scroll position. The timing starts here, with no tap event sent.
    widget->setConfiguration(list, specials, style, QStringLiteral("water"), host);
    area.render(&canvas);
    const double highlight = elapsedMs(timer);

    std::printf("build and first paint: %.1f ms (plain label reference %.1f ms), %d of %d paragraphs built\n", build,
                referenceBuild, built, kParagraphs);
    // On a busy machine the wall-clock frame includes the time other programs had the core: the
    // time this thread ran shows the frame's own work.
    std::printf("worst scroll frame: %.1f ms (thread time: worst frame %.1f ms, all 60 frames %.1f ms)\n", worstScroll,
                worstScrollCpu, allScrollCpu);
    std::printf("highlight 300 occurrences and repaint: %.1f ms\n", highlight);
    benchrow::print("article_read", "build and first paint", build, "ms", referenceBuild, benchrow::atMostAndRatio(100, 2));
    // The row carries the wall-clock figure; thread time is only printed. The label was never
    // scrolled, so there is no reference.
    benchrow::print("article_read", "worst scroll frame", worstScroll, "ms", benchrow::kNoReference, benchrow::atMost(16));
    benchrow::print("article_read", "highlight 300 occurrences", highlight, "ms", benchrow::kNoReference,
                    benchrow::atMost(16));
    return 0;
}
