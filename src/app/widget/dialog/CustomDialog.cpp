/*
 * Builds two dialogs out of plain widgets. CustomDialog stacks a card above an optional close
 * control; the card holds the title, the caller's content and the button row, and its background
 * is painted through an event filter. The options are stored first, since the build steps and the
 * button handlers read them from there. Cancel and the close control pop the route, while confirm
 * leaves closing to its callback. SimpleDialogWidget is a fixed-size variant in which both buttons
 * close the dialog.
 */
#include "CustomDialog.h"
#include "core/base/KeyboardConventions.h"

#include "common/navigation/RouteUtils.h"
#include "core/base_theme/AssetPath.h"
#include "widget/dialog/DialogRoute.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QFile>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace core {

namespace {

constexpr int kDefaultPadding = 18;
constexpr int kCardRadius = 20;
constexpr int kTitleSize = 16;
constexpr int kButtonMinWidth = 114;
// The 20px corner radius in the button style is half this height, which gives the buttons round
// ends; change the two together.
constexpr int kButtonMinHeight = 40;
constexpr int kButtonTextSize = 15;
constexpr int kCloseSize = 25;
constexpr int kCloseGap = 20;
constexpr int kContentHPadding = 10;
constexpr int kContentVPadding = 15;
constexpr int kBottomGap = 15;
const QString kCloseAsset = QStringLiteral(":/assets/svg/user/dialogClose.svg");

QPushButton *filledButton(const QString &text, const QString &background, const QString &color,
                          const QString &objectName, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setMinimumSize(kButtonMinWidth, kButtonMinHeight);
    button->setCursor(Qt::PointingHandCursor);
    // The two-string arg() call fills %1 and %2 together, leaving %3 for the text size.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; font-size: %3px; border: none;"
                                         " border-radius: 20px; padding: 0 18px; }")
                              .arg(background, color)
                              .arg(kButtonTextSize));
    return button;
}

// The close control: the close SVG when the assets carry it, else a drawn circled cross.
class CloseControl : public QPushButton {
public:
    explicit CloseControl(QWidget *parent) : QPushButton(parent)
    {
        setObjectName(QStringLiteral("dialogClose"));
        setFixedSize(kCloseSize, kCloseSize);
        setCursor(Qt::PointingHandCursor);
        setFlat(true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The lookup runs at each paint, and a missing file leads to the drawn cross below.
        if (const QString close = core::assetResourcePath(kCloseAsset); QFile::exists(close)) {
            QSvgRenderer svg(close);
            svg.render(&painter, rect());
            return;
        }
        painter.setPen(QPen(Qt::white, 2));
        // The 2-pixel pen reaches 1 pixel past the shape's edge, so insetting by 1 keeps the
        // circle inside the control.
        painter.drawEllipse(rect().adjusted(1, 1, -1, -1));
        // Insetting 8 on each side of the 25-pixel control leaves a 9 x 9 cross in the middle.
        const QRectF x = QRectF(rect()).adjusted(8, 8, -8, -8);
        painter.drawLine(x.topLeft(), x.bottomRight());
        painter.drawLine(x.topRight(), x.bottomLeft());
    }
};

} // namespace

CustomDialog::CustomDialog(CustomDialogOptions options, QWidget *parent) : QWidget(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("customDialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kCloseGap);
    // The card's event filter is installed inside buildCard(), before m_card is set; until this
    // assignment the card's events just pass to the base filter.
    m_card = buildCard();
    column->addWidget(m_card);
    // One option governs both the button row and this close control. With it off, the three
    // accessors return null and the dialog has no closing control of its own, so the content or
    // the caller must close it.
    if (m_options.showActions) {
        m_close = new CloseControl(this);
        connect(static_cast<QPushButton *>(m_close), &QPushButton::clicked, this, [this]() { RouteUtils::pop(this); });
        column->addWidget(m_close, 0, Qt::AlignHCenter);
    }
    if (m_options.width)
        setFixedWidth(*m_options.width);
    // Width and height apply to the whole dialog, not to the card. A height of 400 with the close
    // control leaves 400 - 20 - 25 = 355 for the card.
    if (m_options.height)
        setFixedHeight(*m_options.height);
}

QWidget *CustomDialog::buildCard()
{
    auto *card = new QWidget(this);
    card->setObjectName(QStringLiteral("customDialogCard"));
    // Filtering the card's events lets this class paint it without a separate widget subclass.
    card->installEventFilter(this);
    auto *column = new QVBoxLayout(card);
    // Zero padding selects the default layout instead of removing the margins. Content then sits
    // 18 + 10 = 28 pixels from the card's sides, and the bottom gets 18 + 15 = 33. A padding of 12
    // gives 12 in both places, with no extras.
    const bool defaultLayout = m_options.padding == 0;
    const int padding = defaultLayout ? kDefaultPadding : m_options.padding;
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(0);
    column->setAlignment(m_options.alignment);
    if (!m_options.title.isEmpty()) {
        auto *title = new QLabel(m_options.title, card);
        title->setObjectName(QStringLiteral("customDialogTitle"));
        QFont font = title->font();
        font.setPixelSize(kTitleSize);
        font.setBold(true);
        title->setFont(font);
        title->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
        column->addWidget(title, 0, m_options.alignment);
    }
    if (m_options.content) {
        auto *holder = new QWidget(card);
        auto *pad = new QVBoxLayout(holder);
        const int h = defaultLayout ? kContentHPadding : 0;
        // The vertical padding separates the content from the title, so it is dropped when there
        // is no title.
        const int v = m_options.title.isEmpty() ? 0 : kContentVPadding;
        pad->setContentsMargins(h, v, h, v);
        // Reparenting makes the content part of the dialog's widget tree, so it is deleted with
        // the dialog and the caller must not delete it afterwards.
        m_options.content->setParent(holder);
        pad->addWidget(m_options.content, 0, m_options.alignment);
        column->addWidget(holder);
    }
    if (m_options.showActions)
        column->addWidget(buildActions(card));
    if (defaultLayout)
        column->addSpacing(kBottomGap);
    return card;
}

// Equal stretches before, between and after the buttons spread them evenly; without a cancel
// button the two that remain centre the confirm button.
QWidget *CustomDialog::buildActions(QWidget *card)
{
    auto *row = new QWidget(card);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    // When cancel is hidden m_cancel stays null, so users of cancelButton() must check it.
    if (m_options.showCancel) {
        m_cancel = filledButton(m_options.cancelText, QStringLiteral("#EFEFEF"), QStringLiteral("#1D1D1F"),
                                QStringLiteral("customDialogCancel"), row);
        // The callback runs before the route is popped, so it still finds the dialog in place.
        connect(m_cancel, &QPushButton::clicked, this, [this]() {
            if (m_options.onCancel)
                m_options.onCancel();
            RouteUtils::pop(this);
        });
        layout->addWidget(m_cancel);
        layout->addStretch(1);
    }
    m_confirm = filledButton(m_options.confirmText, QStringLiteral("#0CCE94"), QStringLiteral("white"),
                             QStringLiteral("customDialogConfirm"), row);
    // Confirm only runs the callback: the dialog stays unless the callback closes it.
    connect(m_confirm, &QPushButton::clicked, this, [this]() {
        if (m_options.onConfirm)
            m_options.onConfirm();
    });
    setMainAction(m_confirm);
    layout->addWidget(m_confirm);
    layout->addStretch(1);
    return row;
}

// Paints the card: white, the background picture stretched over it, rounded corners.
bool CustomDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_card && event->type() == QEvent::Paint) {
        QPainter painter(m_card);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(m_card->rect()), kCardRadius, kCardRadius);
        // The clip must be set before the fill and the picture, or both would cover the rounded
        // corners.
        painter.setClipPath(shape);
        painter.fillRect(m_card->rect(), Qt::white);
        const QString asset = m_options.backgroundImage.isEmpty() ? kCustomDialogBackground : m_options.backgroundImage;
        const QPixmap picture(core::assetResourcePath(asset));
        // A picture that cannot be loaded leaves a plain white card.
        if (!picture.isNull())
            painter.drawPixmap(m_card->rect(), picture);
        // Returning false passes the paint event on to the card, so the filter adds to its normal
        // handling instead of replacing it.
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

SimpleDialogWidget::SimpleDialogWidget(const QString &title, const QString &confirmText, const QString &cancelText,
                                       std::function<void()> onConfirm, std::function<void()> onCancel, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("simpleDialog"));
    // Without this attribute a QWidget subclass does not draw the background from its style sheet.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#simpleDialog { background: white; border-radius: 12px; }"));
    // The size does not grow with the text: buttons and spacing take 20 + 40 + 10 + 40 = 110 of
    // the 150 pixels, leaving 40 for the title and the layout's margins.
    setFixedSize(200, 150);
    auto *column = new QVBoxLayout(this);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(0);
    auto *titleLabel = new QLabel(title, this);
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setStyleSheet(QStringLiteral("color: #1D1D1F; font-size: 15px;"));
    column->addWidget(titleLabel);
    column->addSpacing(20);
    m_confirm = new QPushButton(confirmText, this);
    m_confirm->setObjectName(QStringLiteral("simpleDialogConfirm"));
    m_confirm->setFixedSize(100, 40);
    m_confirm->setStyleSheet(QStringLiteral(
        "QPushButton { background: #059FFF; color: white; font-size: 12px; border: none; border-radius: 20px; }"));
    setMainAction(m_confirm);
    column->addWidget(m_confirm, 0, Qt::AlignHCenter);
    column->addSpacing(10);
    m_cancel = new QPushButton(cancelText, this);
    m_cancel->setObjectName(QStringLiteral("simpleDialogCancel"));
    m_cancel->setFixedSize(100, 40);
    m_cancel->setStyleSheet(QStringLiteral(
        "QPushButton { background: white; color: #999999; font-size: 12px; border: none; border-radius: 20px; }"));
    column->addWidget(m_cancel, 0, Qt::AlignHCenter);
    // Closes with 1 first and runs the callback afterwards, so the callback must not count on the
    // dialog still being open. A null callback just closes.
    connect(m_confirm, &QPushButton::clicked, this, [this, onConfirm = std::move(onConfirm)]() {
        closeDialog(this, 1);
        if (onConfirm)
            onConfirm();
    });
    // Here the order is reversed: the callback runs while the dialog is still open, then it closes
    // with 0, which tells a cancel from a confirm.
    connect(m_cancel, &QPushButton::clicked, this, [this, onCancel = std::move(onCancel)]() {
        if (onCancel)
            onCancel();
        closeDialog(this, 0);
    });
}

} // namespace core
