/*
 * Shows the sentences as a list of cards and turns taps on them into calls on the shared
 * SentenceFollowReadController. A tap changes nothing in the card itself: the controller acts,
 * emits updated(), and each built cell reads its sentence, record and play state again in
 * refresh(). The controls and the translation appear in the current sentence's card, so the
 * controller-wide play and record state is seen there. The page builds its cells through the
 * list's item callback and starts the controller on its first showing, one turn of the event loop
 * later.
 */
#include "page/spoken_ai/sentence_practice/SentenceFollowReadPage.h"

#include "core/widgets/ClearScrollBackground.h"
#include "core/base_theme/AssetPath.h"
#include "core/extension/SizeExtension.h"
#include "page/spoken_ai/widget/ChatWidgets.h"
#include "widget/AssetIconView.h"
#include "widget/PositionedList.h"
#include "widget/WidgetColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace spoken {

using core::SizeExtension;

namespace {

// Plain text is forced so that markup characters in a sentence show as typed; a caller that
// switches to rich text has to escape its text. The pixel size is kept at 1 or more because QFont
// rejects 0.
QLabel *textLabel(const QString &text, double size, const QColor &colour, QWidget *parent, int weight = QFont::Normal)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font;
    font.setPixelSize(qMax(1, int(SizeExtension::fs(size))));
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setForegroundRole(QPalette::WindowText);
    return label;
}

// An icon over a small label; the icon is a looping animation when it is a GIF.
class ControlColumn : public TapBox {
public:
    // The column starts with no icon and no text; refresh() fills both through set(), which the
    // cell's constructor reaches before it ends.
    ControlColumn(const QString &name, QWidget *parent) : TapBox(name, parent)
    {
        setCursor(Qt::PointingHandCursor);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(int(SizeExtension::h(3)));
        const int side = int(SizeExtension::r(32));
        m_icon = new core::AssetIconView(QString(), QSizeF(side, side), this);
        column->addWidget(m_icon, 0, Qt::AlignHCenter);
        m_text = textLabel(QString(), 9, QColor(0x33, 0x33, 0x33), this);
        m_text->setAlignment(Qt::AlignCenter);
        column->addWidget(m_text, 0, Qt::AlignHCenter);
    }
    void set(const QString &asset, const QString &text)
    {
        m_text->setText(text);
        // refresh() runs on every updated(), mostly with the icon unchanged. Stopping here hands
        // the icon view a path just when it differs, so a running GIF is not given its own path
        // again.
        if (asset == m_asset)
            return;
        m_asset = asset;
        m_icon->setAssetPath(asset);
    }
    QLabel *text() const { return m_text; }
    QString asset() const { return m_asset; }

private:
    core::AssetIconView *m_icon;
    QLabel *m_text;
    QString m_asset;
};

// A corner triangle: the score (top right) or the delete icon (bottom right).
class CornerBadge : public TapBox {
public:
    // The badge sits in no layout: its size is fixed here and the cell's resizeEvent() places it.
    // setIcon() relies on that size, so it has to be set first.
    CornerBadge(const QString &name, bool top, QWidget *parent) : TapBox(name, parent), m_top(top)
    {
        setProperty("layoutOverlay", true);
        const int side = int(SizeExtension::r(top ? 44 : 32));
        setFixedSize(side, side);
    }
    void setContent(const QString &text, const QColor &colour)
    {
        m_text = text;
        m_colour = colour;
        update();
    }
    // Makes a new child icon on each call and places it once from the bottom right corner, so it
    // is meant to be called a single time per badge.
    void setIcon(const QString &asset)
    {
        auto *icon = new core::AssetIconView(asset, QSizeF(SizeExtension::r(12), SizeExtension::r(12)), this);
        icon->setTint(QColor(0xB5, 0xB5, 0xB5));
        icon->move(width() - icon->sizeHint().width() - int(SizeExtension::r(4)),
                   height() - icon->sizeHint().height() - int(SizeExtension::r(4)));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        const double r = SizeExtension::r(10);
        // Both shapes run along two edges of the square, round the corner they share and close
        // over the diagonal. With a side of 44 and r of 10 the top one goes (0,0), (34,0), curves
        // to (44,10), drops to (44,44) and returns to (0,0). The radius equals that of the cell's
        // card, so the corners coincide.
        if (m_top) {
            path.moveTo(0, 0);
            path.lineTo(width() - r, 0);
            path.quadTo(width(), 0, width(), r);
            path.lineTo(width(), height());
        } else {
            path.moveTo(width(), 0);
            path.lineTo(width(), height() - r);
            path.quadTo(width(), height(), width() - r, height());
            path.lineTo(0, height());
        }
        path.closeSubpath();
        painter.fillPath(path, m_top ? m_colour : QColor(0xEF, 0xEF, 0xEF));
        if (m_top && !m_text.isEmpty()) {
            QFont font;
            font.setPixelSize(qMax(1, int(SizeExtension::fs(13))));
            font.setWeight(QFont::Medium);
            painter.setFont(font);
            painter.setPen(Qt::white);
            // The text is centred in the right 60% and upper 55%, away from the diagonal. For a
            // side of 44 that box starts at x 17.6 and is 26.4 by 24.2, which puts the centre near
            // (30.8, 12.1), inside the triangle.
            painter.drawText(QRectF(width() * 0.4, 0, width() * 0.6, height() * 0.55), Qt::AlignCenter, m_text);
        }
    }

private:
    bool m_top;
    QString m_text;
    QColor m_colour;
};

} // namespace

// A cell stays bound to one index for its life. The labels and buttons are made once here, and
// refresh() later changes their content and visibility, so it must not run before the badge and
// the delete corner exist.
ReadAndRecordCell::ReadAndRecordCell(SentenceFollowReadController *controller, int index, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_index(index)
{
    setObjectName(QStringLiteral("readAndRecordCell"));
    auto *column = new QVBoxLayout(this);
    const int pad = int(SizeExtension::w(14));
    // The extra space on the right keeps the wrapped text away from the outer part of the corner
    // badges, which lie over the layout.
    column->setContentsMargins(pad, pad, pad + int(SizeExtension::r(20)), pad);
    column->setSpacing(int(SizeExtension::h(6)));
    m_english = textLabel(QString(), 16, QColor(0x19, 0x1D, 0x31), this, QFont::Medium);
    m_english->setWordWrap(true);
    // Overrides the plain format set by textLabel(), because scored words are coloured with spans.
    // Whatever is put into this label must be HTML-escaped first, as refresh() does.
    m_english->setTextFormat(Qt::RichText);
    column->addWidget(m_english);
    const auto sentence = controller->sentenceAt(index);
    // Set once and not in refresh(): the controller's sentence list is const, so the translation
    // at this index cannot change. A missing translation gives an empty label.
    m_chinese = textLabel(sentence ? sentence->sentenceCn.value_or(QString()) : QString(), 12, QColor(0x71, 0x79, 0x80), this);
    m_chinese->setWordWrap(true);
    column->addWidget(m_chinese);
    m_controls = new QWidget(this);
    auto *row = new QHBoxLayout(m_controls);
    row->setContentsMargins(0, int(SizeExtension::h(6)), 0, 0);
    auto *standard = new ControlColumn(QStringLiteral("standardVoice"), m_controls);
    auto *record = new ControlColumn(QStringLiteral("recordVoice"), m_controls);
    auto *mine = new ControlColumn(QStringLiteral("myVoice"), m_controls);
    m_standard = standard;
    m_record = record;
    m_mine = mine;
    m_recordText = record->text();
    row->addStretch();
    for (QWidget *w : {m_standard, m_record, m_mine}) {
        row->addWidget(w);
        row->addStretch();
    }
    column->addWidget(m_controls);
    // Whether the tap starts or stops the voice is asked of the controller at that moment, since
    // playback can also begin or end without this button. The own-voice button below works the
    // same way.
    connect(standard, &TapBox::clicked, this, [this]() {
        if (m_controller->isStandardPlaying())
            m_controller->stopStandardIfNeeded();
        else
            m_controller->playStandardVoice();
    });
    connect(record, &TapBox::clicked, this, [this]() { m_controller->handlePermissionToRecord(this); });
    connect(mine, &TapBox::clicked, this, [this]() {
        if (m_controller->isRecordingPlayerPlaying())
            m_controller->stopPlayerIfNeeded();
        else
            m_controller->playSound();
    });
    auto *badge = new CornerBadge(QStringLiteral("scoreBadge"), true, this);
    m_badge = badge;
    auto *del = new CornerBadge(QStringLiteral("deleteCorner"), false, this);
    del->setIcon(QStringLiteral("assets/svg/read/delete.svg"));
    m_delete = del;
    // The record is looked up at the tap and not remembered from the last refresh(), because a
    // pointer into the controller's records can go stale when that list changes. Without a
    // sentence or a record the tap does nothing.
    connect(del, &TapBox::clicked, this, [this]() {
        const auto sentence = m_controller->sentenceAt(m_index);
        if (!sentence)
            return;
        if (const ScoreResultEntity *record = m_controller->recordFor(sentence->autoId.value_or(0)))
            m_controller->deleteScoreResult(*record);
    });
    // The cell is the context object, so the connection ends with it and a late signal cannot
    // reach a deleted cell.
    connect(controller, &SentenceFollowReadController::updated, this, [this]() { refresh(); });
    refresh();
}

// Redraws the cell from the controller alone, so it can be called at any time and in any order.
// The record pointer is used within this call and not kept.
void ReadAndRecordCell::refresh()
{
    const auto sentence = m_controller->sentenceAt(m_index);
    const bool current = m_controller->currentIndex() == m_index;
    const ScoreResultEntity *record = sentence ? m_controller->recordFor(sentence->autoId.value_or(0)) : nullptr;
    // A record can exist without a result, for example when a take has not been scored; such a
    // sentence looks unscored and has neither badge nor delete corner.
    const bool scored = record && record->result;
    const QList<QColor> colours = SentenceFollowReadController::cellColours();
    // A result without a word list falls through to the plain sentence, while the badge still
    // shows its score.
    if (scored && !record->result->textScoreList.empty()) {
        QString html;
        for (const auto &word : record->result->textScoreList) {
            const QColor colour =
                core::widget_colors::scoreTextColour(colours[SentenceFollowReadController::wordColourIndex(word.wordsColorType)]);
            // Escaping keeps a word such as "a<b" from being read as a tag. The space after each
            // span separates the words and lets the line wrap.
            html += QStringLiteral("<span style=\"color:%1\">%2</span> ").arg(colour.name(), word.words.toHtmlEscaped());
        }
        m_english->setText(html);
    } else {
        const QString colour = current ? QStringLiteral("#191D31") : core::widget_colors::kLightGreyOnCardReadable.name();
        m_english->setText(QStringLiteral("<span style=\"color:%1\">%2</span>")
                               .arg(colour, (sentence ? sentence->sentenceEn.value_or(QString()) : QString()).toHtmlEscaped()));
    }
    m_chinese->setVisible(current);
    m_controls->setVisible(current);
    static_cast<ControlColumn *>(m_standard)->set(m_controller->isStandardPlaying() ? QStringLiteral("assets/svg/wordDetail/other/recording.gif")
                                                                                   : QStringLiteral("assets/svg/read/standardPronunciation.svg"),
                                                  QStringLiteral("标准发音"));
    static_cast<ControlColumn *>(m_record)->set(m_controller->isRecording() ? QStringLiteral("assets/svg/read/stopRecord.svg")
                                                                           : QStringLiteral("assets/svg/read/recording.svg"),
                                                m_controller->isRecording() ? QStringLiteral("点击停止") : QStringLiteral("点击录音"));
    static_cast<ControlColumn *>(m_mine)->set(m_controller->isRecordingPlayerPlaying() ? QStringLiteral("assets/svg/read/myRecording.svg")
                                                                                      : QStringLiteral("assets/svg/read/myPronunciation.svg"),
                                              QStringLiteral("我的发音"));
    m_badge->setVisible(scored);
    m_badgeText = scored ? record->result->score : QString();
    // Without a score the text is empty and the colour index is still asked for, but the badge is
    // hidden by then, so that colour is not seen. Alpha 128 of 255 makes the fill about half
    // transparent.
    QColor badge = colours[SentenceFollowReadController::badgeColourIndex(m_badgeText)];
    badge.setAlpha(128);
    m_badgeColour = badge;
    static_cast<CornerBadge *>(m_badge)->setContent(m_badgeText, badge);
    // Deleting needs a score and the current sentence: a scored sentence elsewhere in the list
    // keeps its badge but offers no delete corner.
    m_delete->setVisible(scored && current);
    update();
}

// The corners are outside the layout and have to follow each new size by hand: in a cell 300 wide
// a badge of 44 moves to x 256. Raising them keeps them above the labels and the control row.
void ReadAndRecordCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_badge->move(width() - m_badge->width(), 0);
    m_delete->move(width() - m_delete->width(), height() - m_delete->height());
    m_badge->raise();
    m_delete->raise();
}

void ReadAndRecordCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), SizeExtension::r(10), SizeExtension::r(10));
    painter.fillPath(path, Qt::white);
}

// A release counts as a tap when it is still inside the cell; after a drag off the cell it goes to
// the base class and the current sentence stays.
void ReadAndRecordCell::mouseReleaseEvent(QMouseEvent *event)
{
    if (rect().contains(event->position().toPoint())) {
        event->accept();
        m_controller->tapCell(m_index);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

SentenceFollowReadPage::SentenceFollowReadPage(SentenceFollowReadController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("sentenceFollowRead"));
    auto *column = new QVBoxLayout(this);
    const int side = int(SizeExtension::w(12));
    column->setContentsMargins(side, side, side, 0);
    m_list = new core::PositionedList(this);
    m_list->setFrameShape(QFrame::NoFrame);
    core::clearScrollBackground(m_list);
    column->addWidget(m_list);
    // The count is taken once, which holds because a controller's sentences are const; another
    // book comes with a new controller and a new page. The callback may run later than this
    // constructor, so it uses the members and not the parameter.
    m_list->setItems(controller->sentenceCount(), [this](int index) -> QWidget * {
        auto *holder = new QWidget;
        auto *layout = new QVBoxLayout(holder);
        // The gap between cards belongs to the item itself, as the holder's bottom margin, so the
        // card's white background does not cover it.
        layout->setContentsMargins(0, 0, 0, int(SizeExtension::h(10)));
        layout->addWidget(new ReadAndRecordCell(m_controller, index, holder));
        return holder;
    }, int(SizeExtension::h(60)));
}

// May be called on each showing of the tab; once the controller is ready it does nothing, so
// returning to the tab keeps the current sentence.
void SentenceFollowReadPage::onShown()
{
    if (!m_controller || m_controller->isReady())
        return;
    // The start waits until the caller's tab switch has finished. In between the controller can be
    // deleted by a book change, hence the second check of the QPointer; if the page itself goes,
    // the queued call is dropped.
    QTimer::singleShot(0, this, [this]() {
        if (!m_controller)
            return;
        m_controller->onReady();
        m_list->jumpTo(0, 0);
    });
}

// Gives null while the list has no widget for the index. The search goes through the holder
// because the list's item is the wrapper and not the cell.
ReadAndRecordCell *SentenceFollowReadPage::cell(int index) const
{
    QWidget *holder = m_list->itemWidget(index);
    return holder ? holder->findChild<ReadAndRecordCell *>() : nullptr;
}

void SentenceFollowReadPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(0xEE, 0xF7, 0xFF));
    gradient.setColorAt(1, QColor(0xF7, 0xFB, 0xFF));
    painter.fillRect(rect(), gradient);
}

} // namespace spoken
