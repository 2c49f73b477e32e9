/*
 * Builds the widgets that show a chat: message bubbles with tappable text, bouncing dots, hint and
 * introduction cards, a sound wave and a coloured breakdown of a sentence. A message widget holds
 * the ChatMessagePtr it was made for, fills itself from it at construction and then watches
 * observable fields such as displayText and isPlaying, so state reaches the screen by changing the
 * message. Plain fields such as text and translatedText announce nothing, which is why
 * TextMessageWidget has a refresh(). Taps travel the other way, through callbacks handed in by the
 * owner, and an empty callback makes the tap do nothing. Sizes pass through SizeExtension while
 * the widgets are built, so most of them are fixed from then on.
 */
#include "page/spoken_ai/widget/ChatWidgets.h"

#include "core/base_theme/AssetPath.h"
#include "core/extension/SizeExtension.h"
#include "core/extension/StringExtension.h"
#include "core/utils/Toast.h"
#include "widget/AssetIconView.h"
#include "widget/CustomNetworkImage.h"
#include "widget/FlowLayout.h"
#include "widget/WebpImage.h"
#include "core/utils/RandomUtils.h"

#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>

namespace spoken {

using core::SizeExtension;

namespace {

const QColor kDarkText(0x1D, 0x1D, 0x1F);
const QColor kGreyText(0x99, 0x99, 0x99);
const QColor kLearnerBubble(0xD8, 0xF1, 0xFE);
const QColor kBlue(0x05, 0x9F, 0xFF);
const QColor kHintBlue(0x3A, 0xB3, 0xEF);

// The size is cut to whole pixels and held at 1 or more, because QFont::setPixelSize refuses zero
// and negative sizes. The letter spacing is absolute, so it stays 0.6 pixels whatever the size.
QFont messageFont()
{
    QFont font;
    font.setPixelSize(qMax(1, int(SizeExtension::fs(14))));
    font.setWeight(QFont::Medium);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    return font;
}

// Makes a wrapping label whose colour sits in its palette. The format is set to plain before the
// text goes in, so a message containing "<b>" or "&amp;" is shown as typed and not guessed to be
// rich text. Callers that need a single line turn the word wrap off again afterwards.
QLabel *plainLabel(const QString &text, const QColor &color, double size, QFont::Weight weight = QFont::Normal,
                   QWidget *parent = nullptr)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    QFont font;
    font.setPixelSize(qMax(1, int(SizeExtension::fs(size))));
    font.setWeight(weight);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    // Without an explicit role Qt picks the foreground that matches the inherited background role,
    // which need not be WindowText, and the colour set above would then not be used.
    label->setForegroundRole(QPalette::WindowText);
    return label;
}

// The callback is copied into the connection, which ends with the button. Callers whose callback
// captures their own "this" pass a parent inside that same widget, so the button cannot outlive
// what the callback points to.
core::AssetIconButton *iconButton(const QString &asset, double size, std::function<void()> onTap, QWidget *parent)
{
    const double side = SizeExtension::w(size);
    auto *button = new core::AssetIconButton(asset, QSizeF(side, side), parent);
    button->setCursor(Qt::PointingHandCursor);
    QObject::connect(button, &core::AssetIconButton::clicked, button, [onTap]() {
        if (onTap)
            onTap();
    });
    return button;
}


// A message's bubble: painted, so the texts inside keep the colours their palettes give them
// (a style sheet on the bubble would lie above them and take them over).
class BubbleBox : public QWidget {
public:
    // The two top corners have radii of their own and both bottom corners share one, which lets a
    // bubble have a single tight corner on the speaker's side.
    BubbleBox(QColor fill, double topLeft, double topRight, double bottom, QWidget *parent)
        : QWidget(parent), m_fill(fill), m_topLeft(topLeft), m_topRight(topRight), m_bottom(bottom)
    {
    }

protected:
    // Traces the outline clockwise from the end of the top left corner. QPainterPath::arcTo first
    // draws a straight line from the current point to the start of the arc, so the four edges need
    // no calls of their own. Angles count from three o'clock, 90 is the top, and a sweep of -90
    // turns clockwise.
    void paintEvent(QPaintEvent *) override
    {
        const QRectF r = rect();
        // arcTo wants the box of the whole circle, not the radius: a radius of 16 needs a box of
        // 32 by 32.
        const auto corner = [](double radius) { return QSizeF(2 * radius, 2 * radius); };
        QPainterPath path;
        path.moveTo(r.left() + m_topLeft, r.top());
        path.arcTo(QRectF(QPointF(r.right() - 2 * m_topRight, r.top()), corner(m_topRight)), 90, -90);
        path.arcTo(QRectF(QPointF(r.right() - 2 * m_bottom, r.bottom() - 2 * m_bottom), corner(m_bottom)), 0, -90);
        path.arcTo(QRectF(QPointF(r.left(), r.bottom() - 2 * m_bottom), corner(m_bottom)), 270, -90);
        path.arcTo(QRectF(r.topLeft(), corner(m_topLeft)), 180, -90);
        path.closeSubpath();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(path, m_fill);
    }

private:
    QColor m_fill;
    double m_topLeft;
    double m_topRight;
    double m_bottom;
};

} // namespace

PaintedBox::PaintedBox(const QString &objectName, QWidget *parent) : QWidget(parent)
{
    setObjectName(objectName);
}

// Equal radii send paintEvent down its short branch, a plain drawRoundedRect.
void PaintedBox::setBox(const QColor &fill, double radius, const QColor &border)
{
    setBox(fill, radius, radius, border);
}

// An invalid border colour means that no border is drawn. The new look appears with the next paint
// event, as update() merely schedules one.
void PaintedBox::setBox(const QColor &fill, double topRadius, double bottomRadius, const QColor &border)
{
    m_fill = fill;
    m_radius = topRadius;
    m_bottomRadius = bottomRadius;
    m_border = border;
    update();
}

void PaintedBox::paintEvent(QPaintEvent *)
{
    if (m_fill.alpha() == 0 && !m_border.isValid())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(m_border.isValid() ? QPen(m_border, 1) : QPen(Qt::NoPen));
    painter.setBrush(m_fill);
    // A pen of width 1 is centred on the outline, so half of it would fall outside the widget and
    // be clipped. Moved in by half a pixel, the outline of a box 100 wide runs from 0.5 to 99.5
    // and its stroke covers exactly 0 to 100.
    const QRectF box = m_border.isValid() ? QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5) : QRectF(rect());
    if (m_radius == m_bottomRadius) {
        painter.drawRoundedRect(box, m_radius, m_radius);
        return;
    }
    // Top and bottom corners of their own: the outline clockwise from the top left.
    const double top = std::min({m_radius, box.width() / 2, box.height() / 2});
    // Both radii are held to half the box's width and height, otherwise the arcs of two corners
    // would run into each other. A radius of 16 in a box 20 high becomes 10.
    const double bottom = std::min({m_bottomRadius, box.width() / 2, box.height() / 2});
    QPainterPath path;
    path.moveTo(box.left() + top, box.top());
    path.arcTo(QRectF(box.right() - 2 * top, box.top(), 2 * top, 2 * top), 90, -90);
    path.arcTo(QRectF(box.right() - 2 * bottom, box.bottom() - 2 * bottom, 2 * bottom, 2 * bottom), 0, -90);
    path.arcTo(QRectF(box.left(), box.bottom() - 2 * bottom, 2 * bottom, 2 * bottom), 270, -90);
    path.arcTo(QRectF(box.left(), box.top(), 2 * top, 2 * top), 180, -90);
    path.closeSubpath();
    painter.drawPath(path);
}

TapBox::TapBox(const QString &objectName, QWidget *parent) : PaintedBox(objectName, parent)
{
    setAttribute(Qt::WA_StyledBackground);
    setCursor(Qt::PointingHandCursor);
}

void TapBox::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that took the press even when the pointer has left it
    // since. Testing the position lets the user cancel a tap by sliding off the box before letting
    // go.
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

// Returns nullptr when the asset does not exist, so callers have to test the result before adding
// it to a layout. No empty space is then kept for the picture.
QWidget *assetIcon(const QString &asset, double size, QWidget *parent)
{
    if (!QFile::exists(core::assetResourcePath(asset)))
        return nullptr;
    return new core::AssetIconView(asset, QSizeF(SizeExtension::w(size), SizeExtension::w(size)), parent);
}

void copyToClipboard(const QString &text)
{
    if (auto *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
    core::showToast(kCopiedText);
}

// ---- TappableText ----

TappableText::TappableText(const QFont &font, const QColor &color, QWidget *parent)
    : QWidget(parent), m_font(font), m_color(color)
{
    // Without mouse tracking, move events arrive just while a button is held down, and the cursor
    // could not change on hover.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

// Replaces the text, drops the cached layout and announces the new size. The order matters:
// layoutFor compares the width alone, so it would hand back the height of the old text if
// m_layoutWidth were not reset before the call.
void TappableText::setText(const QString &text)
{
    // The watchers in this file call this on each change they hear of, often with the same text.
    // Leaving early spares them a new word split, layout and repaint.
    if (text == m_text)
        return;
    m_text = text;
    // pieceAt finds a word by adding up the lengths of these pieces, so together they have to
    // cover the text in order, with its spaces and punctuation.
    m_pieces = core::StringExtension::sentenceToWords(text);
    m_layoutWidth = -1;
    // The height is set for the width the widget has now. If the parent layout gives it another
    // width later, resizeEvent measures again.
    if (width() > 0)
        setMinimumHeight(layoutFor(width()));
    updateGeometry();
    update();
}

// Wraps the text for one width and returns the height needed in pixels. Only the last layout is
// kept, so asking for a different width replaces it. That is why code that draws or hit-tests
// calls this with width() first: a size hint may have left a layout for some other width behind.
int TappableText::layoutFor(int width) const
{
    width = qMax(1, width);
    if (m_layout && m_layoutWidth == width)
        return m_layoutHeight;
    m_layout = std::make_unique<QTextLayout>(m_text, m_font);
    QTextOption option;
    // Breaks between words where possible and inside a word that is too long for a line by itself,
    // so a long unbroken string cannot run out of the bubble.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout->setTextOption(option);
    const QFontMetricsF metrics(m_font);
    // Lines stand one and a half text heights apart, with the extra space split evenly above and
    // below the text. With a text height of 20 the step is 30, the lines start at 5, 35 and 65,
    // and three lines need a height of 90.
    const double lineHeight = metrics.height() * 1.5;
    double y = 0;
    m_layout->beginLayout();
    for (;;) {
        QTextLine line = m_layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y + (lineHeight - metrics.height()) / 2));
        y += lineHeight;
    }
    m_layout->endLayout();
    m_layoutWidth = width;
    // The larger of the two values keeps at least one line of height, so an empty text does not
    // collapse the widget. Rounding up keeps the last line from being cut.
    m_layoutHeight = int(std::ceil(qMax(y, lineHeight)));
    return m_layoutHeight;
}

QSize TappableText::sizeHint() const
{
    // The 2 spare pixels make up for rounding, so that a text that fits on one line is not wrapped
    // at its own natural width. A text 300 pixels long asks for 302. One longer than the cap asks
    // for the cap and the height of its wrapped lines.
    const int natural = int(std::ceil(QFontMetricsF(m_font).horizontalAdvance(m_text))) + 2;
    const int cap = int(SizeExtension::w(600));
    const int width = qMax(1, qMin(natural, cap));
    return QSize(width, layoutFor(width));
}

QSize TappableText::minimumSizeHint() const
{
    // The minimum width is small, so a bubble can shrink and wrap its text. The height is measured
    // at the present width, or at the one-line width while the widget has none.
    const int natural = int(std::ceil(QFontMetricsF(m_font).horizontalAdvance(m_text))) + 2;
    return QSize(int(SizeExtension::w(20)), layoutFor(width() > 0 ? width() : natural));
}

void TappableText::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The wrapped text needs this much height at the width it got.
    const int needed = layoutFor(width());
    // A new minimum height makes the parent layout run again and may resize this widget once more.
    // Setting it just when it differs lets that exchange come to rest.
    if (minimumHeight() != needed)
        setMinimumHeight(needed);
}

void TappableText::paintEvent(QPaintEvent *)
{
    // Size hints may have laid the text out for a width other than the real one, so the layout is
    // brought back to the widget's width before drawing.
    layoutFor(width());
    QPainter painter(this);
    painter.setPen(m_color);
    m_layout->draw(&painter, QPointF(0, 0));
}

// Finds the line under the point, then the character in that line, then the piece holding that
// character. Returns nullopt for a point between two lines, to the right of a line's text or below
// the last line. The piece may be a space or punctuation, which callers sort out with isWord.
std::optional<QString> TappableText::pieceAt(const QPoint &point) const
{
    layoutFor(width());
    for (int i = 0; i < m_layout->lineCount(); ++i) {
        const QTextLine line = m_layout->lineAt(i);
        const QRectF rect = line.rect();
        if (point.y() < rect.top() || point.y() > rect.bottom() + 1)
            continue;
        // xToCursor answers with the nearest position, even for a point past the text. Without
        // this test a tap in the blank part to the right would count as a tap on the end of the
        // line.
        if (point.x() > line.naturalTextWidth())
            return std::nullopt;
        const int cursor = line.xToCursor(point.x(), QTextLine::CursorOnCharacter);
        int start = 0;
        // Turns the character position into a piece by running through their start offsets. With
        // the pieces "I", " " and "like" the starts are 0, 1 and 2, so position 3 lies in 2 to 5
        // and gives "like".
        for (const QString &piece : m_pieces) {
            if (cursor >= start && cursor < start + piece.size())
                return piece;
            start += int(piece.size());
        }
        return std::nullopt;
    }
    return std::nullopt;
}

void TappableText::mouseMoveEvent(QMouseEvent *event)
{
    // Without a word handler the hit test is skipped and the cursor stays an arrow, so the text
    // does not look tappable.
    const auto piece = onWordTap ? pieceAt(event->position().toPoint()) : std::nullopt;
    setCursor(piece && core::StringExtension::isWord(*piece) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TappableText::mouseReleaseEvent(QMouseEvent *event)
{
    if (!onWordTap)
        return;
    const auto piece = pieceAt(event->position().toPoint());
    if (piece && core::StringExtension::isWord(*piece))
        onWordTap(*piece);
}

// ---- LoadingWidget ----

LoadingWidget::LoadingWidget(const QColor &color, QWidget *parent)
    : QWidget(parent), m_color(color), m_bounce(new QVariantAnimation(this))
{
    // Qt's animation clock moves the dots, so where they stand follows that clock and not the
    // wall clock.
    m_bounce->setStartValue(0.0);
    m_bounce->setEndValue(1.0);
    m_bounce->setDuration(kBounceMs);
    m_bounce->setLoopCount(-1);
    // The animated value itself is not used. Its change serves as the signal for the next frame,
    // and paintEvent reads the time from the animation. qOverload picks the update() that takes no
    // arguments.
    connect(m_bounce, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    m_bounce->start();
    setFixedSize(sizeHint());
}

QSize LoadingWidget::sizeHint() const { return QSize(int(SizeExtension::w(50)), int(SizeExtension::w(20))); }

void LoadingWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    const double dot = SizeExtension::w(10) * 0.8;
    // How far the current loop has come, from 0 up to 1. The three dots' positions are worked out
    // from it alone, so nothing has to be stored between frames.
    const double phase = double(m_bounce->currentLoopTime()) / kBounceMs;
    for (int i = 0; i < 3; ++i) {
        // Each dot runs a fifth of a loop behind the one before it. Adding 1.0 keeps the value
        // positive: at phase 0 the third dot gets 0 + 1 - 0.4 = 0.6, and fmod brings sums of 1 and
        // more back into range.
        const double t = std::fmod(phase + 1.0 - i * 0.2, 1.0);
        // A dot hops in the first half of its loop and rests in the second. The sine peaks at t =
        // 0.25 with a lift of a quarter of the height. At phase 0.45 the dots have t = 0.45, 0.25
        // and 0.05, so the middle one is at the top.
        const double lift = t < 0.5 ? std::sin(t * 2 * M_PI) * height() * 0.25 : 0;
        const double x = i * (dot + dot * 0.6);
        painter.drawEllipse(QRectF(x, height() / 2.0 - dot / 2 - lift, dot, dot));
    }
}

// ---- BaseMessageWidget ----

BaseMessageWidget::BaseMessageWidget(ChatMessagePtr message, QWidget *parent) : QWidget(parent), m_message(std::move(message))
{
    // The role is read through m_message because the parameter has already been moved from. User
    // messages get the blue bubble on the right with the tight corner at the top right. Any other
    // role gets a white one on the left with the tight corner at the top left.
    const bool learner = m_message->role == ChatRoleEnum::user;
    auto *row = new QHBoxLayout(this);
    // Half the gap goes above and half below, so two messages next to each other add up to the
    // whole of it.
    const int gap = int(SizeExtension::w(10) / 2);
    row->setContentsMargins(0, gap, 0, gap);
    const int big = int(SizeExtension::w(16));
    const int small = int(SizeExtension::w(4));
    m_bubble = new BubbleBox(learner ? kLearnerBubble : QColor(Qt::white), learner ? big : small, learner ? small : big, big,
                             this);
    m_bubble->setObjectName(QStringLiteral("chatBubble"));
    m_bubbleLayout = new QVBoxLayout(m_bubble);
    const int pad = int(SizeExtension::w(12));
    m_bubbleLayout->setContentsMargins(pad, pad, pad, pad);
    m_bubbleLayout->setSpacing(int(SizeExtension::w(6)));
    if (learner)
        row->addStretch(1);
    // With no stretch of its own the bubble takes the width its content asks for, and the stretch
    // on the other side takes what is left. That pushes the bubble to its speaker's edge.
    row->addWidget(m_bubble, 0);
    if (!learner)
        row->addStretch(1);
}

// Adds to the bubble and replaces nothing: subclasses call this several times, and the parts stack
// from top to bottom in the order of the calls.
void BaseMessageWidget::setContent(QWidget *content) { m_bubbleLayout->addWidget(content); }

// QWidget ignores a press by default, and it would then go on to the parent. Accepting it ends it
// at the message.
void BaseMessageWidget::mousePressEvent(QMouseEvent *event) { event->accept(); }

void BaseMessageWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QWidget *top = window();
    // A bubble may take three quarters of the window, but no more than the row it stands in. In a
    // window 1000 wide, a row of 900 allows 750 and a row of 600 allows 600.
    const int widest = qMin(width(), int(top->width() * 0.75));
    m_bubble->setMaximumWidth(widest);
    // The analysis flows its words: it takes the whole width it may have.
    if (m_fillWidth)
        m_bubble->setMinimumWidth(widest);
}

WaitMessageWidget::WaitMessageWidget(ChatMessagePtr message, QWidget *parent) : BaseMessageWidget(std::move(message), parent)
{
    // Nothing in the message is watched here, so the dots keep running for as long as this widget
    // exists.
    setContent(new LoadingWidget(QColor(0x66, 0x66, 0x66), m_bubble));
}

StreamTextMessage::StreamTextMessage(ChatMessagePtr message, QWidget *parent)
    : BaseMessageWidget(std::move(message), parent), m_text(new TappableText(messageFont(), kDarkText, m_bubble))
{
    setContent(m_text);
    // Shows what has been revealed so far, then follows displayText as it grows. No onWordTap is
    // set, so words cannot be tapped while the answer is still coming in.
    m_text->setText(m_message->displayText());
    m_message->displayText.watch(this, [this]() { m_text->setText(m_message->displayText()); });
}

// ---- TextMessageWidget ----

TextMessageWidget::TextMessageWidget(ChatMessagePtr message, TextMessageActions actions, QWidget *parent)
    : BaseMessageWidget(std::move(message), parent), m_actions(std::move(actions))
{
    m_text = new TappableText(messageFont(), kDarkText, m_bubble);
    // The handler is taken from m_actions, as the parameter was moved from in the initializer
    // list. If it is empty, TappableText shows no hand cursor and ignores taps.
    m_text->onWordTap = m_actions.onWordTap;
    m_text->setText(m_message->text);
    setContent(m_text);

    m_incompleteNote = plainLabel(kStreamCutText, kGreyText, 12, QFont::Normal, m_bubble);
    m_incompleteNote->setObjectName(QStringLiteral("incompleteNote"));
    setContent(m_incompleteNote);

    // The dots and the translation label are both built now and stay in the bubble.
    // updateTranslation decides which of them is visible, so opening the translation creates no
    // widgets.
    m_translationLoading = new LoadingWidget(QColor(0x66, 0x66, 0x66), m_bubble);
    m_translation = plainLabel(QString(), kGreyText, 13, QFont::Normal, m_bubble);
    setContent(m_translationLoading);
    setContent(m_translation);

    auto *actionsRow = new QWidget(m_bubble);
    auto *row = new QHBoxLayout(actionsRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(SizeExtension::w(12)));
    m_copy = iconButton(QStringLiteral("assets/svg/ai_chat/icon_copy.svg"), 18, [this]() { copyText(); }, actionsRow);
    row->addWidget(m_copy);
    const bool speaker = m_message->role == ChatRoleEnum::assistant || m_message->role == ChatRoleEnum::user;
    // Decided once, at construction. Without the button m_play keeps no icon to update, and
    // updatePlaying has to cope with that.
    if (speaker && m_message->isShowPlayButton()) {
        m_play = iconButton(QStringLiteral("assets/svg/book/sound.svg"), 18, [this]() {
            if (m_actions.onPlay)
                m_actions.onPlay();
        }, actionsRow);
        row->addWidget(m_play);
    }
    if (m_actions.onTranslate) {
        m_translate = iconButton(QStringLiteral("assets/svg/ai_chat/icon_translate.svg"), 18,
                                 [this]() { toggleTranslation(); }, actionsRow);
        row->addWidget(m_translate);
    }
    row->addStretch(1);
    if (m_actions.onAiHelp) {
        auto *pill = new TapBox(QStringLiteral("aiHelpPill"), actionsRow);
        pill->setBox(kBlue, int(SizeExtension::w(12)));
        auto *pillLayout = new QHBoxLayout(pill);
        pillLayout->setContentsMargins(int(SizeExtension::w(10)), int(SizeExtension::w(4)), int(SizeExtension::w(10)),
                                       int(SizeExtension::w(4)));
        m_aiHelpLabel = plainLabel(QStringLiteral("智能助答"), Qt::white, 13, QFont::Bold, pill);
        // On one line the pill keeps its shape, where a wrapping label could be squeezed into two
        // lines by its neighbours in the row.
        m_aiHelpLabel->setWordWrap(false);
        m_aiHelpDots = new LoadingWidget(Qt::white, pill);
        pillLayout->addWidget(m_aiHelpLabel);
        pillLayout->addWidget(m_aiHelpDots);
        connect(pill, &TapBox::clicked, this, [this]() {
            if (m_actions.onAiHelp)
                m_actions.onAiHelp();
        });
        m_aiHelp = pill;
        row->addWidget(pill);
        // The loading flag belongs to the owner and may be absent, in which case the pill keeps
        // showing its label. The direct call after this sets the starting state.
        if (m_actions.isAiHelpLoading)
            m_actions.isAiHelpLoading->watch(this, [this]() { updateAiHelp(); });
        updateAiHelp();
    }
    setContent(actionsRow);

    // The watchers cover later changes, and the calls at the end of the constructor set the first
    // state. The arrival of translatedText is not among the watched changes, so the owner has to
    // call refresh() for it to appear.
    m_message->isShowTranslation.watch(this, [this]() { updateTranslation(); });
    m_message->isPlaying.watch(this, [this]() { updatePlaying(); });
    m_message->isIncomplete.watch(this, [this]() { m_incompleteNote->setVisible(m_message->isIncomplete()); });
    m_incompleteNote->setVisible(m_message->isIncomplete());
    // Pieces of an answer whose reveal a later answer stopped arrive here.
    m_message->displayText.watch(this, [this]() { m_text->setText(m_message->text); });
    updateTranslation();
    updatePlaying();
}

// Re-reads the fields that announce no change of their own. Calling it when nothing has changed
// does no harm, because setText returns early for an equal text.
void TextMessageWidget::refresh()
{
    m_text->setText(m_message->text);
    updateTranslation();
}

void TextMessageWidget::toggleTranslation()
{
    const bool show = !m_message->isShowTranslation();
    // The flag is written before onTranslate is called, so its watcher can show the dots before a
    // request begins. onTranslate runs at each opening, also when a translation is already there,
    // and so it is up to the handler whether to fetch one. Closing calls nothing.
    m_message->isShowTranslation = show;
    if (show && m_actions.onTranslate)
        m_actions.onTranslate();
}

void TextMessageWidget::copyText() { copyToClipboard(m_message->text); }

// There are three states: closed hides both parts, open without a translation shows the dots, and
// open with one shows the text. Dots and text are therefore not visible together.
void TextMessageWidget::updateTranslation()
{
    const bool show = m_message->isShowTranslation();
    m_translationLoading->setVisible(show && !m_message->translatedText);
    m_translation->setVisible(show && m_message->translatedText.has_value());
    m_translation->setText(m_message->translatedText.value_or(QString()));
}

void TextMessageWidget::updatePlaying()
{
    // qobject_cast gives nullptr for a null pointer, so a message without a play button passes
    // through here unharmed.
    if (auto *icon = qobject_cast<core::AssetIconButton *>(m_play))
        icon->setAssetPath(m_message->isPlaying() ? QStringLiteral("assets/svg/wordDetail/other/playing.gif")
                                                  : QStringLiteral("assets/svg/book/sound.svg"));
}

void TextMessageWidget::updateAiHelp()
{
    // The label and the dots take turns in the pill. Both pointers are tested because a message
    // without onAiHelp has no pill at all.
    const bool loading = m_actions.isAiHelpLoading && m_actions.isAiHelpLoading->value();
    if (m_aiHelpLabel)
        m_aiHelpLabel->setVisible(!loading);
    if (m_aiHelpDots)
        m_aiHelpDots->setVisible(loading);
}

// ---- HintMessageWidget ----

HintMessageWidget::HintMessageWidget(ChatMessagePtr message, std::function<void()> onPlay, std::function<void()> onClose,
                                     QWidget *parent)
    : QWidget(parent), m_message(std::move(message))
{
    // The card is not a chat bubble: the widget takes the whole row, and its own paintEvent draws
    // the tinted frame behind these children.
    auto *column = new QVBoxLayout(this);
    const int pad = int(SizeExtension::w(12));
    column->setContentsMargins(pad, pad, pad, pad);
    auto *header = new QHBoxLayout;
    auto *bar = new QWidget(this);
    bar->setFixedSize(int(SizeExtension::w(3)), int(SizeExtension::w(14)));
    bar->setStyleSheet(QStringLiteral("background: %1; border-radius: 1px;").arg(kHintBlue.name()));
    header->addWidget(bar);
    header->addWidget(plainLabel(QStringLiteral("智能助答"), kDarkText, 14, QFont::DemiBold, this));
    auto *play = iconButton(QStringLiteral("assets/svg/book/sound.svg"), 18, onPlay, this);
    header->addWidget(play);
    header->addStretch(1);
    m_close = iconButton(QStringLiteral("assets/svg/ai_chat/icon_close_hint.svg"), 18, onClose, this);
    header->addWidget(m_close);
    column->addLayout(header);
    auto *body = plainLabel(m_message->text, kDarkText, 14, QFont::Medium, this);
    body->setTextInteractionFlags(Qt::NoTextInteraction);
    column->addWidget(body);
    // The watch is tied to the play button, the object it changes. The message itself is reached
    // through this widget, the button's parent.
    m_message->isPlaying.watch(play, [this, play]() {
        play->setAssetPath(m_message->isPlaying() ? QStringLiteral("assets/svg/wordDetail/other/playing.gif")
                                                  : QStringLiteral("assets/svg/book/sound.svg"));
    });
}

void HintMessageWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Works on a copy, because the border drawn below needs the same blue at full strength. At an
    // alpha of 0.1 the page behind shows through the fill.
    QColor fill = kHintBlue;
    fill.setAlphaF(0.1);
    painter.setBrush(fill);
    painter.setPen(QPen(kHintBlue, 1));
    const double radius = SizeExtension::w(16);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

// ---- IntroductionWidget ----

QStringList IntroductionWidget::tips()
{
    return {QStringLiteral("像朋友一样和我说英语"), QStringLiteral("教我一个新单词"),
            QStringLiteral("Can you ask me easy English questions?")};
}

namespace {
const QString kArrowDown = QStringLiteral("assets/svg/ai_chat/icon_arrow_down.svg");
const QString kArrowUp = QStringLiteral("assets/svg/ai_chat/icon_arrow_up.svg");
const QString kGreetingPicture = QStringLiteral("assets/images/ai/ai_chat_text.png");
} // namespace

// Builds the whole card once, with a greeting and the figure on top and the list of tips below.
// After that setState alone changes what is shown, and the toggle and the tips just report to the
// owner.
IntroductionWidget::IntroductionWidget(Options options, QWidget *parent)
    : QWidget(parent), m_options(std::move(options)), m_greetingPicture(core::assetResourcePath(kGreetingPicture))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, int(SizeExtension::w(10)), 0, int(SizeExtension::w(10)));
    auto *top = new QHBoxLayout;
    auto *greeting = new QVBoxLayout;
    auto *hello = new QHBoxLayout;
    hello->addWidget(plainLabel(QStringLiteral("hi, 你好呀! "), Qt::black, 18, QFont::DemiBold, this));
    if (QWidget *star = assetIcon(QStringLiteral("assets/svg/ai_chat/icon_star.svg"), 18, this))
        hello->addWidget(star);
    hello->addStretch(1);
    greeting->addLayout(hello);
    greeting->addWidget(plainLabel(QStringLiteral("快试着跟我聊些什么～"), Qt::black, 16, QFont::DemiBold, this));
    top->addLayout(greeting, 1);
    m_figureHolder = new QWidget(this);
    m_figureHolder->setAttribute(Qt::WA_TransparentForMouseEvents);
    const int figure = int(SizeExtension::w(138));
    // The figures made in setState are 0.8 times as high as wide, cut to whole pixels, and one
    // pixel is kept spare. A width of 138 gives 110 + 1 = 111.
    m_figureHolder->setFixedSize(figure, int(figure * 0.8) + 1);
    // The layout stays empty here. setState fetches it through m_figureHolder->layout() and puts
    // the figure in, so it has to exist before the first call.
    new QVBoxLayout(m_figureHolder);
    m_figureHolder->layout()->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_figureHolder, 0, Qt::AlignRight | Qt::AlignBottom);
    column->addLayout(top);

    auto *card = new PaintedBox(QStringLiteral("introCard"), this);
    card->setBox(Qt::white, int(SizeExtension::w(16)));
    auto *cardColumn = new QVBoxLayout(card);
    const int pad = int(SizeExtension::w(12));
    cardColumn->setContentsMargins(pad, pad, pad, pad);
    auto *header = new QHBoxLayout;
    auto *bar = new QWidget(card);
    bar->setFixedSize(int(SizeExtension::w(3)), int(SizeExtension::w(14)));
    bar->setStyleSheet(QStringLiteral("background: %1;").arg(kBlue.name()));
    header->addWidget(bar);
    header->addWidget(plainLabel(QStringLiteral("你可以这样问"), kDarkText, 15, QFont::DemiBold, card));
    header->addStretch(1);
    auto *toggle = new TapBox(QStringLiteral("introToggle"), card);
    toggle->setBox(Qt::white, int(SizeExtension::w(11)), QColor(0xE5, 0xE5, 0xE5));
    auto *toggleRow = new QHBoxLayout(toggle);
    toggleRow->setContentsMargins(int(SizeExtension::w(8)), int(SizeExtension::w(2)), int(SizeExtension::w(8)),
                                  int(SizeExtension::w(2)));
    m_toggleText = plainLabel(QStringLiteral("折叠"), kDarkText, 12, QFont::Normal, toggle);
    m_toggleText->setWordWrap(false);
    toggleRow->addWidget(m_toggleText);
    m_toggleArrow = new core::AssetIconView(kArrowUp, QSizeF(SizeExtension::w(12), SizeExtension::w(12)), toggle);
    m_toggleArrow->setObjectName(QStringLiteral("introToggleArrow"));
    toggleRow->addWidget(m_toggleArrow);
    // The tap does not fold the list by itself. The owner keeps that state and answers with
    // setState, which changes the tips, the text and the arrow together.
    connect(toggle, &TapBox::clicked, this, [this]() {
        if (m_options.onToggleExpand)
            m_options.onToggleExpand();
    });
    header->addWidget(toggle);
    cardColumn->addLayout(header);
    cardColumn->addWidget(plainLabel(
        QStringLiteral("在学习生活中，所有你好奇的问题，我都能帮你解答。我比较擅长中英双语交流对话～"), kGreyText, 13,
        QFont::Normal, card));
    m_tipsBox = new QWidget(card);
    auto *tipsColumn = new QVBoxLayout(m_tipsBox);
    tipsColumn->setContentsMargins(0, 0, 0, 0);
    for (const QString &tip : tips()) {
        auto *button = new TapBox(QStringLiteral("introTip"), m_tipsBox);
        button->setBox(QColor(0xF4, 0xF8, 0xFB), int(SizeExtension::w(10)));
        auto *tipRow = new QHBoxLayout(button);
        tipRow->setContentsMargins(pad, int(SizeExtension::w(8)), pad, int(SizeExtension::w(8)));
        if (QWidget *icon = assetIcon(QStringLiteral("assets/svg/ai_chat/icon_dialog.svg"), 16, button))
            tipRow->addWidget(icon);
        auto *label = plainLabel(tip, kDarkText, 13, QFont::Medium, button);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        tipRow->addWidget(label, 1);
        tipRow->addWidget(plainLabel(QStringLiteral("›"), kGreyText, 16, QFont::Normal, button));
        // The tip is captured by value, as the reference from the loop is gone by the time the
        // button is tapped.
        connect(button, &TapBox::clicked, this, [this, tip]() {
            if (m_options.onTapTip)
                m_options.onTapTip(tip);
        });
        tipsColumn->addWidget(button);
    }
    cardColumn->addWidget(m_tipsBox);
    column->addWidget(card);
    // Comes last because setState touches the tips box, the toggle's text and arrow, and the
    // figure's holder, all of which have to exist by now.
    setState(false, ChatGirlModelType::normal);
}

void IntroductionWidget::paintEvent(QPaintEvent *)
{
    // The greeting's picture lies behind it, from the left edge, 70 units below the top.
    if (m_greetingPicture.isNull())
        return;
    const double height = SizeExtension::w(71);
    // The width follows the picture's own proportions: one of 200 by 100 drawn 71 high becomes 142
    // wide. The null test above also keeps the divisor from being zero.
    const double width = height * m_greetingPicture.width() / m_greetingPicture.height();
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRectF(0, SizeExtension::w(70), width, height), m_greetingPicture, QRectF(m_greetingPicture.rect()));
}

// The folding is applied on each call, but the figure is replaced just when its type changes.
// Folding the tips therefore does not start a running animation from the beginning.
void IntroductionWidget::setState(bool collapsed, ChatGirlModelType modelType)
{
    m_tipsBox->setVisible(!collapsed);
    m_toggleText->setText(collapsed ? QStringLiteral("展开") : QStringLiteral("折叠"));
    m_toggleArrow->setAssetPath(collapsed ? kArrowDown : kArrowUp);
    if (m_modelType == modelType)
        return;
    m_modelType = modelType;
    QLayout *holder = m_figureHolder->layout();
    // takeAt hands over the layout item, and deleting an item does not delete its widget, so both
    // are deleted. Otherwise the old figure would stay on screen as a child of the holder.
    while (QLayoutItem *item = holder->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Cut to whole pixels in the same way as the holder's fixed size in the constructor, so figure
    // and holder agree.
    const double width = double(int(SizeExtension::w(138)));
    QWidget *figure = nullptr;
    switch (modelType) {
    case ChatGirlModelType::welcome:
        figure = new core::WebpImage(QStringLiteral("assets/gif/greeting_girl.webp"), [this]() {
            if (m_options.onWelcomeEnd)
                m_options.onWelcomeEnd();
        }, width, m_figureHolder);
        // Without the animation there is nothing to wait for: the figure rests at once.
        if (!QFile::exists(core::assetResourcePath(QStringLiteral("assets/gif/greeting_girl.webp"))))
            QTimer::singleShot(0, this, [this]() {
                // This runs from the event loop, after setState has returned. The handler may call
                // setState itself, and a direct call would do so before the current figure is in
                // the layout.
                if (m_options.onWelcomeEnd)
                    m_options.onWelcomeEnd();
            });
        break;
    case ChatGirlModelType::saying:
        figure = new core::AssetIconView(QStringLiteral("assets/gif/speak_girl.webp"), QSizeF(width, double(int(width * 0.8))),
                                         m_figureHolder);
        break;
    case ChatGirlModelType::normal:
        figure = new core::AssetIconView(QStringLiteral("assets/images/ai/chat_model.png"), QSizeF(width, double(int(width * 0.8))),
                                         m_figureHolder);
        break;
    }
    holder->addWidget(figure);
}

// ---- VxAudioWave ----

VxAudioWave::VxAudioWave(QList<VxAudioWaveBar> bars, double height, double width, QWidget *parent)
    : QWidget(parent), m_bars(std::move(bars)), m_height(height), m_width(width)
{
    // Start and target heights are equal at first, so progress moves nothing until setBars brings
    // different ones.
    for (const VxAudioWaveBar &bar : m_bars)
        m_from.append(bar.heightFactor);
    setFixedSize(int(std::ceil(width)), int(std::ceil(height)));
}

// Sets where the bars move from and where they move to, but leaves the progress as it was, so the
// caller has to set that as well. No frame is drawn between the two calls, since update() just
// schedules a repaint.
void VxAudioWave::setBars(const QList<double> &from, const QList<VxAudioWaveBar> &bars)
{
    m_from = from;
    m_bars = bars;
    update();
}

void VxAudioWave::setProgress(double progress)
{
    m_progress = qBound(0.0, progress, 1.0);
    update();
}

QSize VxAudioWave::sizeHint() const { return QSize(int(std::ceil(m_width)), int(std::ceil(m_height))); }

// Gives a bar's place at its target height, with the whole group centred in the widget. Five bars
// take 5 * 3 + 4 * 2 = 23 pixels. In a width of 60 the first starts at 18.5 and the next at 23.5.
QRectF VxAudioWave::barRect(int index) const
{
    const double barWidth = 3;
    const double gap = 2;
    const double total = m_bars.size() * barWidth + qMax<qsizetype>(0, m_bars.size() - 1) * gap;
    const double x = (m_width - total) / 2 + index * (barWidth + gap);
    const double h = m_bars.at(index).heightFactor * m_height;
    return QRectF(x, (m_height - h) / 2, barWidth, h);
}

void VxAudioWave::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double t = m_progress;
    for (int i = 0; i < m_bars.size(); ++i) {
        QRectF rect = barRect(i);
        // A bar without a starting height uses its target, so it stands still and the list is not
        // read past its end.
        const double from = i < m_from.size() ? m_from.at(i) : m_bars.at(i).heightFactor;
        // Moves in a straight line between the two heights: from 0.2 to 0.8 at half progress gives
        // 0.5, which is 9 pixels in a wave 18 high. The y position is worked out again from this,
        // so a bar grows up and down from the middle, and barRect supplies just x and width.
        const double h = (from + (m_bars.at(i).heightFactor - from) * t) * m_height;
        rect = QRectF(rect.x(), (m_height - h) / 2, rect.width(), h);
        painter.setBrush(m_bars.at(i).color);
        painter.drawRoundedRect(rect, 1.5, 1.5);
    }
}

// ---- OtherIntroWidget ----

OtherIntroWidget::OtherIntroWidget(const QString &icon, QWidget *parent)
    : QWidget(parent), m_pace(new QVariantAnimation(this)), m_random(core::RandomUtils::instance().generator())
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, int(SizeExtension::w(20)), 0, int(SizeExtension::w(20)));
    column->setSpacing(0);
    const int side = int(SizeExtension::w(100));
    auto *frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("sceneFrame"));
    frame->setAttribute(Qt::WA_StyledBackground);
    // The 8 extra pixels are the layout's margin of 4 on each side, which leaves the picture
    // exactly its own size and holds the 3 pixel border. For a side of 100 the frame is 108 and
    // its radius 54, a full circle.
    frame->setFixedSize(side + 8, side + 8);
    // The selector with the object name keeps the border and background on the frame. A bare rule
    // would be passed on to the picture inside it.
    frame->setStyleSheet(QStringLiteral("#sceneFrame { background: #F8E7B8; border: 3px solid white; border-radius: %1px; }")
                             .arg((side + 8) / 2));
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(4, 4, 4, 4);
    core::CustomNetworkImage::Options options;
    options.width = side;
    options.height = side;
    auto *picture = new core::CustomNetworkImage(icon, options, frame);
    // The picture is square, so a round mask cuts off its corners, which would otherwise cover the
    // round frame.
    QRegion circle(0, 0, side, side, QRegion::Ellipse);
    picture->setMask(circle);
    frameLayout->addWidget(picture);
    column->addWidget(frame, 0, Qt::AlignHCenter);

    m_bubble = new QWidget(this);
    m_bubble->setObjectName(QStringLiteral("waveBubble"));
    m_bubble->setAttribute(Qt::WA_StyledBackground);
    m_bubble->setStyleSheet(QStringLiteral("#waveBubble { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 white, "
                                           "stop:1 #EEFFFC); border-radius: 8px; border-top-left-radius: 0px; }"));
    auto *bubbleLayout = new QHBoxLayout(m_bubble);
    bubbleLayout->setContentsMargins(8, 4, 8, 4);
    QList<VxAudioWaveBar> bars;
    for (double h : std::as_const(m_barHeights))
        bars.append({h, QColor(0x12, 0xCB, 0x9B)});
    m_wave = new VxAudioWave(bars, SizeExtension::w(18), SizeExtension::w(60), m_bubble);
    bubbleLayout->addWidget(m_wave);
    column->addSpacing(-int(SizeExtension::w(10)) + int(SizeExtension::w(10)));
    column->addWidget(m_bubble, 0, Qt::AlignHCenter);
    m_bubble->setVisible(false);

    // The first beat rests on the starting heights; every later one moves to new ones. Started
    // over (at its first beat), the wave starts again from its resting heights.
    m_pace->setStartValue(0.0);
    m_pace->setEndValue(1.0);
    m_pace->setDuration(kPaceMs);
    m_pace->setLoopCount(-1);
    connect(m_pace, &QAbstractAnimation::currentLoopChanged, this, &OtherIntroWidget::tick);
    // As with the loading dots, the value is just a signal for the next frame. The progress is
    // taken from the time within the loop, the same source that tick uses.
    connect(m_pace, &QVariantAnimation::valueChanged, this,
            [this]() { m_wave->setProgress(double(m_pace->currentLoopTime()) / kPaceMs); });
    m_pace->start();
}

// The wave's clock runs on while the bubble is hidden, so the bubble can appear in the middle of a
// movement.
void OtherIntroWidget::setSpeaking(bool speaking) { m_bubble->setVisible(speaking); }

void OtherIntroWidget::tick(int beat)
{
    // The present heights are copied before the loop below overwrites them, so each bar moves on
    // from where the last beat was heading. In beat 0 start and target are both the resting
    // heights, and the wave stands still.
    const QList<double> from = beat == 0 ? kRestingHeights : m_barHeights;
    QList<VxAudioWaveBar> bars;
    for (qsizetype i = 0; i < m_barHeights.size(); ++i) {
        // kRestingHeights is read with the indexes of m_barHeights and so needs at least as many
        // entries. The random heights lie from 0 up to but not including 1, as a share of the
        // wave's height.
        m_barHeights[i] = beat == 0 ? kRestingHeights.at(i) : m_random.generateDouble();
        bars.append({m_barHeights.at(i), QColor(0x12, 0xCB, 0x9B)});
    }
    m_wave->setBars(from, bars);
    // Sets the progress together with the new bars, so both belong to the same moment of the loop
    // and the movement begins near the old heights.
    m_wave->setProgress(double(m_pace->currentLoopTime()) / kPaceMs);
}

// ---- analysis ----

QColor analysisColor(const std::optional<QString> &text)
{
    // Transparent stands for "no colour" here: the analysis fills a word's background only when
    // the alpha is above 0.
    if (!text)
        return Qt::transparent;
    QString hex = *text;
    hex.remove(QLatin1Char('#'));
    static const QRegularExpression digits(QStringLiteral("^[0-9A-Fa-f]+$"));
    // Six or eight hex digits are accepted once "#" is removed, so "#FFE1B3" passes. "FFF" and
    // "red" come back as transparent and do not reach toColor.
    if ((hex.size() != 6 && hex.size() != 8) || !digits.match(hex).hasMatch())
        return Qt::transparent;
    return core::StringExtension::toColor(hex);
}

QList<AnalysisRun> analysisRuns(const model::sw_book_sen_ai_detail::SwBookSenAIDetailModel &detail)
{
    QList<AnalysisRun> runs;
    if (!detail.grammarData || !detail.grammarData->segmentSplit)
        return runs;
    const auto &segments = *detail.grammarData->segmentSplit;
    for (size_t s = 0; s < segments.size(); ++s) {
        const auto &segment = segments[s];
        QColor background = Qt::transparent;
        if (detail.colorList) {
            for (const auto &item : *detail.colorList) {
                // The first entry with the segment's tag type wins. A segment without a match
                // stays transparent and is shown without a background.
                if (item.tagType == segment.tagType) {
                    background = analysisColor(item.color.value_or(QString()));
                    break;
                }
            }
        }
        // Empty parts are kept, so two spaces in a row survive: "a  b" becomes "a ", " " and "b".
        // Put together, the runs of a segment give its text again.
        const QStringList words = segment.text.value_or(QString()).split(QLatin1Char(' '));
        for (qsizetype w = 0; w < words.size(); ++w) {
            // The last word gets no space, so the colour ends with the word. The separator brings
            // its own spaces, uncoloured.
            const bool last = w + 1 == words.size();
            runs.append({last ? words.at(w) : words.at(w) + QLatin1Char(' '), background, false});
        }
        if (s + 1 < segments.size())
            runs.append({QStringLiteral(" / "), Qt::transparent, true});
    }
    return runs;
}

double analysisFontSize(bool landscape) { return landscape ? 16 : 14; }

ChatAnalysisWidget::ChatAnalysisWidget(ChatMessagePtr message, model::sw_book_sen_ai_detail::SwBookSenAIDetailModel detail,
                                       std::optional<QString> translation, std::function<void()> onPlay,
                                       std::function<void(const QString &)> onWordTap, QWidget *parent)
    : BaseMessageWidget(std::move(message), parent)
{
    // Read by BaseMessageWidget::resizeEvent, which then sets the bubble's minimum width along
    // with its maximum.
    m_fillWidth = true;
    const QColor sentenceColor(0x19, 0x1D, 0x31);
    // With a segment split the bubble shows a legend and the coloured words, which do not react to
    // taps. Without one it falls back to the plain message text, where words can be tapped.
    if (detail.grammarData && detail.grammarData->segmentSplit) {
        m_legend = new QWidget(m_bubble);
        auto *legendFlow = new core::FlowLayout(int(SizeExtension::w(6)), int(SizeExtension::w(4)), m_legend);
        legendFlow->setContentsMargins(0, 0, 0, 0);
        legendFlow->addWidget(plainLabel(QStringLiteral("色彩释义:"), kDarkText, 12, QFont::Medium, m_legend));
        // value_or returns the list by value, and the loop keeps that copy alive until it ends.
        // Without colours the legend holds just its heading.
        for (const auto &item : detail.colorList.value_or(std::vector<model::sw_book_sen_ai_detail::ColorListItem>{})) {
            auto *entry = new QWidget(m_legend);
            auto *entryRow = new QHBoxLayout(entry);
            entryRow->setContentsMargins(0, 0, 0, 0);
            entryRow->setSpacing(int(SizeExtension::w(3)));
            auto *square = new QWidget(entry);
            const int side = int(SizeExtension::w(10));
            square->setFixedSize(side, side);
            square->setAutoFillBackground(true);
            QPalette palette = square->palette();
            palette.setColor(QPalette::Window, analysisColor(item.color));
            square->setPalette(palette);
            entryRow->addWidget(square);
            auto *name = plainLabel(item.tagName.value_or(QString()), kDarkText, 12, QFont::Normal, entry);
            name->setWordWrap(false);
            entryRow->addWidget(name);
            legendFlow->addWidget(entry);
        }
        setContent(m_legend);

        auto *sentence = new QWidget(m_bubble);
        // There is no space between the items, because each word already carries its trailing
        // space. The background of a segment then runs on without gaps from word to word.
        auto *flow = new core::FlowLayout(0, int(SizeExtension::w(4)), sentence);
        flow->setContentsMargins(0, int(SizeExtension::w(6)), 0, 0);
        const double size = SizeExtension::fs(analysisFontSize(SizeExtension::isLandscapeWindow()));
        for (const AnalysisRun &run : analysisRuns(detail)) {
            auto *label = new QLabel(sentence);
            label->setTextFormat(Qt::PlainText);
            label->setText(run.text);
            QFont font;
            font.setPixelSize(qMax(1, int(size)));
            font.setWeight(QFont::Medium);
            label->setFont(font);
            // A word without a colour must not fill its background, so that the bubble shows
            // through.
            label->setAutoFillBackground(run.background.alpha() > 0);
            QPalette palette = label->palette();
            palette.setColor(QPalette::Window, run.background);
            palette.setColor(QPalette::WindowText, sentenceColor);
            label->setPalette(palette);
            label->setForegroundRole(QPalette::WindowText);
            flow->addWidget(label);
            // Holds the labels in the order of the runs, separators included, so an index here
            // matches the one in analysisRuns.
            m_runLabels.append(label);
        }
        setContent(sentence);
    } else {
        auto *text = new TappableText(messageFont(), kDarkText, m_bubble);
        text->onWordTap = onWordTap;
        text->setText(m_message->text);
        setContent(text);
    }
    // The translation is passed in ready and stays visible. Unlike in TextMessageWidget there is
    // no button to open it and no waiting state.
    if (translation) {
        auto *label = plainLabel(*translation, QColor(0x66, 0x66, 0x66), 13, QFont::Medium, m_bubble);
        setContent(label);
    }
    auto *actionsRow = new QWidget(m_bubble);
    auto *row = new QHBoxLayout(actionsRow);
    row->setContentsMargins(0, int(SizeExtension::w(6)), 0, 0);
    row->setSpacing(int(SizeExtension::w(12)));
    // Copies the message's own text and not the labels, so the " / " separators put in for display
    // do not reach the clipboard.
    row->addWidget(iconButton(QStringLiteral("assets/svg/ai_chat/icon_copy.svg"), 18,
                              [this]() { copyToClipboard(m_message->text); }, actionsRow));
    auto *play = iconButton(QStringLiteral("assets/svg/book/sound.svg"), 18, onPlay, actionsRow);
    row->addWidget(play);
    row->addStretch(1);
    m_message->isPlaying.watch(play, [this, play]() {
        play->setAssetPath(m_message->isPlaying() ? QStringLiteral("assets/svg/wordDetail/other/playing.gif")
                                                  : QStringLiteral("assets/svg/book/sound.svg"));
    });
    setContent(actionsRow);
}

} // namespace spoken
