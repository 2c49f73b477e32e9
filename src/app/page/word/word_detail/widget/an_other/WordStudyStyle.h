#pragma once

// Colours and fonts of the word-study screens.

#include "widget/AssetPainter.h"

#include <QColor>
#include <QFont>

namespace wordstudy::style {

inline const QColor kGradientStart(0x18, 0xBD, 0xFF);
inline const QColor kGradientEnd(0x05, 0x9F, 0xFF);
inline const QColor kBlue(0x05, 0x9F, 0xFF);
inline const QColor kOutline(0x0F, 0xAE, 0xFF);
inline const QColor kTextDark(0x1D, 0x1D, 0x1F);
inline const QColor kTextGrey(0x99, 0x99, 0x99);
inline const QColor kDivider(0xF5, 0xF5, 0xF5);
inline const QColor kHandle(0xD9, 0xD9, 0xD9);
// The page background, top to bottom.
inline const QColor kPageTop(0xB9, 0xDB, 0xFF);
inline const QColor kPageMiddle(0xF7, 0xF8, 0xFA);

// Chinese labels (the system's Chinese families behind the English one).
inline QFont font(double pixelSize, int weight = QFont::Normal)
{
    return core::widgetFont(pixelSize, weight, false);
}

// English text (words).
inline QFont englishFont(double pixelSize, int weight = QFont::Normal)
{
    return core::widgetFont(pixelSize, weight, true);
}

} // namespace wordstudy::style
