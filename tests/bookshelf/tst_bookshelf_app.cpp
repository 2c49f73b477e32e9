// The whole application against the loopback fake server, walked the way a learner goes: the
// tab "书架", its course carousel to the course list and both players, "生词本" to the notebook
// list and the default new-word book, and "我的收藏". Run offscreen by ctest and by hand under
// Xvfb.

#include "AsyncTestSupport.h"
#include "FakeHttpServer.h"
#include "FakeService.h"
#include "LayoutCheck.h"
#include "PreferenceFixture.h"

#include "MainWindow.h"
#include "common/config/AppSettings.h"
#include "common/controller/UserInfoController.h"
#include "common/http/HttpSettings.h"
#include "common/navigation/Navigator.h"
#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"
#include "page/bookshelf/BookShelfPage.h"
#include "page/bookshelf/BookShelfWordWidget.h"
#include "page/bookshelf/UserCollectBookPage.h"
#include "page/bookshelf/course/CoursePlayerPages.h"
#include "page/bookshelf/course/PurchasedBookPage.h"
#include "page/tab_page/NavigationBarWidget.h"
#include "page/tab_page/TabPage.h"
#include "page/word/words_note_list/WordsNoteListView.h"

#include "widget/Carousel.h"
#include "ShotStill.h"

#include <QLabel>
#include "common/audio/VideoChannelProtocol.h"
#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using testsupport::FakeReply;

namespace {

// Hidden pages are found by findChildren too, so visibility decides which one counts. The result
// is null while no such page is on screen, which lets the QTRY macros poll this until a page has
// opened.
template <typename T>
T *shownPage(QWidget *window)
{
    for (T *page : window->findChildren<T *>())
        if (page->isVisible())
            return page;
    return nullptr;
}

// A substring is enough here, so a label that wraps the text in other words still counts. Hidden
// labels do not.
bool showsText(QWidget *root, const QString &text)
{
    for (QLabel *label : root->findChildren<QLabel *>())
        if (label->isVisible() && label->text().contains(text))
            return true;
    return false;
}

void tap(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

// The search starts at the widget itself and climbs, so with nested navigators the innermost one
// wins. It gives null when no ancestor is a navigator.
core::Navigator *navigatorOf(QWidget *widget)
{
    for (QWidget *at = widget; at; at = at->parentWidget())
        if (auto *navigator = qobject_cast<core::Navigator *>(at))
            return navigator;
    return nullptr;
}

// Kinds and videos are joined by kindId: kind 1 has two videos and kind 2 has one. The players are
// expected to list 2 items, which is the count of the first kind and not all 3.
Json courseDetail()
{
    auto video = [](int id, const char *name) {
        return Json{{"videoId", id}, {"videoUrl", "https://video.test/" + std::to_string(id) + ".mp4"}, {"videoName", name}};
    };
    return Json{{"title", "自然拼读"},
                {"subtitle", "从字母到单词"},
                {"dataInfo",
                 {{"kindList", Json::array({{{"kindId", 1}, {"kindName", "元音"}}, {{"kindId", 2}, {"kindName", "辅音"}}})},
                  {"courseList", Json::array({{{"kindId", 1}, {"videoList", Json::array({video(11, "a"), video(12, "e")})}},
                                              {{"kindId", 2}, {"videoList", Json::array({video(21, "b")})}}})}}}};
}

} // namespace

class BookshelfAppTest : public QObject {
    Q_OBJECT
private slots:
    void walksTheBookshelf();
};

// One long walk in which each stop starts from the page the previous one left open. A failed check
// returns at once, because the later steps would have no page to work on.
void BookshelfAppTest::walksTheBookshelf()
{
    // Declared before the window, so it is destroyed after it and still exists while the window's
    // pages are torn down.
    testsupport::FakeHttpServer server;
    QVERIFY(server.listen());
    server.route(QStringLiteral("/user-collect-info/getUserVideoCourseList"),
                 FakeReply::envelope(Json{{"dataList", Json::array({Json{{"courseId", 7}, {"courseImageUrl", ""}}})}}));
    // The first entry, with dataType 2, is expected to open the phonics player, and the second,
    // with dataType 1, the grammar player. The walk taps the cards by these positions, so the
    // order matters.
    server.route(QStringLiteral("/user-collect-info/getVideoCourseListById"),
                 FakeReply::envelope(Json{{"backTitle", "英语课程"},
                                          {"title", "王老师"},
                                          {"subTitle", "十年教龄"},
                                          {"courseList", Json::array({Json{{"dataId", 31}, {"title", "自然拼读"}, {"dataType", 2}},
                                                                      Json{{"dataId", 32}, {"title", "语法"}, {"dataType", 1}}})}}));
    server.route(QStringLiteral("/user-collect-info/getVideoCourseDetail"), FakeReply::envelope(courseDetail()));
    // The learner has no notebooks of their own but 2 new words, the same number that the word
    // list route below hands out.
    server.route(QStringLiteral("/userSelfBook/selfBookList"),
                 FakeReply::envelope(Json{{"dataList", Json::array()}, {"userNewNum", 2}}));
    server.route(QStringLiteral("/user-new-word/userNewWordPageList"),
                 FakeReply::envelope(Json{{"allWordNum", 2},
                                          {"wordList", Json::array({Json{{"wordsBasicId", 1}, {"wordName", "apple"}, {"wordTranslate", "n. 苹果"}, {"showDateStr", "6月3日"}},
                                                                    Json{{"wordsBasicId", 2}, {"wordName", "pear"}, {"wordTranslate", "n. 梨"}, {"showDateStr", "6月3日"}}})}}));
    server.route(QStringLiteral("/swCollect/phraseCollectList"),
                 FakeReply::envelope(Json{{"dataList", Json::array({Json{{"bookId", 9}, {"orderNum", 1},
                                                                         {"dataJson", {{"phrEn", "look after"}, {"phrCn", "照顾"}}}}})}}));
    // Requests to paths without a route of their own are answered with an empty list, so the walk
    // needs routes only for the data it checks.
    server.setDefaultReply(FakeReply::envelope(Json::array()));
    auto &settings = core::AppSettings::instance();
    // The overrides come before the window is built, so that its first requests already go to the
    // loopback server.
    settings.setOverride(net::settings::kApiHost, server.url().toString());
    settings.setOverride(net::settings::kSignSalt, QStringLiteral("abcdefghijklmnopqrstuvwxyz0"));
    settings.setOverride(net::settings::kResponseKey, QStringLiteral("0123456789abcdef"));
    settings.setOverride(net::settings::kResponseIv, QStringLiteral("fedcba9876543210"));

    core::channel::ServiceRegistry::instance().reset();
    host::MainWindow window;
    window.resize(1000, 667);
    window.awakeFromNib();
    // Every run starts from no preferences, as a first one does: the course list marks the
    // course studied last, which a run before would have left in the home folder.
    testsupport::PreferenceFixture preferences;
    window.show();
    // The players' videos never arrive: the host's video service is a stand-in that holds every
    // load, so a player page shows its video loading however fast the machine runs (and no
    // video address is looked up outside).
    testsupport::FakeService video(core::channel::names::methods(core::channel::names::kVideoPlayer));
    // Held calls are still counted, which is how the walk sees that each player asked for its
    // video: 1 call after the first player, 2 after the second.
    video.hold(media::protocol::video::kInitialize);
    core::TabPage *tabs = nullptr;
    // The assignment is repeated at each poll, so the pointer is set as soon as the tab page
    // exists. The long limit leaves room for the application's start.
    QTRY_VERIFY_WITH_TIMEOUT((tabs = window.findChild<core::TabPage *>()) != nullptr, 15000);

    // The learner is logged in (as the login page leaves things).
    auto *user = core::UserInfoController::to();
    QVERIFY(user);
    // The stored user is restored asynchronously. Without this wait the restore could finish later
    // and overwrite the login made below.
    QTRY_VERIFY_WITH_TIMEOUT(user->initialized().isSettled(), 5000);
    net::user_detail::UserDetail detail;
    detail.domainId = QStringLiteral("42");
    // The user is set before the flag, so whatever reacts to isLogin already finds a user.
    user->user = std::optional(detail);
    user->isLogin = true;

    // Looked up by its label, so the walk does not depend on the order of the tabs. A missing
    // label gives -1 and stops at the next line.
    const int shelfTab = int(tabs->tabLabels().indexOf(QStringLiteral("书架")));
    QVERIFY(shelfTab >= 0);
    tabs->navigationBar()->tap(shelfTab);
    bookshelf::BookShelfPage *shelf = nullptr;
    QTRY_VERIFY((shelf = shownPage<bookshelf::BookShelfPage>(&window)));
    QTRY_VERIFY(shelf->courseBlock() && shelf->courseBlock()->isVisible());
    QVERIFY(!testsupport::snapshotAndCheck(&window, QStringLiteral("bookshelf_app_shelf")).isEmpty());
    core::Navigator *navigator = navigatorOf(shelf);
    QVERIFY(navigator);
    // Remembered so that after each side trip the test can tell that the pops led back to the
    // shelf and no extra route was left behind.
    const int depth = navigator->depth();

    // The carousel leads to the course list, whose cards open both players.
    auto *carousel = shelf->courseBlock()->findChild<core::Carousel *>();
    QVERIFY(carousel && carousel->currentItem());
    tap(carousel->currentItem());
    bookshelf::PurchasedBookPage *list = nullptr;
    QTRY_VERIFY((list = shownPage<bookshelf::PurchasedBookPage>(&window)));
    // The page is visible before its data arrives, and the cards tapped below come from that data.
    QTRY_VERIFY(list->package().has_value());
    // Looked up again from the list, since that page need not sit in the same navigator as the
    // shelf. The depth is taken with the list on top, so a closed player must bring it back to
    // this number.
    navigator = navigatorOf(list);
    const int listDepth = navigator->depth();
    QVERIFY(!testsupport::snapshotAndCheck(&window, QStringLiteral("bookshelf_app_course_list")).isEmpty());
    tap(list->cards().at(0));
    bookshelf::NaturalPhonicsPage *phonics = nullptr;
    QTRY_VERIFY((phonics = shownPage<bookshelf::NaturalPhonicsPage>(&window)));
    QTRY_VERIFY(!phonics->showsSpinner());
    QTRY_COMPARE(phonics->videoItems().size(), 2);
    QTRY_COMPARE(video.count(media::protocol::video::kInitialize), 1);
    QVERIFY(!testsupport::snapshotAndCheck(&window, QStringLiteral("bookshelf_app_phonics")).isEmpty());
    navigator->pop();
    QTRY_COMPARE(navigator->depth(), listDepth);
    // Coming back from the first player marks card 0. The preferences started empty, so the mark
    // can only come from this visit.
    QTRY_COMPARE(list->badgeIndex(), 0);
    tap(list->cards().at(1));
    bookshelf::GrammarCoursePage *grammar = nullptr;
    QTRY_VERIFY((grammar = shownPage<bookshelf::GrammarCoursePage>(&window)));
    QTRY_VERIFY(!grammar->showsSpinner());
    QTRY_COMPARE(grammar->videoItems().size(), 2);
    // The count runs over the whole walk: one load from the phonics player and one from this one.
    QTRY_COMPARE(video.count(media::protocol::video::kInitialize), 2);
    QVERIFY(!testsupport::snapshotAndCheck(&window, QStringLiteral("bookshelf_app_grammar")).isEmpty());
    navigator->pop();
    QTRY_COMPARE(navigator->depth(), listDepth);
    // The second pop leaves the course list itself, so the depth is now compared with the one
    // noted on the shelf.
    navigator->pop();
    QTRY_COMPARE(navigatorOf(shelf)->depth(), depth);

    // "生词本" → the notebook list → the default new-word book.
    tap(shelf->wordNoteCard());
    notebook::WordsNoteListView *notebooks = nullptr;
    QTRY_VERIFY((notebooks = shownPage<notebook::WordsNoteListView>(&window)));
    QWidget *defaultCard = nullptr;
    // The default section may not exist yet while the list loads, so it is tested before its card
    // is looked for. Both parts are retried together.
    QTRY_VERIFY(notebooks->defaultSection()
                && (defaultCard = notebooks->defaultSection()->findChild<QWidget *>(QStringLiteral("notebookCard"))));
    tap(defaultCard);
    bookshelf::BookShelfWordWidget *book = nullptr;
    QTRY_VERIFY((book = shownPage<bookshelf::BookShelfWordWidget>(&window)));
    QTRY_COMPARE(book->wordCount(), 2);
    QVERIFY(!testsupport::snapshotAndCheck(&window, QStringLiteral("bookshelf_app_new_words")).isEmpty());
    navigatorOf(book)->pop();
    QTRY_VERIFY(shownPage<notebook::WordsNoteListView>(&window));
    navigatorOf(notebooks)->pop();
    QTRY_COMPARE(navigatorOf(shelf)->depth(), depth);

    // "我的收藏".
    tap(shelf->collectCard());
    bookshelf::UserCollectBookPage *collections = nullptr;
    QTRY_VERIFY((collections = shownPage<bookshelf::UserCollectBookPage>(&window)));
    // First the request has to reach the server, then its answer has to be drawn. The phrase
    // looked for below occurs only in that route's reply.
    QTRY_VERIFY(server.count(QStringLiteral("/swCollect/phraseCollectList")) > 0);
    QVERIFY(testsupport::waitUntilSteady([collections]() { return showsText(collections, QStringLiteral("look after")); }));
    QVERIFY(!testsupport::snapshotAndCheck(&window, QStringLiteral("bookshelf_app_collections")).isEmpty());
    navigatorOf(collections)->pop();
    QTRY_COMPARE(navigatorOf(shelf)->depth(), depth);
    // The flag drops before the user is cleared, the reverse of the login, so at no point is a
    // learner logged in without a user.
    user->isLogin = false;
    user->user = std::nullopt;
}

// Creates a full QApplication, which the widgets of the window need.
QTEST_MAIN(BookshelfAppTest)
#include "tst_bookshelf_app.moc"
