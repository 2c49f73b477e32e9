#pragma once

// Runtime permissions before the camera, the photo library or the microphone is used.
//
// The desktop has no runtime permission prompts: the platform check (`setStatusCheck`, the
// default asks the media devices) answers granted when the device exists and denied
// otherwise. A refusal opens the dialog that leads to the system settings; on the desktop
// "去设置" shows a short toast with the way there, and "退出" closes the dialog (never the program).

#include "core/async/Future.h"

#include <QHash>
#include <QString>

#include <functional>

class QWidget;

namespace core {

struct PermissionExplanation {
    QString title;
    QString content;

    QVariantMap toJson() const { return {{QStringLiteral("title"), title}, {QStringLiteral("content"), content}}; }
    bool operator==(const PermissionExplanation &) const = default;
};

enum class Permission {
    camera,
    location,
    locationAlways,
    locationWhenInUse,
    storage,
    microphone,
    notification,
    photos,
    manageExternalStorage,
    other,
};

enum class PermissionStatus { granted, denied, permanentlyDenied, restricted, limited, provisional };

inline const QString kPermanentlyDeniedTitle = QStringLiteral("权限被永久拒绝");
inline const QString kGoToSettingsText = QStringLiteral("去设置");
inline const QString kQuitText = QStringLiteral("退出");

class PermissionPage {
public:
    using StatusCheck = std::function<Future<PermissionStatus>(Permission)>;

    // Purpose key ("CAMERA", "PHOTOS_SUGGESTION", ...) -> explanation.
    static const QHash<QString, PermissionExplanation> &explanationMap();
    // The name a dialog uses for the permission ("相机", "相册", ...).
    static QString permissionName(Permission permission);
    // The title of the dialog for a refused permission of that status.
    static QString refusalTitle(Permission permission, PermissionStatus status);

    // True when granted. Otherwise opens the settings dialog and answers false at once,
    // without waiting for the learner's choice.
    static Future<bool> requestPermissions(QWidget *context, Permission permission);
    static Future<bool> getPhotosPermission(QWidget *context);

    // The platform's answer for a permission; tests replace it. Empty restores the default.
    static void setStatusCheck(StatusCheck check);
    static Future<PermissionStatus> checkStatus(Permission permission);
};

} // namespace core
