/*
 * Shows the customer-service QR picture in a dialog and stores it on request. The confirm button
 * starts saveImageToGallery and closes the dialog; the saving then runs on by itself: ask for
 * permission, fetch the bytes from an asset or the network, decode them, and hand the image to the
 * current saver. The saver is one shared function that setGallerySaver can replace.
 */
#include "page/user/HomeMySupplement.h"

#include "common/navigation/RouteUtils.h"
#include "common/service/OtherHttp.h"
#include "common/utils/PermissionPage.h"
#include "core/base_theme/AssetPath.h"
#include "core/extension/SizeExtension.h"
#include "core/utils/Toast.h"
#include "widget/CustomNetworkImage.h"
#include "widget/dialog/CustomDialog.h"
#include "widget/dialog/DialogRoute.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

namespace usercenter {

namespace {

constexpr double kQrSide = 150;
const QString kAssetPrefix = QStringLiteral("assets");

// mkpath also succeeds when the folder already exists. A file of the same name is overwritten, so
// repeated saves under one name leave one picture.
bool saveToPicturesFolder(const QImage &image, const QString &name, int quality)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    return image.save(QDir(folder).filePath(name + QStringLiteral(".jpg")), "JPG", quality);
}

// Returned by reference so that setGallerySaver can assign to it; the static is set on first use,
// whoever calls first.
HomeMySupplement::GallerySaver &gallerySaver()
{
    static HomeMySupplement::GallerySaver saver = saveToPicturesFolder;
    return saver;
}

QWidget *qrPicture(const QString &link)
{
    const int side = qRound(core::SizeExtension::r(kQrSide));
    auto *holder = new QWidget;
    holder->setFixedSize(side, side);
    auto *box = new QVBoxLayout(holder);
    box->setContentsMargins(0, 0, 0, 0);
    core::CustomNetworkImage::Options options;
    options.width = kQrSide;
    options.height = kQrSide;
    options.fit = core::BoxFit::contain;
    options.fallbackAsset = kCustomerServiceCodeAsset;
    // An empty link loads nothing and so shows the built-in picture at once.
    auto *picture = new core::CustomNetworkImage(link, options, holder);
    picture->setObjectName(QStringLiteral("customerServiceQr"));
    box->addWidget(picture);
    return holder;
}

} // namespace

HomeMySupplement &HomeMySupplement::instance()
{
    static HomeMySupplement supplement;
    return supplement;
}

void HomeMySupplement::setGallerySaver(GallerySaver saver)
{
    // An empty saver brings back the Pictures folder one, so the stored function can always be
    // called.
    gallerySaver() = saver ? std::move(saver) : GallerySaver(saveToPicturesFolder);
}

void HomeMySupplement::unInstalledWx(QWidget *context, const QString &link)
{
    // qrPicture gets the raw link and falls back by itself, but the saving needs a real source, so
    // an empty link becomes the asset path here.
    const QString shown = link.isEmpty() ? kCustomerServiceCodeAsset : link;
    QPointer<QWidget> origin(context);
    core::CustomDialogOptions options;
    options.title = kCustomerServiceTitle;
    options.confirmText = kSaveImageText;
    options.cancelText = kBackText;
    options.content = qrPicture(link);
    auto *dialog = new core::CustomDialog(std::move(options));
    dialog->setObjectName(QStringLiteral("customerServiceDialog"));
    QPointer<core::CustomDialog> guard(dialog);
    QObject::connect(dialog->confirmButton(), &QPushButton::clicked, dialog, [guard, origin, shown]() {
        // The saving outlives the dialog: it reports through toasts only.
        instance().saveImageToGallery(origin, shown);
        core::closeDialog(guard);
    });
    core::showDialog(context, dialog, true);
}

core::Future<QByteArray> HomeMySupplement::pictureBytes(const QString &linkOrAsset)
{
    // Asset paths are told from links by their first letters alone: "assets/images/..." is read
    // from a file, while anything else goes to the network.
    if (linkOrAsset.startsWith(kAssetPrefix)) {
        QFile file(core::assetResourcePath(linkOrAsset));
        if (!file.open(QIODevice::ReadOnly))
            return core::Future<QByteArray>::failed(core::Failure::of(QStringLiteral("图片不存在")));
        return core::Future<QByteArray>::resolved(file.readAll());
    }
    return media::OtherHttp::instance().getNetworkImage(QUrl(linkOrAsset));
}

core::Future<void> HomeMySupplement::saveImageToGallery(QWidget *context, const QString &linkOrAsset)
{
    // Steps bound to the application object, not to a widget, still run after the page and dialog
    // are gone.
    QObject *process = QCoreApplication::instance();
    return core::PermissionPage::getPhotosPermission(context)
        .then(process,
              [linkOrAsset](bool granted) -> core::Future<QByteArray> {
                  if (!granted) {
                      core::showToast(kNeedStoragePermissionText);
                      // A refusal travels as a failure to skip the decoding step; its code tells
                      // recover that the toast was already shown.
                      return core::Future<QByteArray>::failed(core::Failure::of({}, QStringLiteral("refused")));
                  }
                  return pictureBytes(linkOrAsset);
              })
        .then(process,
              [](const QByteArray &bytes) {
                  const QImage image = QImage::fromData(bytes);
                  // Bytes that are no picture give a null image, and the saver is then not called.
                  const bool saved = !image.isNull() && gallerySaver()(image, kSavedImageName, kSavedImageQuality);
                  core::showToast(saved ? kImageSavedText : kSaveFailedText);
              })
        .recover(process, [](const core::Failure &failure) {
            if (failure.code != QLatin1String("refused"))
                core::showToast(kSaveFailedText + QStringLiteral(": ") + failure.message);
        });
}

} // namespace usercenter
