/*
 * Builds canned article answers as JSON, serves them from a fake server and opens the real article
 * screen against them. Constructing an ArticleEnv starts the server, points the network layer at
 * it, puts hooks into process-wide singletons and prepares a navigator with one base page. A test
 * then changes routes or flags if it needs to, calls open(), and reads what the public members
 * recorded. Because the hooks are global and capture the environment, two environments must not be
 * alive at once.
 */
#pragma once

// What the article tests share: the loopback API server with an article and its extras, the
// preference file, a fake audio host, a root navigator in a window of either layout, the
// login switch, the toasts shown and a word look-up that records taps instead of showing a
// dialog.

#include "PngBytes.h"
#include "AsyncTestSupport.h"
#include "FakeAudioHost.h"
#include "FakeHttpServer.h"
#include "LayoutCheck.h"
#include "PreferenceFixture.h"
#include "WidgetSnapshot.h"
#include "../net/NetTestSupport.h"

#include "common/http/DioInstance.h"
#include "common/interaction/WordClick.h"
#include "common/navigation/Navigator.h"
#include "common/navigation/Route.h"
#include "common/navigation/RouteUtils.h"
#include "core/base/ControllerRegistry.h"
#include "core/device/ScreenAdaptation.h"
#include "core/utils/Toast.h"
#include "page/article/article_read_tab/ArticleReadTabRoute.h"
#include "page/article/article_read_tab/ArticleReadTabView.h"
#include "page/article/article_read_tab/ArticleTabPager.h"
#include "page/spoken_ai/chat_details/ChatDetailsRoute.h"
#include "widget/dialog/PlatformDialog.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <memory>

namespace articletest {

using Json = nlohmann::ordered_json;
using testsupport::FakeReply;

inline const QString kDetailPath = QStringLiteral("/swBook/swBookReadDetail");
inline const QString kOtherPath = QStringLiteral("/swBook/swBookReadOtherDetail");
inline const QString kExamDetailPath = QStringLiteral("/real-exam-info/realExamReadDetail");
inline const QString kExamOtherPath = QStringLiteral("/real-exam-info/realExamReadOtherDetail");

// One object per word, in order, with punctuation as a word of its own. Starting from
// Json::array() keeps an empty list as [] where a default Json would stay null.
inline Json tokens(const QStringList &words)
{
    Json list = Json::array();
    for (const QString &word : words)
        list.push_back(Json{{"words", word.toStdString()}});
    return list;
}

// Built anew by each call, so a test may change its copy. The special phrase consists of
// consecutive tokens of the first extensive sentence, "look", "forward", "to", so edit the two
// together. The second senList entry has neither sentenceId nor sentenceCn, which covers an answer
// with absent fields.
inline Json articleDetail()
{
    return Json{
        {"bookId", 42},
        {"bookCnName", "运河的故事"},
        {"bookEnName", "The Canal"},
        {"bookImg", ""},
        {"kindName", "人文历史"},
        {"kindParentName", "L3阶"},
        {"wordNum", 320},
        {"createTime", "2026-11-02"},
        {"collectStatus", 0},
        {"bookEnNameWordList", tokens({"The", "Canal", "of", "Hope"})},
        {"previewWordList", Json::array({Json{{"wordName", "canal"}}, Json{{"wordName", "village"}},
                                         Json{{"wordName", "mountain"}}})},
        {"extensiveList",
         Json::array({Json{{"sentenceId", 1},
                           {"sentenceCn", "村民们期待着水。"},
                           {"textList", tokens({"The", "villagers", "look", "forward", "to", "the", "water", "."})}},
                      Json{{"sentenceId", 2},
                           {"sentenceCn", "水来了。"},
                           {"textList", tokens({"The", "water", "came", "at", "last", "!"})}}})},
        {"specialWords", Json::array({Json{{"words", "look forward to"},
                                           {"wordsList", Json::array({"look", "forward", "to"})},
                                           {"translation", "期待"}}})},
        {"senList", Json::array({Json{{"sentenceId", 11},
                                      {"sentenceEn", "The villagers built a canal."},
                                      {"sentenceCn", "村民们修了一条运河。"},
                                      {"textList", tokens({"The", "villagers", "built", "a", "canal", "."})}},
                                 Json{{"sentenceEn", "The water came."},
                                      {"textList", tokens({"The", "water", "came", "."})}}})}};
}

inline Json exercise(const std::string &ans, int orderNum, const std::string &question)
{
    return Json{{"ans", ans},
                {"desc", "第二段说明了原因。"},
                {"q_en", question},
                {"loc_en", "They built it by hand."},
                {"loc_cn", "他们手工修建了它。"},
                {"orderNum", orderNum},
                {"opts", Json::array({Json{{"k", "A"}, {"en", "By machine"}}, Json{{"k", "B"}, {"en", "By hand"}},
                                      Json{{"k", "C"}, {"cn", "用水"}}})}};
}

// Numbers the exercises from 1 in both orderNum and the question, so 2 gives "(1)" and "(2)", and
// 0 gives an empty array.
inline Json articleOther(int exercises = 2)
{
    Json list = Json::array();
    for (int i = 0; i < exercises; ++i)
        list.push_back(exercise("B", i + 1, "How was the canal built? (" + std::to_string(i + 1) + ")"));
    return Json{{"wordList", Json::array()}, {"exercisesList", list}, {"phraseList", Json::array()}};
}

// A small real picture: a sky-to-water gradient with a sun, so a cover looks like one.
inline QByteArray coverPng(QSize size = QSize(320, 200))
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(0x7F, 0xB8, 0xF0));
    sky.setColorAt(0.6, QColor(0xD6, 0xEC, 0xFA));
    // Two stops only 0.01 apart make a sharp horizon: at height 200 the colour changes between y =
    // 120 and y = 122.
    sky.setColorAt(0.61, QColor(0x3C, 0x8D, 0x6E));
    sky.setColorAt(1, QColor(0x2A, 0x6B, 0x52));
    painter.fillRect(image.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0xF5, 0xA6, 0x23));
    painter.setPen(Qt::NoPen);
    // Both radii derive from the height, which keeps the sun round; at 320 x 200 the centre is
    // (240, 60) and the radius 24.
    painter.drawEllipse(QPointF(size.width() * 0.75, size.height() * 0.3), size.height() * 0.12, size.height() * 0.12);
    painter.end();
    return testsupport::pngBytes(image);
}

// The environment of one test function.
class ArticleEnv {
public:
    ArticleEnv()
    {
        server.listen();
        nettest::configure(server.url().toString());
        // Filled by position, so the lambdas must follow the order of the struct's fields. The
        // user here is logged in whatever `loggedIn` says; that flag drives only the login probe
        // below.
        net::DioInstance::instance().setServices({
            []() { return core::Future<std::optional<net::StoredUser>>::resolved(net::StoredUser{"tk", "u1"}); },
            []() {},
            [this](const QString &text) { toasts << text; },
            []() {},
            []() { return QStringLiteral("1.0.0"); },
            []() { return QStringLiteral("desktop"); },
        });
        core::PlatformDialog::setLoginProbe([this]() { return loggedIn; });
        // `guard` is the context object: when it is destroyed the connection goes with it. Toasts
        // shown here and through the network services land in the same list.
        QObject::connect(&core::Toast::instance(), &core::Toast::shown, &guard,
                         [this](const QString &text) { toasts << text; });
        // Notes each look-up as, for example, "normal" or "article/bottom". The returned future
        // stays pending, so the look-up counts as open until closeLookup() or the destructor
        // resolves the stored promise.
        interaction::WordClick::setDialogPresenter(
            [this](QWidget *, const model::click_word_detail::WordClickData &, interaction::WordDialogType type,
                   interaction::WordDialogDirection direction) {
                lookedUp << (type == interaction::WordDialogType::article ? QStringLiteral("article") : QStringLiteral("normal")) +
                                (direction == interaction::WordDialogDirection::bottom ? QStringLiteral("/bottom") : QString());
                core::Promise<void> closed;
                dialogClosers << closed;
                return closed.future();
            });
        server.route(QStringLiteral("/word-info/findWordsMeaning"),
                     FakeReply::envelope(Json{{"existStatus", 1}, {"wordName", "canal"}, {"wordsBasicId", 7}}));
        server.route(kDetailPath, FakeReply::envelope(articleDetail()));
        server.route(kOtherPath, FakeReply::envelope(articleOther()));
        server.route(kExamDetailPath, FakeReply::envelope(articleDetail()));
        server.route(kExamOtherPath, FakeReply::envelope(articleOther()));
        core::ControllerRegistry::instance().reset();
        window = std::make_unique<QWidget>();
        navigator = core::RouteUtils::createRootNavigator(window.get());
        navigator->addPage(core::getPage<article::ArticleReadTabRoute>());
        navigator->addPage(core::getPage<spoken::ChatDetailsRoute>());
        auto *base = new QWidget;
        navigator->pushPage(base, core::RouteSettings{QStringLiteral("/"), {}});
    }

    ~ArticleEnv()
    {
        // Settles look-ups that a test left open, before their window goes away. Promises resolved
        // by closeLookup() stay in the list, hence the check.
        for (const auto &closer : dialogClosers)
            if (!closer.isSettled())
                closer.resolve();
        // Destroys the pages while the server, the hooks and the registered controllers still
        // exist, then gives the event loop a turn for deferred deletions; only after that are the
        // controllers reset.
        window.reset();
        QTest::qWait(1);
        core::ControllerRegistry::instance().reset();
        interaction::WordClick::setDialogPresenter({});
        core::PlatformDialog::setLoginProbe({});
    }

    // Serves a real cover picture and answers the detail with it, long titles and a long word.
    void serveLongArticleWithCover(Json detail = articleDetail())
    {
        // Call before open(), since this changes only what later requests get. The exam path keeps
        // answering with the plain article.
        server.route(QStringLiteral("/pictures/cover.png"), FakeReply::withStatus(200, coverPng(), "image/png"));
        detail["bookImg"] = server.url(QStringLiteral("/pictures/cover.png")).toString().toStdString();
        detail["bookCnName"] = "红旗渠的故事：太行山上的村民们用十年时间修成了一条人工天河的历史";
        detail["bookEnNameWordList"] =
            tokens({"The", "internationalization", "of", "a", "village", "canal", "built", "by", "hand", "."});
        detail["kindName"] = "人文历史与社会发展";
        server.route(kDetailPath, FakeReply::envelope(detail));
    }

    void resize(QSize size)
    {
        // Only a greater width picks the landscape design, so a square counts as portrait: 1280 x
        // 800 uses 834 x 556, 390 x 844 uses 375 x 812. The scale is configured before the widgets
        // change size, so their resize handlers already compute with it.
        const QSizeF design = size.width() > size.height() ? QSizeF(834, 556) : QSizeF(375, 812);
        core::ScreenAdaptation::instance().configure(QSizeF(size), design);
        window->resize(size);
        navigator->resize(size);
    }

    // Opens the article screen by its route name and waits until it has loaded.
    article::ArticleReadTabView *open(QVariantMap arguments = {{QStringLiteral("bookId"), 42}}, QSize size = QSize(834, 556),
                                      bool waitForSuccess = true)
    {
        // Returns null if the window is not exposed, if the top route holds another kind of
        // widget, or if the load does not succeed within 5 s. Pass waitForSuccess = false to look
        // at a page that is still loading or has failed.
        resize(size);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return nullptr;
        navigator->pushNamed(article::ArticleReadTabRoute::kName, arguments);
        QTest::qWait(1);
        auto *view = qobject_cast<article::ArticleReadTabView *>(navigator->topRoute()->widget());
        if (!view)
            return nullptr;
        // The pager is awaited besides the load state, so after a successful wait the caller can
        // use pager() at once.
        if (waitForSuccess && !QTest::qWaitFor([view]() {
                return view->controller() && view->controller()->loadState() == core::LoadState::success && view->pager();
            }, 5000))
            return nullptr;
        QTest::qWait(5);
        return view;
    }

    // Resolves the pending look-ups and waits up to 2 s until WordClick reports none open. It
    // returns void because QFAIL leaves the function with a bare return.
    void closeLookup()
    {
        for (const auto &closer : dialogClosers)
            if (!closer.isSettled())
                closer.resolve();
        if (!QTest::qWaitFor([]() { return !interaction::WordClick::instance().isDialogOpen(); }, 2000))
            QFAIL("the word lookup did not close");
        QTest::qWait(30);
    }

    testsupport::FakeHttpServer server;
    testsupport::PreferenceFixture prefs;
    testsupport::FakeAudioPlayerHost audio;
    std::unique_ptr<QWidget> window;
    core::Navigator *navigator = nullptr;
    QStringList toasts;
    QStringList lookedUp;
    QList<core::Promise<void>> dialogClosers;
    bool loggedIn = true;
    // Declared last, so it is destroyed before the `toasts` list its connection writes to.
    QObject guard;
};

// The sizes of the shown widgets under `root` named in `names`, top to bottom and left to right,
// the first three of each name that lie in the window: a page turned into a layout shows them
// as a page built in that layout does.
inline QStringList partSizes(QWidget *root, const QStringList &names)
{
    QStringList sizes;
    for (const QString &name : names) {
        QList<QWidget *> parts;
        // Keeps parts that overlap the root's rectangle, even partly: in a root 390 wide, a part
        // starting at x = 390 is left out.
        for (QWidget *part : root->findChildren<QWidget *>(name))
            if (part->isVisible() && QRect(QPoint(), root->size()).intersects(QRect(part->mapTo(root, QPoint()), part->size())))
                parts << part;
        // Compares positions in root coordinates, since the parts may have different parents and
        // findChildren() follows the object tree, not the screen.
        std::sort(parts.begin(), parts.end(), [root](QWidget *a, QWidget *b) {
            const QPoint pa = a->mapTo(root, QPoint()), pb = b->mapTo(root, QPoint());
            return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
        });
        // A name with fewer than three shown parts gives fewer entries, so a missing part shows up
        // as a shorter list.
        for (int i = 0; i < std::min<int>(3, int(parts.size())); ++i)
            sizes << QStringLiteral("%1 %2x%3").arg(name).arg(parts.at(i)->width()).arg(parts.at(i)->height());
    }
    return sizes;
}

// The other layout's window in the sizes the application's screen sweep uses.
inline QSize turnedSize(QSize size)
{
    // 834 x 556 becomes 390 x 844, and 375 x 812 becomes 1280 x 800. A square turns to landscape,
    // in keeping with resize(), which treats it as portrait.
    return size.width() > size.height() ? QSize(390, 844) : QSize(1280, 800);
}

// Asks isVisibleTo(root), so unlike partSizes() it also works when the root itself is not shown.
// Labels scrolled out of view and empty texts are included.
inline QStringList visibleTexts(const QWidget *root)
{
    QStringList all;
    for (const QLabel *label : root->findChildren<QLabel *>())
        if (label->isVisibleTo(root))
            all << label->text();
    return all;
}

} // namespace articletest
