// The default new-word book against the loopback server: paging on 16 (40 words as 16/16/8, 16
// words then an empty page), date groups in first-seen order, a swipe removal reloading page 1
// with "删除成功", a reload superseding a load-more in flight, "批量删除" opening type 2 and
// reloading, where "开始学习" starts, and the cover modes.
#include "BookshelfTestSupport.h"

#include "common/route/RoutePages.h"
#include "core/base/RefreshController.h"
#include "page/bookshelf/BookShelfWordWidget.h"
#include "page/word/note_common/WordListParts.h"
#include "page/word/word_detail/bean/WordDetailParam.h"
#include "page/word/words_batch_remove/WordsBatchRemoveView.h"
#include "widget/list_row/LazyRowList.h"

using namespace bookshelf;
using shelftest::FakeReply;
using shelftest::Json;

namespace {

// Opening, load-more and reload all post here, and so does the batch-removal page, so every count
// taken on this path includes them all.
const QString kPage = QStringLiteral("/user-new-word/userNewWordPageList");
const QString kCancel = QStringLiteral("/user-new-word/cancelNewWord");

// A word without a date leaves the showDateStr key out altogether instead of sending null.
// dateGroupsKeepFirstSeenOrder uses this to get a group under an empty key.
Json newWord(int id, const std::optional<QString> &date = QStringLiteral("2024-06-03"))
{
    Json word{{"wordsBasicId", id},
              {"wordName", QStringLiteral("word%1").arg(id).toStdString()},
              {"wordSymbolEn", "wɜːd"},
              {"wordTranslate", "n. 单词"},
              {"wordVoiceEn", QStringLiteral("https://voice.test/w%1.mp3").arg(id).toStdString()}};
    if (date)
        word["showDateStr"] = date->toStdString();
    return word;
}

// Page `pageNo` of a book of `total` words (ids from 1).
FakeReply pageOf(int total, int pageNo)
{
    // It starts as an explicit array because a default Json is null: a page past the end must go
    // out as [] and not as null.
    Json list = Json::array();
    // Page 3 of 40 words runs from 33 to min(40, 48), which gives 8 words. Page 2 of 16 would
    // start at 17 with an upper bound of 16, so its list is empty.
    for (int id = (pageNo - 1) * 16 + 1; id <= std::min(total, pageNo * 16); ++id)
        list.push_back(newWord(id));
    return FakeReply::envelope(Json{{"allWordNum", total}, {"wordList", list}});
}

} // namespace

// Each test sets up the server's answers first and then opens the page, which requests page 1 by
// itself. From there it drives the page through its public calls and checks both sides: the
// requests the server counted, and the words, page number and rows the page shows. Replies that
// are enqueued are used up one per request, in order, while a routed reply keeps answering. A new
// reply must therefore be in place before the call that triggers its request.
class NewWordBookTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<shelftest::World> m_world;
    // The page is handed to the navigator and not owned here. The guarded pointer turns null when
    // the page is destroyed, so it cannot dangle between tests.
    QPointer<BookShelfWordWidget> m_page;
    // Ids of the words that word study was opened with, written by the opener that init()
    // installs.
    QList<qint64> m_studies;

    int count(const QString &path) const { return m_world->server->count(path); }
    int lastPageNo() const { return m_world->server->last(kPage).json()["pageNo"].get<int>(); }
    // Returns before the first answer has arrived, so callers wait for lastPage() or a word count
    // before checking anything.
    BookShelfWordWidget *openPage()
    {
        m_page = qobject_cast<BookShelfWordWidget *>(core::RoutePages::create(QStringLiteral("BookShelfWordWidget")));
        if (!m_page) // the route table of the test world does not run the application's start-up
            m_page = new BookShelfWordWidget;
        core::RouteUtils::push(m_world->top(), m_page);
        return m_page;
    }

private slots:
    void init()
    {
        m_world = std::make_unique<shelftest::World>();
        // Logging in comes before any page is opened, so the first page is requested as soon as
        // the page is pushed.
        m_world->logIn();
        m_studies.clear();
        // The opener is static and shared by all pages of this class. Replacing it keeps the real
        // word study from opening and records which word it would have started at.
        BookShelfWordWidget::setWordStudyOpener(
            [this](QWidget *, const wordstudy::WordDetailParam &param) -> core::Future<QVariant> {
                // Only the new-word book's own kind of word study, under its title, counts.
                if (param.title == kNewWordBookTitle && param.detailType == wordstudy::DetailType::oneWordDetail
                    && param.oneWordDetailParams)
                    m_studies << param.oneWordDetailParams->wordsBasicId;
                // The future is already resolved, so for the page word study closes at once. That
                // sets off the reload that startWord() waits for.
                return core::Future<QVariant>::resolved(QVariant());
            });
    }
    void cleanup()
    {
        // The static opener outlives the test and its lambda holds this, so it is cleared before
        // the world is taken down.
        BookShelfWordWidget::setWordStudyOpener({});
        m_world.reset();
    }

    // A page of fewer than 16 words ends the book. Sixteen words fill the first page exactly, so
    // only an empty second page can show the end; with no words the first page already does.
    void pagingEndsOnAShortOrEmptyPage_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("pagesToEnd");
        QTest::newRow("40 words: 16, 16, 8") << 40 << 3;
        QTest::newRow("16 words: 16, then empty") << 16 << 2;
        QTest::newRow("no words") << 0 << 1;
    }
    void pagingEndsOnAShortOrEmptyPage()
    {
        QFETCH(int, total);
        QFETCH(int, pagesToEnd);
        for (int page = 1; page <= pagesToEnd; ++page)
            m_world->server->enqueue(kPage, pageOf(total, page));
        openPage();
        // Opening alone makes exactly one request; later pages are loaded only on demand.
        QTRY_COMPARE(count(kPage), 1);
        QTRY_VERIFY(m_page->lastPage().has_value());
        for (int page = 2; page <= pagesToEnd; ++page) {
            // The end must not be announced before the last page is in. With no words pagesToEnd
            // is 1 and this loop never runs.
            QVERIFY(!m_page->refreshController()->noMoreData());
            (void)m_page->loadMore();
            // The page number moves only once the answer has been taken in, so waiting for it also
            // makes the next step of the loop safe to start.
            QTRY_COMPARE(m_page->pageNo(), page);
            QCOMPARE(lastPageNo(), page);
        }
        QVERIFY(m_page->refreshController()->noMoreData());
        QCOMPARE(m_page->wordCount(), total);
        QCOMPARE(m_page->header()->countLine(), QStringLiteral("共 %1 个单词").arg(total));
        // isVisibleTo() asks whether the button would show if the page did, so the check does not
        // depend on the window being on screen.
        QCOMPARE(m_page->startButton()->isVisibleTo(m_page), total > 0);
    }

    // Words 1 and 2 open the first group, 3 the second, and 4, which has no date, a third under
    // the empty key. Word 5 carries the first date again and joins that group, so the rows read 1,
    // 2, 5, 3, 4 and not in the order they were sent.
    void dateGroupsKeepFirstSeenOrder()
    {
        Json list = Json::array({newWord(1, QStringLiteral("6月3日")), newWord(2, QStringLiteral("6月3日")),
                                 newWord(3, QStringLiteral("6月1日")), newWord(4, std::nullopt),
                                 newWord(5, QStringLiteral("6月3日"))});
        m_world->server->enqueue(kPage, FakeReply::envelope(Json{{"allWordNum", 5}, {"wordList", list}}));
        openPage();
        QTRY_VERIFY(m_page->lastPage().has_value());
        QCOMPARE(m_page->dateKeys(), QStringList({QStringLiteral("6月3日"), QStringLiteral("6月1日"), QString()}));
        QCOMPARE(m_page->group(QStringLiteral("6月3日")).size(), std::size_t(3));
        QCOMPARE(m_page->group(QString()).front().wordsBasicId.value_or(0), 4);
        // A row per word, in group order, and no date written anywhere in the list.
        auto *area = m_page->listArea();
        QCOMPARE(area->rowCount(), 5);
        QList<qint64> shown;
        for (int i = 0; i < area->rowCount(); ++i) {
            // Rows are built lazily, so each one is brought into view before its widget is read.
            QWidget *entry = area->revealRow(i);
            QVERIFY(entry);
            auto *row = qobject_cast<notebook::WordRowView *>(entry);
            // The entry may be the word row itself or a wrapper around it; both are accepted.
            if (!row)
                row = entry->findChild<notebook::WordRowView *>();
            QVERIFY(row);
            shown << row->data().wordsBasicId.value_or(0);
        }
        QCOMPARE(shown, QList<qint64>({1, 2, 5, 3, 4}));
        // Every date in the test data contains this character and no word or translation does, so
        // finding it in a label would mean a date was drawn.
        for (const QLabel *label : area->findChildren<QLabel *>())
            QVERIFY2(!label->text().contains(QStringLiteral("月")), qPrintable(label->text()));
    }

    // All 400 words arrive in one reply. The day is 1 + id / 40, so ids 1 to 39 fall on day 1, 40
    // to 79 on day 2 and 400 on day 11. Ids and groups rise together, which keeps row i on word i
    // + 1.
    void aLongBookBuildsOnlyTheRowsInView()
    {
        constexpr int kWords = 400;
        Json list = Json::array();
        for (int id = 1; id <= kWords; ++id)
            list.push_back(newWord(id, QStringLiteral("6月%1日").arg(1 + id / 40)));
        m_world->server->route(kPage, FakeReply::envelope(Json{{"allWordNum", kWords}, {"wordList", list}}));
        openPage();
        QTRY_COMPARE(m_page->wordCount(), kWords);
        auto *area = m_page->listArea();
        QCOMPARE(area->rowCount(), kWords);
        // builtRow() only looks up a row and gives null for one that is not built, whereas
        // revealRow() scrolls to it and builds it.
        QTRY_VERIFY(area->builtRow(0));
        // The limit is a loose bound and not an exact count, because the number of built rows
        // depends on the height of the view.
        QVERIFY2(area->list()->builtCount() < 30, qPrintable(QString::number(area->list()->builtCount())));
        // The last word can be reached, and the rows far above it are gone again.
        QWidget *last = area->revealRow(kWords - 1);
        QVERIFY(last);
        QCOMPARE(last->findChild<notebook::WordRowView *>()->data().wordsBasicId.value_or(0), kWords);
        QVERIFY(!area->builtRow(0));
        QVERIFY(area->list()->builtCount() < 30);
        // A mark made down there shows on the rows built later too.
        m_page->tapWord(2);
        // Word 2 sits in row 1, far above the built rows at this moment. Mark and cover mode must
        // therefore be kept outside the row widgets and applied when a row is built.
        m_page->setCoverMode(2);
        area->list()->jumpTo(0);
        auto *second = area->builtRow(1)->findChild<notebook::WordRowView *>();
        QVERIFY(second->isSelectedRow());
        QCOMPARE(second->wordColor(), QColor(Qt::white));
    }

    void swipeRemovalReloadsTheFirstPage()
    {
        for (int page = 1; page <= 3; ++page)
            m_world->server->enqueue(kPage, pageOf(40, page));
        m_world->server->route(kCancel, FakeReply::envelope(true));
        openPage();
        QTRY_VERIFY(m_page->lastPage().has_value());
        (void)m_page->loadMore();
        QTRY_COMPARE(m_page->pageNo(), 2);
        (void)m_page->loadMore();
        QTRY_COMPARE(m_page->pageNo(), 3);

        // The answer for the reload is queued before the removal, since removing the word triggers
        // the request.
        m_world->server->enqueue(kPage, pageOf(39, 1));
        (void)m_page->removeWord(7);
        QVERIFY(m_world->toastShown(kDeleteDoneText));
        QCOMPARE(m_world->server->last(kCancel).json().dump(), Json({{"wordsBasicId", 7}}).dump());
        // Three page loads plus the one reload make four.
        QTRY_COMPARE(count(kPage), 4);
        QCOMPARE(lastPageNo(), 1);
        // The reload replaces the 40 words with the 16 of page 1; it does not add to them.
        QTRY_COMPARE(m_page->wordCount(), 16);
        QCOMPARE(m_page->pageNo(), 1);
        // Loading on from here must ask for page 2, which proves the counter went back with the
        // list. A counter left at 3 would ask for page 4.
        m_world->server->enqueue(kPage, pageOf(39, 2));
        (void)m_page->loadMore();
        QTRY_COMPARE(count(kPage), 5);
        QCOMPARE(lastPageNo(), 2);

        // A refused removal reloads nothing and shows no success.
        m_world->toasts.clear();
        m_world->server->route(kCancel, FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("系统繁忙")));
        (void)m_page->removeWord(8);
        QTRY_COMPARE(count(kCancel), 2);
        // An absent request cannot be polled for, so a fixed wait gives an unwanted reload time to
        // show up.
        QTest::qWait(100);
        QCOMPARE(count(kPage), 5);
        QVERIFY(!m_world->toasts.contains(kDeleteDoneText));
    }

    // Page 2 is held at the server while a reload fetches page 1, and is released only afterwards.
    // Its late answer must be dropped; otherwise the list would grow to 32 words and the counter
    // move to 2.
    void aReloadSupersedesALoadMoreInFlight()
    {
        m_world->server->enqueue(kPage, pageOf(40, 1));
        openPage();
        QTRY_VERIFY(m_page->lastPage().has_value());
        m_world->server->enqueue(kPage, pageOf(40, 2).held());
        (void)m_page->loadMore();
        QTRY_COMPARE(m_world->server->heldCount(), 1);
        // The counter waits for the page itself.
        QCOMPARE(m_page->pageNo(), 1);

        m_world->server->enqueue(kPage, pageOf(40, 1));
        (void)m_page->reloadFromFirstPage();
        QTRY_COMPARE(m_page->wordCount(), 16);
        QVERIFY(m_world->server->release());
        QTest::qWait(150);
        QCOMPARE(m_page->wordCount(), 16);
        QCOMPARE(m_page->pageNo(), 1);

        // A failed load-more keeps the counter and tells the footer.
        m_world->server->enqueue(kPage, FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("系统繁忙")));
        // Puts the controller into its loading phase first. If it were idle already, the wait for
        // idle below could pass before the failed answer arrived.
        m_page->refreshController()->beginLoad();
        (void)m_page->loadMore();
        QTRY_VERIFY(m_page->refreshController()->phase() == core::RefreshController::Phase::idle);
        QCOMPARE(m_page->pageNo(), 1);
        QCOMPARE(m_page->wordCount(), 16);
    }

    void batchRemovalOpensTheDefaultBookThenReloads()
    {
        m_world->server->route(kPage, pageOf(3, 1));
        openPage();
        QTRY_VERIFY(m_page->lastPage().has_value());
        // Later counts are taken relative to this one: one more for the removal page's own read,
        // two more once the book has reloaded.
        const int before = count(kPage);
        (void)m_page->openBatchRemove();
        QTRY_VERIFY(notetest::findView<notebook::WordsBatchRemoveView>(m_world->top()));
        const QVariantMap arguments = m_world->navigator->topRoute()->settings().arguments.toMap();
        QCOMPARE(arguments.value("notebookId").toInt(), 0);
        QCOMPARE(arguments.value("type").toInt(), 2);
        QCOMPARE(arguments.value("title").toString(), QStringLiteral("默认生词本"));
        // The removal page reads the book itself (one large page) before the learner leaves.
        QTRY_COMPARE(count(kPage), before + 1);
        // Both pages read the same path, so the page size tells whose request this was: 300 for
        // the removal page, 16 for the book.
        QCOMPARE(m_world->server->last(kPage).json()["pageSize"].get<int>(), 300);
        // Leaving the removal page is what sets off the reload, whether or not a word was removed.
        m_world->navigator->pop();
        QTRY_COMPARE(count(kPage), before + 2);
        QCOMPARE(m_world->server->last(kPage).json().dump(), Json({{"pageNo", 1}, {"pageSize", 16}}).dump());
    }

    // The book has 32 words: page 1 holds 1 to 16, page 2 holds 17 to 32 and page 3 is empty. A
    // marked word wins, then the first word of the page loaded last, and if that page is empty the
    // first word of the list.
    void startWord_data()
    {
        QTest::addColumn<int>("pages");   // pages loaded (the last may be empty)
        QTest::addColumn<qint64>("tap");  // word tapped first (0: none)
        QTest::addColumn<qint64>("start");
        QTest::newRow("nothing marked: first word of the last page") << 2 << qint64(0) << qint64(17);
        QTest::newRow("marked word") << 2 << qint64(5) << qint64(5);
        QTest::newRow("last page empty: first word shown") << 3 << qint64(0) << qint64(1);
    }
    void startWord()
    {
        QFETCH(int, pages);
        QFETCH(qint64, tap);
        QFETCH(qint64, start);
        for (int page = 1; page <= pages; ++page)
            m_world->server->enqueue(kPage, pageOf(32, page));
        openPage();
        QTRY_VERIFY(m_page->lastPage().has_value());
        for (int page = 2; page <= pages; ++page) {
            (void)m_page->loadMore();
            QTRY_COMPARE(m_page->pageNo(), page);
        }
        if (tap)
            m_page->tapWord(tap);
        // The queued pages are used up by now, so this reply serves the reload after word study.
        m_world->server->route(kPage, pageOf(32, 1));
        const int before = count(kPage);
        m_page->startStudy();
        // Compared without waiting: the opener has to be called within startStudy() itself.
        QCOMPARE(m_studies, QList<qint64>{start});
        // Word study closed: the list reloads from page 1; the mark stays.
        QTRY_COMPARE(count(kPage), before + 1);
        QCOMPARE(lastPageNo(), 1);
        // The marked id is -1 while no word is marked.
        QCOMPARE(m_page->markedWordId(), tap ? tap : qint64(-1));
    }

    // A logged-in learner with an empty book is told so by a toast. After logout the same call
    // must give neither that toast nor a word study.
    void startWithoutWordsOrLogin()
    {
        m_world->server->route(kPage, pageOf(0, 1));
        openPage();
        QTRY_VERIFY(m_page->lastPage().has_value());
        m_page->startStudy();
        QVERIFY(m_world->toastShown(kNewWordBookEmptyText));
        m_world->logOut();
        m_world->toasts.clear();
        m_page->startStudy();
        QTest::qWait(50);
        QVERIFY(!m_world->toasts.contains(kNewWordBookEmptyText));
        QVERIFY(m_studies.isEmpty());
    }

    void coverModesHideOneSide()
    {
        m_world->server->route(kPage, pageOf(3, 1));
        openPage();
        QTRY_VERIFY(m_page->lastPage().has_value());
        m_page->tapWord(2);
        // Rows are looked up afresh on each call, because revealing or repainting the list may
        // replace row widgets and old pointers could dangle.
        auto rowsOf = [this]() {
            QList<notebook::WordRowView *> rows;
            for (int i = 0; i < m_page->listArea()->rowCount(); ++i)
                rows << m_page->listArea()->revealRow(i)->findChild<notebook::WordRowView *>();
            return rows;
        };
        // The colours are taken from word 1 while word 2 is the marked one, so the mark cannot
        // influence the comparison. Mode 1 then changes only the translation's colour and mode 2
        // only the word's.
        const QColor word = rowsOf().first()->wordColor();
        const QColor meaning = rowsOf().first()->translationColor();
        m_page->setCoverMode(1);
        // The current mode stands out as a white pill with blue text.
        QWidget *current = m_page->header()->options().at(1);
        // The option needs a real size before it is grabbed; an image of zero width has no pixel
        // to read.
        QTRY_VERIFY(current->isVisible() && current->width() > 0);
        // Sampled at mid-width three pixels below the top edge, to hit the pill's ground above the
        // text.
        const QColor ground = current->grab().toImage().pixelColor(current->width() / 2, 3);
        QVERIFY2(ground.red() > 245 && ground.green() > 245 && ground.blue() > 245, qPrintable(ground.name()));
        QCOMPARE(current->palette().color(QPalette::WindowText), QColor(0x1B, 0x88, 0xEE));
        QVERIFY(m_page->header()->options().at(0)->palette().color(QPalette::WindowText) != QColor(0x1B, 0x88, 0xEE));
        QCOMPARE(rowsOf().first()->wordColor(), word);
        QVERIFY(rowsOf().first()->translationColor() != meaning);
        m_page->setCoverMode(2);
        QVERIFY(rowsOf().first()->wordColor() != word);
        QCOMPARE(rowsOf().first()->translationColor(), meaning);
        // The mark survives the mode change.
        QCOMPARE(m_page->markedWordId(), 2);
        QVERIFY(rowsOf().at(1)->isSelectedRow());
    }

    void snapshots_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("landscape") << shelftest::kLandscape;
        QTest::newRow("portrait") << shelftest::kPortrait;
    }
    void snapshots()
    {
        QFETCH(QSize, size);
        m_world->resize(size);
        Json list = Json::array();
        // Words 1 to 3 and 4 to 6 form two date groups, and the first word gets a long name and
        // translation so that the pictures show how a row copes with them.
        for (int id = 1; id <= 6; ++id)
            list.push_back(newWord(id, id < 4 ? QStringLiteral("6月3日") : QStringLiteral("6月1日")));
        list[0]["wordName"] = "internationalization";
        list[0]["wordTranslate"] = "n. 国际化；国际化进程中的各种标准与本地化适配工作";
        m_world->server->route(kPage, FakeReply::envelope(Json{{"allWordNum", 6}, {"wordList", list}}));
        openPage();
        QTRY_VERIFY(m_page->lastPage().has_value());
        m_page->tapWord(2);
        const QString layout = size.width() > size.height() ? QStringLiteral("landscape") : QStringLiteral("portrait");
        m_world->snapshot(QStringLiteral("bookshelf_new_word_book_%1").arg(layout));
        m_page->setCoverMode(2);
        m_world->snapshot(QStringLiteral("bookshelf_new_word_book_cover_english_%1").arg(layout));
    }
};

QTEST_MAIN(NewWordBookTest)
#include "tst_new_word_book.moc"
