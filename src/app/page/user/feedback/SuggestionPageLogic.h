#pragma once

// The feedback form's state and actions: problem type, description, uploaded screenshots and
// the submit guard. A page made for an earlier record shows that record read-only. Free of
// widget headers; the page hands in the picker, tests hand in fakes for every outside call.

#include "common/repository/model/PageFeedback.h"
#include "core/async/Future.h"
#include "core/async/OneAtATime.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class QTimer;
class QWidget;

namespace usercenter {

using net::page_feedback::FeedBackList;

// The outside calls of the form; empty members use the application's own.
struct FeedbackServices {
    // Asks the learner for one photo; nothing when none was picked.
    std::function<core::Future<std::optional<QString>>()> pickImage;
    std::function<core::Future<bool>()> photosPermission;
    // Uploads a screenshot file; the public address, or "" when the store refused it.
    std::function<core::Future<QString>(const QString &file)> upload;
    std::function<core::Future<void>(const QString &url)> deleteUpload;
};

struct FeedbackType {
    int value;
    QString text;
};

class Suggestion_pageLogic : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxImages = 10;
    static constexpr qint64 kMaxImageBytes = 5 * 1024 * 1024;
    static constexpr int kMaxDescriptionLength = 200;
    static constexpr int kSubmitGuardMs = 1500;
    static constexpr int kStatusOpen = 0;
    static constexpr int kStatusAnswered = 2;
    static constexpr int kDefaultType = 1;
    static inline const QString kSrgbSuffix = QStringLiteral("_sRGB.png");

    static const QList<FeedbackType> &types();

    explicit Suggestion_pageLogic(FeedbackServices services = {}, QObject *parent = nullptr);

    // Copies an earlier record in (view mode when its status is not 0).
    void showRecord(const FeedBackList &record);

    int type() const { return m_type; }
    QString description() const { return m_description; }
    const QStringList &images() const { return m_images; }
    int status() const { return m_status; }
    bool isEditable() const { return m_status == kStatusOpen; }
    const std::optional<FeedBackList> &record() const { return m_record; }
    bool submitGuard() const { return m_submitGuard; }

    // Ignored for a shown record.
    void selectType(int type);
    // Keeps at most kMaxDescriptionLength characters.
    void setDescription(const QString &text);
    void removeImage(int index);

    // The submit button: guard, empty check, then the request.
    core::Future<void> submit();
    core::Future<void> addSubmit();
    // The add tile: limit, permission, pick, size check, convert and upload. A tap while a
    // picture is being picked or uploaded is ignored.
    core::Future<void> pickImageFromGallery(QWidget *context = nullptr);
    // Re-encodes the picked file upright as PNG next to it and uploads it; the written file, or
    // the picked one when it cannot be decoded (then nothing is uploaded).
    core::Future<QString> convertToSRGB(const QString &pickedFile);

    // The operators' answer of a shown record: message and time of its first entry.
    QString answerMessage() const;
    QString answerTime() const;

signals:
    void changed();

private:
    core::Future<void> pickAndUpload();

    FeedbackServices m_services;
    int m_type = kDefaultType;
    QString m_description;
    QStringList m_images;
    int m_status = kStatusOpen;
    std::optional<FeedBackList> m_record;
    bool m_submitGuard = false;
    QTimer *m_guardTimer;
    core::OneAtATime m_picking;
};

} // namespace usercenter
