// The word-study page with a list of 1,000 words: time from pushing the page to its first
// painted study screen, the part of it after the last server answer arrived (the settings
// read, the step views and the first paint), and the longest frame while moving between words;
// a plain row of 1,000 tab labels painted in the same run is the reference. Run by hand:
//     QT_QPA_PLATFORM=offscreen bench_word_study [runs]

#include "FakeHttpServer.h"
#include "ManualTimerSource.h"
#include "PreferenceFixture.h"
#include "../tests/net/NetTestSupport.h"
#include "AppLook.h"
#include "BenchRow.h"
#include "BenchWait.h"

#include "app/GetControllerUtils.h"
#include "common/http/DioInstance.h"
#include "common/navigation/RouteUtils.h"
#include "core/base/ControllerRegistry.h"
#include "core/device/ScreenAdaptation.h"
#include "page/word/word_detail/WordDetailPage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

using model::Json;
using testsupport::FakeReply;

namespace {

// Sizes the server's word list, caps its batches, wraps the moves and sets the number of reference
// labels, so changing it keeps all four in step.
constexpr int kWords = 1000;
constexpr int kDefaultRuns = 5;
constexpr int kMoves = 20;

Json detail(qint64 id)
{
    return Json{{"autoId", id},
                {"wordName", "word" + std::to_string(id)},
                {"wordBookTranslateList", Json::array({"n. 释义"})},
                {"wordVoiceEn", "https://voice.test/" + std::to_string(id) + ".mp3"}};
}

// Answers every request of the page: a path ending in TopWordListAndIndex gets the whole list, and
// any other path gets a batch of word details.
FakeReply reply(const testsupport::RecordedRequest &request)
{
    if (request.path.endsWith("TopWordListAndIndex")) {
        Json list = Json::array();
        for (int i = 1; i <= kWords; ++i)
            list.push_back(Json{{"wordsBasicId", i}, {"wordName", "word" + std::to_string(i)}});
        return FakeReply::envelope(Json{{"topList", list}, {"wordsIndex", 0}});
    }
    // Batches of ten around the asked word.
    const qint64 id = request.json().value("wordsBasicId", qint64(1));
    Json batch = Json::array();
    // The batch starts at the asked word and stops at the end of the list: id 1 gives words 1 to
    // 10, id 996 only 996 to 1000, and an id past kWords an empty array.
    for (qint64 i = id; i < id + 10 && i <= kWords; ++i)
        batch.push_back(detail(i));
    return FakeReply::envelope(Json{{"data", batch}});
}

// Counts paints of the study screen and keeps the longest gap between a request to move and
// the paint that follows.
class PaintWatch : public QObject {
public:
    // Installed on the application, so it sees the events of every widget and picks out the step
    // bar by its class name, without needing its header. The filter runs before the widget handles
    // the event, so the count rises just ahead of the painting.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->inherits("wordstudy::StepBar"))
            ++paints;
        // Lets the event go on to its widget; returning true would swallow it and nothing would be
        // drawn.
        return false;
    }
    int paints = 0;
};

// The window of one run: a root navigator filling it, with a blank page at the bottom of the
// stack. The study page is pushed from that blank page and popped back to it.
struct Window {
    QWidget window;
    core::Navigator *navigator = nullptr;
    QWidget *page = nullptr;
    Window()
    {
        // The first size is 1.5 times the second in both directions (1251 / 834 and 834 / 556),
        // and it is the size the window takes below.
        core::ScreenAdaptation::instance().configure(QSizeF(1251, 834), QSizeF(834, 556));
        window.resize(1251, 834);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        navigator = core::RouteUtils::createRootNavigator(&window);
        layout->addWidget(navigator);
        page = new QWidget;
        navigator->pushPage(page);
        window.show();
        // Gets the first show and layout of the empty window over with before the caller starts
        // its timer.
        QCoreApplication::processEvents();
    }
};

// Takes its own copy, so sorting leaves the caller's runs in order. Five runs give the third
// smallest, an even number the upper of the two middle values, and an empty list -1.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

// Times creating the labels as well as painting them. The result is worked out before the local
// widgets are destroyed, so tearing them down is not counted.
double referenceMs()
{
    QElapsedTimer timer;
    timer.start();
    QScrollArea area;
    auto *strip = new QWidget;
    auto *row = new QHBoxLayout(strip);
    for (int i = 1; i <= kWords; ++i)
        row->addWidget(new QLabel(QStringLiteral("word%1").arg(i)));
    area.setWidget(strip);
    area.resize(1251, 80);
    area.show();
    // grab() renders the area into a pixmap at once, so no event loop is needed for the paint.
    area.grab();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    benchrow::useAppLook();
    // atoi gives 0 for text that is not a number, and max raises that to one run, so the medians
    // have a value to work on.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : kDefaultRuns;
    testsupport::PreferenceFixture preferences;
    testsupport::FakeHttpServer server;
    server.listen();
    server.setHandler(reply);
    nettest::configure(server.url().toString());
    net::DioInstance::instance().setServices({
        []() { return core::Future<std::optional<net::StoredUser>>::resolved(net::StoredUser{"tk", "u1"}); },
        []() {}, [](const QString &) {}, []() {}, []() { return QStringLiteral("1.0.0"); },
        []() { return QStringLiteral("desktop"); }});
    core::GetControllerUtils::instance().lazyInitAllController();

    std::vector<double> opens, loads, afterAnswers, frames, references;
    for (int run = 0; run < runs; ++run) {
        // Measured anew in every run, so the reference meets the same machine conditions as the
        // page.
        references.push_back(referenceMs());
        Window window;
        PaintWatch watch;
        application.installEventFilter(&watch);
        QElapsedTimer timer;
        timer.start();
        // The manager reports a finished reply before the request's own handlers see it.
        double answeredAt = -1;
        // Each finished reply overwrites answeredAt, so when the wait ends it holds the last
        // answer that came in before it.
        const auto answers = QObject::connect(net::DioInstance::instance().manager(), &QNetworkAccessManager::finished,
                                              [&]() { answeredAt = timer.nsecsElapsed() / 1e6; });
        wordstudy::WordDetailPage::push(window.page, wordstudy::WordDetailParam::plan("计划", {1, 1}));
        // Taken before the event loop runs again, so the callback on loaded() is in place before
        // any answer can be handled.
        auto *opened = qobject_cast<wordstudy::WordDetailPage *>(window.navigator->topRoute()->widget());
        double loadedAt = -1;
        opened->loaded().then(opened, [&]() { loadedAt = timer.nsecsElapsed() / 1e6; });
        benchwait::spinUntil([&]() { return watch.paints > 0; });
        opens.push_back(timer.nsecsElapsed() / 1e6);
        // The handler refers to locals of this run and would otherwise also fire for replies to
        // the moves below.
        QObject::disconnect(answers);
        loads.push_back(loadedAt);
        // A run without any answer adds nothing, so this list can be shorter than the others. An
        // answer at 180 ms and a paint at 240 ms give 60.
        if (answeredAt >= 0)
            afterAnswers.push_back(opens.back() - answeredAt);

        auto *page = qobject_cast<wordstudy::WordDetailPage *>(window.navigator->topRoute()->widget());
        double worst = 0;
        for (int move = 0; move < kMoves; ++move) {
            // Steps of 37 reach further than a batch of ten, so each move after the first lands
            // outside the batch that starts at the previous word. Twenty moves go from index 0 to
            // 703; the modulo would first wrap at move 28, where 1036 becomes 36.
            page->state()->clickPreviousOrNext(wordstudy::WordDetailPageState::tabTap, (move * 37) % kWords);
            // The wait runs the event loop, so work released by the debounce can already happen
            // here; the frame timed next covers what is still pending and a full repaint.
            QTest::qWait(520); // past the 500 ms debounce
            QElapsedTimer frame;
            frame.start();
            QCoreApplication::processEvents();
            window.window.repaint();
            worst = std::max(worst, frame.nsecsElapsed() / 1e6);
        }
        // One value per run, its slowest move; the figure printed at the end is the median of
        // these.
        frames.push_back(worst);
        application.removeEventFilter(&watch);
        window.navigator->pop();
        // Gives work posted by the pop time to run before the window is destroyed at the end of
        // the loop body.
        QTest::qWait(50);
    }
    std::printf("first study screen painted: median %.1f ms over %d runs, loaded (three answers and the settings read)"
                " after %.1f ms, painted %.1f ms after the last answer (reference: 1,000 tab labels %.1f ms)\n",
                median(opens), runs, median(loads), median(afterAnswers), median(references));
    std::printf("longest frame after a word change: median %.1f ms (budget 16 ms)\n", median(frames));
    // Carries no limit, since this time includes the round trips to the loopback server; the row
    // after it, counted from the last answer, has one.
    benchrow::print("word_study", "first study screen painted", median(opens), "ms", median(references), benchrow::none());
    benchrow::print("word_study", "study screen after the last answer", afterAnswers.empty() ? -1 : median(afterAnswers),
                    "ms", benchrow::kNoReference, benchrow::atMost(100));
    benchrow::print("word_study", "longest frame after a word change", median(frames), "ms", benchrow::kNoReference,
                    benchrow::atMost(16));
    return 0;
}
