// The word-plan card and the word-book cover: what the card shows and calls for each shape of
// the two plan beans, and when its progress bar grows again.
#include "WordPlanTestSupport.h"

#include "FakeAnimationClock.h"

#include "page/word/word_study_plan/widget/BookCoverImage.h"
#include "page/word/word_study_plan/widget/PlanProgressGauge.h"
#include "page/word/word_study_plan/widget/WordStudyEntry.h"
#include "widget/CustomNetworkImage.h"

#include <QVBoxLayout>

using namespace notebook;
using plantest::Json;
using Book = WordStudyEntry::LoginPlanBookInfoBean;
using Today = WordStudyEntry::HomeTodayPlanBookInfoBean;

// QTest stores column values as QVariant, so the optional beans need a metatype. The macro has to
// stand at namespace scope, ahead of the first addColumn that uses the type.
Q_DECLARE_METATYPE(std::optional<Book>)
Q_DECLARE_METATYPE(std::optional<Today>)

namespace {

// Keys left out of the JSON stay unset in the bean. The rows below rely on that, since an absent
// count and a count of 0 behave differently.
std::optional<Book> book(const Json &json)
{
    return Book::fromJson(json);
}

std::optional<Today> today(const Json &json)
{
    return Today::fromJson(json);
}

} // namespace

// Each test puts a card on a page in a fresh world and reads back its texts, labels and gauge. The
// card's four callbacks only append a word to m_calls, so a test can compare which ones ran and in
// what order.
class WordPlanCardTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<plantest::World> m_world;
    QStringList m_calls;

    // Builds a page around one card, pushes it and returns the card. The layout makes the page the
    // card's parent, so the pointer is good only while that page lives.
    WordStudyEntry *place(const std::optional<Book> &plan, const std::optional<Today> &day)
    {
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("cardHost"));
        page->setAttribute(Qt::WA_StyledBackground);
        // The selector names the page, so the background does not spread to the card's own
        // widgets.
        page->setStyleSheet(QStringLiteral("#cardHost { background: #EEF6FF; }"));
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(16, 16, 16, 16);
        auto *entry = new WordStudyEntry([this]() { m_calls << "edit"; }, plan, day, [this]() { m_calls << "switch"; },
                                         [this]() { m_calls << "learn"; }, [this]() { m_calls << "review"; });
        column->addWidget(entry);
        column->addStretch();
        core::RouteUtils::push(m_world->top(), page);
        // Lets the event loop show and lay out the page. Clicks and widths taken before that would
        // use unfinished geometry.
        QTest::qWait(50);
        return entry;
    }

private slots:
    // QTest runs this before every data row as well as every plain test, so no calls or pages
    // carry over between rows.
    void init()
    {
        m_world = std::make_unique<plantest::World>();
        m_calls.clear();
    }
    void cleanup() { m_world.reset(); }

    void showsAndCalls_data()
    {
        // The type of each column must be the very type that QFETCH names in the test function, or
        // the fetch fails at run time.
        QTest::addColumn<std::optional<Book>>("plan");
        QTest::addColumn<std::optional<Today>>("day");
        QTest::addColumn<QStringList>("texts"); // studied, total, today's study line, review line
        QTest::addColumn<double>("bar");
        QTest::addColumn<QString>("learnLabel");
        QTest::addColumn<QString>("reviewLabel");
        QTest::addColumn<QStringList>("calls"); // after tapping both buttons

        const QStringList both{"learn", "review"};
        // Without beans the counts read 0, yet both buttons still call, because nothing says that
        // today's amount is zero.
        QTest::newRow("no beans") << std::optional<Book>() << std::optional<Today>()
                                  << QStringList{"已学 0", "总词数 0", "0/0 学习", "0/0 复习"} << 0.0 << kNewLearnText
                                  << kReviewText << both;
        // The bar is the studied share in percent: 30 / 120 * 100 = 25.
        QTest::newRow("30 of 120") << book({{"bookId", 9}, {"bookName", "初中核心词"}, {"bookTypeName", "中考"},
                                            {"studyNum", 30}, {"bookWordsNum", 120}})
                                   << today({{"planId", 3}, {"todayStudyNum", 4}, {"todayAllNum", 20},
                                             {"todayReviewedDataNum", 1}, {"todayReviewDataNum", 6}})
                                   << QStringList{"已学 30", "总词数 120", "4/20 学习", "1/6 复习"} << 25.0 << kNewLearnText
                                   << kReviewText << both;
        // An explicit todayAllNum of 0 changes the learn label and silences that button, while the
        // 5 words to review keep the other one working.
        QTest::newRow("nothing new, some review")
            << book({{"bookId", 9}}) << today({{"planId", 3}, {"todayAllNum", 0}, {"todayReviewDataNum", 5}})
            << QStringList{"已学 0", "总词数 0", "0/0 学习", "0/5 复习"} << 0.0 << kNoNewLearnText << kReviewText
            << QStringList{"review"};
        QTest::newRow("nothing at all today")
            << book({{"bookId", 9}}) << today({{"planId", 3}, {"todayAllNum", 0}, {"todayReviewDataNum", 0}})
            << QStringList{"已学 0", "总词数 0", "0/0 学习", "0/0 复习"} << 0.0 << kNoNewLearnText << kNoReviewText
            << QStringList{};
        // Absent counts are shown as 0, as in "2/0", but do not switch the buttons off as an
        // explicit 0 does.
        QTest::newRow("absent counts stay active")
            << book({{"bookId", 9}}) << today({{"planId", 3}, {"todayStudyNum", 2}})
            << QStringList{"已学 0", "总词数 0", "2/0 学习", "0/0 复习"} << 0.0 << kNewLearnText << kReviewText << both;
        // With no total the share is taken over 1, so 30 / 1 is far above 100 percent and the bar
        // stops at 100, although the text shows a total of 0.
        QTest::newRow("absent total counts one") << book({{"bookId", 9}, {"studyNum", 30}}) << std::optional<Today>()
                                                 << QStringList{"已学 30", "总词数 0", "0/0 学习", "0/0 复习"} << 100.0
                                                 << kNewLearnText << kReviewText << both;
        // An explicit total of 0 gives an empty bar, whatever has been studied, unlike the absent
        // total above.
        QTest::newRow("zero total") << book({{"bookId", 9}, {"studyNum", 3}, {"bookWordsNum", 0}}) << std::optional<Today>()
                                    << QStringList{"已学 3", "总词数 0", "0/0 学习", "0/0 复习"} << 0.0 << kNewLearnText
                                    << kReviewText << both;
        // 130 / 120 is about 108 percent. The bar is capped at 100, but the texts keep the real
        // counts.
        QTest::newRow("more studied than the book holds")
            << book({{"bookId", 9}, {"studyNum", 130}, {"bookWordsNum", 120}}) << std::optional<Today>()
            << QStringList{"已学 130", "总词数 120", "0/0 学习", "0/0 复习"} << 100.0 << kNewLearnText << kReviewText << both;
    }

    void showsAndCalls()
    {
        QFETCH(std::optional<Book>, plan);
        QFETCH(std::optional<Today>, day);
        QFETCH(QStringList, texts);
        QFETCH(double, bar);
        QFETCH(QString, learnLabel);
        QFETCH(QString, reviewLabel);
        QFETCH(QStringList, calls);
        auto *entry = place(plan, day);
        QCOMPARE(QStringList({entry->studiedText(), entry->totalText(), entry->todayStudyLine(), entry->todayReviewLine()}),
                 texts);
        // value() is the target, so it can be checked while the bar is still growing. The figure
        // on its way there is shownValue().
        QCOMPARE(entry->gauge()->value(), bar);
        QCOMPARE(entry->newLearnLabel(), learnLabel);
        QCOMPARE(entry->reviewLabel(), reviewLabel);
        // Both buttons are clicked in every row. A button with nothing to do must leave no entry,
        // so the row's list is compared whole.
        QTest::mouseClick(entry->newLearnButton(), Qt::LeftButton);
        QTest::mouseClick(entry->reviewButton(), Qt::LeftButton);
        QCOMPARE(m_calls, calls);
        // "修改" and the badge answer whatever the beans hold.
        m_calls.clear();
        QTest::mouseClick(entry->editChip(), Qt::LeftButton);
        QTest::mouseClick(entry->cover()->switchBadge(), Qt::LeftButton, {}, QPoint(4, 4));
        QCOMPARE(m_calls, QStringList({"edit", "switch"}));
        if (!plan) {
            QCOMPARE(entry->bookName(), QString());
            QVERIFY(!entry->cover()->picture());
        }
    }

    void theCoverItselfDoesNotReact()
    {
        auto *entry = place(std::nullopt, std::nullopt);
        // The click lands 3 pixels in from the right edge of the cover. Only the badge may start a
        // switch, so nothing is recorded.
        QTest::mouseClick(entry->cover(), Qt::LeftButton, {}, QPoint(entry->cover()->width() - 3, 4));
        QVERIFY(m_calls.isEmpty());
    }

    void theBarGrowsAgainOnlyForAnotherBookOrCount()
    {
        // Made before the card, so that the growth runs on this clock and moves only when the test
        // advances it.
        testsupport::FakeAnimationClock clock;
        auto plan = book({{"bookId", 9}, {"studyNum", 30}, {"bookWordsNum", 120}});
        auto *entry = place(plan, std::nullopt);
        // Half a second is part of the way, so the bar must be strictly between 0 and its target
        // of 25. At 1100 ms in all it has arrived.
        clock.advanceBy(500);
        QVERIFY(entry->gauge()->isAnimating());
        QVERIFY(entry->gauge()->shownValue() > 0 && entry->gauge()->shownValue() < 25);
        clock.advanceBy(600);
        QCOMPARE(entry->gauge()->shownValue(), 25.0);
        // A QPointer turns null when the old gauge is deleted. A raw pointer could match a new
        // gauge that was given the same address.
        QPointer<PlanProgressGauge> first = entry->gauge();
        // The same book and count (another total, today's numbers): the same bar, not regrown.
        plan->bookWordsNum = 60;
        // 30 of 60 is 50 percent. The bar jumps there at once, since the book id and studied
        // count, which decide on a new gauge, are unchanged.
        entry->setBeans(plan, today({{"planId", 1}, {"todayAllNum", 3}}));
        QCOMPARE(entry->gauge(), first.data());
        QCOMPARE(entry->gauge()->shownValue(), 50.0);
        QVERIFY(!entry->gauge()->isAnimating());
        // A new studied count: a new bar from 0.
        plan->studyNum = 45;
        // 45 of 60 is 75 percent, and this time the changed studied count replaces the gauge.
        entry->setBeans(plan, std::nullopt);
        QVERIFY(entry->gauge() != first.data());
        clock.advanceBy(16);
        QVERIFY(entry->gauge()->isAnimating());
        QVERIFY(entry->gauge()->shownValue() < 75);
        clock.advanceBy(1100);
        QCOMPARE(entry->gauge()->shownValue(), 75.0);
        // Another book with the same count grows again too.
        QPointer<PlanProgressGauge> second = entry->gauge();
        // The count stays at 45, so only the book id can cause this replacement.
        plan->bookId = 10;
        entry->setBeans(plan, std::nullopt);
        QVERIFY(entry->gauge() != second.data());
    }

    void coverWithoutAddress()
    {
        // An empty address creates no picture, and the badge exists only when it is asked for, as
        // in the next cover.
        BookCoverImage bare(63, 84, QString());
        QVERIFY(!bare.picture());
        QVERIFY(!bare.switchBadge());
        int taps = 0;
        BookCoverImage badge(83, 110, QString(), true, [&taps]() { ++taps; });
        QVERIFY(badge.switchBadge());
        BookCoverImage pictured(83, 110, QStringLiteral("https://img.test/c.png"));
        QVERIFY(pictured.picture());
        // Only the address handed to the picture is checked, so nothing has to be downloaded.
        QCOMPARE(pictured.picture()->url(), QStringLiteral("https://img.test/c.png"));
    }

    void screenshots_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("full");
        // The row name becomes part of the snapshot name, so it must stay unique.
        QTest::newRow("full_landscape") << plantest::kLandscape << true;
        QTest::newRow("empty_landscape") << plantest::kLandscape << false;
        QTest::newRow("full_portrait") << plantest::kPortrait << true;
        QTest::newRow("empty_portrait") << plantest::kPortrait << false;
    }

    void screenshots()
    {
        QFETCH(QSize, size);
        QFETCH(bool, full);
        // Resized before the card is placed, so that it is laid out at the final size from the
        // start.
        m_world->resize(size);
        // The full rows use an overlong title and type name to strain the layout. The others have
        // no book and zero counts, which gives the labels for nothing to learn or review.
        if (full)
            place(book({{"bookId", 9}, {"bookName", testsupport::kLongChineseTitle.toStdString()},
                        {"bookTypeName", testsupport::kLongName.toStdString()}, {"bookCover", m_world->coverUrl().toStdString()},
                        {"studyNum", 30}, {"bookWordsNum", 120}}),
                  today({{"planId", 3}, {"todayStudyNum", 4}, {"todayAllNum", 20}, {"todayReviewedDataNum", 1},
                         {"todayReviewDataNum", 6}}));
        else
            place(std::nullopt, today({{"planId", 3}, {"todayAllNum", 0}, {"todayReviewDataNum", 0}}));
        // No fake clock runs here, so real time has to pass: 1200 ms is longer than the 1100 ms
        // that suffice in the growth test.
        QTest::qWait(1200); // the bar has grown
        m_world->snapshot(QStringLiteral("wordplan_card_%1").arg(QString::fromLatin1(QTest::currentDataTag())));
    }
};

QTEST_MAIN(WordPlanCardTest)
#include "tst_word_plan_card.moc"
