#pragma once

// The read tab's page styles and the reading preference that keeps font size, font weight
// and page style between visits ("articleReadPreference"), and the listen tab's translation
// display.

#include <QColor>
#include <QString>

#include <array>
#include <optional>

namespace article {

inline const QString kArticleReadPreferenceKey = QStringLiteral("articleReadPreference");

// In the order of the style menu.
enum class PageStyleEnum { light, night, eyeProtection };
inline constexpr std::array<PageStyleEnum, 3> kPageStyles{PageStyleEnum::light, PageStyleEnum::night,
                                                           PageStyleEnum::eyeProtection};

QString pageStyleKey(PageStyleEnum style);   // "light", "night", "eyeProtection"
QString pageStyleLabel(PageStyleEnum style); // "白天", "夜间", "护眼"
QString pageStyleIcon(PageStyleEnum style);
QString toString(PageStyleEnum style);       // "PageStyleEnum.light"
// The style stored under `key`; light for any other key.
PageStyleEnum pageStyleFromKey(const QString &key);

// The listen tab's translation display, in declaration order (its menus keep their own).
enum class TranslateMode { all, eng, cn, none };
QString toString(TranslateMode mode); // "TranslateMode.all"

struct ArticleReadPreference {
    int fontSizeKey = 0;
    QString pageStyleType;
    int fontWeight = 400;

    // The stored text read leniently; nothing when it is no JSON object or its weight is not
    // an integer (then every reading value keeps its default).
    static std::optional<ArticleReadPreference> fromJsonText(const QString &text);
    QString toJsonText() const;
};

} // namespace article
