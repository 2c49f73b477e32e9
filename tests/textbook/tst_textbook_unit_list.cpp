// The unit list page "课内学习" and the disclaimer dialog against the loopback fake API server:
// the header and its tags, the units, the error view, opening a unit with and without a
// learner, the disclaimer's fetch, text and closing, and screenshots in both layouts.

#include "TextbookTestSupport.h"
#include "LayoutCheck.h"

#include "core/base/BaseView.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/PageStateViews.h"
#include "page/read/textbook_reading/widget/TextbookWidgets.h"
#include "page/read/textbook_unit_list/TextbookUnitListPageView.h"
#include "page/read/textbook_unit_list/TextbookWaringDialog.h"
#include "widget/StatePages.h"

#include <QPushButton>
#include <QTest>

using namespace textbook;
using namespace textbooktest;
using testsupport::waitForSettled;

namespace {

// Unit i carries courseId 500 + i and unitId 900 + i, counted from 1, so the row at index 1 is
// "Unit 2 Hello!" with ids 502 and 902. The tap test relies on this offset.
Json units(int count)
{
    // Built as an explicit array because a default Json is null: with a count of 0 the answer
    // would otherwise hold null instead of an empty list.
    Json list = Json::array();
    for (int i = 1; i <= count; ++i)
        list.push_back(Json{{"courseId", 500 + i}, {"unitId", 900 + i}, {"unitName", "Unit " + std::to_string(i) + " Hello!"}});
    return Json{{"unitList", list}};
}

} // namespace

// Each test first replaces the server routes it cares about, then calls openPage(), since opening
// the page starts its load. Qt Test runs init() and cleanup() around every test function and every
// data row, so a changed route or an open dialog belongs to one row only.
class TextbookUnitListTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_fx.initTestCase()); }
    void init();
    void cleanup() { m_fx.cleanup(); }

    void loadsTheHomeTextbookThenTheUnitsOfTheArgument();
    void headerTags_data();
    void headerTags();
    void noUnits_data();
    void noUnits();
    void failedLoadShowsTheErrorViewAndReloads_data();
    void failedLoadShowsTheErrorViewAndReloads();
    void unitTapNeedsALearner();
    void disclaimerIsFetchedOnceAndShownOnce();
    void disclaimerText_data();
    void disclaimerText();
    void disclaimerClosesByButtonOrOutside_data();
    void disclaimerClosesByButtonOrOutside();
    void failedDisclaimerFetchShowsNothingAndFetchesAgain();
    void screenshots_data();
    void screenshots();

private:
    TextbookUnitListPageView *openPage(QSize size = kLandscape, QVariant bookId = 42);
    TextbookUnitListContent *contentOf(TextbookUnitListPageView *view) const;
    TextbookWaringDialog *dialog() const;

    Fixture m_fx;
};

// Sets the units and disclaimer answers again before each row, so a test that replaced them does
// not affect the next. Twelve units is the count that tests see unless they route their own.
void TextbookUnitListTest::init()
{
    QVERIFY(m_fx.init());
    m_fx.server.route(kUnitsPath, FakeReply::envelope(units(12)));
    m_fx.server.route(kDisclaimerPath, FakeReply::envelope(Json{{"richText", "本教材内容仅供学习参考。<br/>如有侵权请联系我们删除。"}}));
}

// Lays a blank widget down first, then opens the page through its route and waits for it to come
// on top and for its load to end, in success or error. Returns null if the window does not show or
// the page does not appear within 5 seconds. QVERIFY cannot be used here because it returns
// without a value, so callers must check the pointer themselves.
TextbookUnitListPageView *TextbookUnitListTest::openPage(QSize size, QVariant bookId)
{
    if (!m_fx.show(new QWidget, size))
        return nullptr;
    TextbookUnitListPageRoute::toPage(QVariantMap{{QStringLiteral("bookId"), bookId}});
    TextbookUnitListPageView *view = nullptr;
    // The predicate stores the cast result on each poll, so view stays null while another widget
    // is on top and is set once the wait succeeds.
    QTest::qWaitFor([&]() { return (view = qobject_cast<TextbookUnitListPageView *>(m_fx.topWidget())) != nullptr; }, 5000);
    if (view)
        QTest::qWaitFor([view]() { return view->controller() && view->controller()->loadState() != core::LoadState::loading; }, 5000);
    return view;
}

TextbookUnitListContent *TextbookUnitListTest::contentOf(TextbookUnitListPageView *view) const
{
    // Gives null while the page has no content widget, so callers that come from the error view
    // have to wait for it.
    return view->findChild<TextbookUnitListContent *>();
}

// Searches only under the top widget, so a null result means that no disclaimer dialog is on top
// at this moment.
TextbookWaringDialog *TextbookUnitListTest::dialog() const
{
    QWidget *top = m_fx.topWidget();
    return top ? top->findChild<TextbookWaringDialog *>() : nullptr;
}

void TextbookUnitListTest::loadsTheHomeTextbookThenTheUnitsOfTheArgument()
{
    // The id goes in as a string here, while the default argument is the number 42; both forms
    // must open the page.
    auto *view = openPage(kLandscape, QStringLiteral("42"));
    QVERIFY(view);
    QCOMPARE(view->controller()->loadState(), core::LoadState::success);
    const auto &requests = m_fx.server.requests();
    // Keeps only textbook and unit requests, in order of arrival. Comparing the whole list then
    // proves both the order, home before units, and that neither was sent twice.
    QStringList paths;
    for (const auto &request : requests)
        if (request.path.startsWith("/textbook/") || request.path.startsWith("/unit/"))
            paths << request.path;
    QCOMPARE(paths, (QStringList{kHomePath, kUnitsPath}));
    QCOMPARE(m_fx.server.last(kUnitsPath).queryValue("bookId"), QStringLiteral("42"));
    auto *content = contentOf(view);
    QVERIFY(content);
    QCOMPARE(content->unitRows().size(), 12);
    QCOMPARE(view->pageTitle(), QStringLiteral("课内学习"));
    // Loading the page must not fetch the disclaimer; that waits for a tap.
    QCOMPARE(m_fx.server.count(kDisclaimerPath), 0);
}

// A null Json stands for a key left out of the answer, while Json(0) is sent as a real 0. Both
// must give no tag, so "12 units, 0 words" shows the unit tag alone.
void TextbookUnitListTest::headerTags_data()
{
    QTest::addColumn<Json>("unitNum");
    QTest::addColumn<Json>("wordsNum");
    QTest::addColumn<QStringList>("tags");
    QTest::newRow("12 units, 0 words") << Json(12) << Json(0) << QStringList{"共12个单元"};
    QTest::newRow("both 0") << Json(0) << Json(0) << QStringList{};
    QTest::newRow("both absent") << Json() << Json() << QStringList{};
    QTest::newRow("both 12") << Json(12) << Json(12) << QStringList{"共12个单元", "共12个单词"};
}

void TextbookUnitListTest::headerTags()
{
    QFETCH(Json, unitNum);
    QFETCH(Json, wordsNum);
    QFETCH(QStringList, tags);
    Json home = homeJson(3, 5, "三年级", "人教版");
    // Removes whatever counts homeJson() supplies, so that only the values of the current row
    // reach the page.
    home.erase("unitNum");
    home.erase("wordsNum");
    if (!unitNum.is_null())
        home["unitNum"] = unitNum;
    if (!wordsNum.is_null())
        home["wordsNum"] = wordsNum;
    m_fx.server.route(kHomePath, FakeReply::envelope(home));
    auto *view = openPage();
    QVERIFY(view);
    QStringList shown;
    for (CountTag *tag : contentOf(view)->header()->findChildren<CountTag *>())
        shown << tag->text();
    QCOMPARE(shown, tags);
}

// All three answers must come out as zero units. In the last row the array has two entries, 1 and
// "x", but neither is an object, so no row is made from them.
void TextbookUnitListTest::noUnits_data()
{
    QTest::addColumn<Json>("answer");
    QTest::newRow("empty list") << Json{{"unitList", Json::array()}};
    QTest::newRow("no unitList") << Json::object();
    QTest::newRow("only non-objects") << Json{{"unitList", Json::array({1, "x"})}};
}

void TextbookUnitListTest::noUnits()
{
    QFETCH(Json, answer);
    m_fx.server.route(kUnitsPath, FakeReply::envelope(answer));
    auto *view = openPage();
    QVERIFY(view);
    // Inside the content, under the header: never the framework's empty state.
    QCOMPARE(view->controller()->loadState(), core::LoadState::success);
    auto *content = contentOf(view);
    QVERIFY(content->header()->findChild<core::ElidedLabel *>());
    QVERIFY(content->unitRows().isEmpty());
    QVERIFY(content->findChild<core::EmptyPage *>());
    QVERIFY(visibleTexts(content).contains(QStringLiteral("暂无单元")));
}

// The units request follows a successful home request, so a failing home textbook leaves its count
// at 0. When the units themselves fail, the count is 1, which also shows that the page does not
// retry by itself.
void TextbookUnitListTest::failedLoadShowsTheErrorViewAndReloads_data()
{
    QTest::addColumn<QString>("failingPath");
    QTest::addColumn<int>("unitRequests");
    QTest::newRow("home textbook fails: no unit request") << kHomePath << 0;
    QTest::newRow("units fail") << kUnitsPath << 1;
}

void TextbookUnitListTest::failedLoadShowsTheErrorViewAndReloads()
{
    QFETCH(QString, failingPath);
    QFETCH(int, unitRequests);
    QVERIFY(m_fx.logIn());
    m_fx.server.route(failingPath, FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("加载出错")));
    auto *view = openPage();
    QVERIFY(view);
    QCOMPARE(view->controller()->loadState(), core::LoadState::error);
    QCOMPARE(m_fx.server.count(kUnitsPath), unitRequests);
    auto *error = view->findChild<core::ErrorStateView *>();
    QVERIFY(error);
    QCOMPARE(error->retryButton()->text(), QStringLiteral("重新加载"));

    // Both routes get good answers whichever one failed. Two units instead of the usual twelve
    // show that the rows come from this reload.
    m_fx.server.route(kHomePath, FakeReply::envelope(homeJson(3, 5, "三年级", "人教版")));
    m_fx.server.route(kUnitsPath, FakeReply::envelope(units(2)));
    // openPage() waits for the load state to change, not for the run to finish. Waiting here keeps
    // the retry tap from arriving while the first load is still running.
    QTRY_VERIFY(!view->controller()->loadRunning());
    tap(error->retryButton());
    QTRY_COMPARE(view->controller()->loadState(), core::LoadState::success);
    QTRY_VERIFY(contentOf(view));
    QCOMPARE(contentOf(view)->unitRows().size(), 2);
}

void TextbookUnitListTest::unitTapNeedsALearner()
{
    auto *view = openPage();
    QVERIFY(view);
    const int depth = m_fx.navigator->depth();
    // Logged out: the login prompt, and the reading page does not open.
    tap(contentOf(view)->unitRows().at(1));
    QTRY_COMPARE(m_fx.navigator->depth(), depth + 1);
    QVERIFY(visibleTexts(m_fx.topWidget()).contains(core::kLoginDialogTitle));
    QVERIFY(m_fx.top()->name() != TextbookReadingPageRoute::kName);
    // Takes the login prompt away so that the second tap reaches the unit row again.
    m_fx.navigator->pop();
    QTRY_COMPARE(m_fx.navigator->depth(), depth);

    QVERIFY(m_fx.logIn());
    tap(contentOf(view)->unitRows().at(1));
    QTRY_COMPARE(m_fx.top()->name(), TextbookReadingPageRoute::kName);
    // The arguments must carry the textbook id and the whole tapped unit. Index 1 is the second
    // unit, so 900 + 2 gives 902 and 500 + 2 gives 502. Comparing with filled optionals also fails
    // if a field is missing.
    const QVariantMap arguments = m_fx.top()->arguments().toMap();
    QCOMPARE(argumentNumber(arguments.value("bookId")), qint64(42));
    const auto unit = arguments.value("bookUnitItem").value<TextbookBookUnitItem>();
    QCOMPARE(unit.unitId, std::optional<std::int64_t>(902));
    QCOMPARE(unit.courseId, std::optional<std::int64_t>(502));
    QCOMPARE(unit.unitName, std::optional<QString>(QStringLiteral("Unit 2 Hello!")));
}

void TextbookUnitListTest::disclaimerIsFetchedOnceAndShownOnce()
{
    auto *view = openPage();
    QVERIFY(view);
    const int depth = m_fx.navigator->depth();
    // Two quick taps: one dialog.
    tap(view->disclaimerButton());
    tap(view->disclaimerButton());
    QTRY_VERIFY(dialog());
    // Gives a second dialog time to appear; without the pause the depth check could pass before
    // the second tap had taken effect.
    QTest::qWait(100);
    QCOMPARE(m_fx.navigator->depth(), depth + 1);
    // The number is remembered, not fixed at 1, because the test allows the two quick taps to send
    // more than one request. What must hold is that reopening adds none.
    const int fetches = m_fx.server.count(kDisclaimerPath);
    QVERIFY(fetches >= 1);

    // Closed and opened again: no new request.
    tap(dialog()->findChild<QWidget *>(QStringLiteral("disclaimerClose")));
    QTRY_COMPARE(m_fx.navigator->depth(), depth);
    // The depth can drop before the controller clears its flag, so both are awaited before the
    // next tap.
    QTRY_VERIFY(!view->controller()->isDialogOpen());
    tap(view->disclaimerButton());
    QTRY_VERIFY(dialog());
    QCOMPARE(m_fx.server.count(kDisclaimerPath), fetches);
}

// Only the line break tag is turned into a newline; other tags and entities stay as literal text.
// An empty text still opens the dialog.
void TextbookUnitListTest::disclaimerText_data()
{
    QTest::addColumn<QString>("richText");
    QTest::addColumn<QString>("shown");
    QTest::newRow("two line breaks, three lines") << "第一行<br/>第二行<br/>第三行" << "第一行\n第二行\n第三行";
    QTest::newRow("other markup shows as written") << "<b>注意</b>&amp;说明" << "<b>注意</b>&amp;说明";
    QTest::newRow("empty") << "" << "";
}

void TextbookUnitListTest::disclaimerText()
{
    QFETCH(QString, richText);
    QFETCH(QString, shown);
    m_fx.server.route(kDisclaimerPath, FakeReply::envelope(Json{{"richText", richText.toStdString()}}));
    auto *view = openPage();
    QVERIFY(view);
    tap(view->disclaimerButton());
    QTRY_VERIFY(dialog());
    QCOMPARE(dialog()->textLabel()->text(), shown);
    QCOMPARE(dialog()->textLabel()->textFormat(), Qt::PlainText);
    // Lines are newlines plus one: the three-line row has two newlines, and the empty row counts
    // as one line.
    QCOMPARE(dialog()->textLabel()->text().count(QLatin1Char('\n')) + 1, shown.count(QLatin1Char('\n')) + 1);
    // The minimum height must hold for the empty text too, so the area does not collapse.
    QVERIFY(dialog()->textArea()->height() >= qRound(core::SizeExtension::dh(50, 50)));
    // 1500 breaks would make 1501 lines, so this checks that the conversion cuts the text to
    // exactly kMaxDisclaimerLines.
    QCOMPARE(disclaimerPlainText(QString("a<br/>").repeated(1500)).count(QLatin1Char('\n')) + 1, kMaxDisclaimerLines);
}

// The result tells the two ways of closing apart: the button gives true, a tap outside gives an
// invalid QVariant.
void TextbookUnitListTest::disclaimerClosesByButtonOrOutside_data()
{
    QTest::addColumn<bool>("outside");
    QTest::addColumn<QVariant>("result");
    QTest::newRow("close button") << false << QVariant(true);
    QTest::newRow("tap outside") << true << QVariant();
}

void TextbookUnitListTest::disclaimerClosesByButtonOrOutside()
{
    QFETCH(bool, outside);
    QFETCH(QVariant, result);
    auto *view = openPage();
    QVERIFY(view);
    const int depth = m_fx.navigator->depth();
    // Opens the dialog directly with a fixed text, without the controller or a fetch. The returned
    // future settles when the dialog closes, so it is awaited before its result is read.
    auto closed = TextbookWaringDialog::open(QStringLiteral("说明"));
    QTRY_VERIFY(dialog());
    // A point 3 pixels from the top left corner of the top widget lies outside the dialog's panel.
    if (outside)
        QTest::mouseClick(m_fx.topWidget(), Qt::LeftButton, {}, QPoint(3, 3));
    else
        tap(dialog()->closeButton());
    QVERIFY(waitForSettled(closed));
    QCOMPARE(closed.result().value(), result);
    QTRY_COMPARE(m_fx.navigator->depth(), depth);
}

// Goes through two kinds of failure, a good answer without richText and an error answer, then a
// success. Neither failure may be remembered, so each attempt sends its own request and the count
// ends at 3.
void TextbookUnitListTest::failedDisclaimerFetchShowsNothingAndFetchesAgain()
{
    m_fx.server.route(kDisclaimerPath, FakeReply::envelope(Json{{"other", "x"}}));
    auto *view = openPage();
    QVERIFY(view);
    const int depth = m_fx.navigator->depth();
    // Calls the controller directly because its future can be awaited; after a tap there would be
    // no dialog to wait for.
    QVERIFY(waitForSettled(view->controller()->showWarningDialog()));
    QCOMPARE(m_fx.navigator->depth(), depth);
    QVERIFY(!view->controller()->disclaimerText());

    m_fx.server.route(kDisclaimerPath, FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("服务异常")));
    QVERIFY(waitForSettled(view->controller()->showWarningDialog()));
    QCOMPARE(m_fx.navigator->depth(), depth);
    QCOMPARE(m_fx.server.count(kDisclaimerPath), 2);

    m_fx.server.route(kDisclaimerPath, FakeReply::envelope(Json{{"richText", "好的"}}));
    tap(view->disclaimerButton());
    QTRY_VERIFY(dialog());
    QCOMPARE(m_fx.server.count(kDisclaimerPath), 3);
}

void TextbookUnitListTest::screenshots_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("landscape") << kLandscape;
    QTest::newRow("portrait") << kPortrait;
}

void TextbookUnitListTest::screenshots()
{
    QFETCH(QSize, size);
    const QString layout = size.width() > size.height() ? QStringLiteral("landscape") : QStringLiteral("portrait");
    Json home = homeJson(3, 5, "三年级", "人教版");
    // The cover comes from the loopback server, so the picture does not depend on an outside
    // network.
    home["bookCover"] = m_fx.server.url(kCoverPath).toString().toStdString();
    m_fx.server.route(kHomePath, FakeReply::envelope(home));
    QString longText;
    // Thirty long sentences, each with a break, make the dialog hold far more text than the other
    // tests do.
    for (int i = 1; i <= 30; ++i)
        longText += QStringLiteral("第%1条：本应用中的课本内容仅供学习参考，版权归原出版社所有。<br/>").arg(i);
    m_fx.server.route(kDisclaimerPath, FakeReply::envelope(Json{{"richText", longText.toStdString()}}));
    Json longUnits = units(12);
    // Index 2 is Unit 3. Its name mixes a long Chinese run with one long Latin word, to strain how
    // a row fits its text.
    longUnits["unitList"][2]["unitName"] = "Unit 3 我们的学校生活与快乐的校园时光以及老师和同学们之间的难忘友谊故事 internationalization";
    m_fx.server.route(kUnitsPath, FakeReply::envelope(longUnits));
    auto *view = openPage(size);
    QVERIFY(view);
    QTest::qWait(700); // the cover fades in
    QVERIFY(!testsupport::snapshotAndCheck(m_fx.window.get(), "textbook_unit_list_" + layout).isEmpty());
    tap(view->disclaimerButton());
    QTRY_VERIFY(dialog());
    QTest::qWait(50);
    QVERIFY(!testsupport::snapshotAndCheck(m_fx.window.get(), "textbook_disclaimer_" + layout).isEmpty());
}

// The Q_OBJECT class is defined in this source file, so its moc output has to be included after
// it.
QTEST_MAIN(TextbookUnitListTest)
#include "tst_textbook_unit_list.moc"
