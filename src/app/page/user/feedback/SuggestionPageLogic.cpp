/*
 * Holds the state of a feedback form and runs its outside calls. Edits change a member and then
 * emit changed(), so a listener re-reads the getters. A picture passes through
 * pickImageFromGallery, pickAndUpload and convertToSRGB before its address lands in m_images;
 * submit then sends description, addresses and type through addSubmit. showRecord fills the same
 * fields from an earlier record, and a status other than 0 makes the type and picture actions
 * return early.
 */
#include "page/user/feedback/SuggestionPageLogic.h"

#include "common/http/oss/OssUtil.h"
#include "common/repository/api/AccountApi.h"
#include "common/utils/PermissionPage.h"
#include "core/utils/LoadingManager.h"
#include "core/utils/Toast.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTimer>

namespace usercenter {

namespace {

const QString kEmptyDescription = QStringLiteral("反馈内容不能为空");
const QString kSubmitted = QStringLiteral("已提交");
const QString kTooManyImages = QStringLiteral("上传图片不能超过10张");
const QString kNoPermission = QStringLiteral("权限不足");
const QString kUploading = QStringLiteral("上传中");
const QString kFileTooLarge = QStringLiteral("文件大小不能超过5MB");
const QString kUploadFailed = QStringLiteral("图片上传失败");
const QString kPngSuffix = QStringLiteral(".png");

core::Future<void> done() { return core::Future<void>::resolved(); }

// Fills the empty members one by one, so a caller can replace a single call and keep the rest.
FeedbackServices withDefaults(FeedbackServices services)
{
    if (!services.photosPermission)
        services.photosPermission = [] { return core::PermissionPage::getPhotosPermission(nullptr); };
    // The default picks nothing, so without a picker from the caller the add tile's run ends after
    // the permission step.
    if (!services.pickImage)
        services.pickImage = [] { return core::Future<std::optional<QString>>::resolved(std::nullopt); };
    if (!services.upload)
        services.upload = [](const QString &file) {
            return net::OssUtil::uploadFile(file, kPngSuffix, net::UploadType::feedBack);
        };
    if (!services.deleteUpload)
        services.deleteUpload = [](const QString &url) { return net::OssUtil::deleteFile(url); };
    return services;
}

// An entry that is not a string becomes an empty string instead of being dropped, so the images
// keep the record's count and order.
QString jsonText(const model::Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

} // namespace

const QList<FeedbackType> &Suggestion_pageLogic::types()
{
    // Built on the first call and kept, so the returned reference stays valid. The values are the
    // ones sent with the report, not positions in the list: 99 is the fourth entry.
    static const QList<FeedbackType> list = {
        {1, QStringLiteral("登录")},
        {2, QStringLiteral("账户")},
        {5, QStringLiteral("设计/交互")},
        {99, QStringLiteral("其他")},
    };
    return list;
}

Suggestion_pageLogic::Suggestion_pageLogic(FeedbackServices services, QObject *parent)
    : QObject(parent), m_services(withDefaults(std::move(services))), m_guardTimer(new QTimer(this))
{
    m_guardTimer->setSingleShot(true);
    m_guardTimer->setInterval(kSubmitGuardMs);
    // The timer releases the guard, not the end of the request.
    connect(m_guardTimer, &QTimer::timeout, this, [this] { m_submitGuard = false; });
}

void Suggestion_pageLogic::showRecord(const FeedBackList &record)
{
    m_record = record;
    // A record without a status counts as open and stays editable; one without a type falls back
    // to 1, the first entry of types().
    m_status = int(record.status.value_or(kStatusOpen));
    m_type = int(record.type.value_or(kDefaultType));
    m_description = record.content.value_or(QString());
    m_images.clear();
    for (const auto &value : record.contentFileList.value_or(std::vector<model::Json>{}))
        m_images << jsonText(value);
    // Emitted once, after the last field is set, so listeners do not see a half-copied record.
    emit changed();
}

void Suggestion_pageLogic::selectType(int type)
{
    if (!isEditable() || type == m_type)
        return;
    m_type = type;
    emit changed();
}

void Suggestion_pageLogic::setDescription(const QString &text)
{
    // The length counts UTF-16 units. With 200 already kept, a 201st typed at the end is cut off
    // again, the text equals the old one and no signal goes out.
    const QString kept = text.left(kMaxDescriptionLength);
    if (kept == m_description)
        return;
    m_description = kept;
    emit changed();
}

void Suggestion_pageLogic::removeImage(int index)
{
    if (!isEditable() || index < 0 || index >= m_images.size())
        return;
    // The address is taken out before the signal, so listeners see the shorter list, and the local
    // copy is still there for the storage delete.
    const QString url = m_images.takeAt(index);
    emit changed();
    // The tile is gone already; a failed storage delete leaves only an orphaned object.
    m_services.deleteUpload(url).onFailed(this, [](const core::Failure &) {});
}

core::Future<void> Suggestion_pageLogic::submit()
{
    if (m_submitGuard)
        return done();
    // The guard is set before the empty check, so repeated taps on an empty form show the message
    // at most once per 1500 ms.
    m_submitGuard = true;
    m_guardTimer->start();
    if (m_description.isEmpty()) {
        core::showToast(kEmptyDescription);
        return done();
    }
    return addSubmit();
}

core::Future<void> Suggestion_pageLogic::addSubmit()
{
    // Text and pictures are cleared in the success step, so a failed request leaves the form
    // filled for another try. The chosen type survives a successful one.
    return net::UserApi::instance().addFeedBack(m_description, m_images, m_type).then(this, [this](bool) {
        core::showToast(kSubmitted);
        m_description.clear();
        m_images.clear();
        emit changed();
    });
}

core::Future<void> Suggestion_pageLogic::pickImageFromGallery(QWidget *context)
{
    Q_UNUSED(context);
    if (!isEditable())
        return done();
    // Checked before the limit, so a tap during a running upload stays silent even when the list
    // is full.
    if (m_picking.running())
        return done();
    // With 9 pictures one more may be picked; with 10 the tap ends here, before the permission is
    // asked for.
    if (m_images.size() >= kMaxImages) {
        core::showToast(kTooManyImages);
        return done();
    }
    return m_picking.run(this, [this] { return pickAndUpload(); });
}

core::Future<void> Suggestion_pageLogic::pickAndUpload()
{
    return m_services.photosPermission()
        .then(this,
              [this](bool granted) {
                  if (!granted) {
                      core::showToast(kNoPermission);
                      // A refusal is passed on as "nothing picked", so the next step has one early
                      // exit for both cases.
                      return core::Future<std::optional<QString>>::resolved(std::nullopt);
                  }
                  return m_services.pickImage();
              })
        .then(this, [this](const std::optional<QString> &picked) {
            if (!picked)
                return done();
            core::LoadingManager::show(nullptr, false, kUploading);
            // Measures the picked file, not the PNG made from it later. Exactly 5242880 bytes
            // still passes. This exit hides the overlay itself because the finally below belongs
            // to the conversion.
            if (QFileInfo(*picked).size() > kMaxImageBytes) {
                core::showToast(kFileTooLarge);
                core::LoadingManager::hide();
                return done();
            }
            // finally hides the overlay whether the upload succeeds or fails; the returned path is
            // not needed here.
            return convertToSRGB(*picked).toVoid().finally(this, [] { core::LoadingManager::hide(); });
        });
}

core::Future<QString> Suggestion_pageLogic::convertToSRGB(const QString &pickedFile)
{
    QImageReader reader(pickedFile);
    reader.setAutoTransform(true); // turns the pixels upright by the orientation tag
    const QImage image = reader.read();
    // An unreadable file returns its own path without an upload, so m_images stays as it is and no
    // tile appears.
    if (image.isNull())
        return core::Future<QString>::resolved(pickedFile);
    // The suffix goes behind the full name, so "a.jpg" becomes "a.jpg_sRGB.png" and the picked
    // file is not overwritten.
    const QString written = pickedFile + kSrgbSuffix;
    if (!image.save(written, "PNG"))
        return core::Future<QString>::resolved(pickedFile);
    return m_services.upload(written).then(this, [this, written](const QString &url) {
        // A refused upload gives no address; a tile without a picture would be sent as "".
        if (url.isEmpty()) {
            core::showToast(kUploadFailed);
            return written;
        }
        m_images << url;
        emit changed();
        return written;
    });
}

QString Suggestion_pageLogic::answerMessage() const
{
    // The order matters: the record, then its list, then a first entry must exist before front()
    // may be read. A form without a record gives an empty string.
    if (!m_record || !m_record->questionAndAnswerList || m_record->questionAndAnswerList->empty())
        return {};
    return m_record->questionAndAnswerList->front().message.value_or(QString());
}

QString Suggestion_pageLogic::answerTime() const
{
    if (!m_record || !m_record->questionAndAnswerList || m_record->questionAndAnswerList->empty())
        return {};
    return m_record->questionAndAnswerList->front().datetime.value_or(QString());
}

} // namespace usercenter
