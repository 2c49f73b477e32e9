#pragma once

// What the word-study tests share: the loopback API server with canned word answers, the
// preferences on a throw-away file, the app-wide controllers registered as at start-up, the
// fake audio host and one manual clock for the debouncers and the page's waits.

#include "AsyncTestSupport.h"
#include "FakeAudioHost.h"
#include "FakeHttpServer.h"
#include "FixtureContent.h"
#include "ManualTimerSource.h"
#include "PreferenceFixture.h"
#include "../net/NetTestSupport.h"

#include "app/GetControllerUtils.h"
#include "common/http/DioInstance.h"
#include "common/local/LocalStorage.h"
#include "core/base/ControllerRegistry.h"
#include "core/utils/KeyedDebounce.h"
#include "page/word/word_detail/WordDetailPageState.h"
#include "page/word/word_detail/bean/WordDetailUtils.h"
#include "page/word/word_detail/bean/audio/TxVoiceUtils.h"

#include <QCoreApplication>

#include <functional>
#include <memory>
#include <optional>

namespace wordtest {

using model::Json;
using testsupport::FakeReply;

inline const QString kDetailPath = QStringLiteral("/book-info/wordsDetailInfo");
inline const QString kNewWordListPath = QStringLiteral("/user-new-word/userNewWordDetailList");
inline const QString kNewWordTopPath = QStringLiteral("/user-new-word/userNewWordDetailTopWordList");
inline const QString kSelfListPath = QStringLiteral("/userSelfBook/getSelfBookWordsDetailList");
inline const QString kSelfTopPath = QStringLiteral("/userSelfBook/getUserSelfBookTopList");
inline const QString kPlanListPath = QStringLiteral("/userBookPlan/userBookPlanDetailWordList");
inline const QString kPlanTopPath = QStringLiteral("/userBookPlan/userBookPlanDetailTopWordListAndIndex");
inline const QString kReviewListPath = QStringLiteral("/userBookPlanReview/userPlanReviewWordDetail");
inline const QString kReviewTopPath = QStringLiteral("/userBookPlanReview/userPlanReviewDetailTopList");
inline const QString kCourseTopPath = QStringLiteral("/textbook/getBookCourseWordsDetailTopList");
inline const QString kPlanReportPath = QStringLiteral("/userBookPlan/addBookPlanIdList");
inline const QString kReviewReportPath = QStringLiteral("/userBookPlanReview/addPlanReviewedWord");

// JSON bodies compare as their text (key order included, as the server sees it).
inline QString dumpOf(const Json &json)
{
    return QString::fromStdString(json.dump());
}

inline std::string voiceOf(qint64 id)
{
    return "https://voice.test/word-" + std::to_string(id) + ".mp3";
}

// The syllables and transcription of a word as the server splits it.
struct Syllables {
    std::vector<std::pair<std::string, std::string>> parts; // letters, symbol
    std::string symbol;
};

inline Syllables syllablesOf(const std::string &name)
{
    if (name == "apple")
        return {{{"ap", "æp"}, {"ple", "l"}}, "ˈæpl"};
    if (name == "banana")
        return {{{"ba", "bə"}, {"na", "nɑː"}, {"na", "nə"}}, "bəˈnɑːnə"};
    if (name == "cherry")
        return {{{"cher", "tʃe"}, {"ry", "ri"}}, "ˈtʃeri"};
    if (name == "internationalization")
        return {{{"in", "ɪn"}, {"ter", "tə"}, {"na", "næ"}, {"tion", "ʃn"}, {"al", "əl"}, {"i", "aɪ"}, {"za", "zeɪ"},
                 {"tion", "ʃn"}},
                "ˌɪntəˌnæʃnəlaɪˈzeɪʃn"};
    if (name == "take something into consideration")
        return {{{"take", "teɪk"}, {"some", "sʌm"}, {"thing", "θɪŋ"}, {"in", "ɪn"}, {"to", "tə"}, {"con", "kən"},
                 {"si", "sɪ"}, {"de", "də"}, {"ra", "reɪ"}, {"tion", "ʃn"}},
                "teɪk ˈsʌmθɪŋ ˈɪntə kənˌsɪdəˈreɪʃn"};
    return {{{name, "wɜːd"}}, "wɜːd"};
}

inline Json detailJson(qint64 id, const std::string &name)
{
    const Syllables syllables = syllablesOf(name);
    Json list = Json::array();
    for (size_t i = 0; i < syllables.parts.size(); ++i) {
        const std::string voice = i == 0 ? "https://voice.test/syllable-" + std::to_string(id) + ".mp3"
                                         : "https://voice.test/syllable-" + std::to_string(id) + "-" +
                                               std::to_string(i) + ".mp3";
        list.push_back(Json{{"wordsLetter", syllables.parts[i].first},
                            {"wordsTopShowColor", i % 2 == 0 ? "#FF704F" : "#1B88EE"},
                            {"wordsSymbolColor", i % 2 == 0 ? "#FF704F" : "#1B88EE"},
                            {"letterSymbol", syllables.parts[i].second},
                            {"letterVoice", voice}});
    }
    return Json{{"autoId", id},
                {"wordName", name},
                {"wordBookTranslateList", Json::array({"n. " + name + " 的意思"})},
                {"wordVoiceEn", voiceOf(id)},
                {"wordSymbolEn", syllables.symbol},
                {"enWordsStatus", 3},
                {"enSyllableSplitData", Json{{"letterSplitDataList", list}}}};
}

inline Json topJson(const std::vector<std::pair<qint64, std::string>> &words, int index)
{
    Json list = Json::array();
    for (const auto &[id, name] : words)
        list.push_back(Json{{"wordsBasicId", id}, {"wordName", name}});
    return Json{{"topList", list}, {"wordsIndex", index}};
}

// The words of the lists in these tests.
inline const std::vector<std::pair<qint64, std::string>> kWords{{11, "apple"}, {12, "banana"}, {13, "cherry"}};

// ---- content at its longest, for the screenshots

// A 20-letter word, a phrase and a short word, in list order.
inline const std::vector<std::pair<qint64, std::string>> kLongWords{
    {41, testsupport::kLongWord.toStdString()}, {42, testsupport::kLongPhrase.toStdString()}, {11, "apple"}};

inline const QString kPicturePrefix = QStringLiteral("/pictures/word-");

// The address of word `id`'s picture on the fake server that answered `request`.
inline std::string pictureUrlFor(const testsupport::RecordedRequest &request, qint64 id)
{
    return "http://" + request.header("Host").toStdString() + kPicturePrefix.toStdString() + std::to_string(id) + ".png";
}

// The fake server's answer when `request` asks for a word picture.
inline std::optional<FakeReply> pictureReply(const testsupport::RecordedRequest &request)
{
    if (!request.path.startsWith(kPicturePrefix))
        return std::nullopt;
    return FakeReply::withStatus(200, testsupport::fixturePng(QColor(0x7F, 0xC8, 0x6A), QSize(240, 160)), "image/png");
}

// A sentence as the server sends it: the text cut into its words, its voice and translation.
inline Json sentenceJson(const std::string &text, const std::string &chinese, const std::string &voice)
{
    Json segments = Json::array();
    for (const QString &word : QString::fromStdString(text).split(' ', Qt::SkipEmptyParts))
        segments.push_back(Json{{"words", word.toStdString()}});
    return Json{{"name", text}, {"textList", segments}, {"textVoiceEn", voice}, {"textCh", chinese}};
}

// `detailJson` with everything the steps show: the word's picture, served at `pictureUrl`; a
// long meaning; two example sentences, the first one long; options, one of them long.
inline Json fullDetailJson(qint64 id, const std::string &name, const std::string &pictureUrl)
{
    Json detail = detailJson(id, name);
    detail["wordBookTranslateList"] =
        Json::array({"n. " + name + " 的意思",
                     "n. 国际化；使产品、软件或服务在设计之初就能适应多种语言、文字书写方向、日期格式和地区习惯的工程过程"});
    detail["wordsImage"] = pictureUrl;
    detail["senWordColor"] = "#FF704F";
    const std::string voice = "https://voice.test/sen-" + std::to_string(id);
    detail["bookWordsSentencesDataList"] = Json::array(
        {sentenceJson("Our teacher explained " + name +
                          " slowly and twice, so that every pupil in the class could read the lessons, dates and "
                          "numbers of the new book in their own language without waiting for help.",
                      "老师慢慢地把" + name + "讲了两遍，让班上每个学生都能用自己的语言读懂新书里的课文、日期和数字，不用等别人帮忙。",
                      voice + "-1.mp3"),
         sentenceJson("I like " + name + " very much.", "我非常喜欢它。", voice + "-2.mp3")});
    detail["optionsList"] =
        Json::array({Json{{"chineseWordTranslate", "[n.] 苹果"}, {"rightFlg", false}},
                     Json{{"chineseWordTranslate", "[n.] " + name + " 的意思"}, {"rightFlg", true}},
                     Json{{"chineseWordTranslate", "[v.] 跑；奔跑"}, {"rightFlg", false}},
                     Json{{"chineseWordTranslate", "[" + testsupport::kLongOption.toStdString() + "]"}, {"rightFlg", false}}});
    return detail;
}

struct Environment {
    testsupport::FakeHttpServer server;
    std::unique_ptr<testsupport::PreferenceFixture> preferences;
    std::unique_ptr<testsupport::FakeAudioPlayerHost> audio;
    testsupport::ManualTimerSource timers;
    QStringList toasts;

    bool start()
    {
        if (!server.listen())
            return false;
        nettest::configure(server.url().toString());
        net::DioInstance::instance().setServices({
            []() { return core::Future<std::optional<net::StoredUser>>::resolved(net::StoredUser{"tk", "u1"}); },
            []() {},
            [this](const QString &text) { toasts << text; },
            []() {},
            []() { return QStringLiteral("1.0.0"); },
            []() { return QStringLiteral("desktop"); },
        });
        return true;
    }

    // Each test: fresh preferences, registry, clocks, audio host, server log.
    void reset()
    {
        wordstudy::TxVoiceUtils::instance().disposeAllSources();
        core::ControllerRegistry::instance().reset();
        preferences = std::make_unique<testsupport::PreferenceFixture>();
        audio = std::make_unique<testsupport::FakeAudioPlayerHost>();
        core::GetControllerUtils::instance().lazyInitAllController();
        core::KeyedDebounce::setTimerSource(&timers);
        wordstudy::WordDetailPageState::setTimerSource(&timers);
        wordstudy::WordDetailUtils::allWordsDetailMap().clear();
        server.clearRequests();
        server.setHandler({});
        toasts.clear();
    }

    void finish()
    {
        wordstudy::TxVoiceUtils::instance().disposeAllSources();
        QCoreApplication::processEvents();
        nettest::waitForRequestsToEnd(15000);
        core::ControllerRegistry::instance().reset();
        // A controller that closes may report on its way out.
        nettest::waitForRequestsToEnd(15000);
        core::KeyedDebounce::setTimerSource(nullptr);
        wordstudy::WordDetailPageState::setTimerSource(nullptr);
        audio.reset();
        preferences.reset();
    }

    // Moves the manual clock in small steps, letting answers and future steps run between.
    void advance(int ms)
    {
        for (int passed = 0; passed < ms; passed += 10) {
            timers.advance(std::chrono::milliseconds(std::min(10, ms - passed)));
            settle();
        }
    }

    static void settle()
    {
        for (int i = 0; i < 6; ++i)
            QCoreApplication::processEvents();
    }

    // Stores a settings text as an earlier run would have.
    bool storeConfig(const QString &text)
    {
        return testsupport::waitForSettled(core::LocalStorage::save(wordstudy::kDetailConfigKey, text));
    }

    QString storedConfig()
    {
        auto read = core::LocalStorage::get(wordstudy::kDetailConfigKey);
        testsupport::waitForSettled(read);
        return read.result() ? *read.result() : QString();
    }

    // Canned answers for the word list of `kWords` of every kind: the single-word detail,
    // every batch kind answering all three words, the lists starting at `index`.
    void serveWords(int index = 0)
    {
        server.setHandler([index](const testsupport::RecordedRequest &request) { return wordReply(request, index); });
    }

    // The answer of the fake server for the word routines.
    static FakeReply wordReply(const testsupport::RecordedRequest &request, int index = 0)
    {
        return listReply(request, kWords, detailJson, index);
    }

    // The word routines answering `kLongWords` in full, each word with its picture; `index` is
    // where the lists start.
    static FakeReply longWordReply(const testsupport::RecordedRequest &request, int index = 0)
    {
        if (auto picture = pictureReply(request))
            return *picture;
        return listReply(request, kLongWords, [&request](qint64 id, const std::string &name) {
            return fullDetailJson(id, name, pictureUrlFor(request, id));
        }, index);
    }

    using DetailOf = std::function<Json(qint64, const std::string &)>;

    // The word routines for the list `words`, each detail made by `detailOf`.
    static FakeReply listReply(const testsupport::RecordedRequest &request,
                               const std::vector<std::pair<qint64, std::string>> &words, const DetailOf &detailOf,
                               int index)
    {
        const QString path = request.path;
        if (path == kDetailPath) {
            const qint64 id = request.json().value("wordsBasicId", qint64(0));
            for (const auto &[wordId, name] : words) {
                if (wordId == id)
                    return FakeReply::envelope(detailOf(id, name));
            }
            return FakeReply::envelope(detailOf(id, "word" + std::to_string(id)));
        }
        if (path == kNewWordListPath || path == kSelfListPath || path == kPlanListPath || path == kReviewListPath) {
            Json batch = Json::array();
            for (const auto &[id, name] : words)
                batch.push_back(detailOf(id, name));
            return FakeReply::envelope(Json{{"data", batch}, {"wordIndex", index}});
        }
        if (path == kNewWordTopPath || path == kSelfTopPath || path == kPlanTopPath || path == kReviewTopPath)
            return FakeReply::envelope(topJson(words, index));
        if (path == kCourseTopPath) {
            Json list = Json::array();
            for (const auto &[id, name] : words)
                list.push_back(Json{{"bookWordId", id + 100}, {"wordName", name}, {"wordsBasicId", id}});
            return FakeReply::envelope(list);
        }
        return FakeReply::envelope(Json());
    }
};

} // namespace wordtest
