#pragma once

// Random numbers and identifiers, drawn from the system-seeded generator.

#include <QString>

namespace core {

class RandomUtils {
public:
    static RandomUtils &instance();

    // 0 .. number - 1.
    int randomInt(int number = 100) const;
    // 8 characters of A-Z, a-z and 0-9; used in object keys, so it must not repeat.
    QString randomStr() const;

private:
    RandomUtils() = default;
};

} // namespace core
