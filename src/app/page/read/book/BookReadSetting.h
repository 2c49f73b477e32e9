#pragma once

// The reader settings record, stored as JSON text under "read_setting". Every field may be
// absent; a fresh record holds the defaults a learner starts with.

#include <QString>

#include <optional>

namespace reader {

struct BookReadSetting {
    std::optional<bool> autoPage;
    std::optional<bool> readCn;
    std::optional<int> fontSize;
    std::optional<double> shutdown; // hours; 0.0 means no shutdown timer
    std::optional<bool> isSwitch;
    std::optional<int> positionIndex;
    std::optional<int> languageIndex;
    std::optional<int> playModel;
    std::optional<int> coverIndex;
    std::optional<double> speed;
    std::optional<QString> playbackMode;

    static BookReadSetting fresh();
    // Reads a stored record. A key that is missing or null leaves its field absent (speed
    // reads 1.0, playbackMode "SingleCycle"); a key holding a value of the wrong kind takes
    // the fresh value instead of failing the whole record. Text that is not a JSON object
    // gives the fresh record.
    static BookReadSetting fromJsonText(const QString &text);
    // All eleven keys, absent fields as null.
    QString toJsonText() const;

    bool operator==(const BookReadSetting &) const = default;
};

// One change to the reader settings: the values the learner changed, nothing else. There is
// no way to clear a field or to change readCn.
struct ReadSettingChange {
    std::optional<bool> autoPage;
    std::optional<int> coverIndex;
    std::optional<int> fontSize;
    std::optional<bool> isSwitch;
    std::optional<int> languageIndex;
    std::optional<int> playModel;
    std::optional<QString> playbackMode;
    std::optional<int> positionIndex;
    std::optional<double> shutdown;
    std::optional<double> speed;

    BookReadSetting applyTo(BookReadSetting setting) const;
};

} // namespace reader
