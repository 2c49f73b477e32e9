/*
 * Shows the profile picture as a round, clickable widget and connects it to the controller that
 * runs the photo change. A click opens the cover popup, and the choice made there goes to
 * selectPhoto. The controller reaches the camera, permissions, picker, cropper and overlay through
 * the functions that services builds. These hold a guarded pointer to the widget, since the steps
 * can finish after it is gone. The picker and cropper are shared by all instances and can be
 * replaced.
 */
#include "page/user/profile/ProfilePhoto.h"

#include "common/service/CameraCapture.h"
#include "common/utils/PermissionPage.h"
#include "core/extension/SizeExtension.h"
#include "core/utils/ImageFilePicker.h"
#include "core/utils/LoadingManager.h"
#include "core/utils/Toast.h"
#include "page/user/profile/AvatarCropDialog.h"
#include "widget/CustomCoverPopView.h"
#include "widget/CustomNetworkImage.h"

#include <QCoreApplication>
#include <QDir>
#include <QImageReader>
#include <QMouseEvent>
#include <QPointer>
#include <QRegion>
#include <QVBoxLayout>

namespace usercenter {

namespace {

const QString kDefaultAvatar = QStringLiteral("assets/images/icon/user_1.png");
const QString kPickFilter = QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp *.gif *.webp *.heic)");

using OptionalFile = std::optional<QString>;

// The camera through the host (Qt Multimedia): nothing when the learner cancels or the capture
// fails; a camera that went away since the check says so.
core::Future<OptionalFile> takeCameraPhoto()
{
    // Turns a failure into an empty result, so callers handle it like a cancel; only the missing
    // camera also shows a message.
    return media::CameraCapture::takePhoto().recover(QCoreApplication::instance(), [](const core::Failure &failure) {
        if (failure.code == media::kNoCameraCode)
            core::showToast(media::kNoCameraText);
        return OptionalFile();
    });
}

core::Future<OptionalFile> defaultPick(QWidget *context, PhotoSource source)
{
    if (source == PhotoSource::camera)
        return takeCameraPhoto();
    return core::pickImageFile(context, QStringLiteral("从相册中选择"), kPickFilter);
}

core::Future<OptionalFile> defaultCrop(QWidget *context, const QString &file)
{
    return AvatarCropDialog::crop(context, file);
}

// One picker for the whole process, created with the default on first use. Returning a reference
// lets setPicker replace it in place.
ProfilePhoto::Picker &picker()
{
    static ProfilePhoto::Picker current = defaultPick;
    return current;
}

ProfilePhoto::Cropper &cropper()
{
    static ProfilePhoto::Cropper current = defaultCrop;
    return current;
}

} // namespace

ProfilePhoto::ProfilePhoto(const QString &avatarUrl, double size, QWidget *parent)
    : QWidget(parent), m_controller(services())
{
    setObjectName(kProfilePhotoName);
    setCursor(Qt::PointingHandCursor);
    const int side = qRound(core::SizeExtension::r(size));
    setFixedSize(side, side);
    // The picture fills the scaled circle, like the default avatar of the logged-out header.
    core::CustomNetworkImage::Options options;
    options.width = side;
    options.height = side;
    options.fit = core::BoxFit::cover;
    options.fallbackAsset = kDefaultAvatar;
    m_image = new core::CustomNetworkImage(avatarUrl, options, this);
    // Mouse events pass through the picture to this widget, which handles the click.
    m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_image);
}

void ProfilePhoto::setPicker(Picker value)
{
    // An empty function restores the default, so the stored picker can always be called.
    picker() = value ? std::move(value) : Picker(defaultPick);
}

void ProfilePhoto::setCropper(Cropper value)
{
    cropper() = value ? std::move(value) : Cropper(defaultCrop);
}

// Runs while the constructor is still initialising members, so it only captures a pointer and
// reads no member.
ProfilePhotoServices ProfilePhoto::services()
{
    QPointer<ProfilePhoto> self(this);
    ProfilePhotoServices s;
    s.cameraAvailable = []() { return media::CameraCapture::hasCamera(); };
    s.requestPermission = [self](PhotoSource source) {
        return source == PhotoSource::camera ? core::PermissionPage::requestPermissions(self, core::Permission::camera)
                                             : core::PermissionPage::getPhotosPermission(self);
    };
    // The picker is looked up at the time of the call, so a replacement also reaches widgets that
    // already exist.
    s.pick = [self](PhotoSource source) { return picker()(self, source); };
    s.crop = [self](const QString &file) { return cropper()(self, file); };
    s.showOverlay = [self]() { core::LoadingManager::show(self, false, kUploadingText); };
    // Needs no widget, so the overlay can be taken down even after this one is destroyed.
    s.hideOverlay = []() { core::LoadingManager::hide(); };
    // The null check must come first, because the widget may be gone by now.
    s.onScreen = [self]() { return self && self->isVisible(); };
    return s;
}

void ProfilePhoto::clickCover()
{
    // The popup's callback gets its own copy of the controller and so does not depend on this
    // widget still existing.
    const ProfilePhotoController controller = m_controller;
    core::CustomCoverPopView::show(this, [controller](int choice) {
        // Every choice other than the camera counts as the photo library.
        controller.selectPhoto(choice == core::CustomCoverPopView::kCamera ? PhotoSource::camera
                                                                            : PhotoSource::photoLibrary);
    });
}

void ProfilePhoto::mouseReleaseEvent(QMouseEvent *event)
{
    if (rect().contains(event->position().toPoint()))
        clickCover();
}

void ProfilePhoto::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The mask depends on the current size, so it is set again on each resize. It cuts the corners
    // off for painting and for the mouse alike.
    setMask(QRegion(rect(), QRegion::Ellipse));
}

} // namespace usercenter
