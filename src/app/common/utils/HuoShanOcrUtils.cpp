/*
 * Turns a picture file into the non-Chinese words a vision bot reads in it. ocrWord checks the
 * file size, fetches a token and hands the picture as a data URL to _requestHuoShanOcr, which
 * posts it and passes the answer through _configWord. A failed token request, a token without a
 * bot and an unreadable picture fail the returned future. From the post onwards a failure is
 * logged and becomes an empty string instead.
 */
#include "common/utils/HuoShanOcrUtils.h"

#include "common/repository/model/JsonNesting.h"
#include "common/service/MediaFeedback.h"
#include "common/service/ServiceHttp.h"
#include "common/service/SpeechServerApi.h"
#include "core/base/ProcessObjects.h"

#include <QFile>
#include <QFileInfo>

namespace media {

using wire::Json;

namespace {

constexpr int kHttpOk = 200;
constexpr char32_t kFirstHan = 0x4E00;
constexpr char32_t kLastHan = 0x9FFF;
// The prefix names PNG whatever the picture is; the bot reads the bytes.
const QString kDataUrlPrefix = QStringLiteral("data:image/png;base64,");

Json requestBody(const QString &dataUrl, const QString &botId)
{
    Json imagePart = {{"type", "image_url"}, {"image_url", {{"url", dataUrl.toStdString()}}}};
    // Json::array keeps content a list although it has one part; the nested brace pairs become
    // objects.
    Json message = {{"role", "user"}, {"content", Json::array({imagePart})}};
    Json body = Json::object();
    body["messages"] = Json::array({message});
    body["model"] = botId.toStdString();
    body["thinking"] = {{"type", "disabled"}};
    return body;
}

// A word member as text; a missing or null value gives no word.
QString wordText(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_null())
        return {};
    // Other JSON values are kept as their JSON text, so the number 12 gives "12".
    return QString::fromStdString(value.dump());
}

} // namespace

HuoShanOcrUtils &HuoShanOcrUtils::instance()
{
    static auto *utils = core::keptUntilApplicationEnds(new HuoShanOcrUtils);
    return *utils;
}

HuoShanOcrUtils::HuoShanOcrUtils(QObject *parent) : QObject(parent), m_http(new ServiceHttp(this)) {}

// The limit itself passes: 7340032 bytes are accepted and 7340033 are not. A path that names no
// file gives false too.
bool HuoShanOcrUtils::_isFileUnderSize(const QString &imageFile)
{
    const QFileInfo info(imageFile);
    return info.isFile() && info.size() <= kMaxFileBytes;
}

bool HuoShanOcrUtils::_isNonChinese(const QString &text)
{
    // toUcs4 yields whole code points, so a character outside the 16-bit range is compared as one
    // value, not as two surrogates. Empty text passes.
    for (const char32_t c : text.toUcs4()) {
        if (c >= kFirstHan && c <= kLastHan)
            return false;
    }
    return true;
}

core::Future<QString> HuoShanOcrUtils::ocrWord(const QString &imageFile)
{
    if (!_isFileUnderSize(imageFile)) {
        MediaFeedback::toast(kTooLargeMessage);
        return core::Future<QString>::resolved(QString());
    }
    return SpeechServerApi::current().huoShanOcrToken().then(
        this, [this, imageFile](const huo_shan_ocr_bean::HuoShanOcrBean &token) {
            // _requestHuoShanOcr dereferences botId without a test, so it has to be present before
            // that call.
            if (!token.botId)
                throw std::runtime_error("the recognition token names no bot");
            QFile file(imageFile);
            if (!file.open(QIODevice::ReadOnly))
                throw std::runtime_error("the picture cannot be read");
            return _requestHuoShanOcr(kDataUrlPrefix + QString::fromLatin1(file.readAll().toBase64()), token);
        });
}

core::Future<QString> HuoShanOcrUtils::_requestHuoShanOcr(const QString &dataUrl,
                                                          const huo_shan_ocr_bean::HuoShanOcrBean &token)
{
    const QUrl url(token.dashcodeUrl.value_or(QString()));
    if (!ServiceHttp::isAllowedServiceUrl(url)) {
        MediaFeedback::logCaught(QStringLiteral("HuoShanOcrUtils: the recognition address is not https"));
        return core::Future<QString>::resolved(QString());
    }
    const HttpHeaders headers{{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")},
                              {QByteArrayLiteral("Authorization"), "Bearer " + token.token.value_or(QString()).toUtf8()}};
    const QByteArray body = QByteArray::fromStdString(requestBody(dataUrl, *token.botId).dump());
    return m_http->post(url, body, headers)
        .then(this,
              [](const HttpAnswer &answer) {
                  // Another status gives no words and the body is not parsed.
                  if (answer.status != kHttpOk)
                      return QString();
                  return _configWord(wire::parse<ocr_result_bean::OcrResultBean>(answer.body));
              })
        .recover(this, [](const core::Failure &failure) {
            MediaFeedback::logCaught(QStringLiteral("HuoShanOcrUtils: ") + failure.message);
            return QString();
        });
}

QString HuoShanOcrUtils::_configWord(const ocr_result_bean::OcrResultBean &answer)
{
    // Missing choices throw, which ends in the recover step of _requestHuoShanOcr; an empty list
    // only means no words.
    if (!answer.choices)
        throw wire::WireError("the answer has no choices");
    if (answer.choices->empty())
        return {};
    const auto &message = answer.choices->front().message;
    if (!message || !message->content)
        return {};
    const QString content = *message->content;
    // The content is itself JSON text. A reply without "word" anywhere in it is not parsed, so
    // plain prose gives an empty result rather than a parse error.
    if (!content.contains(QStringLiteral("word")))
        return {};
    const QByteArray text = content.toUtf8();
    const Json list = model::json_nesting::parse<Json>(text);
    if (!list.is_array())
        return {};
    QStringList words;
    // For [{"word":"apple"},{"word":"苹果"},{"word":null},{"word":12}] the result is "apple" and
    // "12" on two lines: the Chinese entry and the empty one are dropped.
    for (const Json &element : list) {
        if (!element.is_object() || !element.contains("word"))
            continue;
        const QString word = wordText(element["word"]);
        if (!word.isEmpty() && _isNonChinese(word))
            words.append(word);
    }
    return words.join(QLatin1Char('\n'));
}

} // namespace media
