/*
 * Shows a unit's sentences as a column of cards on which a learner hears the standard voice,
 * records a take, gets it scored and plays it back. One card is open at a time, and it carries the
 * buttons. Taps change the shared state (selection, recording flags, recordings and scores by
 * sentence key), and rebuild() then renews the cards whose look changed. A take runs from
 * tapRecord through the permission request and the recorder to stopRecording, then score, then an
 * optional replay. The pending flag spans permission, start and stop, and blocks playback
 * meanwhile.
 */
#include "page/read/textbook_reading/textbook_reading_page/widgets/TextbookPracticeTab.h"

#include "common/audio/DefaultVoiceUtils.h"
#include "common/audio/IRecorder.h"
#include "common/audio/RecordPackageRecorder.h"
#include "common/controller/UserInfoController.h"
#include "common/service/OtherHttp.h"
#include "common/utils/MediaDirectories.h"
#include "common/utils/PermissionManager.h"
#include "common/utils/RecordingFiles.h"
#include "core/extension/SizeExtension.h"
#include "core/utils/Toast.h"
#include "page/read/textbook_reading/widget/TextbookWidgets.h"
#include "widget/AssetPainter.h"
#include "widget/WidgetColors.h"

#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace textbook {

namespace {

using core::SizeExtension;

int px(double value)
{
    return qRound(value);
}

double d(double value)
{
    return SizeExtension::dr(value, value);
}

const QColor kDarkSentence(0x19, 0x1D, 0x31);
const QColor kLightSentence(0xBF, 0xC1, 0xC4);
const QColor kChineseGrey(0x79, 0x7E, 0x83);
const QColor kGood(0x22, 0xCC, 0x77);
const QColor kFair(0xF9, 0x84, 0x3A);
const QColor kPoor(0xEF, 0x41, 0x48);
const QColor kCompletion(0xFF, 0x7A, 0x33);
const QColor kAccuracy(0x20, 0xC4, 0x64);
const QColor kFluency(0x25, 0xAE, 0xFF);
// Indexed by scoreBand(), from the lowest band to the highest. Word types run the other way: type
// 1 is the good colour there, while here the good colour is at index 2.
const QColor kBandColors[] = {QColor(0xEF, 0x41, 0x48), QColor(0xF9, 0x84, 0x3A), QColor(0x22, 0xCC, 0x77)};

// One scorer for every tab in the process. While it is empty, score() uploads through OtherHttp
// instead.
TextbookPracticeTab::Scorer g_scorer;

// Types outside 1 to 3 are pulled to the nearest end: 0 gives the good colour like 1, and 7 gives
// the poor colour like 3.
QColor wordColor(std::int64_t type)
{
    const auto clamped = std::clamp<std::int64_t>(type, 1, 3);
    return clamped == 1 ? kGood : clamped == 2 ? kFair : kPoor;
}

// The score badge: the band's picture (or a round badge in the band's colour while the picture
// is not part of the build) with the total score in white over it.
class ScoreBadge : public QWidget {
public:
    // The band is worked out once from the score text, so a changed score needs a new badge;
    // rebuild() provides one because the score is part of cardLook(). scoreBand() yields 0, 1 or
    // 2, which keeps the index into kBandColors in range.
    explicit ScoreBadge(const QString &score) : m_score(score), m_band(scoreBand(score))
    {
        setObjectName(QStringLiteral("scoreBadge"));
        setFixedSize(px(d(44)), px(d(30)));
        setProperty("band", m_band);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QString asset = QStringLiteral("assets/images/article/follow_score%1.png").arg(m_band);
        if (hasAsset(asset))
            core::paintAsset(painter, asset, QRectF(rect()));
        else
            core::fillRoundedRect(painter, QRectF(rect()), kBandColors[m_band], height() / 2.0);
        painter.setPen(Qt::white);
        painter.setFont(core::widgetFont(d(14), QFont::Bold, true));
        painter.drawText(rect(), Qt::AlignCenter, m_score);
    }

private:
    QString m_score;
    int m_band;
};

// The grey corner of a scored card that deletes its score: a right triangle whose right angle
// is the card's own bottom right corner, cut to the card's rounding. It follows the card's size.
class DeleteCorner : public TapArea {
public:
    // The corner sits outside the card's layout, so it watches the card's resize events to stay in
    // place. The first place() covers the time before any resize arrives.
    DeleteCorner(QWidget *card, double cardRadius) : TapArea(card), m_cardRadius(cardRadius)
    {
        setObjectName(QStringLiteral("deleteCorner"));
        setFixedSize(px(d(36)), px(d(36)));
        card->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            place();
        // The event is passed on after placing, so the card still handles its own resize.
        return TapArea::eventFilter(watched, event);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath triangle;
        triangle.moveTo(width(), 0);
        triangle.lineTo(width(), height());
        triangle.lineTo(0, height());
        triangle.closeSubpath();
        QPainterPath card;
        // The card's outline is expressed in the corner's own coordinates. With a card of 300 by
        // 200 and a corner of 36, the corner sits at (264, 164), so the outline starts at (-264,
        // -164) and its rounded bottom right end falls inside this widget.
        card.addRoundedRect(QRectF(QPointF(-x(), -y()), QSizeF(parentWidget()->size())), m_cardRadius, m_cardRadius);
        painter.fillPath(triangle.intersected(card), QColor(0xD5, 0xD8, 0xDC));
        const QRectF icon(width() * 0.5, height() * 0.5, width() * 0.38, height() * 0.38);
        const QString asset = QStringLiteral("assets/svg/read/delete.svg");
        if (hasAsset(asset)) {
            core::paintAsset(painter, asset, icon);
        } else {
            painter.setPen(Qt::white);
            painter.setFont(core::widgetFont(d(12), QFont::Bold));
            painter.drawText(icon, Qt::AlignCenter, QStringLiteral("✕"));
        }
    }

private:
    void place()
    {
        const QWidget *card = parentWidget();
        move(card->width() - width(), card->height() - height());
        // Siblings added to the card later would otherwise lie above the corner and take its taps.
        raise();
    }

    double m_cardRadius;
};

// An icon above its label; drawn at 45 % opacity and deaf to taps when disabled.
QWidget *cardButton(const QString &objectName, const QString &asset, const QString &glyph, const QString &text,
                    bool enabled, std::function<void()> onTap)
{
    // Created without a parent; it gets one when the layout it is added to is installed in a card.
    auto *button = new TapArea;
    button->setObjectName(objectName);
    auto *column = new QVBoxLayout(button);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(d(2)));
    auto *icon = new TabIcon(asset, glyph, d(30));
    // Presses on the icon must reach the button beneath it, which is what reports the tap.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto *label = new QLabel(text);
    label->setObjectName(QStringLiteral("buttonLabel"));
    label->setFont(core::widgetFont(d(12)));
    label->setStyleSheet(QStringLiteral("color: #555A61;"));
    column->addWidget(label, 0, Qt::AlignHCenter);
    button->setEnabled(enabled);
    if (!enabled) {
        auto *fade = new QGraphicsOpacityEffect(button);
        fade->setOpacity(0.45);
        button->setGraphicsEffect(fade);
    }
    // The button is also the context object, so the connection and its captured callback end with
    // the button when a card is replaced.
    QObject::connect(button, &TapArea::clicked, button, std::move(onTap));
    return button;
}

} // namespace

// Maps a score text to 0, 1 or 2: "39" gives 0, "40" and "79" give 1, "80" gives 2. Surrounding
// spaces are ignored, and text that does not parse as a whole number counts as 0.
int scoreBand(const QString &score)
{
    bool ok = false;
    const int value = score.trimmed().toInt(&ok);
    const int number = ok ? value : 0;
    return number < 40 ? 0 : number < 80 ? 1 : 2;
}

QString textbookRecordingFolder()
{
    return media::MediaDirectories::privateCache() + QStringLiteral("/textbook_follow_read");
}

// Takes effect from the next call to score(); a request already under way keeps the scorer it
// started with. An empty function brings the upload back.
void TextbookPracticeTab::setScorer(Scorer scorer)
{
    g_scorer = std::move(scorer);
}

TextbookPracticeTab::TextbookPracticeTab(TextbookPracticeConfig config, QWidget *parent)
    : TextbookTab(parent), m_config(std::move(config)), m_recorder(media::RecorderFactory::createRecorder())
{
    setObjectName(QStringLiteral("textbookPracticeTab"));
    // Each section contributes its digSentences if it has any, otherwise its sentences, and the
    // index used throughout this class runs across all sections. With 3 plain sentences in the
    // first section and 2 digSentences in the second, index 3 is the first of those two.
    for (const auto &section : m_config.sections) {
        const auto &list = section.digSentences.empty() ? section.sentences : section.digSentences;
        m_sentences.insert(m_sentences.end(), list.begin(), list.end());
    }
    m_standard = new media::DefaultVoiceUtils(this);
    m_own = new media::DefaultVoiceUtils(this);
    // Player states other than playing are all treated as not playing, so a step between two of
    // them causes no rebuild.
    m_standard->playerStateStream().listen(this, [this](const media::MediaPlayerState &state) {
        const bool playing = state == media::MediaPlayerState::playing;
        if (playing != m_standardPlaying) {
            m_standardPlaying = playing;
            rebuild();
        }
    });
    m_own->playerStateStream().listen(this, [this](const media::MediaPlayerState &state) {
        const bool playing = state == media::MediaPlayerState::playing;
        if (playing != m_ownPlaying) {
            m_ownPlaying = playing;
            rebuild();
        }
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("practiceList"));
    m_scroll->setProperty("layoutScrolls", true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fillBackground(m_scroll->viewport(), QColor(0xF5, 0xF7, 0xFA));
    m_column = new QWidget;
    fillBackground(m_column, QColor(0xF5, 0xF7, 0xFA));
    m_cardLayout = new QVBoxLayout(m_column);
    m_cardLayout->setContentsMargins(px(d(12)), px(d(10)), px(d(12)), px(d(10)));
    m_cardLayout->setSpacing(px(d(10)));
    m_scroll->setWidget(m_column);
    layout->addWidget(m_scroll);
    // Has to come last: rebuild() uses the scroll area, the column and the card layout made above.
    rebuild();
}

TextbookPracticeTab::~TextbookPracticeTab()
{
    if (m_recorder)
        m_recorder->dispose();
    m_standard->disposeAllSources();
    m_own->disposeAllSources();
}

// Takes over only the replay setting and the text scale. The unit and its sentences stay those
// given to the constructor, so another unit needs another tab. A replay change needs no rebuild
// because stopRecording() reads it when the score is in.
void TextbookPracticeTab::setConfig(TextbookPracticeConfig config)
{
    const bool scaleChanged = config.textScale != m_config.textScale;
    m_config.autoReplay = config.autoReplay;
    m_config.textScale = config.textScale;
    if (scaleChanged)
        rebuild();
}

// Derives the state from two members: not pending is idle, pending without an index is starting
// (permission or recorder start still open), pending with an index is recording. It stays at
// recording until the recorder's stop has finished.
TextbookPracticeTab::RecordState TextbookPracticeTab::recordState() const
{
    if (!m_pending)
        return RecordState::idle;
    return m_recordingIndex ? RecordState::recording : RecordState::starting;
}

// The key under which a sentence's take and score are stored. A sentence without an id uses its
// position with a prefix, such as "i4", so it cannot collide with the id 4. Sentences with the
// same id share one take and one score.
QString TextbookPracticeTab::sentenceKey(int index) const
{
    if (index >= 0 && index < int(m_sentences.size()))
        if (const auto id = m_sentences[std::size_t(index)].sentenceId)
            return QString::number(*id);
    return QStringLiteral("i") + QString::number(index);
}

std::optional<QString> TextbookPracticeTab::recordingOf(int index) const
{
    const auto it = m_recordings.constFind(sentenceKey(index));
    return it == m_recordings.constEnd() ? std::nullopt : std::optional<QString>(*it);
}

std::optional<VoiceDto> TextbookPracticeTab::scoreOf(int index) const
{
    const auto it = m_scores.constFind(sentenceKey(index));
    return it == m_scores.constEnd() ? std::nullopt : std::optional<VoiceDto>(*it);
}

// Opens the card and plays its voice. While a take is pending the call does nothing, which also
// keeps the selection on the card being recorded. A sentence without a voice address is still
// opened, but the players are left as they are.
void TextbookPracticeTab::playStandard(int index)
{
    if (m_pending || index < 0 || index >= int(m_sentences.size()))
        return;
    m_selected = index;
    rebuild();
    scrollIntoView(index);
    const QString url = m_sentences[std::size_t(index)].voiceUsUrl.value_or(QString());
    if (url.isEmpty())
        return;
    m_own->stopPlay();
    // Playing is chained to the stop so that the previous sentence has ended before the new
    // address is loaded.
    m_standard->stopPlay().then(this, [this, url]() { return m_standard->playNetUrl(url); });
}

// One button both starts and stops a take. Only the open card has it, and playStandard() refuses
// to open another card while a take is pending, so the stopping tap comes from the card that is
// recording.
core::Future<void> TextbookPracticeTab::tapRecord(int index)
{
    if (index < 0 || index >= int(m_sentences.size()))
        return core::Future<void>::resolved();
    // A take is still starting: a second tap must not ask for permission or start the recorder
    // again.
    if (m_pending && !m_recordingIndex)
        return core::Future<void>::resolved();
    m_selected = index;
    // Set before the permission request, so that taps made while the request is open already see a
    // pending take.
    m_pending = true;
    rebuild();
    if (m_recordingIndex && *m_recordingIndex == index)
        return stopRecording(index, true, true);
    return core::PermissionManager::requestMicrophonePermission().then(this, [this, index](bool granted) -> core::Future<void> {
        if (!granted) {
            m_pending = false;
            rebuild();
            return core::Future<void>::resolved();
        }
        // Both players are told to stop before the recorder starts, so that playback does not run
        // into the take.
        m_standard->stopPlay();
        m_own->stopPlay();
        const auto *user = core::UserInfoController::to();
        // Without a user the learner is passed as an empty string; score() is the step that needs
        // an id and skips scoring without one.
        const QString learner = user && user->user() ? user->user()->domainId.value_or(QString()) : QString();
        const auto path = media::RecordingFiles::newTakePath(
            textbookRecordingFolder(), kTextbookRecordingKind, learner,
            QStringList{QString::number(m_config.unitId), sentenceKey(index)});
        // Shared by a missing path and a recorder that fails to start: it removes a partly written
        // file, frees the tab for the next take and tells the learner.
        auto failed = [this](const QString &file) {
            if (!file.isEmpty() && QFile::exists(file))
                QFile::remove(file);
            m_pending = false;
            rebuild();
            core::showToast(kRecordFailedText);
        };
        if (!path) {
            failed(QString());
            return core::Future<void>::resolved();
        }
        const QString file = *path;
        return m_recorder->start(file)
            .then(this,
                  [this, index]() {
                      // A pause while starting cancelled the take: the start ends here.
                      if (!m_pending)
                          return;
                      // From here recordState() reports recording, and the next tap on the button
                      // stops the take.
                      m_recordingIndex = index;
                      rebuild();
                      scrollIntoView(index);
                  })
            .recover(this, [failed, file](const core::Failure &) { failed(file); });
    });
}

// Ends a take, stores its path and sends it for scoring. A tap passes true for both flags, so the
// returned future covers scoring and the replay; pausePlayback() passes false for both, so the
// take is still stored and scored but nobody waits for it and it is not replayed.
core::Future<void> TextbookPracticeTab::stopRecording(int index, bool replay, bool waitForScore)
{
    QPointer<TextbookPracticeTab> self(this);
    const QString key = sentenceKey(index);
    const QString text = m_sentences[std::size_t(index)].displayEnglish();
    // Runs whether the stop succeeds or fails, since a pending flag left set would keep the play
    // buttons disabled.
    auto finish = [this]() {
        m_recordingIndex.reset();
        m_pending = false;
        rebuild();
    };
    return m_recorder->stop()
        .onFailed(this, [finish](const core::Failure &) { finish(); })
        .then(this, [this, self, index, replay, waitForScore, finish](const std::optional<QString> &path) -> core::Future<void> {
            // The state is cleared before scoring starts, so the card is usable again while the
            // request is still running.
            finish();
            // No path means there is no take to store or score; an earlier take of this sentence
            // stays as it was.
            if (!path || path->isEmpty())
                return core::Future<void>::resolved();
            m_recordings.insert(sentenceKey(index), *path);
            core::Future<void> scored = score(index, *path);
            if (!waitForScore)
                return core::Future<void>::resolved();
            return scored.then(this, [this, index, replay]() {
                // The setting is read when scoring is over, so a change made in the meantime
                // counts. playOwn() also checks for itself that no new take has begun.
                if (replay && m_config.autoReplay)
                    playOwn(index);
            });
        });
}

// Scores a take and stores the result under the sentence's key. Without a user id nothing is sent
// and the future is resolved at once; the take can still be played back.
core::Future<void> TextbookPracticeTab::score(int index, const QString &path)
{
    const auto *user = core::UserInfoController::to();
    const QString domainId = user && user->user() ? user->user()->domainId.value_or(QString()) : QString();
    if (domainId.isEmpty())
        return core::Future<void>::resolved();
    // The key is fixed before the request, so the result lands on its own sentence even if another
    // card is open by the time it arrives.
    const QString key = sentenceKey(index);
    const QString text = m_sentences[std::size_t(index)].displayEnglish();
    core::Future<VoiceDto> request = g_scorer ? g_scorer(path, text, domainId)
                                              : media::OtherHttp::instance().uploadStVoiceFile(path, text, domainId);
    return request
        .then(this,
              [this, key, index](const VoiceDto &result) {
                  // A failed scoring is no score: the take stays, and the scorer has said why.
                  if (result.isFailure())
                      return;
                  m_scores.insert(key, result);
                  rebuild();
                  scrollIntoView(index);
              })
        .recover(this, [](const core::Failure &) { core::showToast(kScoreFailedText); });
}

// Plays the learner's take from its file. The file is checked as well as the stored path, because
// it lies in a cache folder and may be gone while the path is still remembered.
void TextbookPracticeTab::playOwn(int index)
{
    if (m_pending)
        return;
    const auto path = recordingOf(index);
    if (!path || !QFile::exists(*path)) {
        core::showToast(kNoOwnRecordingText);
        return;
    }
    const QString file = *path;
    m_standard->stopPlay();
    m_own->stopPlay().then(this, [this, file]() { return m_own->playFilePath(file); });
}

// Drops the take together with its score: path, file and result all go, so the card returns to its
// unscored look and playOwn() reports that there is no recording.
void TextbookPracticeTab::deleteScore(int index)
{
    m_standard->stopPlay();
    m_own->stopPlay();
    const QString key = sentenceKey(index);
    // take() removes the entry and gives an empty string for a key that is not there, which the
    // check below turns into no file to delete.
    const QString path = m_recordings.take(key);
    if (!path.isEmpty() && QFile::exists(path))
        QFile::remove(path);
    m_scores.remove(key);
    rebuild();
}

// Pauses both players and ends whatever the recorder is doing. A running take is stopped and kept,
// a take that is still starting is cancelled, and in the idle state only the players are touched.
core::Future<void> TextbookPracticeTab::pausePlayback()
{
    core::Future<void> paused = core::whenAll({m_standard->pause(), m_own->pause()});
    if (m_recordingIndex) {
        stopRecording(*m_recordingIndex, false, false);
    } else if (m_pending) {
        // Cleared before the cancel, because the continuation of the recorder's start reads this
        // flag to see that the take is off.
        m_pending = false;
        rebuild();
        // A failed cancel is swallowed so that it does not turn the pause itself into a failure.
        return core::whenAll({paused, m_recorder->cancel().recover(this, [](const core::Failure &) {})});
    }
    return paused;
}

// Scrolls down just far enough to show the bottom of a card. A card whose bottom is already in
// view is left alone, even if its top is cut off.
void TextbookPracticeTab::scrollIntoView(int index)
{
    QPointer<TextbookPracticeTab> self(this);
    // Delayed by one pass through the event loop, since callers have just rebuilt the card and its
    // new geometry is not settled yet. The card is looked up inside the callback because a rebuild
    // in between may have replaced it.
    QTimer::singleShot(0, this, [this, index]() {
        QWidget *card = m_cards.value(index);
        if (!card || !m_scroll->isVisible())
            return;
        QScrollBar *bar = m_scroll->verticalScrollBar();
        const int cardBottom = card->geometry().bottom() + m_cardLayout->contentsMargins().bottom();
        // Card positions and the bar's value share the column's coordinates. With a value of 100
        // and a viewport of 600 the view ends at 700; a card ending at 900, margin included, gives
        // a target of 300, limited to the bar's maximum.
        const int visibleBottom = bar->value() + m_scroll->viewport()->height();
        if (cardBottom <= visibleBottom)
            return;
        const int target = std::min(bar->maximum(), cardBottom - m_scroll->viewport()->height());
        auto *animation = new QVariantAnimation(this);
        animation->setStartValue(bar->value());
        animation->setEndValue(target);
        animation->setDuration(280);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        connect(animation, &QVariantAnimation::valueChanged, bar, [bar](const QVariant &v) { bar->setValue(v.toInt()); });
        // Each scroll makes its own animation, which deletes itself when it ends.
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

// Brings the cards in line with the current state and keeps the scroll position. Every change to
// selection, players, recorder, scores or text scale has to be followed by a call to it.
void TextbookPracticeTab::rebuild()
{
    const int scroll = m_scroll->verticalScrollBar()->value();
    const int count = int(m_sentences.size());
    // True on the first call for a unit with sentences; afterwards the counts match and the other
    // branch compares looks. An empty unit goes straight to that branch and loops over nothing.
    if (m_cards.size() != count) {
        while (QLayoutItem *item = m_cardLayout->takeAt(0)) {
            if (QWidget *widget = item->widget()) {
                widget->hide();
                // The layout item and its widget are freed separately: takeAt() hands over the
                // item, and deleting it leaves the widget alive.
                widget->deleteLater();
            }
            delete item;
        }
        m_cards.clear();
        m_cardLooks.clear();
        for (int i = 0; i < count; ++i) {
            m_cards << buildCard(i);
            m_cardLooks << cardLook(i);
            m_cardLayout->addWidget(m_cards.last());
        }
        // Takes up the spare height below the last card, so a short list stays at the top with its
        // cards at their natural height.
        m_cardLayout->addStretch(1);
    } else {
        // A tap, a take or a player's state touches one or two cards: only those are built again.
        for (int i = 0; i < count; ++i) {
            const QString look = cardLook(i);
            if (look == m_cardLooks.at(i))
                continue;
            QWidget *old = m_cards.at(i);
            QWidget *card = buildCard(i);
            // replaceWidget() returns the old layout item, which belongs to the caller; the old
            // card itself is released below.
            delete m_cardLayout->replaceWidget(old, card);
            m_cards[i] = card;
            m_cardLooks[i] = look;
            // Later: the card may be reporting its own tap.
            old->hide();
            old->deleteLater();
        }
    }
    // The column takes its new height first, so that the scroll range fits before the old position
    // is set again. A position beyond the new range is clamped by the bar.
    m_column->adjustSize();
    m_scroll->verticalScrollBar()->setValue(scroll);
}

// A text that stands for everything changeable a card shows; rebuild() replaces a card when this
// text differs. Whatever new state buildCard() reads must be added here, or cards go stale. At
// scale 1 a closed card without a score gives "1|-", and with scores it continues like
// "1|-|85,90,88,92". The sentence is left out because the list is fixed after construction.
QString TextbookPracticeTab::cardLook(int index) const
{
    const bool selected = index == m_selected;
    QString look = QString::number(m_config.textScale) + (selected ? QStringLiteral("|s") : QStringLiteral("|-"));
    if (const auto result = scoreOf(index)) {
        look += QStringLiteral("|") + result->score + QLatin1Char(',') + result->pronAccuracy + QLatin1Char(',')
                + result->pronCompletion + QLatin1Char(',') + result->pronFluency;
        for (const auto &word : result->textScoreList)
            look += QLatin1Char(',') + word.words + QLatin1Char(':') + QString::number(int(word.wordsColorType));
    }
    // Only the open card shows the players and the recorder.
    if (selected)
        look += QStringLiteral("|%1%2%3%4").arg(int(m_standardPlaying)).arg(int(m_ownPlaying)).arg(int(recordState())).arg(int(m_pending));
    return look;
}

// Builds a card from the current state and keeps no link to it: later changes arrive by building a
// new card. A closed card ends after the sentence and badge; the open one adds the Chinese line,
// the metrics and the buttons.
QWidget *TextbookPracticeTab::buildCard(int index)
{
    const auto &sentence = m_sentences[std::size_t(index)];
    const bool selected = index == m_selected;
    const auto result = scoreOf(index);
    auto *card = new TapArea;
    card->setObjectName(QStringLiteral("practiceCard"));
    // A widget subclass paints its style sheet background only with this attribute. The selector
    // names the card, so the white background does not spread to the labels inside it.
    card->setAttribute(Qt::WA_StyledBackground, true);
    card->setStyleSheet(QStringLiteral("#practiceCard { background: white; border-radius: %1px; }").arg(px(d(10))));
    connect(card, &TapArea::clicked, this, [this, index]() { playStandard(index); });
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(px(d(14)), px(d(12)), px(d(14)), px(d(12)));
    column->setSpacing(px(d(8)));

    auto *top = new QHBoxLayout;
    top->setSpacing(px(d(8)));
    auto *text = new QLabel;
    text->setObjectName(QStringLiteral("practiceSentence"));
    text->setWordWrap(true);
    text->setFont(core::widgetFont(SizeExtension::fs(16) * m_config.textScale, QFont::Medium, true));
    // With word results the sentence is assembled from the scorer's words, each in its own colour.
    // Without them the plain sentence is shown, dark on the open card and grey on the others.
    if (result && !result->textScoreList.empty()) {
        QString html;
        // Words are escaped so that characters such as < or & appear as text in the rich text
        // label. Both values go into one arg() call, which fills them in a single pass, so a %
        // sequence inside a word is not replaced.
        for (const auto &word : result->textScoreList)
            html += QStringLiteral("<span style=\"color:%1\">%2</span> ")
                        .arg(core::widget_colors::scoreTextColour(wordColor(word.wordsColorType)).name(), word.words.toHtmlEscaped());
        text->setTextFormat(Qt::RichText);
        text->setText(QStringLiteral("<div style=\"line-height:140%\">") + html + QStringLiteral("</div>"));
    } else {
        text->setTextFormat(Qt::PlainText);
        text->setText(sentence.displayEnglish());
        text->setStyleSheet(QStringLiteral("color: %1;").arg((selected ? kDarkSentence : kLightSentence).name()));
    }
    top->addWidget(text, 1);
    if (result)
        top->addWidget(new ScoreBadge(result->score), 0, Qt::AlignTop);
    column->addLayout(top);

    if (!selected)
        return card;

    auto *chinese = new QLabel(sentence.displayChinese());
    chinese->setObjectName(QStringLiteral("practiceChinese"));
    chinese->setTextFormat(Qt::PlainText);
    chinese->setWordWrap(true);
    chinese->setFont(core::widgetFont(SizeExtension::fs(13) * m_config.textScale));
    chinese->setStyleSheet(QStringLiteral("color: %1;").arg(kChineseGrey.name()));
    column->addWidget(chinese);

    if (result) {
        auto *summary = new QHBoxLayout;
        const struct {
            QString label;
            QString value;
            QColor color;
            QString icon;
        } metrics[] = {
            {QStringLiteral("完整度"), result->pronCompletion, kCompletion, QStringLiteral("assets/svg/article/follow_completeness.svg")},
            {QStringLiteral("准确度"), result->pronAccuracy, kAccuracy, QStringLiteral("assets/svg/article/follow_accurate.svg")},
            {QStringLiteral("流利度"), result->pronFluency, kFluency, QStringLiteral("assets/svg/article/follow_fluency.svg")},
        };
        for (const auto &metric : metrics) {
            auto *cell = new QWidget;
            cell->setObjectName(QStringLiteral("scoreColumn"));
            auto *v = new QVBoxLayout(cell);
            v->setContentsMargins(0, 0, 0, 0);
            v->setSpacing(px(d(2)));
            const QString css = QStringLiteral("color: %1;").arg(metric.color.name());
            auto *value = new QLabel(metric.value + QStringLiteral("分"));
            value->setFont(core::widgetFont(d(15), QFont::Bold));
            value->setStyleSheet(css);
            v->addWidget(value, 0, Qt::AlignHCenter);
            auto *row = new QHBoxLayout;
            row->setSpacing(px(d(3)));
            auto *icon = new TabIcon(metric.icon, QStringLiteral("●"), d(12));
            icon->setGlyphColor(metric.color);
            row->addWidget(icon);
            auto *label = new QLabel(metric.label);
            label->setFont(core::widgetFont(d(12)));
            label->setStyleSheet(css);
            row->addWidget(label);
            v->addLayout(row);
            v->setAlignment(row, Qt::AlignHCenter);
            summary->addWidget(cell, 1);
        }
        column->addLayout(summary);
    }

    // Starting and recording share the stop picture and differ in their label. The two play
    // buttons are disabled while a take is pending.
    const RecordState state = recordState();
    const bool busy = state != RecordState::idle;
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cardButton(QStringLiteral("standardButton"),
                                  m_standardPlaying ? QStringLiteral("assets/svg/wordDetail/other/recording.gif")
                                                    : QStringLiteral("assets/svg/read/standardPronunciation.svg"),
                                  m_standardPlaying ? QStringLiteral("♫") : QStringLiteral("♪"), QStringLiteral("标准发音"),
                                  !m_pending, [this, index]() { playStandard(index); }));
    buttons->addStretch(1);
    const QString recordLabel = state == RecordState::starting    ? QStringLiteral("录音中")
                                : state == RecordState::recording ? QStringLiteral("点击停止")
                                                                  : QStringLiteral("点击录音");
    // Stays enabled in every state, since it is also the way to stop; tapRecord() ignores taps
    // while the take is still starting.
    buttons->addWidget(cardButton(QStringLiteral("recordButton"),
                                  busy ? QStringLiteral("assets/svg/read/stopRecord.svg")
                                       : QStringLiteral("assets/svg/read/recording.svg"),
                                  busy ? QStringLiteral("■") : QStringLiteral("●"), recordLabel, true,
                                  [this, index]() { tapRecord(index); }));
    buttons->addStretch(1);
    buttons->addWidget(cardButton(QStringLiteral("ownButton"),
                                  m_ownPlaying ? QStringLiteral("assets/svg/read/myRecording.svg")
                                               : QStringLiteral("assets/svg/read/myPronunciation.svg"),
                                  m_ownPlaying ? QStringLiteral("♫") : QStringLiteral("▷"), QStringLiteral("我的发音"),
                                  !m_pending, [this, index]() { playOwn(index); }));
    buttons->addStretch(1);
    column->addLayout(buttons);
    if (result) {
        // Only an open card with a score gets the corner. Its radius repeats the one in the card's
        // style sheet, so the two roundings must be changed together.
        auto *corner = new DeleteCorner(card, px(d(10)));
        connect(corner, &TapArea::clicked, this, [this, index]() { deleteScore(index); });
    }
    return card;
}

} // namespace textbook
