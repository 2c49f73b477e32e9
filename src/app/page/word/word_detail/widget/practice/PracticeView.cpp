/*
 * Shows a word with its phonetic row and answer options, and reports the step done after a right
 * tap. tapOption() writes the tapped index into the practice controller's map; the watch on that
 * map queues a refresh, and refresh() then reads the word and the map again and marks the rows. So
 * the rows are marked from the controller's state, not from the tap itself. build() makes the
 * widgets for the present orientation, drops the old ones and ends in refresh(). The badge lies
 * outside the layouts, so placeBadge() works out its position from where the other parts ended up.
 */
#include "page/word/word_detail/widget/practice/PracticeView.h"

#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/utils/KeyedDebounce.h"
#include "common/audio/TimerSource.h"
#include "page/word/word_detail/WordDetailController.h"
#include "page/word/word_detail/WordDetailPracticeController.h"
#include "page/word/word_detail/bean/audio/TxVoiceUtils.h"
#include "page/word/word_detail/widget/an_other/CardBgDecoration.h"
#include "page/word/word_detail/widget/an_other/PhoneticView.h"
#include "page/word/word_detail/widget/an_other/StepWidgets.h"
#include "page/word/word_detail/widget/an_other/StudyBottomView.h"
#include "page/word/word_detail/widget/an_other/WordStudyStyle.h"
#include "widget/AssetIconView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace wordstudy {

using core::SizeExtension;

namespace {

const QString kBadge = QStringLiteral("assets/svg/wordDetail/other/perfect.svg");
const QString kRightIcon = QStringLiteral("assets/svg/wordDetail/other/right_check.svg");
const QString kWrongIcon = QStringLiteral("assets/svg/wordDetail/other/false_check.svg");
const QString kDing = QStringLiteral("assets/mp3/acoustics/ding.mp3");
const QString kFailure = QStringLiteral("assets/mp3/acoustics/failure.mp3");
const QColor kUntapped(0xE9, 0xE9, 0xE9);
const QColor kRight(0x1B, 0x88, 0xEE);
const QColor kWrong(0xFF, 0x70, 0x4F);
const QColor kOptionText(0x33, 0x33, 0x33);
constexpr std::chrono::milliseconds kDoneDelay{300};

// An option's text: centred lines, at most two; a longer text ends its second line with "…".
class TwoLineText : public QWidget {
public:
    TwoLineText(const QString &text, const QFont &font) : m_text(text)
    {
        // The font is set on the widget because the line breaking, the size hints and the painting
        // all measure with font().
        setFont(font);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    QString text() const { return m_text; }
    // The lines drawn at `width`.
    QStringList linesAt(double width) const
    {
        // Lines are broken one by one so the loop can stop at the last permitted line and shorten
        // the remaining text itself.
        QTextLayout layout(m_text, font());
        QStringList lines;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // With kMaxLines at 2 this holds once one line is stored. A text that would wrap to
            // three lines keeps its first line and puts everything from the second line's start
            // into one elided line; a rest that fits the width comes back unshortened.
            if (lines.size() == kMaxLines - 1) {
                // The last line takes the rest of the text, cut to the width.
                const QString rest = m_text.mid(line.textStart()).trimmed();
                lines << QFontMetricsF(font()).elidedText(rest, Qt::ElideRight, width);
                break;
            }
            // A wrapped line can include the space it was broken at; trimming keeps that space
            // from pushing the centred text sideways.
            lines << m_text.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        return lines;
    }
    QSize sizeHint() const override
    {
        // The width asked for is that of the unwrapped text, while the height is two lines even
        // for a short text, so the hint's height does not depend on the wording.
        return QSize(QFontMetrics(font()).horizontalAdvance(m_text), kMaxLines * QFontMetrics(font()).height());
    }
    // A minimum width of 0 lets the row make the text narrower than its natural width, which is
    // when it wraps.
    QSize minimumSizeHint() const override { return QSize(0, kMaxLines * QFontMetrics(font()).height()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QStringList lines = linesAt(width());
        const double lineHeight = QFontMetricsF(font()).height();
        // Centres the block of lines vertically: at height 52 and line height 20, two lines start
        // at (52 - 40) / 2 = 6 and a single line at 16.
        double y = (height() - lineHeight * lines.size()) / 2;
        QPainter painter(this);
        painter.setPen(kOptionText);
        for (const QString &line : lines) {
            painter.drawText(QRectF(0, y, width(), lineHeight), Qt::AlignCenter, line);
            y += lineHeight;
        }
    }

private:
    static constexpr int kMaxLines = 2;
    QString m_text;
};

// One option: white rounded box whose border and shadow say right or wrong.
class OptionRow : public QWidget {
public:
    OptionRow(const QString &text, int state) : m_state(state)
    {
        setFixedHeight(px(SizeExtension::dh(52, 52)));
        auto *row = new QHBoxLayout(this);
        // The left margin matches the right margin plus the mark's slot in the design figures (12
        // + 28 = 40 and 12 + 24 = 36), which balances the text in the box apart from the layout's
        // own spacing.
        const int side = px(SizeExtension::dw(40, 36));
        row->setContentsMargins(side, 0, px(SizeExtension::dw(12, 12)), 0);
        m_text = new TwoLineText(text, style::englishFont(SizeExtension::dr(16, 15)));
        row->addWidget(m_text, 1);
        const double icon = SizeExtension::dr(22, 20);
        // An untapped row also gets the wrong icon here, but hidden; setState() chooses the proper
        // one before it shows the mark.
        m_mark = new core::AssetIconView(state == 1 ? kRightIcon : kWrongIcon, QSizeF(icon, icon));
        m_mark->setVisible(state != 0);
        auto *slot = new QWidget;
        // The slot keeps its width while the mark is hidden, so the text has the same room before
        // and after a tap and does not wrap anew.
        slot->setFixedWidth(px(SizeExtension::dw(28, 24)));
        auto *slotLayout = new QHBoxLayout(slot);
        slotLayout->setContentsMargins(0, 0, 0, 0);
        slotLayout->addWidget(m_mark);
        row->addWidget(slot);
        setCursor(Qt::PointingHandCursor);
    }
    int state() const { return m_state; }
    void setState(int state)
    {
        if (state == m_state)
            return;
        m_state = state;
        // Going back to 0 leaves the old icon in place, since the mark is hidden then.
        if (state != 0)
            m_mark->setAssetPath(state == 1 ? kRightIcon : kWrongIcon);
        m_mark->setVisible(state != 0);
        update();
    }
    QStringList shownLines() const { return m_text->linesAt(m_text->width()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QColor edge = m_state == 0 ? kUntapped : m_state == 1 ? kRight : kWrong;
        QColor shadow = edge;
        shadow.setAlphaF(0.35);
        QPainter painter(this);
        // The box is drawn 2 inside the left, top and right edges and 4 inside the bottom, because
        // painting is clipped to the widget and the shadow falls 2 downwards.
        paintBox(painter, QRectF(rect()).adjusted(2, 2, -2, -4),
                 BoxLook{Qt::white, edge, 1.2, SizeExtension::dr(14, 12), {BoxShadow{shadow, QPointF(0, 2), 3}}});
    }

private:
    int m_state;
    TwoLineText *m_text;
    core::AssetIconView *m_mark;
};

} // namespace

PracticeView::PracticeView(qint64 firstWordsBasicId, QWidget *parent)
    : QWidget(parent), m_gate(new SightGate(this, [this]() { refresh(); })), m_firstWordsBasicId(firstWordsBasicId)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Must be set before build(), which picks the arrangement by it.
    m_landscape = SizeExtension::isLandscapeWindow();
    build();
    // Both controllers are looked up once, here; one that does not exist yet is not watched later,
    // and the view then shows what refresh() finds when it runs for another reason.
    if (WordDetailController *details = WordDetailController::to())
        details->detailState.watch(this, [this]() { m_gate->request(); });
    if (WordDetailPracticeController *practice = WordDetailPracticeController::to()) {
        // From the event loop: the page also clears these while it is being taken down.
        practice->practiceMapState.watch(this, [this]() { scheduleRefresh(); });
        practice->practiceShowSuccess.watch(this, [this]() { scheduleRefresh(); });
    }
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this, [this]() {
        const bool landscape = SizeExtension::isLandscapeWindow();
        // Landscape and portrait are different widget trees, so a turn needs a new body; build()
        // refreshes by itself and needs no request to the gate.
        if (landscape != m_landscape) {
            m_landscape = landscape;
            build();
        } else {
            // The option rows are made in the window's sizes: made again in a resized one.
            m_gate->request();
        }
    });
}

QString PracticeView::optionText(const QString &text)
{
    // The brackets go but the text between them stays: "[n.] book" is shown as "n. book".
    QString shown = text;
    shown.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    return shown;
}

void PracticeView::build()
{
    if (m_body) {
        // deleteLater() keeps the old body alive until control is back in the event loop. Cutting
        // its link to ScreenAdaptation stops a screen change from reaching it in that time, and
        // hiding it keeps it from showing beside the new body.
        QObject::disconnect(&core::ScreenAdaptation::instance(), nullptr, m_body, nullptr);
        m_body->hide();
        m_body->deleteLater();
    }
    // The option rows go with the old body; the new one gets rows of its own.
    m_rows.clear();
    // With the texts emptied, the refresh() at the end sees a difference and fills the new options
    // box; if they were kept, they would match and the box would stay without rows.
    m_rowTexts.clear();
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setSpacing(0);
    m_word = new WordLine(m_landscape ? 52 : SizeExtension::dr(52, 38), m_landscape ? 70 : SizeExtension::dh(60, 50));
    column->addWidget(m_word);
    addScaledSpacing(column, body, []() { return SizeExtension::dh(8, 10); });
    m_phonetic = new PhoneticView(m_firstWordsBasicId, StepType::practice);
    column->addWidget(m_phonetic, 0, Qt::AlignHCenter);
    auto *optionsBox = new QWidget;
    auto *optionsHolder = new QVBoxLayout(optionsBox);
    optionsHolder->setSpacing(0);
    // Stays null in portrait; the resize code below touches it in the landscape branch alone.
    CardBgDecoration *card = nullptr;
    // Landscape centres the options between two stretches inside a card; portrait has one stretch
    // below them, which pushes the bottom view down to the edge.
    if (m_landscape) {
        column->addStretch();
        column->addWidget(optionsBox);
        column->addStretch();
        card = CardBgDecoration::addCardBgDecoration(content, QMargins(), QMargins());
        outer->addWidget(card);
    } else {
        column->addWidget(optionsBox);
        column->addStretch();
        column->addWidget(new StudyBottomView);
        outer->addWidget(content);
    }
    m_options = optionsBox;
    // The badge is a child of the body but in no layout, so it can float over the other widgets
    // and takes no room when it appears.
    m_badge = new core::AssetIconView(kBadge, QSizeF(SizeExtension::dr(100, 140), SizeExtension::dr(40, 56)), body);
    m_badge->setProperty("layoutOverlay", true);
    m_body = body;
    layout()->addWidget(body);
    // The step keeps its arrangement until the window turns; its sizes follow every change.
    core::followScreen(body, [this, outer, optionsHolder, card, landscape = m_landscape, word = m_word,
                              badge = m_badge]() {
        // The badge covers neither the options nor the phonetic row: in portrait it has a band
        // of its own above the options; the landscape card has no height to spare for one, so
        // there it stands beside the phonetic row.
        const QSizeF badgeSize(SizeExtension::dr(100, 140), SizeExtension::dr(40, 56));
        badge->setIconSize(badgeSize);
        if (landscape) {
            optionsHolder->setContentsMargins(80, 0, 80, 0);
            outer->setContentsMargins(px(SizeExtension::w(24)), px(SizeExtension::h(12)), px(SizeExtension::w(24)),
                                      px(SizeExtension::h(12)));
            card->layout()->setContentsMargins(px(SizeExtension::w(16)), px(SizeExtension::h(16)),
                                               px(SizeExtension::w(16)), px(SizeExtension::h(16)));
        } else {
            // The top margin is the badge's band: a badge 40 high and a gap of 8 make 48. It is
            // there while the badge is hidden too, so the options do not jump when it appears.
            // placeBadge() reads this margin back.
            optionsHolder->setContentsMargins(px(SizeExtension::w(16)), px(badgeSize.height() + SizeExtension::dh(8, 8)),
                                              px(SizeExtension::w(16)), 0);
            word->setSizes(SizeExtension::dr(52, 38), SizeExtension::dh(60, 50));
        }
        placeBadge();
    });
    refresh();
}

void PracticeView::refresh()
{
    // Without a current word the text becomes empty and the options list too, so the rows of the
    // former word are removed.
    const auto bean = currentWordBean();
    if (m_word)
        m_word->setWord(bean ? bean->wordName.value_or(QString()) : QString());
    if (!m_options)
        return;
    auto *holder = static_cast<QVBoxLayout *>(m_options->layout());
    WordDetailPracticeController *practice = WordDetailPracticeController::to();
    const QMap<int, int> tapped = practice ? practice->practiceMapState.value() : QMap<int, int>{};
    const auto options = bean ? bean->optionsList.value_or(std::vector<model::word_detail_bean::OptionsList>{})
                              : std::vector<model::word_detail_bean::OptionsList>{};
    QStringList texts;
    for (const auto &option : options)
        texts << optionText(option.chineseWordTranslate.value_or(QString()));
    // The map's keys alone decide whether an option was tapped; the stored value is not read. With
    // flags {false, true} and key 0 in the map, row 0 gets 2 and row 1 stays 0. An option without
    // a flag counts as wrong.
    const auto stateOf = [&](int i) { return tapped.contains(i) ? (options[i].rightFlg.value_or(false) ? 1 : 2) : 0; };
    // A tap marks its option on the rows shown; only another word's options make new rows.
    if (texts != m_rowTexts) {
        // A hidden widget takes no room in the layout, so the old rows make way at once although
        // they are deleted later.
        for (QWidget *row : std::as_const(m_rows)) {
            row->hide();
            row->deleteLater();
        }
        m_rows.clear();
        for (int i = 0; i < int(options.size()); ++i) {
            auto *row = new OptionRow(texts[i], stateOf(i));
            // The tap carries the option's index, which is its place in the word's options list
            // and its key in the tapped map.
            onTap(row, [this, i]() { tapOption(i); });
            holder->addWidget(row);
            m_rows << row;
        }
        m_rowTexts = texts;
    } else {
        // Equal texts mean as many options as rows, so stateOf() stays within the list. If another
        // word has the same texts, the rows are reused and get their states from its flags.
        for (int i = 0; i < m_rows.size(); ++i)
            static_cast<OptionRow *>(m_rows[i])->setState(stateOf(i));
    }
    const bool success = practice && practice->practiceShowSuccess.value();
    m_badge->setVisible(success);
    if (success)
        m_badge->raise();
    placeBadge();
}

void PracticeView::placeBadge()
{
    if (!m_badge || !m_options || !m_body)
        return;
    // No layout gives the badge a size, so it takes its own before its width and height are used
    // below.
    m_badge->adjustSize();
    if (m_landscape && m_phonetic) {
        // The phonetic row sits deeper in the widget tree, while the badge moves in the body's
        // coordinates, so its position is mapped to the body first.
        const QRect phonetic(m_phonetic->mapTo(m_body, QPoint(0, 0)), m_phonetic->size());
        // Keeps the badge inside the body: with a body 800 wide, a badge of 140 and a row ending
        // at 700, 700 + 24 = 724 is cut back to 660.
        const int x = std::min(phonetic.right() + px(SizeExtension::dw(24, 24)), m_body->width() - m_badge->width());
        m_badge->move(x, phonetic.center().y() - m_badge->height() / 2);
        return;
    }
    // The band starts at the top of the options box and is as high as its top margin. A badge of
    // 40 in a band of 48 sits 4 below the band's top; one higher than the band starts right at it.
    const int bandTop = m_options->mapTo(m_body, QPoint(0, 0)).y();
    const int band = m_options->layout()->contentsMargins().top();
    m_badge->move((m_body->width() - m_badge->width()) / 2, bandTop + std::max(0, band - m_badge->height()) / 2);
}

void PracticeView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeBadge();
}

QWidget *PracticeView::badge() const
{
    return m_badge;
}

WordLine *PracticeView::wordLine() const
{
    return m_word;
}

QStringList PracticeView::optionLines(int index) const
{
    // The cast holds because refresh() puts nothing but OptionRow objects into m_rows. An index
    // outside the rows gives an empty list.
    return index >= 0 && index < m_rows.size() ? static_cast<OptionRow *>(m_rows[index])->shownLines() : QStringList{};
}

void PracticeView::scheduleRefresh()
{
    // A right tap changes both watched states, the map and the success flag; the pending mark
    // turns the two notices into one refresh.
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this]() {
        // Cleared before the request, so a change that arrives during the refresh can queue
        // another one.
        m_refreshPending = false;
        m_gate->request();
    });
}

bool PracticeView::isBadgeShown() const
{
    // isHidden() tells whether the badge itself was hidden; isVisible() would also be false while
    // a parent is not shown.
    return m_badge && !m_badge->isHidden();
}

int PracticeView::optionState(int index) const
{
    return index >= 0 && index < m_rows.size() ? static_cast<OptionRow *>(m_rows[index])->state() : 0;
}

void PracticeView::tapOption(int index)
{
    // The word and its options are read anew at the tap, so the index is checked against the
    // present list and not against the rows on screen.
    const auto bean = currentWordBean();
    WordDetailPracticeController *practice = WordDetailPracticeController::to();
    if (!bean || !practice || !bean->optionsList || index < 0 || index >= int(bean->optionsList->size()))
        return;
    // The map is copied, extended and handed back whole, so earlier marks stay; tapping the same
    // option again leaves the map as it was.
    QMap<int, int> tapped = practice->practiceMapState.value();
    tapped.insert(index, 1);
    practice->refreshPracticeMapState(tapped);
    const bool right = bean->optionsList->at(index).rightFlg.value_or(false);
    if (!right) {
        TxVoiceUtils::instance().playAsset(WordVoiceType::other, kFailure);
        return;
    }
    practice->refreshPracticeShowSuccess(true);
    TxVoiceUtils::instance().playAsset(WordVoiceType::other, kDing);
    // The controller is looked up when the delay ends and not captured, because it may be gone by
    // then; in that case nothing is reported.
    core::KeyedDebounce::timerSource().singleShot(this, kDoneDelay, []() {
        if (WordDetailController *details = WordDetailController::to())
            details->refreshDetailBack({AllStudyCallBack{StepType::practice, std::nullopt}});
    });
}

} // namespace wordstudy
