// The study-record page: both figures fetched in order, the failure of the first, the period
// switch without a request, the figures' empty forms, and the tab bar following taps and drags.

#include "../articlehome/ArticleHomeTestSupport.h"
#include "LayoutCheck.h"
#include "PagerDrag.h"

#include "page/article/study_record/StudyRecordRoute.h"
#include "page/article/study_record/StudyRecordView.h"

#include <QPushButton>
#include <QStackedWidget>

using namespace articletest;
using namespace browse;

namespace {

// serveFigures answers this path alone, and the tests filter the server's log by it, because the
// tabs on the same page send list requests of their own.
const QString kRecordPath = QStringLiteral("/swStudy/studyRecord");

// The rate is a string without a percent sign while the counts are numbers. The page adds the
// units: 12, 30, 4 and "85" become "12天", "30篇", "4篇" and "85%".
Json figures(int days, int reads, int dubbings, const std::string &rate)
{
    return {{"persistingDays", days}, {"readingCount", reads}, {"dubbingNum", dubbings}, {"answerRate", rate}};
}

// Answers the figures by the body's "recordStatus"; `failFirst` fails the all-time request.
void serveFigures(testsupport::FakeHttpServer &server, const Json &total, const Json &today, bool failFirst = false)
{
    // The handler runs long after this function has returned, so it captures by value. Other paths
    // get a 404, which means that the tabs' lists fail in these tests while the figures load.
    server.setHandler([=](const testsupport::RecordedRequest &request) -> FakeReply {
        if (request.path != kRecordPath)
            return FakeReply::withStatus(404);
        const Json body = request.json();
        // Status 0 asks for the all-time figures. Another value, or a missing one (read as -1),
        // gets today's.
        if (body.value("recordStatus", -1) == 0)
            return failFirst ? FakeReply::withStatus(500) : FakeReply::envelope(total);
        return FakeReply::envelope(today);
    });
}

} // namespace

class StudyRecordPageTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_server.listen()); }
    void figuresInOrderAndSwitch();
    void failedFirstRequest();
    void emptyFigures_data();
    void emptyFigures();
    void tabBarFollowsPages();
    void chipsStayWhole_data();
    void chipsStayWhole();
    void snapshots_data();
    void snapshots();
    void largeFiguresStayWhole_data();
    void largeFiguresStayWhole();

private:
    // The route has to be registered with the navigator before the page can be opened by its name.
    StudyRecordView *open(ArticleFixture &fixture)
    {
        fixture.navigator->addPage(core::getPage<StudyRecordRoute>());
        return fixture.open<StudyRecordView>(StudyRecordRoute::kName);
    }
    testsupport::FakeHttpServer m_server;
};

void StudyRecordPageTest::figuresInOrderAndSwitch()
{
    ArticleFixture fixture(m_server);
    serveFigures(m_server, figures(12, 30, 4, "85"), figures(1, 2, 0, "50"));
    auto *view = open(fixture);
    QVERIFY(view);
    QTRY_COMPARE(view->controller()->loadState(), core::LoadState::success);
    QStringList bodies;
    for (const auto &request : m_server.requests())
        if (request.path == kRecordPath)
            bodies << text(request.json());
    // The list is ordered, so the all-time request must come before today's.
    QCOMPARE(bodies, (QStringList{R"({"recordStatus":0})", R"({"recordStatus":1})"}));
    auto *content = view->findChild<StudyRecordContent *>();
    QVERIFY(content);
    QCOMPARE(content->figureTexts(), (QStringList{"12天", "30篇", "4篇", "85%"}));

    m_server.clearRequests();
    content->todaySwitch()->click();
    // Checked straight after the click, without waiting: the switch has to show figures that are
    // already held.
    QCOMPARE(content->figureTexts(), (QStringList{"1天", "2篇", "0篇", "50%"}));
    QCOMPARE(view->controller()->readData(), ReadData::today);
    content->totalSwitch()->click();
    QCOMPARE(content->figureTexts(), (QStringList{"12天", "30篇", "4篇", "85%"}));
    // Leaves time for a request that should not come before the count is read.
    QTest::qWait(50);
    // The figures were held already; only the shown tab's list asks again.
    QCOMPARE(m_server.count(kRecordPath), 0);
}

void StudyRecordPageTest::failedFirstRequest()
{
    ArticleFixture fixture(m_server);
    serveFigures(m_server, figures(1, 1, 1, "1"), figures(1, 1, 1, "1"), true);
    auto *view = open(fixture);
    QVERIFY(view);
    QTRY_COMPARE(view->controller()->loadState(), core::LoadState::error);
    QTest::qWait(50);
    // Both counts are 1, so after the first failure neither today's figures nor a tab's list was
    // asked for.
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.count(kRecordPath), 1);
    // The content is built only after success, so there is nothing to find yet.
    QVERIFY(!view->findChild<StudyRecordContent *>());
    serveFigures(m_server, figures(3, 3, 3, "3"), figures(1, 1, 1, "1"));
    QVERIFY(fixture.pressButton(QStringLiteral("重新加载")));
    QTRY_COMPARE(view->controller()->loadState(), core::LoadState::success);
    // The log was not cleared: one failed request before, then both figures again on the retry, 1
    // + 2 = 3.
    QCOMPARE(m_server.count(kRecordPath), 3);
}

void StudyRecordPageTest::emptyFigures_data()
{
    QTest::addColumn<QString>("bean"); // "" for no answer at all
    QTest::addColumn<QStringList>("expected");
    // Missing counts fall back to "0" but a missing rate to an empty string, which leaves the bare
    // "%".
    QTest::newRow("no answer") << "" << QStringList{"0天", "0篇", "0篇", "%"};
    QTest::newRow("fields left out") << "{}" << QStringList{"0天", "0篇", "0篇", "%"};
    QTest::newRow("rate as sent") << R"({"answerRate": "85", "persistingDays": 2})" << QStringList{"2天", "0篇", "0篇", "85%"};
}

void StudyRecordPageTest::emptyFigures()
{
    QFETCH(QString, bean);
    QFETCH(QStringList, expected);
    // Stays empty for the first row, which tests "no answer" apart from an answer without fields.
    std::optional<StudyRecordBean> value;
    if (!bean.isEmpty())
        value = StudyRecordBean::fromJson(Json::parse(bean.toStdString()));
    const RecordFigures f = figuresOf(value);
    // figuresOf returns bare values and the units are added here, so this test says nothing about
    // the units on the page.
    QCOMPARE((QStringList{f.days + "天", f.readings + "篇", f.dubbings + "篇", f.answerRate + "%"}), expected);
}

void StudyRecordPageTest::tabBarFollowsPages()
{
    ArticleFixture fixture(m_server);
    serveFigures(m_server, figures(1, 1, 1, "1"), figures(1, 1, 1, "1"));
    auto *view = open(fixture);
    QVERIFY(view);
    QTRY_COMPARE(view->controller()->loadState(), core::LoadState::success);
    auto *tabs = view->findChild<StudyRecordTabContent *>();
    QVERIFY(tabs);
    auto *pager = tabs->pages();
    // Each swipe waits for the pager to rest before and after, so that the next one starts on the
    // right page. The waiting macros return from this lambda only: after a failure the rest of the
    // test still runs.
    auto swipe = [pager](int dx) {
        QTRY_VERIFY(!pager->isMoving());
        testsupport::dragHorizontally(testsupport::pressPointIn(pager->page(pager->currentIndex())), dx);
        QTRY_VERIFY(!pager->isMoving());
    };
    // Two drags towards the next page, each starting on what the page shows, reach "错题记录".
    swipe(-pager->width() / 2);
    // A negative distance moves to the next page: two half-width drags go from 0 over 1 to 2.
    swipe(-pager->width() / 2);
    QCOMPARE(pager->currentIndex(), 2);
    QCOMPARE(view->controller()->tabIndex(), 2);
    QVERIFY(tabs->tab(2));
    // A small move is no drag.
    swipe(-5);
    QCOMPARE(view->controller()->tabIndex(), 2);
    tabs->tabChips()[3]->click();
    // The pager's index must follow a chip at once, even if its movement is still running.
    QCOMPARE(pager->currentIndex(), 3);
    QCOMPARE(view->controller()->tabIndex(), 3);
    swipe(-pager->width() / 2);
    // Tab 3 is the last, so a further drag forwards leaves the index where it is.
    QCOMPARE(view->controller()->tabIndex(), 3);
    // And back towards the first page.
    swipe(pager->width() / 2);
    QCOMPARE(view->controller()->tabIndex(), 2);
}

// All four chips, "配音作品" too, lie whole inside the bar and hold their whole text.
void StudyRecordPageTest::chipsStayWhole_data()
{
    snapshots_data(); // both layouts
}

void StudyRecordPageTest::chipsStayWhole()
{
    QFETCH(Layout, layout);
    ArticleFixture fixture(m_server, layout);
    serveFigures(m_server, figures(1, 1, 1, "1"), figures(1, 1, 1, "1"));
    auto *view = open(fixture);
    QVERIFY(view);
    QTRY_COMPARE(view->controller()->loadState(), core::LoadState::success);
    auto *tabs = view->findChild<StudyRecordTabContent *>();
    QVERIFY(tabs);
    QCOMPARE(tabs->tabChips().size(), 4);
    for (QPushButton *chip : tabs->tabChips()) {
        // The chip's grandparent is the area that clips the bar; the direct parent may be wider
        // than what is visible.
        QWidget *viewport = chip->parentWidget()->parentWidget();
        // Repeated until it holds, because the bar may still be laying itself out. mapTo gives the
        // chip's place in the viewport's own coordinates, so scrolling is taken into account.
        QTRY_VERIFY2(viewport->rect().contains(QRect(chip->mapTo(viewport, QPoint(0, 0)), chip->size())),
                     qPrintable(chip->text()));
        // The text is measured in the heavier weight, so a chip shown in normal weight must also
        // have room for it in bold.
        QFont bold = chip->font();
        bold.setWeight(QFont::DemiBold);
        QVERIFY2(chip->width() >= QFontMetrics(bold).horizontalAdvance(chip->text()), qPrintable(chip->text()));
    }
}

// chipsStayWhole_data calls this as well, so a row or column changed here changes that test too.
void StudyRecordPageTest::snapshots_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::newRow("landscape") << kLandscape;
    QTest::newRow("portrait") << kPortrait;
}

void StudyRecordPageTest::snapshots()
{
    QFETCH(Layout, layout);
    ArticleFixture fixture(m_server, layout);
    serveFigures(m_server, figures(12, 30, 4, "85"), figures(1, 2, 0, "50"));
    auto *view = open(fixture);
    QVERIFY(view);
    QTRY_COMPARE(view->controller()->loadState(), core::LoadState::success);
    QTest::qWait(100);
    testsupport::snapshotAndCheck(fixture.window.get(), QStringLiteral("studyrecord_page_%1").arg(layout.name));
}

void StudyRecordPageTest::largeFiguresStayWhole_data()
{
    QTest::addColumn<Layout>("layout");
    // The layouts are built here from a narrow phone and a wide tablet instead of taken from the
    // shared constants; 390 points leave the least room for four long figures.
    QTest::newRow("phone") << Layout{QStringLiteral("phone"), QSize(390, 844), QSizeF(390, 844)};
    QTest::newRow("tablet") << Layout{QStringLiteral("tablet"), QSize(1280, 800), QSizeF(1280, 800)};
}

// Four-digit counts and a rate with decimals: every figure is drawn whole ("1024", not "102").
void StudyRecordPageTest::largeFiguresStayWhole()
{
    QFETCH(Layout, layout);
    ArticleFixture fixture(m_server, layout);
    serveFigures(m_server, figures(1024, 1024, 1024, "85.71"), figures(1024, 1024, 1024, "85.71"));
    auto *view = open(fixture);
    QVERIFY(view);
    QTRY_COMPARE(view->controller()->loadState(), core::LoadState::success);
    // The geometry is checked next, so the layout gets time to settle first.
    QTest::qWait(100);
    // figureTexts below reads the texts and cannot tell whether they are cut off on screen, so
    // this check of the laid out window is needed beside it.
    const QStringList problems = testsupport::layoutProblems(fixture.window.get());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    QCOMPARE(view->findChild<StudyRecordContent *>()->figureTexts(),
             (QStringList{"1024天", "1024篇", "1024篇", "85.71%"}));
}

QTEST_MAIN(StudyRecordPageTest)
#include "tst_study_record_page.moc"
