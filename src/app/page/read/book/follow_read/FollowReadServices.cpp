/*
 * Connects the reading-aloud pages to the real recorder, scoring call and audio players, and turns
 * score texts into colours and sounds. The services are handed out as a set of functions that
 * create or send nothing until they are called, and an installed set takes the place of the
 * defaults as a whole. The score helpers keep no state and give a fixed result for text that is
 * not a number.
 */
#include "FollowReadServices.h"

#include "common/audio/DefaultVoiceUtils.h"
#include "common/audio/RecordPackageRecorder.h"
#include "common/controller/UserInfoController.h"
#include "common/service/OtherHttp.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace reader {

namespace {

class DefaultOwnVoicePlayer : public OwnVoicePlayer {
public:
    explicit DefaultOwnVoicePlayer(QObject *parent) : OwnVoicePlayer(parent), m_voice(new media::DefaultVoiceUtils(this))
    {
        // The signal carries no state; a listener asks state() or isPlaying(), which read the
        // voice object directly.
        m_voice->playerStateStream().listen(this, [this](media::MediaPlayerState) { emit stateChanged(); });
    }
    core::Future<void> playFile(const QString &path) override { return m_voice->playFilePath(path); }
    core::Future<void> stop() override { return m_voice->stopPlay(); }
    media::MediaPlayerState state() const override { return m_voice->currentState(); }
    void dispose() override { m_voice->disposeAllSources(); }

private:
    media::DefaultVoiceUtils *m_voice;
};

class DefaultFeedbackSoundPlayer : public FeedbackSoundPlayer {
public:
    explicit DefaultFeedbackSoundPlayer(QObject *parent)
        : FeedbackSoundPlayer(parent), m_voice(new media::DefaultVoiceUtils(this))
    {
    }
    core::Future<void> playAsset(const QString &asset) override { return m_voice->playAsset(asset); }
    void dispose() override { m_voice->disposeAllSources(); }

private:
    media::DefaultVoiceUtils *m_voice;
};

std::optional<FollowReadServices> &installed()
{
    // An empty optional means that the defaults apply, so installing std::nullopt brings them
    // back.
    static std::optional<FollowReadServices> services;
    return services;
}

} // namespace

FollowReadServices FollowReadServices::current()
{
    // The caller gets a copy, so a later setForTesting() does not alter a set already taken.
    // Functions left empty in an installed set are not filled from the defaults.
    if (installed())
        return *installed();
    FollowReadServices services;
    services.recorder = []() { return media::RecorderFactory::createRecorder(); };
    services.score = [](const QString &file, const QString &text, const QString &userId) {
        return media::OtherHttp::instance().uploadStVoiceFile(file, text, userId);
    };
    services.ownVoice = [](QObject *parent) -> OwnVoicePlayer * { return new DefaultOwnVoicePlayer(parent); };
    services.feedback = [](QObject *parent) -> FeedbackSoundPlayer * { return new DefaultFeedbackSoundPlayer(parent); };
    return services;
}

void FollowReadServices::setForTesting(std::optional<FollowReadServices> services) { installed() = std::move(services); }

QString currentLearnerId()
{
    auto *users = core::UserInfoController::to();
    // A user without a domainId gives the same empty id as no user at all.
    if (!users || !users->user())
        return {};
    return users->user()->domainId.value_or(QString());
}

QColor scoreColourAt(int index)
{
    static const QColor colours[] = {QColor(0xEF, 0x41, 0x48), QColor(0xF9, 0x84, 0x3A), QColor(0x22, 0xCC, 0x77),
                                     QColor(0x22, 0xCC, 0x77)};
    return colours[std::clamp(index, 0, 3)];
}

QColor scoreColour(double value)
{
    // NaN or infinity has no usable whole part, so it is given the first colour before the
    // conversion to int.
    if (!std::isfinite(value))
        return scoreColourAt(0);
    // The limit of 133 keeps the quotient below 4. So 33 gives entry 0, 34 entry 1, 67 entry 2 and
    // 100 entry 3.
    return scoreColourAt(int(std::floor(std::clamp(value, 0.0, 133.0) / 33.33)));
}

int wholeScore(const QString &scoreText)
{
    bool ok = false;
    // toInt() accepts whole numbers only: "87" gives 87, "87.5" gives 0.
    const int value = scoreText.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// Class 1 gives entry 2 (green), 2 gives entry 1 (orange) and 3 gives entry 0 (red). Clamping
// before the cast keeps large 64-bit values from being cut.
QColor wordScoreColour(std::int64_t colourClass) { return scoreColourAt(int(3 - std::clamp<std::int64_t>(colourClass, 1, 3))); }

QString feedbackSoundFor(const QString &scoreText)
{
    bool ok = false;
    const double value = scoreText.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return {};
    // Halves round away from zero: "20.4" stays in the first band, "20.5" becomes 21 and moves to
    // the second. A shared limit such as 40 belongs to the lower band.
    const long n = std::lround(value);
    const QString folder = QStringLiteral("assets/mp3/acoustics/");
    if (n < 0 || n > 100)
        return {};
    if (n <= 20)
        return folder + QStringLiteral("0-20.mp3");
    if (n <= 40)
        return folder + QStringLiteral("20-40.mp3");
    if (n <= 60)
        return folder + QStringLiteral("40-60.mp3");
    if (n <= 80)
        return folder + QStringLiteral("60-80.mp3");
    return folder + QStringLiteral("80-100.mp3");
}

} // namespace reader
