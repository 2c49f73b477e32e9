/*
 * Shows a book cover as three page edges painted by the widget itself, a picture child above them
 * and, on request, a tappable strip above the picture. The constructor fixes the size first and
 * then hands the address to setImgUrl(), which swaps the picture and calls place(). place() works
 * out both children's geometry from the widget's current size, and a resize runs it again.
 * Painting uses the same proportions, so the edges stay visible to the right of the picture.
 */
#include "page/word/word_study_plan/widget/BookCoverImage.h"

#include "core/extension/SizeExtension.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/CustomNetworkImage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace notebook {

namespace {

using core::SizeExtension;

const QString kSwitchIcon = QStringLiteral("assets/svg/plan/switch.svg");
// In painting order: the first colour belongs to the rightmost layer, which the next two partly
// cover.
const QColor kEdgeColors[3] = {QColor(0xFF, 0xA2, 0x0E), QColor(0xFF, 0xEE, 0xBF), QColor(0xFF, 0xFA, 0xF2)};

class SwitchBadge : public QWidget {
public:
    explicit SwitchBadge(std::function<void()> onTap) : m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("switchBookBadge"));
        // The strip lies over the bottom of the cover picture on purpose.
        setProperty("layoutOverlay", true);
        setCursor(Qt::PointingHandCursor);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(qRound(SizeExtension::w(2)));
        row->addStretch();
        auto *icon = new core::AssetIconView(kSwitchIcon, QSizeF(SizeExtension::r(12), SizeExtension::r(12)));
        // The icon and the label let the mouse through, so the strip itself gets every press and
        // release.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(icon);
        auto *text = new QLabel(kSwitchBookText);
        text->setFont(core::widgetFont(SizeExtension::fs(12), QFont::Medium));
        text->setStyleSheet(QStringLiteral("color: white;"));
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(text);
        row->addStretch();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        core::fillRoundedRect(painter, QRectF(rect()), QColor(0, 0, 0, 168), SizeExtension::r(6));
    }
    // Qt sends the release to the widget that was pressed, so a press that is dragged off the
    // strip before release does nothing. An empty callback is skipped.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

} // namespace

BookCoverImage::BookCoverImage(double width, double height, const QString &imgUrl, bool showSwitch,
                               std::function<void()> onSwitch, QWidget *parent)
    : QWidget(parent), m_width(width), m_height(height)
{
    setObjectName(QStringLiteral("bookCoverImage"));
    setProperty("layoutOverlay", true); // the layers, the picture and the strip lie on each other
    // Both sides use the width scale, which keeps the proportions: for 83 by 110, a w(83) of 166
    // px gives a height of 220 px. The width must not be 0.
    setFixedSize(qRound(SizeExtension::w(width)), qRound(SizeExtension::w(width) * height / width));
    if (showSwitch)
        m_badge = new SwitchBadge(std::move(onSwitch));
    if (m_badge)
        m_badge->setParent(this);
    setImgUrl(imgUrl);
}

void BookCoverImage::setImgUrl(const QString &imgUrl)
{
    // The same address keeps the loaded picture. Without a picture the call goes on, so the first
    // call places the strip even for an empty address.
    if (m_picture && m_url == imgUrl)
        return;
    m_url = imgUrl;
    // Deleted at once, so a pointer taken earlier from picture() is invalid after a change of
    // address.
    delete m_picture;
    m_picture = nullptr;
    if (!m_url.isEmpty()) {
        core::CustomNetworkImage::Options options;
        options.fit = core::BoxFit::cover;
        m_picture = new core::CustomNetworkImage(m_url, options, this);
        m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A child added to a widget that is already on screen stays hidden until it is shown.
        m_picture->show();
    }
    // A new child lands on top of its siblings and would cover the strip.
    if (m_badge)
        m_badge->raise();
    place();
}

void BookCoverImage::place()
{
    const double w = width();
    const double h = height();
    const double top = SizeExtension::h(1);
    if (m_picture) {
        // The picture leaves 5/83 of the width free at the right for the page edges: of 166 px it
        // takes 156.
        m_picture->setGeometry(0, qRound(top), qRound(w * 78.0 / 83.0), qRound(h - top));
        // Rounded corners of 6 on the picture.
        const double radius = SizeExtension::r(6);
        QPainterPath path;
        path.addRoundedRect(QRectF(0, 0, m_picture->width(), m_picture->height()), radius, radius);
        // The mask is in the picture's own coordinates, so it has to be made again after each
        // change of size.
        m_picture->setMask(QRegion(path.toFillPolygon().toPolygon()));
    }
    if (m_badge) {
        const double badgeWidth = w * 78.0 / 83.0 - SizeExtension::dw(4, 4);
        const double badgeHeight = SizeExtension::h(22);
        m_badge->setGeometry(0, qRound(h - SizeExtension::h(5) - badgeHeight), qRound(badgeWidth), qRound(badgeHeight));
        m_badge->raise();
    }
}

void BookCoverImage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void BookCoverImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double h = height();
    // At 166 by 220 px a layer is 146 by 216, and the unshifted first one runs from x = 20 to the
    // right edge.
    const double layerW = w * 73.0 / 83.0;
    const double layerH = h * 108.0 / 110.0;
    const double top = SizeExtension::h(1);
    // Each later layer lies further left over the one before, which leaves a narrow edge of the
    // earlier one in sight.
    const double shifts[3] = {0, SizeExtension::dw(2, 2), SizeExtension::dw(4, 4)};
    for (int i = 0; i < 3; ++i) {
        const QRectF layer(w - layerW - shifts[i], top, layerW, layerH);
        core::fillRoundedRect(painter, layer, kEdgeColors[i], SizeExtension::r(6));
    }
}

} // namespace notebook
