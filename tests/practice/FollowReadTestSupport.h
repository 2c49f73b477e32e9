/*
 * Replaces the recorder, scorer and players behind the follow-read pages with in-memory fakes,
 * while the SQL service and the file system underneath stay real. The fixture's constructor
 * installs the factories, and each object they build shares the fixture's log and failure switches
 * through shared pointers. Recorder and player events therefore land in one ordered list, and a
 * switch flipped in mid-test also reaches objects that already exist. Scoring requests queue up
 * until the test settles the oldest one. The destructor tears down the controllers before it
 * closes the database and withdraws the factories.
 */
#pragma once

// The reading-aloud pages' world for tests: the real encrypted database on a temporary folder,
// a logged-in learner, a recorder that writes its take when it starts, a scorer the test
// answers by hand, and players that only record what they were asked.

#include "AsyncTestSupport.h"
#include "PracticeTestSupport.h"

#include "common/config/AppSettings.h"
#include "common/controller/UserInfoController.h"
#include "common/utils/MediaDirectories.h"
#include "common/utils/PermissionManager.h"
#include "common/utils/SqlUtils.h"
#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"
#include "common/navigation/Navigator.h"
#include "common/navigation/RouteUtils.h"
#include "core/utils/Toast.h"
#include "page/read/book/follow_read/FollowReadServices.h"
#include "services/EncryptedSqliteService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <deque>

namespace practicetest {

using media::voice_dto::VoiceDto;

// The learner without the account calls a real one makes when it starts.
class QuietUserInfoController : public core::UserInfoController {
public:
    void onInit() override {}
};

// Keeps the current take's path in m_path, which alone decides what isRecording() and stop()
// report.
class FakeRecorder : public media::IRecorder {
public:
    explicit FakeRecorder(std::shared_ptr<QStringList> log, std::shared_ptr<bool> failStart)
        : m_log(std::move(log)), m_failStart(std::move(failStart))
    {
    }
    core::Future<void> start(const QString &path) override
    {
        *m_log << QStringLiteral("start:") + QFileInfo(path).fileName();
        // This branch returns before m_path is set, so after a failed start isRecording() gives
        // false and stop() gives no path, although an empty file exists on disk.
        if (*m_failStart) {
            // A partial file is left behind.
            QFile(path).open(QIODevice::WriteOnly);
            return core::Future<void>::failed(core::Failure::of(QStringLiteral("device busy")));
        }
        // The QFile is local and closes when start() returns, so the 12 bytes are on disk before
        // the caller can act on the resolved future.
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("RIFF....WAVE");
        m_path = path;
        return core::Future<void>::resolved();
    }
    core::Future<std::optional<QString>> stop() override
    {
        *m_log << QStringLiteral("stop");
        // The path is copied before the reset so that it can still be handed out; a second stop()
        // without a new start() resolves with an empty optional.
        auto path = m_path;
        m_path.reset();
        return core::Future<std::optional<QString>>::resolved(path);
    }
    core::Future<void> cancel() override { return core::Future<void>::resolved(); }
    core::Future<bool> isRecording() override { return core::Future<bool>::resolved(m_path.has_value()); }
    void dispose() override { *m_log << QStringLiteral("dispose"); }

private:
    std::shared_ptr<QStringList> m_log;
    std::shared_ptr<bool> m_failStart;
    std::optional<QString> m_path;
};

class FakeOwnVoice : public reader::OwnVoicePlayer {
public:
    FakeOwnVoice(QObject *parent, std::shared_ptr<QStringList> log) : OwnVoicePlayer(parent), m_log(std::move(log)) {}
    core::Future<void> playFile(const QString &path) override
    {
        *m_log << QStringLiteral("own:") + QFileInfo(path).fileName();
        // The state changes before the signal, so a slot that reads state() sees the new value.
        // Nothing ends playback by itself: it stays playing until stop() is called.
        m_state = media::MediaPlayerState::playing;
        emit stateChanged();
        return core::Future<void>::resolved();
    }
    // Adds nothing to the log, so a test has to look at state() or stateChanged to notice a stop.
    core::Future<void> stop() override
    {
        m_state = media::MediaPlayerState::stopped;
        emit stateChanged();
        return core::Future<void>::resolved();
    }
    media::MediaPlayerState state() const override { return m_state; }
    void dispose() override { *m_log << QStringLiteral("own:dispose"); }

private:
    std::shared_ptr<QStringList> m_log;
    media::MediaPlayerState m_state = media::MediaPlayerState::stopped;
};

class FakeFeedback : public reader::FeedbackSoundPlayer {
public:
    FakeFeedback(QObject *parent, std::shared_ptr<QStringList> log, std::shared_ptr<bool> fail)
        : FeedbackSoundPlayer(parent), m_log(std::move(log)), m_fail(std::move(fail))
    {
    }
    // The request is logged before the switch is read, so a sound that fails still shows up in the
    // log.
    core::Future<void> playAsset(const QString &asset) override
    {
        *m_log << QStringLiteral("sound:") + asset;
        return *m_fail ? core::Future<void>::failed(core::Failure::of(QStringLiteral("no audio")))
                       : core::Future<void>::resolved();
    }
    void dispose() override { *m_log << QStringLiteral("sound:dispose"); }

private:
    std::shared_ptr<QStringList> m_log;
    std::shared_ptr<bool> m_fail;
};

// A scoring request waiting for the test's answer.
struct PendingScore {
    QString file;
    QString text;
    QString userId;
    core::Promise<VoiceDto> promise;
};

// Builds a scorer reply in which the overall score doubles as the accuracy, while completion and
// fluency are fixed. For example, scoreOf("85", {{"Hi", 1}}) gives score and pronAccuracy "85",
// completion "100", fluency "50" and one word entry {"Hi", 1, 0}.
inline VoiceDto scoreOf(const QString &score, std::vector<std::pair<QString, int>> words = {})
{
    VoiceDto dto;
    dto.score = score;
    dto.pronAccuracy = score;
    dto.pronCompletion = QStringLiteral("100");
    dto.pronFluency = QStringLiteral("50");
    for (const auto &[word, colour] : words)
        dto.textScoreList.push_back({word, colour, 0});
    return dto;
}

struct FollowReadFixture : EngineFixture {
    // Declared first among this struct's own members, so it is destroyed last, after the
    // destructor body has closed the database whose files lie inside it.
    QTemporaryDir dir;
    std::shared_ptr<QStringList> log = std::make_shared<QStringList>();
    std::shared_ptr<bool> failStart = std::make_shared<bool>(false);
    std::shared_ptr<bool> failSound = std::make_shared<bool>(false);
    // Oldest request at the front: the scoring service appends, while answer() and failScoring()
    // take from the front.
    std::shared_ptr<std::deque<std::shared_ptr<PendingScore>>> scores =
        std::make_shared<std::deque<std::shared_ptr<PendingScore>>>();
    bool microphone = true;
    QStringList toasts;
    QMetaObject::Connection toastConnection;
    // Toasts need a root navigator to show on.
    std::unique_ptr<QWidget> toastHost;

    FollowReadFixture()
    {
        auto &registry = core::channel::ServiceRegistry::instance();
        registry.reset();
        prefs.restart();
        host::EncryptedSqliteService::registerWith(registry.registrarFor(core::channel::names::kEncryptedSqlite),
                                                   dir.filePath(QStringLiteral("databases")));
        media::MediaDirectories::overrideForTesting(dir.filePath(QStringLiteral("documents")),
                                                    dir.filePath(QStringLiteral("cache")));
        core::AppSettings::instance().setOverride(media::SqlInfo::kPasswordKey, QStringLiteral("practice"));
        testsupport::waitForSettled(media::SqlUtils::instance().init());
        // The flag is read at each call, so a test can change microphone at any time. The lambda
        // holds this, which is why the destructor has to replace the probe.
        core::PermissionManager::setProbe([this]() { return core::Future<bool>::resolved(microphone); });
        reader::FollowReadServices services;
        // The factories capture copies of the shared pointers instead of this, so the objects they
        // make can keep logging without depending on the fixture's lifetime.
        services.recorder = [log = log, fail = failStart]() { return std::make_unique<FakeRecorder>(log, fail); };
        services.score = [scores = scores](const QString &file, const QString &text, const QString &userId) {
            auto pending = std::make_shared<PendingScore>();
            pending->file = file;
            pending->text = text;
            pending->userId = userId;
            // The queue and the caller's future share one promise, so the page stays in its
            // waiting state until the test resolves or rejects it.
            scores->push_back(pending);
            return pending->promise.future();
        };
        services.ownVoice = [log = log](QObject *parent) -> reader::OwnVoicePlayer * { return new FakeOwnVoice(parent, log); };
        services.feedback = [log = log, fail = failSound](QObject *parent) -> reader::FeedbackSoundPlayer * {
            return new FakeFeedback(parent, log, fail);
        };
        reader::FollowReadServices::setForTesting(services);
        toastHost = std::make_unique<QWidget>();
        core::RouteUtils::createRootNavigator(toastHost.get());
        // The context object is the toast singleton, not the fixture, so Qt won't drop this
        // connection when the fixture dies; the handle is kept for an explicit disconnect.
        toastConnection = QObject::connect(&core::Toast::instance(), &core::Toast::shown, &core::Toast::instance(),
                                           [this](const QString &text) { toasts << text; });
        login(QStringLiteral("learner-1"));
    }
    ~FollowReadFixture()
    {
        QObject::disconnect(toastConnection);
        toastHost.reset();
        // Controllers go first, while the database is still open, and settle() then lets work they
        // have queued run before close().
        core::ControllerRegistry::instance().reset();
        settle();
        testsupport::waitForSettled(media::SqlUtils::instance().close());
        reader::FollowReadServices::setForTesting(std::nullopt);
        core::PermissionManager::setProbe({});
        core::AppSettings::instance().clearOverrides();
    }

    void login(const QString &learner)
    {
        // Reuses a registered controller, so a second login() in one test switches the learner on
        // the same object instead of replacing it.
        auto *users = core::ControllerRegistry::instance().find<core::UserInfoController>();
        if (!users)
            users = core::ControllerRegistry::instance().put<core::UserInfoController>(new QuietUserInfoController, {}, true);
        core::UserInfoController::UserDetail detail;
        detail.domainId = learner;
        users->user = std::optional<core::UserInfoController::UserDetail>(detail);
    }

    // Answers the oldest waiting scoring request.
    void answer(const VoiceDto &dto)
    {
        // On an empty queue QVERIFY records the failure and returns from this helper only; the
        // calling test function carries on.
        QVERIFY(!scores->empty());
        auto pending = scores->front();
        // Removed before the promise is settled, so a new request made in response queues up
        // normally; the local pointer keeps the promise alive meanwhile.
        scores->pop_front();
        pending->promise.resolve(dto);
        // Two calls give twelve rounds of event processing, for steps that queue further steps
        // after the score arrives.
        settle();
        settle();
    }
    void failScoring()
    {
        QVERIFY(!scores->empty());
        auto pending = scores->front();
        scores->pop_front();
        pending->promise.reject(core::Failure::of(QStringLiteral("offline")));
        settle();
    }

    // With no learner given, returns the rows of all learners. A query that yields no result comes
    // back as an empty list, which looks the same as an empty table.
    media::SqlRows rows(const QString &learner = {})
    {
        auto query = learner.isEmpty()
                         ? media::SqlUtils::instance().query(QStringLiteral("SELECT * FROM read_sentences"))
                         : media::SqlUtils::instance().query(
                               QStringLiteral("SELECT * FROM read_sentences WHERE user_id = ?"), {learner});
        testsupport::waitForSettled(query);
        return query.result() ? *query.result() : media::SqlRows();
    }
    // File names only, sorted by name, so comparisons don't depend on the order in which takes
    // were made.
    QStringList recordings() const
    {
        return QDir(media::MediaDirectories::recordings()).entryList(QDir::Files, QDir::Name);
    }
};

} // namespace practicetest
