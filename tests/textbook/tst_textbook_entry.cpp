// The chosen-textbook card and its choice sheets against the loopback fake API server: the five
// requests, the selection and the home textbook across answers and learners, the debounced
// taps, the grade, version and textbook sheets with their reloads and failures, the layout
// rules, and screenshots of the card and the sheets in both layouts.

#include "TextbookTestSupport.h"
#include "LayoutCheck.h"
#include "ManualTimerSource.h"

#include "core/utils/KeyedDebounce.h"

#include "page/read/ReadPage.h"
#include "page/read/textbook_reading/entry_widget/TextbookReadingEntryController.h"
#include "page/read/textbook_reading/entry_widget/TextbookReadingEntryWidget.h"
#include "page/read/textbook_reading/widget/SelectGradeDialog.h"
#include "page/read/textbook_reading/widget/SelectTextbookList.h"
#include "page/read/textbook_reading/widget/SelectTextbookVersionDialog.h"
#include "page/read/textbook_reading/widget/TextbookBottomSheet.h"
#include "page/read/textbook_reading/widget/TextbookSheetLayout.h"
#include "page/read/textbook_reading/widget/TextbookWidgets.h"

#include <QTest>

using namespace textbook;
using namespace textbooktest;
using testsupport::waitForSettled;

namespace {

using Rows = std::vector<std::vector<int>>;

// The grade and version the controller has chosen, copied out so that a test can compare all four
// fields at once and keep an earlier state.
struct Selection {
    qint64 grade;
    qint64 kindId;
    QString gradeName;
    QString typeName;
    bool operator==(const Selection &) const = default;
};

Selection selectionOf(const TextbookReadingEntryController &c)
{
    return {c.grade, c.kindId, c.gradeName, c.typeName};
}

// Comparing the text instead of the Json values makes a failed QCOMPARE print both bodies.
QString jsonText(const Json &json)
{
    return QString::fromStdString(json.dump());
}

// Has to stay in the namespace of Selection, where QCOMPARE finds it through its argument. The
// string it returns is newly allocated and Qt Test frees it.
char *toString(const Selection &s)
{
    // Both names go into a single arg call, so a percent sign in the first cannot be taken for the
    // place of the second.
    return QTest::toString(QStringLiteral("(%1, %2, %3, %4)").arg(s.grade).arg(s.kindId).arg(s.gradeName, s.typeName));
}

} // namespace

// Both types are columns of data-driven tests below, which needs them registered as metatypes.
Q_DECLARE_METATYPE(Rows)
Q_DECLARE_METATYPE(Selection)

class TextbookEntryTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_fx.initTestCase()); }
    void init()
    {
        QVERIFY(m_fx.init());
        // From here on a debounce runs on m_timers: it elapses when advanceDebounce is called and
        // not by waiting.
        core::KeyedDebounce::setTimerSource(&m_timers);
    }
    void cleanup()
    {
        m_fx.cleanup();
        // Taken away after the fixture's cleanup, so that the pages are destroyed while the source
        // of their timers still stands.
        core::KeyedDebounce::setTimerSource(nullptr);
    }

    // The controller
    void requestsAsTheServerReceivesThem_data();
    void requestsAsTheServerReceivesThem();
    void homeAnswerWithoutBookNameClearsTheCardOnly_data();
    void homeAnswerWithoutBookNameClearsTheCardOnly();
    void namedHomeWithoutItsSelectionKeepsTheSelection();
    void staleAnswersAreDropped();
    void cardNeverShowsAnotherLearnersTextbook();
    void readingTabLoadsAtStartAndOnUserChanges();

    // The card
    void countTags_data();
    void countTags();
    void titleAndDescriptionStayOnOneLine();
    void startLearningOpensTheUnitListOfTheBookShown();
    void changeTextbookResetsTheSelectionAndOpensOneSheet();

    // The sheets
    void gradeAppliedWhileTheFirstListIsHeldShowsOnlyTheNewList();
    void failedReloadRestoresTheSelection_data();
    void failedReloadRestoresTheSelection();
    void failedFetchBeforeASecondSheetEndsTheLoadingState_data();
    void failedFetchBeforeASecondSheetEndsTheLoadingState();
    void chooseWithoutAChangeReloadsNothing_data();
    void chooseWithoutAChangeReloadsNothing();
    void choosingATextbook_data();
    void choosingATextbook();
    void bookWithoutAutoIdDoesNothing();
    void loggedOutChoiceAsksForTheLogin();
    void secondSheetsOpenWithTheCurrentValueMarked();

    // Layout rules
    void coverColumns_data();
    void coverColumns();
    void coverColumnsFollowTheWidth_data();
    void coverColumnsFollowTheWidth();
    void coverSheetShowsSeveralRows_data();
    void coverSheetShowsSeveralRows();
    void coverCellsAndNameBand();
    void versionRows_data();
    void versionRows();
    void versionDialogFillsItsLastRow();
    void gradeStagesWithoutGradesGetNoSection();
    void emptyTexts();

    void screenshots_data();
    void screenshots();

private:
    // A reading tab with the home textbook loaded (the learner logged in first).
    browse::ReadPage *showReadingTab(QSize size = kLandscape);
    // Taps "切换教材" and waits until the textbook sheet has its list.
    SelectTextbookList *openTextbookSheet(browse::ReadPage *page);
    SelectGradeDialog *openGradeSheet(SelectTextbookList *list);
    SelectTextbookVersionDialog *openVersionSheet(SelectTextbookList *list);
    // Moves the debounce's time on by `ms`.
    void advanceDebounce(int ms);
    // Searches the top route alone, so a sheet covered by another one is not found. Null when
    // there is no route or the top one holds no T.
    template <typename T>
    T *topSheet() const
    {
        QWidget *top = m_fx.topWidget();
        return top ? top->findChild<T *>() : nullptr;
    }

    Fixture m_fx;
    // One clock for all test functions. It is moved on by steps, so its absolute time does not
    // matter.
    testsupport::ManualTimerSource m_timers;
};

// ---- the controller ----

void TextbookEntryTest::requestsAsTheServerReceivesThem_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    // An empty grade query means that the request must carry no grade. An empty body means that
    // the body is not compared.
    QTest::addColumn<QString>("gradeQuery");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("home textbook") << "home" << QByteArray("GET") << kHomePath << QString() << QByteArray();
    QTest::newRow("versions of the grade") << "kinds" << QByteArray("GET") << kKindPath << "3" << QByteArray();
    QTest::newRow("textbooks of grade and version")
        << "list" << QByteArray("POST") << kListPath << QString() << QByteArray(R"({"grade":3,"kindId":5})");
    QTest::newRow("choice") << "choice" << QByteArray("POST") << kChoicePath << QString()
                            << QByteArray(R"({"bookId":77})");
    QTest::newRow("grade stages") << "grades" << QByteArray("GET") << kGradesPath << QString() << QByteArray();
}

// Loads the home textbook first to get a selection, then runs one operation and looks at the one
// request it made.
void TextbookEntryTest::requestsAsTheServerReceivesThem()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QString, gradeQuery);
    QFETCH(QByteArray, body);
    QVERIFY(m_fx.logIn());
    TextbookReadingEntryController controller;
    // The selection comes from the home textbook: grade 3, version 5.
    QVERIFY(waitForSettled(controller.loadTextbookData()));
    // Drops the request that loaded the selection; otherwise the count below would be 2.
    m_fx.server.clearRequests();

    core::Future<void> done;
    if (operation == "home")
        done = controller.loadTextbookData();
    else if (operation == "kinds")
        done = controller.loadBookKindByGrade();
    else if (operation == "list")
        done = controller.loadBookGradeList();
    else if (operation == "choice")
        done = controller.addChoiceTextbook(77).toVoid();
    else
        done = controller.getReadHomeGradeList();
    QVERIFY(waitForSettled(done));
    // A failed future counts as settled too, so success is checked separately.
    QVERIFY(!done.isFailed());

    // Exactly one request: no operation may set off a second one by itself.
    QCOMPARE(m_fx.server.requests().size(), 1);
    const auto request = m_fx.server.last();
    QCOMPARE(request.method, method);
    QCOMPARE(request.path, path);
    QCOMPARE(request.queryValue(QStringLiteral("grade")), gradeQuery);
    QCOMPARE(request.queryValue(QStringLiteral("login")), QStringLiteral("true"));
    QVERIFY(request.hasHeader("sign"));
    // The expected body is parsed and dumped like the received one, so spacing makes no
    // difference.
    if (!body.isEmpty())
        QCOMPARE(jsonText(request.json()), jsonText(Json::parse(body.toStdString())));
}

void TextbookEntryTest::homeAnswerWithoutBookNameClearsTheCardOnly_data()
{
    QTest::addColumn<bool>("loadedBefore");
    QTest::addColumn<Selection>("expected");
    // With nothing loaded, the controller's own starting values stay: 1, 1 and empty names. With a
    // textbook loaded before, its 3 and 5 stay.
    QTest::newRow("nothing loaded before") << false << Selection{1, 1, QString(), QString()};
    QTest::newRow("a textbook loaded before") << true << Selection{3, 5, QStringLiteral("三年级"), QStringLiteral("人教版")};
}

// An answer without a book name counts as success and empties the home textbook, but does not
// touch the selection.
void TextbookEntryTest::homeAnswerWithoutBookNameClearsTheCardOnly()
{
    QFETCH(bool, loadedBefore);
    QFETCH(Selection, expected);
    QVERIFY(m_fx.logIn());
    TextbookReadingEntryController controller;
    if (loadedBefore) {
        QVERIFY(waitForSettled(controller.loadTextbookData()));
        QVERIFY(controller.homeTextbook);
    }
    // The nines differ from both expected selections, so any field taken from this answer would
    // show.
    Json unnamed = homeJson(9, 9, "九年级", "外研版");
    unnamed.erase("bookName");
    m_fx.server.route(kHomePath, FakeReply::envelope(unnamed));
    const auto done = controller.loadTextbookData();
    QVERIFY(waitForSettled(done));
    QVERIFY(!done.isFailed());
    QVERIFY(!controller.homeTextbook);
    QCOMPARE(selectionOf(controller), expected);
}

// The counterpart of the test above: here the answer has a name, so its book is taken, but a
// missing kindId keeps the selection as a whole. Grade 9 is present in the answer and is still not
// taken over.
void TextbookEntryTest::namedHomeWithoutItsSelectionKeepsTheSelection()
{
    QVERIFY(m_fx.logIn());
    TextbookReadingEntryController controller;
    QVERIFY(waitForSettled(controller.loadTextbookData()));
    Json partial = homeJson(9, 9, "九年级", "外研版", 43);
    partial.erase("kindId");
    m_fx.server.route(kHomePath, FakeReply::envelope(partial));
    const auto done = controller.loadTextbookData();
    QVERIFY(waitForSettled(done));
    QVERIFY(!done.isFailed());
    QVERIFY(controller.homeTextbook);
    QCOMPARE(controller.homeTextbook->bookId, std::optional<std::int64_t>(43));
    QCOMPARE(selectionOf(controller), (Selection{3, 5, QStringLiteral("三年级"), QStringLiteral("人教版")}));
}

// Two requests overlap and their answers come back in reverse order. Book 2 is in place when the
// answer with book 1 is let go, and the list must still hold book 2 after that.
void TextbookEntryTest::staleAnswersAreDropped()
{
    QVERIFY(m_fx.logIn());
    TextbookReadingEntryController controller;
    // Two list requests: the first is answered last and must not replace the second.
    m_fx.server.enqueue(kListPath, FakeReply::envelope(bookList({book(1, "旧的")})).held());
    m_fx.server.enqueue(kListPath, FakeReply::envelope(bookList({book(2, "新的")})));
    const auto first = controller.loadBookGradeList();
    // The second request must not go out before the first has reached the server, or the two would
    // swap their queued answers.
    QVERIFY(m_fx.waitForCount(kListPath, 1));
    const auto second = controller.loadBookGradeList();
    QVERIFY(waitForSettled(second));
    QVERIFY(m_fx.server.release());
    // The overtaken call still has to settle, so that nobody waiting on it hangs; just its result
    // is dropped.
    QVERIFY(waitForSettled(first));
    QCOMPARE(controller.textbookList->sefBookList->at(0).autoId, std::optional<std::int64_t>(2));

    // The same for the versions.
    m_fx.server.enqueue(kKindPath, FakeReply::envelope(versions({{1, "旧"}})).held());
    m_fx.server.enqueue(kKindPath, FakeReply::envelope(versions({{2, "新"}})));
    // The versions go through the same steps, with version 1 held and version 2 expected to stay.
    const auto firstKinds = controller.loadBookKindByGrade();
    QVERIFY(m_fx.waitForCount(kKindPath, 1));
    QVERIFY(waitForSettled(controller.loadBookKindByGrade()));
    QVERIFY(m_fx.server.release());
    QVERIFY(waitForSettled(firstKinds));
    QCOMPARE(controller.kindByGrade->bookStageResults->at(0).id, std::optional<std::int64_t>(2));
}

// Follows one card through a logout with a reload under way, the login of another learner, and a
// failed reload. The book ids tell the answers apart: 42 belongs to the first learner and 70 to
// the second.
void TextbookEntryTest::cardNeverShowsAnotherLearnersTextbook()
{
    QVERIFY(m_fx.logIn("d-1"));
    auto *page = showReadingTab();
    QVERIFY(page);
    QVERIFY(page->textbookCard()->isVisible());

    // A reload for the first learner is still on its way when that learner logs out: the card
    // goes at once, before any answer.
    m_fx.server.route(kHomePath, FakeReply::envelope(homeJson(3, 5, "三年级", "人教版")).held());
    page->textbookController()->loadTextbookData();
    // The logout must fall while the request is open, so the test waits until the server is
    // holding it.
    QTRY_COMPARE(m_fx.server.heldCount(), 1);
    QVERIFY(m_fx.logOut());
    // Checked without polling: the card must be gone by the time the logout has settled.
    QVERIFY(!page->textbookCard());
    QVERIFY(!page->sectionTitle());

    // Another learner: the answer still held for the old session never shows; the new
    // learner's answer does.
    const int before = m_fx.server.count(kHomePath);
    m_fx.server.route(kHomePath, FakeReply::envelope(homeJson(7, 8, "七年级", "外研版", 70)));
    QVERIFY(m_fx.logIn("d-2"));
    QVERIFY(m_fx.waitForCount(kHomePath, before + 1));
    QTRY_VERIFY(page->textbookCard() && page->textbookCard()->isVisible());
    // The old answer is let go after the new card shows. If it were accepted, the book id would
    // turn from 70 back to 42.
    QVERIFY(m_fx.server.release(FakeReply::envelope(homeJson(3, 5, "三年级", "人教版", 42))));
    // Nothing signals that an answer was ignored, so the test gives it a fixed time to do harm.
    QTest::qWait(100);
    QCOMPARE(page->textbookController()->homeTextbook->bookId, std::optional<std::int64_t>(70));

    // A failed reload for the same learner keeps the card.
    m_fx.server.route(kHomePath, FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("服务异常")));
    // The wait also succeeds for a failed load, which is what the 500 answer leads to here.
    QVERIFY(waitForSettled(page->textbookController()->loadTextbookData()));
    QVERIFY(page->textbookCard()->isVisible());
    QCOMPARE(page->textbookController()->homeTextbook->bookId, std::optional<std::int64_t>(70));
}

// Builds the page by hand, because showReadingTab logs in first and waits for a card, and this
// test starts with neither.
void TextbookEntryTest::readingTabLoadsAtStartAndOnUserChanges()
{
    // Logged out at creation: the versions once, no home textbook, no card.
    auto *page = new browse::ReadPage;
    QVERIFY(m_fx.show(page));
    QVERIFY(m_fx.waitForCount(kKindPath, 1));
    // Leaves time for a home request that must not come; the versions request alone proves nothing
    // about it.
    QTest::qWait(50);
    QCOMPARE(m_fx.server.count(kHomePath), 0);
    QVERIFY(!page->textbookCard());
    QVERIFY(!page->sectionTitle());

    // A login loads the home textbook; the card shows under "课内阅读" in the landscape layout.
    QVERIFY(m_fx.logIn());
    QTRY_VERIFY(page->textbookCard() && page->textbookCard()->isVisible());
    QVERIFY(page->sectionTitle()->isVisible());
    QCOMPARE(page->sectionTitle()->text(), QStringLiteral("课内阅读"));
    // The login loads the home textbook once, and the versions loaded at the start are not asked
    // for again.
    QCOMPARE(m_fx.server.count(kHomePath), 1);
    QCOMPARE(m_fx.server.count(kKindPath), 1);
}

// ---- the card ----

void TextbookEntryTest::countTags_data()
{
    QTest::addColumn<Json>("unitNum");
    QTest::addColumn<Json>("wordsNum");
    QTest::addColumn<QStringList>("tags");
    // A default Json is null and stands for a key that is left out of the answer.
    const Json absent;
    QTest::newRow("both 12") << Json(12) << Json(12) << QStringList{"共12个单元", "共12个单词"};
    QTest::newRow("units 12, words 0") << Json(12) << Json(0) << QStringList{"共12个单元"};
    QTest::newRow("units absent, words 12") << absent << Json(12) << QStringList{"共12个单词"};
    QTest::newRow("both 0") << Json(0) << Json(0) << QStringList{};
    QTest::newRow("both absent") << absent << absent << QStringList{};
}

// A count of 0 and a missing count must both give no tag, so 12 units and 0 words show the units
// tag alone.
void TextbookEntryTest::countTags()
{
    QFETCH(Json, unitNum);
    QFETCH(Json, wordsNum);
    QFETCH(QStringList, tags);
    Json home = homeJson(3, 5, "三年级", "人教版");
    // Both keys go first and come back where the row has a value, so a null column sends no key
    // and not a null.
    home.erase("unitNum");
    home.erase("wordsNum");
    if (!unitNum.is_null())
        home["unitNum"] = unitNum;
    if (!wordsNum.is_null())
        home["wordsNum"] = wordsNum;
    // Routed before the page is shown, since the page loads its card while starting.
    m_fx.server.route(kHomePath, FakeReply::envelope(home));
    auto *page = showReadingTab();
    QVERIFY(page);
    QStringList shown;
    for (CountTag *tag : page->textbookCard()->tags())
        shown << tag->text();
    QCOMPARE(shown, tags);
}

void TextbookEntryTest::titleAndDescriptionStayOnOneLine()
{
    Json home = homeJson(3, 5, "三年级", "人教版");
    // The text is repeated three times below to outgrow the card. Its spaces give a wrapping label
    // plenty of places to break, so a label that wrapped would be caught.
    const std::string title = "人教版 PEP 英语 三年级上册 新版 同步教材 配套练习 全一册 ";
    const std::string description = "义务教育教科书 英语 三年级上册 人民教育出版社 课程教材研究所 英语课程教材研究开发中心 编著 ";
    home["bookTypeName"] = title + title + title;
    home["bookDesc"] = description + description + description;
    m_fx.server.route(kHomePath, FakeReply::envelope(home));
    auto *page = showReadingTab();
    QVERIFY(page);
    auto *card = page->textbookCard();
    for (core::ElidedLabel *text : {card->titleText(), card->descriptionText()}) {
        // U+2026 is the ellipsis: the end of the text must have been cut off.
        QVERIFY(text->displayedText().endsWith(QChar(0x2026)));
        // Less than two line heights of the label's own font, so there is room for one line and
        // some padding but not for a second line.
        QVERIFY(text->height() < 2 * QFontMetrics(text->font()).height());
    }
    // The long title must end before the badge and not run under it.
    QVERIFY(card->titleText()->geometry().right() < card->changeBadge()->geometry().left());
}

// The card is first shown with book 42 and the home textbook then becomes 88, so an id remembered
// when the card was built would fail.
void TextbookEntryTest::startLearningOpensTheUnitListOfTheBookShown()
{
    auto *page = showReadingTab();
    QVERIFY(page);
    // A new home textbook arrives; the tap passes the id shown now.
    m_fx.server.route(kHomePath, FakeReply::envelope(homeJson(3, 5, "三年级", "人教版", 88)));
    QVERIFY(waitForSettled(page->textbookController()->loadTextbookData()));
    // The unit list page asks for its units when it opens, so that path needs an answer, if only
    // an empty one.
    m_fx.server.route(kUnitsPath, FakeReply::envelope(Json{{"unitList", Json::array()}}));
    tap(page->textbookCard()->startButton());
    QTRY_COMPARE(m_fx.top()->name(), QStringLiteral("/textbook_unit_list"));
    QCOMPARE(textbook::argumentNumber(m_fx.top()->arguments().toMap().value("bookId")), qint64(88));

    // Without a book id the button does nothing.
    m_fx.navigator->pop();
    QTRY_COMPARE(m_fx.navigator->depth(), 1);
    Json noId = homeJson(3, 5, "三年级", "人教版");
    noId.erase("bookId");
    m_fx.server.route(kHomePath, FakeReply::envelope(noId));
    QVERIFY(waitForSettled(page->textbookController()->loadTextbookData()));
    // The button stays visible without a book id, so the tap below does reach it and it is the
    // handler that must do nothing.
    QVERIFY(page->textbookCard()->startButton()->isVisible());
    tap(page->textbookCard()->startButton());
    QTest::qWait(50);
    QCOMPARE(m_fx.navigator->depth(), 1);
}

// The debounce restarts at each tap. Taps fall at 0, 200 and 400 ms, so nothing may have opened at
// 899 ms, and at 900 ms one sheet opens with one list request.
void TextbookEntryTest::changeTextbookResetsTheSelectionAndOpensOneSheet()
{
    auto *page = showReadingTab();
    QVERIFY(page);
    auto *controller = page->textbookController();
    // A grade applied earlier and left without a choice is forgotten at the next "切换教材".
    QVERIFY(waitForSettled(controller->applyGrade(8, QStringLiteral("八年级"))));
    QCOMPARE(controller->grade, qint64(8));
    // Clears what the steps so far have requested, so that the list count below starts at 0.
    m_fx.server.clearRequests();

    auto *badge = page->textbookCard()->changeBadge();
    tap(badge);
    advanceDebounce(200);
    tap(badge);
    advanceDebounce(200);
    tap(badge);
    advanceDebounce(499);
    QCOMPARE(m_fx.navigator->depth(), 1);
    QCOMPARE(m_fx.server.count(kListPath), 0);
    advanceDebounce(1);
    QTRY_COMPARE(m_fx.navigator->depth(), 2);
    // Grade 8 is gone: opening the sheet has set the selection back to that of the home textbook.
    QCOMPARE(selectionOf(*controller), (Selection{3, 5, QStringLiteral("三年级"), QStringLiteral("人教版")}));
    QVERIFY(m_fx.waitForCount(kListPath, 1));
    QCOMPARE(jsonText(m_fx.server.last(kListPath).json()), jsonText(Json{{"grade", 3}, {"kindId", 5}}));
    // Long enough for any timer left from the earlier taps to fire, which would open a second
    // sheet or send a second list request.
    advanceDebounce(2000);
    QTest::qWait(50);
    QCOMPARE(m_fx.navigator->depth(), 2);
    QCOMPARE(m_fx.server.count(kListPath), 1);
}

// ---- the sheets ----

void TextbookEntryTest::gradeAppliedWhileTheFirstListIsHeldShowsOnlyTheNewList()
{
    auto *page = showReadingTab();
    QVERIFY(page);
    m_fx.server.enqueue(kListPath, FakeReply::envelope(bookList({book(301, "三年级上册")})).held());
    m_fx.server.enqueue(kListPath, FakeReply::envelope(bookList({book(401, "四年级上册"), book(402, "四年级下册")})));
    // The steps of openTextbookSheet are done by hand, because that helper waits for the loading
    // to end and the held answer prevents it.
    tap(page->textbookCard()->changeBadge());
    advanceDebounce(500);
    QTRY_VERIFY(topSheet<SelectTextbookList>());
    auto *list = topSheet<SelectTextbookList>();
    QVERIFY(list->isShowingLoading());
    QVERIFY(m_fx.waitForCount(kListPath, 1));

    auto *grades = openGradeSheet(list);
    QVERIFY(grades);
    tap(grades->chips().at(3)); // 四年级
    tap(grades->chooseButton());
    QVERIFY(m_fx.waitForCount(kListPath, 2));
    QTRY_COMPARE(page->textbookController()->grade, qint64(4));
    QCOMPARE(page->textbookController()->gradeName, QStringLiteral("四年级"));
    // Choosing a grade leaves the version alone: the request has the new grade 4 and the old
    // version 5.
    QCOMPARE(jsonText(m_fx.server.last(kListPath).json()), jsonText(Json{{"grade", 4}, {"kindId", 5}}));

    // The first answer, for grade 3, arrives last and is dropped.
    QVERIFY(m_fx.server.release());
    QTRY_VERIFY(!list->isShowingLoading());
    QTest::qWait(50);
    QVERIFY(list->grid());
    QList<qint64> shown;
    // A cell without an id shows up as -1, so it fails the comparison instead of vanishing from
    // it.
    for (BookCoverCell *cell : list->grid()->cells())
        shown << cell->book().autoId.value_or(-1);
    QCOMPARE(shown, (QList<qint64>{401, 402}));
}

void TextbookEntryTest::failedReloadRestoresTheSelection_data()
{
    QTest::addColumn<bool>("grade");
    QTest::newRow("grade") << true;
    QTest::newRow("version") << false;
}

// Opens the sheet with a good list, then makes the next list request fail after another grade or
// version was chosen. The old selection and the old books must both be back.
void TextbookEntryTest::failedReloadRestoresTheSelection()
{
    QFETCH(bool, grade);
    auto *page = showReadingTab();
    QVERIFY(page);
    auto *list = openTextbookSheet(page);
    QVERIFY(list);
    auto *controller = page->textbookController();
    // A copy, so it keeps the old values while the controller changes its own.
    const Selection before = selectionOf(*controller);
    m_fx.server.route(kListPath, FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("服务异常")));
    if (grade) {
        auto *sheet = openGradeSheet(list);
        QVERIFY(sheet);
        // Chip 0 is grade 1 and cell 1 in the other branch is version 6. Both differ from the
        // current 3 and 5; picking the current value would reload nothing.
        tap(sheet->chips().at(0));
        tap(sheet->chooseButton());
    } else {
        auto *sheet = openVersionSheet(list);
        QVERIFY(sheet);
        tap(sheet->cells().at(1));
        tap(sheet->chooseButton());
    }
    // The first request came from opening the sheet, so the second is the reload that fails.
    QVERIFY(m_fx.waitForCount(kListPath, 2));
    QTRY_VERIFY(!list->isShowingLoading());
    QCOMPARE(selectionOf(*controller), before);
    QCOMPARE(list->grid()->cells().size(), 2);
    // The message sent by the server reaches the learner as a toast.
    QCOMPARE(core::Toast::instance().currentMessage(), QStringLiteral("服务异常"));
}

void TextbookEntryTest::failedFetchBeforeASecondSheetEndsTheLoadingState_data()
{
    QTest::addColumn<bool>("grade");
    QTest::newRow("grade stages") << true;
    QTest::newRow("versions") << false;
}

// The list goes into its loading state before the data for the second sheet is fetched. If the
// fetch fails, that state has to end without a second sheet opening.
void TextbookEntryTest::failedFetchBeforeASecondSheetEndsTheLoadingState()
{
    QFETCH(bool, grade);
    auto *page = showReadingTab();
    QVERIFY(page);
    auto *list = openTextbookSheet(page);
    QVERIFY(list);
    const QString path = grade ? kGradesPath : kKindPath;
    m_fx.server.route(path, FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("服务异常")));
    // The versions have already been requested when the page started, so the count is compared
    // with its earlier value and not with 0.
    const int before = m_fx.server.count(path);
    // The helpers that open a sheet would wait their full five seconds here, since none appears.
    tap(grade ? list->gradeItem() : list->versionPill());
    advanceDebounce(500);
    QVERIFY(m_fx.waitForCount(path, before + 1));
    QTRY_VERIFY(!list->isShowingLoading());
    // Depth 2 is the reading page and the textbook sheet, with nothing above them.
    QCOMPARE(m_fx.navigator->depth(), 2);
    QCOMPARE(list->grid()->cells().size(), 2);
}

void TextbookEntryTest::chooseWithoutAChangeReloadsNothing_data()
{
    QTest::addColumn<bool>("grade");
    QTest::addColumn<bool>("pickCurrent");
    QTest::newRow("grade, nothing picked") << true << false;
    QTest::newRow("grade, the current one picked") << true << true;
    QTest::newRow("version, nothing picked") << false << false;
    QTest::newRow("version, the current one picked") << false << true;
}

// Confirming a sheet must send no list request when nothing was picked, nor when the current value
// was picked again.
void TextbookEntryTest::chooseWithoutAChangeReloadsNothing()
{
    QFETCH(bool, grade);
    QFETCH(bool, pickCurrent);
    auto *page = showReadingTab();
    QVERIFY(page);
    auto *list = openTextbookSheet(page);
    QVERIFY(list);
    const int lists = m_fx.server.count(kListPath);
    if (grade) {
        auto *sheet = openGradeSheet(list);
        QVERIFY(sheet);
        if (pickCurrent)
            tap(sheet->chips().at(2)); // 三年级, the current grade
        tap(sheet->chooseButton());
    } else {
        auto *sheet = openVersionSheet(list);
        QVERIFY(sheet);
        if (pickCurrent)
            tap(sheet->cells().at(0)); // 人教版, the current version
        tap(sheet->chooseButton());
    }
    // The second sheet closes even though nothing changed, which leaves the page and the textbook
    // sheet.
    QTRY_COMPARE(m_fx.navigator->depth(), 2);
    QTRY_VERIFY(!list->isShowingLoading());
    // A reload that must not happen gives no signal, so it gets a short time to appear before the
    // requests are counted.
    QTest::qWait(50);
    QCOMPARE(m_fx.server.count(kListPath), lists);
    QCOMPARE(list->grid()->cells().size(), 2);
}

void TextbookEntryTest::choosingATextbook_data()
{
    QTest::addColumn<FakeReply>("answer");
    QTest::addColumn<bool>("sheetCloses");
    QTest::addColumn<bool>("reloads");
    // The number 1 closes the sheet and reloads the home textbook, another number just closes it,
    // and an answer that is no number or an error does neither.
    QTest::newRow("recorded (1)") << FakeReply::envelope(Json(1)) << true << true;
    QTest::newRow("another number") << FakeReply::envelope(Json(2)) << true << false;
    QTest::newRow("not a number") << FakeReply::envelope(Json("ok")) << false << false;
    QTest::newRow("server error") << FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("选择失败"))
                                  << false << false;
}

void TextbookEntryTest::choosingATextbook()
{
    QFETCH(FakeReply, answer);
    QFETCH(bool, sheetCloses);
    QFETCH(bool, reloads);
    auto *page = showReadingTab();
    QVERIFY(page);
    auto *list = openTextbookSheet(page);
    QVERIFY(list);
    m_fx.server.route(kChoicePath, answer);
    // The home answer changes to book 102 before the tap, so a reload is visible as the id going
    // from 42 to 102.
    m_fx.server.route(kHomePath, FakeReply::envelope(homeJson(4, 6, "四年级", "外研版", 102)));
    const int homes = m_fx.server.count(kHomePath);
    // Cell 1 holds book 102 of the default list, whose id the choice request must carry.
    tap(list->grid()->cells().at(1));
    QVERIFY(m_fx.waitForCount(kChoicePath, 1));
    QCOMPARE(jsonText(m_fx.server.last(kChoicePath).json()), jsonText(Json{{"bookId", 102}}));
    if (sheetCloses)
        QTRY_COMPARE(m_fx.navigator->depth(), 1);
    auto *controller = page->textbookController();
    // Gives an empty optional when there is no home textbook, so polling it cannot dereference
    // nothing.
    const auto homeBookId = [controller]() {
        return controller->homeTextbook ? controller->homeTextbook->bookId : std::optional<std::int64_t>();
    };
    if (reloads) {
        // The reload's request reaching the server says nothing of its answer having been read.
        QTRY_COMPARE(homeBookId(), std::optional<std::int64_t>(102));
        QCOMPARE(m_fx.server.count(kHomePath), homes + 1);
        // The selection follows the reloaded textbook, here grade 4 and version 6.
        QCOMPARE(selectionOf(*controller), (Selection{4, 6, QStringLiteral("四年级"), QStringLiteral("外研版")}));
    } else {
        QTest::qWait(100);
        // Without a reload the sheet may still have closed: the answer 2 gives depth 1, while a
        // text or an error leaves the sheet open at depth 2.
        QCOMPARE(m_fx.navigator->depth(), sheetCloses ? 1 : 2);
        QCOMPARE(m_fx.server.count(kHomePath), homes);
        QCOMPARE(homeBookId(), std::optional<std::int64_t>(42));
    }
}

// A book without an id still gets a cell, but a tap on it sends no choice and leaves the sheet
// open.
void TextbookEntryTest::bookWithoutAutoIdDoesNothing()
{
    m_fx.server.route(kListPath, FakeReply::envelope(bookList({Json{{"bookName", "无编号"}, {"bookCover", ""}}})));
    auto *page = showReadingTab();
    QVERIFY(page);
    auto *list = openTextbookSheet(page);
    QVERIFY(list);
    tap(list->grid()->cells().at(0));
    QTest::qWait(100);
    QCOMPARE(m_fx.server.count(kChoicePath), 0);
    QCOMPARE(m_fx.navigator->depth(), 2);
}

void TextbookEntryTest::loggedOutChoiceAsksForTheLogin()
{
    auto *page = showReadingTab();
    QVERIFY(page);
    auto *list = openTextbookSheet(page);
    QVERIFY(list);
    // Logged out while the sheet is open: the card goes, the sheet stays.
    m_fx.server.route(kHomePath, FakeReply::envelope(std::nullopt, 500));
    QVERIFY(m_fx.logOut());
    QCOMPARE(m_fx.navigator->depth(), 2);
    tap(list->grid()->cells().at(0));
    // The third route is the login dialog, above the page and the textbook sheet.
    QTRY_COMPARE(m_fx.navigator->depth(), 3);
    QVERIFY(visibleTexts(m_fx.topWidget()).contains(core::kLoginDialogTitle));
    QCOMPARE(m_fx.server.count(kChoicePath), 0);
    // The textbook sheet is looked up at index 1, because topSheet would search the dialog that
    // lies over it.
    QVERIFY(m_fx.navigator->routes().at(1)->widget()->findChild<SelectTextbookList *>());
}

// Each second sheet opens with the controller's value marked. A mark moved in the grade sheet
// stays in that sheet until it is confirmed.
void TextbookEntryTest::secondSheetsOpenWithTheCurrentValueMarked()
{
    auto *page = showReadingTab();
    QVERIFY(page);
    auto *list = openTextbookSheet(page);
    QVERIFY(list);
    QCOMPARE(list->selectedBookTypeName(), QStringLiteral("人教版"));
    auto *grades = openGradeSheet(list);
    QVERIFY(grades);
    QStringList marked;
    for (ChoiceChip *chip : grades->chips())
        if (chip->isMarked())
            marked << chip->text();
    QCOMPARE(marked, QStringList{"三年级"});
    // A tap moves only the mark.
    tap(grades->chips().at(0));
    // Chip 0 is grade 1. The sheet has it as its own selection, while the controller's grade is
    // checked further down.
    QCOMPARE(grades->selectedGradeId(), qint64(1));
    QVERIFY(grades->chips().at(0)->isMarked());
    QVERIFY(!grades->chips().at(2)->isMarked());
    // Closed without the choose button, so the controller must keep grade 3.
    TextbookBottomSheet::close(grades);
    QTRY_VERIFY(!list->isShowingLoading());
    QCOMPARE(page->textbookController()->grade, qint64(3));

    auto *kinds = openVersionSheet(list);
    QVERIFY(kinds);
    marked.clear();
    for (ChoiceChip *cell : kinds->cells())
        if (cell->isMarked())
            marked << cell->text();
    QCOMPARE(marked, QStringList{"人教版"});
}

// ---- layout rules ----

void TextbookEntryTest::coverColumns_data()
{
    QTest::addColumn<QSizeF>("window");
    QTest::addColumn<int>("columns");
    // The shorter side decides, whatever the orientation: 599 still gives three columns and 600
    // gives four.
    QTest::newRow("834x556 landscape") << QSizeF(834, 556) << 3;
    QTest::newRow("375x812 portrait") << QSizeF(375, 812) << 3;
    QTest::newRow("shorter side 599") << QSizeF(1200, 599) << 3;
    QTest::newRow("shorter side 600") << QSizeF(1200, 600) << 4;
    QTest::newRow("600x900 portrait") << QSizeF(600, 900) << 4;
}

void TextbookEntryTest::coverColumns()
{
    QFETCH(QSizeF, window);
    QFETCH(int, columns);
    QCOMPARE(textbook::coverColumns(window), columns);
}

void TextbookEntryTest::coverColumnsFollowTheWidth_data()
{
    QTest::addColumn<QSizeF>("window");
    QTest::addColumn<double>("gridWidth");
    QTest::addColumn<int>("columns");
    // The number that the window alone gives is the least: a narrow grid of 300 px in a 1200x600
    // window keeps four columns. A wider grid gets more, such as seven at 802 px.
    QTest::newRow("phone portrait keeps three") << QSizeF(375, 812) << 343.0 << 3;
    QTest::newRow("tablet keeps four") << QSizeF(1200, 600) << 300.0 << 4;
    QTest::newRow("834 landscape") << QSizeF(834, 556) << 802.0 << 7;
    QTest::newRow("wide desktop") << QSizeF(1600, 1000) << 1560.0 << 13;
}

void TextbookEntryTest::coverColumnsFollowTheWidth()
{
    QFETCH(QSizeF, window);
    QFETCH(double, gridWidth);
    QFETCH(int, columns);
    QCOMPARE(textbook::coverColumns(window, gridWidth, 12), columns);
}

// In a landscape desktop window the sheet shows more than one row of covers at once.
void TextbookEntryTest::coverSheetShowsSeveralRows_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("landscape") << kLandscape;
    QTest::newRow("wide") << QSize(1280, 800);
    QTest::newRow("portrait") << kPortrait;
}

void TextbookEntryTest::coverSheetShowsSeveralRows()
{
    QFETCH(QSize, size);
    std::vector<Json> books;
    // Fourteen books fill more than one row as long as the grid has fewer than fourteen columns;
    // the row height below is measured from the second row.
    for (int i = 1; i <= 14; ++i)
        books.push_back(book(i, "人教版英语三年级上册 internationalization 第" + std::to_string(i) + "册"));
    m_fx.server.route(kListPath, FakeReply::envelope(bookList(books)));
    auto *page = showReadingTab(size);
    QVERIFY(page);
    auto *list = openTextbookSheet(page);
    QVERIFY(list);
    QTRY_COMPARE(list->grid()->cells().size(), 14);
    BookCoverGrid *grid = list->grid();
    // The cells get their size with the layout, which may come after the list has loaded, so the
    // measuring waits for it.
    QTRY_VERIFY(grid->width() > 0 && grid->cells().first()->height() > 0);
    const int columns = grid->columns();
    QVERIFY(columns >= 3);
    // The cell at index `columns` is the first of the second row, so the difference is one row
    // including the gap below it.
    const int rowHeight = grid->cells().at(columns)->y() - grid->cells().first()->y();
    // What is left of the list's height under the top of the grid. With a list 400 px high and the
    // grid starting at 60, 340 px are visible, enough for two rows of 160.
    const int visible = list->height() - grid->mapTo(list, QPoint(0, 0)).y();
    QVERIFY2(visible >= 2 * rowHeight, qPrintable(QStringLiteral("%1 px visible, rows of %2").arg(visible).arg(rowHeight)));
    // Caps how far a cell may stretch, so that spare width goes into more columns and not into
    // huge covers.
    QVERIFY(grid->cells().first()->width() <= textbook::kCoverPreferredWidth * 1.6);
    // The list lies on its sheet, which paints it. At 1280x800 the cover grid is still laid out
    // before the list's scroll bar takes its room, so it stands 14 px wider than the view: a
    // fault waiting for its mend, which must still show (so it is dropped once mended).
    QStringList problems = testsupport::layoutProblems(list->window());
    if (QTest::currentDataTag() == QLatin1String("wide"))
        QVERIFY2(!testsupport::takeProblems(problems, QStringLiteral("a sideways strip cuts its content")).isEmpty(),
                 "a known fault no longer shows: drop it");
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TextbookEntryTest::coverCellsAndNameBand()
{
    m_fx.server.route(kListPath, FakeReply::envelope(bookList({book(1, "有阶段"), book(2, "无阶段", false)})));
    // The shorter side is 700, above the limit of 600, so at least four columns are expected.
    auto *page = showReadingTab(QSize(1000, 700));
    QVERIFY(page);
    auto *list = openTextbookSheet(page);
    QVERIFY(list);
    QVERIFY(list->grid()->columns() >= 4);
    const auto cells = list->grid()->cells();
    // Widget heights are whole pixels while the computed height is a fraction, hence the tolerance
    // of one pixel.
    for (BookCoverCell *cell : cells)
        QVERIFY(qAbs(cell->height() - textbook::coverCellHeight(cell->width())) <= 1.0);
    QVERIFY(cells.at(0)->hasNameBand());
    QVERIFY(!cells.at(1)->hasNameBand());
    QCOMPARE(textbook::coverCellHeight(109), 153.0);
    // The height grows in proportion: twice the width, 218, gives twice the height, 306.
    QCOMPARE(textbook::coverCellHeight(218), 306.0);
}

void TextbookEntryTest::versionRows_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("perRow");
    QTest::addColumn<Rows>("rows");
    // The rows hold indexes of versions, and -1 marks a place with no version. Each row is filled
    // up to its full length: five versions, two to a row, end with {4, -1}. No versions give no
    // rows.
    QTest::newRow("none") << 0 << 2 << Rows{};
    QTest::newRow("one of two") << 1 << 2 << Rows{{0, -1}};
    QTest::newRow("four of two") << 4 << 2 << Rows{{0, 1}, {2, 3}};
    QTest::newRow("five of two") << 5 << 2 << Rows{{0, 1}, {2, 3}, {4, -1}};
    QTest::newRow("four of three") << 4 << 3 << Rows{{0, 1, 2}, {3, -1, -1}};
}

void TextbookEntryTest::versionRows()
{
    QFETCH(int, count);
    QFETCH(int, perRow);
    QFETCH(Rows, rows);
    QCOMPARE(textbook::versionRows(count, perRow), rows);
}

void TextbookEntryTest::versionDialogFillsItsLastRow()
{
    QCOMPARE(textbook::versionColumns(1), 2);
    QCOMPARE(textbook::versionColumns(2), 3);
    auto *page = showReadingTab();
    QVERIFY(page);
    auto *list = openTextbookSheet(page);
    QVERIFY(list);
    auto *sheet = openVersionSheet(list); // three versions, two to a row
    QVERIFY(sheet);
    QCOMPARE(sheet->rowCount(), 2);
    // Three versions two to a row make the rows {0, 1} and {2, -1}, so one place has to be filled
    // by an empty cell.
    const auto fillers = sheet->findChildren<QWidget *>(QStringLiteral("emptyVersionCell"));
    QCOMPARE(fillers.size(), 1);
    // The filler is as wide as a real cell, which keeps the last version from stretching over the
    // row. One pixel is allowed for rounding.
    QVERIFY(qAbs(fillers.at(0)->width() - sheet->cells().at(0)->width()) <= 1);
}

void TextbookEntryTest::gradeStagesWithoutGradesGetNoSection()
{
    auto *page = showReadingTab();
    QVERIFY(page);
    auto *list = openTextbookSheet(page);
    QVERIFY(list);
    auto *sheet = openGradeSheet(list);
    QVERIFY(sheet);
    // The default answer has three stages, the middle one without grades. Two sections remain,
    // with four and two chips.
    QCOMPARE(sheet->sectionCount(), 2);
    QCOMPARE(sheet->chips().size(), 6);
    TextbookBottomSheet::close(sheet);
    QTRY_VERIFY(!list->isShowingLoading());

    // No stage with grades: the header alone. (The stages are loaded once per controller.)
    page->textbookController()->gradeList = std::vector<TextbookGradeItem>{TextbookGradeItem{}};
    sheet = openGradeSheet(list);
    QVERIFY(sheet);
    QCOMPARE(sheet->sectionCount(), 0);
    QVERIFY(sheet->chooseButton()->isVisible());
    QCOMPARE(m_fx.server.count(kGradesPath), 1);
}

// Covers two shapes of nothing: an empty array for the books and a missing key for the versions.
// Both have to lead to the sheet's own text.
void TextbookEntryTest::emptyTexts()
{
    m_fx.server.route(kListPath, FakeReply::envelope(bookList({})));
    m_fx.server.route(kKindPath, FakeReply::envelope(Json{{"id", 1}}));
    auto *page = showReadingTab();
    QVERIFY(page);
    auto *list = openTextbookSheet(page);
    QVERIFY(list);
    QVERIFY(list->isShowingEmpty());
    QVERIFY(visibleTexts(list).contains(QStringLiteral("暂无课本")));
    auto *sheet = openVersionSheet(list);
    QVERIFY(sheet);
    QVERIFY(sheet->isShowingEmpty());
    QVERIFY(visibleTexts(sheet).contains(QStringLiteral("暂无教材数据")));
}

// ---- screenshots ----

void TextbookEntryTest::screenshots_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("landscape") << kLandscape;
    QTest::newRow("portrait") << kPortrait;
}

void TextbookEntryTest::screenshots()
{
    QFETCH(QSize, size);
    // Becomes part of each picture's name, so the two layouts do not overwrite each other.
    const QString layout = size.width() > size.height() ? QStringLiteral("landscape") : QStringLiteral("portrait");
    // A full address on the fake server, so the covers are loaded over HTTP like real ones.
    const std::string cover = m_fx.server.url(kCoverPath).toString().toStdString();
    Json home = homeJson(3, 5, "三年级", "人教版");
    home["bookCover"] = cover;
    m_fx.server.route(kHomePath, FakeReply::envelope(home));
    std::vector<Json> books;
    // Mixes the cases in one picture: book 1 has a very long name, books 3 and 5 a medium one, the
    // even ones a short one. Book 3 is also without a stage, so its cover has no name band.
    for (int i = 0; i < 7; ++i) {
        Json item = book(200 + i,
                         i == 1   ? "人民教育出版社三年级下册英语课本二零二四年秋季新版配套练习与听力材料合集"
                         : i % 2 ? "三年级下册 (2024 秋季新版)"
                                 : "三年级上册",
                         i != 3);
        item["bookCover"] = cover;
        books.push_back(item);
    }
    m_fx.server.route(kListPath, FakeReply::envelope(bookList(books)));
    // Six versions, the last with a long name, to show how the cells cope with uneven texts.
    m_fx.server.route(kKindPath, FakeReply::envelope(versions({{5, "人教版"}, {6, "外研版"}, {7, "译林版"}, {8, "北师大版"}, {9, "沪教牛津版"}, {10, "人民教育出版社新起点英语一年级起点版本"}})));

    auto *page = showReadingTab(size);
    QVERIFY(page);
    QTest::qWait(700); // the cover fades in
    QVERIFY(!testsupport::snapshotAndCheck(m_fx.window.get(), "textbook_card_" + layout).isEmpty());

    auto *list = openTextbookSheet(page);
    QVERIFY(list);
    QTest::qWait(700);
    QVERIFY(!testsupport::snapshotAndCheck(m_fx.window.get(), "textbook_sheet_books_" + layout).isEmpty());

    auto *kinds = openVersionSheet(list);
    QVERIFY(kinds);
    QVERIFY(!testsupport::snapshotAndCheck(m_fx.window.get(), "textbook_sheet_versions_" + layout).isEmpty());
    // The version sheet has to go before the grade sheet is opened from the list under it. That
    // list stays in its loading state until the sheet above has closed.
    TextbookBottomSheet::close(kinds);
    QTRY_VERIFY(!list->isShowingLoading());

    auto *grades = openGradeSheet(list);
    QVERIFY(grades);
    QVERIFY(!testsupport::snapshotAndCheck(m_fx.window.get(), "textbook_sheet_grades_" + layout).isEmpty());
}

// ---- helpers ----

void TextbookEntryTest::advanceDebounce(int ms)
{
    m_timers.advance(std::chrono::milliseconds(ms));
    // Turns the event loop so that whatever the debounce set off can run. This real millisecond
    // does not count on the manual clock.
    QTest::qWait(1);
}

// Returns null as soon as one step fails, so callers check the result first. A test that wants
// another home textbook has to route it before the call.
browse::ReadPage *TextbookEntryTest::showReadingTab(QSize size)
{
    // An existing login is kept, so a test can log in as a learner of its own beforehand.
    if (!core::UserInfoController::to()->isLogin() && !m_fx.logIn())
        return nullptr;
    auto *page = new browse::ReadPage;
    if (!m_fx.show(page, size))
        return nullptr;
    // The card arrives with the reading tab's start-up user refresh.
    if (!QTest::qWaitFor([page]() { return page->textbookCard() && page->textbookCard()->isVisible(); }, 5000))
        return nullptr;
    return page;
}

// Advances the manual clock by the whole 500 ms of the debounce in one step, then waits for the
// request and for its answer to be shown. Null if either fails to come.
SelectTextbookList *TextbookEntryTest::openTextbookSheet(browse::ReadPage *page)
{
    // Counted before the tap, so the helper also works after earlier list requests.
    const int lists = m_fx.server.count(kListPath);
    tap(page->textbookCard()->changeBadge());
    advanceDebounce(500);
    if (!m_fx.waitForCount(kListPath, lists + 1))
        return nullptr;
    SelectTextbookList *list = nullptr;
    // The pointer is set inside the condition and looked up again at each poll, as the sheet may
    // not be there yet.
    if (!QTest::qWaitFor([&]() { return (list = topSheet<SelectTextbookList>()) && !list->isShowingLoading(); }, 5000))
        return nullptr;
    return list;
}

// Needs the textbook sheet on top and out of its loading state. Gives null when no grade sheet
// appears within five seconds.
SelectGradeDialog *TextbookEntryTest::openGradeSheet(SelectTextbookList *list)
{
    tap(list->gradeItem());
    advanceDebounce(500);
    SelectGradeDialog *sheet = nullptr;
    // The result of the wait is not needed: after a timeout the pointer is still null.
    QTest::qWaitFor([&]() { return (sheet = topSheet<SelectGradeDialog>()) != nullptr; }, 5000);
    return sheet;
}

// Works like openGradeSheet, starting from the version pill; the caller has to check for null here
// too.
SelectTextbookVersionDialog *TextbookEntryTest::openVersionSheet(SelectTextbookList *list)
{
    tap(list->versionPill());
    advanceDebounce(500);
    SelectTextbookVersionDialog *sheet = nullptr;
    QTest::qWaitFor([&]() { return (sheet = topSheet<SelectTextbookVersionDialog>()) != nullptr; }, 5000);
    return sheet;
}

QTEST_MAIN(TextbookEntryTest)
#include "tst_textbook_entry.moc"
