/*
 * Takes a photo with the default camera and answers the path of the saved file. The handler checks
 * for a camera on each call, then shows a window and returns at once; the answer comes later from
 * that window. Saving, cancelling and failing all end in one of two methods that share a flag, so
 * whichever comes first gives the answer and later ones leave it alone.
 */
#include "FileSelectorService.h"

#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"

#include <QCamera>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QImageCapture>
#include <QLabel>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QVideoWidget>

namespace host {

namespace {

namespace names = core::channel::names;
using core::channel::MethodCall;
using core::channel::MethodResult;

const QString kNoCamera = QStringLiteral("no_camera");
const QString kCameraError = QStringLiteral("camera_error");

QString photoPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/camera");
    QDir().mkpath(folder);
    // The time in milliseconds keeps the names of successive photos apart, as in
    // photo_1700000000000.jpg.
    return folder + QStringLiteral("/photo_%1.jpg").arg(QDateTime::currentMSecsSinceEpoch());
}

// The capture window: the camera's picture with "拍摄" and "取消". Answers its call exactly once.
class CaptureDialog : public QDialog {
public:
    CaptureDialog(const MethodResult &result, QWidget *parent)
        : QDialog(parent), m_result(result), m_camera(QMediaDevices::defaultVideoInput())
    {
        setWindowTitle(QStringLiteral("拍摄"));
        setAttribute(Qt::WA_DeleteOnClose);
        setModal(true);
        auto *preview = new QVideoWidget(this);
        preview->setMinimumSize(480, 360);
        m_session.setCamera(&m_camera);
        m_session.setImageCapture(&m_capture);
        m_session.setVideoOutput(preview);

        auto *take = new QPushButton(QStringLiteral("拍摄"), this);
        auto *cancel = new QPushButton(QStringLiteral("取消"), this);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(cancel);
        buttons->addWidget(take);
        auto *column = new QVBoxLayout(this);
        column->addWidget(preview, 1);
        column->addLayout(buttons);

        connect(cancel, &QPushButton::clicked, this, [this]() { finish(QVariant()); });
        connect(take, &QPushButton::clicked, this, [this, take]() {
            // Capturing is asynchronous, so the button is disabled first to keep a second click
            // from starting another capture. The outcome arrives through imageSaved or
            // errorOccurred below.
            take->setEnabled(false);
            m_capture.captureToFile(photoPath());
        });
        connect(&m_capture, &QImageCapture::imageSaved, this,
                [this](int, const QString &file) { finish(QVariant(file)); });
        connect(&m_capture, &QImageCapture::errorOccurred, this,
                [this](int, QImageCapture::Error, const QString &text) { fail(text); });
        connect(&m_camera, &QCamera::errorOccurred, this, [this](QCamera::Error, const QString &text) { fail(text); });
        // Started last, so that an error raised while starting already has a receiver.
        m_camera.start();
    }

protected:
    // QDialog sends both Escape and the window's close button here, so they answer null just as
    // the cancel button does.
    void reject() override { finish(QVariant()); }

private:
    void finish(const QVariant &answer)
    {
        // The flag is set before close(), because closing a visible QDialog calls reject() and so
        // enters finish() again while this call is still running.
        if (!m_answered) {
            m_answered = true;
            m_result.success(answer);
        }
        m_camera.stop();
        close();
    }
    // Shares the flag with finish(), so an error that follows a saved photo or a cancel is not
    // reported. An empty error text is replaced, so the caller gets a readable message.
    void fail(const QString &text)
    {
        if (!m_answered) {
            m_answered = true;
            m_result.error(kCameraError, text.isEmpty() ? QStringLiteral("camera failed") : text);
        }
        m_camera.stop();
        close();
    }

    // Kept as a member because the handler has returned long before the user decides.
    MethodResult m_result;
    QCamera m_camera;
    QImageCapture m_capture;
    // Declared after the camera and the capture it points to, so it is destroyed before them.
    QMediaCaptureSession m_session;
    bool m_answered = false;
};

} // namespace

void FileSelectorService::registerWith(core::channel::ServiceRegistrar *registrar)
{
    // The view may be destroyed before a call comes in; the QPointer then reads null and the
    // window opens without a parent.
    QPointer<QWidget> view(registrar->view());
    registrar->setMethodHandler(
        names::methods(registrar->name()), [view](const MethodCall &call, const MethodResult &result) {
            const bool hasCamera = !QMediaDevices::videoInputs().isEmpty();
            if (call.method == QLatin1String("hasCamera"))
                return result.success(hasCamera);
            if (call.method != QLatin1String("takePhoto"))
                return result.notImplemented();
            if (!hasCamera)
                return result.error(kNoCamera, QStringLiteral("No camera is connected"));
            auto *dialog = new CaptureDialog(result, view ? view->window() : nullptr);
            dialog->show();
        });
}

} // namespace host
