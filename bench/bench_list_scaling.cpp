// How the long lists grow from 1,000 to 10,000 rows: the chapter's sentence list (LyricView), the
// default new-word book, an own notebook, today's plan list and the textbook words tab. For each
// size: the first paint (from the loopback answer's arrival to the first repaint that shows the
// rows; the chapter list from its build) and the worst frame of a scroll through the list (80
// frames of 40 px from the top, 40 from three quarters down). The reference of a first paint at
// 10,000 rows is the same list's at 1,000 (goal: at most 1.2 times); of a first paint at 1,000 and
// of every scroll frame, a plain scroll area of as many two-label rows, in the same run. Run by
// hand:
//   QT_QPA_PLATFORM=offscreen bench_list_scaling [repeats]

#include "../tests/wordplan/WordPlanTestSupport.h"
#include "AppLook.h"
#include "BenchLists.h"
#include "BenchRow.h"
#include "PlainWordRows.h"

#include "common/audio/TxVodPlayerGetController.h"
#include "common/audio/TxVoiceUtils.h"
#include "page/bookshelf/BookShelfWordWidget.h"
#include "page/read/textbook_reading/textbook_reading_page/widgets/TextbookWordsTab.h"
#include "page/word/note_common/WordListParts.h"
#include "page/word/word_study_plan/PlanWordListPanel.h"
#include "page/word/word_study_plan/WordsListPlanRoute.h"
#include "page/word/word_study_plan/WordsListPlanView.h"
#include "page/word/words_list_custom_notebook/WordsListCustomNotebookRoute.h"
#include "page/word/words_list_custom_notebook/WordsListCustomNotebookView.h"
#include "widget/list_row/MeasuredRowList.h"
#include "widget/media/LyricView.h"

#include <QTest>

#include <cstdio>
#include <map>
#include <string>

using plantest::FakeReply;
using plantest::Json;

namespace {

constexpr int kSizes[] = {1000, 10000};

// -1 means not measured. `scroll` keeps it when wordList() no longer finds the loaded list after
// the first paint.
struct Measured {
    double first = -1;
    double scroll = -1;
};

// Needs no server: the sentences are made in memory and handed to the view's constructor, so the
// first paint is timed from construction, unlike the lists that go through wordList().
Measured chapterList(int count)
{
    auto &registry = core::ControllerRegistry::instance();
    auto *player = registry.find<media::TxVodPlayerGetController>();
    // This function runs once per size and repeat in one process, so a player that is already
    // registered is used again and a new one is put in only when none is found.
    if (!player)
        player = registry.put(new media::TxVodPlayerGetController, {}, true);
    std::vector<model::catalogue_detail_data::SentenceDtoList> sentences;
    for (int i = 0; i < count; ++i) {
        model::catalogue_detail_data::SentenceDtoList s;
        // Sentences start 3 seconds apart, in ascending order: sentence 10 at 30,000 ms, and the
        // last of 10,000 at 29,997,000 ms, which still fits an int.
        s.startMillisecond = i * 3000;
        s.sentenceEn = QStringLiteral("Sentence %1 of the chapter, where the little prince meets a fox.").arg(i);
        s.sentenceCn = QStringLiteral("第%1句：小王子遇见了一只狐狸。").arg(i);
        sentences.push_back(s);
    }
    Measured m;
    QElapsedTimer clock;
    // Started after the sentences are made, so preparing the test data does not count towards the
    // first paint.
    clock.start();
    {
        media::LyricView lyric(sentences, 0, 1, [](std::chrono::milliseconds) {}, player);
        lyric.resize(834, 556);
        lyric.show();
        // Delivers the layout requests that are already posted, so that the synchronous repaint
        // below paints rows in their final places instead of leaving the layout to a later turn of
        // the event loop. Both are part of the measured time.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        lyric.repaint();
        m.first = clock.nsecsElapsed() / 1e6;
        // Works off what the first paint left queued, so it does not fall into the first scroll
        // frame.
        QCoreApplication::processEvents();
        m.scroll = benchlists::worstScrollFrame(&lyric, lyric.scrollArea());
    }
    return m;
}

// Opens a word list through `open` once `path` answers with `answer`, then answers its further
// pages with `empty`, so scrolling to the end asks for nothing more.
Measured wordList(const QString &path, const Json &answer, const Json &empty, const std::function<void(plantest::World &)> &open,
                  const std::function<QAbstractScrollArea *(plantest::World &)> &loadedList)
{
    // Each measurement gets its own world with its own server and window, so no list starts with
    // rows loaded by an earlier one.
    plantest::World world;
    world.server->route(path, FakeReply::envelope(answer));
    Measured m;
    // `loadedList` doubles as the test for being finished: it returns null until the page exists
    // and holds the expected number of words, and the list's scroll area after that.
    m.first = benchlists::afterAnswer(world.window.get(), [&]() { open(world); }, [&]() { return loadedList(world) != nullptr; });
    // Replaced only once the full answer has been taken in. From here on, a request for another
    // page gets no rows, so the list keeps its size while it is scrolled.
    world.server->route(path, FakeReply::envelope(empty));
    QTest::qWait(50);
    // Looked up again instead of kept from before the wait, because the page may have changed its
    // widgets while events ran.
    if (QAbstractScrollArea *list = loadedList(world))
        m.scroll = benchlists::worstScrollFrame(world.window.get(), list);
    // The voice sources belong to a process-wide instance that outlives this world, so they are
    // released here before the next list is measured.
    media::TxVoiceUtils::instance().disposeAllSources();
    return m;
}

// Words come 20 to a date group, so the book has 50 groups at 1,000 words and 500 at 10,000; the
// group headers grow along with the rows.
Measured newWordBook(int count)
{
    return wordList(
        QStringLiteral("/user-new-word/userNewWordPageList"),
        Json{{"allWordNum", count}, {"wordList", benchrow::newWordsAnswer(count, 20)}},
        Json{{"allWordNum", count}, {"wordList", Json::array()}},
        [](plantest::World &world) {
            core::RouteUtils::push(world.top(), new bookshelf::BookShelfWordWidget);
        },
        [count](plantest::World &world) -> QAbstractScrollArea * {
            auto *page = notetest::findView<bookshelf::BookShelfWordWidget>(world.top());
            // The count must match exactly. A page that is open but still empty gives null, so the
            // measurement does not end on a frame without the words.
            return page && page->wordCount() == count ? page->listArea()->scrollArea() : nullptr;
        });
}

Measured notebookList(int count)
{
    return wordList(
        QStringLiteral("/userSelfBook/getSelfBookWordsList"),
        Json{{"wordsNum", count}, {"wordsListData", notetest::words(1, count)}},
        Json{{"wordsNum", count}, {"wordsListData", Json::array()}},
        [count](plantest::World &world) {
            // This page is opened by route name with its arguments in a map, where the number of
            // words travels as a string and the notebook id as a 64-bit integer.
            world.navigator->pushNamed(notebook::WordsListCustomNotebookRoute::kName,
                                       QVariantMap{{"notebookId", qint64(12)},
                                                   {"notebookCover", ""},
                                                   {"notebookName", QStringLiteral("旅行")},
                                                   {"wordsNumber", QString::number(count)}});
        },
        [count](plantest::World &world) -> QAbstractScrollArea * {
            auto *view = notetest::findView<notebook::WordsListCustomNotebookView>(world.top());
            // The first pair of parentheses fetches the controller's observable and the second
            // reads the list it currently holds.
            return view && view->controller()->words()().size() == size_t(count) ? view->listArea()->scrollArea() : nullptr;
        });
}

Measured planList(int count)
{
    return wordList(
        QStringLiteral("/userBookPlan/userBookPlanListByPage"),
        Json{{"dataBeans", plantest::planWords(1, count)}, {"todayAllNum", count}},
        Json{{"dataBeans", Json::array()}, {"todayAllNum", count}},
        [](plantest::World &world) {
            world.navigator->pushNamed(notebook::WordsListPlanRoute::kName,
                                       QVariantMap{{"planId", 1}, {"bookName", QStringLiteral("计划学习")}});
        },
        [count](plantest::World &world) -> QAbstractScrollArea * {
            auto *view = notetest::findView<notebook::WordsListPlanView>(world.top());
            // The panel comes with the plan's first answer, its list area with the words.
            const bool loaded = view && view->controller() && view->panel() && view->panel()->listArea()
                                && view->controller()->words()().size() == size_t(count);
            // The operands are tested in order, each guarding the next, since this is polled while
            // the controller, the panel and its list area may still be null.
            return loaded ? view->panel()->listArea()->scrollArea() : nullptr;
        });
}

Measured textbookWordsTab(int count)
{
    return wordList(
        QStringLiteral("/textbook/getBookCourseWordsListByPage"),
        Json{{"bookCourseWordsListDtoList", benchlists::textbookWords(count)}, {"wordsTotal", count}},
        Json{{"bookCourseWordsListDtoList", Json::array()}, {"wordsTotal", count}},
        [](plantest::World &world) {
            core::RouteUtils::push(world.top(), new textbook::TextbookWordsTab(42, 102, QStringLiteral("Unit 1")));
        },
        [count](plantest::World &world) -> QAbstractScrollArea * {
            auto *tab = notetest::findView<textbook::TextbookWordsTab>(world.top());
            // The words are counted in the tab's pager, and the tab's list is returned directly as
            // it is a scroll area itself; the other pages hand out theirs through listArea().
            return tab && int(tab->pager()->words().size()) == count ? tab->list() : nullptr;
        });
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchrow::useAppLook();
    // Three runs by default. Text that is not a number gives 0 and is raised to 1, so the medians
    // and worst values below have at least one run to work on.
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::vector<std::pair<const char *, std::function<Measured(int)>>> lists{
        {"chapter list", chapterList},
        {"new-word book", newWordBook},
        {"notebook", notebookList},
        {"plan list", planList},
        {"textbook words", textbookWordsTab}};
    // Per list and size: every run's first paint and worst scroll frame.
    std::map<std::pair<size_t, int>, std::vector<double>> first, scroll;
    // Keyed by size alone, because all five lists are compared with the same plain rows.
    std::map<int, std::vector<double>> refFirst, refScroll;
    for (int run = 0; run < repeats; ++run) {
        // Both sizes and the plain rows are measured within each run, so a slow spell of the
        // machine is spread over the figures that are compared with each other.
        for (int count : kSizes) {
            for (size_t i = 0; i < lists.size(); ++i) {
                const Measured m = lists[i].second(count);
                first[{i, count}].push_back(m.first);
                scroll[{i, count}].push_back(m.scroll);
                std::printf("run %d, %s, %d rows: first paint %.2f ms, worst scroll frame %.2f ms\n", run + 1,
                            lists[i].first, count, m.first, m.scroll);
                // Shows progress straight away even when the output goes to a pipe or file, where
                // it would otherwise be buffered.
                std::fflush(stdout);
            }
            benchlists::PlainRows plain = benchlists::plainRows(QSize(834, 556), count);
            refFirst[count].push_back(plain.firstPaintMs);
            refScroll[count].push_back(benchlists::worstScrollFrame(plain.window.get(), plain.area));
        }
    }
    using benchlists::median;
    using benchlists::worst;
    for (size_t i = 0; i < lists.size(); ++i) {
        const std::string name = lists[i].first;
        const double small = median(first[{i, 1000}]);
        const double large = median(first[{i, 10000}]);
        benchrow::print("list_scaling", (name + ": first paint, 1,000 rows, median").c_str(), small, "ms",
                        median(refFirst[1000]), benchrow::atMost(100));
        // Here the reference is the list's own median at 1,000 rows, not the plain rows: with 50
        // ms there, the goal at 10,000 rows is 60 ms.
        benchrow::print("list_scaling", (name + ": first paint, 10,000 rows vs 1,000, median").c_str(), large, "ms",
                        small, benchrow::ratioAtMost(1.2));
        for (int count : kSizes) {
            const std::string figure = name + ": worst scroll frame, " + (count == 1000 ? "1,000" : "10,000") + " rows";
            // Scroll figures take the worst frame over all runs instead of a median, so a single
            // slow frame in any run decides the result.
            benchrow::print("list_scaling", figure.c_str(), worst(scroll[{i, count}]), "ms", worst(refScroll[count]),
                            benchrow::atMost(16));
        }
    }
    return 0;
}
