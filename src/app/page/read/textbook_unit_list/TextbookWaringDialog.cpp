/*
 * Builds a white card whose labels, scroll area and close button are created once in the
 * constructor and measured in applySizes(), so a change of window layout repeats only the
 * measuring. The close button is outside the layout: it is placed by hand over the top right
 * corner, after measuring and again on each resize. open() creates the card, hands it to the
 * dialog layer and returns the future that layer gives back.
 */
#include "page/read/textbook_unit_list/TextbookWaringDialog.h"

#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "page/read/textbook_reading/widget/TextbookSheetLayout.h"
#include "page/read/textbook_reading/widget/TextbookWidgets.h"
#include "page/read/textbook_unit_list/TextbookUnitListPageController.h"
#include "page/read/textbook_unit_list/TextbookUnitListPageView.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/dialog/DialogRoute.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace textbook {

namespace {

using core::SizeExtension;

const QString kCloseIcon = QStringLiteral("assets/svg/ai_chat/icon_close_hint.svg");
constexpr double kMinTextHeight = 50;
constexpr double kMaxTextHeightLandscape = 350;
constexpr double kMaxTextHeightPortrait = 300;

int px(double value)
{
    return qRound(value);
}

} // namespace

TextbookWaringDialog::TextbookWaringDialog(const QString &text, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("textbookWaringDialog"));
    auto *column = new QVBoxLayout(this);
    m_title = new QLabel(kDisclaimerTitle);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(colors::kTitle.name()));
    // The title keeps clear of the close button in the top right corner.
    m_titleRow = new QHBoxLayout;
    m_titleRow->addWidget(m_title);
    column->addLayout(m_titleRow);

    m_text = new QLabel;
    m_text->setObjectName(QStringLiteral("disclaimerText"));
    // Server text: shown as it is, never read as markup.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setText(disclaimerPlainText(text));
    m_text->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colors::kDisclaimerText.name()));
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    QScrollArea *area = transparentScrollArea(m_text);
    area->setObjectName(QStringLiteral("disclaimerArea"));
    m_area = area;
    column->addWidget(area);

    auto *close = new core::AssetIconButton(kCloseIcon, QSizeF(0, 0), this);
    close->setObjectName(QStringLiteral("disclaimerClose"));
    connect(close, &core::AssetIconButton::clicked, this, [this]() { core::closeDialog(this, true); });
    m_close = close;
    // Runs only after all the children exist: applySizes() uses each of them, and a resize it
    // causes reaches resizeEvent(), which moves m_close.
    applySizes();
    // The card's sizes are in design units of the window's layout: a turned window sizes it anew.
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this, [this]() { applySizes(); });
}

void TextbookWaringDialog::applySizes()
{
    const int width = px(SizeExtension::dw(420, 315));
    const int pad = px(SizeExtension::dr(20, 20));
    setFixedWidth(width);
    auto *column = static_cast<QVBoxLayout *>(layout());
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(px(SizeExtension::dr(12, 12)));
    m_title->setFont(core::widgetFont(SizeExtension::dr(17, 17), QFont::DemiBold));
    const double closeSide = SizeExtension::dr(24, 24);
    // The button reaches inset plus side in from the edge, and the column margin already covers
    // pad of that; 4 more is a gap. At scale 1 that is 24 + 10 - 20 + 4 = 18. Both sides get it,
    // so the title stays centred.
    const int clearance = px(closeSide + SizeExtension::dr(10, 10) - pad + SizeExtension::dr(4, 4));
    m_titleRow->setContentsMargins(clearance, 0, clearance, 0);
    m_text->setFont(core::widgetFont(SizeExtension::dr(14, 14)));
    auto *area = static_cast<QScrollArea *>(m_area);
    // The scroll bar's width is taken off even when no bar is needed, so the text does not wrap
    // anew and grow taller once a bar appears.
    const int textWidth = width - 2 * pad - area->verticalScrollBar()->sizeHint().width();
    const double maxHeight = SizeExtension::dh(kMaxTextHeightLandscape, kMaxTextHeightPortrait);
    const double minHeight = SizeExtension::dh(kMinTextHeight, kMinTextHeight);
    // Needs the font set above, since heightForWidth() measures with it. At scale 1 in landscape a
    // text 30 high gets an area of 50, one of 200 gets 200, and one of 900 gets 350 and scrolls.
    area->setFixedHeight(px(std::clamp(double(m_text->heightForWidth(textWidth)), minHeight, maxHeight)));
    static_cast<core::AssetIconButton *>(m_close)->setIconSize(QSizeF(closeSide, closeSide));
    adjustSize();
    const int inset = px(SizeExtension::dr(10, 10));
    // Repeated here because resizeEvent() does not run when the card keeps its size, while the
    // button's own width or the inset may have changed.
    m_close->move(this->width() - inset - m_close->width(), inset);
}

core::Future<QVariant> TextbookWaringDialog::open(const QString &text)
{
    // Created without a parent; the barrier is looked up through parentWidget() only after
    // showDialog() has taken the card.
    auto *dialog = new TextbookWaringDialog(text);
    auto closed = core::showDialog(nullptr, dialog, true);
    // The barrier lies over the page below it on purpose.
    if (QWidget *barrier = dialog->parentWidget())
        barrier->setProperty("layoutOverlay", true);
    return closed;
}

void TextbookWaringDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    core::fillRoundedRect(painter, QRectF(rect()), Qt::white, SizeExtension::dr(12, 12));
}

void TextbookWaringDialog::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int inset = px(SizeExtension::dr(10, 10));
    m_close->move(width() - inset - m_close->width(), inset);
    // Keeps the button above its siblings, so the title row or the text area cannot cover it.
    m_close->raise();
}

} // namespace textbook
