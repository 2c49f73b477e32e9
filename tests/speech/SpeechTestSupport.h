/*
 * Replaces the process-wide speech server API and feedback callbacks with fakes that answer at
 * once from plain fields. A test builds a SpeechFixture, sets the fields of its api, runs the code
 * under test and then reads the request counters, toasts and hides. The fixture must outlive the
 * work it serves, because its destructor uninstalls both fakes.
 */
#pragma once

// What the speech tests share: a scripted stand-in for the API server's speech routines, a
// recorder of toasts, and waiting for a future's value.

#include "AsyncTestSupport.h"

#include "common/service/MediaFeedback.h"
#include "common/service/SpeechServerApi.h"

#include <QStringList>

namespace speechtest {

// Ends the process with qFatal on timeout or failure, since QVERIFY cannot leave a function that
// returns a value. The result is read only after both checks.
template <typename T>
T valueOf(const core::Future<T> &future, int timeoutMs = 10000)
{
    if (!testsupport::waitForSettled(future, timeoutMs))
        qFatal("future did not settle");
    if (future.isFailed())
        qFatal("future failed: %s", qPrintable(future.failure()->message));
    return *future.result();
}

class FakeSpeechServerApi : public media::SpeechServerApi {
public:
    qint64 timestamp = 1700000000123;
    std::optional<media::hs_tts_token_json::HsTtsTokenJson> ttsToken;
    media::huo_shan_ocr_bean::HuoShanOcrBean ocrToken;
    QString learner = QStringLiteral("learner-7");
    int ttsTokenRequests = 0;
    int ocrTokenRequests = 0;

    core::Future<qint64> nowTimestamp() override { return core::Future<qint64>::resolved(timestamp); }
    core::Future<std::optional<media::hs_tts_token_json::HsTtsTokenJson>> huoShanTtsToken() override
    {
        // Counted on each call, so a test can prove that no token was asked for.
        ++ttsTokenRequests;
        return core::Future<std::optional<media::hs_tts_token_json::HsTtsTokenJson>>::resolved(ttsToken);
    }
    core::Future<media::huo_shan_ocr_bean::HuoShanOcrBean> huoShanOcrToken() override
    {
        ++ocrTokenRequests;
        return core::Future<media::huo_shan_ocr_bean::HuoShanOcrBean>::resolved(ocrToken);
    }
    QString learnerId() const override { return learner; }
};

// Installs a fake server API and records toasts and overlay hides until it goes.
struct SpeechFixture {
    std::shared_ptr<FakeSpeechServerApi> api = std::make_shared<FakeSpeechServerApi>();
    std::shared_ptr<QStringList> toasts = std::make_shared<QStringList>();
    std::shared_ptr<int> loadingHides = std::make_shared<int>(0);

    SpeechFixture()
    {
        media::SpeechServerApi::install(api);
        // The callbacks hold their own shared pointers, not the fixture, so the list and counter
        // live as long as the callbacks do.
        media::MediaFeedback::install([toasts = toasts](const QString &text) { toasts->append(text); },
                                      [hides = loadingHides]() { ++*hides; });
    }
    ~SpeechFixture()
    {
        media::SpeechServerApi::install(nullptr);
        media::MediaFeedback::install({}, {});
    }
};

} // namespace speechtest
