/*
 * Turns a tap on reading text into a word dialog. handleWordTap checks the login, trims the text
 * and shows the loading indicator, while lookUp races the server request against a timer to settle
 * one promise. An answer goes on to presentAnswer, which shows a toast, drops the answer or calls
 * the installed presenter. A failed look-up shows a toast and still resolves the caller's future,
 * so callers do not see it as a failure. The presenter, the timer override and m_dialogOpen are
 * shared by all pages.
 */
#include "WordClick.h"

#include "common/audio/TimerSource.h"
#include "common/repository/api/ReadApi.h"
#include "common/route/RoutePages.h"
#include "core/utils/LoadingManager.h"
#include "core/utils/Toast.h"
#include "widget/dialog/PlatformDialog.h"

#include <QPointer>
#include <QWidget>

namespace interaction {

namespace {

using model::click_word_detail::WordClickData;

// 1 marks a word the server has a meaning for.
constexpr std::int64_t kMeaningExists = 1;

WordClick::DialogPresenter &presenter()
{
    static WordClick::DialogPresenter installed;
    return installed;
}

media::TimerSource *&timerOverride()
{
    static media::TimerSource *timers = nullptr;
    return timers;
}

media::TimerSource &timers()
{
    return timerOverride() ? *timerOverride() : media::TimerSource::system();
}

bool hasMeaning(const WordClickData &data)
{
    // A missing or non-integer status counts as no meaning; the order of the checks means toInt is
    // only asked of an integer that is present.
    return data.existStatus && data.existStatus->isInteger() && data.existStatus->toInt() == kMeaningExists;
}

} // namespace

WordClick &WordClick::instance()
{
    static auto *shared = new WordClick; // lives for the run; steps name it as their context
    return *shared;
}

void WordClick::setDialogPresenter(DialogPresenter dialogPresenter)
{
    presenter() = std::move(dialogPresenter);
}

void WordClick::setTimerSource(media::TimerSource *source)
{
    timerOverride() = source;
}

QString WordClick::cleanWord(const QString &text)
{
    // ASCII-only on purpose: any other character, letters with accents included, counts as a
    // mark to cut when it ends the text.
    const auto isKept = [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
               u == ' ' || u == '\t' || u == '\n' || u == '\r' || u == '\f' || u == '\v';
    };
    qsizetype end = text.size();
    // Marks inside the text stay, so "it's!" becomes "it's". A trailing space stops the cut, so
    // "word! " is left whole, and a text with no kept character becomes empty.
    while (end > 0 && !isKept(text.at(end - 1)))
        --end;
    return text.left(end);
}

bool WordClick::checkLogin(QWidget *context)
{
    if (core::PlatformDialog::checkLogin(context, false))
        return true;
    // The page may be gone when the button is pressed, so the callback holds a pointer that turns
    // null instead of dangling.
    QPointer<QWidget> origin(context);
    core::PlatformDialogOptions options;
    options.confirmText = kLoginConfirmText;
    core::PlatformDialog::show(
        context, [origin]() { core::RoutePages::open(origin, core::kLoginRouteName); }, kLoginTitle, options);
    return false;
}

core::Future<WordClickData> WordClick::lookUp(const QString &word)
{
    // Whichever comes first wins; a late answer after the time-out finds the promise settled.
    core::Promise<WordClickData> answer;
    net::WordClickSearchApi::instance().wordsSearchDetail(word).subscribe(
        this, [answer](const WordClickData &data) { answer.resolve(data); },
        [answer](const core::Failure &failure) { answer.reject(failure); });
    timers().singleShot(this, std::chrono::milliseconds(kLookupTimeoutMs), [answer]() {
        answer.reject(core::Failure::of(kLookupFailedText, QStringLiteral("lookup_timeout")));
    });
    return answer.future();
}

core::Future<void> WordClick::handleWordTap(QWidget *context, const QString &text, WordTapOptions options)
{
    if (!checkLogin(context))
        return core::Future<void>::resolved();
    const QString word = cleanWord(text);
    if (word.isEmpty())
        return core::Future<void>::resolved();

    core::LoadingManager::show(context, true);
    core::Promise<void> ended;
    QPointer<QWidget> page(context);
    // The context is this singleton, not the page: if the page is destroyed during the look-up,
    // the loading indicator is still hidden and the future still settles.
    lookUp(word).subscribe(
        this,
        [this, page, options, ended](const WordClickData &data) {
            core::LoadingManager::hide();
            presentAnswer(page, data, options, ended);
        },
        [page, ended](const core::Failure &) {
            core::LoadingManager::hide();
            if (page)
                core::showToast(kLookupFailedText);
            ended.resolve();
        });
    return ended.future();
}

void WordClick::presentAnswer(QWidget *context, const WordClickData &data, const WordTapOptions &options,
                              const core::Promise<void> &ended)
{
    if (!hasMeaning(data)) {
        core::showToast(kNoMeaningText);
        ended.resolve();
        return;
    }
    if (!context || m_dialogOpen || !presenter()) {
        ended.resolve();
        return;
    }
    // Set before onShow and the presenter run, so a second answer arriving meanwhile is dropped by
    // the check above.
    m_dialogOpen = true;
    if (options.onShow)
        options.onShow();
    // Used for both outcomes of the presenter: if a failure left the flag set, later answers would
    // all be dropped. onClose runs while isDialogOpen is still true.
    const auto close = [this, options, ended]() {
        if (options.onClose)
            options.onClose();
        m_dialogOpen = false;
        ended.resolve();
    };
    presenter()(context, data, options.type, options.direction)
        .subscribe(this, [close]() { close(); }, [close](const core::Failure &) { close(); });
}

} // namespace interaction
