#pragma once

// What the practice tests share: a stand-in for the chapter player whose position runs only
// while it plays and only when the test moves time, the engines' timers on a manual clock,
// the answer sounds collected, and small chapters.

#include "ManualTimerSource.h"
#include "PreferenceFixture.h"

#include "common/repository/model/CatalogueDetailData.h"
#include "core/base/ControllerRegistry.h"
#include "page/read/book/exercise_page/helpers/BaseWordHelper.h"
#include "page/read/book/exercise_page/helpers/PracticePlayer.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStringList>

#include <nlohmann/json.hpp>

namespace practicetest {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;
using Duration = std::chrono::milliseconds;

class FakePracticePlayer : public reader::PracticePlayer {
public:
    using reader::PracticePlayer::PracticePlayer;

    Duration pos{0};
    Duration media{9000};
    media::MediaPlayerState playerState = media::MediaPlayerState::paused;
    QStringList calls;

    Duration position() const override { return pos; }
    Duration duration() const override { return media; }
    media::MediaPlayerState state() const override { return playerState; }
    core::Future<void> seekTo(Duration position) override
    {
        calls << QStringLiteral("seek:%1").arg(position.count());
        pos = position;
        emit positionChanged(pos);
        return core::Future<void>::resolved();
    }
    core::Future<void> play() override
    {
        calls << QStringLiteral("play");
        setState(media::MediaPlayerState::playing);
        return core::Future<void>::resolved();
    }
    core::Future<void> pause() override
    {
        calls << QStringLiteral("pause");
        setState(media::MediaPlayerState::paused);
        return core::Future<void>::resolved();
    }
    core::Future<void> setSpeed(double rate) override
    {
        calls << QStringLiteral("speed:%1").arg(rate);
        return core::Future<void>::resolved();
    }
    void setState(media::MediaPlayerState state)
    {
        playerState = state;
        emit stateChanged(state);
    }
    // Time passes: a playing player moves on, and stops at the end of known media.
    void run(Duration by)
    {
        if (playerState != media::MediaPlayerState::playing)
            return;
        pos += by;
        if (media.count() > 0 && pos >= media) {
            pos = media;
            setState(media::MediaPlayerState::stopped);
        }
        emit positionChanged(pos);
    }
    int count(const QString &call) const { return int(calls.count(call)); }
};

inline void settle()
{
    for (int i = 0; i < 6; ++i)
        QCoreApplication::processEvents();
}

// The environment of one test: preferences, the registry, the manual clock and the player.
struct EngineFixture {
    testsupport::ManualTimerSource timers;
    testsupport::PreferenceFixture prefs;
    QPointer<FakePracticePlayer> player;
    QStringList sounds;

    EngineFixture()
    {
        core::ControllerRegistry::instance().reset();
        reader::BaseWordHelper::setTimerSourceForTesting(&timers);
        reader::PracticePlayer::setFactoryForTesting([this](QObject *parent) {
            auto *made = new FakePracticePlayer(parent);
            player = made;
            return made;
        });
        reader::ExerciseSounds::setSinkForTesting([this](const QString &asset) { sounds << asset; });
    }
    ~EngineFixture()
    {
        core::ControllerRegistry::instance().reset();
        reader::BaseWordHelper::setTimerSourceForTesting(nullptr);
        reader::PracticePlayer::setFactoryForTesting({});
        reader::ExerciseSounds::setSinkForTesting({});
    }

    // Moves time in 50 ms steps, letting every asynchronous step run in between.
    void run(Duration total)
    {
        settle();
        for (Duration t{0}; t < total; t += 50ms) {
            if (player)
                player->run(50ms);
            timers.advance(50ms);
            settle();
        }
    }
};

// A word item: {"words": text, "inputType": type}.
inline Json word(const std::string &text, int inputType = 0) { return {{"words", text}, {"inputType", inputType}}; }

// Sentences at the given starts; each with the given words (default: "Hi" ",").
inline model::catalogue_detail_data::CatalogueDetailData chapter(const std::vector<qint64> &starts,
                                                                  const std::vector<Json> &words = {})
{
    Json list = Json::array();
    for (size_t i = 0; i < starts.size(); ++i) {
        Json sentence = {{"sentenceId", 500 + int(i)},
                         {"startMillisecond", starts[i]},
                         {"sentenceEn", "Sentence " + std::to_string(i + 1) + "."},
                         {"sentenceCn", "第" + std::to_string(i + 1) + "句。"}};
        sentence["textList"] = i < words.size() ? words[i] : Json::array({word("Hi", 1), word(",")});
        list.push_back(sentence);
    }
    return model::catalogue_detail_data::CatalogueDetailData::fromJson(
        {{"catalogueId", 100}, {"catalogueName", "Chapter 1"}, {"sentenceDtoList", list}});
}

} // namespace practicetest
