/*
 * Builds the reading tab of an article: mode chips on top, a pager with the extensive and the
 * intensive text below them, and a toolbar at the bottom. Controller updates and screen changes
 * are reduced to a snapshot of what the tab shows, and a full rebuild follows when that snapshot
 * differs from the last one. The scroll areas, the pager and the extensive list survive a rebuild,
 * while the parts around and inside them are made again, so the reader's place is kept. Word taps
 * take a shorter path: they change the current word and refresh the text, leaving card, chips and
 * toolbar alone. Both paths share the recogniser cache, which is emptied when the article's
 * content changes.
 */
#include "page/article/article_read_tab/read/ArticleReadPage.h"

#include "common/interaction/WordClick.h"
#include "core/widgets/ClearScrollBackground.h"
#include "page/article/article_read_tab/ArticleWordLookUp.h"
#include "core/widgets/ElidedLabel.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/base_theme/AssetPath.h"
#include "page/article/article_read_tab/ArticleColors.h"
#include "page/article/article_read_tab/ArticleReadTabController.h"
#include "page/article/article_read_tab/ArticleTabPager.h"
#include "page/article/article_read_tab/ArticleWidgets.h"
#include "page/article/article_read_tab/paragraph/ExtensiveParagraphList.h"
#include "page/article/article_read_tab/paragraph/TokenParagraphView.h"
#include "page/article/article_read_tab/read/SentenceAnalysis.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/CustomNetworkImage.h"
#include "widget/FlowLayout.h"
#include "widget/dialog/PlatformDialog.h"
#include "widget/popup/PopupMenu.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace article {

using core::SizeExtension;
using model::sw_book_read_detail::SenList;
using model::sw_book_read_detail::TextList;

namespace {

const QString kKindIcon = QStringLiteral("assets/svg/article/kind_icon.svg");
const QString kCollectedIcon = QStringLiteral("assets/svg/article/collect_article.svg");
const QString kNotCollectedIcon = QStringLiteral("assets/svg/article/not_collect_article.svg");
const QString kWordNumIcon = QStringLiteral("assets/svg/article/word_num_icon.svg");
const QString kLevelIcon = QStringLiteral("assets/svg/article/kind_parent_icon.svg");
const QString kSoundIcon = QStringLiteral("assets/svg/book/sound.svg");
const QString kArrowDown = QStringLiteral("assets/svg/article/arrow_down_rounded.svg");
const QString kArrowUp = QStringLiteral("assets/svg/article/arrow_up_rounded.svg");
const QString kAiIcon = QStringLiteral("assets/images/article/ai_learn_icon.png");
// Stands in when the detail has not arrived or carries no category name.
const QString kDefaultKindName = QStringLiteral("社会热点");
// The position in this list is also the page index in the pager: 0 is the extensive text, 1 the
// intensive one. Reordering the labels means reordering the pages in the constructor and in
// fillMode.
const QStringList kModeLabels{QStringLiteral("泛读"), QStringLiteral("精读")};
const QColor kChipGradientStart(0x18, 0xBD, 0xFF);
const QColor kChipGradientEnd(0x05, 0x9F, 0xFF);
const QColor kCollectBorder(0xCD, 0xCE, 0xD0);
const QColor kCollectText(0x11, 0x11, 0x11);

// Widget sizes and layout margins take whole pixels, so scaled sizes are rounded to the nearest
// one, halves away from zero: 10.4 gives 10 and 10.5 gives 11.
int px(double value)
{
    return int(std::lround(value));
}

QFont medium(double size, bool english = false)
{
    return core::widgetFont(size, QFont::Medium, english);
}

// The tokens of a title or sentence as spans: tappable where they hold a word.
std::vector<TokenSpan> tokenSpans(const std::vector<TextList> &tokens, const QString &keyPrefix,
                                  const QString &highlightWord, const std::optional<QColor> &highlight,
                                  const RecognizerSource &recognizers)
{
    std::vector<TokenSpan> spans;
    // Counts characters of the joined display text, appended spaces included, because the tap
    // ranges refer to that text. If "Good" gets a space and "day" follows it, the second token
    // starts at 5 and its range is {5, 8}.
    int offset = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const QString words = tokens[i].words.value_or(QString());
        // The last token is tested against an empty string, since nothing follows it.
        const QString next = i + 1 < tokens.size() ? tokens[i + 1].words.value_or(QString()) : QString();
        TokenSpan span;
        span.display = shouldAppendSpace(words, next) ? words + QLatin1Char(' ') : words;
        // White space at either end of the token stays outside the tap range. For " day" at offset
        // 4 the lead is 1 and the trimmed length 3, which gives {5, 8}; a blank token ends up with
        // an empty range.
        int lead = 0;
        while (lead < words.size() && words.at(lead).isSpace())
            ++lead;
        span.tapRange = {offset + lead, offset + lead + int(words.trimmed().size())};
        // The comparison is by text, not by position, so every token equal to the word is coloured
        // and not just the one that was tapped. A caller that passes no colour, as the title does,
        // gets no highlight at all.
        if (highlight && !highlightWord.isEmpty() && words == highlightWord)
            span.background = *highlight;
        // Blank tokens still take up room in the text but ask for no recogniser and get no tap
        // handler.
        if (!words.trimmed().isEmpty()) {
            // The key joins the caller's prefix and the token's index, so the same word at two
            // places has two keys. The guarded pointer turns a tap into nothing if the recogniser
            // has been deleted while the span is still on screen.
            QPointer<WordTapRecognizer> recognizer = recognizers(keyPrefix + QString::number(i), words);
            span.onTap = [recognizer](const QPointF &) {
                if (recognizer)
                    recognizer->tap();
            };
        }
        // Advances by the displayed length and not by that of the raw token; otherwise each
        // appended space would shift all later tap ranges by one character.
        offset += int(span.display.size());
        spans.push_back(std::move(span));
    }
    return spans;
}

// `whole`: the pill never gives up its text (a short figure), so a long pill beside it is the one
// that is cut.
QWidget *pill(const QString &icon, const QString &text, const QColor &color, QWidget *parent, bool whole = false)
{
    BoxStyle style;
    style.border = color;
    style.radius = -1;
    auto *box = new TapBox(style, parent);
    box->setFixedHeight(px(SizeExtension::dh(20, 20)));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(px(SizeExtension::dw(8, 8)), 0, px(SizeExtension::dw(8, 8)), 0);
    row->setSpacing(px(SizeExtension::dw(3, 3)));
    auto *iconView = new core::AssetIconView(icon, QSizeF(SizeExtension::r(12), SizeExtension::r(12)), box);
    iconView->setTint(color);
    row->addWidget(iconView);
    // A long level name is cut, so the date beside it stays in the card; the pill keeps its
    // whole text while the row has room.
    auto *label = new core::ElidedLabel(text, core::widgetFont(SizeExtension::dr(11, 12)), color, box);
    // Mouse events pass through the label to the box around it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setSizePolicy(whole ? QSizePolicy::Fixed : QSizePolicy::Preferred, QSizePolicy::Fixed);
    row->addWidget(label);
    return box;
}

} // namespace

// The page is made without a parent here. It reads both the controller and this handler while it
// is being constructed, so both must exist before this call.
QWidget *ReadTabHandler::buildContent()
{
    return new ArticleReadPage(controller(), this);
}

// Counts how many words fit on the first line when they are placed from the left, with spacing
// between neighbours but not before the first. With chips of 60 each, spacing 10 and width 150 the
// sums are 60, 130 and 200, so the result is 2. An empty list or a width of zero or less gives 0.
int wordPreviewFirstLineCount(const QStringList &words, double width, double spacing,
                              const std::function<double(const QString &)> &chipWidth)
{
    if (words.isEmpty() || width <= 0)
        return 0;
    double sum = 0;
    int count = 0;
    for (const QString &word : words) {
        const double next = sum + (count > 0 ? spacing : 0) + chipWidth(word);
        // The first word is counted even if it is wider than the line, so a non-empty list with a
        // positive width gives at least 1.
        if (count > 0 && next > width)
            break;
        sum = next;
        ++count;
    }
    return count;
}

// Creates the parts that live as long as the page, connects the signals and ends with the first
// rebuild. The order matters: the extensive list needs the first scroll area's content as its
// parent, and rebuild needs the pager, the columns and the list to exist.
ArticleReadPage::ArticleReadPage(ArticleReadTabController *controller, ReadTabHandler *handler, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_handler(handler),
      m_recognizers([this](const QString &word) { handleWordTap(word); })
{
    setObjectName(QStringLiteral("articleReadPage"));
    auto *outer = new QVBoxLayout(this);
    m_panel = new TapBox({}, this);
    outer->addWidget(m_panel);
    m_panelColumn = new QVBoxLayout(m_panel);

    m_modePager = new ArticleTabPager(m_panel);
    m_modePager->setObjectName(QStringLiteral("articleReadModes"));
    for (int mode = 0; mode < 2; ++mode) {
        // One scroll area per mode, made once. A rebuild exchanges the widgets in its column but
        // never the area itself, which is what lets the scroll position survive.
        auto *scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        core::clearScrollBackground(scroll);
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        scroll->setWidget(content);
        m_modeScroll[mode] = scroll;
        m_modeColumn[mode] = column;
        m_modePager->addPage(scroll);
    }
    // This widget is reconfigured rather than recreated. Its parent is the first page's content,
    // so it belongs to the extensive mode alone.
    m_extensive = new ExtensiveParagraphListWidget(m_modeScroll[0]->widget());
    m_extensive->setObjectName(QStringLiteral("extensiveParagraphs"));
    // The page reacts when the pager has come to rest, so a tap on a chip and any other way of
    // changing the page end in the same handler.
    connect(m_modePager, &ArticleTabPager::settled, this, [this](int index) { onModeSettled(index); });
    connect(m_controller, &core::Controller::updated, this, [this]() {
        // The controller speaks for every tab (a listening sentence, a practice answer): only
        // a change of what this tab shows rebuilds it.
        if (shownState() != m_shown)
            rebuild();
    });
    // A turned window: the same pages, in the same mode at the same place, with their parts
    // made again in its sizes.
    followScreen(this, [this, outer]() {
        // The outer margins and spacings depend on the screen and belong to layouts that outlive a
        // rebuild, so they are set here and not in rebuild.
        outer->setContentsMargins(px(SizeExtension::dw(12, 0)), px(SizeExtension::dh(4, 4)), px(SizeExtension::dw(12, 0)), 0);
        m_panelColumn->setContentsMargins(0, px(SizeExtension::dh(12, 14)), 0, 0);
        m_panelColumn->setSpacing(px(SizeExtension::dh(8, 10)));
        for (QVBoxLayout *column : m_modeColumn) {
            column->setContentsMargins(px(SizeExtension::dw(14, 14)), 0, px(SizeExtension::dw(14, 14)), 0);
            column->setSpacing(px(SizeExtension::dh(12, 14)));
        }
        // Until the first rebuild there are no mode chips; a call that comes that early sets the
        // margins and leaves the building to the end of the constructor.
        if (m_modeTabs && shownState() != m_shown)
            rebuild();
    });
    rebuild();
}

// Collects the values whose change calls for a rebuild. The part that concerns the card is kept as
// a group of its own, so fillMode can tell whether the card may stay. The highlighted word and the
// expanded word preview are left out, because their handlers refresh the page themselves. A new
// setting that changes the look has to be added here, or controller updates will not show it.
ArticleReadPage::ShownState ArticleReadPage::shownState() const
{
    const auto &detail = m_controller->readDetail();
    ShownState state;
    // A missing detail or collect status counts as 0. The window size is included because the
    // card's fonts, margins and cover height are computed from it when it is built.
    state.card = {m_controller->detailGeneration(), m_controller->pageStyle(),
                  detail ? int(detail->collectStatus.value_or(0)) : 0, core::ScreenAdaptation::instance().windowSize()};
    state.fontSize = m_handler->fontSize;
    state.fontWeight = m_handler->fontWeight;
    state.showTranslation = m_handler->showTranslation;
    return state;
}

// The recognisers report taps through a callback that holds this page, so they are disposed of
// before the page's members go.
ArticleReadPage::~ArticleReadPage()
{
    m_recognizers.disposeAll();
}

// Searches all descendants of the intensive list and returns an empty list while that view does
// not exist. The pointers go stale as soon as refreshHighlight or rebuild replaces the view, so
// they should not be stored.
QList<TokenParagraphView *> ArticleReadPage::intensiveParagraphs() const
{
    return m_intensive ? m_intensive->findChildren<TokenParagraphView *>() : QList<TokenParagraphView *>();
}

// Runs when the pager rests on a page. The direct rebuild moves the selected chip at once, without
// waiting for the audio; a real change of mode also pauses the audio of the tabs first.
void ArticleReadPage::onModeSettled(int index)
{
    if (index != m_lastModeIndex) {
        QPointer<ArticleReadPage> self(this);
        // The last mode index is set after the pause has finished, so settling on the new page
        // once more before that asks for another pause. Settling on the page that was already
        // recorded pauses nothing.
        m_controller->pauseAllTabAudios().then(this, [this, index]() {
            m_lastModeIndex = index;
            rebuild();
        });
    }
    rebuild();
}

// Brings the whole tab in line with the current state: panel style, chips, both modes and toolbar.
// It may be called at any time after the constructor has created the pager and the columns, and
// calling it twice is harmless apart from the work.
void ArticleReadPage::rebuild()
{
    // Taken first, because fillMode compares the cards with this snapshot and the next controller
    // update is measured against it.
    m_shown = shownState();
    // The generation changes with the article's content. While it stays the same the recognisers
    // are kept, so a change of style or font does not throw them away.
    if (m_detailGeneration != m_controller->detailGeneration()) {
        // Recognisers of the previous content name words that are gone.
        m_recognizers.disposeAll();
        m_detailGeneration = m_controller->detailGeneration();
    }
    const ReadPalette palette = readPalette(m_controller->pageStyle());
    BoxStyle panel;
    panel.fill = palette.panel;
    panel.border = palette.panelBorder;
    panel.radius = SizeExtension::r(16);
    panel.topCornersOnly = true;
    m_panel->setBoxStyle(panel);

    // The old row is hidden by hand because deleteLater waits for the event loop; until then it
    // would stay visible next to its successor.
    if (m_modeTabs) {
        m_modeTabs->hide();
        m_modeTabs->deleteLater();
    }
    m_modeTabs = buildModeTabs();
    m_panelColumn->insertWidget(0, m_modeTabs);
    // Every new part is shown as it is placed rather than at the layout's next turn: until then
    // the page would lay out without it, and each scroll area would clamp the reader's place
    // to the shorter page (a change of style or the translation line would throw the reader
    // back to the top).
    m_modeTabs->show();
    // Added in the first rebuild and found in its place afterwards. The stretch of 1 gives the
    // pager the height that the chips and the toolbar leave free.
    if (m_panelColumn->indexOf(m_modePager) < 0)
        m_panelColumn->addWidget(m_modePager, 1);
    // Both modes are filled, including the one out of sight, so changing the mode shows finished
    // content.
    fillMode(0);
    fillMode(1);
    if (m_toolbar) {
        m_toolbar->hide();
        m_toolbar->deleteLater();
    }
    m_toolbar = buildBottomToolbar();
    // Appended at the end, which keeps the order chips, pager, toolbar.
    m_panelColumn->addWidget(m_toolbar);
    m_toolbar->show();
}

// The light path for a change of the current word: both texts are coloured anew, while cards, word
// preview, chips and toolbar stay as they are. The extensive list takes a new configuration; the
// intensive list is built again and put in the old one's place.
void ArticleReadPage::refreshHighlight()
{
    // The extensive page is rebuilt only on wider changes, so its scroll position (and an open
    // phrase bubble) stays.
    configureExtensive();
    // Before the first fill of the intensive mode there is nothing to replace.
    if (!m_intensive)
        return;
    // The position is read while the old list is still in the column. The new list is inserted
    // there, ahead of the old one and above the spacer at the end.
    const int at = m_modeColumn[1]->indexOf(m_intensive);
    QWidget *old = m_intensive;
    m_intensive = buildIntensive();
    // The list of parts must name the new widget. Otherwise the next fillMode would not remove it,
    // and two intensive texts would stand in the column.
    m_modeParts[1].replace(m_modeParts[1].indexOf(old), m_intensive);
    m_modeColumn[1]->insertWidget(at, m_intensive);
    // Shown at once, so the page never lays out without it (the reader keeps the place).
    m_intensive->show();
    old->hide();
    old->deleteLater();
}

// Hands the extensive list its text, its look and its callbacks in one call. It runs on a rebuild
// and on every change of the current word, so anything set here must be derived from the present
// state and not from an earlier call.
void ArticleReadPage::configureExtensive()
{
    const auto &detail = m_controller->readDetail();
    const ReadPalette palette = readPalette(m_controller->pageStyle());
    ExtensiveParagraphStyle style;
    style.primary = palette.primaryText;
    style.secondary = palette.secondaryText;
    style.highlight = palette.highlight;
    style.fontSizeValue = fontSizeValue(m_handler->fontSize);
    style.fontWeight = fontWeightValue(m_handler->fontWeight);
    style.showChinese = m_handler->showTranslation;
    ExtensiveParagraphHost host;
    // The same recogniser source serves the title, the extensive list and the intensive sentences,
    // so a word tapped in one of them ends in handleWordTap.
    host.recognizers = m_recognizers.source();
    // The callbacks are stored outside the page, so they check that it still exists before
    // touching it.
    QPointer<ArticleReadPage> self(this);
    host.onHighlight = [self](const QString &text) {
        if (!self)
            return;
        self->m_currentWord = text;
        self->refreshHighlight();
    };
    host.onHighlightClear = [self]() {
        if (!self)
            return;
        self->m_currentWord.clear();
        self->refreshHighlight();
    };
    using model::sw_book_read_detail::ExtensiveList;
    using model::sw_book_read_detail::SpecialWords;
    // A missing detail or list is passed on as an empty one, so the widget is told that there is
    // no text instead of being left with that of an earlier article.
    m_extensive->setConfiguration(detail ? detail->extensiveList.value_or(std::vector<ExtensiveList>{}) : std::vector<ExtensiveList>{},
                                  detail ? detail->specialWords.value_or(std::vector<SpecialWords>{}) : std::vector<SpecialWords>{},
                                  style, m_currentWord, host);
}

// Refills one mode's column. The order from the top is the card, then the word preview and the
// extensive list or the intensive sentences, then a spacer. It relies on m_shown being up to date,
// which rebuild sees to.
void ArticleReadPage::fillMode(int mode)
{
    // Deletion is deferred because the call can come from a click inside one of these parts: the
    // arrow of the word preview rebuilds the page from its own handler.
    for (QPointer<QWidget> &part : m_modeParts[mode]) {
        if (part) {
            part->hide();
            part->deleteLater();
        }
    }
    m_modeParts[mode].clear();
    QVBoxLayout *column = m_modeColumn[mode];
    // Taken out of the layout but not deleted, so that it can go back in below the new word
    // preview. For the intensive column, which never holds it, this does nothing.
    column->removeWidget(m_extensive);
    // Whatever is added this way is removed by the next fillMode. The card and the extensive list
    // are placed without it because they have to survive.
    const auto add = [&](QWidget *part) {
        column->addWidget(part);
        part->show();
        m_modeParts[mode] << part;
    };
    // The card (and its cover picture, which would fade in again) stays unless it shows
    // something else now.
    if (!m_cards[mode] || m_cardShown[mode] != m_shown.card) {
        if (m_cards[mode]) {
            m_cards[mode]->hide();
            m_cards[mode]->deleteLater();
        }
        // Each mode needs its own card, since a widget can sit in one layout at a time. The stored
        // state is what the next call compares with.
        m_cards[mode] = buildArticleCard();
        m_cardShown[mode] = m_shown.card;
        // The column may already hold other widgets, so the card is put in at the top and not
        // appended.
        column->insertWidget(0, m_cards[mode]);
        m_cards[mode]->show();
    }
    if (mode == 0) {
        add(buildWordPreviewCard());
        configureExtensive();
        column->addWidget(m_extensive);
    } else {
        // The previous list was one of the parts removed above, so the pointer can simply be
        // overwritten.
        m_intensive = buildIntensive();
        add(m_intensive);
    }
    // Room to scroll the end of the text above the toolbar.
    auto *end = new QWidget;
    end->setFixedHeight(px(SizeExtension::dh(100, 100)));
    add(end);
}

// Makes the row of mode chips for the pager's current page. The chips do not change by themselves:
// the selection is fixed when they are built, and a new row is made after the pager has settled.
QWidget *ArticleReadPage::buildModeTabs()
{
    const ReadPalette palette = readPalette(m_controller->pageStyle());
    const PageStyleEnum style = m_controller->pageStyle();
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("articleModeTabs"));
    auto *layout = new QHBoxLayout(row);
    // The left inset equals that of the mode columns, so the first chip lines up with the cards
    // below. On the right the stretch at the end takes the free room.
    layout->setContentsMargins(px(SizeExtension::dw(14, 14)), 0, 0, 0);
    layout->setSpacing(px(SizeExtension::dw(10, 10)));
    const int selected = m_modePager->currentIndex();
    for (int i = 0; i < kModeLabels.size(); ++i) {
        const bool on = i == selected;
        BoxStyle box;
        box.radius = SizeExtension::r(8);
        // The selected chip is filled: a solid colour in the eye protection style, a gradient in
        // the others. Unselected chips are tinted in the light style and outlined in the remaining
        // ones.
        if (on) {
            if (style == PageStyleEnum::eyeProtection)
                box.fill = QColor(0x8E, 0x71, 0x49);
            else
                box.gradient = std::make_pair(kChipGradientStart, kChipGradientEnd);
        } else if (style == PageStyleEnum::light) {
            // An alpha of 41 out of 255 lets about 16 percent of the colour through.
            box.fill = QColor(0x1B, 0x88, 0xEE, 41);
        } else {
            box.border = style == PageStyleEnum::night ? QColor(0xA0, 0xA0, 0xA0) : QColor(0xF0, 0xE0, 0xBF);
            box.borderWidth = 1.5;
        }
        auto *chip = new TapBox(box, row);
        chip->setObjectName(QStringLiteral("articleModeChip"));
        chip->setTappable(true);
        chip->setFixedSize(px(SizeExtension::dw(80, 80)), px(SizeExtension::dh(32, 36)));
        auto *chipLayout = new QHBoxLayout(chip);
        chipLayout->setContentsMargins(0, 0, 0, 0);
        auto *label = plainLabel(kModeLabels.at(i),
                                 core::widgetFont(SizeExtension::dr(14, 15), on ? QFont::Medium : QFont::Normal),
                                 on ? QColor(Qt::white) : palette.unselectedModeText, chip);
        label->setAlignment(Qt::AlignCenter);
        chipLayout->addWidget(label);
        // The click merely starts the pager's move. The selection follows when the pager settles
        // and the page is rebuilt.
        connect(chip, &TapBox::clicked, this, [this, i]() { m_modePager->animateTo(i); });
        layout->addWidget(chip);
    }
    layout->addStretch();
    return row;
}

// Builds the cover, category, titles and figures of the article. Every field is optional, and so
// is the detail itself, so the card can be built before anything has loaded. The user's font size
// and weight are not used here, which is why they are absent from the card's part of the snapshot.
QWidget *ArticleReadPage::buildArticleCard()
{
    const ReadPalette palette = readPalette(m_controller->pageStyle());
    const auto &detail = m_controller->readDetail();
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("articleCard"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // An article without a cover is shown as a card of its own; the failure view belongs to a
    // picture that was sent and could not be loaded.
    const QString coverUrl = detail ? detail->bookImg.value_or(QString()).trimmed() : QString();
    // The address was trimmed, so one made of blanks counts as no cover.
    if (!coverUrl.isEmpty()) {
        core::CustomNetworkImage::Options cover;
        cover.height = SizeExtension::dh(240, 234);
        cover.fit = core::BoxFit::cover;
        cover.fadeInMs = 500;
        auto *image = new core::CustomNetworkImage(coverUrl, cover, card);
        image->setObjectName(QStringLiteral("articleCover"));
        image->setFixedHeight(px(SizeExtension::dh(240, 234)));
        column->addWidget(image);
    }

    BoxStyle boxStyle;
    boxStyle.fill = palette.card;
    boxStyle.radius = SizeExtension::r(12);
    // Below a cover the box rounds just its lower corners, so that it joins the picture; without
    // one it is a complete card.
    boxStyle.bottomCornersOnly = !coverUrl.isEmpty();
    auto *box = new TapBox(boxStyle, card);
    auto *inner = new QVBoxLayout(box);
    const int pad = px(SizeExtension::dw(14, 14));
    inner->setContentsMargins(pad, px(SizeExtension::dh(10, 12)), pad, px(SizeExtension::dh(12, 14)));
    inner->setSpacing(px(SizeExtension::dh(8, 8)));

    // Category and the collect control.
    auto *top = new QHBoxLayout;
    top->setSpacing(px(SizeExtension::dw(4, 4)));
    auto *kindIcon = new core::AssetIconView(kKindIcon, QSizeF(SizeExtension::r(14), SizeExtension::r(14)), box);
    kindIcon->setTint(palette.category);
    top->addWidget(kindIcon);
    // The default replaces a missing name, not an empty one.
    const QString kind = detail && detail->kindName ? *detail->kindName : kDefaultKindName;
    // A long category name is cut before it pushes the collect control out of the card.
    auto *kindName = new core::ElidedLabel(kind, core::widgetFont(SizeExtension::dr(13, 14)), palette.category, box);
    kindName->setObjectName(QStringLiteral("articleKindName"));
    kindName->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Its whole width while the row has room.
    kindName->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    top->addWidget(kindName);
    top->addStretch();
    // Articles from past exams have no collect control.
    if (!m_controller->isPastExam()) {
        BoxStyle collectStyle;
        collectStyle.border = kCollectBorder;
        collectStyle.borderWidth = 0.5;
        collectStyle.radius = -1;
        collectStyle.fill = QColor(Qt::white);
        auto *collect = new TapBox(collectStyle, box);
        collect->setObjectName(QStringLiteral("articleCollect"));
        collect->setTappable(true);
        collect->setFixedHeight(px(SizeExtension::dh(24, 26)));
        auto *collectRow = new QHBoxLayout(collect);
        collectRow->setContentsMargins(px(SizeExtension::dw(8, 8)), 0, px(SizeExtension::dw(8, 8)), 0);
        collectRow->setSpacing(px(SizeExtension::dw(3, 3)));
        // A status of 1 means collected; any other value, or none, shows the control as not
        // collected.
        const bool collected = detail && detail->collectStatus.value_or(0) == 1;
        auto *icon = new core::AssetIconView(collected ? kCollectedIcon : kNotCollectedIcon,
                                             QSizeF(SizeExtension::r(14), SizeExtension::r(14)), collect);
        icon->setObjectName(collected ? QStringLiteral("collected") : QStringLiteral("notCollected"));
        collectRow->addWidget(icon);
        collectRow->addWidget(plainLabel(QStringLiteral("收藏"), core::widgetFont(SizeExtension::dr(12, 13)), kCollectText, collect));
        // The click does not touch the icon. The collect status is part of the snapshot, so the
        // card is built again when the controller reports a changed one.
        connect(collect, &TapBox::clicked, this, [this]() { m_handler->toggleCollect(this); });
        top->addWidget(collect);
    }
    inner->addLayout(top);

    // The English title: tappable tokens when given, never highlighted, fixed size.
    if (detail && detail->bookEnNameWordList) {
        auto *title = new TokenParagraphView(box);
        title->setObjectName(QStringLiteral("articleEnTitle"));
        TokenParagraphStyle style;
        style.font = medium(SizeExtension::dr(16, 20), true);
        style.color = palette.primaryText;
        style.lineHeight = 1.2;
        // The prefix keeps the title's keys apart from those of the sentences. An empty word and
        // no colour switch the highlight off, so refreshHighlight can leave the card alone.
        title->setContent(tokenSpans(*detail->bookEnNameWordList, QStringLiteral("bookEnName_"), QString(), std::nullopt,
                                     m_recognizers.source()),
                          style);
        inner->addWidget(title);
        m_title = title;
    } else if (detail && detail->bookEnName) {
        // Without tokens the title is a plain label and its words cannot be looked up.
        auto *title = plainLabel(*detail->bookEnName, medium(SizeExtension::dr(16, 20), true), palette.primaryText, box, true);
        title->setObjectName(QStringLiteral("articleEnTitleText"));
        inner->addWidget(title);
    }
    if (detail && detail->bookCnName) {
        auto *cn = plainLabel(*detail->bookCnName, core::widgetFont(SizeExtension::dr(15, 16)), palette.secondaryText, box, true);
        cn->setObjectName(QStringLiteral("articleCnTitle"));
        inner->addWidget(cn);
    }

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(px(SizeExtension::dw(8, 8)));
    // A missing word count is shown as 0. This pill keeps its full width, so a lack of room is
    // taken out of the level pill beside it.
    bottom->addWidget(pill(kWordNumIcon, QString::number(detail ? detail->wordNum.value_or(0) : 0) + QStringLiteral("词"),
                           palette.category, box, true));
    if (detail && detail->kindParentName)
        bottom->addWidget(pill(kLevelIcon, *detail->kindParentName, palette.level, box));
    bottom->addStretch();
    if (detail && detail->createTime)
        bottom->addWidget(plainLabel(*detail->createTime, core::widgetFont(SizeExtension::dr(12, 13)), palette.secondaryText, box));
    inner->addLayout(bottom);
    column->addWidget(box);
    return card;
}

// Shows the words to learn before reading as chips. If they need more than one line, the card
// starts with the first line and an arrow that opens the rest. The split is computed from font
// metrics before any chip exists, so the figures here must match the way the chips are built
// below.
QWidget *ArticleReadPage::buildWordPreviewCard()
{
    const ReadPalette palette = readPalette(m_controller->pageStyle());
    const auto &detail = m_controller->readDetail();
    BoxStyle boxStyle;
    boxStyle.fill = palette.card;
    boxStyle.radius = SizeExtension::r(12);
    auto *box = new TapBox(boxStyle);
    box->setObjectName(QStringLiteral("wordPreview"));
    auto *column = new QVBoxLayout(box);
    const int pad = px(SizeExtension::dw(14, 14));
    column->setContentsMargins(pad, px(SizeExtension::dh(12, 12)), pad, px(SizeExtension::dh(12, 12)));
    column->setSpacing(px(SizeExtension::dh(10, 10)));
    column->addWidget(plainLabel(QStringLiteral("单词预习"), medium(SizeExtension::dr(15, 16)), palette.primaryText, box));

    QStringList words;
    if (detail && detail->previewWordList)
        for (const auto &word : *detail->previewWordList)
            words << word.wordName.value_or(QString());
    // Used for measuring and for the labels alike; with two different fonts the computed line
    // would not match the real one.
    const QFont chipFont = medium(SizeExtension::fs(18), true);
    const QFontMetricsF metrics(chipFont);
    // What a chip needs besides its text: 12 of padding on each side, 6 between word and icon, and
    // 18 for the icon, 48 in all before scaling. Change it together with the chip's margins and
    // spacing.
    const double extra = SizeExtension::r(24 + 6 + 18);
    const double spacing = SizeExtension::r(11);
    // Four pads lie between the viewport and the chips: the column's margins and the card's, left
    // and right. With a viewport of 375 and a pad of 14 that leaves 319. Before the first layout
    // the value can be too small; resizeEvent compares it with the real width and rebuilds.
    m_previewWidth = std::max(0, m_modeScroll[0]->viewport()->width() - 4 * pad);
    const int firstLine = wordPreviewFirstLineCount(words, m_previewWidth, spacing, [&](const QString &word) {
        return metrics.horizontalAdvance(word) + extra;
    });
    // With no words this is 0 < 0, so neither chips nor arrow appear.
    const bool collapsible = firstLine < words.size();
    // With nine words of which four fit, the closed card shows four and the open one nine. If all
    // fit, the flag makes no difference.
    const int shown = collapsible && !m_isWordPreviewExpanded ? firstLine : int(words.size());

    auto *chips = new QWidget(box);
    chips->setObjectName(QStringLiteral("wordPreviewChips"));
    auto *flow = new core::FlowLayout(px(spacing), px(SizeExtension::dh(8, 8)), chips);
    flow->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < shown; ++i) {
        BoxStyle chipStyle;
        chipStyle.fill = palette.chip;
        chipStyle.radius = -1;
        auto *chip = new TapBox(chipStyle, chips);
        chip->setObjectName(QStringLiteral("wordPreviewChip"));
        chip->setTappable(true);
        auto *row = new QHBoxLayout(chip);
        row->setContentsMargins(px(SizeExtension::r(12)), px(SizeExtension::r(4)), px(SizeExtension::r(12)), px(SizeExtension::r(4)));
        row->setSpacing(px(SizeExtension::r(6)));
        row->addWidget(plainLabel(words.at(i), chipFont, palette.primaryText, chip));
        row->addWidget(new core::AssetIconView(kSoundIcon, QSizeF(SizeExtension::r(18), SizeExtension::r(18)), chip));
        // The handler needs its own copy, since the list of words ends with this function.
        const QString word = words.at(i);
        QPointer<ArticleReadPage> self(this);
        connect(chip, &TapBox::clicked, this, [this, word, self]() {
            interaction::WordTapOptions options;
            options.type = interaction::WordDialogType::article;
            options.direction = interaction::WordDialogDirection::bottom;
            // Closing the dialog clears the current word, whichever part of the page had set it.
            // The dialog may be closed after the page is gone, hence the guarded pointer.
            options.onClose = [self]() {
                if (!self)
                    return;
                self->m_currentWord.clear();
                self->refreshHighlight();
            };
            interaction::WordClick::instance().handleWordTap(this, word, options);
        });
        flow->addWidget(chip);
    }
    column->addWidget(chips);
    if (collapsible) {
        auto *toggle = new TapBox({}, box);
        toggle->setObjectName(QStringLiteral("wordPreviewToggle"));
        toggle->setTappable(true);
        auto *row = new QHBoxLayout(toggle);
        row->setContentsMargins(0, 0, 0, 0);
        auto *arrow = new core::AssetIconView(m_isWordPreviewExpanded ? kArrowUp : kArrowDown,
                                              QSizeF(SizeExtension::r(20), SizeExtension::r(20)), toggle);
        arrow->setTint(palette.secondaryText);
        row->addWidget(arrow, 0, Qt::AlignHCenter);
        connect(toggle, &TapBox::clicked, this, [this]() {
            // The flag is not part of the snapshot, so the rebuild has to be asked for here. It
            // belongs to the page and not to the card, and so outlives the card that this click
            // replaces.
            m_isWordPreviewExpanded = !m_isWordPreviewExpanded;
            rebuild();
        });
        column->addWidget(toggle);
    }
    return box;
}

// Builds the intensive text, one paragraph per sentence, each followed by its translation if that
// is switched on. The caller gets a new widget without a parent and must place it and dispose of
// the old one, as fillMode and refreshHighlight do.
QWidget *ArticleReadPage::buildIntensive()
{
    const ReadPalette palette = readPalette(m_controller->pageStyle());
    const auto &detail = m_controller->readDetail();
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("intensiveSentences"));
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Without sentences an empty widget is returned, so callers need no check for null.
    if (!detail || !detail->senList)
        return list;
    // Each step of the size setting adds 4 to the design size. At a value of 1 the English text
    // goes from 16 to 20, or from 18 to 22 with the second figure, and the translation grows by
    // the same 4.
    const int sizeStep = 4 * fontSizeValue(m_handler->fontSize);
    // Loaded once and shared by all sentences.
    const QImage ai(core::assetResourcePath(kAiIcon));
    const auto &sentences = *detail->senList;
    for (std::size_t k = 0; k < sentences.size(); ++k) {
        const SenList &sentence = sentences[k];
        auto *text = new TokenParagraphView(list);
        text->setObjectName(QStringLiteral("intensiveSentence"));
        TokenParagraphStyle style;
        style.font = core::widgetFont(SizeExtension::dr(16 + sizeStep, 18 + sizeStep), fontWeightValue(m_handler->fontWeight), true);
        style.color = palette.primaryText;
        style.lineHeight = 1.5;
        // The sentence's index is part of the prefix: token 5 of sentence 2 has the key
        // intensive_2_5. Without it, equal token positions in different sentences would share a
        // key.
        text->setContent(tokenSpans(sentence.textList.value_or(std::vector<TextList>{}),
                                    QStringLiteral("intensive_%1_").arg(k), m_currentWord, palette.highlight,
                                    m_recognizers.source()),
                         style);
        // The tap can come long after this loop, when the controller may hold another detail, so
        // the handler keeps its own sentence and not a reference.
        const SenList copy = sentence;
        text->setTrailingImage(ai, QSizeF(SizeExtension::dw(35, 52), SizeExtension::dh(14, 14)),
                               [this, copy]() { openSentenceAnalysis(copy); });
        column->addWidget(text);
        if (m_handler->showTranslation) {
            // The column's own spacing is 0, so the gaps are set one by one: a small one between a
            // sentence and its translation, a larger one after the pair.
            column->addSpacing(px(SizeExtension::dh(8, 8)));
            auto *cn = plainLabel(sentence.sentenceCn.value_or(QString()),
                                  core::widgetFont(SizeExtension::dr(13 + sizeStep, 16 + sizeStep)), palette.secondaryText,
                                  list, true);
            cn->setObjectName(QStringLiteral("intensiveChinese"));
            column->addWidget(cn);
        }
        column->addSpacing(px(SizeExtension::dh(12, 18)));
    }
    return list;
}

void ArticleReadPage::openSentenceAnalysis(const SenList &sentence)
{
    openSentenceAnalysisChat(sentence, m_controller->extraParam());
}

// Wraps a toolbar control in a popup menu with one entry per label and marks the entry at the
// current index. A chosen entry is passed on as its index, so the labels must be in the same order
// as the values that the caller's function looks up.
QWidget *ArticleReadPage::buildToolbarMenu(QWidget *trigger, const QStringList &labels, int current,
                                           std::function<void(int)> apply)
{
    const ReadPalette palette = readPalette(m_controller->pageStyle());
    QList<QWidget *> items;
    for (int i = 0; i < labels.size(); ++i) {
        auto *item = new TapBox;
        item->setObjectName(QStringLiteral("readMenuItem"));
        item->setTappable(true);
        item->setFixedWidth(px(SizeExtension::dw(70, 70)));
        auto *row = new QHBoxLayout(item);
        row->setContentsMargins(0, px(SizeExtension::dh(6, 8)), 0, px(SizeExtension::dh(6, 8)));
        auto *label = plainLabel(labels.at(i), core::widgetFont(SizeExtension::fs(12.5), QFont::Bold),
                                 i == current ? palette.accent : palette.primaryText, item);
        label->setAlignment(Qt::AlignCenter);
        row->addWidget(label);
        QPointer<TapBox> guard(item);
        connect(item, &TapBox::clicked, this, [this, i, apply, guard]() {
            // The menu stays open while the login is missing.
            if (!core::PlatformDialog::checkLogin(this))
                return;
            // The menu is closed before the choice is applied, because applying it can lead to a
            // rebuild that replaces the toolbar and this menu with it.
            interaction::PopupMenu::pop(this);
            apply(i);
        });
        items << item;
    }
    interaction::VerticalPopupMenuOptions options;
    options.backgroundColor = palette.menu;
    options.arrowColor = palette.menu;
    return new interaction::VerticalPopupMenu(trigger, items, options);
}

// Builds the four controls for translation, font size, weight and page style. Icons, colours and
// marked entries are fixed at this moment; a choice becomes visible when the changed setting
// alters the snapshot and the toolbar is built again.
QWidget *ArticleReadPage::buildBottomToolbar()
{
    const ReadPalette palette = readPalette(m_controller->pageStyle());
    const PageStyleEnum style = m_controller->pageStyle();
    BoxStyle barStyle;
    barStyle.fill = palette.toolbar;
    barStyle.radius = SizeExtension::r(16);
    barStyle.topCornersOnly = true;
    auto *bar = new TapBox(barStyle);
    bar->setObjectName(QStringLiteral("readToolbar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, px(SizeExtension::dh(8, 10)), 0, px(SizeExtension::dh(8, 12)));

    // Makes one control, an icon above its caption. It captures by reference and is therefore for
    // use within this function alone.
    const auto control = [&](const QString &name, const QString &icon, std::optional<QColor> tint, const QString &text,
                             const QColor &color) {
        auto *box = new TapBox(BoxStyle{}, bar);
        box->setObjectName(name);
        box->setTappable(true);
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(px(SizeExtension::dw(10, 10)), 0, px(SizeExtension::dw(10, 10)), 0);
        column->setSpacing(px(SizeExtension::dh(2, 4)));
        const double iconSize = SizeExtension::dr(22, 28);
        auto *iconView = new core::AssetIconView(icon, QSizeF(iconSize, iconSize), box);
        iconView->setTint(tint);
        column->addWidget(iconView, 0, Qt::AlignHCenter);
        auto *label = plainLabel(text, medium(SizeExtension::dr(12, 14)), color, box);
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
        return box;
    };

    const bool translation = m_handler->showTranslation;
    // Being switched on outranks the page style: the selected icon is used even at night, and the
    // night icon just while the translation is off.
    const QString translateIcon = translation ? QStringLiteral("assets/svg/article/select_translate.svg")
                                  : style == PageStyleEnum::night ? QStringLiteral("assets/svg/article/translate_night.svg")
                                                                  : QStringLiteral("assets/svg/article/translate.svg");
    auto *translate = control(QStringLiteral("toolTranslate"), translateIcon, std::nullopt, QStringLiteral("译文"),
                              translation ? palette.accent : palette.primaryText);
    connect(translate, &TapBox::clicked, this, [this]() { m_handler->updateTranslation(); });

    // A size other than the default is marked with the accent colour and the selected icon, so the
    // reader can see that it was changed.
    const bool defaultSize = m_handler->fontSize == FontSizeEnum::Default;
    const QColor sizeColor = defaultSize ? palette.primaryText : palette.accent;
    const QString sizeIcon = !defaultSize ? QStringLiteral("assets/svg/article/fonSizeSelect.svg")
                             : style == PageStyleEnum::night ? QStringLiteral("assets/svg/article/night_fontSize.svg")
                                                             : QStringLiteral("assets/svg/article/fontSizeUnselect.svg");
    auto *size = control(QStringLiteral("toolFontSize"), sizeIcon, sizeColor, QStringLiteral("字号"), sizeColor);
    QStringList sizeLabels;
    // Stays 0, the first entry, if the current size is not in the table.
    int sizeCurrent = 0;
    for (int i = 0; i < int(reader::kFontSizes.size()); ++i) {
        sizeLabels << fontSizeLabel(reader::kFontSizes[std::size_t(i)].size);
        if (reader::kFontSizes[std::size_t(i)].size == m_handler->fontSize)
            sizeCurrent = i;
    }
    // The index refers to the same table that the labels were taken from, entry by entry.
    auto *sizeMenu = buildToolbarMenu(size, sizeLabels, sizeCurrent,
                                      [this](int i) { m_handler->updateFontSize(reader::kFontSizes[std::size_t(i)].size); });
    sizeMenu->setObjectName(QStringLiteral("fontSizeMenu"));

    // Bold is the unmarked state here: any other weight gets the accent colour and the selected
    // icon. This is worth knowing before aligning it with the size control above.
    const bool bold = m_handler->fontWeight == FontWeightEnum::Bold;
    const QColor weightColor = bold ? palette.primaryText : palette.accent;
    const QString weightIcon = !bold ? QStringLiteral("assets/svg/article/thickness_select.svg")
                               : style == PageStyleEnum::night ? QStringLiteral("assets/svg/article/night_thickness.svg")
                                                               : QStringLiteral("assets/svg/article/thickness_unselect.svg");
    auto *weight = control(QStringLiteral("toolFontWeight"), weightIcon, weightColor, QStringLiteral("粗细"), weightColor);
    QStringList weightLabels;
    int weightCurrent = 0;
    for (int i = 0; i < int(reader::kFontWeights.size()); ++i) {
        weightLabels << fontWeightLabel(reader::kFontWeights[std::size_t(i)].weight);
        if (reader::kFontWeights[std::size_t(i)].weight == m_handler->fontWeight)
            weightCurrent = i;
    }
    auto *weightMenu = buildToolbarMenu(weight, weightLabels, weightCurrent,
                                        [this](int i) { m_handler->updateFontWeight(reader::kFontWeights[std::size_t(i)].weight); });
    weightMenu->setObjectName(QStringLiteral("fontWeightMenu"));

    // This control has no marked state; its icon and caption name the current style instead.
    auto *styleControl = control(QStringLiteral("toolPageStyle"), pageStyleIcon(style), std::nullopt,
                                 pageStyleLabel(style), palette.primaryText);
    QStringList styleLabels;
    int styleCurrent = 0;
    for (int i = 0; i < int(kPageStyles.size()); ++i) {
        styleLabels << pageStyleLabel(kPageStyles[std::size_t(i)]);
        if (kPageStyles[std::size_t(i)] == style)
            styleCurrent = i;
    }
    // The style belongs to the controller, whereas translation, size and weight belong to this
    // tab's handler.
    auto *styleMenu = buildToolbarMenu(styleControl, styleLabels, styleCurrent,
                                       [this](int i) { m_controller->updatePageStyle(kPageStyles[std::size_t(i)]); });
    styleMenu->setObjectName(QStringLiteral("pageStyleMenu"));

    row->addStretch();
    // The menus go into the row in place of the triggers they were given. A stretch before the
    // first control and after each one spreads the four evenly. The cast gives the list a single
    // element type.
    for (QWidget *widget : {static_cast<QWidget *>(translate), sizeMenu, weightMenu, styleMenu}) {
        row->addWidget(widget);
        row->addStretch();
    }
    return bar;
}

// Every recogniser of this page ends here, whether the word is in the title or in one of the
// texts. The flag is a member so that its value carries over from one tap to the next. The
// callback sets the word and recolours the texts without a rebuild.
void ArticleReadPage::handleWordTap(const QString &word)
{
    openArticleWordLookUp(this, word, &m_isWordTapHandling, [this](const QString &tapped) {
        m_currentWord = tapped;
        refreshHighlight();
    });
}

void ArticleReadPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int pad = px(SizeExtension::dw(14, 14));
    // The number of chips on the first line depends on this width, so a rebuild is needed when it
    // differs from the one used last. The formula must stay the same as in buildWordPreviewCard;
    // otherwise the two would never agree and every resize would rebuild. The call is queued so
    // that widgets are not replaced in the middle of a resize, and it is dropped if the page is
    // destroyed first.
    if (std::max(0, m_modeScroll[0]->viewport()->width() - 4 * pad) != m_previewWidth)
        QMetaObject::invokeMethod(this, [this]() { rebuild(); }, Qt::QueuedConnection);
}

} // namespace article
