/*
 * Drives the batch-removal page against a fake server that keeps a notebook as a list of word ids.
 * serveNotebook() fills m_ids and answers list requests from it, and a removal request takes ids
 * out, so a list asked for afterwards is shorter. openPage() opens the route and waits for the
 * first load; the tests then click or call the controller and compare rows, marks, the count label
 * and the recorded requests. Each test and data row gets a new World, while the test object itself
 * lives on between them.
 */
#include "NotebookTestSupport.h"

#include "page/word/words_batch_remove/WordsBatchRemoveRoute.h"
#include "widget/AssetIconView.h"
#include "widget/list_row/LazyRowList.h"

#include <QLabel>
#include <QScrollBar>

using namespace notebook;
using notetest::FakeReply;
using notetest::Json;

namespace {

const QString kOwnList = QStringLiteral("/userSelfBook/getSelfBookWordsList");
const QString kDefaultList = QStringLiteral("/user-new-word/userNewWordPageList");
const QString kRemove = QStringLiteral("/userSelfBook/removeBatchSelfBookWords");

// Gives the last part of the asset path of the row's icon, such as multi_select.svg. A null row or
// a row without an icon gives an empty string, so a comparison fails instead of crashing.
QString markOf(QWidget *row)
{
    auto *mark = row ? row->findChild<core::AssetIconView *>() : nullptr;
    return mark ? mark->assetPath().section(QLatin1Char('/'), -1) : QString();
}

} // namespace

class BatchRemoveTest : public QObject {
    Q_OBJECT

private:
    // Built by init() and dropped by cleanup(), so a view or row pointer taken from it holds for
    // one test run only.
    std::unique_ptr<notetest::World> m_world;
    // The notebook on the fake server: word ids in order; removals take them out.
    std::vector<int> m_ids;
    // Read when a removal request arrives, so a test may set it after serveNotebook().
    bool m_failRemoval = false;
    // The first rows carry the longest words and meanings (for the screenshots).
    bool m_longWords = false;

    // Replaces the stored ids with 1 to count and installs the handler, which looks up m_ids and
    // the flags at each request and so reflects earlier removals.
    void serveNotebook(int count)
    {
        m_ids.clear();
        for (int i = 1; i <= count; ++i)
            m_ids.push_back(i);
        m_world->server->setHandler([this](const testsupport::RecordedRequest &request) -> FakeReply {
            if (request.path == kOwnList || request.path == kDefaultList) {
                // The page number is ignored: the answer is the first pageSize ids still left.
                // With 350 ids and a size of 300 that is 1 to 300, and 301 to 350 once those are
                // removed.
                const int size = request.json().value("pageSize", 16);
                Json list = Json::array();
                for (size_t i = 0; i < m_ids.size() && int(i) < size; ++i)
                    list.push_back(request.path == kOwnList
                                       ? notetest::word(m_ids[i], QStringLiteral("w%1").arg(m_ids[i]))
                                       : Json{{"wordsBasicId", m_ids[i]}, {"wordName", "w"}, {"wordTranslate", "义"}});
                // Only rows of the own list have wordTranslateList, the field withLongWords()
                // fills.
                if (m_longWords && request.path == kOwnList)
                    list = notetest::withLongWords(list);
                // The two lists use different field names. The total counts all ids left, not the
                // rows sent: 350 beside a page of 300.
                return FakeReply::envelope(request.path == kOwnList ? Json{{"wordsNum", m_ids.size()}, {"wordsListData", list}}
                                                                    : Json{{"allWordNum", m_ids.size()}, {"wordList", list}});
            }
            if (request.path == kRemove) {
                // Answers before m_ids is touched, so a refused removal leaves the notebook whole.
                if (m_failRemoval)
                    return FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("删除失败"));
                const Json body = request.json();
                for (const auto &id : body["idList"])
                    std::erase(m_ids, id.get<int>());
                return FakeReply::envelope(Json("ok"));
            }
            return FakeReply::withStatus(404);
        });
    }

    // Returns null if the page does not appear in time, so callers check the pointer first.
    WordsBatchRemoveView *openPage(const QVariantMap &arguments)
    {
        auto *view = m_world->open<WordsBatchRemoveView>(WordsBatchRemoveRoute::kName, arguments);
        // A visible page may still be loading, hence this second wait. Its result is dropped:
        // after 3 seconds the page is returned as it is, and the caller's own checks decide.
        if (view)
            (void)QTest::qWaitFor([view]() { return view->controller()->loadState() == core::LoadState::success && !view->controller()->loading()(); }, 3000);
        QTest::qWait(30);
        return view;
    }

    // Type 1 leads to the own list, type 2 to the default book. The id is text here, yet the
    // request must carry the number 12.
    static QVariantMap own(const QString &id = QStringLiteral("12"), const QString &title = QStringLiteral("旅行"))
    {
        return {{"notebookId", id}, {"type", 1}, {"title", title}};
    }

private slots:
    // QTest calls this before each test and each data row. The flags are reset because one test
    // object serves them all.
    void init()
    {
        m_world = std::make_unique<notetest::World>();
        m_failRemoval = false;
        m_longWords = false;
    }
    // Runs ~World, which pops the open pages while the fake server still exists.
    void cleanup() { m_world.reset(); }

    void bothKindsAskAndRemoveTheirWay_data()
    {
        QTest::addColumn<QVariantMap>("arguments");
        QTest::addColumn<QString>("listPath");
        QTest::addColumn<Json>("listBody");
        QTest::addColumn<int>("bookId");
        // The list request names an own notebook by bookId. The default book has its own path and
        // sends no id there, but its removal still carries bookId 0.
        QTest::newRow("own notebook") << own() << kOwnList << Json{{"bookId", 12}, {"pageNo", 1}, {"pageSize", 300}} << 12;
        QTest::newRow("default new-word book") << QVariantMap{{"notebookId", 0}, {"type", 2}, {"title", QStringLiteral("默认生词本")}}
                                               << kDefaultList << Json{{"pageNo", 1}, {"pageSize", 300}} << 0;
    }

    void bothKindsAskAndRemoveTheirWay()
    {
        QFETCH(QVariantMap, arguments);
        QFETCH(QString, listPath);
        QFETCH(Json, listBody);
        QFETCH(int, bookId);
        serveNotebook(3);
        auto *view = openPage(arguments);
        QVERIFY(view);
        QCOMPARE(view->pageTitle(), arguments.value("title").toString());
        // Json keeps insertion order, so comparing dumps checks the order of the keys as well as
        // their values.
        QCOMPARE(m_world->server->last(listPath).json().dump(), listBody.dump());
        QCOMPARE(view->rowCount(), 3);
        // Row 2 (id 3) is clicked before row 0 (id 1); the request must list the ids in the order
        // of the clicks, 3 then 1.
        QTest::mouseClick(view->builtRow(2), Qt::LeftButton);
        QTest::mouseClick(view->builtRow(0), Qt::LeftButton);
        QCOMPARE(view->countLabel()->text(), QStringLiteral("已选 2 词"));
        QTest::mouseClick(view->removeButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&]() { return m_world->server->count(kRemove) == 1; }, 3000));
        QCOMPARE(m_world->server->last(kRemove).json().dump(), Json({{"bookId", bookId}, {"idList", {3, 1}}}).dump());
        QVERIFY(QTest::qWaitFor([view]() { return view->rowCount() == 1; }, 3000));
        QCOMPARE(view->countLabel()->text(), QStringLiteral("已选 0 词"));
        QVERIFY(QTest::qWaitFor([]() { return !core::LoadingManager::isShowing(); }, 2000));
    }

    void aLongNotebookIsTakenInPagesOf300()
    {
        serveNotebook(350);
        auto *view = openPage(own());
        QVERIFY(view);
        QCOMPARE(view->rowCount(), 300);
        QTest::mouseClick(view->selectAllButton(), Qt::LeftButton);
        QCOMPARE(view->countLabel()->text(), QStringLiteral("已选 300 词"));
        view->controller()->deleteSelectedWords(view);
        // Ids 301 to 350 were not in the first answer, so these 50 rows can only come from another
        // list request after the removal.
        QVERIFY(QTest::qWaitFor([view]() { return view->rowCount() == 50; }, 20000));
        QVERIFY(view->controller()->words()().front().wordsBasicId == 301);
    }

    // A full page builds only the rows near the viewport; selecting all marks the built rows in
    // place, and rows built later, further down, come with their mark.
    void aLongListBuildsOnlyWhatIsNearAndMarksInPlace()
    {
        serveNotebook(300);
        auto *view = openPage(own());
        QVERIFY(view);
        QCOMPARE(view->rowCount(), 300);
        QVERIFY(view->builtRowCount() > 0);
        // The exact number depends on window and row height; the limit only has to lie far below
        // 300.
        QVERIFY2(view->builtRowCount() < 40, qPrintable(QString::number(view->builtRowCount())));
        QWidget *first = view->builtRow(0);
        QVERIFY(first);
        QCOMPARE(markOf(first), QStringLiteral("multi_unselect.svg"));
        QTest::mouseClick(view->selectAllButton(), Qt::LeftButton);
        // The same widget must still stand for row 0, which shows that selecting all did not
        // rebuild the rows.
        QCOMPARE(view->builtRow(0), first);
        QCOMPARE(markOf(first), QStringLiteral("multi_select.svg"));
        QTest::mouseClick(first, Qt::LeftButton);
        QCOMPARE(markOf(first), QStringLiteral("multi_unselect.svg"));
        QCOMPARE(view->countLabel()->text(), QStringLiteral("已选 299 词"));

        auto *list = view->findChild<browse::LazyRowList *>(QStringLiteral("batchRemoveList"));
        QVERIFY(list);
        // Row 299 is built only after the jump, so its mark has to come from the stored selection,
        // not from the earlier repainting.
        list->jumpTo(list->maxOffset());
        QTRY_VERIFY(view->builtRow(299) != nullptr);
        QCOMPARE(markOf(view->builtRow(299)), QStringLiteral("multi_select.svg"));
        // Rows left far behind are given up, so `first` must not be used from here on.
        QVERIFY(!view->builtRow(0));
    }

    // The list places rows at heights counted from their texts before they are built: a built
    // row's own layout must ask for exactly that height, or cards would overlap or leave gaps.
    // The lower row's height must not depend on the row counted before it.
    void rowsTakeTheHeightTheirLayoutAsks_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("translations");
        // Belongs to the first word; `translations` belongs to the second, the lower row.
        QTest::addColumn<QStringList>("upperTranslations");
        const QStringList longMeaning{QStringLiteral("n. 国际化；使国际化的过程；在多种语言与地区之间通用的设计与实现方式"),
                                      QStringLiteral("v. 使国际化；把某物放到国际共管之下；在世界范围内推广使用"),
                                      QStringLiteral("adj. 国际的；跨越国界的")};
        const QStringList oneLine{QStringLiteral("n. 书")};
        // Six cases in each of two sizes make twelve rows.
        for (const QSize &size : {notetest::kLandscape, notetest::kPortrait}) {
            const char *layout = size.width() > size.height() ? "landscape" : "portrait";
            QTest::addRow("%s, one line", layout) << size << QStringLiteral("book") << oneLine << oneLine;
            QTest::addRow("%s, Latin meaning", layout) << size << QStringLiteral("book") << QStringList{QStringLiteral("n. book")}
                                                      << QStringList{QStringLiteral("n. book")};
            QTest::addRow("%s, no meaning", layout) << size << QStringLiteral("book") << QStringList{} << QStringList{};
            // A height carried over from the upper row would be too tall here, since only that one
            // has a meaning.
            QTest::addRow("%s, no meaning under a meaning", layout) << size << QStringLiteral("book") << QStringList{} << oneLine;
            QTest::addRow("%s, no name", layout) << size << QString() << oneLine << oneLine;
            QTest::addRow("%s, cut after three lines", layout) << size << QStringLiteral("internationalization") << longMeaning
                                                              << longMeaning;
        }
    }

    void rowsTakeTheHeightTheirLayoutAsks()
    {
        QFETCH(QSize, size);
        QFETCH(QString, name);
        QFETCH(QStringList, translations);
        QFETCH(QStringList, upperTranslations);
        // Done before the page opens, so its rows are measured and built at this size.
        m_world->resize(size);
        // Takes the place of serveNotebook(): whatever is asked, the answer is the same two words,
        // the upper one first.
        m_world->server->setHandler([&](const testsupport::RecordedRequest &) -> FakeReply {
            return FakeReply::envelope(Json{{"wordsNum", 2}, {"wordsListData", {notetest::word(1, name, upperTranslations),
                                                                                 notetest::word(2, name, translations)}}});
        });
        auto *view = openPage(own());
        QVERIFY(view);
        QTRY_VERIFY(view->builtRow(0) && view->builtRow(1));
        for (int row = 0; row < 2; ++row) {
            QWidget *card = view->builtRow(row);
            // A card with wrapping text needs a height that depends on its width; otherwise the
            // size hint says it.
            const int asked = card->hasHeightForWidth() ? card->heightForWidth(card->width()) : card->sizeHint().height();
            QCOMPARE(card->height(), asked);
        }
        QWidget *upper = view->builtRow(0);
        QWidget *lower = view->builtRow(1);
        // Both points are mapped into the view. An upper card at y 0 with height 60 ends on pixel
        // row 59, so the lower one must start at 60 or further down.
        QVERIFY(lower->mapTo(view, QPoint(0, 0)).y() > upper->mapTo(view, QPoint(0, upper->height() - 1)).y());
    }

    void selectAllTogglesAndARowTogglesBack()
    {
        serveNotebook(3);
        auto *view = openPage(own());
        QVERIFY(view);
        auto *c = view->controller();
        c->toggleSelection(2);
        // With one word of three selected this adds the rest instead of clearing, and the ids come
        // in list order, not with 2 in front. The next call finds everything selected and clears
        // it.
        c->selectAll();
        QVERIFY(c->selectedIds()() == std::vector<qint64>({1, 2, 3}));
        c->selectAll();
        QVERIFY(c->selectedIds()().empty());
        c->toggleSelection(2);
        c->toggleSelection(2);
        QVERIFY(c->selectedIds()().empty());
    }

    void removingTheLastWordsClosesThePage()
    {
        serveNotebook(2);
        auto *view = openPage(own());
        QVERIFY(view);
        QTest::mouseClick(view->selectAllButton(), Qt::LeftButton);
        QTest::mouseClick(view->removeButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&]() { return !notetest::findView<WordsBatchRemoveView>(m_world->top()); }, 3000));
        // open() kept the future returned by pushNamed(). Closing the page must settle it, or code
        // waiting for the page's result would never go on.
        QVERIFY(testsupport::waitForSettled(m_world->lastResult));
    }

    void aRefusedRemovalKeepsSelectionAndList()
    {
        serveNotebook(3);
        m_failRemoval = true;
        auto *view = openPage(own());
        QVERIFY(view);
        QTest::mouseClick(view->builtRow(1), Qt::LeftButton);
        QTest::mouseClick(view->removeButton(), Qt::LeftButton);
        QVERIFY(m_world->toastShown(QStringLiteral("删除失败")));
        // The toast comes with the answer; the removal settles (and takes its loading layer
        // down) in a step after it.
        QTRY_VERIFY(!core::LoadingManager::isShowing());
        // The selection is kept for another try, and no row is taken out when the server refuses.
        QVERIFY(view->controller()->selectedIds()() == std::vector<qint64>{2});
        QCOMPARE(view->rowCount(), 3);
    }

    void nothingToWorkOnShowsNoWords_data()
    {
        QTest::addColumn<QVariantMap>("arguments");
        // "x1" gives no book id and 5 is neither of the types 1 and 2. Like an empty notebook,
        // both must end in the success state with the empty view, not in an error.
        QTest::newRow("id not a number") << own(QStringLiteral("x1"));
        QTest::newRow("unknown type") << QVariantMap{{"notebookId", "3"}, {"type", 5}};
        QTest::newRow("empty notebook") << own();
    }

    void nothingToWorkOnShowsNoWords()
    {
        QFETCH(QVariantMap, arguments);
        serveNotebook(0);
        auto *view = openPage(arguments);
        QVERIFY(view);
        QVERIFY(view->showsEmpty());
        QCOMPARE(view->controller()->loadState(), core::LoadState::success);
    }

    void translationsAreTrimmedAndJoined_data()
    {
        QTest::addColumn<Json>("translations");
        QTest::addColumn<QString>("shown");
        // Each meaning is trimmed before the joining, so the separator is the only space between
        // them.
        QTest::newRow("two") << Json::array({" n. 书 ", "v. 预订"}) << "n. 书; v. 预订";
        // A null list counts as no meanings and gives an empty string.
        QTest::newRow("none") << Json(nullptr) << "";
    }

    void translationsAreTrimmedAndJoined()
    {
        QFETCH(Json, translations);
        QFETCH(QString, shown);
        Json item = notetest::word(1, "book");
        item["wordTranslateList"] = translations;
        QCOMPARE(WordsBatchRemoveController::translations(WordListItem::fromJson(item)), shown);
    }

    void snapshots_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("landscape") << notetest::kLandscape;
        QTest::newRow("portrait") << notetest::kPortrait;
    }

    void snapshots()
    {
        QFETCH(QSize, size);
        m_world->resize(size);
        // Gives the first three of the eight rows the long texts; their ids stay the same.
        m_longWords = true;
        serveNotebook(8);
        auto *view = openPage(own(QStringLiteral("12"), testsupport::kLongChineseTitle));
        QVERIFY(view);
        // 2 falls among the long rows and 5 among the short ones, so the picture shows a selected
        // row of each kind.
        view->controller()->toggleSelection(2);
        view->controller()->toggleSelection(5);
        m_world->snapshot(QStringLiteral("notebook_batch_remove_") + (size.width() > size.height() ? "landscape" : "portrait"));
    }
};

// The pages are widgets and need the QApplication this macro creates.
QTEST_MAIN(BatchRemoveTest)
#include "tst_batch_remove.moc"
