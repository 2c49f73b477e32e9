// How a paged list's refresh and load-more end: the header and footer texts, and that a failed
// load-more can be retried while a failed refresh leaves the footer as it was.

#include "core/base/RefreshController.h"
#include "widget/SmartRefreshWidget.h"

#include <QListWidget>
#include <QTest>

using core::RefreshController;
using core::SmartRefreshOptions;
using core::SmartRefreshWidget;

class RefreshMarksTest : public QObject {
    Q_OBJECT
private slots:
    void endings_data();
    void endings();
    void failedLoadMoreIsRetried();
    void refreshKeepsTheFooterWhenAsked();
    void widgetShowsTheMarkForAMoment();
};

// Names the call that ends the phase, except that failedRefresh and failedLoad both stand for
// failed() and differ only in which phase was begun first. The metatype declaration lets QTest
// keep the value in a table column.
enum class Ending { refreshCompleted, refreshFailed, loadComplete, loadNoData, loadFailed, failedRefresh, failedLoad };
Q_DECLARE_METATYPE(Ending)

void RefreshMarksTest::endings_data()
{
    QTest::addColumn<bool>("startWithNoMore");
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("footer");
    // What beginLoad() must return once the ending has been handled, so false means the list has
    // reached its end.
    QTest::addColumn<bool>("canLoadMore");

    QTest::newRow("refresh completed") << true << Ending::refreshCompleted << "刷新完成" << "上划加载" << true;
    // The old list stays on screen after a failed refresh, so its end still holds: the footer is
    // unchanged and beginLoad() is refused.
    QTest::newRow("refresh failed keeps the end") << true << Ending::refreshFailed << "刷新失败" << "没有更多数据了"
                                                  << false;
    QTest::newRow("refresh failed, more possible") << false << Ending::refreshFailed << "刷新失败" << "上划加载" << true;
    QTest::newRow("load complete") << false << Ending::loadComplete << "下拉刷新" << "上划加载" << true;
    QTest::newRow("load no data") << false << Ending::loadNoData << "下拉刷新" << "没有更多数据了" << false;
    // The footer text differs from the idle one, yet beginLoad() is accepted: a failure, unlike
    // loadNoData(), does not close the list.
    QTest::newRow("load failed") << false << Ending::loadFailed << "下拉刷新" << "加载失败" << true;
    // failed() takes no hint about what it ends, so this row and the next tell the two cases apart
    // by the phase that was running.
    QTest::newRow("failed() ends a refresh") << false << Ending::failedRefresh << "刷新失败" << "上划加载" << true;
    QTest::newRow("failed() ends a load-more") << false << Ending::failedLoad << "下拉刷新" << "加载失败" << true;
}

void RefreshMarksTest::endings()
{
    QFETCH(bool, startWithNoMore);
    QFETCH(Ending, ending);
    RefreshController refresh;
    // The no-more state is reached through a real load, which also leaves the controller idle
    // again for the phase under test.
    if (startWithNoMore) {
        QVERIFY(refresh.beginLoad());
        refresh.loadNoData();
    }
    const bool isRefresh =
        ending == Ending::refreshCompleted || ending == Ending::refreshFailed || ending == Ending::failedRefresh;
    // In the rows that start with no more data this also proves that the end of the list does not
    // block a refresh.
    QVERIFY(isRefresh ? refresh.beginRefresh() : refresh.beginLoad());
    QCOMPARE(isRefresh ? refresh.headerText() : refresh.footerText(), isRefresh ? "刷新中" : "加载中");
    switch (ending) {
    case Ending::refreshCompleted: refresh.refreshCompleted(); break;
    case Ending::refreshFailed: refresh.refreshFailed(); break;
    case Ending::loadComplete: refresh.loadComplete(); break;
    case Ending::loadNoData: refresh.loadNoData(); break;
    case Ending::loadFailed: refresh.loadFailed(); break;
    case Ending::failedRefresh:
    case Ending::failedLoad: refresh.failed(); break;
    }
    QCOMPARE(refresh.phase(), RefreshController::Phase::idle);
    QTEST(refresh.headerText(), "header");
    QTEST(refresh.footerText(), "footer");
    // Must come last: an accepted beginLoad() starts a new phase and would change the footer text
    // compared above.
    QTEST(refresh.beginLoad(), "canLoadMore");
}

void RefreshMarksTest::failedLoadMoreIsRetried()
{
    RefreshController refresh;
    int loads = 0;
    SmartRefreshOptions options;
    // The counter is captured by reference and declared before the widget, so it outlives the
    // callback.
    options.onLoadMore = [&loads]() { ++loads; };
    SmartRefreshWidget list(&refresh, new QListWidget, options);
    QVERIFY(list.pullUp());
    QVERIFY(!list.pullUp()); // one at a time
    refresh.loadFailed();
    QVERIFY(list.pullUp()); // asks again
    // Of the three pulls only the first and third were accepted, so the refused one must not have
    // reached the callback.
    QCOMPARE(loads, 2);
    // A new refresh clears the last mark while it runs.
    refresh.loadComplete();
    // This refresh is started only to fail, which leaves a mark for the next beginRefresh() to
    // clear.
    QVERIFY(refresh.beginRefresh());
    refresh.refreshFailed();
    QVERIFY(refresh.beginRefresh());
    QCOMPARE(refresh.lastRefresh(), RefreshController::RefreshMark::none);
    QCOMPARE(refresh.headerText(), QStringLiteral("刷新中"));
}

void RefreshMarksTest::refreshKeepsTheFooterWhenAsked()
{
    RefreshController refresh;
    QVERIFY(refresh.beginLoad());
    refresh.loadNoData();
    QVERIFY(refresh.beginRefresh());
    // With false the refresh succeeds but does not reopen the list; the table above calls it
    // without an argument and expects the footer to be reset.
    refresh.refreshCompleted(false);
    QVERIFY(refresh.noMoreData());
    QCOMPARE(refresh.footerText(), QStringLiteral("没有更多数据了"));
}

void RefreshMarksTest::widgetShowsTheMarkForAMoment()
{
    RefreshController refresh;
    // No callbacks are passed, so a pull only moves the controller and the test ends each phase
    // itself.
    SmartRefreshWidget list(&refresh, new QListWidget);
    QVERIFY(list.pullDown());
    QCOMPARE(list.indicatorText(), QStringLiteral("刷新中"));
    refresh.refreshFailed();
    QCOMPARE(list.indicatorText(), QStringLiteral("刷新失败"));
    // Polls until the text is empty; the extra two seconds are slack for a slow machine, not part
    // of the display time.
    QTRY_COMPARE_WITH_TIMEOUT(list.indicatorText(), QString(), SmartRefreshWidget::kMarkShownMs + 2000);

    QVERIFY(list.pullUp());
    QCOMPARE(list.indicatorText(), QStringLiteral("加载中"));
    refresh.loadFailed();
    QCOMPARE(list.indicatorText(), QStringLiteral("加载失败")); // stays until the next pull-up
    QVERIFY(list.indicatorShowsFailure());
    QVERIFY(list.pullUp());
    QCOMPARE(list.indicatorText(), QStringLiteral("加载中"));
    QVERIFY(!list.indicatorShowsFailure());
    refresh.loadComplete();
    QCOMPARE(list.indicatorText(), QString()); // back to idle: nothing under the list
}

QTEST_MAIN(RefreshMarksTest)
#include "tst_refresh_marks.moc"
