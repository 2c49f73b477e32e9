#pragma once

// The avatar change, from the chosen photo source to the account update, without widgets:
// the view supplies the picker, the cropper, the overlay and whether it is still on screen.

#include "core/async/Future.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace usercenter {

enum class PhotoSource { camera = 0, photoLibrary = 1 };

inline const QString kPermissionRefusedText = QStringLiteral("权限不足");
inline const QString kPhotoTooLargeText = QStringLiteral("文件大小不能超过5MB");
inline const QString kCompressFailedText = QStringLiteral("图片压缩失败，请重新选择图片");
inline const QString kUploadingText = QStringLiteral("上传中");
inline const QString kCropTitle = QStringLiteral("裁剪头像");
inline const QString kAvatarFileSuffix = QStringLiteral("_avatar.jpg");
inline const QString kDefaultAvatarMarker = QStringLiteral("default_avatar.png");
inline constexpr int kCropQuality = 100;

struct ProfilePhotoServices {
    // Whether a camera exists; asked before the camera's permission, so that a computer
    // without one gets "未检测到摄像头" rather than a permission prompt. Empty: one exists.
    std::function<core::Future<bool>()> cameraAvailable;
    // Whether the photo source may be used (the platform's prompts included).
    std::function<core::Future<bool>(PhotoSource)> requestPermission;
    // The picked file, or nothing when the learner picked none.
    std::function<core::Future<std::optional<QString>>(PhotoSource)> pick;
    // The square JPEG the learner cropped, or nothing when cancelled or failed.
    std::function<core::Future<std::optional<QString>>(const QString &file)> crop;
    std::function<void()> showOverlay;
    std::function<void()> hideOverlay;
    std::function<bool()> onScreen;
};

class ProfilePhotoController {
public:
    explicit ProfilePhotoController(ProfilePhotoServices services);

    // The chosen source's path: permission, picking, size check, then cropAndUpload. Settles
    // when the whole change has ended; never fails.
    core::Future<void> selectPhoto(PhotoSource source) const;
    // Crop, decode upright, compress, write beside the picked file, upload, update the
    // account, delete the previous avatar, refresh the user. Never fails.
    core::Future<void> cropAndUpload(const QString &pickedFile) const;

    // The path of the compressed avatar written for a picked file.
    static QString avatarFileFor(const QString &pickedFile) { return pickedFile + kAvatarFileSuffix; }
    // Whether an earlier avatar is one of ours to delete after the change.
    static bool isDeletablePreviousAvatar(const QString &url);

private:
    core::Future<void> uploadAndSave(const QString &avatarFile) const;

    std::shared_ptr<const ProfilePhotoServices> m_services;
};

} // namespace usercenter
