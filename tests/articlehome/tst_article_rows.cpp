// The article row and the list of day groups: what a row shows of an article, how groups are
// titled and laid out per layout, taps, and the kept scroll position.

#include "ArticleHomeTestSupport.h"
#include "LayoutCheck.h"

#include "widget/daily_update_grouped_list_view/DailyUpdateGroupedListView.h"
#include "widget/daily_update_grouped_list_view/DailyUpdateItem.h"
#include "widget/list_row/LazyRowList.h"

#include <QResizeEvent>
#include <QScrollBar>

using namespace articletest;
using browse::DailyUpdateGroupedListView;
using browse::DailyUpdateItem;
using browse::LazyRowList;
using model::sw_book_list_by_time::BookInfoList;
using model::sw_book_list_by_time::SwBookListByTime;

namespace {

BookInfoList article(const Json &json) { return BookInfoList::fromJson(json); }

SwBookListByTime group(const Json &json) { return SwBookListByTime::fromJson(json); }

// The one string fills both "dateTime" and "date", and the ids count up from first:
// dayGroup("2024-05-06", 1, 3) holds articles 1, 2 and 3.
SwBookListByTime dayGroup(const std::string &date, int first, int count)
{
    return group({{"dateTime", date}, {"date", date}, {"bookInfoList", articlesJson(first, count)}});
}

// A row that notes every width it was given.
class WidthRecorder : public QWidget {
public:
    QList<int> widths;

protected:
    // Qt holds back the resize event of a hidden widget until it is shown, so a single entry means
    // the row already had its final width at its first showing. A second entry means it was
    // resized while visible.
    void resizeEvent(QResizeEvent *event) override { widths << event->size().width(); }
};

// findChildren follows the widget tree, which need not match the order of the articles, so the
// items are sorted by book id and callers can treat index i as the i-th article. An item without
// an id counts as 0 and sorts to the front.
QList<DailyUpdateItem *> itemsOf(QWidget *root)
{
    QList<DailyUpdateItem *> items = root->findChildren<DailyUpdateItem *>();
    std::sort(items.begin(), items.end(), [](DailyUpdateItem *a, DailyUpdateItem *b) {
        return a->bookInfo().bookId.value_or(0) < b->bookInfo().bookId.value_or(0);
    });
    return items;
}

} // namespace

class ArticleRowsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_server.listen()); }
    void chipsAndBadges_data();
    void chipsAndBadges();
    void sectionTitles_data();
    void sectionTitles();
    void linesPerLayout_data();
    void linesPerLayout();
    void tapsReachTheOwner();
    void storageKeyKeepsTheOffset();
    void rowsAreShownAtTheirOwnWidth();
    void snapshots_data();
    void snapshots();

private:
    testsupport::FakeHttpServer m_server;
};

void ArticleRowsTest::chipsAndBadges_data()
{
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("wordChip");
    QTest::addColumn<QString>("categoryChip"); // "-" for none
    QTest::addColumn<QString>("badge");

    QTest::newRow("learning") << R"({"studyStatus": 1})" << "301词" << "初中" << "学习中";
    QTest::newRow("finished") << R"({"studyStatus": 2})" << "301词" << "初中" << "已学完";
    QTest::newRow("status 3") << R"({"studyStatus": 3})" << "301词" << "初中" << "";
    QTest::newRow("status absent") << R"({"studyStatus": null})" << "301词" << "初中" << "";
    // A missing count still gives a chip, with 0 in it, whereas a missing category gives no chip
    // at all.
    QTest::newRow("no word count") << R"({"wordNum": null})" << "0词" << "初中" << "";
    QTest::newRow("no category") << R"({"kindParentName": null})" << "301词" << "-" << "";
    // An empty category differs from a missing one: the chip exists with empty text. That is why
    // the column needs "-" as its mark for no chip.
    QTest::newRow("empty category") << R"({"kindParentName": ""})" << "301词" << "" << "";
}

void ArticleRowsTest::chipsAndBadges()
{
    QFETCH(QString, extra);
    QFETCH(QString, categoryChip);
    ArticleFixture fixture(m_server);
    DailyUpdateItem row(article(articleJson(1, Json::parse(extra.toStdString()))), {});
    QTEST(row.wordChipText(), "wordChip");
    // "-" becomes nullopt and anything else, "" included, a held string, so an absent chip and an
    // empty one cannot pass for each other.
    QCOMPARE(row.categoryChipText(), categoryChip == "-" ? std::nullopt : std::optional<QString>(categoryChip));
    QTEST(row.badgeText(), "badge");
}

void ArticleRowsTest::sectionTitles_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("title");

    QTest::newRow("date with hyphens") << R"({"dateTime": "2024-05-06", "date": "2024-05-06"})" << "2024.05.06";
    QTest::newRow("date taken from dateTime") << R"({"dateTime": "2024-05-06"})" << "2024.05.06";
    // An empty date falls back to dateTime just as an absent one does, and a heading without
    // hyphens comes through unchanged.
    QTest::newRow("empty date, heading") << R"({"dateTime": "往期内容", "date": ""})" << "往期内容";
    QTest::newRow("neither") << R"({})" << "";
}

void ArticleRowsTest::sectionTitles()
{
    QFETCH(QString, json);
    QTEST(DailyUpdateGroupedListView::sectionTitle(group(Json::parse(json.toStdString()))), "title");
}

void ArticleRowsTest::linesPerLayout_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<int>("articles");
    QTest::addColumn<bool>("titled");
    QTest::addColumn<QList<QPoint>>("cells"); // (line, column) of each article in order

    const QList<QPoint> five{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}};
    QTest::newRow("landscape, five") << kLandscape << 5 << true << five;
    QTest::newRow("portrait, three") << kPortrait << 3 << true << QList<QPoint>{{0, 0}, {1, 0}, {2, 0}};
    QTest::newRow("no title") << kLandscape << 2 << false << QList<QPoint>{{0, 0}, {0, 1}};
    QTest::newRow("title alone") << kPortrait << 0 << true << QList<QPoint>{};
}

void ArticleRowsTest::linesPerLayout()
{
    QFETCH(Layout, layout);
    QFETCH(int, articles);
    QFETCH(bool, titled);
    QFETCH(QList<QPoint>, cells);
    ArticleFixture fixture(m_server, layout);
    const bool landscape = layout.window.width() > layout.window.height();
    // The untitled group leaves out both date fields, since sectionTitle can take a title from
    // either one.
    SwBookListByTime day = titled ? dayGroup("2024-05-06", 1, articles) : group({{"bookInfoList", articlesJson(1, articles)}});
    const double width = layout.window.width() - 32;
    DailyUpdateGroupedListView view(landscape, {}, {day}, 12, 12, width);
    view.resize(int(width), layout.window.height());
    view.show();
    QTest::qWait(10);

    QWidget *section = view.list()->rowWidget(0);
    QVERIFY(section);
    QCOMPARE(section->findChild<QWidget *>(QStringLiteral("sectionTitleRow")) != nullptr, titled);
    const QList<DailyUpdateItem *> items = itemsOf(section);
    QCOMPARE(items.size(), cells.size());
    // Positions are measured from the first item, which takes the title's height out of the sums.
    // An empty group leaves both values at 0, and the loop that divides by itemHeight does not
    // run.
    const int itemHeight = items.isEmpty() ? 0 : items[0]->height();
    const int top = items.isEmpty() ? 0 : items[0]->y();
    for (int i = 0; i < items.size(); ++i) {
        QCOMPARE((items[i]->y() - top) / itemHeight, cells[i].x());
        // Column 0 starts at x = 0, so x > 0 is enough to tell the second column.
        QCOMPARE(items[i]->x() > 0, cells[i].y() == 1);
        if (landscape)
            QCOMPARE(items[i]->width(), int(std::lround(view.columnWidth())));
    }
    // The section's height is exactly what the list reserved for it.
    QCOMPARE(section->height(), DailyUpdateGroupedListView::sectionHeight(day, landscape));
    // Lines count from 0, so the last cell's line plus one is the total: five articles in
    // landscape end in (2, 0), which gives 3. The empty case is split off because last() needs an
    // element.
    QCOMPARE(DailyUpdateGroupedListView::lineCount(articles, landscape), cells.isEmpty() ? 0 : cells.last().x() + 1);
}

void ArticleRowsTest::tapsReachTheOwner()
{
    ArticleFixture fixture(m_server);
    QList<qint64> tapped;
    QWidget *context = nullptr;
    DailyUpdateGroupedListView view(
        true, [&](QWidget *from, const BookInfoList &a) { tapped << a.bookId.value_or(-1); context = from; },
        {dayGroup("2024-05-06", 1, 3)}, 12, 0, 800);
    view.resize(800, 500);
    view.show();
    QTest::qWait(10);
    const QList<DailyUpdateItem *> items = itemsOf(&view);
    QCOMPARE(items.size(), 3);
    // After sorting, index 2 is article 3. The owner must receive that id, and the tapped item
    // itself as the context.
    QTest::mouseClick(items[2], Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(tapped, QList<qint64>{3});
    QCOMPARE(context, items[2]);
}

void ArticleRowsTest::storageKeyKeepsTheOffset()
{
    ArticleFixture fixture(m_server, kPortrait);
    // Offsets outlive the view that stored them, so leftovers are dropped first.
    LazyRowList::clearStoredOffsets();
    std::vector<SwBookListByTime> days;
    // Thirty sections of four articles, with ids 1 to 4, 5 to 8 and so on. The day number wraps
    // after 20, so section 20 repeats the date of section 0 while its ids stay distinct.
    for (int d = 0; d < 30; ++d)
        days.push_back(dayGroup("2024-05-" + std::to_string(10 + d % 20), d * 4 + 1, 4));
    int kept = 0;
    {
        // This view has a scope of its own so that it is destroyed before the next one is built;
        // the next can then get the offset only from what was stored.
        DailyUpdateGroupedListView view(false, {}, days, 0, 0, 343, QStringLiteral("records_learning"));
        view.resize(343, 600);
        view.show();
        QTest::qWait(10);
        view.list()->jumpTo(2500);
        kept = view.list()->offset();
        QVERIFY(kept > 0);
        // Only the sections near the viewport exist.
        QVERIFY(view.list()->builtCount() < 8);
    }
    DailyUpdateGroupedListView again(false, {}, days, 0, 0, 343, QStringLiteral("records_learning"));
    again.resize(343, 600);
    again.show();
    QTest::qWait(10);
    QCOMPARE(again.list()->offset(), kept);
    // Another key over the same days starts at the top: the offset belongs to the key, not to the
    // content.
    DailyUpdateGroupedListView other(false, {}, days, 0, 0, 343, QStringLiteral("records_finished"));
    other.resize(343, 600);
    other.show();
    QTest::qWait(10);
    QCOMPARE(other.list()->offset(), 0);
}

void ArticleRowsTest::rowsAreShownAtTheirOwnWidth()
{
    // A row laid out first at a default size and then again at its place costs a new row
    // twice its text layout: each row is shown already placed.
    LazyRowList list;
    // Rows may be deleted once they are scrolled away; QPointer then turns null and the loop at
    // the end skips them.
    QList<QPointer<WidthRecorder>> rows;
    // Forty rows of 90 make 3600, so the jump to 1500 stays in range. The 400 high list meets rows
    // 0 to 4 at first and rows 16 to 21 after the jump, which is why more than five must have been
    // made.
    list.setRows(40, [](int) { return 90; }, [&rows](int) {
        auto *row = new WidthRecorder;
        rows << row;
        return row;
    });
    list.resize(300, 400);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.jumpTo(1500);
    QCoreApplication::processEvents();
    QVERIFY(rows.size() > 5);
    const int width = list.viewport()->width();
    for (const QPointer<WidthRecorder> &row : rows)
        if (row)
            QCOMPARE(row->widths, QList<int>{width});
}

void ArticleRowsTest::snapshots_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::newRow("landscape") << kLandscape;
    QTest::newRow("portrait") << kPortrait;
}

void ArticleRowsTest::snapshots()
{
    QFETCH(Layout, layout);
    ArticleFixture fixture(m_server, layout);
    const bool landscape = layout.window.width() > layout.window.height();
    const int margin = landscape ? 16 : 12;
    // This equals the width the layout leaves between its side margins, so the view computes its
    // columns for the space it really gets.
    const double width = layout.window.width() - 2 * margin;
    std::vector<SwBookListByTime> days;
    days.push_back(group({{"dateTime", "2024-05-06"},
                          {"bookInfoList",
                           {articleJson(1, {{"studyStatus", 1}}),
                            articleJson(2, {{"studyStatus", 2},
                                            {"bookCnName", "一个很长很长的中文标题，需要两行才能显示完整，超出部分用省略号"},
                                            {"kindParentName", "高中阅读理解与写作拓展训练"}}),
                            articleJson(3, {{"wordNum", nullptr}, {"kindParentName", nullptr}, {"createTime", nullptr}})}}}));
    days.push_back(group({{"dateTime", "往期内容"}, {"date", "往期内容"}, {"bookInfoList", Json::array()}}));
    days.push_back(dayGroup("2024-05-04", 4, 2));
    QWidget page;
    page.setStyleSheet(QStringLiteral("background: white;"));
    auto *column = new QVBoxLayout(&page);
    column->setContentsMargins(margin, margin, margin, 0);
    column->addWidget(new DailyUpdateGroupedListView(landscape, {}, days, 12, 12, width));
    page.resize(layout.window);
    page.show();
    QTest::qWait(50);
    testsupport::snapshotAndCheck(&page, QStringLiteral("articlehome_rows_%1").arg(layout.name));
}

QTEST_MAIN(ArticleRowsTest)
#include "tst_article_rows.moc"
