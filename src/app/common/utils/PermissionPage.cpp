/*
 * Checks a permission and, when it is not granted, opens a dialog that points to the system
 * settings. requestPermissions asks checkStatus, which uses the replaceable status check or,
 * without one, desktopStatus; refusalTitle and permissionName supply texts for the dialog. The
 * replaced check is one static for the whole process. explanationMap is separate from that path
 * and only holds the texts that explain why a permission is wanted.
 */
#include "PermissionPage.h"

#include "core/utils/DialogPresenter.h"
#include "core/utils/Toast.h"

#include <QCoreApplication>
#include <QAudioDevice>
#include <QCameraDevice>
#include <QMediaDevices>
#include <QPointer>
#include <QWidget>

namespace core {

namespace {

const QString kCameraTitle = QStringLiteral("Quorvane对相机/摄像头权限申请说明");
const QString kStorageTitle = QStringLiteral("Quorvane对存储空间/照片权限申请说明");
const QString kMicrophoneTitle = QStringLiteral("Quorvane对麦克风权限申请说明");

// The desktop has no runtime prompts: a device permission is granted when the device exists.
Future<PermissionStatus> desktopStatus(Permission permission)
{
    const auto granted = [](bool has) { return has ? PermissionStatus::granted : PermissionStatus::denied; };
    switch (permission) {
    case Permission::camera:
        return Future<PermissionStatus>::resolved(granted(!QMediaDevices::videoInputs().isEmpty()));
    case Permission::microphone:
        return Future<PermissionStatus>::resolved(granted(!QMediaDevices::audioInputs().isEmpty()));
    // Storage, photos, location and the rest have no device to look for here, so they count as
    // granted.
    default:
        return Future<PermissionStatus>::resolved(PermissionStatus::granted);
    }
}

PermissionPage::StatusCheck &statusCheck()
{
    static PermissionPage::StatusCheck check;
    return check;
}

void openSettingsDialog(QWidget *context, const QString &title, Permission permission)
{
    ConfirmRequest settings;
    settings.title = title;
    settings.confirmText = kGoToSettingsText;
    // "退出" leaves the prompt only: a refused permission must never end the whole program (the
    // learner would lose whatever the page held, for a camera that may simply not exist).
    settings.cancelText = kQuitText;
    const QString name = PermissionPage::permissionName(permission);
    // The name is captured by value because the button can be pressed after this function has
    // returned. For the camera the toast reads 请在系统设置中打开相机权限.
    settings.onConfirm = [name]() { showToast(QStringLiteral("请在系统设置中打开") + name + QStringLiteral("权限")); };
    DialogPresenter::current().confirm(context, settings);
}

} // namespace

const QHash<QString, PermissionExplanation> &PermissionPage::explanationMap()
{
    // Keys name a purpose, not a permission: the four CAMERA keys share one title and differ in
    // content, and the PHOTOS keys share the title of STORAGE.
    static const QHash<QString, PermissionExplanation> map{
        {QStringLiteral("CAMERA"), {kCameraTitle, QStringLiteral("便于您使用该功能拍照上传您的照片用于更换头像")}},
        {QStringLiteral("CAMERA_SUGGESTION"), {kCameraTitle, QStringLiteral("便于您使用意见反馈拍照用于上传功能")}},
        {QStringLiteral("CAMERA_COVER"), {kCameraTitle, QStringLiteral("便于您使用更换封面拍照用于上传功能")}},
        {QStringLiteral("CAMERA_WORD"), {kCameraTitle, QStringLiteral("便于您使用拍照导入拍照用于上传功能")}},
        {QStringLiteral("STORAGE"), {kStorageTitle, QStringLiteral("便于您使用意见反馈上传照片/图片功能")}},
        {QStringLiteral("MICROPHONE"), {kMicrophoneTitle, QStringLiteral("便于您使用智能对话，单词发音功能")}},
        {QStringLiteral("PHOTOS"), {kStorageTitle, QStringLiteral("便于您使用该功能上传您的照片/图片用于更换头像")}},
        {QStringLiteral("PHOTOS_SUGGESTION"),
         {kStorageTitle, QStringLiteral("便于您使用该功能上传您的照片/图片用于意见反馈")}},
        {QStringLiteral("PHOTOS_COVER"), {kStorageTitle, QStringLiteral("便于您使用该功能上传您的照片/图片用于更换封面")}},
        {QStringLiteral("PHOTOS_WORD"), {kStorageTitle, QStringLiteral("便于您使用该功能上传您的照片/图片用于拍照导入")}},
    };
    return map;
}

QString PermissionPage::permissionName(Permission permission)
{
    // There is no default label, so a compiler can warn when a new permission gets no name; other
    // and unlisted values reach the last return.
    switch (permission) {
    case Permission::camera:
        return QStringLiteral("相机");
    case Permission::location:
    case Permission::locationAlways:
    case Permission::locationWhenInUse:
        return QStringLiteral("位置");
    case Permission::storage:
    case Permission::manageExternalStorage:
        return QStringLiteral("存储");
    case Permission::microphone:
        return QStringLiteral("麦克风");
    case Permission::notification:
        return QStringLiteral("通知");
    case Permission::photos:
        return QStringLiteral("相册");
    case Permission::other:
        break;
    }
    return QStringLiteral("未知权限");
}

QString PermissionPage::refusalTitle(Permission permission, PermissionStatus status)
{
    // A permanent refusal has one title whatever the permission. Other statuses name it: denied
    // for the camera gives 需要相机权限.
    if (status == PermissionStatus::permanentlyDenied)
        return kPermanentlyDeniedTitle;
    return QStringLiteral("需要") + permissionName(permission) + QStringLiteral("权限");
}

void PermissionPage::setStatusCheck(StatusCheck check)
{
    statusCheck() = std::move(check);
}

Future<PermissionStatus> PermissionPage::checkStatus(Permission permission)
{
    return statusCheck() ? statusCheck()(permission) : desktopStatus(permission);
}

Future<bool> PermissionPage::requestPermissions(QWidget *context, Permission permission)
{
    // The check may answer after the widget is gone; the QPointer then reads null instead of
    // dangling.
    QPointer<QWidget> origin(context);
    return checkStatus(permission).then(QCoreApplication::instance(), [origin, permission](PermissionStatus status) {
        // Nothing but granted passes: limited, provisional and restricted open the dialog just as
        // denied does.
        if (status == PermissionStatus::granted)
            return true;
        openSettingsDialog(origin, refusalTitle(permission, status), permission);
        return false;
    });
}

Future<bool> PermissionPage::getPhotosPermission(QWidget *context)
{
    // Without a replaced check this answers true, since desktopStatus grants photos.
    return requestPermissions(context, Permission::photos);
}

} // namespace core
