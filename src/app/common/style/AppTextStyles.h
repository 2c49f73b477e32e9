#pragma once

// The English text style: Inter, with the caller's own families behind it so that characters
// Inter lacks (Chinese, phonetic symbols) come from the family the caller chose.

#include <QFont>

#include <optional>

namespace core {

class AppTextStyles {
public:
    static const QString kInterFamily;

    // `style` wins over `inheritedStyle` where both set a value.
    static QFont english(const QFont &style = QFont(), const std::optional<QFont> &inheritedStyle = std::nullopt);
};

} // namespace core
