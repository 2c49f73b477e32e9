/*
 * Uploads a list of recorded takes one by one and saves them as one work with an average score.
 * createDubbingWorks() checks the list, resets the observable counters, syncs the server time,
 * then lets uploadFrom() walk the records; uploadSingleFile() and tryUpload() handle one file with
 * its retries. The save request goes out only if no upload is missing. Steps are chained futures,
 * and the closed flag is looked at between them, so closing stops the chain at the next check.
 * m_creating keeps a second run from starting while one is under way.
 */
#include "page/article/article_read_tab/article_listen/DubbingController.h"

#include "common/http/oss/OssUtil.h"
#include "common/repository/api/ArticleStudyApi.h"
#include "common/audio/TimerSource.h"
#include "core/utils/LogUtils.h"
#include "core/utils/Toast.h"
#include "page/article/article_read_tab/article_listen/ListenSettings.h"

#include <QFileInfo>
#include <QSet>

#include <cmath>

namespace article {

using core::Future;

namespace {

// Empty means the object storage services; a value replaces both functions.
std::optional<DubbingController::UploadServices> g_services;

// Asked anew for the sync and for every upload try, so a replacement counts from the next call on.
DubbingController::UploadServices services()
{
    if (g_services)
        return *g_services;
    return DubbingController::UploadServices{
        []() { return net::OssUtil::syncServerTime(); },
        [](const QString &file) { return net::OssUtil::uploadFile(file, QStringLiteral(".wav"), net::UploadType::follow, true); },
    };
}

// A stop for a run whose controller has been closed: ends quietly.
core::Failure closedFailure()
{
    // The recover step in createDubbingWorks() looks for this code and then returns false without
    // a toast or a log line.
    return core::Failure::of(QStringLiteral("closed"), QStringLiteral("closed"));
}

void logLine(const QString &line)
{
    // Plain progress lines: the logger keeps failures only.
    core::printLog(QStringLiteral("DubbingController: ") + line);
}

} // namespace

QString uploadFailuresText(int failed)
{
    return QStringLiteral("有%1条录音上传失败，请重试").arg(failed);
}

void DubbingController::setUploadServices(std::optional<UploadServices> services)
{
    g_services = std::move(services);
}

DubbingController::DubbingController(QObject *parent) : core::Controller(parent) {}

// Scores of "80", "81" and "" give 161 / 2 = 80.5 and so 81: the blank one is left out of the
// count as well as the sum.
int DubbingController::calculateAverageScore(const std::vector<SentenceData> &sentences)
{
    double sum = 0;
    int count = 0;
    for (const SentenceData &sentence : sentences) {
        const QString text = sentence.score.value_or(QString()).trimmed();
        if (text.isEmpty())
            continue;
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok || !std::isfinite(value))
            continue;
        sum += value;
        ++count;
    }
    if (count == 0)
        return 0;
    // The small subtraction keeps a mean that is a hair above a whole number through floating
    // point rounding from going up by a full point.
    const double average = std::ceil(sum / count - 1e-9);
    return int(std::min(100.0, average));
}

// One try; a failure leads to the next through retry, which calls back in here with attempt + 1.
// With three tries there are at most two waits of 500 ms. Running out of tries gives an empty
// result, not a failed future.
Future<std::optional<QString>> DubbingController::tryUpload(const QString &path, int attempt)
{
    using Result = std::optional<QString>;
    if (m_closed)
        return Future<Result>::resolved(Result());
    logLine((attempt == 1 ? QStringLiteral("首次上传") : QStringLiteral("第 %1 次重试").arg(attempt - 1)) +
            QStringLiteral("，文件=") + path);
    // Shared by both ways an upload can go wrong, a blank address and a failed future.
    const auto retry = [this, path, attempt]() -> Future<Result> {
        if (attempt >= kUploadTries || m_closed)
            return Future<Result>::resolved(Result());
        // The timer's callback holds a copy of the promise, and resolving it starts the next try.
        core::Promise<void> waited;
        listenTimers().singleShot(this, std::chrono::milliseconds(kRetryDelayMs), [waited]() { waited.resolve(); });
        return waited.future().then(this, [this, path, attempt]() { return tryUpload(path, attempt + 1); });
    };
    Future<QString> upload;
    // A service that throws right away is turned into a failed future, so it is retried like any
    // other failure.
    try {
        upload = services().uploadFile(path);
    } catch (...) {
        upload = Future<QString>::failed(core::Failure::of(QStringLiteral("upload threw")));
    }
    return upload
        .then(this,
              [attempt, retry](const QString &url) -> Future<Result> {
                  if (!url.trimmed().isEmpty()) {
                      logLine(QStringLiteral("上传成功，第 %1 次，url=").arg(attempt) + url);
                      return Future<Result>::resolved(Result(url));
                  }
                  logLine(QStringLiteral("上传返回空字符串，视为失败，第 %1 次").arg(attempt));
                  return retry();
              })
        .recover(this, [attempt, retry](const core::Failure &failure) -> Future<Result> {
            logLine(QStringLiteral("上传失败，第 %1 次，error=").arg(attempt) + failure.message);
            return retry();
        });
}

// Gives none at once for a take without a path, and for one whose file is gone. Such cases use up
// no tries, as waiting would not bring the file back.
Future<std::optional<QString>> DubbingController::uploadSingleFile(const std::optional<QString> &localPath)
{
    using Result = std::optional<QString>;
    if (!localPath || localPath->isEmpty())
        return Future<Result>::resolved(Result());
    const auto path = ArticleListenFollowAndReadController::takePath(*localPath);
    if (m_closed)
        return Future<Result>::resolved(Result());
    if (!path || !QFileInfo::exists(*path)) {
        logLine(QStringLiteral("本地文件不存在 ") + path.value_or(*localPath));
        return Future<Result>::resolved(Result());
    }
    return tryUpload(*path, 1);
}

// Handles the record at index, then calls itself for the next one, so one upload runs at a time
// and the output keeps the order of the records. The shared pointers keep both lists alive between
// the steps.
Future<void> DubbingController::uploadFrom(std::shared_ptr<std::vector<ScoreResultEntity>> records, std::size_t index,
                                           std::shared_ptr<std::vector<SentenceData>> out)
{
    // A failure and not a plain end: a resolved future would let the chain go on to the save.
    if (m_closed)
        return Future<void>::failed(closedFailure());
    if (index >= records->size())
        return Future<void>::resolved();
    const ScoreResultEntity record = (*records)[index];
    return uploadSingleFile(record.localPath).then(this, [this, records, index, out, record](const std::optional<QString> &url) {
        if (m_closed)
            return Future<void>::failed(closedFailure());
        // A failed take does not stop the walk. The rest are still uploaded, and the gap between
        // the total and this count is the number of failures.
        if (url)
            successCount = successCount() + 1;
        // A missing score becomes "0" and not blank, so it counts in the average: "90" and "0"
        // give 45, while "90" and a blank would give 90.
        QString score = record.result ? record.result->score : QString();
        if (score.isEmpty())
            score = QStringLiteral("0");
        out->emplace_back(record.sentenceId, model::Text(score), url ? model::Text(*url) : model::Text());
        return uploadFrom(records, index + 1, out);
    });
}

Future<bool> DubbingController::createDubbingWorks(const std::vector<ScoreResultEntity> &records, int sentenceCount,
                                                   std::function<void()> onStart, qint64 bookId)
{
    // A call during a running creation is turned down without a message and leaves the running one
    // alone.
    if (m_closed || m_creating)
        return Future<bool>::resolved(false);
    // The distinct ids catch repeats that the size alone would miss: three sentences with records
    // for 1, 2 and 2 have the right size but only two ids.
    QSet<qint64> ids;
    for (const auto &record : records)
        ids.insert(record.sentenceId);
    if (sentenceCount <= 0 || int(records.size()) != sentenceCount || ids.size() != sentenceCount) {
        core::showToast(kNeedAllSentencesText);
        return Future<bool>::resolved(false);
    }
    // The uploads go on after this call has returned, when the caller's list may have changed or
    // gone.
    auto copy = std::make_shared<std::vector<ScoreResultEntity>>(records);
    m_creating = true;
    // Reset before onStart runs, so a view opened there starts with this run's total and no
    // leftover success.
    isComplete = false;
    totalCount = int(copy->size());
    successCount = 0;
    auto sentences = std::make_shared<std::vector<SentenceData>>();
    // An exception from the callback is swallowed; the creation goes on without it.
    try {
        if (onStart)
            onStart();
    } catch (...) {
    }
    Future<void> sync;
    try {
        sync = services().syncServerTime();
    } catch (...) {
        sync = Future<void>::failed(core::Failure::of(QStringLiteral("sync threw")));
    }
    return sync
        .then(this, [this, copy, sentences]() { return uploadFrom(copy, 0, sentences); })
        .then(this,
              [this, copy, sentences, bookId]() -> Future<bool> {
                  // With five takes and three uploaded this is 2: the toast names that number and
                  // nothing is saved. This ends normally, not through recover, so m_creating has
                  // to be cleared here.
                  const int failed = int(copy->size()) - successCount();
                  if (failed > 0) {
                      core::showToast(uploadFailuresText(failed));
                      m_creating = false;
                      return Future<bool>::resolved(false);
                  }
                  nlohmann::ordered_json list = nlohmann::ordered_json::array();
                  for (const auto &sentence : *sentences)
                      list.push_back(sentence.toJson());
                  const nlohmann::ordered_json body{
                      {"readBookId", bookId}, {"score", calculateAverageScore(*sentences)}, {"sentenceData", list}};
                  return net::ShadowingApi::instance().saveUserReadShadowing(body).then(this, [this]() {
                      if (m_closed)
                          return Future<bool>::failed(closedFailure());
                      isComplete = true;
                      m_creating = false;
                      return Future<bool>::resolved(true);
                  });
              })
        .recover(this, [this](const core::Failure &failure) {
            m_creating = false;
            if (failure.code == QLatin1String("closed") || m_closed)
                return false;
            logLine(QStringLiteral("createDubbingWorks 异常 ") + failure.message);
            core::showToast(kDubbingFailedText);
            return false;
        });
}

void DubbingController::onClose()
{
    // Only raises the flag; the pending steps notice it when they next run.
    m_closed = true;
}

} // namespace article
