/*
 * Converts the settings record to and from JSON text and lays partial changes over it.
 * fromJsonText() passes each key through readField(), toJsonText() passes each field through
 * valueOf(), and applyTo() copies just the values a change carries. The same eleven key names
 * appear in both directions, so a new field needs a line in each, and one in applyTo() if a change
 * may set it.
 */
#include "BookReadSetting.h"

#include "common/repository/model/JsonNesting.h"

#include <nlohmann/json.hpp>

namespace reader {

namespace {

using Json = nlohmann::ordered_json;

// Separates three cases: a missing or null key clears the field, a value of the right kind is
// stored, and a value of another kind takes fresh. The field's C++ type picks the check at compile
// time. fresh may itself be empty, as it is for playModel.
template <typename T>
void readField(const Json &json, const char *key, std::optional<T> &field, const std::optional<T> &fresh)
{
    const auto it = json.find(key);
    if (it == json.end() || it->is_null()) {
        field.reset();
        return;
    }
    if constexpr (std::is_same_v<T, bool>) {
        field = it->is_boolean() ? std::optional<bool>(it->template get<bool>()) : fresh;
    } else if constexpr (std::is_same_v<T, int>) {
        // The range test comes before the narrowing cast: 3000000000 is a JSON integer but does
        // not fit an int, so the default is taken. A number written as 2.0 is a float to the
        // parser and fails the integer test.
        const bool whole = it->is_number_integer() &&
                           it->template get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                           it->template get<std::int64_t>() <= std::numeric_limits<int>::max();
        field = whole ? std::optional<int>(int(it->template get<std::int64_t>())) : fresh;
    } else if constexpr (std::is_same_v<T, double>) {
        // Integers pass too, so a speed stored as 1 reads as 1.0.
        field = it->is_number() ? std::optional<double>(it->template get<double>()) : fresh;
    } else {
        field = it->is_string() ? std::optional<QString>(QString::fromStdString(it->template get<std::string>()))
                                : fresh;
    }
}

// An empty field becomes JSON null, which readField() turns back into an empty field.
template <typename T>
Json valueOf(const std::optional<T> &field)
{
    if (!field)
        return nullptr;
    if constexpr (std::is_same_v<T, QString>)
        return field->toStdString();
    else
        return *field;
}

} // namespace

// playModel is left empty on purpose of the callers' comparison with a stored record: it is
// written as null and read back as empty.
BookReadSetting BookReadSetting::fresh()
{
    BookReadSetting s;
    s.autoPage = true;
    s.readCn = false;
    s.fontSize = 0;
    s.shutdown = 0.0;
    s.isSwitch = true;
    s.positionIndex = 2;
    s.languageIndex = 1;
    s.coverIndex = 0;
    s.speed = 1.0;
    s.playbackMode = QStringLiteral("SingleCycle");
    return s;
}

BookReadSetting BookReadSetting::fromJsonText(const QString &text)
{
    const BookReadSetting defaults = fresh();
    const Json json = model::json_nesting::parse<Json>(text);
    if (!json.is_object())
        return defaults;
    BookReadSetting s;
    readField(json, "autoPage", s.autoPage, defaults.autoPage);
    readField(json, "readCn", s.readCn, defaults.readCn);
    readField(json, "fontSize", s.fontSize, defaults.fontSize);
    readField(json, "shutdown", s.shutdown, defaults.shutdown);
    readField(json, "isSwitch", s.isSwitch, defaults.isSwitch);
    readField(json, "positionIndex", s.positionIndex, defaults.positionIndex);
    readField(json, "languageIndex", s.languageIndex, defaults.languageIndex);
    readField(json, "playModel", s.playModel, defaults.playModel);
    readField(json, "coverIndex", s.coverIndex, defaults.coverIndex);
    readField(json, "speed", s.speed, defaults.speed);
    readField(json, "playbackMode", s.playbackMode, defaults.playbackMode);
    // These come after the reads because readField() leaves a missing or null key empty. The other
    // fields stay empty in that case.
    if (!s.speed)
        s.speed = 1.0;
    if (!s.playbackMode)
        s.playbackMode = QStringLiteral("SingleCycle");
    return s;
}

QString BookReadSetting::toJsonText() const
{
    // ordered_json keeps insertion order, so the text lists the keys in the order of these lines.
    Json json = Json::object();
    json["autoPage"] = valueOf(autoPage);
    json["readCn"] = valueOf(readCn);
    json["fontSize"] = valueOf(fontSize);
    json["shutdown"] = valueOf(shutdown);
    json["isSwitch"] = valueOf(isSwitch);
    json["positionIndex"] = valueOf(positionIndex);
    json["languageIndex"] = valueOf(languageIndex);
    json["playModel"] = valueOf(playModel);
    json["coverIndex"] = valueOf(coverIndex);
    json["speed"] = valueOf(speed);
    json["playbackMode"] = valueOf(playbackMode);
    return QString::fromStdString(json.dump());
}

// Works on its own copy of the record, so the caller's stays as it was. The test is for presence,
// not for truth: a change holding false or 0.0 still overwrites, which is how shutdown goes from
// 2.0 back to 0.0.
BookReadSetting ReadSettingChange::applyTo(BookReadSetting s) const
{
    const auto take = [](auto &field, const auto &change) {
        if (change)
            field = *change;
    };
    take(s.autoPage, autoPage);
    take(s.coverIndex, coverIndex);
    take(s.fontSize, fontSize);
    take(s.isSwitch, isSwitch);
    take(s.languageIndex, languageIndex);
    take(s.playModel, playModel);
    take(s.playbackMode, playbackMode);
    take(s.positionIndex, positionIndex);
    take(s.shutdown, shutdown);
    take(s.speed, speed);
    return s;
}

} // namespace reader
