#pragma once

// What the listen and accumulation tests add to the article environment: an article with
// timed sentences in four voices and key words, phrases and patterns; the listen tab's timers
// on a manual clock; and, for follow-read, a real encrypted database in a temporary folder, a
// loopback scoring server, the fake recorder and a logged-in learner.

#include "ArticleTestSupport.h"
#include "FakeClock.h"
#include "ManualTimerSource.h"

#include "common/config/AppSettings.h"
#include "common/controller/UserInfoController.h"
#include "common/service/OtherHttp.h"
#include "common/service/SpeechServerApi.h"
#include "common/utils/MediaDirectories.h"
#include "common/utils/PermissionManager.h"
#include "common/utils/RecordingFiles.h"
#include "common/utils/SqlUtils.h"
#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"
#include "page/article/article_read_tab/article_listen/ListenSettings.h"
#include "services/EncryptedSqliteService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace articletest {

inline QString jsonText(const Json &json)
{
    return QString::fromStdString(json.dump());
}

// The host player that was last given `source`.
inline QString playerWithSource(testsupport::FakeAudioPlayerHost &audio, const QString &source)
{
    QString id;
    // Goes through the whole log without stopping, so the latest player wins if several were given
    // the source. The result is empty when none was.
    for (const auto &call : audio.calls())
        if ((call.method == QLatin1String("setSource") || call.method == QLatin1String("prepare")) &&
            call.arg(QStringLiteral("source")).toString() == source)
            id = call.arg(QStringLiteral("playerId")).toString();
    return id;
}

inline std::string mmss(qint64 ms)
{
    // 65432 ms gives "01:05.432". Minutes are not wrapped into hours, so one hour reads
    // "60:00.000".
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld.%03lld", ms / 60000, (ms / 1000) % 60, ms % 1000);
    return text;
}

// `n` sentences, sentence i starting at i × 4 s in every voice (the US voices 1 s later).
inline Json listenDetail(int n = 6, bool titles = true)
{
    // Replaces the two sentences of articleDetail(). Sentence 2, for example, has id 502, starts
    // at 8000 ms, and carries "00:08.000" for the two En voices and "00:09.000" for the two Us
    // ones.
    Json detail = articleDetail();
    Json list = Json::array();
    for (int i = 0; i < n; ++i) {
        const qint64 start = i * 4000;
        list.push_back(Json{{"sentenceId", 500 + i},
                            {"sentenceEn", "Sentence " + std::to_string(i) + " of the canal."},
                            {"sentenceCn", "运河的第" + std::to_string(i) + "句。"},
                            {"startMillisecond", start},
                            {"enMaleTime", mmss(start)},
                            {"enFemaleTime", mmss(start)},
                            {"usMaleTime", mmss(start + 1000)},
                            {"usFemaleTime", mmss(start + 1000)},
                            {"textList", tokens({"Sentence", QString::number(i), "of", "the", "canal", "."})}});
    }
    detail["senList"] = list;
    detail["bookUrl"] = "https://cdn.test/article/book.mp3";
    detail["voiceEnMale"] = "https://cdn.test/article/en_male.mp3";
    detail["voiceEnFemale"] = "https://cdn.test/article/en_female.mp3";
    detail["voiceUsMale"] = "https://cdn.test/article/us_male.mp3";
    detail["voiceUsFemale"] = "https://cdn.test/article/us_female.mp3";
    // With titles = false both keys are absent, not empty. Even with true, only the male voices
    // get title audio.
    if (titles) {
        detail["titleEnMale"] = "https://cdn.test/article/title_en_male.mp3";
        detail["titleUsMale"] = "https://cdn.test/article/title_us_male.mp3";
    }
    return detail;
}

inline Json keyWord(int id, const std::string &name, const std::string &voice = "https://cdn.test/w.mp3", int status = 0)
{
    Json word{{"wordsBasicId", id}, {"wordName", name}, {"wordSymbolEn", "ˈkæn(ə)l"},
              {"wordTranslate", "n. 运河|v. 开凿"}, {"newWordStatus", status}};
    // An empty `voice` leaves the key out altogether, which gives a test a word without audio.
    if (!voice.empty())
        word["wordVoiceEn"] = voice;
    return word;
}

inline Json phrase(int order, const std::string &voice = "https://cdn.test/p.mp3")
{
    Json p{{"phrEn", "look forward to " + std::to_string(order)},
           {"phrCn", "期待"},
           {"usage", "look forward to doing sth."},
           {"orgSenEn", "The villagers looked forward to the water."},
           {"orgSenCn", "村民们期待着水。"},
           {"exSenEn", "I look forward to seeing you."},
           {"exSenCn", "我期待见到你。"},
           {"orderNum", order},
           {"collectStatus", 0}};
    if (!voice.empty())
        p["voiceUrl"] = voice;
    return p;
}

inline Json pattern(int order)
{
    return Json{{"patternSenEn", "It is ... that ..."},
                {"patternSenCn", "强调句"},
                {"enlightenment", "用于强调句子的某一部分。"},
                {"orgSenEn", "It was the villagers that built it."},
                {"orgSenCn", "正是村民们修建了它。"},
                {"exSenEn", "It is you that I trust."},
                {"exSenCn", "我信任的正是你。"},
                {"orderNum", order},
                {"collectStatus", 0}};
}

inline Json accumulationOther(int words = 3, int phrases = 3, int patterns = 2)
{
    Json other = articleOther();
    Json w = Json::array();
    const char *names[] = {"canal", "village", "mountain", "spirit", "miracle"};
    // Ids run on from 70 while the five names repeat: with six words the last is "canal" again but
    // has id 75.
    for (int i = 0; i < words; ++i)
        w.push_back(keyWord(70 + i, names[i % 5]));
    Json p = Json::array();
    for (int i = 0; i < phrases; ++i)
        p.push_back(phrase(i + 1));
    Json s = Json::array();
    for (int i = 0; i < patterns; ++i)
        s.push_back(pattern(i + 1));
    other["wordList"] = w;
    other["phraseList"] = p;
    // 0 patterns gives an empty sentenceList; a negative count such as -1 leaves the key out.
    if (patterns >= 0)
        other["sentenceList"] = s;
    return other;
}

// The listen tab's timers and the clock, moved by hand.
struct ListenClock {
    testsupport::ManualTimerSource timers;
    testsupport::FakeClock clock;
    ListenClock() { article::setListenTimerSource(&timers); }
    // Runs before `timers` is destroyed, so the global is not left pointing at it.
    ~ListenClock() { article::setListenTimerSource(nullptr); }
    void advance(qint64 ms)
    {
        // The clock moves before the timers fire, so a callback that reads it sees the end of the
        // step: with advance(1000), a timer due after 200 ms already reads the full 1000. Take
        // smaller steps where the time in between matters.
        clock.advanceMs(ms);
        timers.advance(std::chrono::milliseconds(ms));
    }
};

// Answers with futures that are already resolved, so nothing waits on a network. There is no
// speech token (nullopt), the OCR bean is a default one, and the fixed timestamp keeps what is
// derived from it repeatable.
class FakeLearnerApi : public media::SpeechServerApi {
public:
    QString learner = QStringLiteral("learner-a");
    core::Future<qint64> nowTimestamp() override { return core::Future<qint64>::resolved(1700000000123); }
    core::Future<std::optional<media::hs_tts_token_json::HsTtsTokenJson>> huoShanTtsToken() override
    {
        return core::Future<std::optional<media::hs_tts_token_json::HsTtsTokenJson>>::resolved(std::nullopt);
    }
    core::Future<media::huo_shan_ocr_bean::HuoShanOcrBean> huoShanOcrToken() override
    {
        return core::Future<media::huo_shan_ocr_bean::HuoShanOcrBean>::resolved({});
    }
    QString learnerId() const override { return learner; }
};

// The follow-read world: database, recordings folder, scoring server, recorder, learner.
struct FollowReadWorld {
    // First member, so the folder is removed last, after the destructor has closed the database
    // inside it.
    QTemporaryDir dir;
    testsupport::FakeHttpServer scoring;
    std::unique_ptr<testsupport::FakeRecorderHost> recorder;
    std::shared_ptr<FakeLearnerApi> api = std::make_shared<FakeLearnerApi>();

    FollowReadWorld()
    {
        auto &registry = core::channel::ServiceRegistry::instance();
        // Service, folders and setting overrides must be in place before init() below, so that the
        // database is created in the temporary folder with these values.
        host::EncryptedSqliteService::registerWith(registry.registrarFor(core::channel::names::kEncryptedSqlite),
                                                   dir.filePath(QStringLiteral("databases")));
        media::MediaDirectories::overrideForTesting(dir.filePath(QStringLiteral("documents")),
                                                    dir.filePath(QStringLiteral("cache")));
        auto &settings = core::AppSettings::instance();
        settings.setOverride(media::SqlInfo::kPasswordKey, QStringLiteral("pw"));
        settings.setOverride(media::SqlInfo::kStIdKey, QStringLiteral("app-id-1"));
        settings.setOverride(media::SqlInfo::kStKeyKey, QStringLiteral("app-key-1"));
        testsupport::waitForSettled(media::SqlUtils::instance().init(), 20000);
        scoring.listen();
        media::OtherHttp::instance().setBaseUrl(scoring.url(QStringLiteral("/")));
        media::SpeechServerApi::install(api);
        recorder = std::make_unique<testsupport::FakeRecorderHost>();
        core::PermissionManager::setProbe([]() { return core::Future<bool>::resolved(true); });
        login(QStringLiteral("learner-a"));
        // Only three words are scored, and the digit comes back as "zero" where listenDetail() has
        // the token "0".
        scoreWith(85, {{"Sentence", 90}, {"zero", 70}, {"of", 50}});
    }

    ~FollowReadWorld()
    {
        // Closes the database first, while its folder still exists.
        testsupport::waitForSettled(media::SqlUtils::instance().close(), 5000);
        core::PermissionManager::setProbe({});
        media::SpeechServerApi::install(nullptr);
        recorder.reset();
        if (auto *holder = core::UserInfoController::to())
            holder->user = std::nullopt;
        core::AppSettings::instance().clearOverrides();
    }

    void login(const QString &learner)
    {
        net::user_detail::UserDetail user;
        user.domainId = learner;
        user.token = QStringLiteral("tk");
        // Creates the controller only if there is none and waits for it to initialise before the
        // user is set, so its start-up cannot overwrite the value. A second call with another
        // learner switches the controller and the api together.
        if (!core::UserInfoController::to()) {
            core::ControllerRegistry::instance().put(new core::UserInfoController);
            testsupport::waitForSettled(core::UserInfoController::to()->initialized());
        }
        core::UserInfoController::to()->user = user;
        api->learner = learner;
    }

    void scoreWith(int overall, const std::vector<std::pair<std::string, int>> &words)
    {
        // Calling this again replaces the answer for later requests. Fluency, integrity and
        // accuracy stay at 88, 95 and 81 whatever the caller passes.
        Json list = Json::array();
        for (const auto &[text, score] : words)
            list.push_back(Json{{"word", text}, {"scores", {{"overall", score}}}});
        scoring.route(media::OtherHttp::kSentencePath,
                      FakeReply::json(Json{{"result", {{"overall", overall}, {"fluency", 88}, {"integrity", 95},
                                                       {"accuracy", 81}, {"words", list}}}}));
    }

    // The file a take of `sentenceId` in article 42 goes to, and its temporary twin.
    static QString takeName(const QString &learner, qint64 sentenceId, qint64 bookId = 42)
    {
        // The ids go in the order book, sentence. The result is dereferenced unchecked, so pass a
        // learner and ids that fileName() accepts.
        return *media::RecordingFiles::fileName(QStringLiteral("article"), learner, QList<qint64>{bookId, sentenceId});
    }
    static QString takePath(const QString &learner, qint64 sentenceId)
    {
        return media::MediaDirectories::recordings() + QLatin1Char('/') + takeName(learner, sentenceId);
    }
    // What the recorder would have written while a take runs.
    static void writeTemp(const QString &learner, qint64 sentenceId, const QByteArray &bytes = QByteArray(300, 'a'))
    {
        QDir().mkpath(media::MediaDirectories::recordings());
        QFile file(takePath(learner, sentenceId) + QStringLiteral(".part"));
        file.open(QIODevice::WriteOnly);
        // The length 16 is given because the literal holds zero bytes, at which it would otherwise
        // end: 4 bytes of RIFF, 4 zeros, 4 of WAVE and 4 of "fmt ". With the default `bytes` the
        // file has 316 bytes.
        file.write(QByteArray("RIFF\0\0\0\0WAVEfmt ", 16) + bytes);
    }
    static QByteArray readTake(const QString &learner, qint64 sentenceId)
    {
        // Reads the finished file, not the .part one; a missing file gives the same empty array as
        // an empty one.
        QFile file(takePath(learner, sentenceId));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    media::SqlRows rows(const QString &learner)
    {
        // Waits for the query and returns one learner's takes in sentence order. A failed query
        // looks the same as no takes: both give no rows.
        auto future = media::SqlUtils::instance().query(
            QStringLiteral("SELECT * FROM article_read_sentences WHERE user_id = ? ORDER BY sentence_id"), {learner});
        testsupport::waitForSettled(future);
        return future.isFailed() ? media::SqlRows() : *future.result();
    }
};

} // namespace articletest
