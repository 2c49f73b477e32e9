#include "page/user/user_page_frame/UserPageFrame.h"

#include "widget/AssetPainter.h"
#include "widget/BackControls.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace usercenter {

namespace {
constexpr int kPagePadding = 16;
constexpr int kCardRadius = 12;
} // namespace

UserPageFrame::UserPageFrame(const QString &title, QWidget *rightView, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new core::TopBackBarView(title, QColor(kDarkText), rightView, this));
    m_content = new QVBoxLayout;
    m_content->setContentsMargins(kPagePadding, kPagePadding / 2, kPagePadding, kPagePadding);
    m_content->setSpacing(12);
    column->addLayout(m_content, 1);
}

void UserPageFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(QStringLiteral("#EEF6FF")));
    core::paintAsset(painter, kUserBackground, QRectF(rect()), core::BoxFit::fill);
}

QWidget *whiteCard(QWidget *parent)
{
    auto *card = new QWidget(parent);
    card->setObjectName(QStringLiteral("whiteCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#whiteCard { background: white; border-radius: %1px; }").arg(kCardRadius));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    return card;
}

QWidget *underlinedHeading(const QString &text, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(textLabel(text, 16, kDarkText, box, true));
    auto *bar = new QWidget(box);
    bar->setFixedSize(28, 3);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("background: %1; border-radius: 1px;").arg(kBlue));
    column->addWidget(bar);
    return box;
}

core::CustomNetworkImage::Options squareImage(int side)
{
    core::CustomNetworkImage::Options options;
    options.width = side;
    options.height = side;
    return options;
}

QLabel *textLabel(const QString &text, int pixelSize, const QString &color, QWidget *parent, bool bold)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color));
    return label;
}

} // namespace usercenter
