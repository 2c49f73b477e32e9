/*
 * Drives one chapter at a time through a shared player and turns the playback position into the
 * sentence, picture and subtitles that go with it. Start-up waits for the saved settings, gets the
 * book, picks a chapter and hands over to loadingDetailData, which playNewCatalogue also uses for
 * later changes. Each load carries a number drawn from m_generation, and asynchronous steps check
 * it with isCurrent, so a load overtaken by a newer one or by closing stops without touching
 * state. Once the audio is ready a position listener feeds onPosition, which updates the picture
 * and passes the position on. The menu methods apply a choice and save it.
 */
#include "BookReadPageController.h"

#include "common/audio/TimerSource.h"
#include "common/audio/TxVodPlayerGetController.h"
#include "common/repository/api/ReadApi.h"
#include "core/base/ControllerRegistry.h"
#include "core/utils/RandomUtils.h"
#include "core/utils/Toast.h"
#include "page/read/book/BookReadSettingController.h"

#include <QTimer>

#include <cmath>

namespace reader {

using core::Future;
using media::PlayMode;
using std::chrono::milliseconds;

namespace {

qint64 startOf(const SentenceDtoList &sentence) { return sentence.startMillisecond.value_or(0); }

// The fresh value of a setting when the record leaves it absent.
BookReadSetting currentSettings(const BookReadSettingController *settings)
{
    // Without a settings controller the fresh defaults stand in, so callers need no null check of
    // their own.
    return settings ? settings->readSetting() : BookReadSetting::fresh();
}

} // namespace

int findCurrentLyricIndex(const std::vector<SentenceDtoList> &sentences, qint64 positionMs)
{
    // Compared at microsecond resolution, as the player reports positions.
    const qint64 positionUs = positionMs * 1000;
    // With starts 0, 2000 and 5000, position 2000 fails for the first sentence because the next
    // one has begun, and gives index 1; 7000 gives index 2 because the last sentence has no upper
    // bound. When two neighbours share a start, the earlier one cannot match unless a position is
    // also held back by its successor, so the later one wins.
    for (size_t i = 0; i < sentences.size(); ++i) {
        const qint64 start = startOf(sentences[i]) * 1000;
        const bool last = i + 1 == sentences.size();
        if (positionUs >= start && (last || positionUs < startOf(sentences[i + 1]) * 1000))
            return int(i);
    }
    return -1;
}

int findCurrentMediaImage(const std::vector<MediaImage> &images, qint64 positionMs)
{
    if (images.empty())
        return -1;
    // Starts at the first image, so a position before every start still shows a picture.
    int chosen = 0;
    // The loop runs to the end and keeps the last match in list order, which relies on the images
    // being listed by start time. With starts 0, 10 and 20 seconds, position 15000 gives index 1.
    for (size_t i = 0; i < images.size(); ++i) {
        bool ok = false;
        const qint64 seconds = images[i].startSecond.value_or(QStringLiteral("0")).trimmed().toLongLong(&ok);
        // A start that does not parse as a whole number is passed over; an absent one was read as
        // 0 above.
        if (ok && seconds * 1000 <= positionMs)
            chosen = int(i);
    }
    return chosen;
}

QString formatDuration(qint64 ms)
{
    // Negative input counts as 0 and part seconds are cut off, so 59999 ms gives "00:59".
    const qint64 total = std::max<qint64>(0, ms) / 1000;
    // 3725000 ms is 3725 seconds: 1 hour, 62 % 60 = 2 minutes and 5 seconds, shown as "1:02:05".
    // Hours are not padded.
    const qint64 hours = total / 3600;
    const QString minutesSeconds = QStringLiteral("%1:%2")
                                       .arg((total / 60) % 60, 2, 10, QLatin1Char('0'))
                                       .arg(total % 60, 2, 10, QLatin1Char('0'));
    return hours > 0 ? QString::number(hours) + QLatin1Char(':') + minutesSeconds : minutesSeconds;
}

bool settingsDifferFromDefaults(double speed, int coverIndex, PlayMode mode, std::optional<int> fontSize)
{
    // Speed is a floating-point value, so it is compared with a small tolerance; an absent font
    // size counts as the default level 0.
    return std::abs(speed - 1.0) > 1e-9 || coverIndex != 0 || mode != PlayMode::SingleCycle || fontSize.value_or(0) != 0;
}

BookReadPageController::BookReadPageController(Params params, QObject *parent)
    : core::BaseController(parent), m_params(std::move(params))
{
    // The default picker can be replaced through setRandomPicker, which lets a test fix the
    // chapter that random mode chooses.
    m_randomPick = [](int bound) { return core::RandomUtils::instance().randomInt(bound); };
}

BookReadPageController::~BookReadPageController() = default;

media::TxVodPlayerGetController *BookReadPageController::player() const
{
    // Falls back to the shared player when none was set or the one set has been destroyed. The
    // result can still be null, so callers check it.
    return m_player ? m_player.data() : media::TxVodPlayerGetController::to();
}

BookReadSettingController *BookReadPageController::settings() const { return BookReadSettingController::to(); }

void BookReadPageController::toast(const QString &text) { core::showToast(text); }

void BookReadPageController::onInit()
{
    if (!m_player)
        m_player = media::TxVodPlayerGetController::to();
    if (auto *p = player()) {
        // Cleared before the watch is set up, so a request left from earlier is not taken for a
        // new one.
        p->reloadSignal = 0;
        p->reloadSignal.watch(this, [this] { onReloadSignal(); });
    }
    core::BaseController::onInit();
}

void BookReadPageController::onClose()
{
    // Makes every load still under way stale, so its remaining steps fail isCurrent.
    ++m_generation;
    if (auto *p = player()) {
        // From now on the player moves between chapters by itself; what plays keeps playing.
        p->reloadSignal = media::TxVodPlayerGetController::kNoReadPage;
        p->reloadSignal.notifier()->disconnect(this);
        if (m_positionListener >= 0)
            p->removePositionListener(m_positionListener);
    }
    // -1 means that no listener is registered; initAudioSources and this method both test for it
    // before removing one.
    m_positionListener = -1;
    // Pictures asked for ahead of a sentence are of no use once the page has gone.
    m_preload = {};
    cancelVideoControlTimer();
    core::BaseController::onClose();
}

void BookReadPageController::onReloadSignal()
{
    // Values of 0 or below are no request. The chapter to load comes from the player's
    // currentIndex, not from the signal's value.
    auto *p = player();
    if (!p || p->reloadSignal() <= 0)
        return;
    // playNewCatalogue pauses the player, so playback has to be started again after the load.
    playNewCatalogue(p->currentIndex()).then(this, [this]() { return player()->play(); });
}

Future<void> BookReadPageController::loadData()
{
    // A failed start-up or chapter load is retried from where it stopped.
    Future<void> work = m_started ? loadingDetailData(++m_generation) : initData();
    // Whatever went wrong, the page gets the one load-failed text instead of the original failure.
    return work.then(this, [this]() { showSuccess(); }).recover(this, [](const core::Failure &failure) {
        return Future<void>::failed(core::textFailure(kLoadFailed));
    });
}

Future<void> BookReadPageController::initData()
{
    auto *settingsController = settings();
    Future<void> ready = settingsController ? settingsController->ready() : Future<void>::resolved();
    return ready
        .then(this,
              [this]() -> Future<void> {
                  // Read only after ready() has resolved, so the saved values are used and not
                  // those from before the settings were loaded.
                  const BookReadSetting setting = currentSettings(settings());
                  if (auto *p = player()) {
                      p->playerKind = setting.playModel.value_or(0);
                      p->playMode = media::playModeFromKey(setting.playbackMode.value_or(QString()));
                  }
                  coverIndex = setting.coverIndex.value_or(0);
                  // A chapter detail handed in by the caller lets loadingDetailData skip its
                  // request.
                  m_chapterDetail = m_params.catalogueDetail;
                  if (m_params.bookDetail) {
                      m_bookDetail = m_params.bookDetail;
                      return Future<void>::resolved();
                  }
                  return net::ReadApi::instance().getBookDetailData(m_params.bookId).then(this, [this](const BookDetailData &book) {
                      m_bookDetail = book;
                  });
              })
        .then(this, [this]() -> Future<void> {
            // Set only once the book is there: a failure before this point runs initData again on
            // retry, a later one goes straight to loadingDetailData.
            m_started = true;
            // With no chapter asked for, the first one is taken and the owner is told its id. A
            // chapter count above 0 also means that the book and its list are present, which the
            // dereferences below need.
            if (!m_params.catalogueId && chapterCount() > 0) {
                m_currentCatalogueId = (*m_bookDetail->catalogueDtoList)[0].catalogueId;
                if (m_currentCatalogueId && m_params.onCatalogueChanged)
                    m_params.onCatalogueChanged(*m_currentCatalogueId, std::nullopt);
            }
            if (m_params.catalogueId)
                m_currentCatalogueId = m_params.catalogueId;
            emit chapterChanged();
            return loadingDetailData(++m_generation);
        });
}

Future<void> BookReadPageController::loadingDetailData(int generation)
{
    // Runs in two passes: without a detail it requests one, stores it and calls itself with the
    // same generation; the second pass finds the detail and sets up sentences, audio, speed and
    // pictures in that order.
    if (!m_chapterDetail) {
        // A book without chapters has nothing to load.
        if (!m_currentCatalogueId)
            return Future<void>::resolved();
        const qint64 catalogueId = *m_currentCatalogueId;
        return net::ReadApi::instance()
            .getCatalogueDetailData(m_params.bookId, catalogueId)
            .then(this, [this, generation, catalogueId](const CatalogueDetailData &detail) -> Future<void> {
                // Only the chapter requested last is shown.
                if (!isCurrent(generation))
                    return Future<void>::resolved();
                // Kept in the member, so if the audio fails to load, a retry starts from the
                // detail and does not request it again.
                m_chapterDetail = detail;
                if (m_params.onCatalogueChanged)
                    m_params.onCatalogueChanged(catalogueId, detail);
                emit chapterChanged();
                return loadingDetailData(generation);
            });
    }
    // The sentences are put in place before the audio, so the first position the listener reports
    // is matched against the new chapter.
    applyChapterDetail(*m_chapterDetail);
    return initAudioSources(generation)
        .then(this,
              [this, generation]() -> Future<void> {
                  if (!isCurrent(generation) || !player())
                      return Future<void>::resolved();
                  // Applied after the audio is set up, so each chapter loaded gets the saved
                  // speed, or 1.0 when none is saved.
                  return player()->setSpeed(currentSettings(settings()).speed.value_or(1.0));
              })
        .then(this, [this, generation]() {
            // Checked again because playNewCatalogue may have reset m_chapterDetail in the
            // meantime, and the next step dereferences it.
            if (!isCurrent(generation))
                return;
            m_mediaImages = MediaImage::fromJsonList(m_chapterDetail->mediaImage.value_or(QStringLiteral("[]")));
            currentMediaImageIndex = 0;
            // An empty "mediaImage" text clears the picture; an absent one keeps it.
            if (!m_mediaImages.empty())
                currentPictureUrl = m_mediaImages.front().url.value_or(QString());
            emit chapterChanged();
        });
}

void BookReadPageController::applyChapterDetail(const CatalogueDetailData &detail)
{
    // A chapter without sentences shows none, rather than the previous chapter's.
    m_sentences = detail.sentenceDtoList.value_or(std::vector<SentenceDtoList>());
    // Forgets the last preloaded sentence, since an index belongs to one chapter: leaving at
    // sentence 3 and entering the next chapter at sentence 3 must still preload.
    m_preloadedSentence = -1;
    emit chapterChanged();
}

Future<void> BookReadPageController::initAudioSources(int generation)
{
    auto *p = player();
    if (!p || !m_chapterDetail)
        return Future<void>::resolved();
    const QString mediaUrl = m_chapterDetail->mediaUrl.value_or(QString());
    Future<void> loading;
    // An empty url never counts as the same chapter, even if the player has none loaded either.
    if (!mediaUrl.isEmpty() && p->url() == mediaUrl) {
        // The chapter that plays (or waits) already: keep its position, publish it again. One
        // that played to its end and is asked for again starts over.
        const bool ended = p->duration().count() > 0 && p->position() >= p->duration();
        if (p->state() == media::MediaPlayerState::playing)
            loading = Future<void>::resolved();
        else
            loading = p->seekTo(ended ? milliseconds(0) : p->position());
    } else {
        // Copies, because the members can change to another chapter while the seek and the stop
        // are still running.
        const CatalogueDetailData chapter = *m_chapterDetail;
        const auto book = m_bookDetail;
        const auto catalogueId = m_currentCatalogueId;
        const qint64 bookId = m_params.bookId;
        QPointer<media::TxVodPlayerGetController> guard = p;
        // The old audio is rewound and stopped before its information is removed and the new
        // chapter is set up; each step waits for the one before.
        loading = p->seekTo(milliseconds(0))
                      .then(this, [guard]() { return guard ? guard->stop() : Future<void>::resolved(); })
                      .then(this, [this, guard, generation, chapter, book, catalogueId, bookId]() -> Future<void> {
                          // Checked before removeInfo, so an overtaken load does not wipe what a
                          // newer one has put into the player.
                          if (!guard || !isCurrent(generation))
                              return Future<void>::resolved();
                          guard->removeInfo();
                          return guard->initPlayer(chapter.mediaUrl.value_or(QString()),
                                                   chapter.catalogueName.value_or(QString()),
                                                   int(chapter.mediaType.value_or(0)), catalogueId, bookId, book,
                                                   chapter);
                      });
    }
    return loading.then(this, [this, generation]() {
        if (!isCurrent(generation))
            return;
        auto *p = player();
        // The previous chapter's listener goes first, so that one position event leads to one
        // onPosition call.
        if (m_positionListener >= 0)
            p->removePositionListener(m_positionListener);
        m_positionListener = p->addPositionListener(this, [this](milliseconds position) { onPosition(position.count()); });
        // The listener hears the latest position at once.
    });
}

void BookReadPageController::onPosition(qint64 positionMs)
{
    // Remembered even during a chapter change; the subtitle methods read it, and its initial -1
    // keeps them empty until a first position arrives.
    m_lastPositionMs = positionMs;
    // Positions during a chapter change belong to no chapter.
    if (m_chapterDetail)
        updatePicture(positionMs);
    emit positionChanged(positionMs);
}

void BookReadPageController::updatePicture(qint64 positionMs)
{
    // The choice is worked out in a local and published once at the end, so a media image that a
    // sentence's own picture overrides does not show in between. The media image is chosen first
    // and the sentence's picture, if it has one, wins.
    QString url = currentPictureUrl();
    const int image = findCurrentMediaImage(m_mediaImages, positionMs);
    if (image >= 0) {
        const QString imageUrl = m_mediaImages[size_t(image)].url.value_or(QString());
        if (imageUrl != url) {
            url = imageUrl;
            currentMediaImageIndex = image;
        }
    }
    // A sentence with a picture shows its own; one without leaves the picture as it is.
    const int sentence = findCurrentLyricIndex(m_sentences, positionMs);
    if (sentence >= 0) {
        const QString imgUrl = m_sentences[size_t(sentence)].imgUrl.value_or(QString());
        if (!imgUrl.isEmpty()) {
            url = imgUrl;
            // Positions arrive many times a second: the pictures ahead are asked for once
            // each time playback enters a sentence, not on every position.
            if (sentence != m_preloadedSentence)
                preloadImages(sentence);
        }
    }
    currentPictureUrl = url;
}

void BookReadPageController::preloadImages(int sentenceIndex)
{
    // Marked before the check for a preloader, so updatePicture calls this once per sentence
    // entered even when none is set.
    m_preloadedSentence = sentenceIndex;
    if (!m_preload)
        return;
    media::TimerSource &timers = m_timers ? *m_timers : media::TimerSource::system();
    // Covers the current sentence and the two after it, stopping at the end of the list; sentences
    // without a picture are skipped but still use up a place.
    for (int k = 0; k < 3; ++k) {
        const size_t i = size_t(sentenceIndex + k);
        if (i >= m_sentences.size())
            break;
        const QString url = m_sentences[i].imgUrl.value_or(QString());
        if (url.isEmpty())
            continue;
        // All pictures found are asked for at once; the second and third are asked for again 500
        // ms and 1000 ms later.
        m_preload(url);
        if (k > 0)
            timers.singleShot(this, kPreloadStep * k, [this, url] {
                // onClose empties the preloader, so a step still waiting at that time must test it
                // again.
                if (m_preload)
                    m_preload(url);
            });
    }
}

bool BookReadPageController::isVideoChapter() const { return chapterMediaType() == 2; }

int BookReadPageController::chapterMediaType() const
{
    // 0 when no chapter is loaded, which isVideoChapter treats as not video because it looks for
    // 2.
    return m_chapterDetail ? int(m_chapterDetail->mediaType.value_or(0)) : 0;
}

QString BookReadPageController::chapterTitle() const
{
    return m_chapterDetail ? m_chapterDetail->catalogueName.value_or(QString()) : QString();
}

int BookReadPageController::chapterCount() const
{
    // 0 when the book or its chapter list is absent. Other methods rely on this as their check
    // before dereferencing either.
    return m_bookDetail && m_bookDetail->catalogueDtoList ? int(m_bookDetail->catalogueDtoList->size()) : 0;
}

QString BookReadPageController::pictureCounterText() const
{
    const int total = m_mediaImages.empty() ? 1 : int(m_mediaImages.size());
    // The index counts from 0 and the display from 1, so index 2 of 5 images reads "3/5".
    return QString::number(currentMediaImageIndex() + 1) + QLatin1Char('/') + QString::number(total);
}

int BookReadPageController::currentSentenceIndex() const
{
    // Asks the player directly, unlike the subtitles, which use the last position reported to
    // onPosition.
    const auto *p = player();
    return findCurrentLyricIndex(m_sentences, p ? p->position().count() : 0);
}

QString BookReadPageController::subtitleEnglish() const
{
    const BookReadSetting s = currentSettings(settings());
    const int language = s.languageIndex.value_or(1);
    // Language 0 shows both lines, 1 Chinese only and 2 English only. An absent choice counts as
    // 1, so this line is then empty.
    if (s.isSwitch != true || m_lastPositionMs < 0 || (language != 0 && language != 2))
        return {};
    const int i = findCurrentLyricIndex(m_sentences, m_lastPositionMs);
    return i < 0 ? QString() : m_sentences[size_t(i)].sentenceEn.value_or(QString());
}

QString BookReadPageController::subtitleChinese() const
{
    const BookReadSetting s = currentSettings(settings());
    const int language = s.languageIndex.value_or(1);
    // The counterpart of subtitleEnglish: accepts 0 and 1, so an absent choice shows Chinese.
    if (s.isSwitch != true || m_lastPositionMs < 0 || (language != 0 && language != 1))
        return {};
    const int i = findCurrentLyricIndex(m_sentences, m_lastPositionMs);
    return i < 0 ? QString() : m_sentences[size_t(i)].sentenceCn.value_or(QString());
}

Future<void> BookReadPageController::playNewCatalogue(int index)
{
    // An index out of range is dropped before any state changes, so the current chapter goes on
    // undisturbed.
    if (index < 0 || index >= chapterCount())
        return Future<void>::resolved();
    // Taken before anything else changes, so continuations of the previous load are already stale.
    const int generation = ++m_generation;
    const auto id = (*m_bookDetail->catalogueDtoList)[size_t(index)].catalogueId;
    m_currentCatalogueId = id;
    if (auto *p = player()) {
        p->currentIndex = index;
        p->pause();
    }
    // The owner hears the new id now without a detail, and again from loadingDetailData once the
    // detail has arrived.
    if (id && m_params.onCatalogueChanged)
        m_params.onCatalogueChanged(*id, std::nullopt);
    // Without a detail loadingDetailData has to request one, and onPosition leaves the picture
    // alone until it comes.
    m_chapterDetail.reset();
    emit chapterChanged();
    // This path does not go through loadData, so it shows the error itself, and only if no newer
    // change has replaced it. The chapter id stays set, so a retry loads this chapter.
    return loadingDetailData(generation).onFailed(this, [this, generation](const core::Failure &) {
        if (isCurrent(generation))
            showError(kLoadFailed);
    });
}

bool BookReadPageController::previousChapter()
{
    const int count = chapterCount();
    auto *p = player();
    if (count == 0 || !p)
        return false;
    // Sent before the position in the book is checked, so it goes out even when only the toast
    // follows.
    emit lyricResetRequested();
    if (p->playMode() == PlayMode::Random) {
        // The draw covers the whole book and does not exclude the current chapter. True means that
        // a change was started, not that it has finished loading.
        playNewCatalogue(m_randomPick(count));
        return true;
    }
    if (p->currentIndex() > 0) {
        playNewCatalogue(p->currentIndex() - 1);
        return true;
    }
    toast(kFirstChapterToast);
    return false;
}

bool BookReadPageController::nextChapter()
{
    const int count = chapterCount();
    auto *p = player();
    if (count == 0 || !p)
        return false;
    emit lyricResetRequested();
    if (p->playMode() == PlayMode::Random) {
        playNewCatalogue(m_randomPick(count));
        return true;
    }
    // With 5 chapters the last index is 4, and 4 < 4 fails, so the last chapter gives the toast
    // and does not wrap round.
    if (p->currentIndex() < count - 1) {
        playNewCatalogue(p->currentIndex() + 1);
        return true;
    }
    toast(kLastChapterToast);
    return false;
}

Future<void> BookReadPageController::onSentenceTap(qint64 startMs)
{
    auto *p = player();
    if (!p)
        return Future<void>::resolved();
    QPointer<media::TxVodPlayerGetController> guard = p;
    // A sentence starting at 2000 ms is sought at 2010, just inside its range, so
    // findCurrentLyricIndex gives that sentence and not the one before.
    return p->seekTo(milliseconds(startMs + kSentenceTapLeadMs)).then(this, [guard]() -> Future<void> {
        if (!guard || guard->state() == media::MediaPlayerState::playing)
            return Future<void>::resolved();
        return guard->play();
    });
}

Future<void> BookReadPageController::playPressed()
{
    auto *p = player();
    if (!p)
        return Future<void>::resolved();
    // The overlay is hidden only once play has completed; if it fails, the controls stay.
    return p->play().then(this, [this]() { videoControlsVisible = false; });
}

Future<void> BookReadPageController::pausePressed()
{
    auto *p = player();
    return p ? p->pause() : Future<void>::resolved();
}

void BookReadPageController::seekDragStarted()
{
    // Stops the countdown so the controls do not vanish under the finger during a drag.
    cancelVideoControlTimer();
    if (auto *p = player())
        p->pause();
}

Future<void> BookReadPageController::seekDragEnded(qint64 positionMs)
{
    auto *p = player();
    if (!p)
        return Future<void>::resolved();
    QPointer<media::TxVodPlayerGetController> guard = p;
    return p->seekTo(milliseconds(positionMs)).then(this, [this, guard]() -> Future<void> {
        // Restarts the countdown that seekDragStarted cancelled, if the controls are still shown
        // on a video chapter.
        if (isVideoChapter() && videoControlsVisible())
            resetVideoControlTimer();
        // Playback starts after a drag even if the chapter was paused before it.
        return guard ? guard->play() : Future<void>::resolved();
    });
}

void BookReadPageController::chooseSpeed(double speed)
{
    // The player takes the speed at once; the saved value is what loadingDetailData applies to
    // chapters loaded later.
    if (auto *p = player())
        p->setSpeed(speed);
    if (auto *s = settings()) {
        // The change carries just the field set here; the other choose methods do the same with
        // theirs.
        ReadSettingChange change;
        change.speed = speed;
        s->saveReadSetting(change);
    }
}

void BookReadPageController::chooseCover(int cover)
{
    coverIndex = cover;
    if (auto *s = settings()) {
        ReadSettingChange change;
        change.coverIndex = cover;
        s->saveReadSetting(change);
    }
}

void BookReadPageController::choosePlayMode(PlayMode mode)
{
    if (auto *p = player())
        p->playMode = mode;
    if (auto *s = settings()) {
        ReadSettingChange change;
        // Saved as a text key, which initData turns back into a mode with playModeFromKey.
        change.playbackMode = media::playModeKey(mode);
        s->saveReadSetting(change);
    }
}

void BookReadPageController::chooseFontSize(int level)
{
    // The player has no part in this, so the level is only saved, and settingsHighlighted reads it
    // back from the settings.
    if (auto *s = settings()) {
        ReadSettingChange change;
        change.fontSize = level;
        s->saveReadSetting(change);
    }
}

bool BookReadPageController::settingsHighlighted() const
{
    const auto *p = player();
    // Without a player the defaults stand in for speed and mode, so they do not count as changed.
    return settingsDifferFromDefaults(p ? p->speed() : 1.0, coverIndex(), p ? p->playMode() : PlayMode::SingleCycle,
                                      currentSettings(settings()).fontSize);
}

Future<void> BookReadPageController::openPractice(PracticeOpener open)
{
    auto *p = player();
    if (!m_chapterDetail || m_sentences.empty() || !p) {
        toast(kNoDataToast);
        return Future<void>::resolved();
    }
    // Speed and position are taken before the pause and the switch to 1.0, since the practice page
    // may change both.
    const double speed = p->speed();
    const milliseconds position = p->position();
    // Can be -1 when playback has not reached the first sentence; it is passed on as it is, so the
    // opener has to handle it.
    const int start = findCurrentLyricIndex(m_sentences, position.count());
    QPointer<media::TxVodPlayerGetController> guard = p;
    // Each step waits for the one before, including the future that open returns. A chapter at
    // speed 1.2 and 45000 ms is paused, set to 1.0 for practice, then paused again, set to 1.2 and
    // sought to 45000. It is left paused.
    return p->pause()
        .then(this, [guard]() { return guard ? guard->setSpeed(1.0) : Future<void>::resolved(); })
        .then(this, [open, start]() { return open(start); })
        // The practice page may still be playing a stretch while it closes: stop it before
        // the chapter gets its own speed and position back.
        .then(this, [guard]() { return guard ? guard->pause() : Future<void>::resolved(); })
        .then(this, [guard, speed]() { return guard ? guard->setSpeed(speed) : Future<void>::resolved(); })
        .then(this, [guard, position]() { return guard ? guard->seekTo(position) : Future<void>::resolved(); });
}

void BookReadPageController::closePictures()
{
    // Nothing sets this back, so the pictures stay closed across chapter changes for as long as
    // this controller lives.
    m_showPictures = false;
    emit chapterChanged();
}

void BookReadPageController::toggleVideoControls()
{
    videoControlsVisible = !videoControlsVisible();
    // Only showing the controls starts a countdown; hiding them needs none.
    if (videoControlsVisible())
        resetVideoControlTimer();
}

void BookReadPageController::resetVideoControlTimer()
{
    // One countdown at a time: controls shown at 0 s and reset at 1.5 s hide at 3.5 s, not at 2 s.
    cancelVideoControlTimer();
    // Each countdown gets its own context object, so it can be dropped without affecting other
    // timers that use the controller as context.
    m_controlsTimer = new QObject(this);
    media::TimerSource &timers = m_timers ? *m_timers : media::TimerSource::system();
    timers.singleShot(m_controlsTimer, kVideoControlsDelay, [this] { videoControlsVisible = false; });
}

void BookReadPageController::cancelVideoControlTimer()
{
    if (m_controlsTimer)
        m_controlsTimer->deleteLater();
    // Cleared at once, because deleteLater keeps the object alive until the event loop runs and
    // the pointer would still refer to it.
    m_controlsTimer = nullptr;
}

} // namespace reader
