#pragma once

// Reads the English words in a photo (a printed word list, say) through the vision bot whose
// temporary token the API server issues for every call; the bot's instructions live with the
// bot, so the request carries only the image. The answer is the words, one per line.

#include "common/repository/model/HuoShanOcrBean.h"
#include "common/repository/model/OcrResultBean.h"
#include "core/async/Future.h"

#include <QObject>

namespace media {

class ServiceHttp;

class HuoShanOcrUtils : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxFileBytes = 7340032; // 7 MiB, itself accepted
    static inline const QString kTooLargeMessage = QStringLiteral("文件超过7M");

    static HuoShanOcrUtils &instance();
    explicit HuoShanOcrUtils(QObject *parent = nullptr);

    // The recognised words joined by "\n", or "" when nothing was recognised or the request
    // failed. A failing token request fails the future.
    core::Future<QString> ocrWord(const QString &imageFile);

    // The words of the bot's answer ("" for an answer without them); throws WireError for an
    // answer without choices.
    static QString _configWord(const ocr_result_bean::OcrResultBean &answer);
    static bool _isNonChinese(const QString &text);

private:
    static bool _isFileUnderSize(const QString &imageFile);
    core::Future<QString> _requestHuoShanOcr(const QString &dataUrl, const huo_shan_ocr_bean::HuoShanOcrBean &token);

    ServiceHttp *m_http;
};

} // namespace media
