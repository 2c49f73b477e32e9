/*
 * Shows the spell exercise as wrapping rows of piece widgets and passes taps back to it. The
 * exercise object holds all the state: a tap calls tapSlot() or tapTile(), the exercise emits
 * changed(), and the gate is asked for a refresh() that throws the piece widgets away and makes
 * new ones from the exercise. The outer view owns the exercise and hands the same one to each
 * inner view it builds, so a turn between landscape and portrait keeps the pieces placed so far.
 * Words reach the exercise through the detail state and setBean().
 */
#include "page/word/word_detail/widget/spell/SpellView.h"

#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "page/word/word_detail/SpellController.h"
#include "page/word/word_detail/WordDetailController.h"
#include "page/word/word_detail/widget/an_other/CardBgDecoration.h"
#include "page/word/word_detail/widget/an_other/PhoneticView.h"
#include "page/word/word_detail/widget/an_other/StepWidgets.h"
#include "page/word/word_detail/widget/an_other/StudyBottomView.h"
#include "page/word/word_detail/widget/an_other/WordStudyStyle.h"
#include "widget/AssetIconView.h"
#include "widget/FlowLayout.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace wordstudy {

using core::SizeExtension;

namespace {

const QString kBadge = QStringLiteral("assets/svg/wordDetail/other/perfect.svg");
const QColor kBlue(0x1B, 0x88, 0xEE);
const QColor kRightText(0x0F, 0xAE, 0xFF);
const QColor kWrongText(0xFF, 0x70, 0x4F);
const QColor kPlacedFill(0xDB, 0xEB, 0xF9);
const QColor kEdge(0xE9, 0xE9, 0xE9);

QColor greyFill()
{
    QColor colour(0x1D, 0x1D, 0x1F);
    colour.setAlphaF(0.03);
    return colour;
}

// A slot or a tile: its text on a rounded box.
class PieceView : public QWidget {
public:
    PieceView(QString text, QColor textColour, BoxLook look, double minWidth)
        : m_text(std::move(text)), m_colour(textColour), m_look(std::move(look)),
          m_font(style::englishFont(SizeExtension::dr(22, 22), QFont::Bold))
    {
        // The text must be measured with the font it is painted in. An empty slot has no text, so
        // minWidth decides: with a padding of 20 and a minimum of 48 it is 48 wide, while a text
        // of 40 gives 60. The size is fixed here, so a new text or screen scale needs a new
        // PieceView.
        const double textWidth = QFontMetricsF(m_font).horizontalAdvance(m_text);
        setFixedSize(px(std::max(minWidth, textWidth + SizeExtension::dw(28, 20))), px(SizeExtension::dh(40, 46)));
        setCursor(Qt::PointingHandCursor);
    }
    QString text() const { return m_text; }
    QColor textColour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The box stops three pixels above the bottom edge to leave room for its border and a
        // tile's downward shadow, which the widget would otherwise clip. The text rectangle below
        // is shortened to share the box's centre: at height 46 the box runs from 1 to 43 and the
        // text from 0 to 44, both centred on 22.
        paintBox(painter, QRectF(rect()).adjusted(1, 1, -1, -3), m_look);
        painter.setPen(m_colour);
        painter.setFont(m_font);
        painter.drawText(QRectF(rect()).adjusted(0, 0, 0, -2), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    QColor m_colour;
    BoxLook m_look;
    QFont m_font;
};

} // namespace

// ---- SpellAllView

SpellAllView::SpellAllView(qint64 firstWordsBasicId, bool landscape, SpellExercise *exercise, QWidget *parent)
    : QWidget(parent), m_gate(new SightGate(this, [this]() { refresh(); })), m_firstWordsBasicId(firstWordsBasicId),
      m_landscape(landscape), m_exercise(exercise)
{
    // Sized so that a word of sixteen pieces fits the landscape card in two lines of each.
    const QSizeF badgeSize(SizeExtension::dr(120, 140), SizeExtension::dr(48, 56));
    auto *column = new QVBoxLayout(this);
    m_empty = makeLabel(kNoSpellText, style::font(SizeExtension::dr(16, 15)), style::kTextGrey);
    column->addWidget(m_empty);
    // Slots and tiles wrap into centred lines, so a word of many pieces keeps every piece whole.
    const int spacing = px(SizeExtension::dw(8, 8));
    m_slotsArea = new QWidget;
    m_slotRow = new core::FlowLayout(spacing, spacing, m_slotsArea);
    m_slotRow->setCentredLines(true);
    m_slotRow->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_slotsArea);
    m_phonetic = new PhoneticView(firstWordsBasicId, StepType::spell);
    column->addWidget(m_phonetic, 0, Qt::AlignHCenter);
    m_tilesArea = new QWidget;
    m_tileRow = new core::FlowLayout(spacing, spacing, m_tilesArea);
    m_tileRow->setCentredLines(true);
    m_tileRow->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_tilesArea);
    column->addStretch();
    // The badge is a child of the view but not in the column, so no layout moves it; placeBadge()
    // has to.
    m_badge = new core::AssetIconView(kBadge, badgeSize, this);
    m_badge->setProperty("layoutOverlay", true);
    // The view lives on while the window is resized in its layout, with the pieces placed so
    // far: its gaps, badge and pieces take the window's sizes in place.
    core::followScreen(this, [this, column]() {
        const QSizeF badgeSize(SizeExtension::dr(120, 140), SizeExtension::dr(48, 56));
        // The badge has a band of its own above the slots, so it never covers a piece.
        column->setContentsMargins(0, px(badgeSize.height() + SizeExtension::dh(8, 8)), 0, 0);
        column->setSpacing(px(SizeExtension::dh(14, 20)));
        m_empty->setFont(style::font(SizeExtension::dr(16, 15)));
        const int spacing = px(SizeExtension::dw(8, 8));
        m_slotRow->setSpacings(spacing, spacing);
        m_tileRow->setSpacings(spacing, spacing);
        m_badge->setIconSize(badgeSize);
        // Pieces take their size when they are constructed, so a new scale reaches them only by a
        // rebuild.
        m_gate->request();
    });
    // The exercise outlives this view when the layout turns; with the view as context the
    // connection ends with it.
    connect(m_exercise, &SpellExercise::changed, this, [this]() { m_gate->request(); });
    refresh();
}

void SpellAllView::setBean(const WordDetailBean &bean)
{
    // Does nothing for a word already built, so repeated calls with the same bean neither
    // reshuffle the tiles nor clear the slots.
    m_exercise->ensureConfigured(bean);
    m_gate->request();
}

bool SpellAllView::isBadgeShown() const
{
    // isHidden() reflects the badge's own flag, so the answer holds even while a parent is not on
    // screen, where isVisible() would be false.
    return !m_badge->isHidden();
}

void SpellAllView::refresh()
{
    // deleteLater() keeps a piece alive until control is back in the event loop, in case its own
    // tap led here; hide() takes it out of sight at once.
    for (QWidget *view : std::as_const(m_slotViews)) {
        view->hide();
        view->deleteLater();
    }
    for (QWidget *view : std::as_const(m_tileViews)) {
        view->hide();
        view->deleteLater();
    }
    m_slotViews.clear();
    m_tileViews.clear();
    const bool has = m_exercise->hasAnswers();
    // The notice needs both conditions: before a word is configured there are no answers either,
    // and nothing should be claimed about it yet.
    m_empty->setVisible(!has && m_exercise->isInitialised());
    m_slotsArea->setVisible(has);
    m_tilesArea->setVisible(has);
    m_phonetic->setVisible(has);
    // takeAt() passes ownership of the layout item to the caller. Deleting the item leaves its
    // widget alone; that one goes through deleteLater() above.
    while (QLayoutItem *item = m_slotRow->takeAt(0))
        delete item;
    while (QLayoutItem *item = m_tileRow->takeAt(0))
        delete item;
    const QList<SpellBean> &slotList = m_exercise->spellSlots();
    const double emptyWidth = SizeExtension::dw(44, 48);
    for (int i = 0; i < slotList.size(); ++i) {
        const SpellBean &slot = slotList[i];
        // The look of an empty slot that is not current. A filled slot keeps this box and only
        // colours its text by right or wrong; the current slot gets the blue edge, but only while
        // it is empty.
        BoxLook look{greyFill(), std::nullopt, 0, SizeExtension::dr(12, 10), {}};
        QColor colour = Qt::transparent;
        QString text;
        if (slot.isFill) {
            text = slot.spellLetter;
            colour = slot.isRight ? kRightText : kWrongText;
        } else if (i == m_exercise->currentSlot()) {
            QColor fill = kBlue;
            fill.setAlphaF(0.1);
            look = BoxLook{fill, kBlue, 1, SizeExtension::dr(12, 10), {}};
        }
        // A filled slot shrinks or grows to its text; only empty ones hold the common width.
        auto *view = new PieceView(text, colour, look, slot.isFill ? 0 : emptyWidth);
        onTap(view, [this, i]() { m_exercise->tapSlot(i); });
        m_slotRow->addWidget(view);
        m_slotViews << view;
    }
    const QList<SpellBean> &tiles = m_exercise->tiles();
    for (int i = 0; i < tiles.size(); ++i) {
        // Placement is asked by tile index, not by letter, so two tiles with the same text are
        // told apart. A placed tile stays in the row, tinted and without shadow, and still passes
        // its taps on.
        const bool placed = m_exercise->isPlaced(i);
        const BoxLook look = placed ? BoxLook{kPlacedFill, kBlue, 1, SizeExtension::dr(12, 10), {}}
                                    : BoxLook{Qt::white, kEdge, 1, SizeExtension::dr(12, 10),
                                              {BoxShadow{kEdge, QPointF(0, SizeExtension::dh(3, 3)), 0}}};
        auto *view = new PieceView(tiles[i].spellLetter, placed ? kBlue : tiles[i].letterColor, look, 0);
        onTap(view, [this, i]() { m_exercise->tapTile(i); });
        m_tileRow->addWidget(view);
        m_tileViews << view;
    }
    // The areas take the height their wrapped lines need at the present width.
    m_slotRow->invalidate();
    m_tileRow->invalidate();
    m_badge->setVisible(m_exercise->isSuccess());
    if (m_exercise->isSuccess())
        m_badge->raise();
    placeBadge();
}

void SpellAllView::placeBadge()
{
    // The width must be current before centring: in a view 400 wide a badge of 120 lands at x =
    // 140.
    m_badge->adjustSize();
    m_badge->move((width() - m_badge->width()) / 2, 0);
}

void SpellAllView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeBadge();
}

// ---- SpellView

SpellView::SpellView(qint64 firstWordsBasicId, QWidget *parent)
    : QWidget(parent), m_firstWordsBasicId(firstWordsBasicId), m_exercise(new SpellExercise(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_landscape = SizeExtension::isLandscapeWindow();
    build();
    if (WordDetailController *details = WordDetailController::to())
        details->detailState.watch(this, [this]() { refresh(); });
    if (SpellController *spell = SpellController::to())
        spell->spellListen.watch(this, [this]() { m_exercise->reset(); });
    // Size changes within one orientation leave the widgets standing; only a turn needs the other
    // arrangement and so a new body.
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this, [this]() {
        const bool landscape = SizeExtension::isLandscapeWindow();
        if (landscape != m_landscape) {
            m_landscape = landscape;
            build();
        }
    });
}

void SpellView::build()
{
    if (m_body) {
        // The old body lives on until the event loop deletes it. Cutting its connections keeps a
        // screen change in between from running handlers bound to it.
        QObject::disconnect(&core::ScreenAdaptation::instance(), nullptr, m_body, nullptr);
        m_body->hide();
        m_body->deleteLater();
    }
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    m_all = new SpellAllView(m_firstWordsBasicId, m_landscape, m_exercise);
    if (m_landscape) {
        auto *card = CardBgDecoration::addCardBgDecoration(m_all, QMargins(), QMargins());
        column->addWidget(card);
        core::followScreen(body, [column, card]() {
            column->setContentsMargins(px(SizeExtension::w(24)), px(SizeExtension::h(12)), px(SizeExtension::w(24)),
                                       px(SizeExtension::h(12)));
            card->layout()->setContentsMargins(px(SizeExtension::w(16)), px(SizeExtension::h(16)),
                                               px(SizeExtension::w(16)), px(SizeExtension::h(16)));
        });
    } else {
        column->setContentsMargins(0, 0, 0, 0);
        // The stretch gives the exercise all spare height and keeps the bottom view at the lower
        // edge.
        column->addWidget(m_all, 1);
        column->addWidget(new StudyBottomView);
    }
    m_body = body;
    layout()->addWidget(body);
    // The new inner view has not been given the word yet, so it is handed over here.
    refresh();
}

void SpellView::refresh()
{
    // Without a current word the view keeps what it shows.
    if (const auto bean = currentWordBean(); bean && m_all)
        m_all->setBean(*bean);
}

} // namespace wordstudy
