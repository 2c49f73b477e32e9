/*
 * Drives the word list page of one notebook against a fake HTTP server that deals out words 16 to
 * a page, and checks paging, reloading, failures, deletion, cover modes, row heights and the trips
 * made from its menu. A test calls serveWords() before openPage(), since the page asks for page 1
 * as it opens; after that it acts through the view or the controller and compares the rows with
 * the requests the server recorded. The handler reads the page settings kept in the test object at
 * each request, so they can be changed while the page is open.
 */
#include "NotebookTestSupport.h"

#include "FailureTable.h"
#include "core/widgets/PageStateViews.h"
#include "FakeClock.h"
#include "ListPull.h"
#include "page/word/note_common/WordListParts.h"
#include "page/word/note_common/WordStudyLink.h"
#include "page/word/words_add/WordsAddRoute.h"
#include "page/word/words_batch_remove/WordsBatchRemoveRoute.h"
#include "page/word/words_list_custom_notebook/WordsListCustomNotebookRoute.h"
#include "widget/AssetIconView.h"
#include "widget/SmartRefreshWidget.h"
#include "widget/list_row/LazyRowList.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

using namespace notebook;
using notetest::FakeReply;
using notetest::Json;

namespace {

// The batch removal page loads from this path as well, so a plain count of these requests belongs
// to the list alone only while that page has not been opened.
const QString kPage = QStringLiteral("/userSelfBook/getSelfBookWordsList");
const QString kRemoveOne = QStringLiteral("/userSelfBook/removeSelfBookWords");

// The count passed in is 20 whatever serveWords() is told to serve, so a count line of 40 can only
// have come from the server's answer. The id goes in as a qint64 and is expected back as the
// number 12 in the request bodies.
QVariantMap arguments(const QString &name = QStringLiteral("旅行"))
{
    return {{"notebookId", qint64(12)}, {"notebookCover", "https://cover.test/c.png"}, {"notebookName", name},
            {"wordsNumber", "20"}};
}

} // namespace

// Qt Test runs each private slot as a test, with init() before and cleanup() after every data row.
// A slot whose name ends in _data is no test itself: it fills the table from which the slot of the
// same name fetches its values. The helpers are plain private methods, which Qt Test leaves alone.
class WordListTest : public QObject {
    Q_OBJECT

private:
    // Built anew for each test, so the request counts and toasts of one test do not leak into the
    // next.
    std::unique_ptr<notetest::World> m_world;
    // Size of the notebook on the server. It is sent as wordsNum with every page, also with one
    // past the end.
    int m_total = 20;
    // Pages that answer 500 once: the handler takes the entry out as it fails the request, so
    // asking for the same page again succeeds.
    QList<int> m_failPages;
    // Pages whose answers are held for 400 ms. Unlike m_failPages the entries stay, so the delay
    // applies to every request for that page until the next init().
    QList<int> m_delayPages;
    // Page 1 starts with the longest words and meanings, under a long title (for the screenshots).
    bool m_longWords = false;
    // Title and parameters of every word study opened, in order, as recorded by the opener set in
    // init().
    QList<std::pair<QString, net::SelfWordDetailParams>> m_studies;

    // Can be called again while a page is open: it replaces the handler and the total, and the
    // next request sees the new notebook. Paths other than the list and the single removal get a
    // 404.
    void serveWords(int total)
    {
        m_total = total;
        m_world->server->setHandler([this](const testsupport::RecordedRequest &request) -> FakeReply {
            if (request.path == kPage) {
                const int page = request.json()["pageNo"].get<int>();
                if (m_failPages.contains(page)) {
                    m_failPages.removeOne(page);
                    return FakeReply::withStatus(500);
                }
                // With 20 words, page 2 starts at word 17 and holds min(16, 20 - 17 + 1) = 4. Page
                // 3 would start at 33, where 20 - 33 + 1 is -12; the max with 0 turns that into an
                // empty list.
                const int first = (page - 1) * 16 + 1;
                const int count = std::max(0, std::min(16, m_total - first + 1));
                Json words = notetest::words(first, count);
                if (m_longWords && page == 1)
                    words = notetest::withLongWords(words);
                FakeReply reply = FakeReply::envelope(Json{{"wordsNum", m_total}, {"wordsListData", words}});
                if (m_delayPages.contains(page))
                    reply.withDelay(400);
                return reply;
            }
            if (request.path == kRemoveOne)
                return FakeReply::envelope(Json("ok"));
            return FakeReply::withStatus(404);
        });
    }

    // Returns null when the page could not be opened, so callers check the result first. The
    // outcome of the wait is dropped on purpose: a page whose first load failed must come back to
    // its test too. m_longWords has to be set before this call, as it also picks the title.
    WordsListCustomNotebookView *openPage()
    {
        auto *view = m_world->open<WordsListCustomNotebookView>(
            WordsListCustomNotebookRoute::kName, m_longWords ? arguments(testsupport::kLongChineseTitle) : arguments());
        if (view)
            (void)QTest::qWaitFor([view]() { return !view->controller()->state.loading() && view->listArea(); }, 3000);
        QTest::qWait(30);
        return view;
    }

    // Counts the words the controller holds, not the row widgets: rows are built when they are
    // needed, so the widgets would say little about what was loaded.
    static int rowCount(WordsListCustomNotebookView *view) { return int(view->controller()->words()().size()); }

    // True at once when the phase is already idle. A test that has to see a load through therefore
    // first makes sure the load has begun, for example by waiting until its request has arrived.
    static bool idle(WordsListCustomNotebookView *view, int timeoutMs = 3000)
    {
        return QTest::qWaitFor([view]() { return view->controller()->state.refresh->phase() == core::RefreshController::Phase::idle; },
                               timeoutMs);
    }

private slots:
    void init()
    {
        m_world = std::make_unique<notetest::World>();
        m_failPages.clear();
        m_delayPages.clear();
        m_studies.clear();
        m_longWords = false;
        // Records the call in place of opening real word study, and pushes an empty widget so that
        // a test can pop it as a learner leaving the study would.
        setSelfWordStudyOpener([this](QWidget *context, const QString &title, const net::SelfWordDetailParams &params) {
            m_studies.append({title, params});
            return core::RouteUtils::push(context, new QWidget);
        });
    }
    void cleanup()
    {
        // The opener captures this and is kept outside the test object, so it is taken back before
        // the world it pushes into goes.
        setSelfWordStudyOpener({});
        m_world.reset();
    }

    // Traces 20 words through three pages: 16, then 4, then none.
    void pagesOf16UntilAnEmptyPage()
    {
        serveWords(20);
        auto *view = openPage();
        QVERIFY(view);
        QCOMPARE(rowCount(view), 16);
        QCOMPARE(view->header()->countLine(), QStringLiteral("共 20 个单词"));
        // Bodies are compared as dumped text, so a field too many fails the test just as a wrong
        // value does.
        QCOMPARE(m_world->server->last(kPage).json().dump(), Json({{"bookId", 12}, {"pageNo", 1}, {"pageSize", 16}}).dump());
        QVERIFY(view->listArea()->refreshWidget()->pullUp());
        QVERIFY(idle(view));
        QCOMPARE(rowCount(view), 20);
        // Page 2 brought 4 words, fewer than the 16 asked for, yet the footer stays empty: a short
        // page does not end the list, the empty page 3 does.
        QCOMPARE(view->listArea()->footerText(), QString());
        QVERIFY(view->listArea()->refreshWidget()->pullUp());
        QVERIFY(idle(view));
        QCOMPARE(m_world->server->last(kPage).json()["pageNo"].get<int>(), 3);
        QCOMPARE(view->listArea()->footerText(), kNoMoreDataText);
        QVERIFY(!view->listArea()->refreshWidget()->pullUp()); // nothing more is asked
        // A pull-down reload opens pulling up again.
        QVERIFY(view->listArea()->refreshWidget()->pullDown());
        QVERIFY(idle(view));
        // The reload replaces the 20 rows by page 1 alone; it does not fetch again all the pages
        // that had been loaded.
        QCOMPARE(rowCount(view), 16);
        QVERIFY(!view->controller()->state.refresh->noMoreData());
    }

    // The page number may move on only when an answer has come. If the failed request had already
    // advanced it, the retry would ask for page 3 and words 17 to 32 would be skipped.
    void aFailedLoadMoreAsksTheSamePageAgain()
    {
        serveWords(40);
        auto *view = openPage();
        QVERIFY(view);
        m_failPages << 2;
        view->controller()->onLoading();
        // Two requests are page 1 and the failing page 2. Waiting for the second keeps idle() from
        // returning before the load has begun.
        QVERIFY(QTest::qWaitFor([this]() { return m_world->server->count(kPage) == 2; }, 3000));
        QVERIFY(idle(view));
        // The rows are counted a little later than idle, so that a change arriving just behind it
        // would still be noticed.
        QTest::qWait(50);
        QCOMPARE(rowCount(view), 16);
        QCOMPARE(view->header()->countLine(), QStringLiteral("共 40 个单词"));
        view->controller()->onLoading();
        QVERIFY(QTest::qWaitFor([this]() { return m_world->server->count(kPage) == 3; }, 3000));
        QCOMPARE(m_world->server->last(kPage).json()["pageNo"].get<int>(), 2);
        // The retry's 16 words join the first 16, which the failure left in place.
        QVERIFY(QTest::qWaitFor([view]() { return rowCount(view) == 32; }, 3000));
    }

    // Three requests are expected in all: page 1, the held page 2 and the reload's page 1. The
    // second onLoading() adds none.
    void aReloadSupersedesARunningLoadMore()
    {
        serveWords(40);
        auto *view = openPage();
        QVERIFY(view);
        m_delayPages << 2;
        view->controller()->onLoading();
        QVERIFY(QTest::qWaitFor([this]() { return m_world->server->count(kPage) == 2; }, 3000));
        view->controller()->onLoading(); // dropped while one runs
        view->controller()->onRefresh();
        QVERIFY(QTest::qWaitFor([this]() { return m_world->server->count(kPage) == 3; }, 3000));
        // 700 ms outlasts the 400 ms hold. Were the late answer still accepted, there would be 32
        // rows and pageNo would be 2.
        QTest::qWait(700); // the held page 2 answers after the reload
        QCOMPARE(m_world->server->count(kPage), 3);
        QCOMPARE(rowCount(view), 16);
        QCOMPARE(view->controller()->state.pageNo, 1);
        QVERIFY(idle(view));
    }

    // Without a word there is nothing to start from, so startStudy() shows a toast and the opener
    // is not called.
    void anEmptyNotebookShowsNoWords()
    {
        serveWords(0);
        auto *view = openPage();
        QVERIFY(view);
        QVERIFY(QTest::qWaitFor([view]() { return view->listArea()->showsEmpty(); }, 3000));
        view->startStudy();
        QVERIFY(m_world->toastShown(kNoWordsText));
        QVERIFY(m_studies.isEmpty());
    }

    void aFailedFirstPageShowsTheFailure_data() { testsupport::addFailureRows(); }
    // The first page of a notebook that failed is no empty notebook ("共  个单词", "暂无单词"):
    // the list says what failed, and its retry loads the words.
    void aFailedFirstPageShowsTheFailure()
    {
        QFETCH(testsupport::FailureKind, failure);
        serveWords(20);
        testsupport::failFirstRequest(*m_world->server, kPage, failure);
        auto *view = openPage();
        QVERIFY(view);
        auto *area = view->listArea();
        // Hands the shared failure check its view of this page. The lambdas look the widgets up at
        // each call, since the failure view comes and goes between failure and retry, and content
        // means exactly the 16 rows of page 1.
        testsupport::FailureLookProbe probe;
        probe.failureView = [area]() -> QWidget * { return area->failureView(); };
        probe.showsEmpty = [area]() { return area->showsEmpty(); };
        probe.showsContent = [view]() { return rowCount(view) == 16; };
        // QVERIFY inside a lambda leaves the lambda only; the failure is recorded, but the code
        // that called it runs on.
        probe.retry = [area]() { QVERIFY(testsupport::clickRetry(area->failureView())); };
        testsupport::checkFailureThenRetry(failure, probe);
        QCOMPARE(view->header()->countLine(), QStringLiteral("共 20 个单词"));
    }

    // Belongs to anEmptyFirstPageIsPulledAgain() further down: the same pull made by two kinds of
    // input.
    void anEmptyFirstPageIsPulledAgain_data()
    {
        QTest::addColumn<bool>("byWheel");
        QTest::newRow("wheel") << true;
        QTest::newRow("drag") << false;
    }
    // Wheel notches above the top of the list: a couple are no pull, a quick run of them is one
    // pull and one reload, however quickly each reload answers.
    void wheelNotchesAtTheTopReloadOncePerPull()
    {
        serveWords(20);
        auto *view = openPage();
        QVERIFY(view);
        QVERIFY(QTest::qWaitFor([view]() { return rowCount(view) == 16; }, 3000));
        QVERIFY(idle(view));
        testsupport::FakeClock clock; // the pupil's pace between notches, whatever the machine's
        const int before = m_world->server->count(kPage);
        // One notch every 60 ms of fake time. Each step lets a reload finish first, so a second
        // request cannot be hidden by one that is still running.
        const auto notches = [&](int count) {
            for (int notch = 0; notch < count; ++notch) {
                testsupport::turnWheelOnce(view->listArea()->scrollArea());
                clock.advanceMs(60);
                // A reload a notch started has its answer before the next notch.
                QVERIFY(idle(view));
                QVERIFY(QTest::qWaitFor([view]() { return !view->controller()->loadRunning(); }, 3000));
            }
        };
        notches(2);
        QCOMPARE(m_world->server->count(kPage), before);
        // Six notches in a row by now, with one request to show for them: the notches that follow
        // the reload still belong to the pull that caused it.
        notches(4);
        QCOMPARE(m_world->server->count(kPage), before + 1);
        // The next pull, after a pause, reloads again.
        clock.advanceMs(core::SmartRefreshWidget::kPullGapMs + 1);
        // The clock has moved one millisecond past kPullGapMs, which closes the earlier pull.
        // These six notches count from nothing again and give the second reload.
        notches(6);
        QCOMPARE(m_world->server->count(kPage), before + 2);
    }

    // "暂无单词" lies in the list: a wheel or a drag on it pulls the list.
    void anEmptyFirstPageIsPulledAgain()
    {
        QFETCH(bool, byWheel);
        serveWords(0);
        auto *view = openPage();
        QVERIFY(view);
        QVERIFY(QTest::qWaitFor([view]() { return view->listArea()->showsEmpty(); }, 3000));
        QVERIFY(idle(view));
        // The notebook gains its words while the page is open, so the pull has something to bring.
        // The request count runs on: one from opening, one from the pull, hence 2 below.
        serveWords(20);
        if (byWheel)
            testsupport::turnWheel(view->listArea()->scrollArea());
        else
            testsupport::pullDownByDrag(view->listArea()->scrollArea());
        QVERIFY(QTest::qWaitFor([view]() { return rowCount(view) == 16; }, 3000));
        QCOMPARE(m_world->server->count(kPage), 2);
        QVERIFY(!view->listArea()->showsEmpty());
    }

    // Deletes the selected word, so that the row, the count and the selection all have to follow.
    void swipingOutAWordLowersTheCount()
    {
        m_longWords = true;
        serveWords(3);
        auto *view = openPage();
        QVERIFY(view);
        auto *c = view->controller();
        c->selectWord(1);
        QCOMPARE(c->state.selectedWordId(), qint64(2));
        // The delete button belongs to the row's widget, so the row must exist before it can be
        // opened; the cast gives null if the widget is of another type.
        auto *row = qobject_cast<SwipeRow *>(view->listArea()->revealRow(1));
        QVERIFY(row);
        row->open();
        m_world->snapshot(QStringLiteral("notebook_word_list_swiped_landscape"));
        QTest::mouseClick(row->action(), Qt::LeftButton);
        QVERIFY(m_world->toastShown(kDeletedText));
        // Words are numbered from 1, so the row at index 1 carries id 2, and that id is what the
        // removal must name.
        QCOMPARE(m_world->server->last(kRemoveOne).json().dump(), Json({{"bookId", 12}, {"wordsBasicId", 2}}).dump());
        QCOMPARE(rowCount(view), 2);
        QCOMPARE(c->state.countText(), QStringLiteral("2"));
        QCOMPARE(c->state.selectedWordId(), WordListState::kNoSelection);
        // With the selection gone, study falls back to the first word that has an id, which is
        // word 1.
        QVERIFY(c->studyParams()->wordsBasicId == 1);
    }

    void startWordIsTheSelectedOrTheFirstWithAnId()
    {
        serveWords(0);
        // Takes the place of the handler set just before: words 5, 6 and 7 whatever page is asked
        // for, the first of them stripped of its id.
        m_world->server->setHandler([](const testsupport::RecordedRequest &request) -> FakeReply {
            if (request.path != kPage)
                return FakeReply::withStatus(404);
            Json list = notetest::words(5, 3);
            list[0].erase("wordsBasicId");
            return FakeReply::envelope(Json{{"wordsNum", 3}, {"wordsListData", list}});
        });
        auto *view = openPage();
        QVERIFY(view);
        auto *c = view->controller();
        c->selectWord(0); // no id: cannot be selected
        QCOMPARE(c->state.selectedWordId(), WordListState::kNoSelection);
        // Nothing is selected and word 5 has no id, so the start passes over it to word 6.
        QVERIFY(c->studyParams()->wordsBasicId == 6);
        c->selectWord(2);
        QVERIFY(c->studyParams()->wordsBasicId == 7);
        view->startStudy();
        QVERIFY(QTest::qWaitFor([this]() { return m_studies.size() == 1; }, 2000));
        QCOMPARE(m_studies.front().first, QStringLiteral("旅行"));
        QVERIFY(m_studies.front().second.bookId == 12);
        // Taken while the study is still on top, so that the one extra request is the reload its
        // closing causes.
        const int before = m_world->server->count(kPage);
        m_world->navigator->pop(); // word study closes: page 1 again
        QVERIFY(QTest::qWaitFor([&]() { return m_world->server->count(kPage) == before + 1; }, 3000));
    }

    // The number serves three ends: the option to click in the header, the coverIndex() expected
    // after it, and the number in the picture's name.
    void coverModesHideTheirPart_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("wordHidden");
        QTest::addColumn<bool>("meaningHidden");
        QTest::newRow("无遮盖") << 0 << false << false;
        QTest::newRow("遮中文") << 1 << false << true;
        QTest::newRow("遮英文") << 2 << true << false;
    }

    void coverModesHideTheirPart()
    {
        QFETCH(int, mode);
        QFETCH(bool, wordHidden);
        QFETCH(bool, meaningHidden);
        m_longWords = true;
        serveWords(20);
        auto *view = openPage();
        QVERIFY(view);
        // The mode is chosen while 16 rows are loaded; the last 4 arrive under it.
        QTest::mouseClick(view->header()->options().at(mode), Qt::LeftButton);
        QCOMPARE(view->controller()->state.coverIndex(), mode);
        view->controller()->onLoading();
        QVERIFY(QTest::qWaitFor([view]() { return rowCount(view) == 20; }, 3000));
        // Rows loaded later follow the same mode.
        auto *last = qobject_cast<SwipeRow *>(view->listArea()->revealRow(view->listArea()->rowCount() - 1));
        // Index 19, the last word of page 2, so this row was loaded after the mode was set.
        auto *row = static_cast<WordRowView *>(last->content());
        // A covered part is told by its text colour: white for the word, #FAFBFB for the meaning.
        // Each row of the table also checks that the part not covered keeps another colour.
        QCOMPARE(row->wordColor() == QColor(Qt::white), wordHidden);
        QCOMPARE(row->translationColor() == QColor(0xFA, 0xFB, 0xFB), meaningHidden);
        // The last row in view asked for the next page: its "加载中" stays until the answer.
        QVERIFY(idle(view));
        view->listArea()->list()->jumpTo(0); // the pictures show the list from its top
        m_world->snapshot(QStringLiteral("notebook_word_list_cover%1_landscape").arg(mode));
        m_world->resize(notetest::kPortrait);
        m_world->snapshot(QStringLiteral("notebook_word_list_cover%1_portrait").arg(mode));
    }

    // The list reckons every row's height from its texts before building it; a built row must
    // then hold its texts: each wrapped label as tall as it asks at its width, nothing past the
    // row's edges, and no room left over below the taller column.
    void aRowIsAsTallAsItsTexts_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("meanings");
        QTest::addColumn<bool>("mark");
        const QStringList many{QStringLiteral("n. 单词；字；话语；消息"), QStringLiteral("v. 用词语表达；措辞"),
                               QStringLiteral("int. 说得对"), QStringLiteral("adj. 口头的，言语的")};
        // Six cases for each of two windows, twelve rows in all; the layout in the name tells
        // which window a failure came from.
        for (const QSize &window : {notetest::kLandscape, notetest::kPortrait}) {
            const QString layout = window.width() > window.height() ? QStringLiteral("landscape") : QStringLiteral("portrait");
            QTest::newRow(qPrintable(layout + " short")) << window << "word" << QStringList{"n. 单词"} << false;
            QTest::newRow(qPrintable(layout + " meanings wrap")) << window << "word" << many << false;
            QTest::newRow(qPrintable(layout + " meanings wrap beside a mark")) << window << "word" << many << true;
            QTest::newRow(qPrintable(layout + " long word"))
                << window << "pneumonoultramicroscopic silicovolcanoconiosis extraordinarily" << QStringList{"n. 尘肺病"} << false;
            QTest::newRow(qPrintable(layout + " word in Chinese")) << window << QStringLiteral("汉字词语") << QStringList{"n. 单词"} << false;
            QTest::newRow(qPrintable(layout + " no meanings")) << window << "word" << QStringList{} << false;
        }
    }

    void aRowIsAsTallAsItsTexts()
    {
        QFETCH(QSize, window);
        QFETCH(QString, word);
        QFETCH(QStringList, meanings);
        QFETCH(bool, mark);
        m_world->resize(window);
        WordRowData data;
        data.wordsBasicId = 1;
        data.wordName = word;
        data.wordSymbolEn = QStringLiteral("wɜːd");
        data.wordTranslateList = meanings;
        data.hasTranslations = true;
        const int width = window.width() - 48;
        // Reckoned before the widget exists, from the texts, the width and whether there is an end
        // mark. The row built next must get the same mark before it is asked, or the two heights
        // would be for different layouts.
        const int height = WordRowView::heightFor(data, width, mark);
        WordRowView row(data, false, kCoverNone, false);
        if (mark)
            row.setEndMark(QStringLiteral("assets/svg/book/delete.svg"));
        QCOMPARE(row.heightForWidth(width), height);
        row.resize(width, height);
        row.show();
        QLabel *translation = nullptr;
        for (QLabel *label : row.findChildren<QLabel *>()) {
            // Labels that do not wrap are passed over, as their height does not hang on the width
            // they are given.
            if (!label->wordWrap())
                continue;
            QVERIFY2(label->heightForWidth(label->width()) <= label->height(), qPrintable(label->text()));
            // The meanings label is recognised by its text. It must be found in every case, also
            // where the list of meanings is empty.
            if (label->text() == joinedTranslations(data))
                translation = label;
        }
        QVERIFY(translation);
        for (QWidget *child : row.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            QVERIFY2(row.rect().contains(child->geometry()), child->metaObject()->className());
        const int top = translation->y();
        // The space below the meanings must equal the space above. QRect::bottom() is the last
        // pixel inside, hence the - 1: in a row 80 tall with a label at y 12 and 56 high, bottom
        // is 67 and 80 - 1 - 67 = 12.
        QCOMPARE(height - 1 - translation->geometry().bottom(), top);
        // How tall the meanings label must be to reach as far down as the voice button; the + 1
        // turns the last pixel inside the button into the edge below it.
        const int voiceBottom = row.voiceButton()->geometry().bottom() + 1 - top;
        // The label takes the greatest of its minimum, its wrapped text and the button's depth.
        // More than that would be empty room, less would cut off text or let the button hang
        // below.
        QCOMPARE(translation->height(),
                 std::max({translation->minimumHeight(), translation->heightForWidth(translation->width()), voiceBottom}));
    }

    // Rows are sized from bounds on their texts' widths, taken without shaping: a bound must
    // never fall short of the shaped width, and a row must come out exactly as tall as from the
    // measured widths at any width, also where a text just fits its column or just misses it.
    void boundedSizingMatchesMeasured_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("meanings");
        QTest::addColumn<bool>("mark");
        // Texts whose drawn width differs from the sum of their letters: pairs moved closer
        // together here, joined letters in the next row.
        QTest::newRow("kerned capitals") << "AVATAR WAVY" << QStringList{"To Tawny Yachts"} << false;
        QTest::newRow("ligatures") << "officeffluent" << QStringList{"n. 办公室", "fifty affine"} << true;
        QTest::newRow("Chinese meanings") << "word" << QStringList{QStringLiteral("n. 单词；字；话语；消息"), QStringLiteral("v. 措辞")} << false;
        QTest::newRow("Chinese word") << QStringLiteral("汉字词语") << QStringList{QStringLiteral("n. 单词")} << true;
        // Each U+0301 is a character of its own in the string but is drawn over the letter before
        // it.
        QTest::newRow("combining accent") << QStringLiteral("cafe\u0301 re\u0301sume\u0301") << QStringList{"n. 咖啡馆"} << false;
        // U+1F600 takes two UTF-16 units in a QString, so counting units would see two characters
        // where one is drawn.
        QTest::newRow("emoji") << "smile" << QStringList{QStringLiteral("n. 微笑 \U0001F600")} << false;
        QTest::newRow("long word") << "internationalization" << QStringList{QStringLiteral("n. 国际化；国际化进程")} << false;
        QTest::newRow("empty") << "" << QStringList{} << false;
    }

    void boundedSizingMatchesMeasured()
    {
        QFETCH(QString, word);
        QFETCH(QStringList, meanings);
        QFETCH(bool, mark);
        WordRowData data;
        data.wordName = word;
        data.wordTranslateList = meanings;
        data.hasTranslations = true;
        for (const QSize &window : {notetest::kLandscape, notetest::kPortrait}) {
            m_world->resize(window);
            const WordRowView::Sizing bounded = WordRowView::sizingFor(data, mark);
            // The last argument asks for measured widths, which advancesExact confirms; without
            // that check the test could compare a bound with itself.
            const WordRowView::Sizing measured = WordRowView::sizingFor(data, mark, 0, true);
            QVERIFY(measured.advancesExact);
            // The bound may err on the wide side only. One that is too small would claim that a
            // text fits on a line when it wraps, and the row would come out too low.
            QVERIFY(bounded.wordAdvance >= measured.wordAdvance);
            QVERIFY(bounded.translationAdvance >= measured.translationAdvance);
            // Steps of 3 from 120 to 1098 pass through narrow columns and wide ones, and so over
            // the widths at which a text begins to fit. There a wider bound alone would wrap too
            // early, yet both heights must agree.
            for (int width = 120; width <= 1100; width += 3)
                QVERIFY2(WordRowView::heightAt(bounded, width) == WordRowView::heightAt(measured, width),
                         qPrintable(QStringLiteral("%1 at %2").arg(word).arg(width)));
        }
    }

    // After a rename on the add-words page every later page and reload uses the new name.
    void aRenameReachesPagesOpenedLater()
    {
        serveWords(3);
        auto *view = openPage();
        QVERIFY(view);
        int before = m_world->server->count(kPage);
        view->chooseMenu(kAddWordsMenuText);
        QTRY_VERIFY(notetest::findView<WordsAddView>(m_world->top()));
        // The result is handed straight to the pop, so nothing is renamed on the server; the page
        // has to take the new name from this map.
        m_world->navigator->pop(QVariantMap{{"result", true}, {"notebookName", QStringLiteral("新名字")}});
        QTRY_COMPARE(m_world->server->count(kPage), before + 1);
        QTRY_VERIFY(!view->controller()->loadRunning());

        view->chooseMenu(kAddWordsMenuText);
        QTRY_VERIFY(notetest::findView<WordsAddView>(m_world->top()));
        auto *adding = notetest::findView<WordsAddView>(m_world->top());
        QTRY_VERIFY(adding->nameField());
        QCOMPARE(adding->nameField()->text(), QStringLiteral("新名字"));
        // Popping without a result must leave the new name alone.
        m_world->navigator->pop();

        view->chooseMenu(kBatchRemoveMenuText);
        QTRY_VERIFY(notetest::findView<WordsBatchRemoveView>(m_world->top()));
        QCOMPARE(notetest::findView<WordsBatchRemoveView>(m_world->top())->pageTitle(), QStringLiteral("新名字"));
        // The removal page asks for the same path, so the test waits for the count to rise and not
        // for a fixed number.
        before = m_world->server->count(kPage);
        // Coming back reloads (the page's load runs again, and the list): the title stays.
        m_world->navigator->pop();
        QTRY_VERIFY(m_world->server->count(kPage) > before);
        QTRY_VERIFY(!view->controller()->loadRunning());
        QTRY_VERIFY(!view->controller()->state.loading());
        QCOMPARE(view->controller()->state.title(), QStringLiteral("新名字"));
        // The title on show and the arguments for the next trip are checked separately, since
        // either could fall back to the name the page was opened with.
        QCOMPARE(view->controller()->addWordsArguments().value("notebookName").toString(), QStringLiteral("新名字"));
    }

    // The settings menu is the top layer while open: Escape closes it and leaves the page
    // where it is.
    void escapeClosesTheMenuNotThePage()
    {
        serveWords(3);
        auto *view = openPage();
        QVERIFY(view);
        const int depth = m_world->navigator->depth();
        // Becomes null if the page is destroyed, so the checks below can report that without
        // touching a deleted widget. The window is fetched beforehand for the same reason.
        QPointer<WordsListCustomNotebookView> page(view);
        QWidget *window = view->window();
        QTest::mouseClick(view->settingsIcon(), Qt::LeftButton);
        QTRY_VERIFY(view->menu() && view->menu()->isVisible());
        QPointer<QWidget> menu(view->menu());
        QTest::keyClick(window, Qt::Key_Escape);
        // Waits for either outcome, the page gone or the menu closed, and the next check decides
        // which it was.
        QTRY_VERIFY(!page || !menu || !menu->isVisible());
        QVERIFY2(page && m_world->navigator->depth() == depth, "Escape left the page under the menu");
        QTRY_VERIFY(!menu);
        // The depth is checked once more after a pause, so a pop that trails behind the closing of
        // the menu is caught too.
        QTest::qWait(50);
        QCOMPARE(m_world->navigator->depth(), depth);
        QCOMPARE(notetest::findView<WordsListCustomNotebookView>(m_world->top()), view);
    }

    void menuLeadsToAddWordsAndBatchRemoval()
    {
        m_longWords = true;
        serveWords(3);
        auto *view = openPage();
        QVERIFY(view);
        QTest::mouseClick(view->settingsIcon(), Qt::LeftButton);
        QVERIFY(view->menu());
        m_world->snapshot(QStringLiteral("notebook_word_list_menu_landscape"));
        // Mapped to window coordinates because the card's geometry is compared with it directly;
        // that works while the card's parent starts at the window's top left corner.
        const QRect icon(view->settingsIcon()->mapTo(view->window(), QPoint(0, 0)), view->settingsIcon()->size());
        QWidget *card = view->menu()->findChildren<QWidget *>().first();
        // QRect::bottom() lies inside the icon, so + 1 means that the card begins on the very next
        // pixel, with no gap or overlap.
        QCOMPARE(card->geometry().top(), icon.bottom() + 1);
        // Clear of the window's edge, with the arrow over the icon.
        QVERIFY(card->geometry().right() <= std::min(icon.right(), view->window()->width() - 1 - 12));
        auto *arrow = card->findChild<core::AssetIconView *>();
        QVERIFY(arrow);
        const int arrowMiddle = arrow->mapTo(view->window(), arrow->rect().center()).x();
        QVERIFY(icon.left() <= arrowMiddle && arrowMiddle <= icon.right());
        // A tap beside the card only closes it.
        QTest::mouseClick(view->menu(), Qt::LeftButton, {}, QPoint(5, view->menu()->height() - 5));
        QVERIFY(QTest::qWaitFor([view]() { return !view->menu(); }, 2000));

        // Batch removal: the list reloads whatever happened there. The removal page loads the
        // same words in one long page of its own, which is not the list's reload.
        const auto listLoads = [this]() {
            int loads = 0;
            // The path is tested first, so pageSize is read only from list requests; a body
            // without that field is never looked into.
            for (const auto &request : m_world->server->requests())
                loads += request.path == kPage && request.json()["pageSize"].get<int>() == 16;
            return loads;
        };
        int before = listLoads();
        view->chooseMenu(kBatchRemoveMenuText);
        QVERIFY(QTest::qWaitFor([this]() { return notetest::findView<WordsBatchRemoveView>(m_world->top()); }, 3000));
        auto *removal = notetest::findView<WordsBatchRemoveView>(m_world->top());
        QCOMPARE(removal->pageTitle(), testsupport::kLongChineseTitle);
        // Opening the removal page must not reload the list; the one reload comes with the return.
        QCOMPARE(listLoads(), before);
        m_world->navigator->pop();
        QVERIFY(QTest::qWaitFor([&]() { return listLoads() == before + 1; }, 3000));
        // A load still running when the page comes back is started again; let this one end.
        QVERIFY(QTest::qWaitFor([view]() { return !view->controller()->loadRunning(); }, 5000));

        // Adding words: back without a result changes nothing; a result reloads with the new title.
        view->chooseMenu(kAddWordsMenuText);
        QVERIFY(QTest::qWaitFor([this]() { return notetest::findView<WordsAddView>(m_world->top()) != nullptr; }, 3000));
        // Taken with the add-words page open, so it covers whatever was loaded on the way there.
        before = listLoads();
        m_world->navigator->pop();
        // That no request comes cannot be waited for, so the test gives one 200 ms to appear.
        QTest::qWait(200);
        QCOMPARE(listLoads(), before);
        view->chooseMenu(kAddWordsMenuText);
        QVERIFY(QTest::qWaitFor([this]() { return notetest::findView<WordsAddView>(m_world->top()) != nullptr; }, 3000));
        m_world->navigator->pop(QVariantMap{{"result", true}, {"notebookName", QStringLiteral("新名字")}});
        QVERIFY(QTest::qWaitFor([&]() { return listLoads() == before + 1; }, 3000));
        QCOMPARE(view->controller()->state.title(), QStringLiteral("新名字"));
        // Study takes its title from the page's present state, so the new name must reach it
        // without the page being opened again.
        view->startStudy();
        QVERIFY(QTest::qWaitFor([this]() { return m_studies.size() == 1; }, 2000));
        QCOMPARE(m_studies.front().first, QStringLiteral("新名字"));
    }
};

// The .moc file is included after this because the Q_OBJECT class is declared in a .cpp file,
// where its generated code can be compiled in no other place.
QTEST_MAIN(WordListTest)
#include "tst_word_list.moc"
