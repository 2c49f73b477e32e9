// Cost of the scene-book reading tab: (a) the first painted frame of a book of 500 sentences,
// target 100 ms; (b) one position update of the model voice, which should repaint only the
// current sentence's card, target 4 ms. Each is measured against plain QLabels in a
// QScrollArea in the same run. Run by hand (QT_QPA_PLATFORM=offscreen or under Xvfb):
// bench_scene_reading [updates]

#include "AppLook.h"
#include "BenchRow.h"
#include "core/device/ScreenAdaptation.h"
#include "page/spoken_ai/sentence_practice/SentencePracticeRead.h"
#include "page/spoken_ai/sentence_practice/SentencePracticeReadLogic.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

using namespace spoken;
using model::Json;

namespace {

constexpr int kSentences = 500;
constexpr int kDefaultUpdates = 300;
constexpr double kFirstPaintTargetMs = 100.0;
constexpr double kUpdateTargetMs = 4.0;
const QSize kWindowSize(1251, 834);

// Since i * 7 modulo 14 is either 0 or 7, even sentences have 5 words and odd ones 12. The first
// word moves on with i: sentence 0 is "Could you tell me the." and sentence 1 starts at "you".
QString sentenceText(int i)
{
    static const char *words[] = {"Could", "you", "tell", "me", "the", "way", "to", "the", "station", "please"};
    QStringList parts;
    const int count = 5 + (i * 7) % 14;
    for (int w = 0; w < count; ++w)
        parts << QString::fromLatin1(words[(i + w) % 10]);
    return parts.join(QLatin1Char(' ')) + QLatin1Char('.');
}

// Builds the sentences as JSON and parses them through the model. The result is shared and
// constant, so it is made once, outside the timings, and used by every tab and by the reference.
SentencePracticeReadLogic::Sentences book()
{
    Json list = Json::array();
    for (int i = 0; i < kSentences; ++i) {
        const QStringList words = sentenceText(i).split(QLatin1Char(' '));
        Json timings = Json::array();
        // Each word owns a 300 ms slot and is spoken for 280 ms of it: word 2 runs from 600 to 880
        // ms. The last of 12 words ends at 3580 ms.
        for (int w = 0; w < words.size(); ++w)
            timings.push_back(Json{{"word", words[w].toStdString()}, {"beginTime", w * 300}, {"endTime", w * 300 + 280}});
        list.push_back(Json{{"autoId", i + 1}, {"sentenceEn", sentenceText(i).toStdString()},
                            {"sentenceCn", "请问去车站怎么走？"}, {"voiceUs", ""}, {"sentenceWordsTimeData", timings}});
    }
    return std::make_shared<const model::book_sentence_list::BookSentenceList>(
        model::book_sentence_list::BookSentenceList::fromJson(Json{{"sceneBookSentenceList", list}}));
}

// Notes which watched objects received a paint event. Being a set, it holds a widget once however
// often it is painted between two clears.
class PaintProbe : public QObject {
public:
    QSet<QObject *> painted;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted.insert(watched);
        // Returning false lets the event go on to the widget, so watching does not change what is
        // painted.
        return false;
    }
};

// Covers only the widgets that exist at the time of the call; those created later are not watched.
// It must therefore run after the view has been built.
void watchAll(QWidget *root, PaintProbe &probe)
{
    root->installEventFilter(&probe);
    for (QWidget *child : root->findChildren<QWidget *>())
        child->installEventFilter(&probe);
}

// The clock starts before the window is made, so building the cards and laying them out count as
// well as painting. The logic is declared before the window and so outlives the tab that points to
// it.
double firstPaintTab(const SentencePracticeReadLogic::Sentences &sentences)
{
    SentencePracticeReadLogic logic;
    QElapsedTimer timer;
    timer.start();
    QWidget window;
    window.resize(kWindowSize);
    auto *layout = new QVBoxLayout(&window);
    logic.setSentences(sentences);
    auto *tab = new SentencePracticeRead(&logic, &window);
    layout->addWidget(tab);
    window.show();
    // Forces the paint now, and the event pass after it works off what showing the window has
    // queued, before the clock is read.
    window.repaint();
    QCoreApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
}

// Goes through the same stages as the tab's measurement, with one word-wrapped label per sentence
// holding both languages. The sentence list must be present, as it is in the book built above.
double firstPaintReference(const SentencePracticeReadLogic::Sentences &sentences)
{
    QElapsedTimer timer;
    timer.start();
    QWidget window;
    window.resize(kWindowSize);
    auto *layout = new QVBoxLayout(&window);
    auto *scroll = new QScrollArea(&window);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    for (const auto &s : *sentences->sceneBookSentenceList) {
        auto *label = new QLabel(s.sentenceEn.value_or(QString()) + QLatin1Char('\n') + s.sentenceCn.value_or(QString()));
        label->setWordWrap(true);
        column->addWidget(label);
    }
    scroll->setWidget(body);
    scroll->setWidgetResizable(true);
    layout->addWidget(scroll);
    window.show();
    window.repaint();
    QCoreApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchrow::useAppLook();
    // Text that is not a number is read as 0 and raised to 1, so the means below never divide by
    // zero.
    const int updates = argc > 1 ? std::max(1, atoi(argv[1])) : kDefaultUpdates;
    // Set before the first widget is built. Both pairs have the same proportions: 1251 / 834 and
    // 834 / 556 are each 1.5.
    core::ScreenAdaptation::instance().configure(kWindowSize, QSizeF(834, 556));
    const auto sentences = book();

    // (a) first paint, best of three for each.
    double tab = 1e9, reference = 1e9;
    // The minimum drops runs slowed by something else, and 1e9 is simply larger than any expected
    // time. Tab and reference take turns.
    for (int i = 0; i < 3; ++i) {
        tab = std::min(tab, firstPaintTab(sentences));
        reference = std::min(reference, firstPaintReference(sentences));
    }
    std::printf("first paint, %d sentences: tab %.1f ms (target %.0f ms), plain labels %.1f ms\n", kSentences, tab,
                kFirstPaintTargetMs, reference);
    benchrow::print("scene_reading", "first paint, best of 3", tab, "ms", reference, benchrow::atMost(kFirstPaintTargetMs));

    // (b) position updates of the current sentence.
    SentencePracticeReadLogic logic;
    QWidget window;
    window.resize(kWindowSize);
    auto *layout = new QVBoxLayout(&window);
    logic.setSentences(sentences);
    auto *view = new SentencePracticeRead(&logic, &window);
    layout->addWidget(view);
    window.show();
    // Selected and fully painted before the probe is attached, so the paints caused by the
    // selection are not taken for those of a position update.
    logic.currentIndex = 3;
    QCoreApplication::processEvents();
    window.repaint();
    PaintProbe probe;
    watchAll(&window, probe);
    SentenceCard *current = view->card(3);
    // The card together with everything inside it; a paint of any of these counts as local.
    QSet<QObject *> currentParts{current};
    for (QWidget *child : current->findChildren<QWidget *>())
        currentParts.insert(child);
    double worst = 0, total = 0;
    int strayPaints = 0;
    for (int i = 0; i < updates; ++i) {
        // Emptied for each update, so a paint is charged to the update that caused it.
        probe.painted.clear();
        QElapsedTimer timer;
        timer.start();
        // Moves on 37 ms at a time and wraps at 4000: update 108 gives 3996, update 109 gives 33.
        // Several updates in a row fall within one 300 ms word, and those from 3580 on lie past
        // the sentence's last word.
        logic.positionMs = qint64((i * 37) % 4000);
        // Delivers the repaint the new position has scheduled, so it falls inside the timing.
        QCoreApplication::processEvents();
        const double ms = timer.nsecsElapsed() / 1e6;
        worst = std::max(worst, ms);
        total += ms;
        // Other sentence cards (or anything inside them) painted: the update was not local.
        for (QObject *painted : probe.painted) {
            if (currentParts.contains(painted))
                continue;
            // Climbs from the painted widget to the nearest card and counts it once. The window
            // and other containers have no card above them and add nothing, while two widgets
            // painted in the same foreign card add two.
            for (QObject *o = painted; o; o = o->parent())
                if (qobject_cast<SentenceCard *>(o)) {
                    ++strayPaints;
                    break;
                }
        }
    }
    // Reference: one QLabel text change per update.
    QLabel label(QStringLiteral("reference"));
    label.resize(600, 40);
    label.show();
    double referenceTotal = 0;
    for (int i = 0; i < updates; ++i) {
        QElapsedTimer timer;
        timer.start();
        // The text is different every time, so the label never skips the change.
        label.setText(QString::number(i));
        label.repaint();
        QCoreApplication::processEvents();
        referenceTotal += timer.nsecsElapsed() / 1e6;
    }
    std::printf("position update: mean %.3f ms, worst %.3f ms (target %.0f ms); plain label %.3f ms; "
                "paints of other sentence cards: %d\n",
                total / updates, worst, kUpdateTargetMs, referenceTotal / updates, strayPaints);
    // The worst update is set against the mean of the label changes, not their worst.
    benchrow::print("scene_reading", "position update, worst", worst, "ms", referenceTotal / updates,
                    benchrow::atMost(kUpdateTargetMs));
    return 0;
}
