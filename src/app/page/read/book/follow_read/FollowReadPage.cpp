/*
 * Shows the sentences of a chapter as a scrolling list of hand-painted cards and turns taps on
 * them into controller calls. The page builds the list once and afterwards answers the
 * controller's updated signal by having the existing rows measured and painted again. A card keeps
 * no copy of scores or playing state; it reads them from the controller on each draw. One routine
 * both measures and paints, so the height given to the layout and the painted content follow the
 * same steps. Painting also records where the delete corner lies, and the mouse handler relies on
 * that and on the same row heights.
 */
#include "FollowReadPage.h"

#include "common/navigation/RouteUtils.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/AppNavigationBar.h"
#include "page/read/book/widget/BookUi.h"
#include "widget/AssetPainter.h"
#include "widget/MovingPicture.h"
#include "widget/PositionedList.h"
#include "widget/WidgetColors.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <QVBoxLayout>

namespace reader {

using core::SizeExtension;

namespace {

const QColor kTitle(0x19, 0x1D, 0x31);
// A sentence not yet read, greyed but readable on the card.
const QColor kInactive = core::widget_colors::kLightGreyOnCardReadable;
const QColor kChinese(0x71, 0x79, 0x80);
const QString kRead = QStringLiteral("assets/svg/read/");

struct ControlRects {
    QRect standard, record, own;
};

} // namespace

// Parsing the html and laying it out is most of a card's cost, and the list measures each card
// several times before it paints it: the document is made again only when what it shows changed.
QTextDocument &ReadAndRecordCell::LaidOutText::at(const QString &html, const QFont &font, double width)
{
    // New html or a new font needs a new document, while a new width only lays the existing one
    // out again. The returned reference holds until a later call with other html or another font
    // replaces the document.
    if (html != m_html || font != m_font) {
        m_html = html;
        m_font = font;
        m_width = width;
        m_document = std::make_unique<QTextDocument>();
        m_document->setDefaultFont(font);
        m_document->setHtml(html);
        m_document->setTextWidth(width);
    } else if (width != m_width) {
        m_width = width;
        m_document->setTextWidth(width);
    }
    return *m_document;
}

ReadAndRecordCell::ReadAndRecordCell(FollowReadController *controller, int index, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_index(index)
{
    setObjectName(QStringLiteral("readAndRecordCell"));
    setCursor(Qt::PointingHandCursor);
    // The card's height follows its wrapped text.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

const ScoreResultEntity *ReadAndRecordCell::entity() const
{
    if (!m_controller || m_index >= m_controller->sentences().size())
        return nullptr;
    // A sentence without an id is looked up as id 0. The result is fetched again for each use and
    // not kept in the card.
    return m_controller->entityOf(m_controller->sentences()[m_index].sentenceId.value_or(0));
}

bool ReadAndRecordCell::isCurrent() const { return m_controller && m_controller->currentIndex() == m_index; }

QString ReadAndRecordCell::shownText() const
{
    // Follows the same choice as draw(): the scored words when the take has them, otherwise the
    // sentence's own English text.
    const ScoreResultEntity *e = entity();
    if (e && e->hasWords()) {
        QStringList words;
        for (const auto &word : e->result->textScoreList)
            words << word.words;
        return words.join(QLatin1Char(' '));
    }
    return m_controller ? m_controller->sentences()[m_index].sentenceEn.value_or(QString()) : QString();
}

bool ReadAndRecordCell::hasScoreCorner() const
{
    const ScoreResultEntity *e = entity();
    return e && e->result;
}

bool ReadAndRecordCell::hasDeleteCorner() const { return hasScoreCorner() && isCurrent(); }

QColor ReadAndRecordCell::scoreCornerColour() const
{
    const ScoreResultEntity *e = entity();
    QColor colour = scoreColour(e && e->result ? wholeScore(e->result->score) : 0);
    // Alpha 128 makes the corner about half transparent, so the white card shows through the score
    // colour.
    colour.setAlpha(128);
    return colour;
}

void ReadAndRecordCell::tapDelete()
{
    // The condition is tested here as well as in the mouse handler, so a direct call on a card
    // that is unscored or not current deletes nothing.
    if (m_controller && hasDeleteCorner())
        m_controller->deleteScoreResult(m_controller->sentences()[m_index].sentenceId.value_or(0));
}

void ReadAndRecordCell::tapRecord()
{
    if (m_controller)
        m_controller->handlePermissionToRecord();
}

void ReadAndRecordCell::tapStandard()
{
    if (!m_controller)
        return;
    // The same flag picks the icon in draw(), so the tap does what the painted control shows: stop
    // while the moving mark is up, play otherwise.
    if (m_controller->isStandardPlaying())
        m_controller->stopStandardIfNeeded();
    else
        m_controller->playStandardVoice();
}

void ReadAndRecordCell::tapOwnVoice()
{
    if (!m_controller)
        return;
    if (m_controller->isOwnVoicePlaying())
        m_controller->stopPlayerIfNeeded();
    else
        m_controller->playSound();
}

// Measuring runs the painting routine without a painter. It changes only the cached text layouts,
// which is why the const is cast away here.
int ReadAndRecordCell::heightForWidth(int width) const { return const_cast<ReadAndRecordCell *>(this)->draw(nullptr, width, 0); }

QSize ReadAndRecordCell::sizeHint() const
{
    // Until the cell has a width of its own, the height is worked out for a width of w(375).
    const int w = width() > 0 ? width() : int(SizeExtension::w(375));
    return QSize(w, heightForWidth(w));
}

// The mark has to be hidden here when the card stops being current, because draw() reaches its own
// hide only in the branch for the current card.
void ReadAndRecordCell::paintEvent(QPaintEvent *)
{
    if (!m_controller)
        return;
    // Only the current card shows its controls; a moving mark of another card goes.
    if (m_movingMark && !isCurrent())
        m_movingMark->hide();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    draw(&p, width(), height());
}

void ReadAndRecordCell::showMovingMark(const QString &assetPath, const QRect &box)
{
    // A moving picture is a child over the painted card: painting can only give its first frame.
    if (m_movingMark && m_movingMark->property("assetPath").toString() != assetPath)
        delete m_movingMark;
    // This also runs after the delete above: the QPointer turns null when its widget goes, so a
    // changed asset gets a new picture.
    if (!m_movingMark) {
        m_movingMark = new core::MovingPicture(assetPath, box.size(), this);
        m_movingMark->setProperty("assetPath", assetPath);
    }
    // The geometry is set only when it differs, since this runs on each paint of a playing card
    // and would otherwise cause needless child updates.
    if (m_movingMark->geometry() != box)
        m_movingMark->setGeometry(box);
    m_movingMark->show();
}

// Draws the card into `painter` (measures only without one); answers the card's height.
int ReadAndRecordCell::draw(QPainter *painter, int width, int height)
{
    if (!m_controller)
        return 0;
    // The scratch painter has no device and only gives p something to refer to. Until the
    // measuring call returns further down, drawing through p must stay behind a test of painter.
    QPainter scratch;
    QPainter &p = painter ? *painter : scratch;
    const double margin = SizeExtension::h(5);
    const double cardWidth = width - 2 * SizeExtension::w(12);
    // Measuring passes a height of 0, which the max turns into an empty card instead of a negative
    // one. The measured height is not affected, as y grows from card.top() only.
    const QRectF card(SizeExtension::w(12), margin, cardWidth, std::max(0.0, height - 2 * margin));
    if (painter) {
        QPainterPath shape;
        shape.addRoundedRect(card, 10, 10);
        p.fillPath(shape, Qt::white);
        // The clip stays in force for the rest of the painting, so the square-edged score and
        // delete corners are cut to the card's rounded shape.
        p.setClipPath(shape);
    }

    const bool current = isCurrent();
    const auto &sentence = m_controller->sentences()[m_index];
    const ScoreResultEntity *e = entity();
    const double pad = SizeExtension::r(14);
    QString html;
    if (e && e->hasWords()) {
        // Each word is a span in its own colour, and the space inside it lets the line wrap
        // between words. Escaping makes a character such as < show as text, and the two-argument
        // arg() fills both places in one pass, so a %1 inside a word is left alone.
        for (const auto &word : e->result->textScoreList)
            html += QStringLiteral("<span style='color:%1'>%2 </span>")
                        .arg(core::widget_colors::scoreTextColour(wordScoreColour(word.wordsColorType)).name(),
                             word.words.toHtmlEscaped());
    } else {
        html = QStringLiteral("<span style='color:%1'>%2</span>")
                   .arg((current ? kTitle : kInactive).name(), sentence.sentenceEn.value_or(QString()).toHtmlEscaped());
    }
    // The English text gets r(30) less than the padded width, leaving room on the right for the
    // score corner. At a scale of 1 and a cell width of 375 the card is 351 wide and the text 351
    // - 28 - 30 = 293.
    QTextDocument &doc = m_english.at(html, core::widgetFont(SizeExtension::r(16), QFont::Medium, true),
                                      card.width() - 2 * pad - SizeExtension::r(30));
    if (painter) {
        p.save();
        p.translate(card.left() + pad, card.top() + pad);
        doc.drawContents(&p);
        p.restore();
    }
    // From here y is the running bottom edge of the content. It must advance by the same amounts
    // with and without a painter, or the measured height would no longer fit what is painted.
    double y = card.top() + pad + doc.size().height();
    if (current) {
        QTextDocument &cn = m_chinese.at(QStringLiteral("<span style='color:%1'>%2</span>")
                                             .arg(kChinese.name(), sentence.sentenceCn.value_or(QString()).toHtmlEscaped()),
                                         core::widgetFont(SizeExtension::r(12)), card.width() - 2 * pad);
        if (painter) {
            p.save();
            p.translate(card.left() + pad, y + 4);
            cn.drawContents(&p);
            p.restore();
        }
        y += 4 + cn.size().height() + SizeExtension::h(8);
        // The three controls, spread evenly.
        const double third = card.width() / 3;
        const double small = SizeExtension::r(30);
        const double big = SizeExtension::r(40);
        // Icons and labels are picked from the controller's state on each draw, so a state change
        // shows only after a repaint.
        const struct {
            QString icon;
            QString label;
            double size;
        } controls[] = {
            {m_controller->isStandardPlaying() ? QStringLiteral("assets/svg/wordDetail/other/recording.gif")
                                               : kRead + QStringLiteral("standardPronunciation.svg"),
             QStringLiteral("标准发音"), small},
            {m_controller->isRecording() ? kRead + QStringLiteral("stopRecord.svg") : kRead + QStringLiteral("recording.svg"),
             m_controller->isRecording() ? QStringLiteral("点击停止") : QStringLiteral("点击录音"), big},
            {m_controller->isOwnVoicePlaying() ? kRead + QStringLiteral("myRecording.svg")
                                               : kRead + QStringLiteral("myPronunciation.svg"),
             QStringLiteral("我的发音"), small},
        };
        if (painter)
            p.setFont(core::widgetFont(SizeExtension::r(9)));
        bool movingShown = false;
        for (int i = 0; painter && i < 3; ++i) {
            // Each control is centred in its third, and the smaller icons are centred on the
            // height of the big one: at a scale of 1, (40 - 30) / 2 = 5 down.
            const double cx = card.left() + third * i + third / 2;
            const QRectF icon(cx - controls[i].size / 2, y + (big - controls[i].size) / 2, controls[i].size,
                              controls[i].size);
            if (core::isMovingPictureAsset(controls[i].icon)) {
                showMovingMark(controls[i].icon, icon.toAlignedRect());
                movingShown = true;
            } else {
                core::paintAsset(p, controls[i].icon, icon, core::BoxFit::contain);
            }
            p.setPen(QColor(0x33, 0x33, 0x33));
            p.drawText(QRectF(cx - third / 2, y + big + 2, third, SizeExtension::r(14)), Qt::AlignCenter,
                       controls[i].label);
        }
        // Once the model voice has stopped, no control asks for a moving picture, and the child
        // left from the last paint would cover the still icon.
        if (painter && !movingShown && m_movingMark)
            m_movingMark->hide();
        y += big + SizeExtension::r(14) + 2;
    }
    // y already holds the top padding, so the bottom padding and both outer margins are added. At
    // a scale of 1, English text 24 high gives 14 + 24 + 14 + 10 = 62. On the current card,
    // Chinese text 18 high adds 4 + 18 + 8 and the controls 40 + 14 + 2, giving 148.
    const int total = int(y - card.top() + pad + 2 * margin);
    if (!painter)
        return total;
    // Score corner (top right) and, on the current card, the delete corner (bottom right).
    if (e && e->result) {
        // The corner is a right triangle with legs of 40 unscaled pixels. The score is centred in
        // a box of 24.8 by 20 at its outer corner, where the triangle is widest.
        const double s = 40;
        QPainterPath corner;
        corner.moveTo(card.right() - s, card.top());
        corner.lineTo(card.right(), card.top() + s);
        corner.lineTo(card.right(), card.top());
        corner.closeSubpath();
        p.fillPath(corner, scoreCornerColour());
        p.setPen(Qt::white);
        p.setFont(core::widgetFont(SizeExtension::r(12), QFont::Medium, true));
        p.drawText(QRectF(card.right() - s * 0.62, card.top(), s * 0.62, s * 0.5), Qt::AlignCenter, e->result->score);
        if (current) {
            QPainterPath del;
            del.moveTo(card.right() - s, card.bottom());
            del.lineTo(card.right(), card.bottom());
            del.lineTo(card.right(), card.bottom() - s);
            del.closeSubpath();
            p.fillPath(del, QColor(0xEF, 0xEF, 0xEF));
            const double d = SizeExtension::r(14);
            core::paintAsset(p, kRead + QStringLiteral("delete.svg"),
                             QRectF(card.right() - d - 4, card.bottom() - d - 4, d, d), core::BoxFit::contain,
                             QColor(0xB5, 0xB5, 0xB5));
            // The tap area is the whole square around the painted triangle. It is set only while
            // painting and keeps its last value when the corner is no longer drawn, so a reader
            // must also ask hasDeleteCorner().
            m_deleteRect = QRectF(card.right() - s, card.bottom() - s, s, s).toRect();
        }
    }
    return total;
}

void ReadAndRecordCell::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go outside the cell does nothing, so a press can be called off by sliding away.
    if (!m_controller || !rect().contains(event->position().toPoint()))
        return;
    const QPoint at = event->position().toPoint();
    // The delete corner lies inside the area of the control row, so it has to be tested first;
    // otherwise the tap would go to the learner's own voice.
    if (hasDeleteCorner() && m_deleteRect.contains(at)) {
        tapDelete();
        return;
    }
    if (isCurrent()) {
        // The control row: thirds of the card under the texts.
        const int rowTop = height() - int(SizeExtension::r(40) + SizeExtension::r(14) + 2 + SizeExtension::r(14) +
                                          2 * SizeExtension::h(5));
        if (at.y() >= rowTop) {
            // Integer division gives 0, 1 or 2: in a cell 375 wide, x 0 to 124 is the model voice,
            // 125 to 249 recording and 250 to 374 the own voice. The rect test above keeps x below
            // the width, so 3 cannot occur.
            const int third = at.x() * 3 / std::max(1, width());
            if (third == 0)
                tapStandard();
            else if (third == 1)
                tapRecord();
            else
                tapOwnVoice();
            return;
        }
    }
    // Elsewhere on any card, the current one too: the card's sentence becomes current and its
    // model voice plays from the start again.
    m_controller->tapCard(m_index);
}

// The factory captures its arguments by value, so it does not depend on how long the caller's
// objects live.
FollowReadPage::FollowReadPage(qint64 bookId, std::optional<QString> bookName, CatalogueDetailData chapter,
                               qint64 catalogueId, int initialIndex, QWidget *parent)
    : core::BaseState<FollowReadController>(
          [bookId, bookName, chapter, catalogueId, initialIndex]() {
              return new FollowReadController(bookId, bookName, chapter, catalogueId, initialIndex);
          },
          parent),
      m_catalogueId(catalogueId), m_initialIndex(initialIndex)
{
}

core::Future<QVariant> FollowReadPage::push(QWidget *context, qint64 bookId, std::optional<QString> bookName,
                                            const CatalogueDetailData &chapter, qint64 catalogueId, int initialIndex)
{
    return core::RouteUtils::push(context, new FollowReadPage(bookId, std::move(bookName), chapter, catalogueId, initialIndex));
}

ReadAndRecordCell *FollowReadPage::cell(int index) const
{
    // Null before buildWidget() has made the list, and also when the list has no card for that
    // index.
    return m_list ? qobject_cast<ReadAndRecordCell *>(m_list->itemWidget(index)) : nullptr;
}

core::PageDecoration FollowReadPage::pageDecoration() const
{
    // Both stops share one colour and the second has alpha 0, so only the opacity changes along
    // the gradient.
    return core::PageDecoration{QColor(0xF5, 0xF5, 0xF7), {{0.0, QColor(0xEE, 0xF7, 0xFF)}, {1.0, QColor(0xEE, 0xF7, 0xFF, 0)}}};
}

QWidget *FollowReadPage::buildAppBar()
{
    // The button holds a guarded pointer, so a tap after the controller has gone does nothing. The
    // title is read once, when the bar is built.
    QPointer<FollowReadController> c = controller();
    return new core::AppNavigationBar(
        [c]() {
            if (c)
                c->back();
        },
        c ? c->bookName() : QString());
}

QWidget *FollowReadPage::buildWidget()
{
    auto *c = controller();
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    if (c->chapter().catalogueName) {
        // At most two lines; a longer name ends in an ellipsis.
        auto *name = new ui::ClampedText(*c->chapter().catalogueName, 16, QColor(0x19, 0x1D, 0x31), 2);
        name->setObjectName(QStringLiteral("chapterName"));
        name->setLineAlignment(Qt::AlignHCenter);
        column->addWidget(name);
    }
    m_list = new core::PositionedList;
    m_list->setFrameShape(QFrame::NoFrame);
    // The list paints the page colour itself: a scroll area leaves its viewport unpainted otherwise.
    m_list->viewport()->setAutoFillBackground(true);
    QPalette palette = m_list->viewport()->palette();
    // Both roles are set because a scroll area's viewport normally fills with Base, while plain
    // widgets use Window.
    palette.setColor(QPalette::Window, QColor(0xF5, 0xF5, 0xF7));
    palette.setColor(QPalette::Base, QColor(0xF5, 0xF5, 0xF7));
    m_list->viewport()->setPalette(palette);
    if (QWidget *rows = m_list->widget()) {
        // Turning translucency on also sets the no-background attribute, but turning it off does
        // not clear that one, so both are cleared before the fill is switched on.
        rows->setAttribute(Qt::WA_TranslucentBackground, false);
        rows->setAttribute(Qt::WA_NoSystemBackground, false);
        rows->setAutoFillBackground(true);
        rows->setPalette(palette);
    }
    QPointer<FollowReadController> controller = c;
    // The number of rows is taken once, here; the update handler below refreshes rows but does not
    // add or remove them. The guarded pointer lets a card be made even after the controller has
    // gone.
    m_list->setItems(int(c->sentences().size()),
                     [controller](int index) -> QWidget * { return new ReadAndRecordCell(controller, index); },
                     int(SizeExtension::h(60)));
    column->addWidget(m_list, 1);
    // A card grows when it becomes current and shrinks when it stops being so, hence
    // updateGeometry() before the repaint. Rows without a widget are skipped, and with the list as
    // context the connection ends when the list does.
    connect(c, &core::Controller::updated, m_list, [this]() {
        if (!m_list)
            return;
        for (int i = 0; i < m_list->itemCount(); ++i)
            if (QWidget *w = m_list->itemWidget(i)) {
                w->updateGeometry();
                w->update();
            }
    });
    // The jump is queued so that it runs from the event loop, after this method has returned the
    // finished body. If the list is destroyed first, Qt drops the call.
    const int start = c->initialIndex();
    QMetaObject::invokeMethod(
        m_list, [this, start]() {
            if (m_list)
                m_list->jumpTo(start);
        },
        Qt::QueuedConnection);
    return body;
}

} // namespace reader
