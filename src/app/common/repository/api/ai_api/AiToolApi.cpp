/*
 * Talks directly to the outside AI services, using addresses and credentials that the caller
 * passes in with each call. The static body builders produce the request JSON and the static read
 * functions pull the answer out of the reply, so both work without a network. postJson carries the
 * calls that wait for a whole answer; the streamed chat feeds its bytes to a StreamLineReader,
 * which reports text pieces and then a single end. Addresses pass serviceUrl before anything is
 * sent. Outside the stream, a refused address, a status other than 200 or an unreadable body comes
 * back as an empty optional, not as a failed future.
 */
#include "common/repository/api/ai_api/AiToolApi.h"

#include "common/http/AppHttpClient.h"
#include "common/repository/model/JsonNesting.h"
#include "common/service/ServiceHttp.h"

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QUrlQuery>

namespace net {

using model::ai_chat_tokens::QwMessage;

namespace {

// One value for the whole process, so a change affects every AiToolApi object, but only requests
// built afterwards.
int &chatTimeout()
{
    static int ms = AiToolApi::kChatTimeoutMs;
    return ms;
}

// A missing value becomes an empty string, so the JSON field is still written as text.
std::string utf8(const std::optional<QString> &text) { return text.value_or(QString()).toStdString(); }

std::optional<model::Json> parseObject(const QByteArray &body)
{
    // This parse marks bad input as discarded, so the test below replaces a try block. Arrays and
    // bare values are turned away too, which lets callers use find() at once.
    model::Json json = model::json_nesting::parse<model::Json>(body);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    return json;
}

// The value must already be known to be a string, since get<std::string>() throws on other types;
// callers test is_string() first.
QString textOf(const model::Json &value) { return QString::fromStdString(value.get<std::string>()); }

// Whether an object's "type" member is the given text; the member is looked at, never copied.
bool hasType(const model::Json &object, const char *type)
{
    const auto member = object.find("type");
    return member != object.end() && member->is_string() && member->get_ref<const std::string &>() == type;
}

// Only https addresses, and plain http to the loopback host.
std::optional<QUrl> serviceUrl(const QString &text)
{
    const QUrl url(text);
    if (!media::ServiceHttp::isAllowedServiceUrl(url))
        return std::nullopt;
    return url;
}

QNetworkRequest jsonRequest(const QUrl &url, const QString &token, int timeoutMs)
{
    QNetworkRequest request(url);
    // Qt aborts a transfer when no bytes move for this long. It is not a limit on the total time,
    // so a long stream continues while data keeps coming.
    request.setTransferTimeout(timeoutMs);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    return request;
}

} // namespace

// Chunks may be cut anywhere, even inside a character, so bytes are collected and only complete
// lines are decoded. After feeding "data: {" nothing happens until a later chunk brings the
// newline.
void StreamLineReader::feed(const QByteArray &chunk)
{
    if (m_finished)
        return;
    m_buffer.append(chunk);
    for (;;) {
        // Searching the raw bytes works because in UTF-8 the newline byte never occurs inside a
        // longer character.
        const qsizetype end = m_buffer.indexOf('\n');
        if (end < 0)
            return;
        const QByteArray bytes = m_buffer.left(end);
        // The line leaves the buffer before it is handled, so each line is processed once and a
        // skipped one cannot block those behind it.
        m_buffer.remove(0, end + 1);
        // Stateless makes an incomplete sequence at the end of a line an error instead of carrying
        // it over into the next line.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // decode() returns a lazy object and the conversion runs on assignment to QString. With
        // auto here, hasError() below would be asked too early.
        QString line = decoder.decode(bytes);
        // A line with broken UTF-8 is dropped and reading goes on with the next one.
        if (decoder.hasError())
            continue;
        // Lines may end in CR LF; the split above removed only the LF.
        line.remove(QLatin1Char('\r'));
        handleLine(line);
        // An end event stops the loop, and finish() has already emptied the buffer, so lines after
        // it in the same chunk are not reported.
        if (m_finished)
            return;
    }
}

void StreamLineReader::handleLine(const QString &line)
{
    if (!line.startsWith(QLatin1String("data:")))
        return;
    // 5 is the length of "data:". Trimming makes "data: x" and "data:x" equal.
    const QString data = line.mid(5).trimmed();
    if (data.isEmpty())
        return;
    // This marker must be tested before parsing, because it is not a JSON object and would
    // otherwise be ignored as unreadable.
    if (data == QLatin1String("[DONE]")) {
        finish(StreamEnd::finished);
        return;
    }
    const std::string text = data.toStdString();
    const model::Json event = model::json_nesting::parse<model::Json>(text);
    if (event.is_discarded() || !event.is_object())
        return;
    // Events without a text type are skipped, as are types not named below, so new kinds of event
    // do not disturb the stream.
    const auto type = event.find("type");
    if (type == event.end() || !type->is_string())
        return;
    const std::string kind = type->get<std::string>();
    if (kind == "response.output_text.delta") {
        const auto delta = event.find("delta");
        // Empty deltas are left out, so a piece handed to the callback contains at least one
        // character. The callback is called without a test and must be set.
        if (delta != event.end() && delta->is_string() && !delta->get<std::string>().empty())
            m_onPiece(textOf(*delta));
    } else if (kind == "response.completed") {
        finish(StreamEnd::finished);
    } else if (kind == "response.failed") {
        finish(StreamEnd::failed);
    }
}

void StreamLineReader::close(StreamEnd how) { finish(how); }

// The single exit for end events and close(). The first reason wins: a close() after
// response.completed changes nothing, so the end is reported once.
void StreamLineReader::finish(StreamEnd how)
{
    if (m_finished)
        return;
    // The flag is set before the callback runs, so a callback that calls feed() or close() again
    // returns at once.
    m_finished = true;
    m_buffer.clear();
    if (m_onEnd)
        m_onEnd(how);
}

AiToolApi::AiToolApi(QObject *parent) : QObject(parent), m_network(AppHttpClient::createHttpClient(this)) {}

// Zero or a negative value restores the default, which is how a test undoes its change.
void AiToolApi::setChatTimeoutForTesting(int ms) { chatTimeout() = ms > 0 ? ms : kChatTimeoutMs; }

model::Json AiToolApi::streamBody(const Json &messages, const ReasoningToken &token)
{
    Json input = Json::array();
    // Only role and content are copied; other members of a message stay behind. A missing member
    // becomes "", but value() throws if the entry is not an object or the member has a type other
    // than string.
    for (const Json &entry : messages)
        input.push_back(Json{{"role", entry.value("role", "")}, {"content", entry.value("content", "")}});
    Json body = Json::object();
    body["model"] = utf8(token.endModel);
    body["input"] = input;
    body["thinking"] = Json{{"type", "disabled"}};
    body["stream"] = true;
    return body;
}

// Differs from streamBody in asking for one whole answer and in marking an unfinished assistant
// turn.
model::Json AiToolApi::reasoningBody(const Json &messages, const ReasoningToken &token)
{
    Json input = Json::array();
    for (const Json &entry : messages)
        input.push_back(Json{{"role", entry.value("role", "")}, {"content", entry.value("content", "")}});
    // With user, assistant the last entry gets partial: true, so the reply continues that text;
    // with a final user entry nothing is added. The empty test must come first, because back() on
    // an empty array is undefined.
    if (!input.empty() && input.back()["role"] == "assistant")
        input.back()["partial"] = true;
    Json body = Json::object();
    body["model"] = utf8(token.endModel);
    body["input"] = input;
    body["thinking"] = Json{{"type", "disabled"}};
    body["stream"] = false;
    return body;
}

model::Json AiToolApi::qianwenTranslateBody(const Json &messages, const QwToken &token)
{
    Json body = Json::object();
    body["model"] = utf8(token.modelType);
    // The messages go in unchanged, so extra members reach the service, unlike in the two bodies
    // above.
    body["input"] = Json{{"messages", messages}};
    body["parameters"] = Json{{"result_format", "message"}};
    return body;
}

model::Json AiToolApi::qianwenChatBody(const QString &prompt, const std::optional<QString> &sessionId)
{
    Json input = Json::object();
    input["prompt"] = prompt.toStdString();
    // Without a session id the member is left out entirely, not sent as an empty string. To
    // continue a conversation, pass back the id that readQianwenAnswer returned.
    if (sessionId && !sessionId->isEmpty())
        input["session_id"] = sessionId->toStdString();
    Json body = Json::object();
    body["input"] = input;
    body["parameters"] = Json{{"result_format", "message"}};
    body["extra_body"] = Json{{"enable_thinking", false}};
    return body;
}

// Joins the text parts of all message items in order and passes over other items. A message with
// the parts "Hel" and "lo" yields "Hello".
std::optional<QString> AiToolApi::readReasoningAnswer(const QByteArray &body)
{
    const auto json = parseObject(body);
    if (!json)
        return std::nullopt;
    const auto output = json->find("output");
    if (output == json->end() || !output->is_array())
        return std::nullopt;
    QString joined;
    for (const Json &item : *output) {
        if (!item.is_object() || !hasType(item, "message"))
            continue;
        const auto content = item.find("content");
        if (content == item.end() || !content->is_array())
            continue;
        for (const Json &part : *content) {
            if (!part.is_object() || !hasType(part, "output_text"))
                continue;
            const auto text = part.find("text");
            if (text != part.end() && text->is_string())
                joined += textOf(*text);
        }
    }
    // No matching part and only empty parts look the same to the caller: no answer.
    if (joined.isEmpty())
        return std::nullopt;
    return joined;
}

std::optional<QString> AiToolApi::readSpeechAnswer(const QByteArray &body)
{
    const auto json = parseObject(body);
    if (!json)
        return std::nullopt;
    const auto result = json->find("result");
    if (result == json->end() || !result->is_string())
        return std::nullopt;
    // An empty result is returned as an empty string, so it stays distinct from the missing
    // optional of an unreadable reply.
    return textOf(*result);
}

std::optional<QString> AiToolApi::readTranslateAnswer(const QByteArray &body)
{
    const auto json = parseObject(body);
    if (!json)
        return std::nullopt;
    const auto output = json->find("output");
    if (output == json->end() || !output->is_object())
        return std::nullopt;
    const auto choices = output->find("choices");
    if (choices == output->end() || !choices->is_array())
        return std::nullopt;
    // The first choice with text content wins, even if that text is empty; malformed choices
    // before it are skipped.
    for (const Json &choice : *choices) {
        if (!choice.is_object())
            continue;
        const auto message = choice.find("message");
        if (message == choice.end() || !message->is_object())
            continue;
        const auto content = message->find("content");
        if (content != message->end() && content->is_string())
            return textOf(*content);
    }
    return std::nullopt;
}

std::optional<QwMessage> AiToolApi::readQianwenAnswer(const QByteArray &body)
{
    const auto json = parseObject(body);
    if (!json)
        return std::nullopt;
    const auto output = json->find("output");
    if (output == json->end() || !output->is_object())
        return std::nullopt;
    const auto text = output->find("text");
    const auto session = output->find("session_id");
    // Both members are required, since text without its session id could not be continued in the
    // next call.
    if (text == output->end() || !text->is_string() || session == output->end() || !session->is_string())
        return std::nullopt;
    // The session id comes first, then the text. Both are QString, so a swap would compile.
    return QwMessage{textOf(*session), textOf(*text)};
}

core::Future<AiToolApi::Answer> AiToolApi::postJson(const QString &urlText, const Json &body, const QString &token)
{
    const auto url = serviceUrl(urlText);
    // A refused address resolves at once with a default Answer and sends nothing.
    if (!url)
        return core::Future<Answer>::resolved(Answer{});
    QNetworkReply *reply = m_network->post(jsonRequest(*url, token, chatTimeout()), QByteArray::fromStdString(body.dump()));
    core::Promise<Answer> promise;
    // With this as context, the handler no longer runs once the AiToolApi is destroyed, so the
    // object has to live until the answer is in.
    connect(reply, &QNetworkReply::finished, this, [reply, promise]() {
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // Status 0 means that no HTTP status arrived, as after a timeout or failed connection. The
        // promise is resolved even then, and callers need only compare with 200.
        promise.resolve(Answer{status.isValid() ? status.toInt() : 0, reply->readAll()});
    });
    return promise.future();
}

// Starts the stream and returns an already resolved future: it does not wait for the answer, whose
// end is reported through onEnd. For a refused address onEnd runs before this method returns.
core::Future<void> AiToolApi::aiGetHuoShanReasoningChatStream(const Json &messages, StreamLineReader::Piece onPiece,
                                                              StreamLineReader::End onEnd,
                                                              const ReasoningToken &token)
{
    // Shared ownership keeps the reader alive for both handlers below, which outlast this call.
    auto reader = std::make_shared<StreamLineReader>(std::move(onPiece), std::move(onEnd));
    const auto url = serviceUrl(token.dashscopeUrl.value_or(QString()));
    if (!url) {
        reader->close(StreamEnd::refused);
        return core::Future<void>::resolved();
    }
    QNetworkReply *reply = m_network->post(jsonRequest(*url, token.token.value_or(QString()), chatTimeout()),
                                           QByteArray::fromStdString(streamBody(messages, token).dump()));
    // Empty until the status is known, then fixed, so both handlers judge the reply alike.
    auto accepted = std::make_shared<std::optional<bool>>();
    auto isAccepted = [reply, accepted]() {
        if (!accepted->has_value()) {
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            if (status.isValid())
                *accepted = status.toInt() == 200;
        }
        // An unknown status counts as not accepted but is not stored, so a later call can still
        // find 200.
        return accepted->value_or(false);
    };
    auto gotBytes = std::make_shared<bool>(false);
    connect(reply, &QNetworkReply::readyRead, this, [reply, reader, isAccepted, gotBytes]() {
        if (!isAccepted()) {
            // The body of an error reply is read and thrown away, so its text never reaches the
            // reader as part of an answer.
            reply->readAll();
            return;
        }
        *gotBytes = true;
        reader->feed(reply->readAll());
    });
    connect(reply, &QNetworkReply::finished, this, [reply, reader, isAccepted, gotBytes]() {
        reply->deleteLater();
        // Bytes may still be waiting when the reply finishes; they have to be fed before close(),
        // which makes the reader ignore further input.
        if (isAccepted() && reply->bytesAvailable() > 0) {
            *gotBytes = true;
            reader->feed(reply->readAll());
        }
        // The service ends every answer with an end event of its own, which has finished the
        // reader already. Bytes that stop before it were cut, whatever the transport says: Qt
        // can end a reply without an error when the connection closes in the middle of a
        // chunked body, depending on when its network thread notices the close.
        reader->close(isAccepted() ? StreamEnd::interrupted : StreamEnd::refused);
    });
    return core::Future<void>::resolved();
}

core::Future<std::optional<QString>> AiToolApi::aiGetHuoShanReasoningChat(const Json &messages,
                                                                         const ReasoningToken &token)
{
    return postJson(token.dashscopeUrl.value_or(QString()), reasoningBody(messages, token),
                    token.token.value_or(QString()))
        .then(this, [](const Answer &answer) -> std::optional<QString> {
            if (answer.status != 200)
                return std::nullopt;
            return readReasoningAnswer(answer.body);
        });
}

core::Future<std::optional<QString>> AiToolApi::aiQianwenTranslateChat(const Json &messages, const QwToken &token)
{
    return postJson(token.requestUrl.value_or(QString()), qianwenTranslateBody(messages, token),
                    token.token.value_or(QString()))
        .then(this, [](const Answer &answer) -> std::optional<QString> {
            if (answer.status != 200)
                return std::nullopt;
            return readTranslateAnswer(answer.body);
        });
}

core::Future<std::optional<QwMessage>> AiToolApi::aiQianwenChatV2(const QString &prompt, const QwToken &token,
                                                                  const std::optional<QString> &sessionId)
{
    return postJson(token.requestUrl.value_or(QString()), qianwenChatBody(prompt, sessionId),
                    token.token.value_or(QString()))
        .then(this, [](const Answer &answer) -> std::optional<QwMessage> {
            if (answer.status != 200)
                return std::nullopt;
            return readQianwenAnswer(answer.body);
        });
}

// Uploads the recording as a multipart form and returns the recognised text. An unreadable file is
// a failed future, while a refused address or unusable reply gives an empty optional, so callers
// must handle both.
core::Future<std::optional<QString>> AiToolApi::speechToText(const QString &filePath, const AliToken &token)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return core::Future<std::optional<QString>>::failed(
            core::Failure::of(QStringLiteral("录音文件无法读取"), QStringLiteral("file")));
    // The whole recording is held in memory, so the file need not stay open or exist during the
    // upload.
    const QByteArray bytes = file.readAll();
    auto url = serviceUrl(token.dashscopeUrl.value_or(QString()));
    if (!url)
        return core::Future<std::optional<QString>>::resolved(std::nullopt);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("appkey"), token.appkey.value_or(QString()));
    // Format and rate are fixed and the file is not inspected, so the recording must be WAV at
    // 16000 samples per second.
    query.addQueryItem(QStringLiteral("format"), QStringLiteral("WAV"));
    query.addQueryItem(QStringLiteral("sample_rate"), QStringLiteral("16000"));
    // setQuery replaces any query that the configured address already had.
    url->setQuery(query);

    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart part;
    QByteArray fileName = QFileInfo(filePath).fileName().toUtf8();
    // A quote or line break would end the quoted name or the header early; a"b.wav is sent as
    // a_b.wav.
    fileName.replace('"', '_').replace('\r', '_').replace('\n', '_');
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QByteArray("form-data; name=\"file\"; filename=\"" + fileName + "\""));
    part.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
    part.setBody(bytes);
    form->append(part);

    QNetworkRequest request(*url);
    // Speech has its own limit, which setChatTimeoutForTesting does not change.
    request.setTransferTimeout(kSpeechTimeoutMs);
    // This service takes the token in its own header instead of the Bearer form used by
    // jsonRequest.
    request.setRawHeader("X-NLS-Token", token.token.value_or(QString()).toUtf8());
    QNetworkReply *reply = m_network->post(request, form);
    // The form must exist until the upload ends. As a child of the reply it is deleted together
    // with it, so deleteLater() below frees both.
    form->setParent(reply);
    core::Promise<std::optional<QString>> promise;
    connect(reply, &QNetworkReply::finished, this, [reply, promise]() {
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid() || status.toInt() != 200) {
            promise.resolve(std::nullopt);
            return;
        }
        promise.resolve(readSpeechAnswer(reply->readAll()));
    });
    return promise.future();
}

} // namespace net
