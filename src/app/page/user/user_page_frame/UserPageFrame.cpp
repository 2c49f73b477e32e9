/*
 * Builds the page frame and the small widgets of the user centre and keeps their sizes in step
 * with the window. Whatever depends on the scale is set inside a followScreen callback, which runs
 * once during building and again when the window's layout changes; fixed colours and texts are set
 * once outside it. As the first run is immediate, everything a callback captures must exist before
 * followScreen is called. The owner passed is the widget being sized or one that lives as long as
 * it.
 */
#include "page/user/user_page_frame/UserPageFrame.h"

#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "widget/AssetPainter.h"
#include "widget/BackControls.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace usercenter {

namespace {
using core::SizeExtension;
constexpr double kPagePadding = 16;
constexpr double kCardRadius = 12;
constexpr double kTopBarHeight = 48;
} // namespace

// Rounded to whole pixels, since Qt's margins and widget sizes are integers: a scaled length of
// 20.4 becomes 20, and 20.5 becomes 21.
int scaledW(double design) { return qRound(SizeExtension::w(design)); }
int scaledH(double design) { return qRound(SizeExtension::h(design)); }
int scaledR(double design) { return qRound(SizeExtension::r(design)); }
int pagePadding() { return scaledW(kPagePadding); }

// The core:: prefix is essential: without it the name would find this very function and the call
// would recurse without end.
void followScreen(QObject *owner, std::function<void()> apply) { core::followScreen(owner, std::move(apply)); }

UserPageFrame::UserPageFrame(const QString &title, QWidget *rightView, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The back arrow and the right-hand control stand the page's padding in from the edges.
    auto *bar = new core::TopBackBarView(title, QColor(kDarkText), rightView, this);
    bar->setObjectName(QStringLiteral("userPageTopBar"));
    column->addWidget(bar);
    m_content = new QVBoxLayout;
    // The stretch of 1 gives the content all the height the fixed-height bar leaves. addLayout
    // also takes ownership of m_content, which was created without a parent.
    column->addLayout(m_content, 1);
    followScreen(this, [this, bar]() {
        if (bar->layout())
            bar->layout()->setContentsMargins(pagePadding(), 0, pagePadding(), 0);
        bar->setFixedHeight(scaledH(kTopBarHeight));
        // Half the padding above and the whole below: 8 and 16 design units, by the height scale.
        m_content->setContentsMargins(pagePadding(), scaledH(kPagePadding / 2), pagePadding(), scaledH(kPagePadding));
        m_content->setSpacing(scaledH(12));
    });
}

void UserPageFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Laid down first, so that any transparent part of the picture shows this colour.
    painter.fillRect(rect(), QColor(QStringLiteral("#EEF6FF")));
    core::paintAsset(painter, kUserBackground, QRectF(rect()), core::BoxFit::fill);
}

QWidget *whiteCard(QWidget *parent)
{
    auto *card = new QWidget(parent);
    card->setObjectName(QStringLiteral("whiteCard"));
    // Asks Qt to draw the style sheet's background for this bare QWidget, which has no paintEvent
    // of its own.
    card->setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(card);
    followScreen(card, [card, column]() {
        // The radius is written into the sheet in pixels, so the sheet is made anew at each
        // change. The #whiteCard selector keeps the white ground off the card's children.
        card->setStyleSheet(QStringLiteral("#whiteCard { background: white; border-radius: %1px; }").arg(scaledR(kCardRadius)));
        column->setContentsMargins(scaledW(16), scaledH(12), scaledW(16), scaledH(12));
        column->setSpacing(scaledH(8));
    });
    return card;
}

QWidget *underlinedHeading(const QString &text, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(textLabel(text, 16, kDarkText, box, true));
    auto *bar = new QWidget(box);
    // The bar owns the callback, and the column it captures belongs to the same box, so both go
    // together. The lower limits keep the line visible in a small window: if 3 units come to 1
    // pixel, the bar is still 2 high.
    followScreen(bar, [column, bar]() {
        column->setSpacing(std::max(1, scaledH(2)));
        bar->setFixedSize(scaledW(28), std::max(2, scaledH(3)));
    });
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

QLabel *textLabel(const QString &text, double designSize, const QString &color, QWidget *parent, bool bold)
{
    auto *label = new QLabel(text, parent);
    followScreen(label, [label, designSize, bold]() {
        label->setFont(core::widgetFont(SizeExtension::fs(designSize), bold ? QFont::Bold : QFont::Normal));
    });
    // The transparent ground lets the card or the page's picture show behind the text.
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color));
    return label;
}

QPushButton *wideButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    followScreen(button, [button]() {
        // Rounded once and used for both height and radius. Half of it gives semicircular ends, 22
        // for a height of 44; the integer division never exceeds half the height.
        const int height = scaledH(44);
        button->setFixedSize(scaledW(300), height);
        button->setFont(core::widgetFont(SizeExtension::fs(16), QFont::Bold));
        button->setStyleSheet(QStringLiteral("QPushButton { border-radius: %1px; background: qlineargradient(x1:0, y1:0, "
                                             "x2:1, y2:0, stop:0 #3FD0FF, stop:1 #18A0FF); color: white; }")
                                  .arg(height / 2));
    });
    return button;
}

} // namespace usercenter
