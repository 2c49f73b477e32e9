#pragma once

// What a screen shows when its load failed: the text that says what failed and whether trying
// again can help. Every screen that loads asks this one place, so a failure reads the same
// everywhere and a server that is not configured is never offered a retry that cannot work.

#include "core/async/Future.h"

namespace core {

struct FailureLook {
    QString message;
    bool retryable = true;

    bool operator==(const FailureLook &) const = default;
};

// The server client's text for an envelope that failed without a message.
inline const QString kServerRefusedText = QStringLiteral("请求失败");

// A failure raised as plain text, or one that carries its own readable text (a decryption
// failure), shows its message; an envelope with a failing code shows the server's message (or
// kServerRefusedText); a missing server setting shows the not-configured text and offers no
// retry; every other failure (network, time-out, unreadable answer) shows kNetworkFailedText.
FailureLook failureLook(const Failure &failure);

} // namespace core
