#include "page/user/profile/ProfilePhoto.h"

#include "common/utils/PermissionPage.h"
#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"
#include "core/extension/SizeExtension.h"
#include "core/utils/LoadingManager.h"
#include "widget/CustomCoverPopView.h"
#include "widget/CustomNetworkImage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QImageReader>
#include <QMouseEvent>
#include <QPointer>
#include <QRegion>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace usercenter {

namespace {

namespace names = core::channel::names;

const QString kDefaultAvatar = QStringLiteral("assets/images/icon/user_1.png");
const QString kPickFilter = QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp *.gif *.webp *.heic)");
const QString kCroppedSuffix = QStringLiteral("_crop.jpg");

using OptionalFile = std::optional<QString>;

// The camera has no capture facility of its own on the desktop: the host's file selector
// service is asked for a photo and, while it offers none, nothing is picked.
core::Future<OptionalFile> takeCameraPhoto()
{
    return core::channel::ServiceRegistry::instance()
        .invokeMethod(names::methods(names::kFileSelector), QStringLiteral("takePhoto"))
        .then(QCoreApplication::instance(),
              [](const QVariant &answer) {
                  const QString path = answer.toString();
                  return path.isEmpty() ? OptionalFile() : OptionalFile(path);
              })
        .recover(QCoreApplication::instance(), [](const core::Failure &) { return OptionalFile(); });
}

core::Future<OptionalFile> defaultPick(QWidget *context, PhotoSource source)
{
    if (source == PhotoSource::camera)
        return takeCameraPhoto();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString file = QFileDialog::getOpenFileName(context ? context->window() : nullptr,
                                                      QStringLiteral("从相册中选择"), folder, kPickFilter);
    return core::Future<OptionalFile>::resolved(file.isEmpty() ? OptionalFile() : OptionalFile(file));
}

// The locked 1:1 frame: the largest centred square of the upright photo, written as a JPEG
// at full quality into the cache folder.
core::Future<OptionalFile> defaultCrop(QWidget *, const QString &file)
{
    QImageReader reader(file);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return core::Future<OptionalFile>::resolved(std::nullopt);
    const int side = qMin(image.width(), image.height());
    const QImage square = image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const QString target = folder + QStringLiteral("/avatar") + kCroppedSuffix;
    const bool saved = QDir().mkpath(folder) && square.save(target, "JPG", kCropQuality);
    return core::Future<OptionalFile>::resolved(saved ? OptionalFile(target) : OptionalFile());
}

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
    core::CustomNetworkImage::Options options;
    options.width = size;
    options.height = size;
    options.fit = core::BoxFit::cover;
    options.fallbackAsset = kDefaultAvatar;
    m_image = new core::CustomNetworkImage(avatarUrl, options, this);
    m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_image);
}

void ProfilePhoto::setPicker(Picker value)
{
    picker() = value ? std::move(value) : Picker(defaultPick);
}

void ProfilePhoto::setCropper(Cropper value)
{
    cropper() = value ? std::move(value) : Cropper(defaultCrop);
}

ProfilePhotoServices ProfilePhoto::services()
{
    QPointer<ProfilePhoto> self(this);
    ProfilePhotoServices s;
    s.requestPermission = [self](PhotoSource source) {
        return source == PhotoSource::camera ? core::PermissionPage::requestPermissions(self, core::Permission::camera)
                                             : core::PermissionPage::getPhotosPermission(self);
    };
    s.pick = [self](PhotoSource source) { return picker()(self, source); };
    s.crop = [self](const QString &file) { return cropper()(self, file); };
    s.showOverlay = [self]() { core::LoadingManager::show(self, false, kUploadingText); };
    s.hideOverlay = []() { core::LoadingManager::hide(); };
    s.onScreen = [self]() { return self && self->isVisible(); };
    return s;
}

void ProfilePhoto::clickCover()
{
    const ProfilePhotoController controller = m_controller;
    core::CustomCoverPopView::show(this, [controller](int choice) {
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
    setMask(QRegion(rect(), QRegion::Ellipse));
}

} // namespace usercenter
