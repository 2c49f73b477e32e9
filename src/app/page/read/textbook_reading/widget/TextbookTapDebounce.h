#pragma once

// The card's and the sheets' header taps act once, kTapDebounce after the last tap of their
// key, across the whole process.

#include <QObject>
#include <QString>

#include <functional>

namespace textbook {

// Runs `action` kTapDebounce after the last call with `key`, unless `context` is gone by then.
void debounceTap(const QString &key, QObject *context, std::function<void()> action);

} // namespace textbook
