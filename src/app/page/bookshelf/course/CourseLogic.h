#pragma once

// The logic of the two video-course players (grammar and natural phonics): loads the course's
// kinds and videos, keeps the listed kind and the playing video, reopens the last visited kind
// and video of the course, and switches between the two play sources. Player switches are
// serialised: one full-featured player is made at a time, a newer request replaces an older
// pending one, a player made for an overtaken request is released unseen, and an identical
// request within 500 ms of the last accepted one is dropped. Every chosen video starts from its
// beginning; no playback position is kept.

#include "common/repository/model/VideoCourseDetail.h"
#include "core/async/Future.h"
#include "core/base/Controller.h"
#include "core/base/Observable.h"

#include <QDateTime>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace media {
class VideoPlayerController;
}

namespace bookshelf {

using net::video_course_detail::KindList;
using net::video_course_detail::VideoCourseDetail;
using net::video_course_detail::VideoList;

inline const QString kSource1 = QStringLiteral("播放源1");
inline const QString kSource2 = QStringLiteral("播放源2");
inline const QString kSelectedSourceKey = QStringLiteral("selectedSource");

enum class VideoPlayerType { tencent, chewie };

// "播放源1" plays in the simple course player view; every other text in the full-featured one.
VideoPlayerType playerTypeOf(const QString &source);

// The full-featured player: the video and the player with controls over it (its view is the
// page's business), and how its speed is set.
struct CourseFullPlayer {
    QPointer<media::VideoPlayerController> video;
    QPointer<QObject> controls;
    std::function<core::Future<void>(double)> setSpeed;
};
// Makes a full-featured player that starts playing `url` on its own; nothing when it cannot.
using CoursePlayerMaker = std::function<core::Future<std::optional<CourseFullPlayer>>(const QString &url, QObject *owner)>;

// The tabs of the phonics page: an index moved at once (`jumpTo`) or with an animation
// (`animateTo`, during which the index is reported as changing).
class CourseTabController : public QObject {
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 200;

    CourseTabController(int length, int initialIndex, QObject *parent = nullptr);
    int length() const { return m_length; }
    int index() const { return m_index; }
    bool indexIsChanging() const { return m_changing; }
    void jumpTo(int index);
    void animateTo(int index);

signals:
    void changed();

private:
    int m_length;
    int m_index;
    bool m_changing = false;
    quint64 m_animation = 0;
};

class CourseLogicBase : public core::Controller {
    Q_OBJECT
public:
    static constexpr qint64 kRepeatWindowMs = 500;

    void onInit() override;
    void onClose() override;

    // The learner's choice of a video of the listed kind.
    void selectVideo(int index);
    // `text` is a number, any "X" in it ignored.
    core::Future<void> setSpeed(const QString &text);
    core::Future<void> updateSource(const QString &source);
    core::Future<void> changeVideoPlayer(const QString &url);

signals:
    void dataChanged();

public:
    qint64 courseId() const { return m_courseId; }
    bool closed() const { return m_closedFlag; }
    bool switching() const { return m_switching; }
    VideoPlayerType playerType() const { return m_playerType; }
    QString selectedSource() const { return m_selectedSource; }
    QStringList sources() const { return {kSource1, kSource2}; }
    const std::optional<CourseFullPlayer> &fullPlayer() const { return m_fullPlayer; }
    // The detail's title and subtitle ("" when absent).
    QString pageTitle() const;
    QString pageSubtitle() const;

    // The loaded detail, its kinds and the videos of the listed kind; `dataChanged` tells.
    const std::optional<VideoCourseDetail> &courseDetail() const { return m_courseDetail; }
    const std::vector<KindList> &kindList() const { return m_kindList; }
    const std::vector<VideoList> &videoList() const { return m_videoList; }

    core::Observable<qint64> selectedKindId{0};
    core::Observable<int> selectedVideoIndex{0};
    core::Observable<qint64> selectedVideoId{0};
    core::Observable<qint64> playingKindId{0};
    core::Observable<QString> currentVideoUrl;
    core::Observable<QString> playerTag;
    core::Observable<double> speed{1.0};

    // The videos of `kindId` in the detail (empty when it has none).
    std::vector<VideoList> videosOfKind(qint64 kindId) const;

protected:
    CourseLogicBase(qint64 courseId, QString tagPrefix, CoursePlayerMaker maker, QObject *parent);

    core::Future<void> load();
    void setDetail(const VideoCourseDetail &detail);
    void _loadVideoList(qint64 kindId);
    void _selectTargetVideo();
    core::Future<void> _loadProgressAndLastVisited();
    void _disposeChewiePlayer();
    int positionOfKind(qint64 kindId) const;
    static qint64 nowMs();

    // What the two players do differently.
    virtual void beforeLoad() {}
    virtual bool stopsWithoutKinds() const = 0;
    virtual void kindsReady() {}
    // Moves the tabs to the starting or restored kind (phonics); true when that already
    // listed the kind.
    virtual bool moveTabsTo(int) { return false; }

    std::optional<VideoCourseDetail> m_courseDetail;
    std::vector<KindList> m_kindList;
    std::vector<VideoList> m_videoList;
    qint64 m_courseId;
    QString m_tagPrefix;
    CoursePlayerMaker m_maker;
    VideoPlayerType m_playerType = VideoPlayerType::tencent;
    QString m_selectedSource = kSource1;
    std::optional<CourseFullPlayer> m_fullPlayer;
    bool m_closedFlag = false;
    bool m_switching = false;
    std::optional<QString> m_lastRequestKey;
    qint64 m_lastRequestTime = 0;
    std::optional<QString> m_pendingUrl;
    std::optional<VideoPlayerType> m_pendingType;

private:
    core::Future<void> runSwitches();
    core::Future<void> serveOne(QString url, VideoPlayerType type);
};

class GrammarCourseLogic : public CourseLogicBase {
    Q_OBJECT
public:
    GrammarCourseLogic(qint64 courseId, QString title, CoursePlayerMaker maker, QObject *parent = nullptr);

    // Lists the videos of another kind; the playing video stays.
    void selectKind(qint64 kindId);
    QString title() const { return m_title; }
    core::Observable<QString> pageTitleText;

protected:
    void beforeLoad() override { pageTitleText = m_title; }
    bool stopsWithoutKinds() const override { return false; }

private:
    QString m_title;
};

class NaturalPhonicsLogic : public CourseLogicBase {
    Q_OBJECT
public:
    NaturalPhonicsLogic(qint64 courseId, CoursePlayerMaker maker, QObject *parent = nullptr);

    CourseTabController *tabController() const { return m_tabController; }
    const QStringList &tabList() const { return m_tabList; }
    void onClose() override;

protected:
    bool stopsWithoutKinds() const override { return true; }
    void kindsReady() override;
    bool moveTabsTo(int position) override;

private:
    void onTabChanged();

    QPointer<CourseTabController> m_tabController;
    // Tab moves made by loading or restoring list the kind but record no visit.
    bool m_movingTabs = false;
    QStringList m_tabList;
};

} // namespace bookshelf
