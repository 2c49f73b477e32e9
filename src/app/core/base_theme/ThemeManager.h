#pragma once

// Hands out the image table for the current device class, judged by the root window's size.

#include "core/base_theme/ImageResource.h"

#include <QColor>

#include <memory>

namespace core {

class ThemeManager {
public:
    static ThemeManager &instance();

    std::unique_ptr<BaseImageResource> imageResource() const;
    static std::unique_ptr<BaseImageResource> R() { return instance().imageResource(); }

private:
    ThemeManager() = default;
};

class StandardColors {
public:
    // Hex digits with or without "#"; six digits give the opaque colour. Throws FormatException
    // when the digits are not hexadecimal.
    static QColor tansColor(const QString &text);
};

} // namespace core
