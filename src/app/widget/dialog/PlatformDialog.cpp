/*
 * Builds the standard confirm dialog and the customer-service QR dialog, and checks for a login
 * before actions that need a user. PlatformDialog::show() assembles a card of title, body and two
 * buttons and hands it to showDialog(); each button closes the card's route with its DialogResult
 * and then runs its callback. checkLogin() reuses show() to offer the login page, and the
 * presenter set by installPresenter() sends each ConfirmRequest through it too. The QR dialog
 * wraps its picture in a CustomDialog instead.
 */
#include "PlatformDialog.h"
#include "core/base/KeyboardConventions.h"

#include "common/route/RoutePages.h"
#include "core/base_theme/AssetPath.h"
#include "widget/dialog/CustomDialog.h"
#include "widget/dialog/DialogRoute.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace core {

namespace {

constexpr int kCornerRadius = 16;
constexpr int kTitleSize = 14;
constexpr int kButtonTextSize = 12;
constexpr int kDialogMinWidth = 280;

QPushButton *textButton(const QString &text, const QString &color, const QString &objectName, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-size: %2px; border: none; padding: 8px 12px; }")
                              .arg(color)
                              .arg(kButtonTextSize));
    return button;
}

QWidget *defaultContent()
{
    auto *text = new QLabel(kDialogDefaultContent);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: #333333; font-size: 13px;"));
    return text;
}

} // namespace

Future<QVariant> PlatformDialog::show(QWidget *context, std::function<void()> onConfirm, const QString &title,
                                      PlatformDialogOptions options)
{
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("platformDialog"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the white ground and the rounding on the card; a bare declaration
    // would pass to its child widgets as well.
    card->setStyleSheet(QStringLiteral("#platformDialog { background: white; border-radius: %1px; }").arg(kCornerRadius));
    card->setMinimumWidth(kDialogMinWidth);
    auto *column = new QVBoxLayout(card);
    // The right margin of 12 and the confirm button's own side padding of 12 add up to 24, which
    // matches the left margin.
    column->setContentsMargins(24, 20, 12, 8);
    column->setSpacing(14);

    auto *titleLabel = new QLabel(title, card);
    titleLabel->setObjectName(QStringLiteral("dialogTitle"));
    QFont font = titleLabel->font();
    font.setPixelSize(kTitleSize);
    font.setWeight(QFont::Bold);
    titleLabel->setFont(font);
    column->addWidget(titleLabel);

    // The caller's body changes hands here: as a child of the card it is deleted with it, also
    // when showDialog() finds no navigator.
    QWidget *content = options.content ? options.content : defaultContent();
    content->setParent(card);
    column->addWidget(content);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = textButton(options.cancelText, QStringLiteral("#9E9E9E"), QStringLiteral("dialogCancel"), card);
    auto *confirm = textButton(options.confirmText, QStringLiteral("#2196F3"), QStringLiteral("dialogConfirm"), card);
    buttons->addWidget(cancel);
    setMainAction(confirm);
    buttons->addWidget(confirm);
    column->addLayout(buttons);

    // The dialog closes first; the callbacks run after, from the event loop, so they may open
    // another page or dialog.
    QObject::connect(cancel, &QPushButton::clicked, card, [card, onCancel = options.onCancel]() {
        // The int travels through the route to the future that show() returned; a barrier click
        // sends no value, so a caller can tell it from the cancel button.
        closeDialog(card, int(DialogResult::cancelled));
        if (onCancel)
            onCancel();
    });
    QObject::connect(confirm, &QPushButton::clicked, card, [card, onConfirm = std::move(onConfirm)]() {
        closeDialog(card, int(DialogResult::confirmed));
        if (onConfirm)
            onConfirm();
    });
    return showDialog(context, card, options.barrierDismissible);
}

// Returns false at once even when it opens the dialog: it does not wait for the login, and nothing
// here reruns the guarded action afterwards.
bool PlatformDialog::checkLogin(QWidget *context, bool isShowDialog)
{
    if (isLoggedIn())
        return true;
    if (isShowDialog) {
        // The page may be gone by the time the user answers; the QPointer then gives a null
        // instead of a dangling pointer.
        QPointer<QWidget> origin(context);
        PlatformDialogOptions options;
        options.confirmText = kLoginDialogTitle;
        show(
            context, [origin]() { RoutePages::open(origin, kLoginRouteName); }, kLoginDialogTitle, options);
    }
    return false;
}

bool PlatformDialog::loginDialog(QWidget *context)
{
    return checkLogin(context, true);
}

namespace {

class PlatformDialogPresenter final : public DialogPresenter {
public:
    Future<DialogResult> confirm(QWidget *context, const ConfirmRequest &request) override
    {
        PlatformDialogOptions options;
        options.confirmText = request.confirmText;
        options.cancelText = request.cancelText;
        // The application object is the continuation's context, since the asking widget may be
        // gone when the answer comes. A barrier click settles with a null QVariant, whose toInt()
        // gives 0, so it arrives as DialogResult(0).
        return PlatformDialog::show(context, request.onConfirm, request.title, std::move(options))
            .then(QCoreApplication::instance(), [](const QVariant &result) { return DialogResult(result.toInt()); });
    }
};

} // namespace

void PlatformDialog::installPresenter()
{
    DialogPresenter::install(std::make_shared<PlatformDialogPresenter>());
}

} // namespace core

namespace core {

namespace {

constexpr int kQrSide = 200;
constexpr int kQrGap = 6;
const QString kQrFallbackAsset = QStringLiteral("assets/images/my/activity_success/customer_service_code.png");

QWidget *qrContent(const QString &imageUrl)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kQrGap);
    auto *image = new QLabel(content);
    image->setObjectName(QStringLiteral("qrImage"));
    image->setFixedSize(kQrSide, kQrSide);
    image->setAlignment(Qt::AlignCenter);
    // Network images arrive through the shared network image widget; until it loads, the
    // customer-service code asset stands in.
    const QString asset = imageUrl.startsWith(QLatin1String("assets")) ? imageUrl : kQrFallbackAsset;
    const QPixmap picture(core::assetResourcePath(asset));
    // A 400 x 300 picture becomes 200 x 150, centred in the square; a null picture leaves the
    // label blank but still 200 px a side, so the hint below keeps its place.
    if (!picture.isNull())
        image->setPixmap(picture.scaled(kQrSide, kQrSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    column->addWidget(image, 0, Qt::AlignHCenter);
    auto *hint = new QLabel(QStringLiteral("【微信扫描二维码添加】"), content);
    hint->setStyleSheet(QStringLiteral("color: #333333; font-size: 14px; font-weight: bold;"));
    column->addWidget(hint, 0, Qt::AlignHCenter);
    return content;
}

} // namespace

void PlatformDialog::openSaveImageDialog(QWidget *context, const QString &imageUrl)
{
    CustomDialogOptions options;
    options.title = QStringLiteral("微信扫码添加客服");
    options.confirmText = kDialogConfirmText;
    options.cancelText = kDialogCancelText;
    options.showActions = true;
    options.showCancel = false;
    options.padding = 0;
    options.alignment = Qt::AlignHCenter;
    options.content = qrContent(imageUrl);
    auto *dialog = new CustomDialog(std::move(options));
    QPointer<CustomDialog> guard(dialog);
    // The button only closes the dialog, as a barrier click does; neither carries an answer, so
    // the future from showDialog() is dropped.
    QObject::connect(dialog->confirmButton(), &QPushButton::clicked, dialog, [guard]() { closeDialog(guard); });
    showDialog(context, dialog, true);
}

} // namespace core
