/*
 * Plays an article's recording beside a list of its sentences and keeps the two in step. The
 * player's position stream drives onPosition, which looks the time up among the sentence starts
 * and stores the result in the shared handler; the controller's update notice then reaches
 * refresh, which moves the highlight or rebuilds the list. Taps go the other way: seekToSentence
 * waits for the voice to be loaded, sets the index, pauses, seeks and resumes. Row 0 of the list
 * is the article's title, so sentence n sits in row n + 1 and index -1 stands for the title. A
 * second player reads the title aloud. Generation counters make late timers and overtaken jumps
 * drop out.
 */
#include "page/article/article_read_tab/article_listen/ArticleListenMode.h"

#include "common/audio/TimerSource.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/extension/StringExtension.h"
#include "core/utils/TextUtils.h"
#include "core/utils/Toast.h"
#include "core/widgets/AppScrollBehavior.h"
#include "page/article/article_read_tab/ArticleReadTabController.h"
#include "page/article/article_read_tab/ArticleWidgets.h"
#include "page/article/article_read_tab/WrappedTextLabel.h"
#include "page/article/article_read_tab/article_listen/ListenSettings.h"
#include "page/article/article_read_tab/paragraph/ExtensiveParagraphContent.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/PositionedList.h"
#include "widget/dialog/PlatformDialog.h"
#include "widget/media/SeekBar.h"
#include "widget/popup/PopupMenu.h"

#include <QEasingCurve>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QScroller>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace article {

using core::Future;
using core::SizeExtension;
using model::sw_book_read_detail::SenList;
using model::sw_book_read_detail::SwBookReadDetail;

namespace {

const QString kHiddenPicture = QStringLiteral("assets/svg/book/hideBgReportDication.png");
const QString kPreviousIcon = QStringLiteral("assets/svg/book/media/previousIcon.svg");
const QString kNextIcon = QStringLiteral("assets/svg/book/media/nextIcon.svg");
// The main button: a white sign on a blue disc, as the other players' main buttons.
const QString kPlayIcon = QStringLiteral("assets/svg/book/media/stop.svg");
const QString kPauseIcon = QStringLiteral("assets/svg/read/pause.svg");
const QColor kHighlight(0x1B, 0x88, 0xEE, 38); // 15 %
const QColor kEnglish(0x19, 0x1D, 0x31);
const QColor kChinese(0x88, 0x8A, 0x94);

// Rounds to the nearest whole pixel instead of cutting off, so 10.6 becomes 11.
int px(double value)
{
    return int(std::lround(value));
}

// Builds the part of an icon's file name that stands for a speed: ten times the speed, as a whole
// number, so 1.5 gives "15". Rounding matters because a product such as 10 times a decimal speed
// can fall just below the whole number and would otherwise lose one.
QString speedKey(double speed)
{
    return QString::number(int(std::lround(speed * 10)));
}

// The chosen size adds 4 px per unit of fontSizeValue on top of the base from dr. Chinese text
// uses the same step, so both languages grow together and the distance between their sizes is
// kept, apart from rounding.
int englishSize(FontSizeEnum size)
{
    return px(SizeExtension::dr(16, 20) + 4 * fontSizeValue(size));
}

int chineseSize(FontSizeEnum size)
{
    return px(SizeExtension::dr(13, 16) + 4 * fontSizeValue(size));
}

// Reduces the numeric weight to two Qt weights with the border at 500: 400 gives Normal, 500 gives
// Medium.
int qtWeight(FontWeightEnum weight)
{
    return fontWeightValue(weight) >= 500 ? QFont::Medium : QFont::Normal;
}

QString joinedWords(const std::optional<std::vector<model::sw_book_read_detail::TextList>> &pieces)
{
    return pieces ? readableText(*pieces) : QString();
}

// The list repaints its sentences with every move of the highlight and every step of a
// scroll: they keep the lines they laid out.
QLabel *wrapLabel(const QString &text, const QFont &font, const QColor &color, QWidget *parent)
{
    auto *label = new WrappedTextLabel(text, parent);
    label->setFont(font);
    setLabelColor(label, color);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

// Finds the sentence being spoken at a position by scanning for the first start that lies after it
// and stepping back one. With starts 0, 1500 and 4000, position 2000 stops at 4000 and returns 1;
// position 9000 passes them all and returns 2. A position before the first start still returns 0.
// No sentences gives -1, while an empty result means that a sentence without a known start was met
// before the answer was certain.
std::optional<int> sentenceIndexAt(const std::vector<std::optional<qint64>> &starts, qint64 positionMs)
{
    if (starts.empty())
        return -1;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        // Starts beyond the answer are not looked at: with 0, 1500 and an unknown third, position
        // 1000 still returns 0, but position 2000 has to run into the gap and gives no answer.
        if (!starts[i])
            return std::nullopt;
        if (*starts[i] > positionMs)
            return i == 0 ? 0 : int(i) - 1;
    }
    return int(starts.size()) - 1;
}

// Returns one entry per sentence, in article order, so that an index into the result is also a
// sentence index. A sentence whose time is absent or can't be parsed keeps its place as an empty
// entry; dropping it would shift every later sentence by one.
std::vector<std::optional<qint64>> sentenceStarts(const SwBookReadDetail &detail, PronunciationEnum voice)
{
    std::vector<std::optional<qint64>> starts;
    if (!detail.senList)
        return starts;
    for (const SenList &sentence : *detail.senList) {
        const model::Text *time = nullptr;
        switch (voice) {
        case PronunciationEnum::EnMale: time = &sentence.enMaleTime; break;
        case PronunciationEnum::EnFemale: time = &sentence.enFemaleTime; break;
        case PronunciationEnum::UsMale: time = &sentence.usMaleTime; break;
        case PronunciationEnum::UsFemale: time = &sentence.usFemaleTime; break;
        }
        std::optional<qint64> start;
        // The parser may throw on malformed text. The exception ends here and leaves this one
        // start empty, so a single bad time doesn't cost the article its other starts.
        if (time && *time) {
            try {
                start = core::StringExtension::parseMmSsMs(**time).count();
            } catch (...) {
            }
        }
        starts.push_back(start);
    }
    return starts;
}

// Gives an empty string when the article has no recording in this voice; loadVoiceSource takes
// that as nothing to load.
QString articleVoiceUrl(const SwBookReadDetail &detail, PronunciationEnum voice)
{
    switch (voice) {
    case PronunciationEnum::EnMale: return detail.voiceEnMale.value_or(QString());
    case PronunciationEnum::EnFemale: return detail.voiceEnFemale.value_or(QString());
    case PronunciationEnum::UsMale: return detail.voiceUsMale.value_or(QString());
    case PronunciationEnum::UsFemale: return detail.voiceUsFemale.value_or(QString());
    }
    return {};
}

// Gives an empty string when the title has no recording in this voice; onTitleTapped then starts
// no playback.
QString titleVoiceUrl(const SwBookReadDetail &detail, PronunciationEnum voice)
{
    switch (voice) {
    case PronunciationEnum::EnMale: return detail.titleEnMale.value_or(QString());
    case PronunciationEnum::EnFemale: return detail.titleEnFemale.value_or(QString());
    case PronunciationEnum::UsMale: return detail.titleUsMale.value_or(QString());
    case PronunciationEnum::UsFemale: return detail.titleUsFemale.value_or(QString());
    }
    return {};
}

// ---- mode ----

ArticleListenMode::ArticleListenMode(ArticleReadTabController *controller, ListenTabHandler *handler, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_handler(handler), m_player(new media::DefaultVoiceUtils(this)),
      m_titlePlayer(new media::DefaultVoiceUtils(this))
{
    setObjectName(QStringLiteral("articleListenMode"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *area = new QWidget(this);
    m_stack = new QStackedLayout(area);
    m_list = new core::PositionedList(area);
    m_list->setObjectName(QStringLiteral("listenList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The filter sees the wheel events of the viewport before the list does, which is how
    // eventFilter learns that the learner scrolls.
    m_list->viewport()->installEventFilter(this);
    // An opaque row container: the rows are painted over white, not over a cleared ground.
    m_list->widget()->setAttribute(Qt::WA_TranslucentBackground, false);
    // The list lies on white. The viewport's own background is the one fill under the rows:
    // every repaint of a row, and every grab of the list, fills what lies under it once rather
    // than once per layer. Both grounds go through palettes: a style sheet here would reach the
    // rows' labels and overrule the colours of their palettes.
    m_list->viewport()->setObjectName(QStringLiteral("listenViewport"));
    QPalette viewportPalette = m_list->viewport()->palette();
    viewportPalette.setColor(m_list->viewport()->backgroundRole(), Qt::white);
    m_list->viewport()->setPalette(viewportPalette);
    m_list->viewport()->setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, Qt::white);
    setPalette(ground);
    setAutoFillBackground(true);
    m_stack->addWidget(m_list);
    auto *hidden = new QWidget(area);
    hidden->setObjectName(QStringLiteral("listenHiddenText"));
    auto *hiddenLayout = new QVBoxLayout(hidden);
    auto *picture = new core::AssetIconView(kHiddenPicture, QSizeF(0, 0), hidden);
    // The size is set in the callback rather than at construction so that it can follow the
    // screen. The height is three quarters of the width: 200 gives 150.
    followScreen(picture, [picture]() {
        const double pictureWidth = SizeExtension::dr(200, 200);
        picture->setIconSize(QSizeF(pictureWidth, pictureWidth * 0.75));
    });
    hiddenLayout->addStretch();
    hiddenLayout->addWidget(picture, 0, Qt::AlignHCenter);
    hiddenLayout->addStretch();
    m_hiddenPicture = hidden;
    m_stack->addWidget(hidden);
    column->addWidget(area, 1);
    m_bar = buildBar();
    column->addWidget(m_bar);

    // Drives the scroll bar itself, one value per step, for the scrolling that autoSen starts. Its
    // finished signal comes at the natural end but not after stop(), so code that stops it has to
    // look after m_programmaticScroll on its own.
    m_scrollAnimation = new QVariantAnimation(this);
    m_scrollAnimation->setDuration(300);
    m_scrollAnimation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_scrollAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { m_list->verticalScrollBar()->setValue(value.toInt()); });
    connect(m_scrollAnimation, &QVariantAnimation::finished, this, [this]() { m_programmaticScroll = false; });
    // Scrollbar moves made by the learner (not by the mode's own scrolling).
    connect(m_list->verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int) {
        if (!m_programmaticScroll)
            pauseAutoScroll();
    });

    if (m_controller) {
        // The handler captures this widget, so the destructor has to take it back, using the same
        // key, before the widget is gone.
        m_controller->registerAudioPauseHandler(this, [this]() { return pauseAudioOnTabChange(); });
        connect(m_controller, &core::Controller::updated, this, [this]() { refresh(); });
    }
    // Positions are listened to twice: here to find the current sentence, and further down to move
    // the slider and the times.
    m_player->positionStream().listen(this, [this](const std::chrono::milliseconds &position) {
        onPosition(position.count());
    });
    m_player->playerEventStream().listen(this, [this](const QVariantMap &event) {
        // The end of the recording ends it as a last position would.
        if (media::player_event::codeOf(event) == media::player_event::kEnded && m_handler->isArticleCycle &&
            m_player->currentDuration().count() > 0)
            m_player->toSeek(std::chrono::milliseconds(0)).then(this, [this]() { return m_player->play(); });
    });
    m_player->playerStateStream().listen(this, [this](const media::MediaPlayerState &) { refreshBar(); });
    // The time and the slider move with every position, not only with a new sentence.
    m_player->positionStream().listen(this, [this](const std::chrono::milliseconds &) { refreshProgress(); });
    m_player->durationStream().listen(this, [this](const std::chrono::milliseconds &) { refreshBar(); });
    m_player->speedStream().listen(this, [this](const double &) { refreshBar(); });
    // The rows take the turned window's sizes where they are: the list keeps its place and the
    // highlighted sentence.
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this, [this]() { m_list->rebuildAll(); });
    // The view is filled before the recording is loaded, so the sentences can be read at once. The
    // pending load is kept in m_voiceLoad, where an early tap on a sentence can wait for it.
    rebuildList();
    refreshBar();
    m_voiceLoad = loadVoiceSource();
}

ArticleListenMode::~ArticleListenMode()
{
    // Moving both counters on outdates the pending guard and scroll timers, since their callbacks
    // act only when the generation they captured is still the current one.
    ++m_guardGeneration;
    ++m_scrollPauseGeneration;
    if (m_controller)
        m_controller->unregisterAudioPauseHandler(this);
    m_player->disposeAllSources();
    m_titlePlayer->disposeAllSources();
}

// The pointer leads into the controller's own optional detail. It is fetched anew for each use, as
// it holds only while the controller keeps that detail; null means no controller or no article
// yet.
const SwBookReadDetail *ArticleListenMode::detail() const
{
    if (!m_controller || !m_controller->readDetail())
        return nullptr;
    return &*m_controller->readDetail();
}

// An article without a sentence list counts as having none, so callers can check ranges without
// looking at the detail first.
int ArticleListenMode::sentenceCount() const
{
    const auto *d = detail();
    return d && d->senList ? int(d->senList->size()) : 0;
}

// Positions arrive many times a second: the starts are read from the sentences once per
// article and voice.
const std::vector<std::optional<qint64>> &ArticleListenMode::sentenceStartsNow() const
{
    // The key joins the detail's address, its generation and the voice. The address alone wouldn't
    // do, because a new article can be stored in the same optional; the generation tells the two
    // apart. The returned reference is to the cache and changes when a later call finds a
    // different key.
    const auto *d = detail();
    const StartsKey key{d, m_controller ? m_controller->detailGeneration() : 0, m_handler->pronunciation};
    if (!m_starts || m_startsKey != key) {
        m_starts = d ? sentenceStarts(*d, m_handler->pronunciation) : std::vector<std::optional<qint64>>{};
        m_startsKey = key;
    }
    return *m_starts;
}

// Empty both for an index outside the article and for a sentence whose start is unknown, so
// callers have one case to handle.
std::optional<qint64> ArticleListenMode::startOf(int index) const
{
    const auto *d = detail();
    if (!d)
        return std::nullopt;
    const auto &starts = sentenceStartsNow();
    if (index < 0 || index >= int(starts.size()))
        return std::nullopt;
    return starts[std::size_t(index)];
}

QString ArticleListenMode::positionText() const
{
    return m_positionText->text();
}

// Falls back to normal speed, 1.0, when the player has been released or hasn't reported a speed
// yet. A released player's stream is not asked at all.
double ArticleListenMode::currentSpeed() const
{
    const auto &latest = m_player->isReleased() ? std::optional<double>() : m_player->speedStream().latest();
    return latest.value_or(1.0);
}

// Stops what is playing, hands the new recording to the player without starting it, and completes
// once the player reports a duration or the waiting time is over. The voice and the address are
// read up front, so a change of settings during the load doesn't mix two voices. An article
// without a recording completes right after the old one is stopped.
Future<void> ArticleListenMode::loadVoiceSource()
{
    const PronunciationEnum voice = m_handler->pronunciation;
    // Recorded before the load is done, so a second call for the same voice joins the running load
    // through m_voiceLoad instead of starting another.
    m_loadedVoice = voice;
    const QString url = detail() ? articleVoiceUrl(*detail(), voice) : QString();
    return m_player->ensureInitialized()
        .then(this, [this]() { return m_player->stopPlay(); })
        .then(this, [this, url]() -> Future<void> {
            auto *voiceController = m_player->controller();
            if (!voiceController)
                return Future<void>::resolved();
            // Loading must stay silent: playback begins from play(), after the jump to the wanted
            // sentence.
            voiceController->setAutoPlay(false);
            if (url.isEmpty())
                return Future<void>::resolved();
            // The stream hands its latest event to a new listener first: that one is old.
            auto skipLatest = std::make_shared<bool>(m_player->playerEventStream().latest().has_value());
            core::Promise<void> known;
            // Listening starts before startVodPlay, so a duration event that arrives while the
            // call is still running is not missed.
            const int subscription =
                m_player->playerEventStream().listen(this, [known, skipLatest](const QVariantMap &event) {
                    if (*skipLatest) {
                        *skipLatest = false;
                        return;
                    }
                    if (media::player_event::codeOf(event) == media::player_event::kDuration && !known.isSettled())
                        known.resolve();
                });
            // A recording that never reports its duration would otherwise hold up every jump
            // waiting for this load. The timer and the event both settle the same promise;
            // whichever comes second finds it settled and does nothing.
            listenTimers().singleShot(this, std::chrono::milliseconds(kDurationWaitMs), [known]() {
                if (!known.isSettled())
                    known.resolve();
            });
            QPointer<ArticleListenMode> self(this);
            // The subscription is needed for this one load and is dropped whether the load
            // succeeds or fails; without that, each change of voice would leave one more listener
            // behind.
            return voiceController->startVodPlay(url)
                .then(this, [known]() { return known.future(); })
                .finally(this, [self, subscription]() {
                    if (self && !self->m_player->isReleased())
                        self->m_player->playerEventStream().cancel(subscription);
                });
        });
}

// Starts a new load when the settings name another voice than the one loaded last. Otherwise it
// returns the earlier load, finished or not, with its failure swallowed, so that an old failure
// doesn't block a new jump.
Future<void> ArticleListenMode::ensureVoiceLoaded()
{
    if (m_loadedVoice != m_handler->pronunciation) {
        m_voiceLoad = loadVoiceSource();
        return m_voiceLoad;
    }
    return m_voiceLoad.recover(this, [](const core::Failure &) {});
}

// The common way to a sentence: row taps, previous and next, the first play and the end of the
// title all come through here. The title is silenced at once, but the index changes only after the
// voice is ready. An index outside the article ends the jump there. A sentence without a known
// start is highlighted while the player stays paused.
Future<void> ArticleListenMode::seekToSentence(int index)
{
    titleStopPlay();
    return ensureVoiceLoaded().then(this, [this, index]() -> Future<void> {
        if (index < 0 || index >= sentenceCount())
            return Future<void>::resolved();
        // Numbers the jumps. If sentence 3 and then sentence 5 are tapped quickly, the jumps get 1
        // and 2; when the seek of the first completes it compares 1 with 2 and leaves resuming to
        // the second.
        const int generation = ++m_seekGeneration;
        // The guard has to stand before the index changes and the player moves. Positions still
        // reported from the old place would otherwise pull the highlight back to the sentence just
        // left.
        startManualSeekGuard(index);
        m_handler->updateSenIndex(index);
        autoSen(true);
        return m_player->pause().then(this, [this, index, generation]() -> Future<void> {
            const auto start = startOf(index);
            if (!start)
                return Future<void>::resolved();
            return m_player->toSeek(std::chrono::milliseconds(*start)).then(this, [this, generation]() {
                // Only the latest jump resumes.
                if (generation == m_seekGeneration)
                    return m_player->play();
                return Future<void>::resolved();
            });
        });
    });
}

// For kSeekGuardMs after a jump, onPosition ignores positions that belong to another sentence. A
// further jump replaces the index and outdates the earlier timer: the timer of generation 4 finds
// generation 5 and leaves the newer guard in place.
void ArticleListenMode::startManualSeekGuard(int index)
{
    m_guardIndex = index;
    const int generation = ++m_guardGeneration;
    listenTimers().singleShot(this, std::chrono::milliseconds(kSeekGuardMs), [this, generation]() {
        if (generation == m_guardGeneration)
            m_guardIndex.reset();
    });
}

// Turns a playback time into the current sentence, and closes the loops. Here s is the sentence at
// this position and j the one the handler holds. The checks depend on their order: the guard
// first, then the repeat of a single sentence, then the ordinary move of the index, then the end
// of the article.
void ArticleListenMode::onPosition(qint64 positionMs)
{
    const auto *d = detail();
    if (!d)
        return;
    const auto &starts = sentenceStartsNow();
    const auto found = sentenceIndexAt(starts, positionMs);
    if (!found)
        return;
    const int s = *found;
    const int j = m_handler->senIndex;
    if (m_guardIndex && s >= 0 && s != *m_guardIndex)
        return;
    // In single sentence mode, reaching a later sentence means the current one is over. With j at
    // 3 and a position inside sentence 4, the player goes back to the start of 3. The return keeps
    // the index at 3; going on would make 4 the sentence to repeat. The playing check leaves seeks
    // on a paused player alone.
    if (!m_handler->isArticleCycle && m_player->currentState() == media::MediaPlayerState::playing && j >= 0 && s > j) {
        if (j < int(starts.size()) && starts[std::size_t(j)])
            m_player->toSeek(std::chrono::milliseconds(*starts[std::size_t(j)]));
        autoSen(false);
        return;
    }
    if (s >= 0 && s != j) {
        m_handler->updateSenIndex(s);
        autoSen(false);
    }
    // The duration is 0 until the player knows it, and any position would then count as the end,
    // so it has to be above 0 before the comparison means anything.
    const qint64 duration = m_player->currentDuration().count();
    if (duration > 0 && m_handler->isArticleCycle && positionMs >= duration)
        m_player->toSeek(std::chrono::milliseconds(0)).then(this, [this]() { return m_player->play(); });
}

// Used when the slider is let go: the sentence at the chosen time becomes the current one,
// wherever it lies. The guard keeps late positions from before the drag from undoing this, and the
// scroll is forced even if the learner has just moved the list by hand.
void ArticleListenMode::syncSentenceByPosition(qint64 positionMs)
{
    const auto *d = detail();
    if (!d)
        return;
    const auto found = sentenceIndexAt(sentenceStartsNow(), positionMs);
    if (!found || *found < 0)
        return;
    startManualSeekGuard(*found);
    if (*found != m_handler->senIndex)
        m_handler->updateSenIndex(*found);
    autoSen(true);
}

// Chooses between three ways to start. With no current sentence, or on the title, it begins at
// sentence 0. With the loaded voice unchanged it goes on from where the player stands, without a
// seek. With another voice chosen it goes through seekToSentence, which loads that voice and
// starts the same sentence from its beginning, since times differ between recordings.
void ArticleListenMode::startPlay()
{
    if (m_handler->senIndex < 0) {
        seekToSentence(0);
    } else if (m_loadedVoice == m_handler->pronunciation) {
        autoSen(true);
        m_player->pause().then(this, [this]() { return m_player->play(); });
    } else {
        // The voice changed in the settings: the same sentence in the new voice.
        seekToSentence(m_handler->senIndex);
    }
}

void ArticleListenMode::onPlayTapped()
{
    if (!core::PlatformDialog::checkLogin(this))
        return;
    startPlay();
}

// One button serves both players, and the title comes first while it is being read. Its index
// stays at -1, so the next play starts at sentence 0 instead of resuming the title.
void ArticleListenMode::onPauseTapped()
{
    if (m_handler->isTitlePlaying) {
        m_handler->isTitlePlaying = false;
        m_titlePlayer->pause();
        refresh();
        refreshBar();
        return;
    }
    m_player->pause();
}

void ArticleListenMode::onPreviousTapped()
{
    // On the first sentence there is nowhere to go back to; the learner is told so and playback is
    // left untouched.
    if (m_handler->senIndex == 0) {
        core::showToast(kFirstSentenceText);
        return;
    }
    seekToSentence(m_handler->senIndex - 1);
}

void ArticleListenMode::onNextTapped()
{
    // Compares against the count, so with 10 sentences index 9 is the last. From the title, index
    // -1, the next one is sentence 0.
    if (m_handler->senIndex + 1 == sentenceCount()) {
        core::showToast(kLastSentenceText);
        return;
    }
    seekToSentence(m_handler->senIndex == -2 ? -1 : m_handler->senIndex + 1);
}

// Reads the title aloud and then runs on into the article. Setting the index to -1 moves the
// highlight to row 0. The article player is paused first and the title starts when that is done,
// so the two voices don't overlap. Without a title recording the index and the playback stay as
// they are.
void ArticleListenMode::onTitleTapped()
{
    const QString url = detail() ? titleVoiceUrl(*detail(), m_handler->pronunciation) : QString();
    if (url.isEmpty()) {
        refresh();
        return;
    }
    m_handler->senIndex = -1;
    refresh();
    m_player->pause().then(this, [this, url]() {
        m_handler->isTitlePlaying = true;
        refresh();
        refreshBar();
        // The title can end after this widget is gone, so the callback holds a guarded pointer
        // rather than relying on this.
        QPointer<ArticleListenMode> self(this);
        return m_titlePlayer->playNetUrl(url, 1.0, [self]() {
            if (!self)
                return;
            self->m_handler->isTitlePlaying = false;
            self->refresh();
            self->refreshBar();
            self->seekToSentence(0);
        });
    });
}

void ArticleListenMode::titleStopPlay()
{
    // Cleared before the stop, so that stopping can't set off a finish callback left there; that
    // callback would start sentence 0 over whatever the learner has just chosen.
    m_titlePlayer->whenFinished = {};
    m_titlePlayer->stopPlay();
    if (m_handler->isTitlePlaying) {
        m_handler->isTitlePlaying = false;
        refreshBar();
    }
}

void ArticleListenMode::onSpeedChosen(double speed)
{
    if (!core::PlatformDialog::checkLogin(this))
        return;
    // The speed goes to the article's player; the title is always played at 1.0. refreshBar
    // afterwards moves the mark in the menu to the chosen speed.
    m_player->setSpeed(speed);
    interaction::PopupMenu::pop(this);
    refreshBar();
}

// Registered with the controller as the handler that silences this screen. The returned future
// completes after the article is paused and the title stopped, so a caller can wait for it.
Future<void> ArticleListenMode::pauseAudioOnTabChange()
{
    return m_player->pause().then(this, [this]() { titleStopPlay(); });
}

// ---- following ----

bool ArticleListenMode::isSentenceVisible(int index) const
{
    // The edges are fractions of the viewport: 0 is its top, 1 its bottom. A row showing only in
    // part counts as visible, so one from 0.9 to 1.3 does, while one from 1.0 to 1.4 does not. A
    // row missing from the positions is out of view.
    const auto positions = m_list->itemPositions();
    if (positions.isEmpty())
        return false;
    for (const auto &position : positions)
        if (position.index == index + 1)
            return position.itemTrailingEdge > 0 && position.itemLeadingEdge < 1;
    return false;
}

// Brings the current sentence into view. Without force it respects the learner's own scrolling,
// during which m_autoScroll is off; explicit jumps pass force and scroll anyway.
void ArticleListenMode::autoSen(bool force)
{
    if (!force && !m_autoScroll)
        return;
    // Runs on the next turn of the event loop and reads the index then, so the row it looks for is
    // the one that is current by that time.
    QTimer::singleShot(0, this, [this]() {
        const int j = m_handler->senIndex;
        // Nothing to scroll when the text is hidden, when no sentence is current, when the list
        // has no such row, or when the row is already in sight. The last check keeps the list
        // still while the highlight moves down the visible rows.
        if (m_handler->translateMode == TranslateMode::none || j < 0 || j + 1 >= m_list->itemCount() ||
            isSentenceVisible(j))
            return;
        QScrollBar *bar = m_list->verticalScrollBar();
        const int from = bar->value();
        // Set before the jump, so that the movement from here to the end of the animation isn't
        // taken for the learner's.
        m_programmaticScroll = true;
        // The jump serves to find out where the scroll bar has to end. If the bar stands at 1200
        // and the jump lands at 1850, it is put back to 1200 and then animated to 1850. All this
        // happens within one call, so the jump itself isn't painted.
        m_list->jumpTo(j + 1, 0.2);
        const int to = bar->value();
        bar->setValue(from);
        m_scrollAnimation->stop();
        m_scrollAnimation->setStartValue(from);
        m_scrollAnimation->setEndValue(to);
        m_scrollAnimation->start();
    });
}

// Gives the list over to the learner: following stops, a running animation is cut short, and after
// kScrollPauseMs without further scrolling the current sentence is brought back into view.
void ArticleListenMode::pauseAutoScroll()
{
    m_autoScroll = false;
    m_scrollAnimation->stop();
    // Stopping the animation doesn't emit finished, so the flag has to be cleared here. Left on,
    // it would make later wheel and scroll bar moves look like the mode's own.
    m_programmaticScroll = false;
    // Each further scroll starts the wait afresh: the timers set earlier find a newer generation
    // and do nothing, so the pause counts from the last move.
    const int generation = ++m_scrollPauseGeneration;
    listenTimers().singleShot(this, std::chrono::milliseconds(kScrollPauseMs), [this, generation]() {
        if (generation != m_scrollPauseGeneration)
            return;
        m_autoScroll = true;
        autoSen(true);
    });
}

bool ArticleListenMode::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only watched and then passed on, so the wheel still scrolls the list.
    if (watched == m_list->viewport() && event->type() == QEvent::Wheel && !m_programmaticScroll)
        pauseAutoScroll();
    return QWidget::eventFilter(watched, event);
}

// ---- view ----

void ArticleListenMode::refresh()
{
    // Compares what the list was built with against the settings now. A change of mode, size,
    // weight or article alters the rows and needs a rebuild; a change of index alone touches two
    // rows at most.
    const int generation = m_controller ? m_controller->detailGeneration() : 0;
    if (m_handler->translateMode != m_shownMode || m_handler->fontSize != m_shownSize ||
        m_handler->fontWeight != m_shownWeight || generation != m_shownGeneration) {
        rebuildList();
        return;
    }
    if (m_handler->senIndex != m_shownIndex) {
        const int old = m_shownIndex;
        // Stored before the rows are marked. Index 4 moving to 5 clears row 5 and marks row 6; an
        // index below -1 has no row and is skipped.
        m_shownIndex = m_handler->senIndex;
        // The highlight moves in place: following the recording rebuilds no row.
        if (old >= -1)
            markCurrent(old + 1, false);
        if (m_shownIndex >= -1)
            markCurrent(m_shownIndex + 1, true);
    }
    refreshBar();
}

// Takes a fresh copy of everything refresh compares, then gives the list its rows anew. The copy
// has to be complete: a value left out would look changed at the next notice and cause another
// rebuild.
void ArticleListenMode::rebuildList()
{
    m_shownMode = m_handler->translateMode;
    m_shownSize = m_handler->fontSize;
    m_shownWeight = m_handler->fontWeight;
    m_shownIndex = m_handler->senIndex;
    m_shownGeneration = m_controller ? m_controller->detailGeneration() : 0;
    if (m_shownMode == TranslateMode::none) {
        m_stack->setCurrentWidget(m_hiddenPicture);
        // Hidden text also empties the list, so no sentence rows are kept behind the picture.
        m_list->setItems(0, [](int) { return nullptr; });
        return;
    }
    m_stack->setCurrentWidget(m_list);
    // One row more than there are sentences, for the title in row 0. buildItem relies on this
    // count when it reads the sentence of a row.
    m_list->setItems(sentenceCount() + 1, [this](int index) { return buildItem(index); }, px(SizeExtension::dh(60, 80)));
}

// Changes the highlight of a row that already exists, without building it again. The boxes are
// found by the object names that buildItem gives them, so the names have to stay the same in both
// places.
void ArticleListenMode::markCurrent(int item, bool current)
{
    QWidget *row = m_list->isBuilt(item) ? m_list->itemWidget(item) : nullptr;
    if (!row)
        return; // built with the right highlight when it comes into view
    // A missing box is normal here: a list in one language has no box for the other.
    const auto tint = [current](TapBox *box, bool tinted) {
        if (!box)
            return;
        BoxStyle style = box->boxStyle();
        style.fill = current && tinted ? std::optional<QColor>(kHighlight) : std::nullopt;
        box->setBoxStyle(style);
    };
    if (item == 0) {
        tint(row->findChild<TapBox *>(QStringLiteral("listenTitle")), true);
        return;
    }
    if (auto *box = row->findChild<TapBox *>(QStringLiteral("listenSentence")))
        box->setProperty("current", current);
    tint(row->findChild<TapBox *>(QStringLiteral("listenEnglishBox")), true);
    // With both languages shown only the English is tinted; the Chinese takes the highlight when
    // it stands alone. buildItem follows the same rule, so a row looks the same whether it was
    // built as current or marked later.
    tint(row->findChild<TapBox *>(QStringLiteral("listenChineseBox")), m_handler->translateMode == TranslateMode::cn);
}

// Builds one row when the list asks for it, with the highlight that is right at that moment. Row 0
// is the title and returns early; any other row is sentence index - 1 and holds an English box, a
// Chinese box or both, depending on the mode.
QWidget *ArticleListenMode::buildItem(int index)
{
    const auto *d = detail();
    const TranslateMode mode = m_handler->translateMode;
    const bool showEnglish = mode == TranslateMode::eng || mode == TranslateMode::all;
    const bool showChinese = mode == TranslateMode::cn || mode == TranslateMode::all;
    const bool current = m_handler->senIndex == index - 1;
    const double radius = SizeExtension::dr(10, 10);
    const int side = px(SizeExtension::dw(16, 12));
    const int pad = px(SizeExtension::dr(10, 10));

    auto *item = new QWidget;
    auto *outer = new QVBoxLayout(item);
    outer->setContentsMargins(side, px(SizeExtension::dh(4, 4)), side, px(SizeExtension::dh(4, 4)));
    auto *box = new TapBox(BoxStyle{});
    box->setTappable(true);
    outer->addWidget(box);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(SizeExtension::dh(4, 4)));
    const QFont englishFont = core::widgetFont(englishSize(m_handler->fontSize), qtWeight(m_handler->fontWeight), true);
    const QFont chineseFont = core::widgetFont(chineseSize(m_handler->fontSize), QFont::Normal);

    if (index == 0) {
        box->setObjectName(QStringLiteral("listenTitle"));
        box->setBoxStyle(BoxStyle{current ? std::optional<QColor>(kHighlight) : std::nullopt, {}, false, {}, 1, radius});
        column->setContentsMargins(pad, pad, pad, pad);
        if (d && showEnglish && d->bookEnNameWordList) {
            // An empty word list falls back to the plain English name in the chosen font size.
            // With words present the title is semi-bold at a size of its own, which doesn't follow
            // the learner's font setting.
            if (d->bookEnNameWordList->empty()) {
                if (d->bookEnName)
                    column->addWidget(wrapLabel(*d->bookEnName, englishFont, kEnglish, box));
            } else {
                column->addWidget(wrapLabel(joinedWords(d->bookEnNameWordList),
                                            core::widgetFont(SizeExtension::dr(16, 20), QFont::DemiBold, true), kEnglish,
                                            box));
            }
        }
        if (d && showChinese && d->bookCnName)
            column->addWidget(wrapLabel(*d->bookCnName, chineseFont, kChinese, box));
        connect(box, &TapBox::clicked, this, [this]() { onTitleTapped(); });
        return item;
    }

    const int k = index - 1;
    box->setObjectName(QStringLiteral("listenSentence"));
    box->setProperty("current", current);
    // Read without a check, because rows above 0 exist only for counted sentences. This holds as
    // long as a new article leads to rebuildList, which refresh sees to by comparing the detail's
    // generation.
    const SenList &sentence = (*d->senList)[std::size_t(k)];
    if (showEnglish) {
        auto *english = new TapBox(BoxStyle{current ? std::optional<QColor>(kHighlight) : std::nullopt, {}, false, {}, 1, radius}, box);
        english->setObjectName(QStringLiteral("listenEnglishBox"));
        // Lets the click fall through to the outer box, which carries the one connection for the
        // whole row.
        english->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *englishLayout = new QVBoxLayout(english);
        // With both languages shown, the inner sides of the two boxes have no padding, so the
        // translation sits close under its sentence; alone, a box is padded all round.
        englishLayout->setContentsMargins(pad, pad, pad, mode == TranslateMode::all ? 0 : pad);
        auto *text = wrapLabel(joinedWords(sentence.textList), englishFont, kEnglish, english);
        text->setObjectName(QStringLiteral("listenEnglish"));
        englishLayout->addWidget(text);
        column->addWidget(english);
    }
    if (showChinese) {
        const bool tinted = current && mode == TranslateMode::cn;
        auto *chinese = new TapBox(BoxStyle{tinted ? std::optional<QColor>(kHighlight) : std::nullopt, {}, false, {}, 1, radius}, box);
        chinese->setObjectName(QStringLiteral("listenChineseBox"));
        chinese->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *chineseLayout = new QVBoxLayout(chinese);
        chineseLayout->setContentsMargins(pad, mode == TranslateMode::all ? 0 : pad, pad, pad);
        auto *text = wrapLabel(sentence.sentenceCn.value_or(QString()), chineseFont, kChinese, chinese);
        text->setObjectName(QStringLiteral("listenChinese"));
        chineseLayout->addWidget(text);
        column->addWidget(chinese);
    }
    // Captures the sentence index k, not the row index, which is one higher.
    connect(box, &TapBox::clicked, this, [this, k]() { seekToSentence(k); });
    return item;
}

namespace {

// The bar under the list: white with rounded top corners and a soft shadow above it.
class ListenBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const int shadow = px(SizeExtension::dr(4, 4));
        // Draws the shadow as one-pixel lines that darken towards the bar: with a height of 4 the
        // alphas are 3, 6, 9 and 12.
        for (int i = 0; i < shadow; ++i)
            painter.fillRect(QRect(0, i, width(), 1), QColor(0, 0, 0, 3 * (i + 1)));
        QPainterPath path;
        const qreal radius = SizeExtension::dr(16, 16);
        // The shape reaches past the bottom edge by one radius, so its lower round corners lie
        // outside the widget and only the upper ones show. With height 100, shadow 4 and radius 16
        // it runs from 4 to 116.
        path.addRoundedRect(QRectF(0, shadow, width(), height() - shadow + radius), radius, radius);
        painter.setClipRect(rect());
        painter.fillPath(path, Qt::white);
    }
};

TapBox *controlButton(QWidget *parent, const QString &name)
{
    auto *button = new TapBox(BoxStyle{}, parent);
    button->setObjectName(name);
    button->setTappable(true);
    return button;
}

} // namespace

// Creates the slider, the times and the controls and connects them, leaving sizes and fonts to the
// callback at the end, which can be applied again when the screen changes. The icons therefore
// start at size 0, and those that depend on state start without a picture until refreshBar sets
// it.
QWidget *ArticleListenMode::buildBar()
{
    auto *bar = new ListenBar(this);
    bar->setObjectName(QStringLiteral("listenBar"));
    auto *column = new QVBoxLayout(bar);

    auto *progress = new QHBoxLayout;
    m_positionText = plainLabel(QStringLiteral("00:00"), QFont(), QColor(0x99, 0x99, 0x99), bar);
    m_durationText = plainLabel(QStringLiteral("00:00"), QFont(), QColor(0x99, 0x99, 0x99), bar);
    // The slider scales its track and thumb itself.
    m_slider = new media::MediaSlider(media::MediaSlider::Style{QColor(0x1B, 0x88, 0xEE), QColor(0xE5, 0xE7, 0xEB),
                                                                QColor(0xE5, 0xE7, 0xEB), 3, 6},
                                      bar);
    m_slider->setObjectName(QStringLiteral("listenSlider"));
    // Three stages of a drag: taking hold pauses the player, moving seeks it, letting go settles
    // the current sentence and then resumes. The sentence is set before play(), so its guard is in
    // place when new positions arrive.
    m_slider->setCallbacks(
        [this](std::chrono::milliseconds) { m_player->pause(); },
        [this](std::chrono::milliseconds value) { m_player->toSeek(value); },
        [this](std::chrono::milliseconds value) {
            syncSentenceByPosition(value.count());
            m_player->play();
        });
    progress->addWidget(m_positionText);
    progress->addWidget(m_slider, 1);
    progress->addWidget(m_durationText);
    column->addLayout(progress);

    auto *controls = new QHBoxLayout;
    controls->setSpacing(0);

    auto *cycle = controlButton(bar, QStringLiteral("listenCycle"));
    auto *cycleColumn = new QVBoxLayout(cycle);
    cycleColumn->setContentsMargins(0, 0, 0, 0);
    m_cycleIcon = new core::AssetIconView(QString(), QSizeF(0, 0), cycle);
    m_cycleIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    cycleColumn->addWidget(m_cycleIcon, 0, Qt::AlignHCenter);
    m_cycleText = plainLabel(QString(), QFont(), QColor(0x66, 0x66, 0x66), cycle);
    m_cycleText->setAttribute(Qt::WA_TransparentForMouseEvents);
    cycleColumn->addWidget(m_cycleText, 0, Qt::AlignHCenter);
    connect(cycle, &TapBox::clicked, this, [this]() { m_handler->toggleSingleCycle(); });

    // The icon lets mouse events through to the button around it. Both are returned, since the
    // button gets the connection and the icon is resized later.
    const auto iconButton = [&](const QString &asset, const QString &name) {
        auto *button = controlButton(bar, name);
        auto *layout = new QHBoxLayout(button);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *view = new core::AssetIconView(asset, QSizeF(0, 0), button);
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(view);
        return std::make_pair(button, view);
    };
    auto previous = iconButton(kPreviousIcon, QStringLiteral("listenPrevious"));
    connect(previous.first, &TapBox::clicked, this, [this]() { onPreviousTapped(); });
    auto play = iconButton(kPlayIcon, QStringLiteral("listenPlay"));
    BoxStyle disc;
    disc.gradient = std::make_pair(QColor(0x18, 0xBD, 0xFF), QColor(0x05, 0x9F, 0xFF));
    disc.radius = -1;
    play.first->setBoxStyle(disc);
    m_playButton = play.first;
    m_playIcon = play.second;
    connect(play.first, &TapBox::clicked, this, [this]() {
        // A title being read counts as playing, so the button pauses it instead of starting the
        // article over it.
        const bool playing =
            m_player->currentState() == media::MediaPlayerState::playing || m_handler->isTitlePlaying;
        playing ? onPauseTapped() : onPlayTapped();
    });
    auto next = iconButton(kNextIcon, QStringLiteral("listenNext"));
    connect(next.first, &TapBox::clicked, this, [this]() { onNextTapped(); });

    auto *speed = new QWidget(bar);
    speed->setObjectName(QStringLiteral("listenSpeed"));
    auto *speedColumn = new QVBoxLayout(speed);
    speedColumn->setContentsMargins(0, 0, 0, 0);
    m_speedIcon = new core::AssetIconView(QString(), QSizeF(0, 0), speed);
    speedColumn->addWidget(m_speedIcon, 0, Qt::AlignHCenter);
    auto *speedText = plainLabel(QStringLiteral("播放速度"), QFont(), QColor(0x66, 0x66, 0x66), speed);
    speedColumn->addWidget(speedText, 0, Qt::AlignHCenter);
    QList<QWidget *> items;
    for (double choice : kListenSpeeds) {
        auto *item = controlButton(nullptr, QStringLiteral("speedItem"));
        // Keeps the speed on the widget itself, where refreshBar reads it back to decide which
        // entry is marked.
        item->setProperty("speed", choice);
        auto *layout = new QHBoxLayout(item);
        auto *view = new core::AssetIconView(QString(), QSizeF(0, 0), item);
        view->setObjectName(QStringLiteral("speedItemIcon"));
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(view);
        connect(item, &TapBox::clicked, this, [this, choice]() { onSpeedChosen(choice); });
        items << item;
    }
    interaction::VerticalPopupMenuOptions options;
    auto *menu = new interaction::VerticalPopupMenu(speed, items, options, bar);
    menu->setObjectName(QStringLiteral("listenSpeedMenu"));
    m_speedButton = menu;
    for (QWidget *item : items)
        item->setProperty("speedMenuItem", true);
    m_speedItems = items;

    controls->addWidget(cycle, 1);
    controls->addWidget(previous.first, 1);
    controls->addWidget(play.first, 1, Qt::AlignCenter);
    controls->addWidget(next.first, 1);
    controls->addWidget(menu, 1);
    column->addLayout(controls);

    // The same bar (and the position it shows) in the turned window's sizes.
    followScreen(bar, [=, this]() {
        // Holds copies of the local pointers, because it can run long after buildBar has returned;
        // a capture by reference would leave it with dead variables.
        const int side = px(SizeExtension::dw(20, 16));
        column->setContentsMargins(side, px(SizeExtension::dh(10, 12)), side, px(SizeExtension::dh(8, 16)));
        column->setSpacing(px(SizeExtension::dh(4, 8)));
        progress->setSpacing(px(SizeExtension::dw(8, 8)));
        const QFont timeFont = core::widgetFont(SizeExtension::dr(11, 12), QFont::Normal, true);
        m_positionText->setFont(timeFont);
        m_durationText->setFont(timeFont);
        m_slider->updateGeometry();
        const double small = SizeExtension::dr(24, 24);
        const QFont captionFont = core::widgetFont(SizeExtension::dr(10, 11));
        cycleColumn->setSpacing(px(SizeExtension::dr(2, 2)));
        m_cycleIcon->setIconSize(QSizeF(small, small));
        m_cycleText->setFont(captionFont);
        const double icon = SizeExtension::dr(28, 30);
        previous.second->setIconSize(QSizeF(icon, icon));
        next.second->setIconSize(QSizeF(icon, icon));
        const int playSide = px(SizeExtension::r(44));
        play.second->setIconSize(QSizeF(playSide, playSide));
        // The button is fixed to the same square as its icon, which keeps its background as wide
        // as it is high.
        play.first->setFixedSize(playSide, playSide);
        speedColumn->setSpacing(px(SizeExtension::dr(2, 2)));
        m_speedIcon->setIconSize(QSizeF(small, small));
        speedText->setFont(captionFont);
        const int margin = px(SizeExtension::dr(6, 6));
        const double itemIcon = SizeExtension::dr(30, 30);
        for (QWidget *item : items) {
            item->layout()->setContentsMargins(margin, margin, margin, margin);
            if (auto *view = item->findChild<core::AssetIconView *>(QStringLiteral("speedItemIcon")))
                view->setIconSize(QSizeF(itemIcon, itemIcon));
        }
    });
    return bar;
}

void ArticleListenMode::refreshProgress()
{
    // Without a slider the bar hasn't been built and there is nothing to update.
    if (!m_slider)
        return;
    const bool released = m_player->isReleased();
    // A released player shows 0 for both values, as does one that hasn't reported them yet.
    const qint64 position = released ? 0 : m_player->positionStream().latest().value_or(std::chrono::milliseconds(0)).count();
    const qint64 duration = released ? 0 : m_player->durationStream().latest().value_or(std::chrono::milliseconds(0)).count();
    // The bar is refreshed with every notice of the controller (a new current sentence among
    // them): only what changed repaints, so a moving highlight repaints its rows alone.
    if (m_shownProgress == std::pair(position, duration))
        return;
    m_shownProgress = {position, duration};
    m_slider->setDuration(std::chrono::milliseconds(duration));
    m_slider->setPosition(std::chrono::milliseconds(position));
    m_positionText->setText(core::TextUtils::formatDuration(std::chrono::milliseconds(position)));
    m_durationText->setText(core::TextUtils::formatDuration(std::chrono::milliseconds(duration)));
}

void ArticleListenMode::refreshBar()
{
    if (!m_slider)
        return;
    refreshProgress();
    const bool released = m_player->isReleased();
    const bool cycle = m_handler->isArticleCycle;
    m_cycleIcon->setAssetPath(QStringLiteral("assets/images/article/") +
                              (cycle ? QStringLiteral("cycle_icon") : QStringLiteral("sentenceCycle")) +
                              QStringLiteral(".png"));
    m_cycleText->setText(cycle ? QStringLiteral("单篇循环") : QStringLiteral("单句循环"));
    // The released check comes first, so a released player isn't asked for its state.
    const bool playing = !released && (m_player->currentState() == media::MediaPlayerState::playing || m_handler->isTitlePlaying);
    m_playIcon->setAssetPath(playing ? kPauseIcon : kPlayIcon);
    m_playButton->setProperty("playing", playing);
    const double speed = currentSpeed();
    m_speedIcon->setAssetPath(QStringLiteral("assets/svg/book/media/") + speedKey(speed) + QStringLiteral("SelectSpeed.svg"));
    for (QWidget *item : std::as_const(m_speedItems)) {
        // Exactly the entry matching the current speed gets the marked icon. Speeds are compared
        // with a tolerance of 1e-6, since an equality test on doubles can fail over a tiny
        // rounding difference. At speed 1.5 the entry 1.5 takes "15SelectSpeed.svg" and the entry
        // 1.0 takes "10Speed.svg".
        const double choice = item->property("speed").toDouble();
        if (auto *view = item->findChild<core::AssetIconView *>(QStringLiteral("speedItemIcon")))
            view->setAssetPath(QStringLiteral("assets/svg/book/media/") + speedKey(choice) +
                               (std::abs(choice - speed) < 1e-6 ? QStringLiteral("SelectSpeed.svg")
                                                               : QStringLiteral("Speed.svg")));
    }
}

} // namespace article
