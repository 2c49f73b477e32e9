// The book practice pages on a long chapter: time from pushing the read-after list and the
// exercise page (choose words) over a 1,000-sentence chapter to their first painted frame, and
// the longest frame while the exercise page turns from one sentence to the next, each against a
// plain QListWidget of the same texts measured in the same run. Run by hand (offscreen or under
// Xvfb): bench_book_practice [turns]

#include "AppLook.h"
#include "BenchRow.h"
#include "common/audio/TxVodPlayerGetController.h"
#include "common/navigation/Navigator.h"
#include "common/navigation/RouteUtils.h"
#include "core/base/ControllerRegistry.h"
#include "core/device/ScreenAdaptation.h"
#include "page/read/book/exercise_page/ExercisePage.h"
#include "page/read/book/follow_read/FollowReadPage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kSentences = 1000;

model::catalogue_detail_data::CatalogueDetailData chapter()
{
    model::catalogue_detail_data::CatalogueDetailData data;
    data.catalogueId = 1;
    data.catalogueName = QStringLiteral("Chapter 1");
    std::vector<model::catalogue_detail_data::SentenceDtoList> list;
    for (int i = 0; i < kSentences; ++i) {
        model::catalogue_detail_data::SentenceDtoList s;
        s.sentenceId = i + 1;
        s.startMillisecond = i * 3000;
        s.sentenceEn = QStringLiteral("The little prince meets a fox in sentence %1.").arg(i);
        s.sentenceCn = QStringLiteral("第%1句：小王子遇见了一只狐狸。").arg(i);
        std::vector<model::catalogue_detail_data::TextList> words;
        for (const QString &w : s.sentenceEn->split(QLatin1Char(' '))) {
            model::catalogue_detail_data::TextList t;
            t.words = w;
            t.inputType = w.size() > 3 ? 1 : 0;
            words.push_back(t);
        }
        s.textList = words;
        list.push_back(s);
    }
    data.sentenceDtoList = list;
    return data;
}

double pushAndPaint(core::Navigator *navigator, QWidget *page)
{
    QElapsedTimer clock;
    clock.start();
    navigator->push(new core::Route(core::RouteType::materialPage, core::RouteSettings{},
                                    [page](core::Route *) -> QWidget * { return page; }));
    QCoreApplication::processEvents();
    navigator->window()->repaint();
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchrow::useAppLook();
    const int turns = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 20;
    core::ControllerRegistry::instance().put(new media::TxVodPlayerGetController, {}, true);
    core::ScreenAdaptation::instance().configure(QSizeF(834, 556), QSizeF(834, 556));
    QWidget window;
    window.resize(834, 556);
    auto *navigator = core::RouteUtils::createRootNavigator(&window);
    auto *frame = new QVBoxLayout(&window);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(navigator);
    window.show();
    QCoreApplication::processEvents();
    const auto data = chapter();

    const double listFirst = pushAndPaint(navigator, new reader::FollowReadPage(1, QStringLiteral("Book"), data, 1, 500));
    navigator->pop();
    QCoreApplication::processEvents();
    auto *exercise = new reader::ExercisePage(data, reader::ExercisePageType::wordToSpace, 0);
    const double exerciseFirst = pushAndPaint(navigator, exercise);

    QElapsedTimer clock;
    clock.start();
    QListWidget reference;
    for (const auto &s : *data.sentenceDtoList)
        reference.addItem(*s.sentenceEn + QLatin1Char('\n') + *s.sentenceCn);
    reference.resize(834, 556);
    reference.show();
    reference.repaint();
    const double referenceFirst = clock.nsecsElapsed() / 1e6;
    // The list lays its 1,000 rows out on the next turn of the event loop; left pending, that
    // layout (some 10 ms) ran inside the exercise page's first turning frame and was counted
    // as the page's.
    QCoreApplication::processEvents();

    // Turns: every frame while the pager slides (300 ms each).
    double worstTurn = 0;
    double worstReference = 0;
    auto *pager = exercise->pager();
    for (int t = 0; pager && t < turns; ++t) {
        exercise->controller()->helper()->toNextSentence();
        QElapsedTimer turn;
        turn.start();
        while (turn.elapsed() < 340) {
            QElapsedTimer f;
            f.start();
            QCoreApplication::processEvents();
            window.repaint();
            worstTurn = std::max(worstTurn, f.nsecsElapsed() / 1e6);
        }
        QElapsedTimer f;
        f.start();
        reference.setCurrentRow(t + 1);
        reference.scrollToItem(reference.currentItem());
        reference.repaint();
        worstReference = std::max(worstReference, f.nsecsElapsed() / 1e6);
    }
    std::printf("first paint, read-after list (%d sentences): %.1f ms\n", kSentences, listFirst);
    std::printf("first paint, exercise page:                  %.1f ms\n", exerciseFirst);
    std::printf("first paint, reference QListWidget:          %.1f ms\n", referenceFirst);
    std::printf("longest frame while turning (%d turns):      %.1f ms (reference %.1f ms)\n", turns, worstTurn,
                worstReference);
    benchrow::print("book_practice", "read-after list first paint", listFirst, "ms", referenceFirst, benchrow::atMost(100));
    benchrow::print("book_practice", "exercise page first paint", exerciseFirst, "ms", referenceFirst, benchrow::atMost(100));
    benchrow::print("book_practice", "longest frame while turning", worstTurn, "ms", worstReference, benchrow::atMost(16));
    navigator->pop();
    QCoreApplication::processEvents();
    return 0;
}
