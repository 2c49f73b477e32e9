// The textbook listen tab on a 1,000-sentence unit with grammar marks and word timings: the
// time to build the tab and paint its first frame, a jump to sentence 900, a position report
// (which rows repaint, and how long it takes) and the longest frame while scrolling the list,
// each next to a plain QListWidget of the same texts measured in the same run. Run by hand
// (offscreen or under Xvfb): bench_textbook_listen

#include "AppLook.h"
#include "BenchRow.h"
#include "common/audio/DefaultVoiceUtils.h"
#include "core/device/ScreenAdaptation.h"
#include "page/read/textbook_reading/textbook_reading_page/widgets/TextbookListenTab.h"
#include "widget/PositionedList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QScrollBar>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>

namespace {

// Has to be a multiple of kPerPage: unit() builds 1000 / 25 = 40 pages, and a remainder would be
// dropped while the loops in main still ran to kSentences.
constexpr int kSentences = 1000;
constexpr int kPerPage = 25;

// Builds the unit as JSON and sends it through listFromJson and lessonSections, so the tab gets
// sections made by the parsing code rather than filled in by hand.
std::vector<textbook::TextbookLessonSection> unit()
{
    nlohmann::ordered_json pages = nlohmann::ordered_json::array();
    for (int p = 0; p < kSentences / kPerPage; ++p) {
        nlohmann::ordered_json sentences = nlohmann::ordered_json::array();
        for (int k = 0; k < kPerPage; ++k) {
            // Numbers run on across pages from zero: page 3, place 4 gives 79. Sentence 900, the
            // one main jumps to and plays, is the first on page index 36, titled "Part 37".
            const int n = p * kPerPage + k;
            nlohmann::ordered_json words = nlohmann::ordered_json::array();
            nlohmann::ordered_json timings = nlohmann::ordered_json::array();
            // The nine tokens spell out nameEn word for word, so the word list, the timings and
            // the grammar texts all refer to words that stand in the sentence.
            const std::vector<std::string> tokens{"Sentence", std::to_string(n), "where", "the", "little", "prince", "meets", "a", "fox."};
            for (std::size_t i = 0; i < tokens.size(); ++i) {
                words.push_back({{"words", tokens[i]}});
                // Word spans follow each other without overlap: the third word (i = 2) gets 600 to
                // 899, and the ninth ends at 2699.
                timings.push_back({{"word", tokens[i]}, {"beginTime", i * 300}, {"endTime", i * 300 + 299}});
            }
            sentences.push_back({{"sentenceId", n},
                                 {"nameEn", "Sentence " + std::to_string(n) + " where the little prince meets a fox."},
                                 {"nameCn", "第" + std::to_string(n) + "句：小王子遇见了一只狐狸。"},
                                 {"voiceUsUrl", "https://example.invalid/" + std::to_string(n) + ".mp3"},
                                 {"textList", words},
                                 {"sentenceWordsTimeData", timings},
                                 {"grammarList",
                                  {{{"text", "prince"}, {"tagName", "主语"}, {"backgroundColor", "#FFD6E7"}},
                                   {{"text", "meets"}, {"tagName", "谓语"}, {"backgroundColor", "rgba(120,200,255,0.6)"}}}}});
        }
        pages.push_back({{"pageName", "Part " + std::to_string(p + 1)}, {"sentenceList", sentences}});
    }
    return textbook::lessonSections(model::textbook_unit_data::TextbookUnitPageData::listFromJson(pages));
}

// Goes through nanoseconds to keep fractions of a millisecond, which the whole-millisecond
// elapsed() would lose on short frames.
double ms(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchrow::useAppLook();
    core::ScreenAdaptation::instance().configure(QSizeF(834, 556), QSizeF(834, 556));
    // Made before the clock starts, so building and parsing the JSON stays out of the first-paint
    // figure.
    const auto sections = unit();

    QElapsedTimer clock;
    clock.start();
    textbook::TextbookListenConfig config;
    config.title = QStringLiteral("Unit 1");
    config.sections = sections;
    textbook::TextbookListenTab tab(config);
    tab.resize(834, 556);
    tab.show();
    // repaint() paints before it returns, so the clock can be read right after it without running
    // the event loop.
    tab.repaint();
    const double tabFirst = ms(clock);

    clock.restart();
    QListWidget reference;
    for (const auto &section : sections)
        for (const auto &s : section.sentences)
            reference.addItem(s.displayEnglish() + QLatin1Char('\n') + s.displayChinese());
    reference.resize(834, 556);
    reference.show();
    reference.repaint();
    const double referenceFirst = ms(clock);

    clock.restart();
    tab.list()->jumpTo(tab.itemIndexForSentence(900), 0.2);
    tab.repaint();
    const double tabJump = ms(clock);
    clock.restart();
    // The reference holds one item per sentence and nothing else, so the row number serves
    // directly; the tab is asked for its item index instead.
    reference.scrollToItem(reference.item(900));
    reference.repaint();
    const double referenceJump = ms(clock);

    // The selected sentence plays: each position report repaints that row only.
    tab.selectSentence(900);
    // The playing state is put straight into the player's stream, so no voice has to be fetched or
    // played. Running the events and repainting afterwards settles the selection before the paint
    // counts are taken.
    tab.player()->playerStateStream().add(media::MediaPlayerState::playing);
    QCoreApplication::processEvents();
    tab.repaint();
    std::vector<int> before;
    for (int i = 0; i < kSentences; ++i)
        before.push_back(tab.rowPaintCount(i));
    double worstReport = 0;
    for (int i = 0; i < 100; ++i) {
        // Covers delivery of the report and the repaints it queues, which processEvents() carries
        // out. The slowest report is kept, not an average.
        QElapsedTimer frame;
        frame.start();
        // Positions go from 0 to 99 * 27 = 2673 ms, just inside the 2699 where the last word ends.
        // Steps of 27 against spans of 300 put about eleven reports in each word.
        tab.player()->positionStream().add(std::chrono::milliseconds(i * 27));
        QCoreApplication::processEvents();
        worstReport = std::max(worstReport, ms(frame));
    }
    // Counts rows, not paints: a row painted five times during the reports adds one. Row 900 is
    // left out because it is the one meant to change.
    int otherRowsRepainted = 0;
    for (int i = 0; i < kSentences; ++i)
        if (i != 900 && tab.rowPaintCount(i) != before[std::size_t(i)])
            ++otherRowsRepainted;

    double worstScroll = 0;
    double worstReferenceScroll = 0;
    std::vector<double> scrollFrames;
    QScrollBar *bar = tab.list()->verticalScrollBar();
    QScrollBar *referenceBar = reference.verticalScrollBar();
    for (int step = 0; step < 200; ++step) {
        QElapsedTimer frame;
        frame.start();
        // Multiplies before dividing, since step / 200 alone would be 0 in integers. With a
        // maximum of 50000, step 50 goes to 12500 and the last step, 199, to 49750, a little short
        // of the end.
        bar->setValue(bar->maximum() * step / 200);
        tab.repaint();
        worstScroll = std::max(worstScroll, ms(frame));
        scrollFrames.push_back(ms(frame));
        frame.restart();
        // The reference makes the same proportional move straight after the tab's, so a change in
        // machine load falls on both lists alike.
        referenceBar->setValue(referenceBar->maximum() * step / 200);
        reference.repaint();
        worstReferenceScroll = std::max(worstReferenceScroll, ms(frame));
    }

    std::printf("textbook listen tab, %d sentences with grammar and timings\n", kSentences);
    std::printf("  build + first paint: %.2f ms (QListWidget %.2f ms)\n", tabFirst, referenceFirst);
    std::printf("  jump to sentence 900: %.2f ms (QListWidget %.2f ms)\n", tabJump, referenceJump);
    std::printf("  position report, worst of 100: %.3f ms; other rows repainted: %d\n", worstReport, otherRowsRepainted);
    // Sorting in place is for the median alone; with 200 frames it is element 100, the upper of
    // the two middle ones. worstScroll was gathered during the loop.
    std::sort(scrollFrames.begin(), scrollFrames.end());
    std::printf("  scrolling, worst frame of 200: %.2f ms, median %.2f ms (QListWidget worst %.2f ms)\n", worstScroll,
                scrollFrames[scrollFrames.size() / 2], worstReferenceScroll);
    benchrow::print("textbook_listen", "build and first paint", tabFirst, "ms", referenceFirst, benchrow::atMost(100));
    // A plain list has no counterpart to a position report, so this row carries no reference.
    benchrow::print("textbook_listen", "position report, worst", worstReport, "ms", benchrow::kNoReference,
                    benchrow::atMost(16));
    benchrow::print("textbook_listen", "scroll frame, worst", worstScroll, "ms", worstReferenceScroll, benchrow::atMost(16));
    return 0;
}
