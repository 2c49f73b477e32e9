#pragma once

// Shared set-up of the tutor's tests: the loopback fake as the API server and every outside
// AI service, the learner, the preferences on a throw-away file, the recordings folder, the
// reveal timer and a record of the toasts.

#include "PngBytes.h"
#include "AsyncTestSupport.h"
#include "FakeAudioHost.h"
#include "FakeClock.h"
#include "FakeHttpServer.h"
#include "ManualTimerSource.h"
#include "PreferenceFixture.h"
#include "../net/NetTestSupport.h"

#include "common/http/DioInstance.h"
#include "common/navigation/RouteUtils.h"
#include "common/repository/api/ai_api/AiApi.h"
#include "common/repository/api/ai_api/AiToolApi.h"
#include "common/utils/MediaDirectories.h"
#include "common/utils/PermissionManager.h"
#include "core/utils/TimeUtils.h"
#include "core/utils/Toast.h"
#include "page/spoken_ai/chat/AiBots.h"
#include "page/spoken_ai/chat/ChatController.h"
#include "page/spoken_ai/chat/SpeechToText.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>

namespace tutortest {

using testsupport::FakeReply;
using Json = nlohmann::ordered_json;

inline const QString kTokenPath = QStringLiteral("/chat/getHuoShanReasoningAIToken");
inline const QString kStreamPath = QStringLiteral("/llm/reasoning");
inline const QString kSecretToken = QStringLiteral("tok-secret-42");

// The text a JSON value holds (empty for anything else).
inline QString jstr(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QStringLiteral("<%1>").arg(QString::fromStdString(value.dump()));
}

// One streamed event line carrying `delta`.
inline QByteArray deltaLine(const QString &delta)
{
    Json event{{"type", "response.output_text.delta"}, {"delta", delta.toStdString()}};
    return "data: " + QByteArray::fromStdString(event.dump()) + "\n";
}

inline QByteArray streamOf(const QStringList &pieces, bool done = true)
{
    QByteArray body;
    for (const QString &piece : pieces)
        body += deltaLine(piece);
    if (done)
        body += "data: {\"type\":\"response.completed\"}\ndata: [DONE]\n";
    return body;
}

// A whole answer of the reasoning service.
inline FakeReply reasoningAnswer(const QString &text)
{
    return FakeReply::json(Json{{"output", Json::array({Json{{"type", "message"},
                                                              {"content", Json::array({Json{{"type", "output_text"},
                                                                                            {"text", text.toStdString()}}})}}})}});
}

// A small real picture for screenshot fixtures: a diagonal blend with a light disc, as PNG.
inline QByteArray picturePng(QSize size, QColor from, QColor to)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient blend(0, 0, size.width(), size.height());
    blend.setColorAt(0, from);
    blend.setColorAt(1, to);
    painter.fillRect(image.rect(), blend);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(255, 255, 255, 150));
    painter.setPen(Qt::NoPen);
    const int side = qMin(size.width(), size.height()) / 2;
    painter.drawEllipse(QRect(size.width() / 2 - side / 2, size.height() / 2 - side / 2, side, side));
    painter.end();
    return testsupport::pngBytes(image);
}

class Environment {
public:
    Environment()
    {
        server = std::make_unique<testsupport::FakeHttpServer>();
        listening = server->listen();
        nettest::configure(server->url().toString());
        net::DioInstance::instance().setServices({
            []() { return core::Future<std::optional<net::StoredUser>>::resolved(net::StoredUser{"tk", "learner-7"}); },
            []() {},
            [this](const QString &text) { serverToasts << text; },
            []() {},
            []() { return QStringLiteral("1.0.0"); },
            []() { return QStringLiteral("ios"); },
        });
        prefs = std::make_unique<testsupport::PreferenceFixture>();
        media::MediaDirectories::overrideForTesting(folder.path() + QStringLiteral("/docs"), folder.path() + QStringLiteral("/cache"));
        recorder = std::make_unique<testsupport::FakeRecorderHost>();
        core::PermissionManager::setProbe([this]() { return core::Future<bool>::resolved(microphone); });
        spoken::SpeechToText::setLearnerSource([this]() { return learner; });
        spoken::BaseAiBot::setTimerSource(&timers);
        core::setServerTimestampRequest({});
        net::AiApi::setCachedTokenText(QString());
        net::AiToolApi::setChatTimeoutForTesting(0);
        toastWatch = QObject::connect(&core::Toast::instance(), &core::Toast::shown, &core::Toast::instance(),
                                      [this](const QString &text) { toasts << text; });
        routeToken();
        // Toasts need a root navigator to show on.
        navigator = core::RouteUtils::createRootNavigator(&host);
        navigator->pushPage(new QWidget);
        host.resize(400, 300);
    }

    ~Environment()
    {
        spoken::BaseAiBot::setTimerSource(nullptr);
        spoken::SpeechToText::setLearnerSource({});
        core::PermissionManager::setProbe({});
        QObject::disconnect(toastWatch);
    }

    // The reasoning credential, pointing at `path` of the fake.
    void routeToken(const QString &path = kStreamPath, std::optional<QString> url = std::nullopt)
    {
        const qint64 expiry = QDateTime::currentSecsSinceEpoch() + 3600;
        server->route(kTokenPath, FakeReply::envelope(Json{{"dashscopeUrl", url.value_or(server->url(path).toString()).toStdString()},
                                                          {"endModel", "reason-1"},
                                                          {"token", kSecretToken.toStdString()},
                                                          {"expires_at", expiry}}));
    }

    // Serves a picture at `path` of the fake server and gives its address.
    std::string servePicture(const QString &path, QSize size, QColor from, QColor to)
    {
        server->route(path, FakeReply::text(picturePng(size, from, to), "image/png"));
        return server->url(path).toString().toStdString();
    }

    // Advances the reveal timer in 30 ms ticks, letting events run in between.
    void tick(int ticks = 1)
    {
        for (int i = 0; i < ticks; ++i) {
            timers.advance(std::chrono::milliseconds(30));
            QCoreApplication::processEvents();
        }
    }

    QWidget host;
    core::Navigator *navigator = nullptr;
    QTemporaryDir folder;
    std::unique_ptr<testsupport::FakeHttpServer> server;
    bool listening = false;
    std::unique_ptr<testsupport::PreferenceFixture> prefs;
    std::unique_ptr<testsupport::FakeRecorderHost> recorder;
    testsupport::ManualTimerSource timers;
    testsupport::FakeClock clock{QDateTime(QDate(2026, 1, 5), QTime(9, 0))};
    bool microphone = true;
    QString learner = QStringLiteral("learner-7");
    QStringList toasts;
    QStringList serverToasts;
    QMetaObject::Connection toastWatch;
};

// The chat's first or last message, or an empty stand-in while it has none: a QTRY retry may
// look just as a scene change has cleared the list, and indexing an empty list would abort the
// whole test executable instead of failing one comparison.
inline spoken::ChatMessagePtr messageAtEnd(const spoken::ChatController *chat, bool last)
{
    const auto messages = chat->messages();
    if (!messages.isEmpty())
        return last ? messages.last() : messages.first();
    return std::make_shared<spoken::ChatMessageModel>(0, spoken::ChatRoleEnum::system, QString(), spoken::MessageType::text);
}
inline spoken::ChatMessagePtr firstMessage(const spoken::ChatController *chat) { return messageAtEnd(chat, false); }
inline spoken::ChatMessagePtr lastMessage(const spoken::ChatController *chat) { return messageAtEnd(chat, true); }

// Advances the reveal until the chat's newest answer shows all that has arrived of it, and one
// tick more so that an answer whose stream has ended completes. The reveal shows one code point
// per tick: a wait that ticked once per try would need a try per letter, and a busy machine
// makes every try slow enough to run out of time before a short sentence is shown.
inline void revealArrived(Environment &env, const spoken::ChatController *chat)
{
    const spoken::ChatMessagePtr answer = lastMessage(chat);
    // Bounded by the answer's length: each tick shows one more code point.
    for (qsizetype left = answer->text.size(); left > 0 && answer->isStreaming && answer->displayText().size() < answer->text.size(); --left)
        env.tick();
    env.tick();
}

// Waits until `done` holds while the reveal shows whatever has arrived.
template <typename Condition>
bool revealUntil(Environment &env, const spoken::ChatController *chat, Condition done, int timeoutMs = 5000)
{
    return QTest::qWaitFor([&]() {
        revealArrived(env, chat);
        return done();
    }, testsupport::scaledTimeout(timeoutMs));
}

} // namespace tutortest
