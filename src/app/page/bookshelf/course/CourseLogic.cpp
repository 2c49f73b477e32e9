/*
 * Loads a course, chooses the kind and video to open, and has full-featured players made and
 * released one after another. onInit runs load: the detail fills the kind list, the stored source
 * sets the player type, the first video is requested, and then the last visit is looked up, which
 * may replace that choice. Requests to play meet in changeVideoPlayer, which notes the wanted url
 * and type; runSwitches serves the note until none is left. Loading and switching test
 * m_closedFlag after waiting, so late answers change nothing. The phonics logic also lists kinds
 * through its tab controller.
 */
#include "page/bookshelf/course/CourseLogic.h"

#include "common/audio/VideoPlayerController.h"
#include "common/local/LocalStorage.h"
#include "common/repository/api/BookshelfApi.h"
#include "common/service/VideoProgressService.h"
#include "core/utils/Clock.h"
#include "core/utils/LogUtils.h"

#include <QCoreApplication>
#include <QTimer>

namespace bookshelf {

VideoPlayerType playerTypeOf(const QString &source)
{
    return source == kSource1 ? VideoPlayerType::tencent : VideoPlayerType::chewie;
}

namespace {

// The controls are deleted before the video they lie over is disposed, so they never work on a
// disposed one; the video object itself is left to the event loop. Each pointer is tested because
// its object may already be gone.
void releasePlayer(const CourseFullPlayer &player)
{
    if (player.video)
        (void)player.video->pause();
    if (player.controls)
        delete player.controls.data();
    if (player.video) {
        player.video->dispose();
        player.video->deleteLater();
    }
}

} // namespace

// ---- tabs ----

CourseTabController::CourseTabController(int length, int initialIndex, QObject *parent)
    : QObject(parent), m_length(length), m_index(initialIndex)
{
}

void CourseTabController::jumpTo(int index)
{
    if (index < 0 || index >= m_length)
        return;
    // Taking a new number here, even when the index stays, cancels an animation under way: with
    // index 0, animateTo(2) and then jumpTo(0) leave the tab at 0, and the timer finds its number
    // outdated.
    ++m_animation;
    m_changing = false;
    if (index == m_index)
        return;
    m_index = index;
    emit changed();
}

// Signals twice: at once with the old index and indexIsChanging() true, then after kAnimationMs
// with the new index and false. Listeners that act on the index must pass over the first signal,
// as onTabChanged does.
void CourseTabController::animateTo(int index)
{
    if (index < 0 || index >= m_length || index == m_index)
        return;
    const quint64 animation = ++m_animation;
    m_changing = true;
    emit changed();
    QTimer::singleShot(kAnimationMs, this, [this, animation, index] {
        if (animation != m_animation)
            return;
        m_changing = false;
        m_index = index;
        emit changed();
    });
}

// ---- shared logic ----

CourseLogicBase::CourseLogicBase(qint64 courseId, QString tagPrefix, CoursePlayerMaker maker, QObject *parent)
    : core::Controller(parent), m_courseId(courseId), m_tagPrefix(std::move(tagPrefix)), m_maker(std::move(maker))
{
}

qint64 CourseLogicBase::nowMs() { return core::Clock::current().now().toMSecsSinceEpoch(); }

void CourseLogicBase::onInit() { (void)load(); }

void CourseLogicBase::onClose()
{
    m_closedFlag = true;
    _disposeChewiePlayer();
}

QString CourseLogicBase::pageTitle() const
{
    return m_courseDetail ? m_courseDetail->title.value_or(QString()) : QString();
}

QString CourseLogicBase::pageSubtitle() const
{
    return m_courseDetail ? m_courseDetail->subtitle.value_or(QString()) : QString();
}

std::vector<VideoList> CourseLogicBase::videosOfKind(qint64 kindId) const
{
    if (!m_courseDetail || !m_courseDetail->dataInfo || !m_courseDetail->dataInfo->courseList)
        return {};
    for (const auto &course : *m_courseDetail->dataInfo->courseList)
        if (course.kindId.value_or(0) == kindId)
            return course.videoList.value_or(std::vector<VideoList>{});
    return {};
}

int CourseLogicBase::positionOfKind(qint64 kindId) const
{
    for (std::size_t i = 0; i < m_kindList.size(); ++i)
        if (m_kindList[i].kindId.value_or(0) == kindId)
            return int(i);
    return -1;
}

// Needs detail.dataInfo to be set, which load tests before calling.
void CourseLogicBase::setDetail(const VideoCourseDetail &detail)
{
    m_courseDetail = detail;
    m_kindList = detail.dataInfo->kindList.value_or(std::vector<KindList>{});
    emit dataChanged();
}

core::Future<void> CourseLogicBase::load()
{
    beforeLoad();
    return net::BookshelfApi::instance()
        .getVideoCourseDetail(m_courseId)
        .then(this,
              [this](const VideoCourseDetail &detail) -> core::Future<void> {
                  if (m_closedFlag || !detail.dataInfo)
                      return core::Future<void>::resolved();
                  (void)media::VideoProgressService::saveLastDataId(m_courseId);
                  setDetail(detail);
                  // Phonics stops here without kinds, so no tab controller is made and nothing is
                  // played; grammar goes on with kind 0.
                  if (m_kindList.empty() && stopsWithoutKinds())
                      return core::Future<void>::resolved();
                  return core::LocalStorage::get(kSelectedSourceKey).then(this, [this](const QString &stored) {
                      if (m_closedFlag)
                          return;
                      // playerTypeOf gives chewie for an empty text, so a missing choice is turned
                      // into kSource1 first.
                      m_selectedSource = stored.isEmpty() ? kSource1 : stored;
                      m_playerType = playerTypeOf(m_selectedSource);
                      // Must come before moveTabsTo, which does nothing until the phonics tab
                      // controller exists.
                      kindsReady();
                      qint64 start = 0;
                      // Kind 0 is preferred when it is listed, else the first kind: ids 7, 0 start
                      // at 0 with tab 1, ids 7, 9 start at 7 with tab 0.
                      if (positionOfKind(0) < 0 && !m_kindList.empty())
                          start = m_kindList.front().kindId.value_or(0);
                      if (!m_kindList.empty())
                          moveTabsTo(positionOfKind(start));
                      // Set here even after the tabs moved, because jumpTo sends no signal when
                      // the tab already stands at that position.
                      selectedKindId = start;
                      _loadVideoList(start);
                      _selectTargetVideo();
                      (void)_loadProgressAndLastVisited();
                  });
              })
        .onFailed(this, [](const core::Failure &failure) {
            core::printLog(core::Failure::of(QStringLiteral("初始化失败: ") + failure.message, failure.code));
        });
}

void CourseLogicBase::_loadVideoList(qint64 kindId)
{
    m_videoList = videosOfKind(kindId);
    emit dataChanged();
}

void CourseLogicBase::_selectTargetVideo()
{
    if (m_videoList.empty())
        return;
    const VideoList &first = m_videoList.front();
    selectedVideoIndex = 0;
    selectedVideoId = first.videoId.value_or(0);
    playingKindId = selectedKindId();
    currentVideoUrl = first.videoUrl.value_or(QString());
    // The time in the tag makes the choice a new play request for the page, which keeps its simple
    // player view while the tag is unchanged. The url is set before the tag because the page reads
    // it when the tag changes.
    playerTag = m_tagPrefix + QString::number(m_courseId) + QStringLiteral("_init_") + QString::number(nowMs());
    (void)changeVideoPlayer(currentVideoUrl());
}

core::Future<void> CourseLogicBase::_loadProgressAndLastVisited()
{
    return media::VideoProgressService::getLastVisited(m_courseId)
        .then(this, [this](const std::optional<media::LastVisited> &record) {
            if (m_closedFlag || !record)
                return;
            const int position = positionOfKind(record->kindId);
            if (position < 0 || record->kindId == selectedKindId())
                return;
            moveTabsTo(position);
            selectedKindId = record->kindId;
            _loadVideoList(record->kindId);
            if (m_videoList.empty())
                return;
            // A recorded video that is not in the list falls back to the first: with ids 11, 12,
            // 13 a record of 12 gives index 1, one of 99 gives 0.
            int index = 0;
            for (std::size_t i = 0; i < m_videoList.size(); ++i)
                if (m_videoList[i].videoId.value_or(0) == record->videoId) {
                    index = int(i);
                    break;
                }
            const VideoList &video = m_videoList[std::size_t(index)];
            selectedVideoIndex = index;
            selectedVideoId = video.videoId.value_or(0);
            playingKindId = selectedKindId();
            currentVideoUrl = video.videoUrl.value_or(QString());
            playerTag =
                m_tagPrefix + QString::number(m_courseId) + QStringLiteral("_resume_") + QString::number(nowMs());
            (void)changeVideoPlayer(currentVideoUrl());
        })
        .onFailed(this, [](const core::Failure &failure) { core::printLog(failure); });
}

void CourseLogicBase::selectVideo(int index)
{
    if (index < 0 || index >= int(m_videoList.size()))
        return;
    const VideoList video = m_videoList[std::size_t(index)];
    selectedVideoIndex = index;
    selectedVideoId = video.videoId.value_or(0);
    // Kept apart from selectedKindId, which may move to another kind while this video plays on;
    // the pages mark a video only when the two agree.
    playingKindId = selectedKindId();
    currentVideoUrl = video.videoUrl.value_or(QString());
    playerTag = m_tagPrefix + QString::number(m_courseId) + QStringLiteral("_") + QString::number(nowMs());
    (void)changeVideoPlayer(video.videoUrl.value_or(QString()));
    (void)media::VideoProgressService::saveLastVisited(m_courseId, selectedKindId(), video.videoId.value_or(0));
}

// "1.5X" gives 1.5, while "", "X" or "0X" leave the speed alone. A full-featured player is told
// directly; the simple view gets the value when update() makes the page refresh its video area.
core::Future<void> CourseLogicBase::setSpeed(const QString &text)
{
    QString number = text;
    number.remove(QLatin1Char('X'));
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || value <= 0)
        return core::Future<void>::resolved();
    speed = value;
    auto applied = core::Future<void>::resolved();
    if (m_playerType == VideoPlayerType::chewie && m_fullPlayer && m_fullPlayer->setSpeed)
        applied = m_fullPlayer->setSpeed(value);
    return applied.then(this, [this] { update(); });
}

core::Future<void> CourseLogicBase::updateSource(const QString &source)
{
    m_selectedSource = source;
    // Changed before the choice is stored, so a player still being made for the other source is
    // recognised as overtaken when it arrives.
    m_playerType = playerTypeOf(source);
    return core::LocalStorage::save(kSelectedSourceKey, source).then(this, [this]() -> core::Future<void> {
        auto switched = currentVideoUrl().isEmpty() ? core::Future<void>::resolved() : changeVideoPlayer(currentVideoUrl());
        return switched.then(this, [this] { update(); });
    });
}

core::Future<void> CourseLogicBase::changeVideoPlayer(const QString &url)
{
    if (m_closedFlag)
        return core::Future<void>::resolved();
    const QString key =
        (m_playerType == VideoPlayerType::tencent ? QStringLiteral("tencent") : QStringLiteral("chewie")) + u'|' + url;
    const qint64 now = nowMs();
    // Measured from the last accepted request: after one at 1000 ms a repeat at 1499 is dropped
    // and one at 1500 is served, since dropped ones do not move the time.
    if (m_lastRequestKey && *m_lastRequestKey == key && now - m_lastRequestTime < kRepeatWindowMs)
        return core::Future<void>::resolved();
    m_lastRequestKey = key;
    m_lastRequestTime = now;
    m_pendingUrl = url;
    m_pendingType = m_playerType;
    // The run under way takes the pending request itself when serveOne is done.
    if (m_switching)
        return core::Future<void>::resolved();
    m_switching = true;
    return runSwitches();
}

core::Future<void> CourseLogicBase::runSwitches()
{
    if (m_closedFlag || !m_pendingUrl || !m_pendingType) {
        m_pendingUrl.reset();
        m_pendingType.reset();
        m_switching = false;
        return core::Future<void>::resolved();
    }
    const QString url = *m_pendingUrl;
    const VideoPlayerType type = *m_pendingType;
    // Emptied before serving, so whatever is pending afterwards came in meanwhile and makes the
    // present request overtaken.
    m_pendingUrl.reset();
    m_pendingType.reset();
    // A failure must clear m_switching too, or later requests would wait for a run that has ended.
    return serveOne(url, type)
        .then(this, [this] { return runSwitches(); })
        .onFailed(this, [this](const core::Failure &) { m_switching = false; });
}

core::Future<void> CourseLogicBase::serveOne(QString url, VideoPlayerType type)
{
    auto finish = [this, url, type] {
        if (m_closedFlag || m_playerType != type || m_pendingUrl)
            return;
        currentVideoUrl = url;
        update();
    };
    // The old player goes before the new one is asked for, so the two never play together.
    _disposeChewiePlayer();
    if (type == VideoPlayerType::tencent || !m_maker) {
        finish();
        return core::Future<void>::resolved();
    }
    // The answer is taken even when this logic has gone meanwhile, so a late player is released.
    QPointer<CourseLogicBase> self(this);
    return m_maker(url, this).then(QCoreApplication::instance(), [self, this, url, finish](const std::optional<CourseFullPlayer> &made) -> core::Future<void> {
        if (!self) {
            if (made)
                releasePlayer(*made);
            return core::Future<void>::resolved();
        }
        if (made) {
            // Made for a request that has been overtaken (or after the page went): never shown.
            if (m_closedFlag || m_playerType != VideoPlayerType::chewie || m_pendingUrl) {
                releasePlayer(*made);
                return core::Future<void>::resolved();
            }
            m_fullPlayer = made;
            // Gives the new player the speed now chosen, even if it was changed while the player
            // was being made.
            auto sped = made->setSpeed ? made->setSpeed(speed()) : core::Future<void>::resolved();
            return sped.then(this, finish);
        }
        if (m_closedFlag)
            return core::Future<void>::resolved();
        // The full-featured player cannot play this video: the simple player view plays it,
        // for this visit only (the stored choice stays).
        m_playerType = VideoPlayerType::tencent;
        m_selectedSource = kSource1;
        // A newer url is kept; otherwise the same one is queued again, and the next round of
        // runSwitches serves it with the simple view.
        if (!m_pendingUrl)
            m_pendingUrl = url;
        m_pendingType = VideoPlayerType::tencent;
        return core::Future<void>::resolved();
    });
}

void CourseLogicBase::_disposeChewiePlayer()
{
    if (!m_fullPlayer)
        return;
    const CourseFullPlayer player = *m_fullPlayer;
    // Cleared first, so fullPlayer() never hands out a player being released.
    m_fullPlayer.reset();
    releasePlayer(player);
}

// ---- grammar ----

GrammarCourseLogic::GrammarCourseLogic(qint64 courseId, QString title, CoursePlayerMaker maker, QObject *parent)
    : CourseLogicBase(courseId, QStringLiteral("grammar_"), std::move(maker), parent), m_title(std::move(title))
{
}

void GrammarCourseLogic::selectKind(qint64 kindId)
{
    if (kindId == selectedKindId())
        return;
    selectedKindId = kindId;
    _loadVideoList(kindId);
    // The visit is recorded with the kind's first video, or 0 when it has none, although nothing
    // is played.
    const qint64 firstVideo = m_videoList.empty() ? 0 : m_videoList.front().videoId.value_or(0);
    (void)media::VideoProgressService::saveLastVisited(m_courseId, kindId, firstVideo);
}

// ---- natural phonics ----

NaturalPhonicsLogic::NaturalPhonicsLogic(qint64 courseId, CoursePlayerMaker maker, QObject *parent)
    : CourseLogicBase(courseId, QStringLiteral("phonics_"), std::move(maker), parent)
{
}

void NaturalPhonicsLogic::kindsReady()
{
    delete m_tabController;
    m_tabController = new CourseTabController(int(m_kindList.size()), 0, this);
    connect(m_tabController, &CourseTabController::changed, this, [this] { onTabChanged(); });
    m_tabList.clear();
    for (const auto &kind : m_kindList)
        m_tabList << kind.kindName.value_or(QString());
    emit dataChanged();
}

bool NaturalPhonicsLogic::moveTabsTo(int position)
{
    if (!m_tabController || position < 0)
        return false;
    // jumpTo signals before it returns, so the flag is still set when onTabChanged runs and the
    // move is not recorded as a visit.
    m_movingTabs = true;
    m_tabController->jumpTo(position);
    m_movingTabs = false;
    return true;
}

void NaturalPhonicsLogic::onTabChanged()
{
    if (!m_tabController || m_tabController->indexIsChanging())
        return;
    const int index = m_tabController->index();
    if (index < 0 || index >= int(m_kindList.size()))
        return;
    const qint64 kindId = m_kindList[std::size_t(index)].kindId.value_or(0);
    selectedKindId = kindId;
    _loadVideoList(kindId);
    if (m_movingTabs)
        return;
    const qint64 firstVideo = m_videoList.empty() ? 0 : m_videoList.front().videoId.value_or(0);
    (void)media::VideoProgressService::saveLastVisited(m_courseId, kindId, firstVideo);
}

void NaturalPhonicsLogic::onClose()
{
    CourseLogicBase::onClose();
    delete m_tabController;
}

} // namespace bookshelf
