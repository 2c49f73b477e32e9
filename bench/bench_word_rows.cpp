// The two word lists that change rows on a tap, at 1,000 rows: the textbook words tab (from the
// loopback answer to its first repaint, a tap on a row, a cover-mode change) and the article's
// key-word page (built and first painted, a tap on a row, a tap on a phonetic pill). Taps and
// mode changes are real mouse clicks, each timed to the end of the synchronous window repaint
// that follows. Set against a plain list of 1,000 two-label rows in the same run (built and
// painted; one row's label recoloured for a tap; every row's for a mode change). Run by hand:
//   QT_QPA_PLATFORM=offscreen bench_word_rows [repeats]

#include "../tests/wordplan/WordPlanTestSupport.h"
#include "AppLook.h"
#include "BenchLists.h"
#include "BenchRow.h"
#include "FakeAudioHost.h"

#include "common/audio/TxVoiceUtils.h"
#include "page/article/article_read_tab/accumulation_tab/AccumulationWordPage.h"
#include "page/read/textbook_reading/textbook_reading_page/widgets/TextbookWordsTab.h"
#include "widget/list_row/MeasuredRowList.h"

#include <QTest>

#include <algorithm>
#include <cstdio>

using plantest::FakeReply;
using plantest::Json;

namespace {

constexpr int kRows = 1000;
const QString kWordsPath = QStringLiteral("/textbook/getBookCourseWordsListByPage");

Json wordsPage(int count)
{
    return Json{{"bookCourseWordsListDtoList", benchlists::textbookWords(count)}, {"wordsTotal", count}};
}

std::vector<article::WordList> keyWords(int count)
{
    std::vector<article::WordList> words;
    for (int i = 0; i < count; ++i) {
        article::WordList word;
        word.wordsBasicId = 70 + i;
        word.wordName = QStringLiteral("word%1").arg(i);
        word.wordSymbolEn = QStringLiteral("ˈkæn(ə)l");
        word.wordTranslate = QStringLiteral("n. 运河|v. 开凿");
        word.wordVoiceEn = QStringLiteral("/voice/%1.mp3").arg(i);
        word.newWordStatus = i % 3 == 0 ? 1 : 0;
        words.push_back(word);
    }
    return words;
}

// The shown widgets named `name` under `root`, top to bottom.
QList<QWidget *> shown(QWidget *root, const QString &name)
{
    QList<QWidget *> rows;
    for (QWidget *row : root->findChildren<QWidget *>(name))
        if (row->isVisibleTo(root) && !row->visibleRegion().isEmpty())
            rows << row;
    std::sort(rows.begin(), rows.end(),
              [root](QWidget *a, QWidget *b) { return a->mapTo(root, QPoint()).y() < b->mapTo(root, QPoint()).y(); });
    return rows;
}

// A click at the right end of a row, where none of its parts lies.
void clickRow(QWidget *row)
{
    QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(row->width() - 3, row->height() / 3));
}

struct Figures {
    std::vector<double> first, tap, mode, refFirst, refTap, refMode;
};

// Taps on rows shown at the top, then in the middle of the list and at its end.
void tapAround(QWidget *window, QAbstractScrollArea *list, const QString &rowName,
               const std::function<void(QWidget *)> &tap, std::vector<double> &into)
{
    QScrollBar *bar = list->verticalScrollBar();
    for (int place : {0, 2, 4}) {
        bar->setValue(bar->maximum() * place / 4);
        QCoreApplication::processEvents();
        window->repaint();
        const QList<QWidget *> rows = shown(window, rowName);
        for (int i = 0; i < std::min<int>(3, int(rows.size())); ++i)
            into.push_back(benchlists::timed(window, [&]() { tap(rows[i]); }));
    }
}

void textbookWordsTab(int repeats, Figures &f)
{
    for (int run = 0; run < repeats; ++run) {
        plantest::World world;
        testsupport::FakeAudioPlayerHost audio;
        world.server->enqueue(kWordsPath, FakeReply::envelope(wordsPage(kRows)));
        world.server->route(kWordsPath, FakeReply::envelope(Json{{"bookCourseWordsListDtoList", Json::array()},
                                                                 {"wordsTotal", kRows}}));
        textbook::TextbookWordsTab *tab = nullptr;
        QWidget *window = world.window.get();
        f.first.push_back(benchlists::afterAnswer(
            window,
            [&]() {
                tab = new textbook::TextbookWordsTab(42, 102, QStringLiteral("Unit 1"));
                core::RouteUtils::push(world.top(), tab);
            },
            [&]() { return tab && int(tab->pager()->words().size()) == kRows; }));
        QTest::qWait(50);
        tapAround(window, tab->list(), QStringLiteral("wordRow"), clickRow, f.tap);
        const auto chips = tab->findChildren<QWidget *>(QStringLiteral("coverChip"));
        for (int mode : {1, 2, 0, 2, 1, 0})
            f.mode.push_back(benchlists::timed(window, [&]() { QTest::mouseClick(chips[mode], Qt::LeftButton); }));

        benchlists::PlainRows plain = benchlists::plainRows(window->size(), kRows);
        f.refFirst.push_back(plain.firstPaintMs);
        for (int row : {2, 500, 998})
            f.refTap.push_back(benchlists::plainTap(plain, row, QColor(0x1B, 0x88, 0xEE)));
        for (const char *colour : {"#00000000", "#333333", "#00000000", "#333333"})
            f.refMode.push_back(benchlists::plainModeChange(plain, QColor(QLatin1String(colour))));
        media::TxVoiceUtils::instance().disposeAllSources();
    }
}

void keyWordPage(int repeats, Figures &f)
{
    for (int run = 0; run < repeats; ++run) {
        plantest::World world;
        testsupport::FakeAudioPlayerHost audio;
        std::vector<article::WordList> words = keyWords(kRows);
        // The page on a window of its own, as the article's tab holds it.
        QWidget window;
        window.resize(world.window->size());
        window.show();
        QCoreApplication::processEvents();
        article::AccumulationWordPage *page = nullptr;
        f.first.push_back(benchlists::timed(&window, [&]() {
            page = new article::AccumulationWordPage(nullptr, &words, &window);
            page->setGeometry(window.rect());
            page->show();
        }));
        QTest::qWait(50);
        tapAround(&window, page->list(), QStringLiteral("keyWordRow"),
                  [](QWidget *row) { QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(row->width() / 2, 4)); },
                  f.tap);
        tapAround(&window, page->list(), QStringLiteral("keyWordPhonetic"),
                  [](QWidget *pill) { QTest::mouseClick(pill, Qt::LeftButton); }, f.mode);

        benchlists::PlainRows plain = benchlists::plainRows(window.size(), kRows);
        f.refFirst.push_back(plain.firstPaintMs);
        for (int row : {2, 500, 998})
            f.refTap.push_back(benchlists::plainTap(plain, row, QColor(0x1B, 0x88, 0xEE)));
        for (int row : {3, 501, 997})
            f.refMode.push_back(benchlists::plainTap(plain, row, QColor(0x66, 0x66, 0x66)));
        delete page;
        QTest::qWait(20);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchrow::useAppLook();
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    using benchlists::median;
    using benchlists::worst;

    Figures words;
    textbookWordsTab(repeats, words);
    std::printf("textbook words tab, %d rows, %d runs\n", kRows, repeats);
    benchrow::print("word_rows", "textbook words: first paint after the answer, median", median(words.first), "ms",
                    median(words.refFirst), benchrow::atMost(100));
    benchrow::print("word_rows", "textbook words: row tap, worst", worst(words.tap), "ms", worst(words.refTap),
                    benchrow::atMost(16));
    benchrow::print("word_rows", "textbook words: cover-mode change, worst", worst(words.mode), "ms",
                    worst(words.refMode), benchrow::atMost(16));

    Figures keys;
    keyWordPage(repeats, keys);
    std::printf("key-word page, %d rows, %d runs\n", kRows, repeats);
    benchrow::print("word_rows", "key words: build and first paint, median", median(keys.first), "ms",
                    median(keys.refFirst), benchrow::atMost(100));
    benchrow::print("word_rows", "key words: row tap, worst", worst(keys.tap), "ms", worst(keys.refTap),
                    benchrow::atMost(16));
    benchrow::print("word_rows", "key words: pill tap, worst", worst(keys.mode), "ms", worst(keys.refMode),
                    benchrow::atMost(16));
    return 0;
}
