/*
 * Runs an avatar change as a chain of futures: camera check, permission, picking, size check,
 * cropping, compression, local write, upload, account update, deletion of the previous picture and
 * refresh of the user. selectPhoto passes the picked path to cropAndUpload, which passes the
 * compressed file's path to uploadAndSave. The continuations capture the shared services, not the
 * controller's address, so the chain does not need the controller that started it. A step that has
 * nothing to go on with resolves normally, and the recover closing each method turns a failure
 * into a quiet end.
 */
#include "page/user/profile/ProfilePhotoController.h"

#include "common/controller/UserInfoController.h"
#include "common/http/oss/OssUtil.h"
#include "common/repository/api/AccountApi.h"
#include "common/service/CameraCapture.h"
#include "core/utils/Toast.h"
#include "page/user/profile/AvatarCompressor.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace usercenter {

namespace {

const QString kJpegSuffix = QStringLiteral(".jpg");

// The context object given to the continuations here. It is not tied to the avatar widget, which
// may be gone before the upload ends.
QObject *process()
{
    return QCoreApplication::instance();
}

core::Future<void> done()
{
    return core::Future<void>::resolved();
}

// The cropped file decoded and turned upright by its orientation tag; null when undecodable.
QImage readUpright(const QString &file)
{
    QImageReader reader(file);
    // QImageReader ignores the orientation tag unless told otherwise, and a photo taken with the
    // device turned would come out sideways.
    reader.setAutoTransform(true);
    return reader.read();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // Truncate drops the rest of a longer file left by an earlier change under the same name. A
    // short write counts as a failure.
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Empty when there is no controller, no user or no avatar; isDeletablePreviousAvatar refuses an
// empty address, so nothing is deleted then.
QString previousAvatar()
{
    auto *info = core::UserInfoController::to();
    return info && info->user() ? info->user()->avatarUrl.value_or(QString()) : QString();
}

QString currentNickName()
{
    auto *info = core::UserInfoController::to();
    return info && info->user() ? info->user()->nickName.value_or(QString()) : QString();
}

} // namespace

ProfilePhotoController::ProfilePhotoController(ProfilePhotoServices services)
    : m_services(std::make_shared<const ProfilePhotoServices>(std::move(services)))
{
}

bool ProfilePhotoController::isDeletablePreviousAvatar(const QString &url)
{
    // The marker may stand anywhere in the address, so a default picture followed by a query
    // string is kept too.
    return !url.isEmpty() && !url.contains(kDefaultAvatarMarker);
}

core::Future<void> ProfilePhotoController::selectPhoto(PhotoSource source) const
{
    auto services = m_services;
    // The last step captures this copy instead of `this`; copying is cheap, as both share one
    // services object.
    const ProfilePhotoController self = *this;
    // Without a cameraAvailable function a camera is taken to exist, and the photo library skips
    // the question altogether.
    const bool askCamera = source == PhotoSource::camera && services->cameraAvailable;
    auto available = askCamera ? services->cameraAvailable() : core::Future<bool>::resolved(true);
    return available
        .then(process(),
              [services, source](bool exists) -> core::Future<bool> {
                  if (!exists) {
                      core::showToast(media::kNoCameraText);
                      // A failure, unlike an empty result, skips the permission and picking steps
                      // and goes straight to the final recover. The toast has already told the
                      // learner.
                      return core::Future<bool>::failed(core::Failure::of(media::kNoCameraText, media::kNoCameraCode));
                  }
                  return services->requestPermission(source);
              })
        .then(process(),
              [services, source](bool granted) -> core::Future<std::optional<QString>> {
                  if (!granted) {
                      core::showToast(kPermissionRefusedText);
                      // From here on a refusal looks the same as picking nothing.
                      return core::Future<std::optional<QString>>::resolved(std::nullopt);
                  }
                  return services->pick(source);
              })
        .then(process(),
              [self](const std::optional<QString> &picked) -> core::Future<void> {
                  if (!picked || picked->isEmpty())
                      return done();
                  // A file of exactly the limit passes. QFileInfo gives size 0 for a file that
                  // does not exist, so such a path also passes and is left to the crop step.
                  if (QFileInfo(*picked).size() > AvatarLimits::kMaxPickedBytes) {
                      core::showToast(kPhotoTooLargeText);
                      return done();
                  }
                  return self.cropAndUpload(*picked);
              })
        .recover(process(), [](const core::Failure &) {});
}

core::Future<void> ProfilePhotoController::cropAndUpload(const QString &pickedFile) const
{
    auto services = m_services;
    const ProfilePhotoController self = *this;
    // The first recover turns a failed crop into an empty result, so failure and cancelling share
    // the early return below.
    return services->crop(pickedFile)
        .recover(process(), [](const core::Failure &) { return std::optional<QString>(); })
        .then(process(),
              [services, self, pickedFile](const std::optional<QString> &cropped) -> core::Future<void> {
                  // Asked only now because cropping waits for the learner, who may have left the
                  // page meanwhile; then nothing is uploaded.
                  if (!cropped || !services->onScreen())
                      return done();
                  const QImage upright = readUpright(*cropped);
                  if (upright.isNull())
                      return done();
                  const QByteArray bytes = compressAvatar(upright);
                  // The compressor's result is measured, not assumed to be small enough.
                  if (bytes.size() > AvatarLimits::kMaxAvatarBytes) {
                      core::showToast(kCompressFailedText);
                      return done();
                  }
                  // The suffix follows the whole name, so "a.png" gives "a.png_avatar.jpg" and the
                  // picked file itself is not overwritten.
                  const QString avatarFile = avatarFileFor(pickedFile);
                  if (!writeFile(avatarFile, bytes))
                      return done();
                  return self.uploadAndSave(avatarFile);
              })
        .recover(process(), [](const core::Failure &) {});
}

core::Future<void> ProfilePhotoController::uploadAndSave(const QString &avatarFile) const
{
    auto services = m_services;
    // The overlay belongs to this change: whoever opened it closes it, even when the header
    // that started the change has been rebuilt meanwhile, so the window is never left blocked.
    auto overlayShown = std::make_shared<bool>(false);
    // The flag remembers whether the overlay was opened, so the closing step hides it only in that
    // case, whatever onScreen says by then.
    if (services->onScreen()) {
        services->showOverlay();
        *overlayShown = true;
    }
    return net::OssUtil::uploadFile(avatarFile, kJpegSuffix, net::UploadType::avatar)
        .then(process(),
              [](const QString &url) -> core::Future<void> {
                  if (url.isEmpty())
                      return done();
                  return net::UserApi::instance()
                      .updateUserInfo(currentNickName(), url)
                      .then(process(),
                            [](bool) {
                                // Must be read before the refresh below: afterwards the user may
                                // already carry the new address, and the picture just uploaded
                                // would be the one deleted.
                                const QString previous = previousAvatar();
                                return isDeletablePreviousAvatar(previous) ? net::OssUtil::deleteFile(previous)
                                                                           : done();
                            })
                      .then(process(), []() {
                          // The refresh is started but not waited for, so the overlay can close
                          // before it ends; its failure is swallowed here because the outer
                          // recover does not see it.
                          if (auto *info = core::UserInfoController::to())
                              info->refreshUserInfo().onFailed(process(), [](const core::Failure &) {});
                      });
              })
        .recover(process(), [](const core::Failure &) {})
        .finally(process(), [services, overlayShown]() {
            if (*overlayShown)
                services->hideOverlay();
        });
}

} // namespace usercenter
