#pragma once

// The customer-service QR dialog of the user tab and the saving of its picture.

#include "core/async/Future.h"

#include <QImage>
#include <QString>

#include <functional>

class QWidget;

namespace usercenter {

inline const QString kCustomerServiceTitle = QStringLiteral("微信扫码添加客服");
inline const QString kSaveImageText = QStringLiteral("保存图片");
inline const QString kBackText = QStringLiteral("返回");
inline const QString kCustomerServiceCodeAsset =
    QStringLiteral("assets/images/my/activity_success/customer_service_code.png");
inline const QString kSavedImageName = QStringLiteral("客服二维码");
inline constexpr int kSavedImageQuality = 60;
inline const QString kNeedStoragePermissionText = QStringLiteral("需要存储权限才能保存图片");
inline const QString kImageSavedText = QStringLiteral("图片已保存到相册");
inline const QString kSaveFailedText = QStringLiteral("保存失败");

class HomeMySupplement {
public:
    // Stores a picture in the learner's photo collection under `name`; true when stored.
    using GallerySaver = std::function<bool(const QImage &image, const QString &name, int quality)>;

    static HomeMySupplement &instance();

    // The dialog for a QR picture link; an empty link shows the built-in picture.
    void unInstalledWx(QWidget *context, const QString &link);
    // Saves the picture of a link or asset path; settles once the outcome has been shown.
    core::Future<void> saveImageToGallery(QWidget *context, const QString &linkOrAsset);

    // The desktop keeps saved pictures in the user's Pictures folder; tests use their own.
    static void setGallerySaver(GallerySaver saver);

private:
    HomeMySupplement() = default;
    static core::Future<QByteArray> pictureBytes(const QString &linkOrAsset);
};

} // namespace usercenter
