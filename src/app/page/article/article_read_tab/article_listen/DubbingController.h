#pragma once

// Turns the learner's follow-read takes of a whole article into a dubbing work: every sentence
// needs a take; the takes are uploaded one after another (three tries each), and the work is
// saved with its average score. The progress dialog follows totalCount, successCount and
// isComplete. Closing the controller ends a running creation at its next step, quietly.

#include "common/repository/model/ShadowingBean.h"
#include "core/async/Future.h"
#include "core/base/Controller.h"
#include "core/base/Observable.h"
#include "page/article/article_read_tab/article_listen/FollowReadController.h"

#include <functional>
#include <optional>
#include <vector>

namespace article {

using model::shadowing_bean::SentenceData;

inline const QString kNeedAllSentencesText = QStringLiteral("跟读全部句子才能生成配音作品");
inline const QString kDubbingFailedText = QStringLiteral("配音作品生成失败，请重试");
inline const QString kFinishRecordingFirstText = QStringLiteral("请先结束当前录音");
// "有" + N + "条录音上传失败，请重试"
QString uploadFailuresText(int failed);

class DubbingController : public core::Controller {
    Q_OBJECT
public:
    static constexpr int kUploadTries = 3;
    static constexpr int kRetryDelayMs = 500;

    // Where the clock sync and the uploads go (object storage by default; tests replace them).
    struct UploadServices {
        std::function<core::Future<void>()> syncServerTime;
        std::function<core::Future<QString>(const QString &file)> uploadFile;
    };
    static void setUploadServices(std::optional<UploadServices> services);

    explicit DubbingController(QObject *parent = nullptr);

    core::Observable<bool> isComplete{false};
    core::Observable<int> totalCount{0};
    core::Observable<int> successCount{0};
    bool isCreating() const { return m_creating; }

    // True once the work has been saved.
    core::Future<bool> createDubbingWorks(const std::vector<ScoreResultEntity> &records, int sentenceCount,
                                          std::function<void()> onStart, qint64 bookId);
    // The take's public address after at most three tries, or none.
    core::Future<std::optional<QString>> uploadSingleFile(const std::optional<QString> &localPath);
    // The ceiling of the mean of the readable scores, at most 100; 0 with none.
    static int calculateAverageScore(const std::vector<SentenceData> &sentences);

    void onClose() override;
    bool closed() const { return m_closed; }

private:
    core::Future<std::optional<QString>> tryUpload(const QString &path, int attempt);
    core::Future<void> uploadFrom(std::shared_ptr<std::vector<ScoreResultEntity>> records, std::size_t index,
                                  std::shared_ptr<std::vector<SentenceData>> out);

    bool m_creating = false;
    bool m_closed = false;
};

} // namespace article
