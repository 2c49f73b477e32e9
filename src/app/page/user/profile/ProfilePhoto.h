#pragma once

// The learner's avatar in the user tab's header: a circle of the given design size. A tap
// offers the camera or the photo library and changes the avatar (ProfilePhotoController).

#include "page/user/profile/ProfilePhotoController.h"

#include <QWidget>

namespace core {
class CustomNetworkImage;
}

namespace usercenter {

inline const QString kProfilePhotoName = QStringLiteral("profilePhoto");

class ProfilePhoto : public QWidget {
    Q_OBJECT
public:
    ProfilePhoto(const QString &avatarUrl, double size, QWidget *parent = nullptr);

    // The photo-source sheet (`_clickCover`).
    void clickCover();
    const ProfilePhotoController &controller() const { return m_controller; }

    // The desktop picker and cropper; tests install their own. Empty restores the default.
    using Picker = std::function<core::Future<std::optional<QString>>(QWidget *context, PhotoSource)>;
    using Cropper = std::function<core::Future<std::optional<QString>>(QWidget *context, const QString &file)>;
    static void setPicker(Picker picker);
    static void setCropper(Cropper cropper);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    ProfilePhotoServices services();

    core::CustomNetworkImage *m_image;
    ProfilePhotoController m_controller;
};

} // namespace usercenter
