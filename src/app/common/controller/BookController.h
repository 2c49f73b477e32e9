#pragma once

// The app-wide controller that adds a book to the learner's collection or removes it, and
// tells the book lists that watch `collectSignal` to reload.

#include "core/async/Future.h"
#include "core/base/Controller.h"
#include "core/base/Observable.h"

namespace reader {

class BookController : public core::Controller {
    Q_OBJECT
public:
    using Controller::Controller;

    static BookController *to();

    // Each resolves with the server's answer (true = accepted) after its toast; a failed
    // request (already reported by the server client) fails the future. Callers that change
    // a button at once wait for it to turn the button back when refused or failed.
    core::Future<bool> collectBook(qint64 bookId);
    core::Future<bool> cancelCollectBook(qint64 bookId);

    // Changes after every completed request (a count, so two in a row always differ).
    core::Observable<int> collectSignal{0};

private:
    core::Future<bool> finish(core::Future<bool> request, const QString &accepted, const QString &refused);
};

} // namespace reader
