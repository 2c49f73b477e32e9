/*
 * Works out colours from the selected tab, the page style and the tab view's position, with no
 * state between calls. The page style matters to the background and the header only while tab 0 is
 * selected. The other tabs take their background from the position alone, where lerp mixes two
 * fixed triples channel by channel. The read palette depends on the style alone.
 */
#include "page/article/article_read_tab/ArticleColors.h"
#include "widget/WidgetColors.h"

#include <algorithm>
#include <cmath>

namespace article {

namespace {

const BackgroundColors kLightBackground{QColor(Qt::white), QColor(0xF7, 0xF8, 0xFA), QColor(0xB9, 0xDB, 0xFF)};
const BackgroundColors kNightBackground{QColor(0x24, 0x24, 0x24), QColor(0x4C, 0x4C, 0x4C), QColor(0x24, 0x24, 0x24)};
const BackgroundColors kEyeBackground{QColor(Qt::white), QColor(0xF7, 0xF8, 0xFA), QColor(0xF5, 0xE5, 0xC1)};
const BackgroundColors kLavenderBackground{QColor(0xE7, 0xE7, 0xFB), QColor(0xE6, 0xE6, 0xFB), QColor(0xB9, 0xDB, 0xFF)};

QColor lerp(const QColor &a, const QColor &b, double t)
{
    // Rounds to the nearest step, so t = 0 gives exactly a and t = 1 exactly b. Halfway from 0xFF
    // to 0xE7, 255 - 24 * 0.5 gives 243.
    const auto mix = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()),
                  mix(a.alpha(), b.alpha()));
}

} // namespace

BackgroundColors backgroundColors(int currentIndex, PageStyleEnum style, double tabPosition)
{
    // tabPosition is ignored here, so the read tab keeps its style's colours unblended even while
    // the view moves.
    if (currentIndex == 0) {
        switch (style) {
        case PageStyleEnum::night:
            return kNightBackground;
        case PageStyleEnum::eyeProtection:
            return kEyeBackground;
        case PageStyleEnum::light:
            return kLightBackground;
        }
    }
    if (tabPosition <= 2)
        return kLightBackground;
    if (tabPosition >= 3)
        return kLavenderBackground;
    // Only positions strictly between 2 and 3 get here, so t stays between 0 and 1; position 2.25
    // gives a quarter of lavender. The third colour is the same in both triples and doesn't change
    // during the move.
    const double t = tabPosition - 2;
    return {lerp(kLightBackground[0], kLavenderBackground[0], t), lerp(kLightBackground[1], kLavenderBackground[1], t),
            lerp(kLightBackground[2], kLavenderBackground[2], t)};
}

HeaderColors headerColors(int currentIndex, PageStyleEnum style)
{
    if (currentIndex == 0 && style == PageStyleEnum::night)
        return {QColor(0xEC, 0xEC, 0xEC), QColor(0xDC, 0xDC, 0xDC)};
    return {QColor(0x19, 0x1D, 0x31), QColor(0x19, 0x1D, 0x31, 0x80)};
}

// The values fill ReadPalette by position, in the order of its fields. All of them are QColor, so
// a swapped pair still compiles and shows up only on screen.
ReadPalette readPalette(PageStyleEnum style)
{
    switch (style) {
    case PageStyleEnum::night:
        return {QColor(0x24, 0x24, 0x24), QColor(0x16, 0x16, 0x16), QColor(0xDC, 0xDC, 0xDC), QColor(0xB3, 0xB3, 0xB3),
                QColor(0x1B, 0x88, 0xEE), QColor(255, 255, 255, 31), QColor(0x38, 0x38, 0x38), QColor(0x57, 0x57, 0x57),
                QColor(0x13, 0x13, 0x13), QColor(0x38, 0x38, 0x38), QColor(0xF7, 0x92, 0x58), QColor(0x1B, 0x88, 0xEE),
                QColor(0xA9, 0xA9, 0xA9)};
    case PageStyleEnum::eyeProtection:
        // The secondary grey in its readable shade on the card and the panel.
        return {QColor(0xFB, 0xF4, 0xE1), QColor(Qt::white), QColor(0x35, 0x33, 0x2B), core::widget_colors::kEyeCareGreyReadable,
                QColor(0x8E, 0x71, 0x49), QColor(0xA3, 0x69, 0x17, 26), QColor(0xF2, 0xED, 0xDF), QColor(0xFD, 0xF8, 0xEA),
                QColor(0xFD, 0xF8, 0xEA), QColor(0xFD, 0xF8, 0xEA), QColor(0xC0, 0x78, 0x4F), QColor(0x29, 0x77, 0xC0),
                QColor(0x35, 0x33, 0x2B)};
    case PageStyleEnum::light:
        break;
    }
    // The light look's category orange is the readable shade of #F79258 on the card's #F5F5F7.
    return {QColor(Qt::white), QColor(Qt::white), QColor(0x1D, 0x1D, 0x1F), QColor(0x99, 0x99, 0x99),
            QColor(0x1B, 0x88, 0xEE), QColor(0, 0, 0, 31), QColor(0xF5, 0xF5, 0xF7), QColor(Qt::white),
            QColor(Qt::white), QColor(Qt::white), core::widget_colors::kOrangeReadable, QColor(0x1B, 0x88, 0xEE),
            QColor(0x1D, 0x1D, 0x1F)};
}

} // namespace article
