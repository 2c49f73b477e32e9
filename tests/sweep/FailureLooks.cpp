#include "FailureLooks.h"

#include "AsyncTestSupport.h"

#include "widget/StatePages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

namespace sweep {

namespace {

using testsupport::FailureKind;

// How long a screen may take to send its request, and to show what came of it once its
// requests have ended and their answers were handed on.
constexpr int kRequestMs = 5000;
constexpr int kLookMs = 2000;
// A retry's answer is the screen's whole long content, which a loaded machine lays out slowly.
constexpr int kLoadedMs = 10000;

const QList<FailureKind> kKinds = {FailureKind::http500, FailureKind::cutBody, FailureKind::malformedJson,
                                   FailureKind::failingCode, FailureKind::undecryptable};

// Every shown widget of every shown window.
QList<QWidget *> shownWidgets()
{
    QList<QWidget *> shown;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        shown << top;
        for (QWidget *child : top->findChildren<QWidget *>())
            if (child->isVisible())
                shown << child;
    }
    return shown;
}

// The shared view a retry control belongs to: its nearest core::ErrorStateView or
// core::EmptyPage, else its parent.
QWidget *viewOf(QAbstractButton *retry)
{
    for (QWidget *widget = retry->parentWidget(); widget; widget = widget->parentWidget())
        if (widget->inherits("core::ErrorStateView") || widget->inherits("core::EmptyPage"))
            return widget;
    return retry->parentWidget();
}

// Texts beginning "暂无" that tell the learner's own progress, shown beside loaded content (no
// recording of their own yet, nothing new to learn today), not an empty answer.
const QStringList kLearnerStates = {QStringLiteral("暂无我的发音"), QStringLiteral("暂无发音"), QStringLiteral("暂无新学"),
                                    QStringLiteral("暂无复习")};

bool isRetry(QWidget *widget)
{
    auto *button = qobject_cast<QAbstractButton *>(widget);
    if (!button)
        return false;
    if (button->objectName() == QLatin1String("retryButton"))
        return true;
    if (button->objectName() != QLatin1String("emptyPageAction"))
        return false;
    // The login variant's button leads to the login, not to another try.
    auto *page = qobject_cast<core::EmptyPage *>(viewOf(button));
    return page && page->variant() == core::EmptyPage::Variant::noInternet;
}

// Clicks the retry; when the click sent nothing (it came while a reload the screen started
// itself was still running, which drops it), clicks once more, as the learner would.
void clickUntilSent(QPointer<QAbstractButton> retry, const FailureScreen &screen, int before)
{
    QTest::mouseClick(retry, Qt::LeftButton);
    if (QTest::qWaitFor([&]() { return screen.apiRequests() > before; }, kRequestMs) || !retry || !retry->isVisible())
        return;
    screen.settle();
    QTest::mouseClick(retry, Qt::LeftButton);
}

} // namespace

QString failureKindName(FailureKind kind)
{
    switch (kind) {
    case FailureKind::http500:
        return QStringLiteral("HTTP 500");
    case FailureKind::cutBody:
        return QStringLiteral("body cut off");
    case FailureKind::malformedJson:
        return QStringLiteral("malformed JSON");
    case FailureKind::failingCode:
        return QStringLiteral("failing code");
    case FailureKind::undecryptable:
        return QStringLiteral("cannot be decrypted");
    }
    return {};
}

QAbstractButton *shownRetry()
{
    for (QWidget *widget : shownWidgets())
        if (isRetry(widget))
            return static_cast<QAbstractButton *>(widget);
    return nullptr;
}

QString failureTexts(QAbstractButton *retry)
{
    if (!retry)
        return {};
    QStringList texts;
    QWidget *view = viewOf(retry);
    for (QLabel *label : view->findChildren<QLabel *>())
        if (label->isVisible() && !label->text().trimmed().isEmpty())
            texts << label->text();
    return texts.join(QStringLiteral(" | "));
}

QString shownEmptyLook()
{
    for (QWidget *widget : shownWidgets()) {
        if (widget->inherits("core::EmptyStateView"))
            return QStringLiteral("the empty view");
        if (widget->inherits("core::PageEmptyWidget"))
            return QStringLiteral("the no-dubbing view");
        if (auto *page = qobject_cast<core::EmptyPage *>(widget);
            page && (page->variant() == core::EmptyPage::Variant::plain || page->variant() == core::EmptyPage::Variant::login))
            return QStringLiteral("an empty page");
        if (auto *label = qobject_cast<QLabel *>(widget);
            label && label->text().trimmed().startsWith(QStringLiteral("暂无")) && !kLearnerStates.contains(label->text().trimmed()))
            return QStringLiteral("\"%1\"").arg(label->text());
    }
    return {};
}

FailureReport checkFailureKinds(const FailureScreen &screen)
{
    FailureReport report;
    const bool reopens = bool(screen.close);
    QPointer<QAbstractButton> lastRetry;
    for (int i = 0; i < kKinds.size(); ++i) {
        const FailureKind kind = kKinds.at(i);
        const QString name = failureKindName(kind);
        screen.failWith(kind);
        const int before = i == 0 && screen.requestsAtStart >= 0 ? screen.requestsAtStart : screen.apiRequests();
        if (i == 0 || reopens) {
            screen.open();
        } else if (lastRetry) {
            clickUntilSent(lastRetry, screen, before);
        } else {
            report.faults << name + QStringLiteral(": no retry left from the kind before to meet this one through");
            break;
        }
        QTest::qWaitFor([&]() { return screen.apiRequests() > before; }, kRequestMs);
        screen.settle();
        QTest::qWaitFor([]() { return shownRetry() != nullptr; }, kLookMs);
        if (i == 0 && screen.apiRequests() == before) {
            report.quiet = true;
            return report;
        }
        if (screen.apiRequests() == before)
            report.faults << name + QStringLiteral(": the screen sent nothing");
        lastRetry = shownRetry();
        const QString empty = shownEmptyLook();
        if (!lastRetry)
            report.faults << name + QStringLiteral(": no failure look with a retry")
                                 + (empty.isEmpty() ? QString() : QStringLiteral(" (shows ") + empty + QLatin1Char(')'));
        else if (!empty.isEmpty())
            report.faults << name + QStringLiteral(": the failure look beside the empty look (") + empty + QLatin1Char(')');
        if (lastRetry) {
            const QString texts = failureTexts(lastRetry);
            report.looks << name + QStringLiteral(": ") + texts;
            if (texts.isEmpty())
                report.faults << name + QStringLiteral(": the failure look says nothing");
        }
        if (reopens && i + 1 < kKinds.size()) {
            screen.close();
            screen.settle();
        }
    }
    screen.failWith(std::nullopt);
    if (!lastRetry) {
        report.faults << QStringLiteral("retry: no retry to load the screen with");
        return report;
    }
    const int before = screen.apiRequests();
    clickUntilSent(lastRetry, screen, before);
    QTest::qWaitFor([&]() { return screen.apiRequests() > before; }, kRequestMs);
    screen.settle();
    QTest::qWaitFor([]() { return !shownRetry() && shownEmptyLook().isEmpty(); }, testsupport::scaledTimeout(kLoadedMs));
    if (screen.apiRequests() == before)
        report.faults << QStringLiteral("retry: the click sent nothing");
    if (QAbstractButton *still = shownRetry())
        report.faults << QStringLiteral("retry: the failure look stays (") + failureTexts(still) + QLatin1Char(')');
    if (const QString empty = shownEmptyLook(); !empty.isEmpty())
        report.faults << QStringLiteral("retry: the screen shows its empty look (") + empty + QLatin1Char(')');
    return report;
}

} // namespace sweep
