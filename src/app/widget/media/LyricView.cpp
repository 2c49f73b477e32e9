#include "LyricView.h"

#include "LyricFollow.h"
#include "common/audio/TxVodPlayerGetController.h"
#include "common/style/AppTextStyles.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/PageStateViews.h"

#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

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

} // namespace

LyricSentenceItem::LyricSentenceItem(int index, QWidget *parent)
    : QWidget(parent), m_index(index), m_english(new QLabel(this)), m_chinese(new QLabel(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(int(SizeExtension::w(kItemHorizontalPadding)), int(SizeExtension::h(kItemVerticalPadding)),
                               int(SizeExtension::w(kItemHorizontalPadding)), int(SizeExtension::h(kItemVerticalPadding)));
    layout->setSpacing(int(SizeExtension::h(kLineGap)));
    for (QLabel *label : {m_english, m_chinese}) {
        label->setTextFormat(Qt::RichText);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    m_english->setObjectName(QStringLiteral("lyricEnglish"));
    m_chinese->setObjectName(QStringLiteral("lyricChinese"));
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
      m_rootLayout(new QVBoxLayout(this)), m_scrollArea(new QScrollArea(this)),
      m_scrollAnimation(new QVariantAnimation(this))
{
    m_rootLayout->setContentsMargins(0, 0, 0, 0);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    m_itemLayout = new QVBoxLayout(content);
    m_itemLayout->setContentsMargins(0, 0, 0, 0);
    m_itemLayout->setSpacing(0);
    m_scrollArea->setWidget(content);
    m_rootLayout->addWidget(m_scrollArea);

    m_scrollAnimation->setDuration(int(kScrollDuration.count()));
    m_scrollAnimation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_scrollAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { m_scrollArea->verticalScrollBar()->setValue(value.toInt()); });

    if (m_player)
        m_player->positionStream().listen(this, [this](const Duration &position) { followPosition(position); });
    rebuildItems();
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
    rebuildItems();
}

void LyricView::setCoverType(int coverType)
{
    m_coverType = coverType;
    for (int i = 0; i < m_items.size(); ++i)
        renderItem(i);
}

void LyricView::setReadSetting(int fontLevel, bool autoPage)
{
    m_autoPage = autoPage;
    if (fontLevel == m_fontLevel)
        return;
    m_fontLevel = fontLevel;
    for (int i = 0; i < m_items.size(); ++i)
        renderItem(i);
}

void LyricView::rebuildItems()
{
    while (QLayoutItem *entry = m_itemLayout->takeAt(0)) {
        delete entry->widget();
        delete entry;
    }
    m_items.clear();
    delete m_loading;
    m_loading = nullptr;
    const bool empty = m_sentences.empty();
    m_scrollArea->setVisible(!empty);
    if (empty) {
        m_loading = new core::LoadingArticleSkeletonizer(this);
        m_rootLayout->addWidget(m_loading, 1, Qt::AlignCenter);
        return;
    }
    for (int i = 0; i < int(m_sentences.size()); ++i) {
        auto *item = new LyricSentenceItem(i);
        connect(item, &LyricSentenceItem::tapped, this, &LyricView::onItemTapped);
        connect(item->englishLabel(), &QLabel::linkActivated, this,
                [this](const QString &link) { tapWord(link.toInt()); });
        m_itemLayout->addWidget(item);
        m_items.append(item);
        renderItem(i);
    }
    m_itemLayout->addStretch(1);
}

QStringList LyricView::currentWords() const
{
    if (m_currentIndex < 0 || m_currentIndex >= int(m_sentences.size()))
        return {};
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
        const bool tapped = !m_tappedWord.isEmpty() && words[i].compare(m_tappedWord, Qt::CaseInsensitive) == 0;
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

void LyricView::renderItem(int index)
{
    LyricSentenceItem *item = m_items.value(index);
    if (!item)
        return;
    const bool isCurrent = index == m_currentIndex;
    item->englishLabel()->setFont(englishFont(m_fontLevel));
    item->chineseLabel()->setFont(chineseFont(m_fontLevel));
    item->englishLabel()->setTextInteractionFlags(isCurrent ? Qt::LinksAccessibleByMouse : Qt::NoTextInteraction);
    item->englishLabel()->setText(englishHtml(index));
    item->chineseLabel()->setText(chineseHtml(index));
    item->setCursor(isCurrent ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

void LyricView::followPosition(Duration position)
{
    if (position.count() <= 0 || !isVisible())
        return;
    QList<qint64> starts;
    for (const auto &sentence : m_sentences)
        starts.append(sentence.startMillisecond.value_or(0));
    int index = lyric::sentenceIndexAt(starts, position.count());
    if (index == m_currentIndex)
        return;
    if (index < 0 || index >= int(m_sentences.size()))
        index = 0;
    const int previous = m_currentIndex;
    m_currentIndex = index;
    renderItem(previous);
    renderItem(index);
    if (m_autoPage)
        QTimer::singleShot(0, this, &LyricView::scrollToCurrent);
}

QList<int> LyricView::visibleItems() const
{
    QList<int> visible;
    const int top = m_scrollArea->verticalScrollBar()->value();
    const QRect shown(0, top, m_scrollArea->viewport()->width(), m_scrollArea->viewport()->height());
    for (LyricSentenceItem *item : m_items) {
        if (item->geometry().intersects(shown))
            visible.append(item->index());
    }
    return visible;
}

void LyricView::scrollToCurrent()
{
    m_itemLayout->activate();
    if (m_currentIndex < 0 || !lyric::shouldScroll(m_currentIndex, itemCount(), visibleItems()))
        return;
    scrollToItem(m_currentIndex);
}

void LyricView::scrollToItem(int index)
{
    LyricSentenceItem *item = m_items.value(index);
    if (!item)
        return;
    // Rows re-rendered this frame (a new font size, a wrapped line) settle their heights first.
    m_itemLayout->activate();
    QScrollBar *bar = m_scrollArea->verticalScrollBar();
    const int target = item->y() - int(lyric::scrollAlignment(m_mediaType) * m_scrollArea->viewport()->height());
    m_scrollAnimation->stop();
    m_scrollAnimation->setStartValue(bar->value());
    m_scrollAnimation->setEndValue(std::clamp(target, bar->minimum(), bar->maximum()));
    m_scrollAnimation->start();
}

void LyricView::reset()
{
    const int previous = m_currentIndex;
    m_currentIndex = -1;
    renderItem(previous);
    scrollToItem(0);
}

void LyricView::onItemTapped(int index)
{
    if (index == m_currentIndex || !m_onSentenceTap)
        return;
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
