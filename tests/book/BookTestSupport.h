/*
 * Builds JSON answers for books, chapters and word pages, and feeds them through a fake server to
 * the controllers and pages for the length of one test function. The server's handler looks into
 * the fixture's public members at the moment of each request, so a test can change routes,
 * chapterExtra or wordPages midway. The builders take overrides that replace whole top-level
 * values, and the bean helpers decode the same JSON for code that takes models directly. The
 * fixture's set-up order matters, and its destructor takes the pages down before the controllers
 * and the hosts under them.
 */
#pragma once

// What the book tests share: the loopback API server with chapter and book answers, a
// logged-in (or not) learner, the fake audio host under the shared chapter player, the
// reader settings on a throw-away preference file, and a root navigator that collects toasts.

#include "PngBytes.h"
#include "../net/NetTestSupport.h"
#include "AsyncTestSupport.h"
#include "FakeAudioHost.h"
#include "FakeHttpServer.h"
#include "PreferenceFixture.h"

#include "common/audio/AudioChannelProtocol.h"
#include "common/audio/TxVodPlayerGetController.h"
#include "common/http/DioInstance.h"
#include "common/navigation/Navigator.h"
#include "common/navigation/RouteUtils.h"
#include "common/repository/model/BookDetailData.h"
#include "common/repository/model/CatalogueDetailData.h"
#include "core/base/ControllerRegistry.h"
#include "core/channel/ServiceRegistry.h"
#include "core/device/ScreenAdaptation.h"
#include "core/utils/Toast.h"
#include "common/controller/BookController.h"
#include "page/read/book/BookReadSettingController.h"
#include "widget/dialog/PlatformDialog.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <nlohmann/json.hpp>

namespace booktest {

using Json = nlohmann::ordered_json;
using testsupport::FakeReply;

inline const QString kBookDetailPath = QStringLiteral("/book-info/bookDetailData");
inline const QString kChapterPath = QStringLiteral("/book-info/catalogueDetailData");
inline const QString kWordPagePath = QStringLiteral("/book-info/catalogueWordPageList");
inline const QString kCollectPath = QStringLiteral("/user-collect-info/collectBook");
inline const QString kCancelCollectPath = QStringLiteral("/user-collect-info/cancelCollectBook");
constexpr qint64 kBookId = 7;
// The length the fake host reports for a prepared chapter. It lies beyond the last sentence start
// used here (6000), so every sentence begins inside the chapter.
constexpr qint64 kChapterMs = 9000;

// Takes a zero-based index: chapter 0 has id 100, chapter 2 has id 102. Tests use it on both
// sides, to ask for a chapter and to check what was asked.
inline qint64 chapterIdAt(int index) { return 100 + index; }

// The chapter's media address on the fake server (never fetched: the audio host is fake).
inline QString mediaUrlOf(qint64 catalogueId) { return QStringLiteral("http://127.0.0.1:9/media/%1.mp3").arg(catalogueId); }

// A book with `chapters` generated chapters. Keys in `extra` win over the generated ones and are
// not merged: a catalogueDtoList given there replaces the whole list, while chapterNum keeps the
// value of `chapters`.
inline Json bookJson(int chapters, const Json &extra = Json::object())
{
    Json list = Json::array();
    // Ids and clicks count from the zero-based index, names and durations from one: the first
    // chapter is id 100, "Chapter 1", 10 clicks, "01:00".
    for (int i = 0; i < chapters; ++i)
        list.push_back({{"catalogueId", chapterIdAt(i)}, {"catalogueName", "Chapter " + std::to_string(i + 1)},
                        {"clickNum", 10 + i}, {"durationStr", "0" + std::to_string(i + 1) + ":00"}});
    Json book = {{"bookId", kBookId}, {"bookName", "The Little Prince"}, {"chapterNum", chapters},
                 {"collectNum", 3}, {"collectStatus", 0}, {"catalogueDtoList", list}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        book[it.key()] = it.value();
    return book;
}

// Sentences at 0, 2 s and 5 s; the second has a picture.
inline Json chapterJson(qint64 catalogueId, const Json &extra = Json::object())
{
    Json chapter = {{"catalogueId", catalogueId},
                    {"catalogueName", "Chapter " + std::to_string(catalogueId)},
                    {"mediaType", 1},
                    {"mediaUrl", mediaUrlOf(catalogueId).toStdString()},
                    {"sentenceDtoList",
                     Json::array({{{"startMillisecond", 0}, {"sentenceEn", "One."}, {"sentenceCn", "一。"}},
                                  {{"startMillisecond", 2000},
                                   {"sentenceEn", "Two."},
                                   {"sentenceCn", "二。"},
                                   {"imgUrl", "http://127.0.0.1:9/img/two.png"}},
                                  {{"startMillisecond", 5000}, {"sentenceEn", "Three."}, {"sentenceCn", "三。"}}})}};
    // Replaces or adds top-level keys. The default empty object leaves the chapter as built, which
    // is an audio chapter without pdfUrl or showWord.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        chapter[it.key()] = it.value();
    return chapter;
}

// `count` words of a word page, numbered from `first`.
inline Json wordsJson(int first, int count, int newWordStatus = 0)
{
    Json list = Json::array();
    // With first 16 and count 4 this gives word16 to word19 with ids 1016 to 1019, so consecutive
    // pages never repeat a word. A count of 0 gives an empty page.
    for (int i = first; i < first + count; ++i)
        list.push_back({{"wordsBasicId", 1000 + i}, {"wordName", "word" + std::to_string(i)}, {"wordSymbolEn", "wɜːd"},
                        {"wordTranslate", "n. 单词"}, {"wordVoiceEn", "http://127.0.0.1:9/voice.mp3"},
                        {"newWordStatus", newWordStatus}});
    return list;
}

// A small picture for the fake server to hand out: a sky over a green hill with a sun, so a
// screenshot shows whether it was cropped, stretched or left out.
inline QByteArray scenePng(QColor sky = QColor(0x8E, 0xC9, 0xF5), QSize size = QSize(240, 160))
{
    // A new QImage holds undefined pixels; the sky fill below covers all of them before anything
    // else is drawn.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFF, 0xD1, 0x4A));
    painter.drawEllipse(QPointF(size.width() * 0.75, size.height() * 0.3), size.height() * 0.12, size.height() * 0.12);
    painter.setBrush(QColor(0x4C, 0xAF, 0x50));
    // Wider than the image and reaching below it, so only the hill's top shows. For 240 x 160 the
    // ellipse spans x from -48 to 288 and y from 96 to 240.
    painter.drawEllipse(QRectF(-size.width() * 0.2, size.height() * 0.6, size.width() * 1.4, size.height() * 0.9));
    // The painter has to let go of the image before it is encoded.
    painter.end();
    return testsupport::pngBytes(image);
}

// Sentences whose pictures are on `server`: "/img/s1.png" for the second, "/img/s3.png" for the
// fourth; the others have none.
inline Json sentencesWithPictures(const QString &server)
{
    // `server` comes without a trailing slash, since the path added here begins with one.
    const auto picture = [&server](const char *name) { return (server + QStringLiteral("/img/") + QLatin1String(name)).toStdString(); };
    return Json::array({{{"startMillisecond", 0}, {"sentenceEn", "One."}, {"sentenceCn", "一。"}},
                        {{"startMillisecond", 2000}, {"sentenceEn", "Two."}, {"sentenceCn", "二。"}, {"imgUrl", picture("s1.png")}},
                        {{"startMillisecond", 4000}, {"sentenceEn", "Three."}, {"sentenceCn", "三。"}},
                        {{"startMillisecond", 6000}, {"sentenceEn", "Four."}, {"sentenceCn", "四。"}, {"imgUrl", picture("s3.png")}}});
}

// Goes through fromJson, so a page handed this bean sees the same fields as one that loads the
// generated book from the server.
inline model::book_detail_data::BookDetailData bookBean(int chapters)
{
    return model::book_detail_data::BookDetailData::fromJson(bookJson(chapters));
}

inline model::catalogue_detail_data::CatalogueDetailData chapterBean(qint64 catalogueId, const Json &extra = Json::object())
{
    return model::catalogue_detail_data::CatalogueDetailData::fromJson(chapterJson(catalogueId, extra));
}

// The environment of one test function.
class BookFixture {
public:
    // Sets up the network first, then preferences and the audio host, then the controllers, and
    // the window last. Controllers and pages may use what lies below them as soon as they are
    // created, so new parts belong after whatever they depend on.
    explicit BookFixture(testsupport::FakeHttpServer &server) : m_server(server)
    {
        nettest::configure(server.url().toString());
        // The stored user is there whatever `loggedIn` says; that flag only feeds the login probe
        // below. Texts reported by the network layer become toasts and so end up in `toasts`.
        net::DioInstance::instance().setServices({
            []() {
                return core::Future<std::optional<net::StoredUser>>::resolved(
                    net::StoredUser{QStringLiteral("token"), QStringLiteral("42")});
            },
            []() {},
            [](const QString &text) { core::showToast(text); },
            []() {},
            []() { return QStringLiteral("1.0.0"); },
            []() { return QStringLiteral("desktop"); },
        });
        server.clearRequests();
        // Chapters answer with themselves; everything else by its route; enqueued replies first.
        server.setHandler([this](const testsupport::RecordedRequest &request) {
            // A route set for the chapter path switches this branch off, and chapterExtra with it;
            // that is how a test makes a chapter request fail.
            if (request.path == kChapterPath && !routes.contains(kChapterPath)) {
                const qint64 id = request.json().value("catalogueId", qint64(0));
                return FakeReply::envelope(chapterJson(id, chapterExtra ? chapterExtra(id) : Json::object()));
            }
            if (request.path == kWordPagePath && wordPages)
                return wordPages(request.json().value("pageNo", 0));
            // A path without a route answers 404, so a request the test did not foresee fails
            // instead of hanging.
            return routes.value(request.path, FakeReply::withStatus(404));
        });
        // Reads the flag at each call, so a test can log the learner out and in again while a page
        // is open.
        core::PlatformDialog::setLoginProbe([this]() { return loggedIn; });
        core::ScreenAdaptation::instance().reset();
        core::channel::ServiceRegistry::instance().reset();
        prefs = std::make_unique<testsupport::PreferenceFixture>();
        host = std::make_unique<testsupport::FakeAudioPlayerHost>();
        host->answer(media::protocol::player::kPrepare,
                     QVariantMap{{media::protocol::player::kDurationMs, kChapterMs},
                                 {media::protocol::player::kWidth, 0},
                                 {media::protocol::player::kHeight, 0}});
        auto &registry = core::ControllerRegistry::instance();
        registry.reset();
        // Chapters the player fetches by itself come from here, not over HTTP. They are neither
        // counted by the server nor changed by chapterExtra.
        media::TxVodPlayerGetController::setDefaultChapterFetcher([this](std::int64_t, std::int64_t id) {
            return core::Future<model::catalogue_detail_data::CatalogueDetailData>::resolved(chapterBean(id));
        });
        player = registry.put(new media::TxVodPlayerGetController, {}, true);
        // Makes a random choice predictable and keeps it below the bound: randomPick 5 with a
        // bound of 3 gives 2.
        player->setRandomPicker([this](int bound) { return std::min(randomPick, bound - 1); });
        settingsController = registry.put(new reader::BookReadSettingController);
        books = registry.put(new reader::BookController);
        window = std::make_unique<QWidget>();
        window->resize(834, 556);
        navigator = core::RouteUtils::createRootNavigator(window.get());
        auto *frame = new QVBoxLayout(window.get());
        frame->setContentsMargins(0, 0, 0, 0);
        frame->addWidget(navigator);
        // The window is the connection's context, so the connection ends with it and no later
        // toast reaches a destroyed fixture.
        QObject::connect(&core::Toast::instance(), &core::Toast::shown, window.get(),
                         [this](const QString &text) { toasts.append(text); });
    }

    // The pages go first, while the controllers and hosts they use still exist. Requests are ended
    // next, and the short wait lets the event loop deliver what was already queued before the
    // controllers are dropped. The server outlives the fixture, so the handler that captures
    // `this` has to be cleared.
    ~BookFixture()
    {
        window.reset();
        nettest::endRequests();
        QTest::qWait(1);
        core::ControllerRegistry::instance().reset();
        host.reset();
        prefs.reset();
        core::PlatformDialog::setLoginProbe({});
        m_server.setHandler({});
    }

    // Replaces an earlier book route. The reply is looked up when the request arrives, so call
    // this before the page that loads the book is pushed.
    void routeBook(int chapters, const Json &extra = Json::object())
    {
        routes.insert(kBookDetailPath, FakeReply::envelope(bookJson(chapters, extra)));
    }

    // Replies by path; chapter requests answer with their chapter (changed by chapterExtra)
    // unless a route for them is set.
    QHash<QString, FakeReply> routes;
    // Given the chapter id, returns the keys to override in that chapter's HTTP answer. While
    // empty, chapters are answered as built.
    std::function<Json(qint64)> chapterExtra;
    // Given the requested pageNo, returns the reply for it. While empty, word requests fall
    // through to `routes`.
    std::function<FakeReply(int page)> wordPages;

    // The host's most recent player, which changes as soon as another one is created. A test that
    // needs the chapter's own player keeps this value before word voices come into play.
    QString playerId() const { return host->lastPlayerId(); }

    bool loggedIn = true;
    int randomPick = 0;
    QStringList toasts;
    std::unique_ptr<testsupport::PreferenceFixture> prefs;
    std::unique_ptr<testsupport::FakeAudioPlayerHost> host;
    // The three controllers live in the registry and the navigator in the window, so these
    // pointers are not for deleting. A test that registers a controller anew must use its own
    // pointer from then on.
    media::TxVodPlayerGetController *player = nullptr;
    reader::BookReadSettingController *settingsController = nullptr;
    reader::BookController *books = nullptr;
    std::unique_ptr<QWidget> window;
    core::Navigator *navigator = nullptr;

private:
    // Has to outlive the fixture, whose destructor still calls it.
    testsupport::FakeHttpServer &m_server;
};

} // namespace booktest
