/*
 * Shows a disclaimer text in a painted card and provides the small label row that opens it. A tap
 * on the row asks the server for the text, then hands it to the dialog's open function, which puts
 * the card on the root navigator and returns a future that settles on closing. The row holds a
 * flag from opening until that future ends, so a late answer doesn't stack a second dialog. The
 * card measures its text to choose a height between two bounds, and does so again when the screen
 * adaptation changes.
 */
#include "page/spoken_ai/widget/AiDisclaimer.h"

#include "common/navigation/RouteUtils.h"
#include "common/repository/api/ai_api/AiApi.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "page/spoken_ai/chat_details/ChatDetailsController.h"
#include "core/widgets/ClearScrollBackground.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/dialog/DialogRoute.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace spoken {

using core::SizeExtension;

QString WaringDialog::displayText(const QString &content)
{
    // Works on a copy and replaces just this exact spelling; other tags stay visible as typed,
    // since the label shows plain text.
    QString text = content;
    text.replace(QStringLiteral("<br/>"), QStringLiteral("\n"));
    return text;
}

WaringDialog::WaringDialog(const QString &content, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("waringDialog"));
    auto *column = new QVBoxLayout(this);
    auto *header = new QHBoxLayout;
    // This stretch and the equal one after the title centre it in the space left of the close
    // button.
    header->addStretch(1);
    m_title = new QLabel(this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setText(kDisclaimerTitle);
    header->addWidget(m_title);
    header->addStretch(1);
    m_close = new core::AssetIconButton(QStringLiteral("assets/svg/ai_chat/icon_close_hint.svg"),
                                        QSizeF(SizeExtension::w(18), SizeExtension::w(18)), this);
    m_close->setCursor(Qt::PointingHandCursor);
    connect(m_close, &core::AssetIconButton::clicked, this, [this]() { core::closeDialog(this, true); });
    header->addWidget(m_close, 0, Qt::AlignTop);
    column->addLayout(header);

    m_text = new QLabel(this);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_text->setText(displayText(content));
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::WindowText, QColor(0x99, 0x99, 0x99));
    m_text->setPalette(palette);
    // The grey above is stored under WindowText, so the label has to draw with that role to show
    // it.
    m_text->setForegroundRole(QPalette::WindowText);
    m_box = new QScrollArea(this);
    m_box->setFrameShape(QFrame::NoFrame);
    // The label takes the box's width and wraps there, so long text grows downwards and scrolls
    // vertically.
    m_box->setWidgetResizable(true);
    m_box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    core::clearScrollBackground(m_box);
    m_box->setWidget(m_text);
    column->addWidget(m_box);
    // Sizes the title, close button, text and box, so it has to come after all four exist.
    applySizes();
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this, &WaringDialog::applySizes);
}

QWidget *WaringDialog::closeButton() const { return m_close; }

void WaringDialog::applySizes()
{
    update();
    // Set before the text is measured, because the measuring below reads width().
    setFixedWidth(int(SizeExtension::w(280)));
    const int pad = int(SizeExtension::w(16));
    layout()->setContentsMargins(pad, pad, pad, pad);
    QFont titleFont;
    titleFont.setPixelSize(qMax(1, int(SizeExtension::fs(16))));
    titleFont.setWeight(QFont::Medium);
    m_title->setFont(titleFont);
    m_close->setIconSize(QSizeF(SizeExtension::w(18), SizeExtension::w(18)));
    QFont textFont;
    textFont.setPixelSize(qMax(1, int(SizeExtension::fs(12))));
    m_text->setFont(textFont);
    // The 4 is slack on top of the padding: with a width of 280 and a pad of 16 the text is
    // measured at 280 - 32 - 4 = 244.
    const int textWidth = width() - 2 * pad - 4;
    const int needed = m_text->heightForWidth(textWidth);
    const int minimum = int(SizeExtension::w(50));
    const int maximum = int(SizeExtension::dw(350, 300));
    // With bounds of 50 and 350, text needing 20 gets a box of 50, 200 gets 204, and 900 gets 350
    // and scrolls.
    m_box->setFixedHeight(qBound(minimum, needed + 4, maximum));
}

void WaringDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    core::fillRoundedRect(painter, QRectF(rect()), Qt::white, SizeExtension::w(20));
}

core::Future<void> WaringDialog::open(const QString &content)
{
    QWidget *root = core::RouteUtils::navigatorKey().currentState();
    // Drops the dialog's result value, leaving a plain "it has closed" for the caller.
    return core::showDialog(root, new WaringDialog(content)).then(QCoreApplication::instance(), [](const QVariant &) {});
}

AiDisclaimer::AiDisclaimer(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(SizeExtension::w(3)));
    // A stretch on the left alone pushes the sign and the text to the right edge.
    row->addStretch(1);
    auto *info = new QLabel(QStringLiteral("ⓘ"), this);
    auto *text = new QLabel(this);
    text->setTextFormat(Qt::PlainText);
    text->setText(kDisclaimerTitle);
    QFont font;
    font.setPixelSize(qMax(1, int(SizeExtension::fs(12))));
    for (QLabel *label : {info, text}) {
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(0x99, 0x99, 0x99));
        label->setPalette(palette);
        label->setForegroundRole(QPalette::WindowText);
        row->addWidget(label);
    }
    setCursor(Qt::PointingHandCursor);
}

void AiDisclaimer::mouseReleaseEvent(QMouseEvent *event)
{
    // A press that is dragged off the row and released outside doesn't count as a tap.
    if (rect().contains(event->position().toPoint()))
        onTap();
}

core::Future<void> AiDisclaimer::onTap()
{
    net::AiApi api;
    return api.aiSceneInfo().then(this, [this](const QString &text) -> core::Future<void> {
        // Checked after the fetch, not before: two quick taps both ask the server, the first
        // answer opens the dialog, and the second finds the flag set and ends without one.
        if (m_showing)
            return core::Future<void>::resolved();
        m_showing = true;
        // The flag is cleared when the dialog's future ends, which lets a later tap open a new
        // one.
        return WaringDialog::open(text).finally(this, [this]() { m_showing = false; });
    });
}

void installDisclaimerDialog() { setDisclaimerPresenter(&WaringDialog::open); }

} // namespace spoken
