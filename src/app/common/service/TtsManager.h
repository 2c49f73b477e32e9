#pragma once

// Speech synthesis of an English text into a local MP3 file that the caller plays. The API
// server's short-lived token names the synthesis endpoint, application, cluster and voice;
// it is kept until 45 s before it expires. Every synthesised text is cached on disk under
// "sound" in the documents folder, so a text is synthesised once per installation; the file
// handed out is a play copy in the private cache folder, rebuilt from the cache when gone.

#include "common/repository/model/HsTtsTokenJson.h"
#include "core/async/Future.h"

#include <QDateTime>
#include <QObject>

#include <optional>

namespace media {

class ServiceHttp;

class TtsManager : public QObject {
    Q_OBJECT
public:
    using Token = hs_tts_token_json::HsTtsTokenJson;

    static constexpr int kReuseMarginSeconds = 45;
    static inline const QString kCacheFolder = QStringLiteral("sound");
    static inline const QString kCacheSuffix = QStringLiteral(".sound");
    static inline const QString kPlayCopyPrefix = QStringLiteral("play_cache");

    static TtsManager &instance();
    explicit TtsManager(QObject *parent = nullptr);

    // The play copy's path, or nothing when no audio can be had. A failing token request
    // fails the future.
    core::Future<std::optional<QString>> getVoiceAndPlay(const QString &text);

    static QString cacheKey(const QString &text);
    static QString cacheFile(const QString &text);
    static QString playCopy(const QString &text);

    // The synthesis service's answer: the audio's Base64 text as sent (what the cache keeps)
    // and the decoded audio; nothing when the answer is not an object with Base64 "data".
    struct Audio {
        QByteArray base64;
        QByteArray mp3;
    };
    static std::optional<Audio> answerAudio(const QByteArray &body);
    // The audio of a cache file's bytes for `key` (the key's prefix skipped); nothing when broken.
    static std::optional<QByteArray> cachedAudio(const QByteArray &cacheBytes, const QString &key);

private:
    core::Future<std::optional<Token>> _getJwt();
    void holdToken(const Token &token);
    core::Future<std::optional<QString>> synthesise(const Token &token, const QString &text);

    ServiceHttp *m_http;
    std::optional<Token> m_token;
    std::optional<QDateTime> m_deadline;
};

} // namespace media
