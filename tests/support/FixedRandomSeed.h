#pragma once

#include "core/utils/RandomUtils.h"

namespace testsupport {

// While it lives, every random sequence the application draws with its own generator (a
// shuffled row of tiles) starts from `seed`, so a screenshot of it is the same on every run.
class FixedRandomSeed {
public:
    explicit FixedRandomSeed(quint32 seed = 1) { core::RandomUtils::instance().setFixedSeed(seed); }
    ~FixedRandomSeed() { core::RandomUtils::instance().setFixedSeed(std::nullopt); }
    FixedRandomSeed(const FixedRandomSeed &) = delete;
    FixedRandomSeed &operator=(const FixedRandomSeed &) = delete;
};

} // namespace testsupport
