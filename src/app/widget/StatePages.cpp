/*
 * Builds the placeholder views that stand in for a page's content. EmptyPage's flags are folded
 * into one variant, and the private constructor stores the state before choosePage builds the
 * single centred child for that variant. The login, no-network and not-configured variants share
 * hintColumn, which leaves its button, if there is one, in m_action for the caller to connect.
 * PageEmptyWidget holds one fixed picture and text instead, and places them by hand on each
 * resize.
 */
#include "StatePages.h"

#include "common/route/RoutePages.h"
#include "core/base_theme/AssetPath.h"

#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSvgWidget>
#include <QVBoxLayout>

namespace core {

namespace {

constexpr int kHintImageWidth = 145;
constexpr int kHintImageHeight = 135;
constexpr int kHintGap = 20;
constexpr int kHintTextSize = 12;
constexpr int kButtonWidth = 72;
constexpr int kButtonHeight = 30;
constexpr int kButtonTopMargin = 15;
constexpr int kMessageSize = 16;
constexpr int kDubbingImageSide = 150;
constexpr int kDubbingGap = 8;
// The dubbing placeholder sits three tenths of the way from the centre to the top edge.
constexpr double kDubbingLift = 0.3;

const QString kLoginHintAsset = QStringLiteral(":/assets/svg/book/loginHint.svg");
const QString kNoInternetAsset = QStringLiteral(":/assets/svg/noInternet.svg");
const QString kDubbingEmptyAsset = QStringLiteral(":/assets/images/system/empty.png");

// The size is fixed whether or not the resource exists, so a missing picture leaves a blank of the
// same size and the text under it does not move.
QWidget *hintImage(const QString &asset, QWidget *parent)
{
    auto *image = new QSvgWidget(parent);
    if (const QString resource = core::assetResourcePath(asset); QFile::exists(resource))
        image->load(resource);
    image->setFixedSize(kHintImageWidth, kHintImageHeight);
    return image;
}

// The border radius of 15px is half of kButtonHeight, which makes the ends full half circles; the
// two have to change together.
QPushButton *gradientButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QStringLiteral("emptyPageAction"));
    button->setFixedSize(kButtonWidth, kButtonHeight);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; font-size: 12px; border: none; border-radius: 15px;"
        " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #18BDFF, stop:1 #059FFF); }"));
    return button;
}

} // namespace

// needLogin is tested first, so it decides when both flags are set. Only the plain variant shows
// the message given here; the other two have fixed texts.
EmptyPage::EmptyPage(const QString &message, bool needLogin, bool noInternet, std::function<void()> onRetry,
                     QWidget *parent)
    : EmptyPage(needLogin ? Variant::login : (noInternet ? Variant::noInternet : Variant::plain), message,
                std::move(onRetry), parent)
{
}

EmptyPage::EmptyPage(Variant variant, const QString &message, std::function<void()> onRetry, QWidget *parent)
    : QWidget(parent), m_message(message), m_variant(variant), m_onRetry(std::move(onRetry))
{
    auto *centre = new QVBoxLayout(this);
    centre->setAlignment(Qt::AlignCenter);
    // choosePage reads m_variant and m_message and may set m_action, so it can run only here,
    // after the members are initialised.
    centre->addWidget(choosePage(), 0, Qt::AlignCenter);
}

QWidget *EmptyPage::choosePage()
{
    switch (m_variant) {
    case Variant::login:
        return loginPage();
    case Variant::noInternet:
        return noInternetPage();
    case Variant::notConfigured:
        return notConfiguredPage();
    case Variant::plain:
        break;
    }
    auto *text = new QLabel(m_message, this);
    text->setObjectName(QStringLiteral("emptyPageMessage"));
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(QStringLiteral("font-size: %1px; color: #333333;").arg(kMessageSize));
    return text;
}

// The page is returned without a parent, so the caller owns it until it is given one. A retryable
// failure shows the fixed no-network text, not look.message; the other kind shows look.message and
// drops onRetry.
EmptyPage *EmptyPage::forFailure(const FailureLook &look, std::function<void()> onRetry)
{
    if (look.retryable)
        return new EmptyPage(Variant::noInternet, QString(), std::move(onRetry), nullptr);
    return new EmptyPage(Variant::notConfigured, look.message, {}, nullptr);
}

// An empty buttonText ends the column after the hint and leaves m_action null, so a caller that
// connects m_action must pass a text.
QWidget *EmptyPage::hintColumn(const QString &svgAsset, const QString &hint, const QString &buttonText)
{
    auto *column = new QWidget(this);
    auto *layout = new QVBoxLayout(column);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignCenter);
    layout->addWidget(hintImage(svgAsset, column), 0, Qt::AlignHCenter);
    layout->addSpacing(kHintGap);
    auto *text = new QLabel(hint, column);
    text->setObjectName(QStringLiteral("emptyPageMessage"));
    text->setStyleSheet(QStringLiteral("color: #999999; font-size: %1px;").arg(kHintTextSize));
    layout->addWidget(text, 0, Qt::AlignHCenter);
    if (buttonText.isEmpty())
        return column;
    layout->addSpacing(kButtonTopMargin);
    m_action = gradientButton(buttonText, column);
    layout->addWidget(m_action, 0, Qt::AlignHCenter);
    return column;
}

QWidget *EmptyPage::loginPage()
{
    QWidget *column = hintColumn(kLoginHintAsset, kLoginHintText, kGoLoginText);
    connect(m_action, &QPushButton::clicked, this, [this]() { RoutePages::open(this, kLoginRouteName); });
    return column;
}

QWidget *EmptyPage::noInternetPage()
{
    QWidget *column = hintColumn(kNoInternetAsset, kNoInternetText, kRetryText);
    connect(m_action, &QPushButton::clicked, this, [this]() {
        // Calling an empty std::function throws, so without a retry action the click does nothing.
        if (m_onRetry)
            m_onRetry();
    });
    return column;
}

QWidget *EmptyPage::notConfiguredPage()
{
    return hintColumn(kNoInternetAsset, m_message, QString());
}

// m_column is a child but in no layout of this widget, so its place and size come from resizeEvent
// alone.
PageEmptyWidget::PageEmptyWidget(QWidget *parent) : QWidget(parent), m_column(new QWidget(this))
{
    auto *layout = new QVBoxLayout(m_column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kDubbingGap);
    auto *image = new QLabel(m_column);
    image->setFixedSize(kDubbingImageSide, kDubbingImageSide);
    image->setAlignment(Qt::AlignCenter);
    const QPixmap picture(core::assetResourcePath(kDubbingEmptyAsset));
    if (!picture.isNull())
        image->setPixmap(picture.scaled(image->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    image->setAccessibleName(QString()); // decorative
    layout->addWidget(image, 0, Qt::AlignHCenter);
    auto *text = new QLabel(kNoDubbingText, m_column);
    text->setObjectName(QStringLiteral("pageEmptyText"));
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(QStringLiteral("color: #666666; font-size: 16px; font-weight: 400;"));
    layout->addWidget(text, 0, Qt::AlignHCenter);
}

void PageEmptyWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QSize hint = m_column->sizeHint();
    // The lift is a share of the half height: at a height of 400 the centre is 200 - 60 = 140.
    const int centreY = height() / 2 - int(kDubbingLift * height() / 2);
    // The column keeps its size hint whatever the room, so in a smaller widget its offsets turn
    // negative and its edges are cut.
    m_column->setGeometry((width() - hint.width()) / 2, centreY - hint.height() / 2, hint.width(), hint.height());
}

} // namespace core
