/*
 * Builds the JSON text that asks the scoring service to judge a sentence or a word, and turns a
 * sentence answer into a VoiceDto. Both builders pair a signed connect frame with a start frame;
 * they differ in the request member and the declared sample rate. One caller-supplied timestamp
 * goes into both frames and both signatures. An answer passes from JSON through StData to one
 * entry per scored word, and no state is kept between calls.
 */
#include "common/utils/StUtils.h"

#include "common/repository/model/StData.h"
#include "common/service/MediaFeedback.h"

#include <QCryptographicHash>

namespace media {

using wire::Json;

namespace {

// What the frames declare about the audio. The recordings are 16 kHz mono WAV files sent
// unchanged; the service expects these declarations as they are.
constexpr int kSdkProtocol = 2;
constexpr int kSdkVersion = 16777472;
constexpr int kSdkSource = 9;
constexpr int kSampleBytes = 2;
constexpr int kChannels = 1;
constexpr int kSentenceSampleRate = 16000;
constexpr int kWordSampleRate = 44100;
const char *const kAudioType = "aac";
const char *const kDictType = "IPA88";
const char *const kDictDialect = "en_br";
const char *const kSentenceCoreType = "sent.eval.pro";
const char *const kWordCoreType = "word.eval";

std::string utf8(const QString &text) { return text.toStdString(); }

// The signature covers the same id and timestamp that are sent beside it, so changing either one
// alone breaks the match. The key enters only the hash, never the frame.
Json connectFrame(const QString &applicationId, const QString &key, const QString &timestamp)
{
    Json sdk = {{"protocol", kSdkProtocol}, {"version", kSdkVersion}, {"source", kSdkSource}};
    Json app = {{"applicationId", utf8(applicationId)},
                {"sig", utf8(StUtils::connectSignature(applicationId, timestamp, key))},
                {"timestamp", utf8(timestamp)}};
    return {{"cmd", "connect"}, {"param", {{"sdk", sdk}, {"app", app}}}};
}

Json startApp(const QString &applicationId, const QString &key, const QString &userId, const QString &timestamp)
{
    return {{"applicationId", utf8(applicationId)},
            {"timestamp", utf8(timestamp)},
            {"sig", utf8(StUtils::startSignature(applicationId, timestamp, userId, key))},
            {"userId", utf8(userId)}};
}

Json audio(int sampleRate)
{
    return {{"sampleBytes", kSampleBytes}, {"channel", kChannels}, {"sampleRate", sampleRate}, {"audioType", kAudioType}};
}

QString frames(Json connect, Json start)
{
    Json request = Json::object();
    request["connect"] = std::move(connect);
    request["start"] = std::move(start);
    return QString::fromStdString(request.dump());
}

Json startFrame(Json app, Json audioMember, Json requestMember)
{
    return {{"cmd", "start"}, {"param", {{"app", std::move(app)}, {"audio", std::move(audioMember)}, {"request", std::move(requestMember)}}}};
}

// A leading underscore in the word's text sets underLine, and then every underscore is removed:
// "_ap_ple" gives underLine 1 and "apple", while "ap_ple" gives 0 and "apple". A missing text or
// overall score throws.
voice_dto::ContentWordsDialoguePojo wordScore(const st_data::Words &word)
{
    if (!word.word || !word.scores || !word.scores->overall)
        throw wire::WireError("a scored word lacks its text or score");
    const QString text = *word.word;
    voice_dto::ContentWordsDialoguePojo pojo;
    pojo.underLine = text.startsWith(QLatin1Char('_')) ? 1 : 0;
    pojo.words = QString(text).remove(QLatin1Char('_'));
    pojo.wordsColorType = voice_dto::colourClassOf(word.scores->overall->toDouble());
    return pojo;
}

} // namespace

QString StUtils::sha1(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// The parts are joined without separators, so their order is part of the signature. All parameters
// are QStrings, so swapped arguments would still compile; the key comes last here but second in
// the builders.
QString StUtils::connectSignature(const QString &applicationId, const QString &timestamp, const QString &key)
{
    return sha1(applicationId + timestamp + key);
}

// Unlike the connect signature, this one has the user id between timestamp and key.
QString StUtils::startSignature(const QString &applicationId, const QString &timestamp, const QString &userId,
                                const QString &key)
{
    return sha1(applicationId + timestamp + userId + key);
}

QString StUtils::buildSentenceParam(const QString &applicationId, const QString &key, const QString &userId,
                                    const QString &refText, const QString &timestamp)
{
    Json request = {{"dict_type", kDictType},
                    {"dict_dialect", kDictDialect},
                    {"refText", utf8(refText)},
                    {"coreType", kSentenceCoreType}};
    return frames(connectFrame(applicationId, key, timestamp),
                  startFrame(startApp(applicationId, key, userId, timestamp), audio(kSentenceSampleRate), request));
}

QString StUtils::buildWordParam(const QString &applicationId, const QString &key, const QString &userId,
                                const QString &word, const QString &phonetic, const QString &timestamp)
{
    // The word itself is the member name and its pronunciation sits in a one-element array, as in
    // {"cat": ["kæt"]}.
    Json pron = Json::object();
    pron[utf8(word)] = Json::array({utf8(phonetic)});
    Json request = {{"dict_type", kDictType},
                    {"refText", utf8(word)},
                    {"coreType", kWordCoreType},
                    {"customized_pron", {{"type", kDictType}, {"pron", pron}}}};
    return frames(connectFrame(applicationId, key, timestamp),
                  startFrame(startApp(applicationId, key, userId, timestamp), audio(kWordSampleRate), request));
}

voice_dto::VoiceDto StUtils::buildResultBean(const Json &answer)
{
    const auto data = wire::fromJson<st_data::StData>(answer);
    // Checked before the result, so a too-long recording shows its message and fails even if the
    // answer also carries a result.
    if (data.errId == kRecordingTooLong) {
        MediaFeedback::toast(kSentenceTooLongMessage);
        return voice_dto::VoiceDto::failure();
    }
    if (!data.result)
        return voice_dto::VoiceDto::failure();
    const st_data::Result &result = *data.result;
    // Only absence throws here; a present but empty word list passes and leaves textScoreList
    // empty.
    if (!result.overall || !result.words)
        throw wire::WireError("a sentence result lacks its overall score or words");

    voice_dto::VoiceDto dto;
    // One overall score fills three fields; at zero or below they keep VoiceDto's defaults.
    if (result.overall->toDouble() > 0)
        dto.score = dto.pronAccuracy = dto.pronCompletion = result.overall->text();
    if (result.fluency)
        dto.pronFluency = result.fluency->text();
    // Entries keep the answer's word order. If wordScore throws, the whole dto is lost, not just
    // that word.
    for (const st_data::Words &word : *result.words)
        dto.textScoreList.push_back(wordScore(word));
    return dto;
}

} // namespace media
