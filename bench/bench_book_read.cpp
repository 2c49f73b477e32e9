// The book read page's sentence list on a long chapter: time from building the list of a
// 2,000-sentence chapter to its first painted frame, and the longest frame while it follows
// playback (a position every 50 ms across the chapter), each against a plain QListWidget of
// the same texts measured in the same run. Run by hand (offscreen or under Xvfb):
// bench_book_read [positions]

#include "AppLook.h"
#include "BenchRow.h"
#include "common/audio/TxVodPlayerGetController.h"
#include "core/base/ControllerRegistry.h"
#include "widget/media/LyricView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kSentences = 2000;
constexpr qint64 kSentenceMs = 3000;

std::vector<model::catalogue_detail_data::SentenceDtoList> chapter()
{
    std::vector<model::catalogue_detail_data::SentenceDtoList> list;
    for (int i = 0; i < kSentences; ++i) {
        model::catalogue_detail_data::SentenceDtoList s;
        s.startMillisecond = i * kSentenceMs;
        s.sentenceEn = QStringLiteral("Sentence %1 of the chapter, where the little prince meets a fox.").arg(i);
        s.sentenceCn = QStringLiteral("第%1句：小王子遇见了一只狐狸。").arg(i);
        list.push_back(s);
    }
    return list;
}

// Milliseconds from now until `widget` has been painted once.
double firstPaintMs(QWidget *widget, const QElapsedTimer &since)
{
    widget->resize(834, 556);
    widget->show();
    widget->repaint();
    return since.nsecsElapsed() / 1e6;
}

// Milliseconds of the work a widget leaves queued after its first paint (its window's first
// exposure, delayed layouts). Run after each first paint, so that none of it is counted in
// the other widget's figures or in the first following frame.
double settleMs()
{
    QElapsedTimer clock;
    clock.start();
    QCoreApplication::processEvents();
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchrow::useAppLook();
    const int positions = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 400;
    auto *player = core::ControllerRegistry::instance().put(new media::TxVodPlayerGetController, {}, true);
    const auto sentences = chapter();

    QElapsedTimer clock;
    clock.start();
    media::LyricView lyric(sentences, 0, 1, [](std::chrono::milliseconds) {}, player);
    const double lyricFirst = firstPaintMs(&lyric, clock);
    const double lyricSettle = settleMs();

    clock.restart();
    QListWidget reference;
    for (const auto &s : sentences)
        reference.addItem(*s.sentenceEn + QLatin1Char('\n') + *s.sentenceCn);
    const double referenceFirst = firstPaintMs(&reference, clock);
    const double referenceSettle = settleMs();

    double worstLyric = 0;
    double worstReference = 0;
    for (int i = 0; i < positions; ++i) {
        const qint64 position = qint64(i) * 50 * (kSentences * kSentenceMs / 50 / positions);
        QElapsedTimer frame;
        frame.start();
        player->positionStream().add(std::chrono::milliseconds(position));
        QCoreApplication::processEvents();
        lyric.repaint();
        worstLyric = std::max(worstLyric, frame.nsecsElapsed() / 1e6);
        frame.restart();
        reference.setCurrentRow(int(position / kSentenceMs));
        reference.scrollToItem(reference.currentItem());
        reference.repaint();
        worstReference = std::max(worstReference, frame.nsecsElapsed() / 1e6);
    }
    std::printf("first paint, %d sentences: LyricView %.1f ms, QListWidget %.1f ms (goal: 100 ms)\n", kSentences,
                lyricFirst, referenceFirst);
    std::printf("queued work after the first paint: LyricView %.1f ms, QListWidget %.1f ms\n", lyricSettle,
                referenceSettle);
    std::printf("longest frame over %d positions: LyricView %.1f ms, QListWidget %.1f ms (goal: 16 ms)\n", positions,
                worstLyric, worstReference);
    benchrow::print("book_read", "first paint, 2,000 sentences", lyricFirst, "ms", referenceFirst, benchrow::atMost(100));
    benchrow::print("book_read", "longest frame following playback", worstLyric, "ms", worstReference,
                    benchrow::atMost(16));
    core::ControllerRegistry::instance().reset();
    return 0;
}
