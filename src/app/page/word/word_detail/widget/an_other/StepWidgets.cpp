/*
 * Provides the common pieces from which the step views are built. Widgets that depend on the
 * window size take their measures as arguments and have a setter for new ones, so a view can
 * resize them without building them again. Taps on plain widgets go through an event filter that
 * queues the callback. SightGate uses an event filter too: it remembers that an update was asked
 * for while its view was hidden and runs it on the next show event. The painted widgets keep only
 * a value or a look and draw from it in paintEvent().
 */
#include "page/word/word_detail/widget/an_other/StepWidgets.h"

#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/ClearScrollBackground.h"
#include "core/widgets/EdgeFade.h"
#include "page/word/word_detail/WordDetailController.h"
#include "page/word/word_detail/bean/ReadScore.h"
#include "page/word/word_detail/widget/an_other/WordStudyStyle.h"
#include "widget/AssetIconView.h"
#include "widget/WidgetColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace wordstudy {

using core::SizeExtension;

namespace {

// The score's brand blue as a text on white, in its readable shade.
const QColor kScoreBlue = core::widget_colors::kBrandBlueReadable;
const QColor kStar(0xFF, 0xE3, 0x42);

// Turns a left press and release into a tap. The filter is a child of the widget it watches, so it
// goes away together with that widget. The press is only noted and still reaches the widget, while
// the release that completes a tap is consumed.
class TapFilter : public QObject {
public:
    TapFilter(QWidget *widget, std::function<void()> tap) : QObject(widget), m_tap(std::move(tap)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            m_pressed = mouse->button() == Qt::LeftButton;
        } else if (event->type() == QEvent::MouseButtonRelease && m_pressed) {
            // Cleared on the release of whichever button comes first, so a press counts for one
            // tap at most. A release outside the widget ends the press without a tap.
            m_pressed = false;
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint())) {
                // The tap may replace the widget; run it after the event has been handled.
                auto tap = m_tap;
                // The widget is the context of the queued call, so Qt drops the call if the widget
                // is destroyed first. The lambda holds its own copy of the callback because the
                // tap may destroy this filter along with the widget.
                QMetaObject::invokeMethod(parent(), [tap]() { tap(); }, Qt::QueuedConnection);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_tap;
    bool m_pressed = false;
};

// Walks ten corners in steps of 36 degrees, starting straight up, with outer and inner corners in
// turn. For a box 20 wide the outer radius is 10 and the inner one 4.5, so the first point is the
// middle of the top edge.
QPainterPath starPath(const QRectF &box)
{
    QPainterPath path;
    const QPointF centre = box.center();
    const double outer = box.width() / 2;
    const double inner = outer * 0.45;
    for (int i = 0; i < 10; ++i) {
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const double radius = i % 2 == 0 ? outer : inner;
        const QPointF point(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        i == 0 ? path.moveTo(point) : path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

} // namespace

// Empty when there is no detail controller or its state holds no word, so callers have to check
// the result.
std::optional<WordDetailBean> currentWordBean()
{
    WordDetailController *details = WordDetailController::to();
    return details ? details->detailState.value().bean : std::nullopt;
}

int splitKindOf(const WordDetailBean &bean)
{
    return bean.enWordsStatus ? int(bean.enWordsStatus->toInt()) : 0;
}

// Meant to be called once per widget. Qt runs the filter installed last first, and as it consumes
// the release, an earlier tap filter on the same widget would not see it.
void onTap(QWidget *widget, std::function<void()> tap)
{
    widget->installEventFilter(new TapFilter(widget, std::move(tap)));
    widget->setCursor(Qt::PointingHandCursor);
}

// The layout owns the spacer, and the callback keeps bare pointers to both. The owner must
// therefore not outlive the layout.
void addScaledSpacing(QBoxLayout *layout, QObject *owner, std::function<double()> length)
{
    auto *gap = new QSpacerItem(0, 0);
    layout->addItem(gap);
    core::followScreen(owner, [layout, gap, length = std::move(length)]() {
        const int size = px(length());
        // The gap is fixed along the layout's direction only, so it adds no size of its own across
        // it. The direction is read at each measuring and so may change in between.
        const bool across = layout->direction() == QBoxLayout::LeftToRight || layout->direction() == QBoxLayout::RightToLeft;
        if (across)
            gap->changeSize(size, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        else
            gap->changeSize(0, size, QSizePolicy::Minimum, QSizePolicy::Fixed);
        // A spacer does not tell its layout about a new size; without this the layout would go on
        // using the cached one.
        layout->invalidate();
    });
}

QLabel *makeLabel(const QString &text, const QFont &font, const QColor &colour, Qt::Alignment alignment, bool wrap)
{
    auto *label = new QLabel(text);
    label->setFont(font);
    label->setAlignment(alignment);
    label->setWordWrap(wrap);
    // The colour goes in the palette: a style sheet of its own would make every label parse
    // and restyle itself, which a step full of labels pays for on every word. A label paints
    // no background of its own either way.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    label->setPalette(palette);
    return label;
}

QString colouredSpan(const QString &text, const QColor &colour)
{
    return QStringLiteral("<span style=\"color:%1\">%2</span>").arg(colour.name(), text.toHtmlEscaped());
}

SideScrollArea::SideScrollArea(QWidget *content, QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Dragged sideways: it fades out where it cuts its content.
    core::EdgeFade::install(this);
    setWidgetResizable(true);
    setAlignment(Qt::AlignCenter);
    core::clearScrollBackground(this);
    viewport()->setAutoFillBackground(false);
    setProperty("layoutScrolls", true);
    // With no content here, whoever calls setWidget() later has to switch off the content's
    // background fill as well, as LearnPhoneticView does for its rows.
    if (content) {
        setWidget(content);
        content->setAutoFillBackground(false); // the scroll area turns it on
    }
}

void SideScrollArea::wheelEvent(QWheelEvent *event)
{
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    // A plain wheel turns up and down; here that means sideways. A sideways turn keeps its way.
    int step = 0;
    // Pixel deltas, which touchpads usually send, are used as they are. Otherwise the angle is
    // scaled: a notch of 120 with a single step of 20 moves 120 * 20 / 40 = 60 pixels. The larger
    // axis wins, and on a tie the vertical one.
    if (!pixels.isNull())
        step = std::abs(pixels.x()) > std::abs(pixels.y()) ? pixels.x() : pixels.y();
    else
        step = (std::abs(angle.x()) > std::abs(angle.y()) ? angle.x() : angle.y()) * horizontalScrollBar()->singleStep() / 40;
    QScrollBar *bar = horizontalScrollBar();
    // With nothing to scroll the event is ignored, so a scroll area around this one can take it.
    // At the end of a scrollable row it is still accepted, and the surroundings stay put.
    if (step == 0 || bar->maximum() == 0) {
        event->ignore();
        return;
    }
    bar->setValue(bar->value() - step);
    event->accept();
}

// The area is returned without a parent, so the caller has to place it in a layout or delete it.
// Content that is passed in then belongs to the area.
QScrollArea *makeVerticalScroll(QWidget *content)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidgetResizable(true);
    core::clearScrollBackground(scroll);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setProperty("layoutScrolls", true);
    if (content) {
        scroll->setWidget(content);
        content->setAutoFillBackground(false); // the scroll area turns it on
    }
    return scroll;
}

WordLine::WordLine(double fontSize, double height, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label = makeLabel({}, style::englishFont(fontSize, QFont::Bold), style::kTextDark);
    m_scroll = new SideScrollArea(m_label);
    layout->addWidget(m_scroll);
    setSizes(fontSize, height);
}

void WordLine::setSizes(double fontSize, double height)
{
    setFixedHeight(px(height));
    m_label->setFont(style::englishFont(fontSize, QFont::Bold));
    m_label->adjustSize();
}

void WordLine::setWord(const QString &word)
{
    m_label->setText(word);
}

QString WordLine::word() const
{
    return m_label->text();
}

StarRating::StarRating(double starSize, QWidget *parent) : QWidget(parent), m_star(starSize)
{
    setFixedSize(sizeHint());
}

void StarRating::setStarSize(double starSize)
{
    m_star = starSize;
    setFixedSize(sizeHint());
    update();
}

void StarRating::setValue(double value)
{
    m_value = std::clamp(value, 0.0, 5.0);
    update();
}

// Five stars with four gaps of a fifth of a star: size 20 gives 100 + 16 = 116 by 20. paintEvent()
// uses the same gap, so the two must change together.
QSize StarRating::sizeHint() const
{
    return QSize(px(m_star * 5 + m_star * 0.2 * 4), px(m_star));
}

void StarRating::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double gap = m_star * 0.2;
    QColor empty(0x1D, 0x1D, 0x1F);
    empty.setAlphaF(0.1);
    for (int i = 0; i < 5; ++i) {
        const QRectF box(i * (m_star + gap), 0, m_star, m_star);
        const QPainterPath path = starPath(box);
        painter.fillPath(path, empty);
        // The share of star i that is filled. For a value of 3.4 the first three stars get 1, the
        // fourth 0.4 and the last 0.
        const double fill = std::clamp(m_value - i, 0.0, 1.0);
        if (fill > 0) {
            painter.save();
            // The yellow star is cut at a share of its box's width, over the grey one. The saved
            // state is restored so that the clip does not affect the next star.
            painter.setClipRect(QRectF(box.left(), box.top(), box.width() * fill, box.height()));
            painter.fillPath(path, kStar);
            painter.restore();
        }
    }
}

ScorePill::ScorePill(Look look, QWidget *parent) : QWidget(parent), m_look(look)
{
    auto *row = new QHBoxLayout(this);
    row->addStretch();
    m_face = new core::AssetIconView(read_score::faceAsset(0), QSizeF(look.faceSize, look.faceSize));
    row->addWidget(m_face);
    m_stars = new StarRating(look.starSize);
    row->addWidget(m_stars);
    m_number = makeLabel({}, style::englishFont(look.numberSize, QFont::Medium), kScoreBlue);
    m_number->setTextFormat(Qt::RichText);
    row->addWidget(m_number);
    row->addStretch();
    // Comes last because setLook() uses the face, the stars and the number, and fills them through
    // setScore().
    setLook(look);
}

void ScorePill::setLook(Look look)
{
    m_look = look;
    setFixedHeight(px(look.height));
    if (auto *row = qobject_cast<QHBoxLayout *>(layout())) {
        // The side margins equal the radius of the rounded ends, which keeps the content out of
        // the curves.
        row->setContentsMargins(px(look.height / 2), 0, px(look.height / 2), 0);
        row->setSpacing(px(SizeExtension::w(8)));
    }
    m_face->setIconSize(QSizeF(look.faceSize, look.faceSize));
    m_stars->setStarSize(look.starSize);
    m_number->setFont(style::englishFont(look.numberSize, QFont::Medium));
    // The unit's size and the colour are written into the number's markup, so a new look needs the
    // text built again even for the same score.
    setScore(m_score);
}

void ScorePill::setScore(int score)
{
    // Stored first, since numberColour() below reads the member and not the argument.
    m_score = score;
    m_face->setAssetPath(read_score::faceAsset(score));
    m_stars->setValue(read_score::starsOf(score));
    const QColor colour = numberColour();
    m_number->setText(QStringLiteral("<span style=\"color:%1\">%2</span><span style=\"color:%1; font-size:%3px\">分</span>")
                          .arg(colour.name())
                          .arg(score)
                          .arg(px(m_look.unitSize)));
}

QString ScorePill::faceAsset() const
{
    return m_face->assetPath();
}

double ScorePill::stars() const
{
    return m_stars->value();
}

QString ScorePill::numberText() const
{
    return QString::number(m_score) + QStringLiteral("分");
}

QColor ScorePill::numberColour() const
{
    return m_look.coloured ? read_score::scoreColor(m_score) : kScoreBlue;
}

void ScorePill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 8));
    painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
}

SightGate::SightGate(QWidget *view, std::function<void()> update)
    : QObject(view), m_view(view), m_update(std::move(update))
{
    view->installEventFilter(this);
}

bool SightGate::outOfSight(const QWidget *widget)
{
    // A widget that was simply not shown yet also counts as hidden in Qt, so the explicit
    // show/hide flag is required too. The walk includes the window itself and stops there.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide))
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

void SightGate::request()
{
    if (outOfSight(m_view)) {
        m_pending = true;
        return;
    }
    // Cleared before the update runs, so a request that the update itself makes while out of sight
    // stays pending.
    m_pending = false;
    m_update();
}

void SightGate::flush()
{
    if (!m_pending)
        return;
    m_pending = false;
    m_update();
}

bool SightGate::eventFilter(QObject *watched, QEvent *event)
{
    // Before the view's own show handling, so it shows up to date.
    if (watched == m_view && event->type() == QEvent::Show)
        flush();
    return QObject::eventFilter(watched, event);
}

LookBox::LookBox(QWidget *child, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child, 0, Qt::AlignCenter);
}

void LookBox::setLook(const BoxLook &look)
{
    m_look = look;
    update();
}

void LookBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBox(painter, QRectF(rect()), m_look);
}

} // namespace wordstudy
