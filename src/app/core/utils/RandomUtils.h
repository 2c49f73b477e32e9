#pragma once

// Random numbers and identifiers, drawn from the system-seeded generator.

#include <QRandomGenerator>
#include <QString>

#include <optional>

namespace core {

class RandomUtils {
public:
    static RandomUtils &instance();

    // 0 .. number - 1.
    int randomInt(int number = 100) const;
    // 8 characters of A-Z, a-z and 0-9; used in object keys, so it must not repeat.
    QString randomStr() const;

    // A generator of its own for one sequence of draws (the order of shuffled tiles): seeded
    // from the system, or from the fixed seed while one is set, so that sequence comes out the
    // same on every run whatever else drew before it.
    QRandomGenerator generator() const;
    // For tests: every generator made from now on starts from `seed`; nullopt goes back to the
    // system's seed.
    void setFixedSeed(std::optional<quint32> seed) { m_fixedSeed = seed; }

private:
    RandomUtils() = default;

    std::optional<quint32> m_fixedSeed;
};

} // namespace core
