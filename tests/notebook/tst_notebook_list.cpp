/*
 * Exercises the page that lists the notebooks, together with its controller and dialogs, against a
 * fake server. openList() routes the list answer, opens the page through the navigator and waits
 * for the default notebook's card. Tests then call the controller or click a card, and compare the
 * names and counts read off the cards with the requests the server received. Whether a change
 * reloads the list is told by the difference in count(kList), because opening the page has already
 * asked for it. Dialogs and pushed pages are looked up from the world's top widget.
 */
#include "NotebookTestSupport.h"

#include "page/word/note_common/NoteWidgets.h"
#include "page/word/words_list_custom_notebook/WordsListCustomNotebookRoute.h"
#include "page/word/words_note_list/NoteDialogs.h"
#include "page/word/words_note_list/WordsNoteListRoute.h"
#include "widget/AssetIconView.h"
#include "widget/CustomNetworkImage.h"

#include <QLabel>
#include <QLineEdit>

using namespace notebook;
using notetest::Json;
using notetest::FakeReply;

namespace {

const QString kList = QStringLiteral("/userSelfBook/selfBookList");

// Tells an absent list from an empty one: a null books value leaves dataList out, while an empty
// array is sent as it is. listAnswer(nullptr, std::nullopt) gives {}, and
// listAnswer(Json::array(), 2) gives an empty dataList with userNewNum 2.
Json listAnswer(const Json &books, std::optional<int> newWords)
{
    Json data = Json::object();
    if (!books.is_null())
        data["dataList"] = books;
    if (newWords)
        data["userNewNum"] = *newWords;
    return data;
}

// Reads the full text and not the shortened one on screen, so long names compare whole. Each card
// must have a child named notebookName, as the label is used without a check; the order is that of
// the grid's cards.
QStringList names(CardGrid *grid)
{
    QStringList result;
    for (QWidget *card : grid->cards())
        result << card->findChild<core::ElidedLabel *>(QStringLiteral("notebookName"))->fullText();
    return result;
}

QStringList counts(CardGrid *grid)
{
    QStringList result;
    for (QWidget *card : grid->cards())
        result << card->findChild<QLabel *>(QStringLiteral("notebookCount"))->text();
    return result;
}

void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

} // namespace

class NotebookListTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<notetest::World> m_world;

    // Returns null when the page does not open, so callers check the pointer before they use it.
    WordsNoteListView *openList(const Json &answer)
    {
        m_world->server->route(kList, FakeReply::envelope(answer));
        auto *view = m_world->open<WordsNoteListView>(WordsNoteListRoute::kName);
        // The default section gets a card even when there are no own notebooks, which makes it a
        // sign of a finished load for empty answers too. The section itself may not be there yet,
        // hence the null test.
        if (view)
            (void)QTest::qWaitFor([view]() { return view->defaultSection() && !view->defaultSection()->cards().isEmpty(); }, 3000);
        return view;
    }

    // Polls for up to two seconds, since a dialog may appear only after the click has been
    // handled. The lambda stores its last find in dialog, so a timeout leaves null for the caller
    // to check.
    template <typename Dialog>
    Dialog *openDialog()
    {
        Dialog *dialog = nullptr;
        (void)QTest::qWaitFor([&]() { return (dialog = m_world->top()->findChild<Dialog *>()) != nullptr; }, 2000);
        return dialog;
    }

private slots:
    void init() { m_world = std::make_unique<notetest::World>(); }
    // Removes the old world first, so that the next init() does not build a second one beside it.
    void cleanup() { m_world.reset(); }

    // The default card must appear whatever the answer holds: a missing userNewNum reads as 0
    // words, and a missing list gives the same empty own section as an empty one.
    void firstLoadShowsBothSections_data()
    {
        QTest::addColumn<Json>("answer");
        QTest::addColumn<QStringList>("own");
        QTest::addColumn<QString>("defaultCount");
        QTest::newRow("two notebooks") << listAnswer(Json::array({notetest::notebook(3, "旅行", 12), notetest::notebook(5, "考试")}), 7)
                                       << QStringList{"旅行", "考试"} << "共7词";
        QTest::newRow("no own notebooks, no count") << listAnswer(nullptr, std::nullopt) << QStringList{} << "共0词";
        QTest::newRow("empty list") << listAnswer(Json::array(), 2) << QStringList{} << "共2词";
    }

    void firstLoadShowsBothSections()
    {
        QFETCH(Json, answer);
        QFETCH(QStringList, own);
        QFETCH(QString, defaultCount);
        auto *view = openList(answer);
        QVERIFY(view);
        QCOMPARE(names(view->defaultSection()), QStringList{kDefaultNotebookName});
        QCOMPARE(counts(view->defaultSection()), QStringList{defaultCount});
        QCOMPARE(names(view->customSection()), own);
        // Own cards carry the edit and delete icons, the default card none.
        QVERIFY(!view->defaultSection()->findChild<QWidget *>(QStringLiteral("editNotebook")));
        // There must be exactly one delete icon for each own card, so with no own notebooks none
        // may be found.
        QCOMPARE(view->customSection()->findChildren<QWidget *>(QStringLiteral("deleteNotebook")).size(), own.size());
        const auto titles = view->findChildren<QLabel *>();
        const bool headingShown = std::any_of(titles.begin(), titles.end(), [](QLabel *l) { return l->text() == kCustomSectionTitle; });
        QVERIFY(headingShown);
        // Id 0 stands for the default notebook, as it does in the list the sheet receives.
        QVERIFY(view->controller()->defaultNotebooks()().front().bookId == 0);
    }

    // Own notebooks' covers scale with the window as the default notebook's does.
    void coversScaleWithTheWindow_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("design size") << QSize(834, 556);
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("portrait 390x844") << QSize(390, 844);
    }
    // The own cover is measured against the default one on the same page and not against fixed
    // numbers, so the check holds at whatever scale the window gives.
    void coversScaleWithTheWindow()
    {
        QFETCH(QSize, window);
        m_world->resize(window);
        auto *view = openList(listAnswer(Json::array({notetest::notebook(3, "旅行", 12)}), 7));
        QVERIFY(view);
        auto *defaultCover = view->defaultSection()->findChild<core::AssetIconView *>();
        auto *ownCover = view->customSection()->findChild<core::CustomNetworkImage *>();
        QVERIFY(defaultCover && ownCover);
        // Reads both sizes anew on each call, so QTRY_VERIFY2 can repeat it until the layout has
        // settled. A difference of one pixel is accepted as rounding.
        const auto sameSize = [&]() {
            return std::abs(ownCover->width() - defaultCover->width()) <= 1 &&
                   std::abs(ownCover->height() - defaultCover->height()) <= 1;
        };
        QTRY_VERIFY2(sameSize(), qPrintable(QStringLiteral("own cover %1x%2, default cover %3x%4")
                                                .arg(ownCover->width()).arg(ownCover->height())
                                                .arg(defaultCover->width()).arg(defaultCover->height())));
    }

    // Opens the page directly because openList() would route a successful answer over the failing
    // one and then wait for a card.
    void loadFailureShowsTheError()
    {
        m_world->server->route(kList, FakeReply::withStatus(500));
        auto *view = m_world->open<WordsNoteListView>(WordsNoteListRoute::kName);
        QVERIFY(view);
        QVERIFY(QTest::qWaitFor([view]() { return view->controller()->loadState() == core::LoadState::error; }, 3000));
        QCOMPARE(view->controller()->errorMessage(), core::kDefaultErrorText);
    }

    // A refresh that succeeded is the whole list: notebooks it no longer names are gone.
    void aRefreshWithoutNotebooksEmptiesTheSection_data()
    {
        QTest::addColumn<Json>("books");
        QTest::newRow("empty list") << Json::array();
        QTest::newRow("no list") << Json();
    }
    // Starts with two notebooks so that there is something to lose; the default count goes from 1
    // to 4 to show that the new answer was taken.
    void aRefreshWithoutNotebooksEmptiesTheSection()
    {
        QFETCH(Json, books);
        auto *view = openList(listAnswer(Json::array({notetest::notebook(1, "旧"), notetest::notebook(2, "也旧")}), 1));
        QVERIFY(view);
        // The extra parentheses are needed: the preprocessor would otherwise split the macro's
        // arguments at the comma inside the braces.
        QCOMPARE(names(view->customSection()), (QStringList{"旧", "也旧"}));
        m_world->server->route(kList, FakeReply::envelope(listAnswer(books, 4)));
        QVERIFY(testsupport::waitForSettled(view->controller()->refreshSelfBookList()));
        // Seeing the new count first proves that the refresh reached the page, so the empty
        // section after it comes from that answer.
        QTRY_COMPARE(counts(view->defaultSection()), QStringList{"共4词"});
        QTRY_COMPARE(names(view->customSection()), QStringList());
    }

    // Two refreshes overlap and the one sent first answers last. The page must keep the newer
    // answer, "最新" with 9 words; "较早" with 5 would mean that the late one had overwritten it.
    void olderRefreshAnsweringLastChangesNothing()
    {
        auto *view = openList(listAnswer(Json::array({notetest::notebook(1, "旧")}), 1));
        QVERIFY(view);
        // Queued replies are handed out one per request in order, so the first refresh gets the
        // slow one and the second the quick one.
        m_world->server->enqueue(kList, FakeReply::envelope(listAnswer(Json::array({notetest::notebook(1, "较早")}), 5)).withDelay(400));
        m_world->server->enqueue(kList, FakeReply::envelope(listAnswer(Json::array({notetest::notebook(1, "最新")}), 9)));
        auto *c = view->controller();
        auto older = c->refreshSelfBookList();
        // Lets the first request reach the server before the second is sent; if they swapped, each
        // would take the other's reply.
        QTest::qWait(50);
        auto newer = c->refreshSelfBookList();
        QVERIFY(testsupport::waitForSettled(newer));
        // The older answer must have come in before the cards are read, or the test would pass
        // without having seen the overlap.
        QVERIFY(testsupport::waitForSettled(older, 3000));
        QTest::qWait(50);
        QCOMPARE(names(view->customSection()), QStringList{"最新"});
        QCOMPARE(counts(view->defaultSection()), QStringList{"共9词"});
    }

    // An answer of id 0 counts as no new notebook and causes no reload, while id 8 causes exactly
    // one. Neither shows a toast.
    void createRefreshesOnlyForANewId_data()
    {
        QTest::addColumn<int>("newId");
        QTest::addColumn<int>("refreshes");
        QTest::newRow("id 0") << 0 << 0;
        QTest::newRow("id 8") << 8 << 1;
    }

    void createRefreshesOnlyForANewId()
    {
        QFETCH(int, newId);
        QFETCH(int, refreshes);
        auto *view = openList(listAnswer(Json::array(), 0));
        QVERIFY(view);
        m_world->server->route(QStringLiteral("/userSelfBook/addSelfBookName"), FakeReply::envelope(Json(newId)));
        // Taken after the page has loaded, so the difference below holds only the requests that
        // the creation caused.
        const int before = m_world->server->count(kList);
        QVERIFY(testsupport::waitForSettled(view->controller()->addSelfBook(QStringLiteral("A&B 词"))));
        QTest::qWait(50);
        // The name travels in the query, and its "&" and space have to be encoded: left bare, the
        // "&" would end the value and the server would read just "A".
        QCOMPARE(m_world->server->last(QStringLiteral("/userSelfBook/addSelfBookName")).queryValue("bookName"),
                 QStringLiteral("A&B 词"));
        QCOMPARE(m_world->server->count(kList) - before, refreshes);
        QVERIFY(m_world->toasts.isEmpty());
    }

    void renameShowsTheNameAfterTheAnswer_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }

    // The new name is put on the card from the accepted answer, without fetching the list again. A
    // refusal leaves the old name and shows no success toast, and in both cases the other notebook
    // stays as it is.
    void renameShowsTheNameAfterTheAnswer()
    {
        QFETCH(bool, accepted);
        auto *view = openList(listAnswer(Json::array({notetest::notebook(4, "旧名"), notetest::notebook(6, "别的")}), 0));
        QVERIFY(view);
        m_world->server->route(QStringLiteral("/userSelfBook/updateSelfBookName"),
                               accepted ? FakeReply::envelope(Json("ok"))
                                        : FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("改名失败")));
        const int before = m_world->server->count(kList);
        // The call is not waited for here, so the next check sees the cards while the answer is
        // still outstanding.
        auto done = view->controller()->updateSelfBookName(4, QStringLiteral("新名"));
        QCOMPARE(names(view->customSection()), QStringList({"旧名", "别的"})); // nothing before the answer
        testsupport::waitForSettled(done);
        QTest::qWait(30);
        // A rename sends the cover key as null and does not leave it out, so the whole body is
        // compared.
        QCOMPARE(m_world->server->last(QStringLiteral("/userSelfBook/updateSelfBookName")).json().dump(),
                 Json({{"bookId", 4}, {"bookName", "新名"}, {"bookCover", nullptr}}).dump());
        QCOMPARE(names(view->customSection()), accepted ? QStringList({"新名", "别的"}) : QStringList({"旧名", "别的"}));
        QCOMPARE(m_world->toasts.contains(kUpdatedText), accepted);
        QCOMPARE(m_world->server->count(kList), before);
    }

    // The card goes once the server has accepted the deletion, and the list is not fetched again:
    // the request count stays the same and only "乙" is left. No toast is shown.
    void deleteRemovesTheCardWithoutReload()
    {
        auto *view = openList(listAnswer(Json::array({notetest::notebook(4, "甲", 3), notetest::notebook(6, "乙")}), 0));
        QVERIFY(view);
        m_world->server->route(QStringLiteral("/userSelfBook/deleteUserSelfBookById"), FakeReply::envelope(Json("done")));
        const int before = m_world->server->count(kList);
        click(view->customSection()->cards().at(0)->findChild<QWidget *>(QStringLiteral("deleteNotebook")));
        auto *dialog = openDialog<DeleteNoteConfirmDialog>();
        QVERIFY(dialog);
        const auto texts = dialog->findChildren<QLabel *>();
        // The question names the number of words in the notebook, here the 3 that "甲" was created
        // with.
        QVERIFY(std::any_of(texts.begin(), texts.end(), [](QLabel *l) { return l->text() == "该单词本已收藏3个单词 确认需要删除？"; }));
        dialog->confirm();
        QVERIFY(QTest::qWaitFor([&]() { return names(view->customSection()) == QStringList{"乙"}; }, 3000));
        QCOMPARE(m_world->server->last(QStringLiteral("/userSelfBook/deleteUserSelfBookById")).json().dump(), Json({{"bookId", 4}}).dump());
        QCOMPARE(m_world->server->count(kList), before);
        QVERIFY(m_world->toasts.isEmpty());
    }

    // Confirming an empty name shows a toast, leaves the dialog open and does not call back. A
    // valid name reaches the callback once and closes the dialog.
    void nameDialogChecksTheName()
    {
        auto *view = openList(listAnswer(Json::array(), 0));
        QVERIFY(view);
        QStringList confirmed;
        auto *dialog = EditNoteNameDialog::show(view, kNewNotebookTitle, QString(), [&](const QString &name) { confirmed << name; });
        QTest::qWait(30);
        QCOMPARE(dialog->field()->maxLength(), 10);
        QCOMPARE(dialog->field()->placeholderText(), kNameHint);
        dialog->confirm();
        QVERIFY(m_world->toastShown(kNameMissingText));
        QVERIFY(confirmed.isEmpty());
        QVERIFY(m_world->top()->findChild<EditNoteNameDialog *>());
        // Two spaces and twelve letters make fourteen characters; the field stops at ten, so the
        // spaces and "abcdefgh" remain. The callback gets the name with its leading spaces, as
        // nothing trims it.
        QTest::keyClicks(dialog->field(), QStringLiteral("  abcdefghijkl"));
        QCOMPARE(dialog->field()->text(), QStringLiteral("  abcdefgh")); // ten characters, spaces kept
        dialog->confirm();
        QCOMPARE(confirmed, QStringList{QStringLiteral("  abcdefgh")});
        QVERIFY(QTest::qWaitFor([this]() { return !m_world->top()->findChild<EditNoteNameDialog *>(); }, 2000));
    }

    // The number of words is handed on as text, "30", while the id stays a number. Absent fields
    // become 0, "0" or an empty string, so the receiving page finds all four keys in either case.
    void wordListArgumentsHaveFourKeys_data()
    {
        QTest::addColumn<Json>("book");
        QTest::addColumn<QVariantMap>("expected");
        QTest::newRow("complete") << Json{{"bookId", 12}, {"bookName", "N"}, {"wordsNum", 30}, {"bookCover", "https://c/x.png"}}
                                  << QVariantMap{{"notebookId", qint64(12)}, {"notebookCover", "https://c/x.png"},
                                                 {"notebookName", "N"}, {"wordsNumber", "30"}};
        QTest::newRow("all absent") << Json::object()
                                    << QVariantMap{{"notebookId", qint64(0)}, {"notebookCover", ""},
                                                   {"notebookName", ""}, {"wordsNumber", "0"}};
    }

    void wordListArgumentsHaveFourKeys()
    {
        QFETCH(Json, book);
        QFETCH(QVariantMap, expected);
        // Comparing whole maps also fails on a key too many. The function is called on the class,
        // so no page has to be opened.
        QCOMPARE(WordsNoteListController::wordListArguments(SelfBookItem::fromJson(book)), expected);
    }

    void countsAreRefreshedWhenAWordListCloses_data()
    {
        QTest::addColumn<bool>("own");
        QTest::newRow("own notebook") << true;
        QTest::newRow("default new-word book") << false;
    }

    void countsAreRefreshedWhenAWordListCloses()
    {
        QFETCH(bool, own);
        auto *view = openList(listAnswer(own ? Json::array({notetest::notebook(4, "甲", 3)}) : Json(nullptr), 2));
        QVERIFY(view);
        m_world->server->route(QStringLiteral("/userSelfBook/getSelfBookWordsList"),
                               FakeReply::envelope(Json{{"wordsNum", 0}, {"wordsListData", Json::array()}}));
        // Replaces the first answer before the word list opens, so the lower counts, 3 to 1 for
        // the own notebook and 2 to 0 for the default one, can come only from a new request.
        m_world->server->route(kList, FakeReply::envelope(listAnswer(own ? Json::array({notetest::notebook(4, "甲", 1)}) : Json(nullptr), 0)));
        const int before = m_world->server->count(kList);
        click(own ? view->customSection()->cards().at(0) : view->defaultSection()->cards().at(0));
        // Waits until the top widget is neither the list page nor something that contains it,
        // which means that another page now covers it.
        QVERIFY(QTest::qWaitFor([&]() { return m_world->top() != view && !m_world->top()->isAncestorOf(view); }, 3000));
        if (own) {
            auto *list = notetest::findView<WordsListCustomNotebookView>(m_world->top());
            QVERIFY(list);
            QCOMPARE(list->controller()->notebookId(), QStringLiteral("4"));
        }
        // Opening a word list must not reload the notebooks; the one expected request comes after
        // the pop() below.
        QCOMPARE(m_world->server->count(kList), before);
        m_world->navigator->pop();
        QVERIFY(QTest::qWaitFor([&]() { return m_world->server->count(kList) == before + 1; }, 3000));
        // The own notebook's count comes in the same answer as the default one, so after this wait
        // it is compared without a wait of its own.
        QVERIFY(QTest::qWaitFor([&]() { return counts(view->defaultSection()) == QStringList{"共0词"}; }, 3000));
        if (own)
            QCOMPARE(counts(view->customSection()), QStringList{"共1词"});
    }

    // Equal y positions show two cards in one row, and the third card lies lower, so at least
    // three notebooks are needed. After the resize to portrait the same grid must have one column,
    // with a card as wide as the grid.
    void cardsStandTwoToARowOnlyInAWideWindow()
    {
        auto *view = openList(listAnswer(notetest::longNotebooks(1, m_world->coverUrl()), 123456));
        QVERIFY(view);
        CardGrid *grid = view->customSection();
        QCOMPARE(grid->columns(), 2);
        QCOMPARE(grid->cards().at(0)->y(), grid->cards().at(1)->y());
        QVERIFY(grid->cards().at(2)->y() > grid->cards().at(0)->y());
        m_world->snapshot(QStringLiteral("notebook_list_landscape"));
        m_world->resize(notetest::kPortrait);
        // The grid arranges its cards anew after the resize, so the event loop has to run before
        // their positions are read.
        QTest::qWait(50);
        QCOMPARE(grid->columns(), 1);
        QVERIFY(grid->cards().at(1)->y() > grid->cards().at(0)->y());
        QCOMPARE(grid->cards().at(0)->width(), grid->width());
        m_world->snapshot(QStringLiteral("notebook_list_portrait"));
    }

    void dialogsSnapshots_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("landscape") << notetest::kLandscape;
        QTest::newRow("portrait") << notetest::kPortrait;
    }

    void dialogsSnapshots()
    {
        QFETCH(QSize, size);
        const QString layout = size.width() > size.height() ? QStringLiteral("landscape") : QStringLiteral("portrait");
        m_world->resize(size);
        auto *view = openList(listAnswer(notetest::longNotebooks(4, m_world->coverUrl()), 3));
        QVERIFY(view);
        view->newNotebook();
        QVERIFY(openDialog<EditNoteNameDialog>());
        m_world->snapshot(QStringLiteral("notebook_name_dialog_") + layout);
        // Closes the name dialog first, so that the delete dialog is not pictured on top of it.
        m_world->navigator->pop();
        QTest::qWait(30);
        // Passes the controller's first own notebook straight to the page, so longNotebooks() has
        // to supply at least one.
        view->deleteNotebook(view->controller()->selfBooks()().front());
        QVERIFY(openDialog<DeleteNoteConfirmDialog>());
        m_world->snapshot(QStringLiteral("notebook_delete_dialog_") + layout);
    }
};

// The class is declared in this .cpp file, so its moc output is included after it; QTEST_MAIN
// supplies main() with the QApplication that widgets need.
QTEST_MAIN(NotebookListTest)
#include "tst_notebook_list.moc"
