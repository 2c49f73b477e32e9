#pragma once

// The texts of a pronunciation-scoring request (two frames, "connect" and "start", signed
// with the service's key) and the mapping of a sentence answer to the application's score.

#include "common/repository/model/VoiceDto.h"

#include <QString>

namespace media {

class StUtils {
public:
    static QString buildSentenceParam(const QString &applicationId, const QString &key, const QString &userId,
                                      const QString &refText, const QString &timestamp);
    static QString buildWordParam(const QString &applicationId, const QString &key, const QString &userId,
                                  const QString &word, const QString &phonetic, const QString &timestamp);
    // The score of a sentence answer. An answer without a result (or with the too-long error)
    // gives the default score marked as a failure; a result of the wrong shape throws
    // wire::WireError.
    static voice_dto::VoiceDto buildResultBean(const wire::Json &answer);

    // Lower-case hexadecimal SHA-1 of the text's UTF-8 bytes.
    static QString sha1(const QString &text);
    static QString connectSignature(const QString &applicationId, const QString &timestamp, const QString &key);
    static QString startSignature(const QString &applicationId, const QString &timestamp, const QString &userId,
                                  const QString &key);

    // The service's error for a recording longer than it accepts.
    static constexpr std::int64_t kRecordingTooLong = 40092;
    static inline const QString kSentenceTooLongMessage = QStringLiteral("录音时长不能超过90秒");
};

} // namespace media
