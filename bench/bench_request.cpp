// Cost of one signed request with an encrypted answer through DioInstance (headers, signature,
// envelope, AES decryption, JSON) against a raw QNetworkAccessManager GET of the same bytes,
// both against the loopback fake API server in the same run.
#include "../tests/net/NetTestSupport.h"
#include "BenchRow.h"
#include "FakeHttpServer.h"

#include "common/http/DioInstance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace {

constexpr int kWarmUp = 50;
// An odd number leaves one true middle batch: index 10 of 21 once ordered.
constexpr int kBatches = 21;
constexpr int kBatchSize = 50;

net::Json samplePayload()
{
    net::Json words = net::Json::array();
    for (int i = 0; i < 20; ++i)
        words.push_back({{"wordsBasicId", i}, {"word", "apple"}, {"meaning", "苹果；苹果树"}, {"score", 87.5}});
    return {{"bookId", 5}, {"words", words}};
}

// Average time of one request within a batch. A batch of 50 that takes 25,000,000 ns is 25,000 us,
// or 500 us a request.
double batchMicros(const std::function<void()> &request)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kBatchSize; ++i)
        request();
    return double(clock.nsecsElapsed()) / 1000.0 / kBatchSize;
}

// Takes a copy because nth_element reorders it. The list must not be empty; for an even count the
// upper of the two middle values is returned.
double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Per-request times of both ways, measured in alternating batches so that a busy moment of the
// machine weighs on both alike; the median batch of each is reported.
std::pair<double, double> compare(const std::function<void()> &piped, const std::function<void()> &raw)
{
    // Both ways run untimed first, so that first-use costs such as opening connections do not land
    // in the first batch.
    for (int i = 0; i < kWarmUp; ++i) {
        piped();
        raw();
    }
    std::vector<double> pipedTimes, rawTimes;
    for (int b = 0; b < kBatches; ++b) {
        pipedTimes.push_back(batchMicros(piped));
        rawTimes.push_back(batchMicros(raw));
    }
    return {median(pipedTimes), median(rawTimes)};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    testsupport::FakeHttpServer server;
    if (!server.listen())
        return 1;
    nettest::configure(server.url().toString());
    // The payload is dumped to text, encrypted to hex and carried in the envelope as a JSON
    // string, so the client has to decrypt it before it can parse the words.
    const testsupport::FakeReply reply = testsupport::FakeReply::envelope(
        net::Json(nettest::encryptToHex(QByteArray::fromStdString(samplePayload().dump()))), 200, 2);
    server.route("/book-info/wordsDetailInfo", reply);

    net::DioInstance dio;
    dio.initDio();
    // The stored user is handed over as an already resolved future, so no wait for storage enters
    // the timing.
    dio.setServices({[]() {
                         return core::Future<std::optional<net::StoredUser>>::resolved(
                             net::StoredUser{QStringLiteral("tk"), QStringLiteral("u1")});
                     },
                     {}, {}, {}, []() { return QStringLiteral("1.0.0"); }, []() { return QStringLiteral("ios"); }});
    // Turns the asynchronous request into a blocking one. Success and failure both quit the loop,
    // so a failed request also ends the wait and its time still counts. The callbacks must arrive
    // after exec has started, because an earlier quit has no effect on it.
    const auto signedRequest = [&dio]() {
        QEventLoop loop;
        dio.get(QStringLiteral("/book-info/wordsDetailInfo"))
            .subscribe(&loop, [&loop](const net::Response &) { loop.quit(); },
                       [&loop](const core::Failure &) { loop.quit(); });
        loop.exec();
    };
    // One manager serves all raw requests, just as one DioInstance serves all signed ones.
    QNetworkAccessManager manager;
    const QUrl url = server.url(QStringLiteral("/book-info/wordsDetailInfo?login=true"));
    const auto rawGet = [&manager, &url]() {
        QEventLoop loop;
        QNetworkReply *r = manager.get(QNetworkRequest(url));
        QObject::connect(r, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        // Reading the body keeps the transfer of the bytes into the caller's hands part of the raw
        // cost.
        r->readAll();
        // Called outside any running loop, so the reply is deleted when a later request runs its
        // own loop.
        r->deleteLater();
    };
    const auto [piped, raw] = compare(signedRequest, rawGet);

    std::printf("signed+decrypted DioInstance request: %.1f us\n", piped);
    std::printf("raw QNetworkAccessManager GET:        %.1f us\n", raw);
    std::printf("ratio: %.2fx\n", piped / raw);
    // Reported without a limit; the raw GET is there for comparison only.
    benchrow::print("request", "signed, decrypted request", piped, "us", raw, benchrow::none());
    return 0;
}
