// The collections page against the loopback server: only the page in view requests, pills and
// swipes stay in step, a cancelled book leaves its tab at once and the tab then reloads,
// cancelling the only phrase ends on the empty message, a phrase tap stops the one playing,
// paging on 16, and a logout (also one during a held request) leaves every page on the login
// view with no earlier rows.
#include "BookshelfTestSupport.h"

#include "FakeAudioHost.h"
#include "LayoutCheck.h"
#include "ListPull.h"
#include "PagerDrag.h"
#include "common/audio/AudioChannelProtocol.h"
#include "common/navigation/RouteUtils.h"
#include "core/base/RefreshController.h"
#include "page/article/article_read_tab/accumulation_tab/AccumulationCards.h"
#include "page/bookshelf/UserCollectBookPage.h"
#include "page/bookshelf/collect/CollectTabViews.h"
#include "widget/book_info_list_widget/BookInfoListWidget.h"

#include "FailureTable.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

using namespace bookshelf;
using shelftest::FakeReply;
using shelftest::Json;

namespace {

const QString kPhrases = QStringLiteral("/swCollect/phraseCollectList");
const QString kSentences = QStringLiteral("/swCollect/sentenceCollectList");
const QString kCollectBooks = QStringLiteral("/user-collect-info/collectBookList");
const QString kCancelPhrase = QStringLiteral("/swCollect/cancelPhraseCollect");
const QString kCancelBook = QStringLiteral("/user-collect-info/cancelCollectBook");

// `count` collected phrases from article 9, numbers from `first`; odd numbers have no recording.
Json phrases(int first, int count, bool withVoice = true)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        const int n = first + i;
        Json phrase{{"phrEn", QStringLiteral("phrase %1").arg(n).toStdString()},
                    {"phrCn", QStringLiteral("短语 %1").arg(n).toStdString()},
                    {"orderNum", n}};
        if (withVoice)
            phrase["voiceUrl"] = QStringLiteral("https://voice.test/p%1.mp3").arg(n).toStdString();
        list.push_back(Json{{"bookId", 9}, {"orderNum", n}, {"dataJson", phrase}});
    }
    return Json{{"dataList", list}};
}

Json sentences(int count)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(Json{{"bookId", 9},
                            {"orderNum", i + 1},
                            {"dataJson", Json{{"patternSenEn", "It is ... that ..."},
                                              {"patternSenCn", "强调句"},
                                              {"enlightenment", "强调"},
                                              {"orderNum", i + 1}}}});
    return Json{{"dataList", list}};
}

} // namespace

class CollectionsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<shelftest::World> m_world;
    QPointer<UserCollectBookPage> m_page;

    int count(const QString &path) const { return m_world->server->count(path); }
    UserCollectBookPage *openPage()
    {
        m_page = new UserCollectBookPage;
        core::RouteUtils::push(m_world->top(), m_page);
        QTest::qWait(30);
        return m_page;
    }
    PhraseTabView *phrasePage() const { return qobject_cast<PhraseTabView *>(m_page->page(0)); }
    // The number of the phrase a card shows ("phrase 12" -> 12), -1 for none.
    static int phraseOf(QWidget *card)
    {
        for (auto *label : card->findChildren<QLabel *>())
            if (label->text().startsWith(QStringLiteral("phrase ")))
                return label->text().mid(7).toInt();
        return -1;
    }
    // The built card lying at the top edge of the list's view.
    QWidget *cardAtTop() const
    {
        QWidget *viewport = phrasePage()->list()->viewport();
        for (QWidget *card : phrasePage()->cards()) {
            const QRect place(card->mapTo(viewport, QPoint(0, 0)), card->size());
            if (card->isVisible() && place.bottom() >= 0 && place.top() <= 0)
                return card;
        }
        return nullptr;
    }
    int phraseAtTop() const
    {
        QWidget *card = cardAtTop();
        return card ? phraseOf(card) : -1;
    }
    UserCollectTabPage *tab(int index) const { return qobject_cast<UserCollectTabPage *>(m_page->page(index)); }
    bool pressButton(const QString &text)
    {
        for (auto *button : m_world->top()->findChildren<QPushButton *>())
            if (button->text() == text && button->isVisible()) {
                button->click();
                return true;
            }
        return false;
    }

private slots:
    void init()
    {
        m_world = std::make_unique<shelftest::World>();
        m_world->server->route(kPhrases, FakeReply::envelope(phrases(1, 3)));
        m_world->server->route(kSentences, FakeReply::envelope(sentences(2)));
        m_world->server->route(kCollectBooks, FakeReply::envelope(shelftest::bookRows(1, 3)));
        m_world->logIn();
    }
    void cleanup() { m_world.reset(); }

    void onlyThePageInViewRequestsAndPillsFollowSwipes()
    {
        openPage();
        QCOMPARE(m_page->collectType(), kSourcePhrases);
        QCOMPARE(m_page->sourceTabBar()->selectedType(), kSourcePhrases);
        QTRY_COMPARE(phrasePage()->cards().size(), 3);
        QCOMPARE(m_world->server->last(kPhrases).json().dump(), Json({{"pageNo", 1}, {"pageSize", 16}}).dump());
        // The first card is drawn selected before any tap.
        QVERIFY(qobject_cast<article::PhraseCard *>(phrasePage()->cards().first())->isSelected());
        QCOMPARE(count(kSentences), 0);
        QCOMPARE(count(kCollectBooks), 0);
        QVERIFY(!m_page->page(1) && !m_page->page(2) && !m_page->page(3));

        // A pill tap moves to the books page, which loads its first page.
        m_page->_onCollectTypeChanged(kSourceBooks);
        QCOMPARE(m_page->currentPage(), 3);
        QTRY_COMPARE(tab(3)->books().size(), std::size_t(3));
        QCOMPARE(m_world->server->last(kCollectBooks).json().dump(), Json({{"bookType", 1}, {"pageNo", 1}, {"pageSize", 16}}).dump());
        QCOMPARE(count(kSentences), 0);

        // A swipe back to the articles page selects "时文" without a tap; articles then load.
        QTRY_VERIFY(!m_page->pager()->isMoving());
        testsupport::dragHorizontally(testsupport::pressPointIn(tab(3)), m_page->pager()->width() / 2);
        QTRY_COMPARE(m_page->currentPage(), 2);
        QCOMPARE(m_page->collectType(), kSourceArticles);
        QCOMPARE(m_page->sourceTabBar()->selectedType(), kSourceArticles);
        QTRY_COMPARE(count(kCollectBooks), 2);
        QCOMPARE(m_world->server->last(kCollectBooks).json()["bookType"].get<int>(), 2);

        // A page seen before keeps its list when it comes back into view.
        QTRY_VERIFY(!m_page->pager()->isMoving());
        testsupport::dragHorizontally(testsupport::pressPointIn(tab(2)), -m_page->pager()->width() / 2);
        QTRY_COMPARE(m_page->currentPage(), 3);
        QTest::qWait(50);
        QCOMPARE(count(kCollectBooks), 2);
        QVERIFY(!tab(2)->isActive());
    }

    void aFailedFirstPageShowsTheFailure_data() { testsupport::addFailureRows(); }
    // The collected books' first page that failed is never "暂无收藏内容".
    void aFailedFirstPageShowsTheFailure()
    {
        QFETCH(testsupport::FailureKind, failure);
        testsupport::failFirstRequest(*m_world->server, kCollectBooks, failure);
        openPage();
        m_page->_onCollectTypeChanged(kSourceBooks);
        QTRY_VERIFY(tab(3));
        UserCollectTabPage *list = tab(3);
        testsupport::FailureLookProbe probe;
        probe.failureView = [list]() { return failurecheck::shownFailure(list); };
        probe.showsEmpty = [list]() { return failurecheck::showsText(list, kNoCollectText); };
        probe.showsContent = [list]() { return list->books().size() == 3; };
        probe.retry = [&probe]() { QVERIFY(testsupport::clickRetry(probe.failureView())); };
        testsupport::checkFailureThenRetry(failure, probe);
    }

    void aCancelledBookLeavesAtOnceThenTheTabReloads()
    {
        openPage();
        m_page->_onCollectTypeChanged(kSourceBooks);
        QTRY_COMPARE(tab(3)->rows().size(), 3);
        m_world->server->route(kCancelBook, FakeReply::envelope(true).held());
        m_world->server->route(kCollectBooks, FakeReply::envelope(shelftest::bookRows(1, 1)).held());

        auto *row = qobject_cast<browse::BookInfoListWidget *>(tab(3)->rows().at(1));
        QVERIFY(row);
        row->cancelCollect();
        QTest::qWait(20);
        QVERIFY(pressButton(QStringLiteral("确认")));
        QTRY_COMPARE(m_world->server->heldCount(), 1);
        QVERIFY(m_world->server->release());
        // The row is gone before the reload from page 1 has answered.
        QTRY_COMPARE(count(kCollectBooks), 2);
        QCOMPARE(m_world->server->last(kCollectBooks).json()["pageNo"].get<int>(), 1);
        QTRY_COMPARE(m_world->server->heldCount(), 1);
        for (const auto &book : tab(3)->books())
            QVERIFY(book.bookId.value_or(0) != 2);
        QVERIFY(m_world->server->release());
        QTRY_COMPARE(tab(3)->books().size(), std::size_t(1));
        QVERIFY(!tab(3)->hasMore());
    }

    void cancellingTheOnlyPhraseEndsOnTheEmptyMessage()
    {
        m_world->server->route(kPhrases, FakeReply::envelope(phrases(4, 1)));
        m_world->server->route(kCancelPhrase, FakeReply::envelope(Json()));
        openPage();
        QTRY_COMPARE(phrasePage()->cards().size(), 1);
        m_world->server->route(kPhrases, FakeReply::envelope(Json{{"dataList", Json::array()}}));

        auto *card = qobject_cast<article::PhraseCard *>(phrasePage()->cards().first());
        (void)card->toggleCollect();
        QTRY_COMPARE(count(kCancelPhrase), 1);
        QCOMPARE(m_world->server->last(kCancelPhrase).json().dump(), Json({{"bookId", 9}, {"orderNum", 4}}).dump());
        QTRY_COMPARE(count(kPhrases), 2);
        QCOMPARE(m_world->server->last(kPhrases).json()["pageNo"].get<int>(), 1);
        QTRY_COMPARE(phrasePage()->emptyText(), kNoPhrasesCollectedText);
        QVERIFY(phrasePage()->cards().isEmpty());
    }

    void aPhraseTapStopsTheOnePlaying()
    {
        testsupport::FakeAudioPlayerHost host;
        m_world->server->route(kPhrases, FakeReply::envelope(phrases(1, 2)));
        openPage();
        QTRY_COMPARE(phrasePage()->cards().size(), 2);
        auto *controller = phrasePage()->controller();
        QTRY_VERIFY(controller->voiceUtils()->ensureInitialized().isSettled());

        controller->handlePhraseTap(0, *controller->items()[0].dataJson);
        QTRY_VERIFY(host.sources().contains(QStringLiteral("https://voice.test/p1.mp3")));
        QCOMPARE(controller->playingIndex(), 0);
        const int stopsBefore = host.count(QStringLiteral("stop"));

        controller->handlePhraseTap(1, *controller->items()[1].dataJson);
        QTRY_VERIFY(host.sources().contains(QStringLiteral("https://voice.test/p2.mp3")));
        QVERIFY(host.count(QStringLiteral("stop")) > stopsBefore);
        QCOMPARE(controller->selectedIndex(), 1);
        QCOMPARE(controller->playingIndex(), 1);
        QTRY_VERIFY(qobject_cast<article::PhraseCard *>(phrasePage()->cards().at(1))->isSelected());
        QVERIFY(controller->playingAnimation()->state() == QAbstractAnimation::Running);

        // Its end clears the playing mark.
        host.sendCompleted(host.lastPlayerId());
        QTRY_COMPARE(controller->playingIndex(), -1);
        QVERIFY(controller->playingAnimation()->state() != QAbstractAnimation::Running);
    }

    // A tap on a card and the end of its recording build again only the cards whose look they
    // change (the one that opens, the one that closes); every other card stays the same object.
    void aPhraseTapKeepsTheCardsItDoesNotTouch()
    {
        testsupport::FakeAudioPlayerHost host;
        m_world->server->route(kPhrases, FakeReply::envelope(phrases(1, 5)));
        openPage();
        QTRY_COMPARE(phrasePage()->cards().size(), 5);
        auto *controller = phrasePage()->controller();
        QTRY_VERIFY(controller->voiceUtils()->ensureInitialized().isSettled());
        QTest::qWait(30);
        QList<QPointer<QWidget>> kept;
        for (QWidget *card : phrasePage()->cards())
            kept << card;
        const auto untouchedStay = [&](QList<int> touched) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const QList<QWidget *> cards = phrasePage()->cards();
            for (int i = 0; i < kept.size(); ++i)
                if (!touched.contains(i) && (!kept[i] || cards.value(i) != kept[i]))
                    return false;
            return true;
        };
        QWidget *third = phrasePage()->cards().at(2);
        QTest::mouseClick(third, Qt::LeftButton, Qt::NoModifier, QPoint(third->width() / 2, 6));
        QCOMPARE(controller->selectedIndex(), 2);
        QTRY_VERIFY(qobject_cast<article::PhraseCard *>(phrasePage()->cards().at(2))->isSelected());
        QVERIFY(untouchedStay({0, 2}));
        QVERIFY(!qobject_cast<article::PhraseCard *>(phrasePage()->cards().at(0))->isSelected());

        QTRY_VERIFY(host.sources().contains(QStringLiteral("https://voice.test/p3.mp3")));
        kept.clear();
        for (QWidget *card : phrasePage()->cards())
            kept << card;
        host.sendCompleted(host.lastPlayerId());
        QTRY_COMPARE(controller->playingIndex(), -1);
        QTest::qWait(20);
        QVERIFY(untouchedStay({2}));
        QVERIFY(!phrasePage()->cards().at(2)->findChild<article::PhraseVoiceWidget *>()->isPlaying());
    }

    // A learner with a thousand collected phrases: only the cards near the view are made, a tap
    // far down the list builds again only the card it changes, and a turned window keeps the
    // phrase the learner had scrolled to at the top of the view.
    void aThousandPhrasesBuildOnlyTheCardsInReach()
    {
        testsupport::FakeAudioPlayerHost host;
        m_world->resize(QSize(390, 844));
        m_world->server->route(kPhrases, FakeReply::envelope(phrases(1, 1000)));
        openPage();
        QTRY_COMPARE(phrasePage()->cardCount(), 1000);
        QTRY_VERIFY(phraseAtTop() == 1);
        const int firstBuilt = int(phrasePage()->cards().size());
        QVERIFY2(firstBuilt > 3 && firstBuilt < 40, qPrintable(QString::number(firstBuilt)));

        // Down the list by wheel, as far as the hundredth phrase.
        auto *list = phrasePage()->list();
        for (int notch = 0; notch < 2000 && phraseAtTop() < 100; ++notch) {
            testsupport::turnWheelOnce(list, -120);
            QCoreApplication::processEvents();
        }
        int settled = -1;
        QTRY_VERIFY(std::exchange(settled, list->verticalScrollBar()->value()) == list->verticalScrollBar()->value());
        const int place = phraseAtTop();
        QVERIFY2(place >= 100, qPrintable(QString::number(place)));
        QVERIFY2(phrasePage()->cards().size() < 40, qPrintable(QString::number(phrasePage()->cards().size())));
        for (QWidget *card : phrasePage()->cards())
            QVERIFY2(std::abs(phraseOf(card) - place) < 40, qPrintable(QString::number(phraseOf(card))));

        // A real tap on the card below the top one: every other built card stays the same object.
        QList<QPointer<QWidget>> kept;
        for (QWidget *card : phrasePage()->cards())
            kept << card;
        const int tappedAt = int(phrasePage()->cards().indexOf(cardAtTop())) + 1;
        QWidget *tapped = phrasePage()->cards().at(tappedAt);
        const int tappedPhrase = phraseOf(tapped);
        QTest::mouseClick(tapped, Qt::LeftButton, Qt::NoModifier, QPoint(tapped->width() / 2, 6));
        QCOMPARE(phrasePage()->controller()->selectedIndex(), tappedPhrase - 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (int i = 0; i < kept.size(); ++i)
            if (i != tappedAt)
                QVERIFY(kept[i] && phrasePage()->cards().contains(kept[i].data()));
        QVERIFY(!kept[tappedAt]);
        QCOMPARE(phraseAtTop(), place);

        // Turned to a tablet and back: the rows in reach are measured again, the phrase at the
        // top stays there (a card grown shorter may leave only its neighbour at the very edge).
        m_world->resize(QSize(1280, 800));
        QTRY_VERIFY2(std::abs(phraseAtTop() - place) <= 1, qPrintable(QString::number(phraseAtTop())));
        QVERIFY2(phrasePage()->cards().size() < 40, qPrintable(QString::number(phrasePage()->cards().size())));
        m_world->resize(QSize(390, 844));
        QTRY_VERIFY2(std::abs(phraseAtTop() - place) <= 1, qPrintable(QString::number(phraseAtTop())));
        QVERIFY2(phrasePage()->cards().size() < 40, qPrintable(QString::number(phrasePage()->cards().size())));
    }

    void aPhraseWithoutRecordingIsSelectedButNothingPlays()
    {
        m_world->server->route(kPhrases, FakeReply::envelope(phrases(1, 2, false)));
        openPage();
        QTRY_COMPARE(phrasePage()->cards().size(), 2);
        auto *controller = phrasePage()->controller();
        controller->handlePhraseTap(1, *controller->items()[1].dataJson);
        QCOMPARE(controller->selectedIndex(), 1);
        QCOMPARE(controller->playingIndex(), -1);
        QVERIFY(controller->playingAnimation()->state() != QAbstractAnimation::Running);
    }

    void sixteenOfferMoreAndAnEmptyPageEndsTheList()
    {
        m_world->server->route(kSentences, FakeReply::envelope(sentences(16)));
        openPage();
        m_page->_onCollectPageChanged(1);
        auto *sentencesPage = qobject_cast<SentenceTabView *>(m_page->page(1));
        QTRY_COMPARE(sentencesPage->cardCount(), 16);
        auto *controller = sentencesPage->controller();
        QVERIFY(controller->hasMore());

        m_world->server->route(kSentences, FakeReply::envelope(Json{{"dataList", Json::array()}}));
        controller->onLoading();
        QTRY_VERIFY(!controller->isLoading());
        QCOMPARE(m_world->server->last(kSentences).json()["pageNo"].get<int>(), 2);
        QVERIFY(!controller->hasMore());
        QCOMPARE(controller->pageNo(), 1);
        QVERIFY(controller->refreshController->noMoreData());

        // A failed further page keeps the items and the page number.
        m_world->server->route(kSentences, FakeReply::envelope(sentences(16)));
        (void)controller->onRefresh();
        QTRY_VERIFY(controller->hasMore() && !controller->isLoading());
        m_world->server->route(kSentences, FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("系统繁忙")));
        controller->onLoading();
        QTRY_VERIFY(!controller->isLoading());
        QCOMPARE(controller->pageNo(), 1);
        QCOMPARE(controller->items().size(), std::size_t(16));
    }

    void logoutEmptiesEveryPageAndALateAnswerIsDropped()
    {
        openPage();
        QTRY_COMPARE(phrasePage()->cards().size(), 3);
        m_page->_onCollectPageChanged(1);
        QTRY_COMPARE(qobject_cast<SentenceTabView *>(m_page->page(1))->cards().size(), 2);
        m_page->_onCollectPageChanged(0);

        // A refresh held on the server, then a logout: the answer must not bring the rows back.
        m_world->server->route(kPhrases, FakeReply::envelope(phrases(1, 5)).held());
        (void)phrasePage()->controller()->onRefresh();
        QTRY_COMPARE(m_world->server->heldCount(), 1);
        m_world->logOut();
        QVERIFY(m_world->server->release());
        QTest::qWait(100);
        QVERIFY(phrasePage()->controller()->items().empty());
        QVERIFY(!phrasePage()->controller()->isLoading());
        QVERIFY(phrasePage()->showsLoginView());
        QVERIFY(qobject_cast<SentenceTabView *>(m_page->page(1))->showsLoginView());

        // Logging in again reloads the page in view and marks the other.
        m_world->server->route(kPhrases, FakeReply::envelope(phrases(1, 2)));
        const int sentenceRequests = count(kSentences);
        m_world->logIn();
        QTRY_COMPARE(phrasePage()->cards().size(), 2);
        QCOMPARE(count(kSentences), sentenceRequests);
        m_page->_onCollectPageChanged(1);
        QTRY_COMPARE(count(kSentences), sentenceRequests + 1);
    }

    // A further page adds its rows after the ones shown, which stay; the list ends up laid out
    // as one built anew from the same books.
    void aFurtherPageAddsRowsLaidOutAsARebuild_data()
    {
        QTest::addColumn<int>("pageIndex");
        QTest::addColumn<int>("bookType");
        QTest::addColumn<QSize>("size");
        QTest::newRow("books, two columns") << 3 << 1 << shelftest::kLandscape;
        QTest::newRow("books, one column") << 3 << 1 << shelftest::kPortrait;
        QTest::newRow("articles") << 2 << 2 << shelftest::kLandscape;
    }
    void aFurtherPageAddsRowsLaidOutAsARebuild()
    {
        QFETCH(int, pageIndex);
        QFETCH(int, bookType);
        QFETCH(QSize, size);
        m_world->resize(size);
        m_world->server->route(kCollectBooks, FakeReply::envelope(shelftest::bookRows(1, 16, bookType)));
        openPage();
        m_page->_onCollectPageChanged(pageIndex);
        UserCollectTabPage *list = tab(pageIndex);
        QTRY_COMPARE(list->rows().size(), 16);
        const QList<QWidget *> firstPage = list->rows();
        // Watched, not compared by address: a row built anew may take a freed row's address.
        const QPointer<QWidget> firstRow = firstPage.first();

        m_world->server->route(kCollectBooks, FakeReply::envelope(shelftest::bookRows(17, 5, bookType)));
        list->_loadMoreCollectBookList();
        QTRY_COMPARE(list->rows().size(), 21);
        QCOMPARE(list->rows().mid(0, 16), firstPage);
        const auto places = [list] {
            QList<QRect> places;
            for (QWidget *row : list->rows())
                places << row->geometry();
            return places;
        };
        // Laid out: every row at its own height, in reading order (down the list, left to right
        // within a line of the grid), all inside the list's content.
        const auto laidOut = [list, &places] {
            const QList<QRect> shown = places();
            for (int i = 0; i < shown.size(); ++i) {
                QWidget *row = list->rows().at(i);
                if (shown[i].height() != row->sizeHint().height() || shown[i].bottom() >= row->parentWidget()->height())
                    return false;
                if (i == 0)
                    continue;
                const QRect a = shown[i - 1];
                const QRect b = shown[i];
                if (!(b.top() > a.top() || (b.top() == a.top() && b.left() > a.left())))
                    return false;
            }
            return true;
        };
        QTRY_VERIFY(laidOut());
        const QList<QRect> appended = places();

        // Removing the last book builds the list anew; the other rows keep their places.
        list->_removeCollectedItem(21);
        QCOMPARE(list->rows().size(), 20);
        QVERIFY(list->rows().first() != firstRow.data());
        QTRY_VERIFY(laidOut());
        QCOMPARE(places(), appended.mid(0, 20));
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
        const QString layout = size.width() > size.height() ? QStringLiteral("landscape") : QStringLiteral("portrait");
        m_world->resize(size);
        openPage();
        QTRY_COMPARE(phrasePage()->cards().size(), 3);
        m_world->snapshot(QStringLiteral("bookshelf_collect_phrases_%1").arg(layout));
        m_page->_onCollectPageChanged(1);
        QTRY_COMPARE(qobject_cast<SentenceTabView *>(m_page->page(1))->cards().size(), 2);
        m_world->snapshot(QStringLiteral("bookshelf_collect_sentences_%1").arg(layout));
        m_page->_onCollectPageChanged(2);
        QTRY_COMPARE(tab(2)->isLoading(), false);
        m_world->server->route(kCollectBooks, FakeReply::envelope(shelftest::bookRows(1, 3, 2, m_world->pictureUrl())));
        tab(2)->_refreshCollectBookList();
        QTRY_COMPARE(tab(2)->rows().size(), 3);
        m_world->snapshot(QStringLiteral("bookshelf_collect_articles_%1").arg(layout));
        m_world->server->route(kCollectBooks, FakeReply::envelope(shelftest::bookRows(1, 3, 1, m_world->pictureUrl())));
        m_page->_onCollectPageChanged(3);
        QTRY_COMPARE(tab(3)->rows().size(), 3);
        m_world->snapshot(QStringLiteral("bookshelf_collect_books_%1").arg(layout));
        m_world->logOut();
        QTRY_VERIFY(tab(3)->rows().isEmpty());
        m_world->snapshot(QStringLiteral("bookshelf_collect_logged_out_%1").arg(layout));
    }
    // The collected books shown on a tablet in two columns, then turned to a phone as the
    // settings turn the window: the list lays itself out again in one column (no row wider
    // than the phone) and the page stays on the books.
    void collectedBooksTurnedWhileShownFitThePhone()
    {
        m_world->server->route(kCollectBooks, FakeReply::envelope(shelftest::bookRows(1, 6, 1, m_world->pictureUrl())));
        m_world->resize(QSize(1280, 800));
        openPage();
        QTest::mouseClick(m_page->sourceTabBar()->pill(kSourceBooks), Qt::LeftButton);
        QTRY_COMPARE(m_page->currentPage(), 3);
        QTRY_COMPARE(tab(3)->books().size(), std::size_t(6));
        QTRY_VERIFY(!m_page->pager()->isMoving());
        QTest::qWait(50);
        {
            const QStringList faults = testsupport::layoutProblems(m_world->window.get());
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        }

        m_world->resize(QSize(390, 844));
        QTest::qWait(100);
        QCOMPARE(m_page->currentPage(), 3);
        QCOMPARE(tab(3)->books().size(), std::size_t(6));
        {
            const QStringList faults = testsupport::layoutProblems(m_world->window.get());
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        }
    }
};

QTEST_MAIN(CollectionsTest)
#include "tst_collections.moc"
