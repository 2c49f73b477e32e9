#pragma once

// Direct calls to the outside AI services with the credentials the API server issues: the
// reasoning-model service (streamed and whole answers), the text-generation and
// application-chat services, and speech recognition. Addresses come only from the credentials
// and are used only over https (plain http only for the loopback host, where tests listen).
// The chat calls never fail: no answer is an empty result (or the end of the stream).

#include "common/repository/model/BeanJson.h"
#include "common/repository/model/ai_chat/AiChatTokens.h"
#include "core/async/Future.h"

#include <QByteArray>
#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace net {

// How a streamed answer ended.
enum class StreamEnd {
    finished,    // the service said it was done
    interrupted, // the bytes stopped before the service said it was done: the connection broke,
                 // fell silent or closed early (what arrived is kept)
    failed,      // the service reported that it could not go on (what arrived is kept)
    refused,     // no answer: no request, a transport failure or a status other than 200
};

// Turns the bytes of a streamed answer into text pieces: lines split at line feeds (also across
// chunks), strict UTF-8 (a bad line is dropped), "\r" removed, only "data:" lines read;
// "[DONE]", "response.completed" and "response.failed" finish, once.
class StreamLineReader {
public:
    using Piece = std::function<void(const QString &)>;
    using End = std::function<void(StreamEnd)>;

    StreamLineReader(Piece onPiece, End onEnd) : m_onPiece(std::move(onPiece)), m_onEnd(std::move(onEnd)) {}

    void feed(const QByteArray &chunk);
    // The end of the byte stream; bytes after the last line feed are not read.
    void close(StreamEnd how);
    bool isFinished() const { return m_finished; }

private:
    void handleLine(const QString &line);
    void finish(StreamEnd how);

    Piece m_onPiece;
    End m_onEnd;
    QByteArray m_buffer;
    bool m_finished = false;
};

class AiToolApi : public QObject {
    Q_OBJECT
public:
    using Json = model::Json;
    using ReasoningToken = model::ai_chat_tokens::HuoShanReasoningAiToken;
    using QwToken = model::ai_chat_tokens::QwToken;
    using AliToken = model::ai_chat_tokens::AliToken;

    static constexpr int kChatTimeoutMs = 120000;
    static constexpr int kSpeechTimeoutMs = 10000;

    explicit AiToolApi(QObject *parent = nullptr);

    // Streams the answer to `messages` (a JSON array of {"role", "content"}): pieces go to
    // `onPiece`, the end (once) to `onEnd`. The future settles when the request is under way.
    core::Future<void> aiGetHuoShanReasoningChatStream(const Json &messages, StreamLineReader::Piece onPiece,
                                                       StreamLineReader::End onEnd, const ReasoningToken &token);
    core::Future<std::optional<QString>> aiGetHuoShanReasoningChat(const Json &messages, const ReasoningToken &token);
    core::Future<std::optional<QString>> aiQianwenTranslateChat(const Json &messages, const QwToken &token);
    core::Future<std::optional<model::ai_chat_tokens::QwMessage>>
    aiQianwenChatV2(const QString &prompt, const QwToken &token, const std::optional<QString> &sessionId = {});
    // Fails when the recording cannot be read; otherwise the recognised text or nothing.
    core::Future<std::optional<QString>> speechToText(const QString &filePath, const AliToken &token);

    // The request bodies, as sent.
    static Json streamBody(const Json &messages, const ReasoningToken &token);
    static Json reasoningBody(const Json &messages, const ReasoningToken &token);
    static Json qianwenTranslateBody(const Json &messages, const QwToken &token);
    static Json qianwenChatBody(const QString &prompt, const std::optional<QString> &sessionId);
    // The answer texts read from a whole answer; nothing when the shape does not fit.
    static std::optional<QString> readReasoningAnswer(const QByteArray &body);
    static std::optional<QString> readTranslateAnswer(const QByteArray &body);
    static std::optional<model::ai_chat_tokens::QwMessage> readQianwenAnswer(const QByteArray &body);
    static std::optional<QString> readSpeechAnswer(const QByteArray &body);

    // Tests shorten the silence a chat request waits for.
    static void setChatTimeoutForTesting(int ms);

private:
    struct Answer {
        int status = 0;
        QByteArray body;
    };
    core::Future<Answer> postJson(const QString &url, const Json &body, const QString &token);

    QNetworkAccessManager *m_network;
};

} // namespace net
