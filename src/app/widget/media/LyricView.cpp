/*
 * Lists a chapter's sentences, English above Chinese, and moves a highlight through them as the
 * player reports positions. Each position is turned into a sentence index; a change of index
 * redraws the old and the new current row and, with auto paging on, queues an animated scroll to
 * the new one. The row list builds, measures and deletes the rows, so colours, links and fonts are
 * kept by the view and applied whenever a row is built. Tapping another sentence calls the owner
 * back with its start, while tapping a word in the current one pauses the player and starts a
 * lookup.
 */
#include "LyricView.h"

#include "LyricFollow.h"
#include "LyricRowList.h"
#include "common/audio/TxVodPlayerGetController.h"
#include "common/style/AppTextStyles.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/PageStateViews.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace media {

namespace {

using core::SizeExtension;

constexpr double kItemHorizontalPadding = 16;
constexpr double kItemVerticalPadding = 8;
constexpr double kLineGap = 4;
constexpr double kVideoChapterHeightShare = 0.5;
const QString kWordSeparator = QStringLiteral(" ");
// The tapped word's background: black at 12%.
const QString kTappedWordBackground = QStringLiteral("rgba(0,0,0,31)");

LyricView::WordLookup &wordLookup()
{
    static LyricView::WordLookup lookup;
    return lookup;
}

QString cssColor(const QColor &color)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

QString styledSpan(const QString &html, const lyric::TextLook &look, const QString &background = {})
{
    QString style = QStringLiteral("color:%1;").arg(cssColor(look.color));
    // A cover bar takes precedence over the word background, so a tapped word is not marked in a
    // covered sentence. The html must arrive escaped, as it goes into the span unchanged.
    if (look.background)
        style += QStringLiteral("background-color:%1;").arg(cssColor(*look.background));
    else if (!background.isEmpty())
        style += QStringLiteral("background-color:%1;").arg(background);
    return QStringLiteral("<span style=\"%1\">%2</span>").arg(style, html);
}

QFont englishFont(int fontLevel)
{
    QFont font;
    font.setPixelSize(qMax(1, qRound(SizeExtension::r(lyric::englishFontSize(fontLevel)))));
    font.setWeight(QFont::DemiBold);
    return core::AppTextStyles::english(font);
}

QFont chineseFont(int fontLevel)
{
    QFont font;
    font.setPixelSize(qMax(1, qRound(SizeExtension::r(lyric::chineseFontSize(fontLevel)))));
    font.setWeight(QFont::Normal);
    return font;
}

// The height a word-wrapped rich-text label in `font` gives `html` at `width`. One layout of a
// shared document set up as a label sets up its own: asking the label lays its text out twice
// (at the width asked, then back at its own), and a list builds a row for every sentence
// played. Only the UI thread builds rows.
int richTextHeight(const QString &html, const QFont &font, int width)
{
    // The application owns the document and the QPointer notices its deletion, so a later call
    // would make a new one rather than use a dangling pointer.
    static QPointer<QTextDocument> document;
    if (!document) {
        document = new QTextDocument(QCoreApplication::instance());
        document->setUndoRedoEnabled(false);
        document->setDocumentMargin(0);
        QTextOption option = document->defaultTextOption();
        option.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        option.setWrapMode(QTextOption::WordWrap);
        document->setDefaultTextOption(option);
    }
    document->setDefaultFont(font);
    document->setTextWidth(std::max(0, width));
    document->setHtml(html);
    const int height = int(std::ceil(document->size().height()));
    document->clear();
    return height;
}

// Lines a text of `advance` pixels takes when wrapped at `width`.
int lineCount(double advance, int width)
{
    // An advance of 250 at width 100 takes 3 lines. An empty text still takes one, and a width of
    // zero or less counts as 1, which keeps the division defined.
    return std::max(1, int(std::ceil(advance / std::max(1, width))));
}

} // namespace

LyricSentenceItem::LyricSentenceItem(int index, QWidget *parent)
    : QWidget(parent), m_index(index), m_english(new QLabel(this)), m_chinese(new QLabel(this))
{
    // The two lines are placed by hand: a layout would ask the labels for their size hints,
    // each a layout of the whole text, every time a row is shown.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Makes hasHeightForWidth() true, so LyricRowList::measure asks heightForWidth instead of the
    // size hint.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (QLabel *label : {m_english, m_chinese}) {
        label->setTextFormat(Qt::RichText);
        label->setWordWrap(true);
    }
    m_english->setObjectName(QStringLiteral("lyricEnglish"));
    m_chinese->setObjectName(QStringLiteral("lyricChinese"));
}

QMargins LyricSentenceItem::padding()
{
    const int horizontal = int(SizeExtension::w(kItemHorizontalPadding));
    const int vertical = int(SizeExtension::h(kItemVerticalPadding));
    return {horizontal, vertical, horizontal, vertical};
}

int LyricSentenceItem::heightForWidth(int width) const
{
    const QMargins margins = padding();
    const auto [english, chinese] = lineHeights(std::max(0, width - margins.left() - margins.right()));
    // Adds up the same parts that placeLines stacks; a part changed in one must change in the
    // other, or texts are cut off or leave a gap.
    return margins.top() + english + int(SizeExtension::h(kLineGap)) + chinese + margins.bottom();
}

// Each answer lays a whole text out: they are kept for the width asked last.
std::pair<int, int> LyricSentenceItem::lineHeights(int width) const
{
    // Measuring a row and then placing its lines asks for the same inner width, so the second
    // answer comes from the cache. setFonts resets the width to -1, which no caller passes because
    // both clamp to 0.
    if (width != m_linesWidth) {
        m_linesWidth = width;
        m_lineHeights = {richTextHeight(m_english->text(), m_english->font(), width),
                         richTextHeight(m_chinese->text(), m_chinese->font(), width)};
    }
    return m_lineHeights;
}

void LyricSentenceItem::setFonts(const QFont &english, const QFont &chinese)
{
    m_english->setFont(english);
    m_chinese->setFont(chinese);
    m_linesWidth = -1;
    if (testAttribute(Qt::WA_Resized))
        placeLines();
}

void LyricSentenceItem::setTexts(const QString &english, const QString &chinese)
{
    // Only colours, links and highlights change between renderings: the lines keep their heights.
    m_english->setText(english);
    m_chinese->setText(chinese);
}

void LyricSentenceItem::resizeEvent(QResizeEvent *)
{
    placeLines();
}

void LyricSentenceItem::placeLines()
{
    const QMargins margins = padding();
    const int inner = std::max(0, width() - margins.left() - margins.right());
    const auto [english, chinese] = lineHeights(inner);
    m_english->setGeometry(margins.left(), margins.top(), inner, english);
    m_chinese->setGeometry(margins.left(), margins.top() + english + int(SizeExtension::h(kLineGap)), inner, chinese);
}

// Accepting the press makes the release come here, where the tap is decided.
void LyricSentenceItem::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void LyricSentenceItem::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit tapped(m_index);
}

LyricView::LyricView(SentenceList sentenceList, int coverType, int mediaType,
                     std::function<void(Duration)> onSentenceTap, TxVodPlayerGetController *player, QWidget *parent)
    : QWidget(parent), m_sentences(std::move(sentenceList)), m_coverType(coverType), m_mediaType(mediaType),
      m_onSentenceTap(std::move(onSentenceTap)), m_player(player ? player : TxVodPlayerGetController::to()),
      m_rootLayout(new QVBoxLayout(this)), m_rows(new LyricRowList(this)), m_scrollAnimation(new QVariantAnimation(this))
{
    m_rootLayout->setContentsMargins(0, 0, 0, 0);
    m_rootLayout->addWidget(m_rows);

    m_scrollAnimation->setDuration(int(kScrollDuration.count()));
    m_scrollAnimation->setEasingCurve(QEasingCurve::OutCubic);
    m_scrollAnimation->setStartValue(0.0);
    m_scrollAnimation->setEndValue(1.0);
    connect(m_scrollAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        if (m_scrollTarget < 0)
            return;
        QScrollBar *bar = m_rows->verticalScrollBar();
        // The end is worked out on each step, since rows measured on the way can move the target.
        // From 1000 towards 1600, a value of 0.5 puts the bar at 1300.
        const int target = m_rows->rowOffset(m_scrollTarget) -
                           int(lyric::scrollAlignment(m_mediaType) * m_rows->viewport()->height());
        const int end = std::clamp(target, bar->minimum(), bar->maximum());
        bar->setValue(int(m_scrollStart + (end - m_scrollStart) * value.toDouble()));
    });
    connect(m_scrollAnimation, &QVariantAnimation::finished, this, [this] {
        // The empty range lets the row list drop the rows held for this scroll.
        m_scrollTarget = -1;
        m_rows->keepBuilt(-1, -2);
    });
    // Rows above the view measured on the way move the view; the scroll's start moves with it.
    connect(m_rows, &LyricRowList::shifted, this, [this](int delta) { m_scrollStart += delta; });

    if (m_player)
        m_player->positionStream().listen(this, [this](const Duration &position) { followPosition(position); });
    resetRows();
}

QSize LyricView::sizeHint() const
{
    const QSizeF screen = core::ScreenAdaptation::instance().windowSize();
    const double share = m_mediaType == lyric::kVideoMediaType ? kVideoChapterHeightShare : 1.0;
    return {QWidget::sizeHint().width(), qRound(screen.height() * share)};
}

void LyricView::setWordLookup(WordLookup lookup)
{
    wordLookup() = std::move(lookup);
}

void LyricView::setSentenceList(SentenceList sentenceList)
{
    m_sentences = std::move(sentenceList);
    m_currentIndex = -1;
    resetRows();
}

void LyricView::setCoverType(int coverType)
{
    m_coverType = coverType;
    renderBuiltItems();
}

void LyricView::setReadSetting(int fontLevel, bool autoPage)
{
    // Stored before the early return, so paging can change while the font level stays.
    m_autoPage = autoPage;
    if (fontLevel == m_fontLevel)
        return;
    m_fontLevel = fontLevel;
    // The order matters: new fonts are chosen, given to the built rows, and only then are heights
    // forgotten, because invalidateHeights measures with whatever fonts the rows have.
    updateFonts();
    renderBuiltItems();
    m_rows->invalidateHeights();
}

LyricSentenceItem *LyricView::item(int index) const
{
    return qobject_cast<LyricSentenceItem *>(m_rows->rowWidget(index));
}

int LyricView::itemTop(int index) const { return m_rows->rowOffset(index); }

int LyricView::builtItemCount() const { return m_rows->builtCount(); }

QAbstractScrollArea *LyricView::scrollArea() const { return m_rows; }

void LyricView::resetRows()
{
    // Stopping part way does not emit finished, so the target is cleared by hand.
    m_scrollAnimation->stop();
    m_scrollTarget = -1;
    // Needed before setRows, whose estimates use the character widths and line heights found here.
    updateFonts();
    delete m_loading;
    m_loading = nullptr;
    m_starts.clear();
    m_starts.reserve(qsizetype(m_sentences.size()));
    // One start per sentence keeps both lists on the same indexes; a sentence without a start
    // counts as 0.
    for (const auto &sentence : m_sentences)
        m_starts.append(sentence.startMillisecond.value_or(0));
    const bool empty = m_sentences.empty();
    m_rows->setVisible(!empty);
    m_rows->setRows(
        int(m_sentences.size()), [this](int index) { return buildItem(index); },
        [this](int index, int width) { return estimateItemHeight(index, width); });
    if (empty) {
        m_loading = new core::LoadingArticleSkeletonizer(this);
        m_rootLayout->addWidget(m_loading, 1, Qt::AlignCenter);
    }
}

QWidget *LyricView::buildItem(int index)
{
    // Has no parent yet: LyricRowList takes it into its viewport when it stores it.
    auto *item = new LyricSentenceItem(index);
    connect(item, &LyricSentenceItem::tapped, this, &LyricView::onItemTapped);
    connect(item->englishLabel(), &QLabel::linkActivated, this, [this](const QString &link) { tapWord(link.toInt()); });
    item->setFonts(m_englishFont, m_chineseFont);
    render(item);
    return item;
}

// A row's height from its texts' lengths (wrapped at the row's width), until it is built and
// measured. Only the scroll bar's length and the places of rows far from the view rest on it.
int LyricView::estimateItemHeight(int index, int width) const
{
    const auto &sentence = m_sentences[size_t(index)];
    const int textWidth = width - 2 * int(SizeExtension::w(kItemHorizontalPadding));
    const qsizetype englishLength = sentence.sentenceEn ? sentence.sentenceEn->size() : 0;
    const qsizetype chineseLength = sentence.sentenceCn ? sentence.sentenceCn->size() : 0;
    // At 8 pixels a character, 60 characters need 480, which is 3 lines at a text width of 200.
    const int englishLines = lineCount(m_englishCharWidth * double(englishLength), textWidth);
    const int chineseLines = lineCount(m_chineseCharWidth * double(chineseLength), textWidth);
    return 2 * int(SizeExtension::h(kItemVerticalPadding)) + int(SizeExtension::h(kLineGap)) +
           englishLines * m_englishLineHeight + chineseLines * m_chineseLineHeight;
}

void LyricView::updateFonts()
{
    m_englishFont = englishFont(m_fontLevel);
    m_chineseFont = chineseFont(m_fontLevel);
    const QFontMetricsF english(m_englishFont);
    const QFontMetricsF chinese(m_chineseFont);
    m_englishCharWidth = english.averageCharWidth();
    // Chinese characters are as wide as the font is high.
    m_chineseCharWidth = m_chineseFont.pixelSize();
    m_englishLineHeight = qRound(english.lineSpacing());
    m_chineseLineHeight = qRound(chinese.lineSpacing());
}

QStringList LyricView::currentWords() const
{
    if (m_currentIndex < 0 || m_currentIndex >= int(m_sentences.size()))
        return {};
    // englishHtml numbers its links from this list and tapWord looks them up in it, so both must
    // split alike. Empty parts are skipped: a double space does not use up a number.
    return m_sentences[size_t(m_currentIndex)].sentenceEn.value_or(QString()).split(kWordSeparator, Qt::SkipEmptyParts);
}

QString LyricView::englishHtml(int index) const
{
    const bool isCurrent = index == m_currentIndex;
    const lyric::TextLook look = lyric::englishLook(m_coverType, isCurrent);
    if (!isCurrent)
        return styledSpan(m_sentences[size_t(index)].sentenceEn.value_or(QString()).toHtmlEscaped(), look);
    QString html;
    const QStringList words = currentWords();
    for (int i = 0; i < words.size(); ++i) {
        // Ignoring case, every occurrence of the word in the sentence is marked, but punctuation
        // counts: tapping "dog" does not mark "dog,".
        const bool tapped = !m_tappedWord.isEmpty() && words[i].compare(m_tappedWord, Qt::CaseInsensitive) == 0;
        // Escaped before it is wrapped, so markup characters in a sentence show as text. "Good
        // morning" becomes link 0 with "Good " and link 1 with "morning ".
        const QString piece = styledSpan((words[i] + kWordSeparator).toHtmlEscaped(), look,
                                         tapped ? kTappedWordBackground : QString());
        html += QStringLiteral("<a href=\"%1\" style=\"text-decoration:none\">%2</a>").arg(i).arg(piece);
    }
    return html;
}

QString LyricView::chineseHtml(int index) const
{
    return styledSpan(m_sentences[size_t(index)].sentenceCn.value_or(QString()).toHtmlEscaped(),
                      lyric::chineseLook(m_coverType, index == m_currentIndex));
}

// Does nothing for -1 or a row not built, so callers pass the previous index unchecked; an unbuilt
// row gets its current look in buildItem.
void LyricView::renderItem(int index)
{
    // Colours, links and the tapped word only: the row keeps its height.
    if (LyricSentenceItem *item = this->item(index))
        render(item);
}

void LyricView::render(LyricSentenceItem *item) const
{
    const int index = item->index();
    const bool isCurrent = index == m_currentIndex;
    // Without text interaction a label lets the press through to the row, which makes the whole
    // sentence tappable. In the current sentence the label takes clicks on its word links.
    item->englishLabel()->setTextInteractionFlags(isCurrent ? Qt::LinksAccessibleByMouse : Qt::NoTextInteraction);
    item->setTexts(englishHtml(index), chineseHtml(index));
    item->setCursor(isCurrent ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

void LyricView::renderBuiltItems()
{
    for (int i = 0; i < itemCount(); ++i) {
        if (LyricSentenceItem *item = this->item(i)) {
            item->setFonts(m_englishFont, m_chineseFont);
            render(item);
        }
    }
}

void LyricView::followPosition(Duration position)
{
    // Positions at or before 0 select nothing, and a hidden view keeps its highlight until a
    // position arrives after it is shown.
    if (position.count() <= 0 || !isVisible())
        return;
    int index = lyric::sentenceIndexAt(m_starts, position.count());
    if (index == m_currentIndex)
        return;
    // sentenceIndexAt gives -1 for an empty list; index 0 then finds no row, so nothing is drawn
    // or scrolled.
    if (index < 0 || index >= int(m_sentences.size()))
        index = 0;
    const int previous = m_currentIndex;
    // Set before both renderings, since render compares each row with it: the old row loses its
    // links and highlight, the new one gains them.
    m_currentIndex = index;
    renderItem(previous);
    renderItem(index);
    // Scrolls from the event loop, after this position has been handled. scrollToCurrent reads the
    // index again, so it goes to the sentence current at that time.
    if (m_autoPage)
        QTimer::singleShot(0, this, &LyricView::scrollToCurrent);
}

QList<int> LyricView::visibleItems() const { return m_rows->visibleRows(); }

void LyricView::scrollToCurrent()
{
    if (m_currentIndex < 0 || !lyric::shouldScroll(m_currentIndex, itemCount(), visibleItems()))
        return;
    scrollToItem(m_currentIndex);
}

void LyricView::scrollToItem(int index)
{
    if (index < 0 || index >= itemCount())
        return;
    m_scrollAnimation->stop();
    // The rows from the top of the view the scroll ends on down to the target are measured
    // first, so the target's place is exact; they stay built while the scroll heads there.
    // The rows below the target do not move it: they are built as the scroll brings them
    // near, so one position does not build a whole screen of rows at once.
    const int viewport = m_rows->viewport()->height();
    // In a viewport 1000 high, an audio sentence starting at 3000 gives a top of 2800, so the rows
    // from 2800 down to the target are measured.
    const int top = m_rows->rowOffset(index) - int(lyric::scrollAlignment(m_mediaType) * viewport);
    m_rows->keepBuilt(std::min(m_rows->rowAt(std::max(0, top)), index), index);
    m_scrollStart = m_rows->verticalScrollBar()->value();
    // Set before start(), because the valueChanged handler returns while the target is -1.
    m_scrollTarget = index;
    m_scrollAnimation->start();
}

void LyricView::reset()
{
    const int previous = m_currentIndex;
    m_currentIndex = -1;
    renderItem(previous);
    // Skips the shouldScroll test, so the list goes to the top even when the first row is in view.
    // Row 0 gives a target above the content, which is clamped to the bar's minimum.
    scrollToItem(0);
}

void LyricView::onItemTapped(int index)
{
    if (index == m_currentIndex || !m_onSentenceTap)
        return;
    // The highlight does not move here; it follows once the player reports a position in that
    // sentence. A sentence without a start passes 0.
    m_onSentenceTap(Duration(m_sentences[size_t(index)].startMillisecond.value_or(0)));
}

void LyricView::tapWord(int pieceIndex)
{
    const QStringList words = currentWords();
    if (pieceIndex < 0 || pieceIndex >= words.size())
        return;
    m_tappedWord = words[pieceIndex];
    renderItem(m_currentIndex);
    if (m_player)
        m_player->pause();
    // Renders whichever sentence is current when the lookup ends. If that changed meanwhile, the
    // earlier row lost its mark when it stopped being current.
    const auto clearWord = [this] {
        m_tappedWord.clear();
        renderItem(m_currentIndex);
    };
    if (!wordLookup()) {
        clearWord();
        return;
    }
    wordLookup()(this, m_tappedWord).finally(this, clearWord);
}

} // namespace media
