#pragma once

// The words spoken on the audio channels between the desktop host and the application:
// the audio player, the microphone recorder and the audio session. The host services and the
// application (and the fakes in tests) all take their method names, argument keys and event
// payloads from here, so the two sides cannot drift apart.
//
// Every player and recorder on the host is addressed by an id the application chooses, so
// several pages can each own their own player or recorder at the same time.

#include <QString>

namespace media::protocol {

// Keys shared by several messages.
inline const QString kPlayerId = QStringLiteral("playerId");
inline const QString kRecorderId = QStringLiteral("recorderId");
inline const QString kPath = QStringLiteral("path");

namespace player {

// Methods on channel "quorvane/audio_player". Every call carries kPlayerId.
inline const QString kCreate = QStringLiteral("create");     // makes the player (idempotent)
// {source, sourceType, mimeType?}: sets the source and answers at once; `play` starts it.
inline const QString kSetSource = QStringLiteral("setSource");
// {source, sourceType}: sets the source and answers once the media is loaded, with
// {durationMs, width, height}; fails with kErrorMedia when the media cannot be loaded.
inline const QString kPrepare = QStringLiteral("prepare");
inline const QString kPlay = QStringLiteral("play");         // starts or resumes
inline const QString kPause = QStringLiteral("pause");
inline const QString kStop = QStringLiteral("stop");         // stops and rewinds
inline const QString kSeek = QStringLiteral("seek");         // {positionMs}
inline const QString kSetRate = QStringLiteral("setRate");   // {rate}
inline const QString kSetLooping = QStringLiteral("setLooping"); // {looping}
inline const QString kRelease = QStringLiteral("release");   // forgets the player
// The player's picture, for video sources: a QWidget (as a QObject) that shows it; whoever
// takes it owns it. Null when the host renders no picture.
inline const QString kView = QStringLiteral("view");

inline const QString kSource = QStringLiteral("source");
inline const QString kSourceType = QStringLiteral("sourceType");
inline const QString kSourceUrl = QStringLiteral("url");     // a network URL
inline const QString kSourceFile = QStringLiteral("file");   // an absolute local path
inline const QString kMimeType = QStringLiteral("mimeType");
inline const QString kPositionMs = QStringLiteral("positionMs");
inline const QString kDurationMs = QStringLiteral("durationMs");
inline const QString kRate = QStringLiteral("rate");
inline const QString kLooping = QStringLiteral("looping");
inline const QString kWidth = QStringLiteral("width");
inline const QString kHeight = QStringLiteral("height");

// Events on "quorvane/audio_player/events": maps {playerId, type, ...}.
inline const QString kType = QStringLiteral("type");
inline const QString kEventState = QStringLiteral("state");         // {state}
inline const QString kEventPosition = QStringLiteral("position");   // {positionMs}
inline const QString kEventDuration = QStringLiteral("duration");   // {durationMs}, also 0
inline const QString kEventCompleted = QStringLiteral("completed"); // played to the end
inline const QString kEventBuffering = QStringLiteral("buffering"); // {buffering}
inline const QString kEventSize = QStringLiteral("size");           // {width, height}
inline const QString kEventError = QStringLiteral("error");         // {code, message}

inline const QString kState = QStringLiteral("state");
inline const QString kBuffering = QStringLiteral("buffering");
inline const QString kStatePlaying = QStringLiteral("playing");
inline const QString kStatePaused = QStringLiteral("paused");
inline const QString kStateStopped = QStringLiteral("stopped");
// The media reached its end; a "completed" event follows.
inline const QString kStateCompleted = QStringLiteral("completed");

inline const QString kCode = QStringLiteral("code");
inline const QString kMessage = QStringLiteral("message");
inline const QString kErrorNoPlayer = QStringLiteral("no_player");
inline const QString kErrorBadSource = QStringLiteral("bad_source");
inline const QString kErrorMedia = QStringLiteral("media_error");

} // namespace player

namespace recorder {

// Methods on channel "quorvane/recorder". Every call carries kRecorderId.
inline const QString kCreate = QStringLiteral("create");
inline const QString kHasPermission = QStringLiteral("hasPermission"); // -> bool
inline const QString kIsRecording = QStringLiteral("isRecording");     // -> bool
// {path, sampleRate, numChannels, encoder, autoGain, echoCancel, noiseSuppress}
inline const QString kStart = QStringLiteral("start");
inline const QString kStop = QStringLiteral("stop");     // -> the file's path, or null
inline const QString kCancel = QStringLiteral("cancel"); // ends the take and deletes its file
inline const QString kDispose = QStringLiteral("dispose");

inline const QString kSampleRate = QStringLiteral("sampleRate");
inline const QString kNumChannels = QStringLiteral("numChannels");
inline const QString kEncoder = QStringLiteral("encoder");
inline const QString kEncoderWav = QStringLiteral("wav");
inline const QString kAutoGain = QStringLiteral("autoGain");
inline const QString kEchoCancel = QStringLiteral("echoCancel");
inline const QString kNoiseSuppress = QStringLiteral("noiseSuppress");

// The one recording format: speech recognition and scoring expect 16 kHz mono 16-bit WAV.
inline constexpr int kWavSampleRate = 16000;
inline constexpr int kWavChannels = 1;
inline constexpr int kWavBitsPerSample = 16;

inline const QString kErrorNoInputDevice = QStringLiteral("no_input_device");
inline const QString kErrorFile = QStringLiteral("file_error");
inline const QString kErrorBadFormat = QStringLiteral("bad_format");

} // namespace recorder

namespace session {

// Methods on channel "quorvane/audio_session". The desktop has no audio session to
// configure, so these answer success and change nothing; pages still call them so the
// same code configures a session where one exists.
inline const QString kConfigure = QStringLiteral("configure"); // {mode}
inline const QString kSetActive = QStringLiteral("setActive"); // {active}
inline const QString kMode = QStringLiteral("mode");
inline const QString kModePlayback = QStringLiteral("playback");
inline const QString kModeRecord = QStringLiteral("record");
inline const QString kActive = QStringLiteral("active");

} // namespace session

} // namespace media::protocol
