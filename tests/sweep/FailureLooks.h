#pragma once

// The sweep's failure table: a screen whose first requests fail, one kind of failure after
// another (tests/support/FailureTable.h), must show the shared failure look each time, never
// its empty look, and its retry must load it once the server answers again.
//
// What counts as the failure look is what the shared failure views carry: a shown retry
// control ("retryButton" of core::ErrorStateView, "emptyPageAction" of the no-network
// core::EmptyPage) beside a text that says what failed. The empty look is a shown shared
// empty view (core::EmptyStateView, core::PageEmptyWidget, a plain or login core::EmptyPage)
// or a shown text that says there is nothing yet ("暂无...", but for the learner's own progress:
// no recording of their own yet, nothing new to learn today).

#include "FailureTable.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QAbstractButton;
class QWidget;

namespace sweep {

// The shown retry control of a shared failure view in any shown window, or nullptr.
QAbstractButton *shownRetry();
// The texts shown beside `retry` in its failure view, joined by " | ".
QString failureTexts(QAbstractButton *retry);
// What of an empty look shows in any shown window ("" when none).
QString shownEmptyLook();

// A screen as the table drives it.
struct FailureScreen {
    // Makes every API request fail with the kind, or (nullopt) answer again.
    std::function<void(std::optional<testsupport::FailureKind>)> failWith;
    // The API requests the server has received so far.
    std::function<int()> apiRequests;
    // Opens the screen (it may say it did not open: its content never came).
    std::function<void()> open;
    // Closes the screen. Empty for a screen that cannot be opened again in the same run (a
    // tab): each later kind meets it through its retry instead.
    std::function<void()> close;
    // Lets the requests in flight end.
    std::function<void()> settle;
    // The requests the screen had sent before the table opened it (a tab that loaded when
    // the program started, against the failing server already); counted as its own.
    int requestsAtStart = -1;
};

struct FailureReport {
    // The screen sent no API request when opened: nothing for the table to fail.
    bool quiet = false;
    // One line per fault: "<kind>: <what>".
    QStringList faults;
    // The failure texts each kind showed, "<kind>: <texts>".
    QStringList looks;
};

QString failureKindName(testsupport::FailureKind kind);

// Opens the screen once per kind of failure (or meets it through the retry), checks its
// failure look, then lets the server answer and retries through the shown retry control.
FailureReport checkFailureKinds(const FailureScreen &screen);

} // namespace sweep
