#pragma once

// The article screen's colours: the page background per tab and style (blended while the
// tabs move between practice and accumulation), the header colours, and the read tab's
// palette per page style.

#include "page/article/article_read_tab/ArticleReadPreference.h"

#include <QColor>

#include <array>

namespace article {

// Three colours from the bottom edge to the top edge.
using BackgroundColors = std::array<QColor, 3>;

// `tabPosition`: where the tab view stands (0 to 4, fractional while it moves).
BackgroundColors backgroundColors(int currentIndex, PageStyleEnum style, double tabPosition);

struct HeaderColors {
    QColor active;   // the current label and the back arrow
    QColor inactive; // the other labels
};
HeaderColors headerColors(int currentIndex, PageStyleEnum style);

struct ReadPalette {
    QColor panel;
    QColor panelBorder;
    QColor primaryText;
    QColor secondaryText;
    QColor accent;
    QColor highlight;
    QColor card;
    QColor chip;
    QColor toolbar;
    QColor menu;
    QColor category;
    QColor level;
    QColor unselectedModeText;
};
ReadPalette readPalette(PageStyleEnum style);

} // namespace article
