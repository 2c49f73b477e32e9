#pragma once

// What the word-step tests share on top of the word-study environment: a learner who is logged
// in, the fake recorder host, a scorer the test answers by hand, the word-study player's
// sounds as the fake audio host saw them, and word details of every split kind.

#include "../wordstudy/WordStudyTestSupport.h"

#include "common/controller/UserInfoController.h"
#include "page/word/word_detail/WordDetailController.h"
#include "page/word/word_detail/bean/ReadScore.h"
#include "widget/dialog/PlatformDialog.h"

#include <QCryptographicHash>

#include <map>

namespace wordsteps {

using model::Json;
using model::word_detail_bean::WordDetailBean;
using wordtest::Environment;

// Answers the scoring calls as the test says; records what was asked.
class FakeScorer : public wordstudy::WordScorer {
public:
    struct Call {
        QString file;
        QString text; // reference text or word
        QString extra; // user id or phonetic
        bool sentence = false;
    };
    QList<Call> calls;
    std::optional<core::Promise<wordstudy::VoiceDto>> sentencePromise;
    std::optional<core::Promise<wordstudy::VoiceWordDto>> wordPromise;

    core::Future<wordstudy::VoiceDto> scoreSentence(const QString &file, const QString &refText,
                                                    const QString &userId) override
    {
        calls.append({file, refText, userId, true});
        sentencePromise.emplace();
        return sentencePromise->future();
    }
    core::Future<wordstudy::VoiceWordDto> scoreWord(const QString &file, const QString &word,
                                                    const QString &phonetic) override
    {
        calls.append({file, word, phonetic, false});
        wordPromise.emplace();
        return wordPromise->future();
    }
};

inline wordstudy::VoiceDto sentenceScore(const QString &score, std::vector<std::pair<QString, int>> words = {})
{
    wordstudy::VoiceDto dto;
    dto.score = score;
    dto.pronFluency = QStringLiteral("91");
    dto.pronAccuracy = QStringLiteral("82");
    dto.pronCompletion = QStringLiteral("100");
    for (const auto &[text, colour] : words)
        dto.textScoreList.push_back({text, colour, 0});
    return dto;
}

// A single-word answer: overall score and phonics (spell, phonemes, overall).
inline wordstudy::VoiceWordDto wordScore(double overall, std::vector<std::tuple<QString, QStringList, double>> phonics)
{
    Json list = Json::array();
    for (const auto &[spell, phonemes, score] : phonics) {
        Json phonemeList = Json::array();
        for (const QString &phoneme : phonemes)
            phonemeList.push_back(phoneme.toStdString());
        list.push_back(Json{{"phoneme", phonemeList}, {"overall", score}, {"spell", spell.toStdString()}});
    }
    const Json answer{{"result", {{"words", Json::array({Json{{"phonics", list}, {"scores", {{"overall", overall}}}}})}}}};
    return media::wire::fromJson<wordstudy::VoiceWordDto>(media::wire::Json::parse(answer.dump()));
}

// Lets the chains of asynchronous steps (preferences, player set-up, asset copies) run out.
inline void settleAll()
{
    for (int i = 0; i < 40; ++i)
        QCoreApplication::processEvents();
}

inline void logIn(const QString &learnerId = QStringLiteral("u42"))
{
    net::user_detail::UserDetail user;
    user.domainId = learnerId;
    core::UserInfoController *users = core::UserInfoController::to();
    if (!users) // the one made at start went with an earlier window's route
        users = core::ControllerRegistry::instance().put(new core::UserInfoController, {}, true);
    users->user.set(user);
    core::PlatformDialog::setLoginProbe([]() { return true; });
}

inline QString sha1Hex(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// Publishes `json` as the current word, as the page does.
inline WordDetailBean showWord(const Json &json)
{
    WordDetailBean bean = WordDetailBean::fromJson(json);
    wordstudy::WordDetailController::to()->refreshDetailState(bean);
    settleAll();
    return bean;
}

// ---- word details of every split kind

inline Json part(const std::string &letters, const std::string &show, const std::string &file,
                 const std::string &colour = "#1B88EE", const std::string &symbol = "")
{
    return Json{{"wordsLetter", letters},
                {"wordsSymbolColor", colour},
                {"wordsTopShowColor", colour},
                {"letterSymbol", symbol.empty() ? show : symbol},
                {"letterSymbolFile", file},
                {"letterSymbolShow", show}};
}

inline Json syllable(const std::string &letters, const std::string &symbol, const std::string &voice, Json parts = nullptr,
                     const std::string &colour = "#FF704F")
{
    Json json{{"wordsLetter", letters},
              {"wordsSymbolColor", colour},
              {"wordsTopShowColor", colour},
              {"letterSymbol", symbol},
              {"letterVoice", voice}};
    if (!parts.is_null())
        json["phonicsSplitDataList"] = parts;
    return json;
}

// The transcription of the fixture words, as the server sends it.
inline std::string symbolOf(const std::string &name)
{
    static const std::map<std::string, std::string> symbols{
        {"cat", "kæt"},     {"ship", "ʃɪp"},  {"pencil", "ˈpensl"}, {"a", "ə"},        {"apple", "ˈæpl"},
        {"dog", "dɒɡ"},     {"the", "ðə"},    {"tree", "triː"},     {"ice cream", "ˌaɪs ˈkriːm"},
        {"elephant", "ˈelɪfənt"}, {"photosynthesis", "ˌfəʊtəʊˈsɪnθəsɪs"},
        {"internationalization", "ˌɪntəˌnæʃnəlaɪˈzeɪʃn"}};
    const auto found = symbols.find(name);
    return found == symbols.end() ? "wɜːd" : found->second;
}

inline Json baseWord(qint64 id, const std::string &name, int kind)
{
    return Json{{"autoId", id},
                {"wordName", name},
                {"wordBookTranslateList", Json::array({"n. " + name + " 的意思", "v. 第二个意思"})},
                {"wordVoiceEn", "https://voice.test/" + name + ".mp3"},
                {"wordSymbolEn", symbolOf(name)},
                {"enWordsStatus", kind}};
}

// Kind 2: "cat" as c-a-t.
inline Json catWord(qint64 id = 21)
{
    Json json = baseWord(id, "cat", 2);
    const Json parts = Json::array({part("c", "k", "23"), part("a", "æ", "12", "#FF704F"), part("t", "t", "22")});
    json["phonicsSplitData"] = Json{{"letterSplitDataList", parts}};
    json["exercisePhonicsSplitData"] = Json{{"letterSplitDataList", parts}};
    return json;
}

// Kind 1, one syllable of three parts: "ship" as sh-i-p.
inline Json shipWord(qint64 id = 22)
{
    Json json = baseWord(id, "ship", 1);
    const Json parts = Json::array({part("sh", "ʃ", "30"), part("i", "ɪ", "9"), part("p", "p", "21")});
    json["enSyllableSplitPhonicsData"] =
        Json{{"letterSplitDataList", Json::array({syllable("ship", "ʃɪp", "https://voice.test/ship-1.mp3", parts)})}};
    json["exercisePhonicsSplitData"] = Json{{"letterSplitDataList", parts}};
    return json;
}

// Kind 1, two syllables of two and three parts: "pencil" as pe-n | c-i-l.
inline Json pencilWord(qint64 id = 23)
{
    Json json = baseWord(id, "pencil", 1);
    const Json first = Json::array({part("pe", "pe", "21"), part("n", "n", "44")});
    const Json second = Json::array({part("c", "s", "28"), part("i", "ɪ", "9"), part("l", " ", "144", "#999999", "empty")});
    json["enSyllableSplitPhonicsData"] = Json{
        {"letterSplitDataList", Json::array({syllable("pen", "pen", "https://voice.test/pen.mp3", first),
                                             syllable("cil", "sɪl", "https://voice.test/cil.mp3", second)})}};
    return json;
}

// Kind 1, one syllable of one part.
inline Json aWord(qint64 id = 24)
{
    Json json = baseWord(id, "a", 1);
    json["enSyllableSplitPhonicsData"] = Json{
        {"letterSplitDataList",
         Json::array({syllable("a", "ə", "https://voice.test/a-1.mp3", Json::array({part("a", "ə", "8")}))})}};
    return json;
}

// Kind 3: "apple" as ap-ple.
inline Json appleWord(qint64 id = 25)
{
    Json json = baseWord(id, "apple", 3);
    json["enSyllableSplitData"] =
        Json{{"letterSplitDataList", Json::array({syllable("ap", "æp", "https://voice.test/ap.mp3"),
                                                  syllable("ple", "pl", "https://voice.test/ple.mp3", nullptr, "#1B88EE")})}};
    return json;
}

// Kind 3 with one syllable.
inline Json dogWord(qint64 id = 26)
{
    Json json = baseWord(id, "dog", 3);
    json["enSyllableSplitData"] =
        Json{{"letterSplitDataList", Json::array({syllable("dog", "dɒg", "https://voice.test/dog-1.mp3")})}};
    return json;
}

// Kind 4: IPA symbols only.
inline Json theWord(qint64 id = 27)
{
    Json json = baseWord(id, "the", 4);
    json["enIpaDataList"] = Json::array({Json{{"symbol", "ð"}, {"symbolFile", "34"}}, Json{{"symbol", "ə"}, {"symbolFile", "8"}},
                                         Json{{"symbol", "str"}, {"symbolFile", "119"}}});
    return json;
}

} // namespace wordsteps
