// The word lists with 2,000 words in one answer (the default new-word book, an own notebook and
// today's plan list): from the moment the answer has arrived (the loopback request left out) to
// the end of the first synchronous window repaint with every word merged. Set against a plain
// list of 2,000 two-label rows built and painted in a window of the same size, in the same run.
// Run by hand:
//   QT_QPA_PLATFORM=offscreen bench_word_lists [repeats]

#include "../tests/wordplan/WordPlanTestSupport.h"
#include "AppLook.h"
#include "BenchRow.h"
#include "PlainWordRows.h"

#include "common/audio/TxVoiceUtils.h"
#include "page/bookshelf/BookShelfWordWidget.h"
#include "page/word/word_study_plan/WordsListPlanRoute.h"
#include "page/word/words_list_custom_notebook/WordsListCustomNotebookRoute.h"
#include "page/word/words_list_custom_notebook/WordsListCustomNotebookView.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>

using notetest::FakeReply;
using notetest::Json;

namespace {

constexpr int kWords = 2000;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

// Runs the event loop until `ready` holds, waking on each event rather than polling on a timer,
// so the wait adds nothing to the figure.
bool waitUntil(const std::function<bool()> &ready, int timeoutMs = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (!ready()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// Opens a list with `open`, then times from its last answer's arrival to the repainted window
// once `loaded` holds. -1 when it did not load.
double afterAnswer(plantest::World &world, const std::function<void()> &open, const std::function<bool()> &loaded)
{
    QElapsedTimer clock;
    clock.start();
    // The manager reports a finished reply before the request's own handlers see it.
    double answeredAt = -1;
    const auto answers = QObject::connect(net::DioInstance::instance().manager(), &QNetworkAccessManager::finished,
                                          [&]() { answeredAt = clock.nsecsElapsed() / 1e6; });
    open();
    const bool ok = waitUntil(loaded);
    QObject::disconnect(answers);
    if (!ok || answeredAt < 0)
        return -1;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    world.window->repaint();
    return clock.nsecsElapsed() / 1e6 - answeredAt;
}

double referenceMs(QSize size)
{
    return benchrow::plainWordRows(size, kWords).firstPaintMs;
}

Json newWords()
{
    return benchrow::newWordsAnswer(kWords, 20);
}

double newWordBook(plantest::World &world)
{
    world.server->route(QStringLiteral("/user-new-word/userNewWordPageList"),
                        FakeReply::envelope(Json{{"allWordNum", kWords}, {"wordList", newWords()}}));
    bookshelf::BookShelfWordWidget *page = nullptr;
    return afterAnswer(
        world,
        [&]() {
            page = new bookshelf::BookShelfWordWidget;
            core::RouteUtils::push(world.top(), page);
        },
        [&]() { return page && page->wordCount() == kWords; });
}

double notebookList(plantest::World &world)
{
    world.server->route(QStringLiteral("/userSelfBook/getSelfBookWordsList"),
                        FakeReply::envelope(Json{{"wordsNum", kWords}, {"wordsListData", notetest::words(1, kWords)}}));
    const QVariantMap arguments{{"notebookId", qint64(12)},
                                {"notebookCover", ""},
                                {"notebookName", QStringLiteral("旅行")},
                                {"wordsNumber", QString::number(kWords)}};
    return afterAnswer(
        world, [&]() { world.navigator->pushNamed(notebook::WordsListCustomNotebookRoute::kName, arguments); },
        [&]() {
            auto *view = notetest::findView<notebook::WordsListCustomNotebookView>(world.top());
            return view && view->controller()->words()().size() == size_t(kWords);
        });
}

double planList(plantest::World &world)
{
    world.server->route(QStringLiteral("/userBookPlan/userBookPlanListByPage"),
                        FakeReply::envelope(Json{{"dataBeans", plantest::planWords(1, kWords)}, {"todayAllNum", kWords}}));
    const QVariantMap arguments{{"planId", 1}, {"bookName", QStringLiteral("计划学习")}};
    return afterAnswer(
        world, [&]() { world.navigator->pushNamed(notebook::WordsListPlanRoute::kName, arguments); },
        [&]() {
            auto *view = notetest::findView<notebook::WordsListPlanView>(world.top());
            return view && view->controller() && view->controller()->words()().size() == size_t(kWords);
        });
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchrow::useAppLook();
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::vector<std::pair<const char *, std::function<double(plantest::World &)>>> lists{
        {"new-word book", newWordBook}, {"notebook", notebookList}, {"plan list", planList}};
    std::vector<std::vector<double>> figures(lists.size());
    std::vector<double> references;
    for (int run = 0; run < repeats; ++run) {
        for (size_t i = 0; i < lists.size(); ++i) {
            plantest::World world;
            figures[i].push_back(lists[i].second(world));
            if (i == 0)
                references.push_back(referenceMs(world.window->size()));
            media::TxVoiceUtils::instance().disposeAllSources();
        }
    }
    std::printf("%d words in one answer, median of %d runs; reference: %d two-label rows %.1f ms\n", kWords, repeats,
                kWords, median(references));
    for (size_t i = 0; i < lists.size(); ++i) {
        const std::string figure = std::string(lists[i].first) + " first paint after the answer";
        benchrow::print("word_lists", figure.c_str(), median(figures[i]), "ms", median(references), benchrow::atMost(100));
    }
    return 0;
}
