#pragma once

// The failure table: the five ways a screen's first request can fail at the API server (an HTTP
// 500, a body that breaks off, an answer that is not JSON, an envelope with a failing code, an
// answer that cannot be decrypted), and a check that a screen answers each with its failure look
// (what failed, never its empty look and never stale content shown as fresh) and a retry that
// loads the screen once the server answers.
//
// A test of one screen:
//     void ScreenTest::firstLoadFailure_data() { testsupport::addFailureRows(); }
//     void ScreenTest::firstLoadFailure()
//     {
//         QFETCH(testsupport::FailureKind, failure);
//         server.route(path, <a good answer>);
//         testsupport::failFirstRequest(server, path, failure);
//         <open the screen>
//         testsupport::checkFailureThenRetry(failure, probe);
//     }

#include "FakeHttpServer.h"

#include <QMetaType>
#include <QString>

#include <functional>

class QWidget;

namespace testsupport {

enum class FailureKind { http500, cutBody, malformedJson, failingCode, undecryptable };

// The envelope message of the failing-code row ("请求失败" is the client's own text for an
// envelope without one, so the row carries a message the page must not invent).
inline const QString kFailingCodeMessage = QStringLiteral("书籍不存在");

// One row per failure kind, named after it, in a column "failure".
void addFailureRows();
// The server's answer of that kind.
FakeReply failureReply(FailureKind kind);
// The next request of `path` gets the failure; later ones get what the server has routed.
void failFirstRequest(FakeHttpServer &server, const QString &path, FailureKind kind);

// How a test looks at one screen.
struct FailureLookProbe {
    // The failure view the screen shows now, or nullptr.
    std::function<QWidget *()> failureView;
    // The screen shows its empty look (an empty list's text, a blank book).
    std::function<bool()> showsEmpty;
    // The screen shows what the server answered.
    std::function<bool()> showsContent;
    // What the learner does to try again (a click on the retry, a pull of the list).
    std::function<void()> retry;
};

// Waits for the failure look of `kind` (a failure view with a text, no empty look, no content),
// then retries and waits for the content. The texts are checked where the failure tells its
// own: a failing code shows its message, an answer that cannot be decrypted says so. Fails the
// running test (QTest::currentTestFailed) when a step does not come.
void checkFailureThenRetry(FailureKind kind, const FailureLookProbe &probe);

// The texts a failure view shows (labels), joined by a line break.
QString shownTexts(QWidget *view);
// Clicks the retry button of a failure view (its object name "retryButton" or the no-network
// view's "emptyPageAction"); false when it has none that is shown.
bool clickRetry(QWidget *view);

} // namespace testsupport

Q_DECLARE_METATYPE(testsupport::FailureKind)
