/*
 * Shows a unit's sentences as a scrolling list and plays their recordings one after another. The
 * sections are flattened into m_sentences, and a sentence's index there identifies it everywhere;
 * rebuildItems maps it to a list item. Taps, the previous and next buttons, the automatic start
 * and the end of a recording all go through selectSentence, which updates the selection and has
 * prepareSentenceAudio load and play. Player reports flow back into m_rows, the context the rows
 * paint from. m_active says that playback is wanted, while m_playerPlaying is what the player
 * reports, and the two can differ while audio loads.
 */
#include "page/read/textbook_reading/textbook_reading_page/widgets/TextbookListenTab.h"

#include "common/audio/DefaultVoiceUtils.h"
#include "core/extension/SizeExtension.h"
#include "core/utils/Toast.h"
#include "page/read/textbook_reading/textbook_reading_page/TextbookListenLogic.h"
#include "page/read/textbook_reading/textbook_reading_page/TextbookSentenceWords.h"
#include "page/read/textbook_reading/textbook_reading_page/widgets/TextbookReadingSheets.h"
#include "page/read/textbook_reading/widget/TextbookSheetLayout.h"
#include "page/read/textbook_reading/widget/TextbookWidgets.h"
#include "core/widgets/ElidedLabel.h"
#include "widget/AssetPainter.h"
#include "widget/FlowLayout.h"
#include "widget/PositionedList.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace textbook {

namespace {

using core::SizeExtension;
using namespace std::chrono_literals;

// Layout margins and fixed sizes need whole pixels; painting code uses the unrounded value of d()
// instead.
int px(double value)
{
    return qRound(value);
}

double d(double value)
{
    return SizeExtension::dr(value, value);
}

const QColor kSelectedRow(0x1B, 0x88, 0xEE, 0x1F); // light translucent blue
const QColor kChipBorder(0x1B, 0x88, 0xEE);
const QColor kEnglish(0x19, 0x1D, 0x31);
const QColor kChinese(0x88, 0x8C, 0x94);
const QColor kRule(0xDD, 0xE1, 0xE6);
const QColor kGreyText(0x99, 0x99, 0x99);
// Pressing play this close to the end starts the sentence over, as resuming would give only a last
// scrap of sound.
constexpr auto kRestartWindow = 100ms;
constexpr int kFollowScrollMs = 300;

QFont englishFont(double textScale)
{
    return core::widgetFont(SizeExtension::fs(16) * textScale, QFont::Medium, true);
}

// A landscape window uses a smaller base size for the Chinese line, so turning the window changes
// row heights even when textScale stays the same.
QFont chineseFont(double textScale)
{
    return core::widgetFont(SizeExtension::fs(SizeExtension::isLandscapeWindow() ? 13 : 16) * textScale);
}

// A section's title between two rules; a title longer than the row is cut with "…" and the
// rules give way.
class HeaderRow : public QWidget {
public:
    explicit HeaderRow(QString title) : m_title(std::move(title))
    {
        setObjectName(QStringLiteral("listenHeaderRow"));
        setFixedHeight(px(d(40)));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(px(d(16)), 0, px(d(16)), 0);
        m_label = new core::ElidedLabel(m_title, core::widgetFont(d(15), QFont::DemiBold, true), kEnglish, this);
        m_label->setObjectName(QStringLiteral("listenHeaderTitle"));
        m_label->setAlignment(Qt::AlignCenter);
        row->addWidget(m_label);
    }
    QString title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The label fills the row, so the room for the rules has to come from the width of the
        // text, not from the label's geometry.
        const int textWidth = m_label->fontMetrics().horizontalAdvance(m_label->text());
        const double mid = height() / 2.0;
        const double gap = d(10);
        const double left = m_label->geometry().center().x() + 0.5 - textWidth / 2.0;
        painter.setPen(QPen(kRule, 1));
        // With a row 400 wide, a centred text 100 wide, margins of 16 and a gap of 10, the rules
        // run from about 16 to 140 and from 260 to 384. When the left one would have no length,
        // neither is drawn.
        if (left - gap > d(16)) {
            painter.drawLine(QPointF(d(16), mid), QPointF(left - gap, mid));
            painter.drawLine(QPointF(left + textWidth + gap, mid), QPointF(width() - d(16), mid));
        }
    }

private:
    QString m_title;
    core::ElidedLabel *m_label;
};

// The round play/pause button: a blue disc with a white triangle, or two bars while playing.
class PlayPauseButton : public TabIcon {
public:
    // The base gets no asset and no glyph text because paintEvent draws the whole button.
    explicit PlayPauseButton(double size) : TabIcon(QString(), QString(), size) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kChipBorder);
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        painter.setBrush(Qt::white);
        const double s = width();
        // A dynamic property set by refreshControls, which must also call update(), since the
        // picture is chosen only when painting. Until it is first set it reads as false and the
        // triangle shows.
        if (property("playing").toBool()) {
            painter.drawRoundedRect(QRectF(s * 0.35, s * 0.3, s * 0.1, s * 0.4), 1, 1);
            painter.drawRoundedRect(QRectF(s * 0.55, s * 0.3, s * 0.1, s * 0.4), 1, 1);
        } else {
            const QPointF triangle[3] = {QPointF(s * 0.4, s * 0.28), QPointF(s * 0.4, s * 0.72), QPointF(s * 0.74, s * 0.5)};
            painter.drawPolygon(triangle, 3);
        }
    }
};

} // namespace

// One sentence: its word chips (or plain English) and the Chinese line, painted from the
// tab's shared row context, so a position report repaints only the selected row.
class ListenSentenceRow : public QWidget {
public:
    // The chips are cut once per row. That holds because the tab keeps the same sentences for its
    // whole life; the sentence index must be valid in m_sentences.
    ListenSentenceRow(TextbookListenTab *tab, int sentence)
        : m_tab(tab), m_sentence(sentence), m_words(renderedWords(tab->m_sentences[std::size_t(sentence)]))
    {
        setObjectName(QStringLiteral("listenSentenceRow"));
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // The height depends on how the chips wrap, so a layout has to ask for it by width.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        setCursor(Qt::PointingHandCursor);
    }

    bool hasHeightForWidth() const override { return true; }
    // Measured once per width and scale: the list asks every built row at each layout pass. Whatever else
    // changes a row's height (text size, the Chinese line) builds the row anew.
    int heightForWidth(int width) const override { return measured(width).height; }
    QSize sizeHint() const override { return QSize(d(300), heightForWidth(px(d(300)))); }
    const std::vector<TextbookRenderedWord> &words() const { return m_words; }
    // The context keeps milliseconds while activeWordIndex takes microseconds, hence the cast.
    // Gives -1 unless this row is selected and the player reports that it is playing.
    int activeWord() const
    {
        const auto &ctx = m_tab->m_rows;
        return activeWordIndex(m_tab->m_sentences[std::size_t(m_sentence)], ctx.selected == m_sentence, ctx.playing,
                               std::chrono::duration_cast<std::chrono::microseconds>(ctx.position), m_words);
    }

protected:
    // Rectangles in row coordinates. chips has one entry per word of m_words in the same order;
    // plain is filled only when there are no words, and chinese stays empty when that line is
    // hidden or has no text.
    struct Layout {
        std::vector<QRectF> chips;
        QRectF plain;
        QRectF chinese;
        int height = 0;
    };

    const Layout &measured(int width) const
    {
        // Sizes are in design units: the same width in a turned window measures anew.
        const auto &ctx = m_tab->m_rows;
        // The two font sizes catch a new text scale and the landscape change of the Chinese font,
        // and d(1) catches a change of the design unit. The Chinese toggle is not part of this
        // key, so it relies on the rows being rebuilt.
        const QList<double> unit{d(1), double(englishFont(ctx.textScale).pixelSize()), double(chineseFont(ctx.textScale).pixelSize())};
        if (width != m_measuredWidth || unit != m_measuredUnit) {
            m_measuredWidth = width;
            m_measuredUnit = unit;
            m_measured = layoutFor(width);
        }
        return m_measured;
    }

    // Walks down the row with y: wrapped chips or a block of plain English, then the Chinese line
    // if it is on. paintEvent draws from the same rectangles, so a change here moves the drawing
    // and the reported height together.
    Layout layoutFor(int width) const
    {
        const auto &ctx = m_tab->m_rows;
        const auto &sentence = m_tab->m_sentences[std::size_t(m_sentence)];
        Layout out;
        const double padX = d(12);
        const double padY = d(8);
        // The floor keeps the wrapping width positive while a row is still very narrow.
        const double inner = std::max(10.0, width - 2 * padX);
        const QFontMetricsF metrics(englishFont(ctx.textScale));
        const double chipPadX = d(3);
        const double chipPadY = d(1);
        const double gap = d(4);
        double y = padY;
        if (!m_words.empty()) {
            const double lineHeight = metrics.height() + 2 * chipPadY;
            double x = 0;
            for (const auto &word : m_words) {
                // A word wider than the row gets a chip of the full inner width instead of running
                // past the edge.
                const double w = std::min(inner, metrics.horizontalAdvance(word.text) + 2 * chipPadX);
                // With an inner width of 100 and a gap of 4, chips of 40 and 50 share a line,
                // ending at 94, and a third of 30 would start at 98 and so wraps. The x > 0 test
                // keeps a full-width chip from leaving an empty line above itself.
                if (x > 0 && x + w > inner) {
                    x = 0;
                    y += lineHeight + gap;
                }
                out.chips.push_back(QRectF(padX + x, y, w, lineHeight));
                x += w + gap;
            }
            y += lineHeight;
        } else {
            // The huge height leaves the text free to wrap to as many lines as it needs; only the
            // width limits it.
            const QRectF box = metrics.boundingRect(QRectF(0, 0, inner, 1e6), Qt::TextWordWrap,
                                                    sentence.displayEnglish());
            // At least one line is reserved, so a sentence without English text still has a row
            // that can be seen and tapped.
            out.plain = QRectF(padX, y, inner, std::max(box.height(), metrics.height()));
            y += out.plain.height();
        }
        const QString chinese = sentence.displayChinese();
        if (ctx.chinese && !chinese.isEmpty()) {
            const QFontMetricsF cm(chineseFont(ctx.textScale));
            y += d(4);
            const QRectF box = cm.boundingRect(QRectF(0, 0, inner, 1e6), Qt::TextWordWrap, chinese);
            out.chinese = QRectF(padX, y, inner, box.height());
            y += box.height();
        }
        // Rounded up, as rounding down could cut off the bottom of the last line.
        out.height = int(std::ceil(y + padY));
        return out;
    }

    void paintEvent(QPaintEvent *) override
    {
        // Counts paints per sentence for rowPaintCount, which shows whether a position report
        // repaints more rows than it has to.
        ++m_tab->m_paints[std::size_t(m_sentence)];
        const auto &ctx = m_tab->m_rows;
        const auto &sentence = m_tab->m_sentences[std::size_t(m_sentence)];
        const bool selected = ctx.selected == m_sentence;
        const Layout &layout = measured(width());
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(d(4), d(2), -d(4), -d(2));
        // The selection background gives way while grammar colours are on, so it does not mix with
        // the colours of the chips.
        if (selected && !ctx.syntax)
            core::fillRoundedRect(painter, box, kSelectedRow, d(8));
        const QFont font = englishFont(ctx.textScale);
        painter.setFont(font);
        if (!m_words.empty()) {
            // Only the selected row asks for the spoken word.
            const int active = selected ? activeWord() : -1;
            for (std::size_t i = 0; i < m_words.size(); ++i) {
                const QRectF chip = layout.chips[i];
                if (ctx.syntax && m_words[i].color)
                    core::fillRoundedRect(painter, chip, *m_words[i].color, d(4));
                // Every chip keeps a border of the same width, so the highlight never moves text.
                painter.setBrush(Qt::NoBrush);
                // With no spoken word active is -1, which equals no index, so every border stays
                // transparent.
                painter.setPen(QPen(int(i) == active ? kChipBorder : QColor(Qt::transparent), d(1.5)));
                painter.drawRoundedRect(chip.adjusted(0.5, 0.5, -0.5, -0.5), d(4), d(4));
                painter.setPen(kEnglish);
                painter.drawText(chip, Qt::AlignCenter, m_words[i].text);
            }
        } else {
            painter.setPen(kEnglish);
            painter.drawText(layout.plain, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, sentence.displayEnglish());
        }
        if (!layout.chinese.isEmpty()) {
            painter.setFont(chineseFont(ctx.textScale));
            painter.setPen(kChinese);
            painter.drawText(layout.chinese, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, sentence.displayChinese());
        }
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Acts on release and only inside the row, so a press that is dragged off the row selects
        // nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_tab->selectSentence(m_sentence);
    }

private:
    TextbookListenTab *m_tab;
    int m_sentence;
    std::vector<TextbookRenderedWord> m_words;
    mutable int m_measuredWidth = -1;
    mutable QList<double> m_measuredUnit;
    mutable Layout m_measured;
};

TextbookListenTab::TextbookListenTab(TextbookListenConfig config, QWidget *parent)
    : TextbookTab(parent), m_config(std::move(config)), m_playMode(m_config.playMode), m_speed(m_config.speed)
{
    setObjectName(QStringLiteral("textbookListenTab"));
    // Joins the sections in order: with sections of 2 and 3 sentences, the second section's first
    // sentence has index 2.
    for (const auto &section : m_config.sections)
        m_sentences.insert(m_sentences.end(), section.sentences.begin(), section.sentences.end());
    m_paints.assign(m_sentences.size(), 0);
    m_rows.textScale = m_config.textScale;

    m_player = new media::DefaultVoiceUtils(this);
    // The position is stored twice: m_position serves togglePlayback's check for the end,
    // m_rows.position tells the selected row which word to box. The scroll request runs with every
    // report, so the list returns to a sentence that has left the view unless the learner has
    // moved it.
    m_player->positionStream().listen(this, [this](const std::chrono::milliseconds &position) {
        m_position = position;
        m_rows.position = position;
        repaintSentence(m_selected);
        if (m_active)
            ensureSentenceVisible(m_selected);
    });
    m_player->durationStream().listen(this, [this](const std::chrono::milliseconds &duration) { m_duration = duration; });
    // m_rows.playing follows the player and not m_active, so no word is boxed while the audio is
    // still loading.
    m_player->playerStateStream().listen(this, [this](const media::MediaPlayerState &state) {
        m_playerPlaying = state == media::MediaPlayerState::playing;
        m_rows.playing = m_playerPlaying;
        repaintSentence(m_selected);
        if (m_playerPlaying)
            ensureSentenceVisible(m_selected);
    });
    // Only the end event matters here; handlePlaybackCompleted decides what comes next.
    m_player->playerEventStream().listen(this, [this](const QVariantMap &event) {
        if (media::player_event::codeOf(event) == media::player_event::kEnded)
            handlePlaybackCompleted();
    });
    buildUi();
}

TextbookListenTab::~TextbookListenTab()
{
    if (m_player)
        m_player->disposeAllSources();
}

// Builds the column from top to bottom: header, list or empty text, legend, player bar. The
// constructor calls it after m_player and the row context are set up.
void TextbookListenTab::buildUi()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, px(d(6)), 0, 0);
    column->setSpacing(0);

    // Header: title, "语", the Chinese toggle and the unit drawer.
    auto *header = new QWidget;
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(px(d(14)), px(d(4)), px(d(14)), px(d(4)));
    headerRow->setSpacing(px(d(12)));
    // A long unit name ends with "…" rather than stopping mid-character.
    m_title = new core::ElidedLabel;
    m_title->setObjectName(QStringLiteral("listenTitle"));
    m_title->setFont(core::widgetFont(d(16), QFont::Bold));
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(kEnglish.name()));
    headerRow->addWidget(m_title, 1);
    auto *syntax = new TabIcon(QString(), QStringLiteral("语"), d(24));
    syntax->setObjectName(QStringLiteral("syntaxButton"));
    connect(syntax, &TabIcon::clicked, this, [this]() { toggleSyntax(); });
    m_syntaxButton = syntax;
    headerRow->addWidget(syntax);
    m_chineseToggle = new TabIcon(QStringLiteral("assets/svg/read/cover_normal.svg"), QStringLiteral("中"), d(24));
    m_chineseToggle->setObjectName(QStringLiteral("chineseToggle"));
    connect(m_chineseToggle, &TabIcon::clicked, this, [this]() { toggleChinese(); });
    headerRow->addWidget(m_chineseToggle);
    auto *menu = new TabIcon(QStringLiteral("assets/svg/book/menu.svg"), QStringLiteral("☰"), d(24));
    menu->setObjectName(QStringLiteral("unitDrawerButton"));
    connect(menu, &TabIcon::clicked, this, [this]() {
        if (m_config.onOpenUnitDrawer)
            m_config.onOpenUnitDrawer();
    });
    headerRow->addWidget(menu);
    column->addWidget(header);

    // Body: the list, or the empty text.
    m_list = new core::PositionedList;
    m_list->setObjectName(QStringLiteral("listenList"));
    m_list->setProperty("layoutScrolls", true);
    fillScrollBackground(m_list, m_list->widget(), Qt::white);
    // The filters on the viewport and on the scroll bar let eventFilter tell the learner's own
    // scrolling from the tab's.
    m_list->viewport()->installEventFilter(this);
    m_list->verticalScrollBar()->installEventFilter(this);
    column->addWidget(m_list, 1);
    auto *empty = new QLabel(kNoTextContent);
    empty->setAlignment(Qt::AlignCenter);
    empty->setFont(core::widgetFont(d(14)));
    empty->setStyleSheet(QStringLiteral("color: %1;").arg(kGreyText.name()));
    m_empty = empty;
    // The list and the empty text have the same stretch in the column; rebuildItems shows just one
    // of them, which then takes the free space.
    column->addWidget(m_empty, 1);

    // The colour legend.
    m_legend = new QWidget;
    m_legend->setObjectName(QStringLiteral("syntaxLegend"));
    column->addWidget(m_legend);

    // Player bar.
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("listenPlayerBar"));
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(px(d(16)), px(d(6)), px(d(16)), px(d(8)));
    barRow->setSpacing(0);
    // Puts a small caption under an icon. The box has no parent here; adding it to barRow hands it
    // to the bar.
    auto labelled = [](TabIcon *icon, QLabel *text) {
        auto *box = new QWidget;
        auto *v = new QVBoxLayout(box);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(px(d(2)));
        v->addWidget(icon, 0, Qt::AlignHCenter);
        text->setFont(core::widgetFont(d(11)));
        text->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(0x66, 0x66, 0x66).name()));
        text->setAlignment(Qt::AlignHCenter);
        v->addWidget(text, 0, Qt::AlignHCenter);
        return box;
    };
    m_modeIcon = new TabIcon(QString(), QStringLiteral("⟳"), d(24));
    m_modeIcon->setObjectName(QStringLiteral("playModeButton"));
    connect(m_modeIcon, &TabIcon::clicked, this, [this]() { openPlayModeSheet(); });
    m_modeLabel = new QLabel;
    barRow->addWidget(labelled(m_modeIcon, m_modeLabel));
    barRow->addStretch(1);
    m_previous = new TabIcon(QStringLiteral("assets/svg/book/media/previousIcon.svg"), QStringLiteral("⏮"), d(28));
    m_previous->setObjectName(QStringLiteral("previousButton"));
    connect(m_previous, &TabIcon::clicked, this, [this]() { previous(); });
    barRow->addWidget(m_previous);
    barRow->addStretch(1);
    auto *play = new PlayPauseButton(d(44));
    play->setObjectName(QStringLiteral("playPauseButton"));
    connect(play, &TabIcon::clicked, this, [this]() { togglePlayback(); });
    m_playButton = play;
    barRow->addWidget(play);
    barRow->addStretch(1);
    m_next = new TabIcon(QStringLiteral("assets/svg/book/media/nextIcon.svg"), QStringLiteral("⏭"), d(28));
    m_next->setObjectName(QStringLiteral("nextButton"));
    connect(m_next, &TabIcon::clicked, this, [this]() { next(); });
    barRow->addWidget(m_next);
    barRow->addStretch(1);
    m_speedIcon = new TabIcon(QString(), QStringLiteral("1x"), d(24));
    m_speedIcon->setObjectName(QStringLiteral("speedButton"));
    connect(m_speedIcon, &TabIcon::clicked, this, [this]() { openSpeedSheet(); });
    barRow->addWidget(labelled(m_speedIcon, new QLabel(QStringLiteral("播放速度"))));
    column->addWidget(bar);

    // These calls use the widgets made above, so they have to stay at the end of this method.
    rebuildItems();
    refreshHeader();
    refreshControls();
    refreshLegend();
}

// Sections of 2 and 1 sentences give the items header, 0, 1, header, 2 and m_sentenceItem {1, 2,
// 4}. In each item one of the two fields is -1, which is how buildRow tells a header from a
// sentence.
void TextbookListenTab::rebuildItems()
{
    m_items.clear();
    m_sentenceItem.assign(m_sentences.size(), -1);
    int sentence = 0;
    for (int s = 0; s < int(m_config.sections.size()); ++s) {
        m_items.push_back({s, -1});
        for (std::size_t k = 0; k < m_config.sections[std::size_t(s)].sentences.size(); ++k) {
            m_sentenceItem[std::size_t(sentence)] = int(m_items.size());
            m_items.push_back({-1, sentence++});
        }
    }
    m_list->setItems(int(m_items.size()), [this](int item) { return buildRow(item); }, px(d(64)));
    // Counts sentences, not items: a unit whose sections are all empty still has header items but
    // shows the empty text.
    const bool empty = m_sentences.empty();
    m_list->setVisible(!empty);
    m_empty->setVisible(empty);
}

QWidget *TextbookListenTab::buildRow(int item)
{
    const Item &entry = m_items[std::size_t(item)];
    if (entry.section >= 0) {
        const auto &section = m_config.sections[std::size_t(entry.section)];
        // Trimming removes the two joining spaces when the label is empty, so the title stays
        // centred.
        return new HeaderRow((section.label + QStringLiteral("  ") + section.title).trimmed());
    }
    return new ListenSentenceRow(this, entry.sentence);
}

int TextbookListenTab::itemIndexForSentence(int sentence) const
{
    // An index out of range gives -1, so callers may pass a selection that does not exist without
    // checking it first.
    if (sentence < 0 || sentence >= int(m_sentenceItem.size()))
        return -1;
    return m_sentenceItem[std::size_t(sentence)];
}

int TextbookListenTab::rowPaintCount(int sentence) const
{
    return sentence >= 0 && sentence < int(m_paints.size()) ? m_paints[std::size_t(sentence)] : 0;
}

// Mode and speed are taken over only when the config's own value changes. If the learner picked
// 1.5 in the sheet while the config still says 1.0, another config with 1.0 leaves 1.5 in place.
void TextbookListenTab::setConfig(TextbookListenConfig config)
{
    // The differences must be worked out before m_config is overwritten below.
    const bool modeChanged = config.playMode != m_config.playMode;
    const bool speedChanged = config.speed != m_config.speed;
    const bool scaleChanged = config.textScale != m_config.textScale;
    const bool titleChanged = config.title != m_config.title;
    // The sections stay those the instance was made with: a new unit gets a new instance.
    config.sections = std::move(m_config.sections);
    m_config = std::move(config);
    if (modeChanged)
        m_playMode = m_config.playMode;
    if (speedChanged) {
        m_speed = m_config.speed;
        // A released player is left alone; m_speed is kept and goes along with the next load.
        if (!m_player->isReleased())
            m_player->setSpeed(m_speed);
    }
    if (scaleChanged) {
        m_rows.textScale = m_config.textScale;
        // Text size changes the height of the rows, so a repaint would not be enough.
        m_list->rebuildAll();
    }
    if (titleChanged)
        refreshHeader();
    refreshControls();
}

// Only the first show can start playback, so coming back to the tab does not begin the unit again.
// isActiveTab is read at that moment; a later change of it through setConfig starts nothing.
void TextbookListenTab::showEvent(QShowEvent *event)
{
    TextbookTab::showEvent(event);
    if (m_firstShown)
        return;
    m_firstShown = true;
    // After the first frame, an instance made for the current tab starts the unit by itself.
    if (m_config.isActiveTab)
        QTimer::singleShot(0, this, [this]() { playFirstSentence(); });
}

// Only watches: the events go on to the base class and scrolling works as usual. The follow
// animation moves the bar by setValue, which makes no wheel or mouse events, so it is not mistaken
// for the learner.
bool TextbookListenTab::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Wheel:
        noteUserDrag();
        break;
    case QEvent::MouseMove:
        if (static_cast<QMouseEvent *>(event)->buttons() & Qt::LeftButton)
            noteUserDrag();
        break;
    case QEvent::MouseButtonPress:
        // On the scroll bar a press alone counts. On the viewport it may be the start of a tap, so
        // there only a move with the left button held counts.
        if (watched == m_list->verticalScrollBar())
            noteUserDrag();
        break;
    default:
        break;
    }
    return TextbookTab::eventFilter(watched, event);
}

// While m_dragged is set, runFollowScroll leaves the list where the learner put it. Selecting a
// sentence, or starting or stopping playback, clears it.
void TextbookListenTab::noteUserDrag()
{
    if (m_active)
        m_dragged = true;
}

// An empty result stands for no audio, whether the index is out of range or the address is absent
// or blank.
QString TextbookListenTab::audioUrl(int sentence) const
{
    if (sentence < 0 || sentence >= int(m_sentences.size()))
        return {};
    return m_sentences[std::size_t(sentence)].voiceUsUrl.value_or(QString()).trimmed();
}

// One flag per sentence in index order, the form the functions that choose the next sentence work
// on.
std::vector<bool> TextbookListenTab::playable() const
{
    std::vector<bool> out;
    out.reserve(m_sentences.size());
    for (int i = 0; i < int(m_sentences.size()); ++i)
        out.push_back(!audioUrl(i).isEmpty());
    return out;
}

int TextbookListenTab::pick(int bound)
{
    // m_randomIndex, when set, replaces the random generator, which makes the choice predictable.
    // Either way the bound must be positive and the result is meant to lie from 0 to bound - 1.
    return m_randomIndex ? m_randomIndex(bound) : int(QRandomGenerator::global()->bounded(bound));
}

void TextbookListenTab::repaintSentence(int sentence)
{
    const int item = itemIndexForSentence(sentence);
    if (item < 0)
        return;
    // A sentence scrolled far away may have no row widget at the moment; it needs no repaint, as
    // it will paint from m_rows once it is built.
    if (QWidget *row = m_list->itemWidget(item))
        row->update();
}

void TextbookListenTab::refreshHeader()
{
    m_title->setFullText(m_config.title);
    // The syntax button depends on the selected sentence, so this has to run after each change of
    // m_selected as well as of m_syntax and m_chinese.
    const bool hasGrammar = m_selected >= 0 && m_selected < int(m_sentences.size())
                            && !m_sentences[std::size_t(m_selected)].grammarList.empty();
    m_syntaxButton->setVisible(hasGrammar);
    static_cast<TabIcon *>(m_syntaxButton)
        ->setGlyphColor(m_syntax ? colors::kAccent : QColor(0x66, 0x66, 0x66));
    m_chineseToggle->setAsset(m_chinese ? QStringLiteral("assets/svg/read/cover_normal.svg")
                                        : QStringLiteral("assets/svg/read/cover_set.svg"),
                              m_chinese ? QStringLiteral("中") : QStringLiteral("英"));
}

void TextbookListenTab::refreshControls()
{
    const QString key = media::playModeKey(m_playMode);
    m_modeIcon->setAsset(QStringLiteral("assets/svg/book/read/unselect") + key + QStringLiteral(".svg"),
                         QStringLiteral("⟳"));
    m_modeLabel->setText(media::playModeLabel(m_playMode));
    const bool hasSentences = !m_sentences.empty();
    m_previous->setEnabled(hasSentences);
    m_next->setEnabled(hasSentences);
    auto *play = static_cast<TabIcon *>(m_playButton);
    // The button follows m_active, not the player's report, so it changes at once on a tap even
    // while the audio is loading.
    play->setProperty("playing", m_active);
    play->update();
    // The speed in tenths names the icon: 1.5 gives "15SelectSpeed.svg". The rate label is passed
    // along as the text for the same button.
    m_speedIcon->setAsset(QStringLiteral("assets/svg/book/media/") + QString::number(int(m_speed * 10))
                              + QStringLiteral("SelectSpeed.svg"),
                          rateLabel(m_speed));
}

void TextbookListenTab::refreshLegend()
{
    // The old layout has to go first, because a widget that still has a layout does not accept a
    // new one. The old boxes are children of m_legend, not of the layout, so they are deleted
    // separately.
    delete m_legend->layout();
    qDeleteAll(m_legend->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    // With syntax off the list is empty, so the legend is cleared and hidden by the same path as
    // in a unit without coloured tags.
    const auto entries = m_syntax ? syntaxLegend(m_sentences) : std::vector<LegendEntry>();
    m_legend->setVisible(!entries.empty());
    if (entries.empty())
        return;
    auto *outer = new QVBoxLayout(m_legend);
    outer->setContentsMargins(px(d(12)), px(d(4)), px(d(12)), px(d(4)));
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("legendBox"));
    box->setAttribute(Qt::WA_StyledBackground, true);
    box->setStyleSheet(QStringLiteral("#legendBox { background: rgba(255,255,255,242); border-radius: %1px; }")
                           .arg(px(d(8))));
    auto *flow = new core::FlowLayout(px(d(10)), px(d(4)), box);
    flow->setContentsMargins(px(d(10)), px(d(6)), px(d(10)), px(d(6)));
    auto *caption = new QLabel(QStringLiteral("色彩释义："));
    caption->setFont(core::widgetFont(d(12), QFont::Medium));
    flow->addWidget(caption);
    for (const auto &entry : entries) {
        auto *item = new QWidget;
        auto *row = new QHBoxLayout(item);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(px(d(4)));
        auto *swatch = new QWidget;
        swatch->setFixedSize(px(d(10)), px(d(10)));
        // HexArgb writes the alpha too, so a translucent grammar colour is not turned into an
        // opaque one in the text.
        swatch->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(entry.color.name(QColor::HexArgb)));
        row->addWidget(swatch);
        auto *text = new QLabel(entry.tag);
        text->setFont(core::widgetFont(d(12)));
        row->addWidget(text);
        flow->addWidget(item);
    }
    outer->addWidget(box);
}

// A real change starts with following switched on again and updates the button. Setting true when
// it is already true leaves m_dragged alone, so selectSentence clears that flag itself.
void TextbookListenTab::setPlaybackActive(bool value)
{
    if (value != m_active) {
        m_active = value;
        m_dragged = false;
        refreshControls();
    } else if (!value) {
        m_dragged = false;
    }
}

void TextbookListenTab::stopPlayback()
{
    // The flag falls before the player is told to stop, so an end event raised by stopping is
    // ignored by handlePlaybackCompleted.
    setPlaybackActive(false);
    m_player->stopPlay();
}

// Selects a sentence and plays it. An index out of range changes nothing. restart matters when the
// sentence's audio is already loaded: true plays it from the beginning, false goes on from where
// it stands.
void TextbookListenTab::selectSentence(int index, bool restart)
{
    if (index < 0 || index >= int(m_sentences.size()))
        return;
    // Kept so that the row losing the selection is repainted too; otherwise its background and
    // word box would stay on screen.
    const int previousSelected = m_selected;
    const bool syntaxWasOn = m_syntax;
    m_selected = index;
    m_rows.selected = index;
    m_syntax = false;
    m_rows.syntax = false;
    m_dragged = false;
    repaintSentence(previousSelected);
    repaintSentence(index);
    refreshHeader();
    // Grammar colours may be on rows other than the two repainted above, so the whole viewport is
    // updated and the legend cleared.
    if (syntaxWasOn) {
        m_list->viewport()->update();
        refreshLegend();
    }
    // A sentence without audio still becomes the selected one, but whatever was playing stops, so
    // the sound does not belong to another row.
    if (audioUrl(index).isEmpty()) {
        stopPlayback();
        core::showToast(kNoAudioText);
        return;
    }
    setPlaybackActive(true);
    ensureSentenceVisible(index);
    // Asks again once playback has been started: the first request does nothing if an earlier
    // follow scroll was still running.
    prepareSentenceAudio(index, restart).then(this, [this, index]() { ensureSentenceVisible(index); });
}

// Readies the player, then loads the audio, rewinds it or leaves it as it is, and plays last. The
// returned future lets togglePlayback react when one of these steps fails.
core::Future<void> TextbookListenTab::prepareSentenceAudio(int sentence, bool restart)
{
    const QString url = audioUrl(sentence);
    if (url.isEmpty())
        return core::Future<void>::resolved();
    return m_player->ensureInitialized().then(this, [this, url, restart]() -> core::Future<void> {
        core::Future<void> loaded = core::Future<void>::resolved();
        // Audio already loaded is not fetched again, so a paused sentence resumes at its position
        // and a repeated one only seeks to 0.
        if (m_loadedUrl != url) {
            // Recorded before the load ends, so a second tap on the same sentence meanwhile does
            // not start a second load.
            m_loadedUrl = url;
            // A speed chosen while the sentence was still loading must not be undone by the
            // rate the load started with.
            loaded = m_player->playNetUrl(url, m_speed).then(this, [this, startSpeed = m_speed]() {
                return m_speed != startSpeed ? m_player->setSpeed(m_speed) : core::Future<void>::resolved();
            });
        } else if (restart) {
            loaded = m_player->toSeek(std::chrono::milliseconds(0));
        }
        // Chained behind the load or the seek, so playing starts neither with the previous
        // sentence nor at the old position.
        return loaded.then(this, [this]() { return m_player->play(); });
    });
}

void TextbookListenTab::togglePlayback()
{
    if (m_sentences.empty())
        return;
    if (m_active) {
        // Pauses instead of stopping, which leaves the loaded audio and its position ready for the
        // next press.
        setPlaybackActive(false);
        m_player->pause();
        return;
    }
    // Playing leaves the grammar view, just as selectSentence does; the rows, the header and the
    // legend each show m_syntax and all need refreshing.
    if (m_syntax) {
        m_syntax = false;
        m_rows.syntax = false;
        m_list->viewport()->update();
        refreshHeader();
        refreshLegend();
    }
    if (audioUrl(m_selected).isEmpty()) {
        core::showToast(kNoAudioText);
        return;
    }
    // With a duration of 5000 ms, pressing play at 4900 or later starts over, while at 4899 it
    // resumes. An unknown duration of 0 never counts as the end.
    const bool restart = m_duration > 0ms && m_position >= m_duration - kRestartWindow;
    setPlaybackActive(true);
    const int index = m_selected;
    ensureSentenceVisible(index);
    prepareSentenceAudio(index, restart)
        .onFailed(this, [this](const core::Failure &) { setPlaybackActive(false); })
        .then(this, [this, index]() { ensureSentenceVisible(index); });
}

void TextbookListenTab::previous()
{
    if (m_sentences.empty())
        return;
    // The clamp makes this replay sentence 0 when already there. Sentences without audio are not
    // skipped: they get selected and the notice is shown.
    selectSentence(std::clamp(m_selected - 1, 0, int(m_sentences.size()) - 1));
}

void TextbookListenTab::next()
{
    if (m_sentences.empty())
        return;
    // On the last sentence this selects the same one again; moving on to another unit happens only
    // from handlePlaybackCompleted.
    selectSentence(std::clamp(m_selected + 1, 0, int(m_sentences.size()) - 1));
}

// Does nothing unless the selected sentence has grammar entries, the same condition refreshHeader
// uses to show the button.
void TextbookListenTab::toggleSyntax()
{
    if (m_selected < 0 || m_selected >= int(m_sentences.size()) || m_sentences[std::size_t(m_selected)].grammarList.empty())
        return;
    core::Future<void> paused = core::Future<void>::resolved();
    if (m_active) {
        setPlaybackActive(false);
        paused = m_player->pause();
    }
    // The view flips only after the pause has gone through; when nothing was playing, the future
    // is already resolved.
    paused.then(this, [this]() {
        m_syntax = !m_syntax;
        m_rows.syntax = m_syntax;
        m_list->viewport()->update();
        // Grammar colours concern every sentence, so each row that currently has a widget is
        // repainted, not only the selected one.
        for (int i = 0; i < m_list->itemCount(); ++i)
            if (QWidget *row = m_list->itemWidget(i))
                row->update();
        refreshHeader();
        refreshLegend();
    });
}

void TextbookListenTab::toggleChinese()
{
    m_chinese = !m_chinese;
    // Has to be set before rebuildAll, because the new rows take their height from m_rows.
    m_rows.chinese = m_chinese;
    refreshHeader();
    // The rows change height: they are built again.
    m_list->rebuildAll();
}

void TextbookListenTab::openPlayModeSheet()
{
    // The sheet's callback may come after the tab is gone, and the guarded pointer then reads as
    // null.
    QPointer<TextbookListenTab> self(this);
    TextbookReadingSheets::showPlayMode(this, m_playMode, [self](media::PlayMode mode) {
        if (!self)
            return;
        if (self->m_config.onPlayModeChanged)
            self->m_config.onPlayModeChanged(mode);
        // Checked a second time because onPlayModeChanged runs outside code that may destroy this
        // tab.
        if (self) {
            self->m_playMode = mode;
            self->refreshControls();
        }
    });
}

void TextbookListenTab::openSpeedSheet()
{
    QPointer<TextbookListenTab> self(this);
    TextbookReadingSheets::showSpeed(
        this,
        [self](double rate) {
            if (!self)
                return;
            if (self->m_config.onSpeedChanged)
                self->m_config.onSpeedChanged(rate);
            // As with the play mode, the callback just run may have destroyed the tab.
            if (!self)
                return;
            self->m_speed = rate;
            self->refreshControls();
            // Applies the rate to the sentence being played. If a load is still under way,
            // prepareSentenceAudio compares the speeds afterwards and sets the new one again.
            if (!self->m_player->isReleased())
                self->m_player->setSpeed(rate);
        },
        m_speed);
}

core::Future<void> TextbookListenTab::pausePlayback()
{
    // playFirstSentence looks at this flag after its wait, so an automatic start that is still
    // preparing the player does not break into sound after the pause.
    m_autoStartAllowed = false;
    setPlaybackActive(false);
    return m_player->pause();
}

// Starts the unit from its first playable sentence. It does nothing when playback is already
// wanted, when such a start is under way or when there are no sentences.
core::Future<void> TextbookListenTab::playFirstSentence()
{
    if (m_active || m_firstStartRunning || m_sentences.empty())
        return core::Future<void>::resolved();
    m_firstStartRunning = true;
    return m_player->ensureInitialized()
        .then(this,
              [this]() {
                  // Checked again because preparing the player takes time: the learner may have
                  // tapped a sentence meanwhile, or the tab may have been paused.
                  if (!m_autoStartAllowed || m_active)
                      return;
                  const auto first = nextPlayableIndex(playable(), -1, false);
                  // If no sentence has audio, nothing is selected and no notice appears, unlike
                  // after a tap on a silent sentence.
                  if (first)
                      selectSentence(*first, true);
              })
        .finally(this, [this]() { m_firstStartRunning = false; });
}

// Decides what follows a finished sentence: play the sentence completionStep names, stop, or offer
// the unit's end to the page through onUnitPlaybackCompleted. An end event that arrives after a
// pause or stop is ignored because m_active is false.
void TextbookListenTab::handlePlaybackCompleted()
{
    if (!m_active || m_sentences.empty() || m_completing)
        return;
    // Stays set until the page has answered, so a second end event cannot hand the unit over
    // twice.
    m_completing = true;
    const auto step = completionStep(m_playMode, playable(), m_selected);
    switch (step.kind) {
    case CompletionStep::Kind::restart:
        // true makes a sentence that repeats seek back to 0; without it the player would be told
        // to play on from the end.
        selectSentence(step.index, true);
        m_completing = false;
        return;
    case CompletionStep::Kind::stop:
        stopPlayback();
        m_completing = false;
        return;
    case CompletionStep::Kind::handOver:
        break;
    }
    // Copied so that a mode chosen while the page is still answering does not change how this
    // ending is handled.
    const media::PlayMode mode = m_playMode;
    // Without a callback the answer is false, which leads to the same path as a page that had
    // nowhere to go.
    core::Future<bool> handedOver = m_config.onUnitPlaybackCompleted ? m_config.onUnitPlaybackCompleted(mode)
                                                                     : core::Future<bool>::resolved(false);
    handedOver
        .then(this,
              [this, mode](bool moved) {
                  // The page has moved on, so this tab neither stops nor selects anything more.
                  if (moved)
                      return;
                  // In random mode a refused handover does not end the playback: another sentence
                  // of this unit is drawn if one can be found.
                  if (mode == media::PlayMode::Random) {
                      const auto random =
                          randomPlayableIndex(playable(), m_selected, [this](int bound) { return pick(bound); });
                      if (random) {
                          selectSentence(*random, true);
                          return;
                      }
                  }
                  stopPlayback();
              })
        .finally(this, [this]() { m_completing = false; });
}

void TextbookListenTab::ensureSentenceVisible(int sentence)
{
    // After the next frame, when the rows have their places.
    QTimer::singleShot(0, this, [this, sentence]() { runFollowScroll(sentence); });
}

// Scrolls smoothly to the sentence if followScroll finds it necessary. It gives up while the list
// is hidden, while another such scroll is running, or when the learner has moved the list during
// playback.
void TextbookListenTab::runFollowScroll(int sentence)
{
    if (!m_list->isVisible() || m_followInProgress || (m_active && m_dragged))
        return;
    const int item = itemIndexForSentence(sentence);
    if (item < 0)
        return;
    // Stays empty when the sentence's row is not among the laid-out ones, so followScroll can tell
    // a row out of reach from one with known edges.
    std::optional<RowPosition> row;
    std::vector<LaidOutRow> laidOut;
    for (const auto &position : m_list->itemPositions()) {
        laidOut.push_back({position.index, position.itemLeadingEdge, position.itemTrailingEdge});
        if (position.index == item)
            row = RowPosition{position.itemLeadingEdge, position.itemTrailingEdge};
    }
    const FollowScroll decision = followScroll(sentence, item, row, hasScrollExtentBelow(laidOut, m_list->itemCount()));
    if (decision.kind == FollowScroll::Kind::none)
        return;
    QScrollBar *bar = m_list->verticalScrollBar();
    const int from = bar->value();
    // The target's scroll value is not known in advance, so the list jumps there, the bar is read,
    // and the bar is put back before animating. All this happens within one call, so the jump is
    // not painted.
    m_list->jumpTo(decision.item, decision.alignment);
    const int to = bar->value();
    // The jump moved nothing, for instance because the list is already at its end, so there is
    // nothing to animate and the flag below must not be set.
    if (to == from)
        return;
    bar->setValue(from);
    // Position reports keep asking for this scroll while it runs; the flag turns them away until
    // the animation finishes, so it is not restarted again and again.
    m_followInProgress = true;
    auto *animation = new QVariantAnimation(this);
    m_scrollAnimation = animation;
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(kFollowScrollMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation, &QVariantAnimation::valueChanged, bar, [bar](const QVariant &value) { bar->setValue(value.toInt()); });
    connect(animation, &QVariantAnimation::finished, this, [this]() { m_followInProgress = false; });
    // The animation deletes itself when it stops, so a new one is made for each scroll.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace textbook
