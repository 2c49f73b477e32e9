/*
 * Paints a rounded box that looks like a search field and calls back when it is tapped. The label
 * and the pill inside ignore the mouse, so presses on them reach the field itself, where a press
 * and a release together make the tap.
 */
#include "widget/SearchTextField.h"

#include "core/extension/SizeExtension.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace core {

namespace {

const QColor kPlaceholderGrey(0x99, 0x99, 0x99);
const QColor kSearchBlue(0x58, 0xB3, 0xF7);
const QString kSearchIcon = QStringLiteral("assets/svg/read/searchIcon.svg");

int rounded(double value)
{
    return int(std::lround(value));
}

// The blue pill at the right end with the magnifier fitted inside.
class SearchButton : public QWidget {
public:
    SearchButton()
    {
        setFixedSize(rounded(SizeExtension::dw(36, 46)), rounded(SizeExtension::dh(22, 28)));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const double radius = height() / 2.0;
        core::fillRoundedRect(painter, QRectF(rect()), kSearchBlue, radius);
        // The icon fits the button's height, with a little air inside the pill.
        const double side = height() * 0.7;
        QRectF icon(0, 0, side, side);
        icon.moveCenter(QRectF(rect()).center());
        paintAsset(painter, kSearchIcon, icon, BoxFit::contain);
    }
};

} // namespace

SearchTextField::SearchTextField(std::function<void()> onTap, const QColor &borderColor, QWidget *parent)
    : QWidget(parent), m_onTap(std::move(onTap)), m_borderColor(borderColor)
{
    const int boxHeight = rounded(SizeExtension::dh(26, 34));
    setFixedHeight(boxHeight);
    setCursor(Qt::PointingHandCursor);

    auto *placeholder = new QLabel(kPlaceholder);
    placeholder->setFont(widgetFont(SizeExtension::dr(12, 12)));
    QPalette palette = placeholder->palette();
    palette.setColor(QPalette::WindowText, kPlaceholderGrey);
    placeholder->setPalette(palette);
    placeholder->setForegroundRole(QPalette::WindowText);
    placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *button = new SearchButton;
    // The placeholder starts clear of the round end; the button sits evenly inside the other.
    const int inset = (boxHeight - button->height()) / 2;
    auto *row = new QHBoxLayout(this);
    // With a box of 26 and a button of 22 the inset is 2 and the text starts at 13, half the box's
    // height and so past its round end.
    row->setContentsMargins(boxHeight / 2, inset, inset, inset);
    row->setSpacing(0);
    row->addWidget(placeholder, 1);
    row->addWidget(button);
}

void SearchTextField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_borderColor, 1));
    painter.setBrush(Qt::white);
    // The half-pixel inset puts the middle of the 1-pixel pen on pixel centres, so the line stays
    // inside the widget and is not smeared over two pixels.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
}

void SearchTextField::mousePressEvent(QMouseEvent *event)
{
    // A press of another button clears the flag, so its release is no tap.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void SearchTextField::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // The flag is cleared on every release, so a press gives at most one tap. A release outside
    // the box is none, which is also how the far-away release that SidewaysStrip sends after a
    // drag ends.
    if (std::exchange(m_pressed, false) && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

} // namespace core
