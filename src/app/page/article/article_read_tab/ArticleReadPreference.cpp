/*
 * Turns page styles and translation modes into text, and converts the reading preference to and
 * from its JSON text. Reading forgives a missing, null or oddly typed font size or style, but a
 * present weight of the wrong type rejects the whole record. The style travels as a plain key,
 * which pageStyleFromKey turns back into the enum.
 */
#include "page/article/article_read_tab/ArticleReadPreference.h"

#include "common/repository/model/JsonNesting.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace article {

QString pageStyleKey(PageStyleEnum style)
{
    switch (style) {
    case PageStyleEnum::night:
        return QStringLiteral("night");
    case PageStyleEnum::eyeProtection:
        return QStringLiteral("eyeProtection");
    case PageStyleEnum::light:
        break;
    }
    return QStringLiteral("light");
}

QString pageStyleLabel(PageStyleEnum style)
{
    switch (style) {
    case PageStyleEnum::night:
        return QStringLiteral("夜间");
    case PageStyleEnum::eyeProtection:
        return QStringLiteral("护眼");
    case PageStyleEnum::light:
        break;
    }
    return QStringLiteral("白天");
}

QString pageStyleIcon(PageStyleEnum style)
{
    switch (style) {
    case PageStyleEnum::night:
        return QStringLiteral("assets/svg/article/night_style.svg");
    case PageStyleEnum::eyeProtection:
        return QStringLiteral("assets/svg/article/eyeProtection_icon.svg");
    case PageStyleEnum::light:
        break;
    }
    return QStringLiteral("assets/svg/article/light_icon.svg");
}

// This form has the type's name in front, so pageStyleFromKey doesn't recognise it; only
// pageStyleKey's text makes the round trip.
QString toString(PageStyleEnum style)
{
    return QStringLiteral("PageStyleEnum.") + pageStyleKey(style);
}

// Searches kPageStyles by comparing with pageStyleKey, so a new style must be added to both before
// its stored key can be read back.
PageStyleEnum pageStyleFromKey(const QString &key)
{
    for (PageStyleEnum style : kPageStyles)
        if (pageStyleKey(style) == key)
            return style;
    return PageStyleEnum::light;
}

QString toString(TranslateMode mode)
{
    switch (mode) {
    case TranslateMode::all:
        return QStringLiteral("TranslateMode.all");
    case TranslateMode::eng:
        return QStringLiteral("TranslateMode.eng");
    case TranslateMode::cn:
        return QStringLiteral("TranslateMode.cn");
    case TranslateMode::none:
        break;
    }
    return QStringLiteral("TranslateMode.none");
}

namespace {

using Json = nlohmann::ordered_json;

// Accepts several JSON forms: 18 and "18" both give 18, and 18.9 is cut to 18. Text that is no
// whole number, such as "18.5", and other types such as booleans give 0.
int readFontSizeKey(const Json &value)
{
    if (value.is_number_integer())
        return int(value.get<qint64>());
    if (value.is_number_float())
        return int(std::trunc(value.get<double>()));
    if (value.is_string()) {
        bool ok = false;
        const int parsed = QString::fromStdString(value.get<std::string>()).toInt(&ok);
        return ok ? parsed : 0;
    }
    return 0;
}

// Other types become their JSON text, so a stored 5 reads as "5". That matches no style key and
// later ends as light.
QString textForm(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

} // namespace

std::optional<ArticleReadPreference> ArticleReadPreference::fromJsonText(const QString &text)
{
    const Json json = model::json_nesting::parse<Json>(text);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    ArticleReadPreference preference;
    // The contains check has to come first, because operator[] on a const JSON object must not be
    // used with a missing key. A null counts as missing and leaves the field's default.
    if (json.contains("fontSizeKey") && !json["fontSizeKey"].is_null())
        preference.fontSizeKey = readFontSizeKey(json["fontSizeKey"]);
    if (json.contains("pageStyleType") && !json["pageStyleType"].is_null())
        preference.pageStyleType = textForm(json["pageStyleType"]);
    if (json.contains("fontWeight") && !json["fontWeight"].is_null()) {
        const Json &weight = json["fontWeight"];
        // Even 400.0 fails here, since it parses as a float. The font size and style already read
        // are dropped with it.
        if (!weight.is_number_integer())
            return std::nullopt;
        preference.fontWeight = int(weight.get<qint64>());
    }
    return preference;
}

QString ArticleReadPreference::toJsonText() const
{
    Json json = Json::object();
    json["fontSizeKey"] = fontSizeKey;
    json["pageStyleType"] = pageStyleType.toStdString();
    json["fontWeight"] = fontWeight;
    return QString::fromStdString(json.dump());
}

} // namespace article
