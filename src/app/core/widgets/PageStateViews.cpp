/*
 * Builds the loading, empty and failed views among which stateViewFor() picks by LoadState. The
 * empty and error views stack a painted StateIcon, a gap and a centred text in a column from
 * centredColumn(), and the error view adds a button when it has a callback. The loading view holds
 * the dots, whose animation only advances a phase; paintEvent() derives position and size of each
 * dot from it.
 */
#include "PageStateViews.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <cmath>

namespace core {

namespace {

constexpr int kIconSize = 48;
constexpr int kGap = 16;
constexpr int kTextSize = 16;
// paintEvent() places the dots around the second one with (i - 1), so another count would stand
// off centre.
constexpr int kDotCount = 3;
constexpr int kWaveTickMs = 60;
const QColor kLoadingColor(0x05, 0x9F, 0xFF);
const QColor kEmptyTextColor(0x75, 0x75, 0x75);
const QColor kErrorColor(0xE5, 0x39, 0x35);

QLabel *textLabel(const QString &text, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(kTextSize);
    label->setFont(font);
    // name() gives the #rrggbb form a style sheet reads, such as #757575 for kEmptyTextColor.
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name()));
    return label;
}

QVBoxLayout *centredColumn(QWidget *owner)
{
    // Built with its owner, the layout installs itself there and is deleted with it.
    auto *column = new QVBoxLayout(owner);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(0);
    return column;
}

} // namespace

LoadingArticleSkeletonizer::LoadingArticleSkeletonizer(QWidget *parent)
    : QWidget(parent), m_wave(new QVariantAnimation(this))
{
    // Qt's animation clock moves the wave (one step of its phase per tick), so the dots stand
    // where the clock says and not where the wall clock happened to be.
    m_wave->setStartValue(0);
    m_wave->setEndValue(360);
    // One loop is 360 steps of 60 ms, 21.6 s in all.
    m_wave->setDuration(360 * kWaveTickMs);
    m_wave->setLoopCount(-1);
    connect(m_wave, &QVariantAnimation::valueChanged, this, [this]() {
        // Integer division holds the phase for a whole tick: 3000 ms into a loop gives 50, and so
        // does 3059 ms. An unchanged phase needs no repaint.
        const int phase = m_wave->currentLoopTime() / kWaveTickMs % 360;
        if (phase == m_phase)
            return;
        m_phase = phase;
        update();
    });
    m_wave->start();
    setMinimumSize(kDesignSize, kDesignSize);
}

QSize LoadingArticleSkeletonizer::sizeHint() const
{
    return {kDesignSize, kDesignSize};
}

void LoadingArticleSkeletonizer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kLoadingColor);
    const qreal side = kDesignSize;
    const qreal dot = side / 4.0;
    // The drawing keeps its design size and is centred in whatever room the widget has.
    const QPointF origin((width() - side) / 2.0, (height() - side) / 2.0);
    // The phase turns the sine by 12 degrees a tick, so a wave lasts 30 ticks or 1.8 s. A loop
    // holds exactly 12 waves, which is why the dots do not jump when it starts over.
    for (int i = 0; i < kDotCount; ++i) {
        // Each dot follows the one before it by a third of the wave.
        const qreal wave = std::sin((m_phase * 12 - i * 60) * M_PI / 180.0);
        // Maps the sine's -1 to 1 onto 0.55 to 1, so a dot is largest at the top of its path.
        const qreal scale = 0.55 + 0.45 * (wave + 1) / 2;
        // With a side of 50 a dot is 12.5 wide at most and its neighbours stand 17.5 away, so the
        // outer ones reach 23.75 from the centre and stay inside the square. y grows downwards,
        // hence the minus that lifts a dot as its wave rises.
        const QPointF centre(origin.x() + side / 2 + (i - 1) * 1.4 * dot, origin.y() + side / 2 - wave * dot / 2);
        painter.drawEllipse(centre, dot / 2 * scale, dot / 2 * scale);
    }
}

PageLoadingWidget::PageLoadingWidget(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kGap, 0, kGap, 0);
    row->addWidget(new LoadingArticleSkeletonizer(this), 0, Qt::AlignCenter);
}

StateIcon::StateIcon(Kind kind, QColor color, int size, QWidget *parent)
    : QWidget(parent), m_kind(kind), m_color(color), m_size(size)
{
    setFixedSize(size, size);
}

void StateIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Everything is drawn in shares of the side, so one set of numbers serves any size; at 48 the
    // pen is 4 wide.
    const qreal s = m_size;
    QPen pen(m_color, s / 12.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (m_kind == Kind::errorOutline) {
        painter.drawEllipse(QRectF(s * 0.1, s * 0.1, s * 0.8, s * 0.8));
        painter.drawLine(QPointF(s / 2, s * 0.3), QPointF(s / 2, s * 0.55));
        // With a round-capped pen a point comes out as a dot as wide as the line.
        painter.drawPoint(QPointF(s / 2, s * 0.7));
        return;
    }
    // An inbox tray: a box open at the top with a notch in its front edge.
    QPainterPath tray;
    tray.moveTo(s * 0.15, s * 0.55);
    tray.lineTo(s * 0.38, s * 0.55);
    tray.lineTo(s * 0.42, s * 0.65);
    tray.lineTo(s * 0.58, s * 0.65);
    tray.lineTo(s * 0.62, s * 0.55);
    tray.lineTo(s * 0.85, s * 0.55);
    painter.drawPath(tray);
    painter.drawRoundedRect(QRectF(s * 0.15, s * 0.2, s * 0.7, s * 0.6), s * 0.06, s * 0.06);
}

EmptyStateView::EmptyStateView(QWidget *parent) : QWidget(parent)
{
    auto *column = centredColumn(this);
    column->addWidget(new StateIcon(StateIcon::Kind::inbox, Qt::gray, kIconSize, this), 0, Qt::AlignHCenter);
    column->addSpacing(kGap);
    column->addWidget(textLabel(kEmptyText, kEmptyTextColor, this), 0, Qt::AlignHCenter);
}

ErrorStateView::ErrorStateView(const QString &message, std::function<void()> onRetry, QWidget *parent)
    : QWidget(parent)
{
    auto *column = centredColumn(this);
    column->addWidget(new StateIcon(StateIcon::Kind::errorOutline, kErrorColor, kIconSize, this), 0,
                      Qt::AlignHCenter);
    column->addSpacing(kGap);
    m_message = textLabel(message.isEmpty() ? kLoadFailedText : message, Qt::black, this);
    column->addWidget(m_message, 0, Qt::AlignHCenter);
    m_retry = new QPushButton(kReloadText, this);
    m_retry->setObjectName(QStringLiteral("retryButton"));
    m_retry->setCursor(Qt::PointingHandCursor);
    m_retry->setStyleSheet(QStringLiteral(
        "QPushButton { background: #059FFF; color: white; border: none; border-radius: 18px;"
        " padding: 8px 22px; font-size: 14px; }"
        "QPushButton:pressed { background: #0A86D6; }"));
    // Without a retry (the server is not configured) the view only says what failed.
    if (!onRetry) {
        // The button still exists, so retryButton() has a widget to return here too. It must be
        // hidden explicitly, since a child outside the layout would otherwise appear with its
        // parent.
        m_retry->hide();
        return;
    }
    // The callback is moved only after the check above, and lives in the connection from then on.
    connect(m_retry, &QPushButton::clicked, this, [onRetry = std::move(onRetry)]() { onRetry(); });
    column->addSpacing(kGap);
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
}

QString ErrorStateView::message() const
{
    return m_message->text();
}

QWidget *stateViewFor(LoadState state, const QString &errorMessage, std::function<void()> onRetry)
{
    // The message and the callback are used only for the error state. The views are made without a
    // parent, so the caller has to take them over.
    switch (state) {
    case LoadState::loading:
        return new PageLoadingWidget;
    case LoadState::empty:
        return new EmptyStateView;
    case LoadState::error:
        return new ErrorStateView(errorMessage, std::move(onRetry));
    case LoadState::success:
        break;
    }
    return nullptr;
}

} // namespace core
