/*
 * Converts a sentence score to and from JSON and sorts numeric scores into colour classes. Reading
 * is strict for the four score texts, where required() throws, and lenient for the word list,
 * where parseScoreList() logs the error and gives an empty list.
 */
#include "common/repository/model/VoiceDto.h"

#include "common/service/MediaFeedback.h"

namespace media::voice_dto {

namespace {

// Both bounds are inclusive and must agree with the ranges noted beside the colour constants in
// the header.
constexpr double kGoodFrom = 80.0;
constexpr double kFairFrom = 60.0;

// A null member fails as a wrong type, not as missing, because its key is found.
template <typename T>
T required(const Json &json, const char *key)
{
    const auto it = json.find(key);
    if (it == json.end())
        throw wire::WireError(std::string("member \"") + key + "\" is missing");
    if constexpr (std::is_same_v<T, QString>) {
        if (!it->is_string())
            throw wire::WireError(std::string("member \"") + key + "\" is not a text");
        return QString::fromStdString(it->get<std::string>());
    } else {
        // A real is refused even when it is whole: 1 passes, 1.0 throws.
        if (!it->is_number_integer())
            throw wire::WireError(std::string("member \"") + key + "\" is not an integer");
        return it->get<std::int64_t>();
    }
}

// One bad element costs the whole list, since its error leaves the loop before the list is
// returned. A missing or null list gives an empty one without a log entry.
std::vector<ContentWordsDialoguePojo> parseScoreList(const Json &json)
{
    const auto it = json.find("textScoreList");
    if (it == json.end() || it->is_null())
        return {};
    try {
        if (!it->is_array())
            throw wire::WireError("textScoreList is not a list");
        std::vector<ContentWordsDialoguePojo> list;
        for (const Json &element : *it)
            list.push_back(ContentWordsDialoguePojo::fromJson(element));
        return list;
    } catch (const std::exception &error) {
        MediaFeedback::logCaught(QStringLiteral("VoiceDto textScoreList: ") + QString::fromUtf8(error.what()));
        return {};
    }
}

} // namespace

// The higher bound has to be tested first: 79.9 fails it, passes the second and gives kColourFair.
// NaN fails both and ends as kColourPoor.
std::int64_t colourClassOf(double score)
{
    if (score >= kGoodFrom)
        return kColourGood;
    if (score >= kFairFrom)
        return kColourFair;
    return kColourPoor;
}

ContentWordsDialoguePojo ContentWordsDialoguePojo::fromJson(const Json &json)
{
    if (!json.is_object())
        throw wire::WireError("word score is not an object");
    // The braces fill the members in their declaration order, so reordering the struct means
    // reordering this line.
    return {required<QString>(json, "words"), required<std::int64_t>(json, "wordsColorType"),
            required<std::int64_t>(json, "underLine")};
}

Json ContentWordsDialoguePojo::toJson() const
{
    Json json = Json::object();
    json["words"] = words.toStdString();
    json["wordsColorType"] = wordsColorType;
    json["underLine"] = underLine;
    return json;
}

VoiceDto VoiceDto::failure()
{
    VoiceDto dto;
    dto.failed = true;
    return dto;
}

VoiceDto VoiceDto::fromJson(const Json &json)
{
    if (!json.is_object())
        throw wire::WireError("score is not an object");
    VoiceDto dto;
    dto.score = required<QString>(json, "score");
    dto.pronFluency = required<QString>(json, "pronFluency");
    dto.pronAccuracy = required<QString>(json, "pronAccuracy");
    dto.pronCompletion = required<QString>(json, "pronCompletion");
    dto.textScoreList = parseScoreList(json);
    return dto;
}

// The failed mark is left out, so a failure() record would come out with four "0" texts; test
// isFailure() before writing.
Json VoiceDto::toJson() const
{
    Json json = Json::object();
    json["score"] = score.toStdString();
    json["pronFluency"] = pronFluency.toStdString();
    json["pronAccuracy"] = pronAccuracy.toStdString();
    json["pronCompletion"] = pronCompletion.toStdString();
    Json list = Json::array();
    for (const auto &word : textScoreList)
        list.push_back(word.toJson());
    json["textScoreList"] = std::move(list);
    return json;
}

QString VoiceDto::toJsonText() const { return QString::fromStdString(toJson().dump()); }

} // namespace media::voice_dto
