#include "page/article/article_read_tab/paragraph/ExtensiveParagraphList.h"

#include "core/extension/SizeExtension.h"
#include "page/article/article_read_tab/ArticleTabPager.h"
#include "page/article/article_read_tab/paragraph/TokenParagraphView.h"
#include "widget/AssetPainter.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace article {

using core::SizeExtension;
using model::sw_book_read_detail::ExtensiveList;
using model::sw_book_read_detail::SpecialWords;

double extensiveEnglishSize(int fontSizeValue)
{
    return SizeExtension::dr(16 + 4.0 * fontSizeValue, 20 + 4.0 * fontSizeValue);
}

double extensiveChineseSize(int fontSizeValue)
{
    return SizeExtension::dr(13 + 4.0 * fontSizeValue, 16 + 4.0 * fontSizeValue);
}

ExtensiveParagraphText::ExtensiveParagraphText(int paragraphKey, QWidget *parent)
    : QWidget(parent), m_paragraphKey(paragraphKey), m_view(new TokenParagraphView)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_popup = new interaction::QuorvaneEnglishPopup(
        m_view, &m_popupController,
        [this]() {
            if (m_openPhrase && m_host.onHighlight)
                m_host.onHighlight(m_openPhrase->text);
        },
        [this]() {
            m_openPhrase.reset();
            if (m_host.onHighlightClear)
                m_host.onHighlightClear();
        },
        this);
    layout->addWidget(m_popup);
}

ExtensiveParagraphText::~ExtensiveParagraphText()
{
    for (const auto &connection : m_scrollConnections)
        disconnect(connection);
    // The bubble refers to its controller, a member, so it goes first; its close is not reported,
    // since the host may be going too.
    m_host = {};
    m_popup->setController(nullptr);
    delete m_popup;
}

QWidget *ExtensiveParagraphText::bubble() const
{
    return m_popup->bubbleOverlay();
}

void ExtensiveParagraphText::setConfiguration(const ExtensiveList &paragraph, const SpecialWordIndex &specialWords,
                                              const ExtensiveParagraphStyle &style, const QString &highlight,
                                              const ExtensiveParagraphHost &host)
{
    ExtensiveParagraphContent content(paragraph.textList.value_or(std::vector<model::sw_book_read_detail::TextList>{}),
                                      specialWords);
    bool closeAfterFrame = false;
    if (m_configured && m_openPhrase) {
        const bool textChanged = content.text() != m_content.text();
        const bool phraseGone = std::find(content.phrases().begin(), content.phrases().end(), *m_openPhrase) ==
                                content.phrases().end();
        const bool fontChanged = style.fontSizeValue != m_style.fontSizeValue || style.fontWeight != m_style.fontWeight;
        closeAfterFrame = textChanged || phraseGone || fontChanged;
    }
    // When only the highlight changes the text keeps its layout: the paragraphs that mark (or
    // marked) the highlighted text repaint their backgrounds, the others stay as they are.
    const bool sameText = m_configured && content.text() == m_content.text() &&
                          content.phrases() == m_content.phrases() && style == m_style;
    const bool marksChange = showsHighlight(highlight) || showsHighlight(m_highlight);
    m_content = std::move(content);
    m_style = style;
    m_highlight = highlight;
    m_host = host;
    m_configured = true;
    if (!sameText)
        renderSpans();
    else if (marksChange)
        m_view->setBackgrounds(spanBackgrounds());
    if (closeAfterFrame)
        scheduleClose();
}

bool ExtensiveParagraphText::showsHighlight(const QString &highlight) const
{
    if (highlight.isEmpty())
        return false;
    for (int j = 0; j < int(m_content.words().size()); ++j)
        if (highlightKey(j) == highlight)
            return true;
    return false;
}

// What a tap on word `index` highlights: its phrase's text, or the word as received.
QString ExtensiveParagraphText::highlightKey(int index) const
{
    const ExtensivePhrase *phrase = m_content.phraseAt(index);
    return phrase ? phrase->text : m_content.words()[std::size_t(index)].raw;
}

std::vector<std::optional<QColor>> ExtensiveParagraphText::spanBackgrounds() const
{
    std::vector<std::optional<QColor>> backgrounds(m_content.words().size());
    if (m_highlight.isEmpty())
        return backgrounds;
    for (int j = 0; j < int(backgrounds.size()); ++j)
        if (highlightKey(j) == m_highlight)
            backgrounds[std::size_t(j)] = m_style.highlight;
    return backgrounds;
}

void ExtensiveParagraphText::renderSpans()
{
    std::vector<TokenSpan> spans;
    const auto &words = m_content.words();
    spans.reserve(words.size());
    for (int j = 0; j < int(words.size()); ++j) {
        const ExtensiveWord &word = words[std::size_t(j)];
        const ExtensivePhrase *phrase = m_content.phraseAt(j);
        TokenSpan span;
        span.display = word.display;
        span.tapRange = word.range;
        if (phrase) {
            if (!phrase->translation.trimmed().isEmpty()) {
                span.tapRange = phrase->range;
                const ExtensivePhrase copy = *phrase;
                span.onTap = [this, copy](const QPointF &globalPos) { openPhrase(copy, globalPos); };
            }
        } else if (!word.raw.trimmed().isEmpty() && m_host.recognizers) {
            QPointer<WordTapRecognizer> recognizer = m_host.recognizers(
                QStringLiteral("extensive_%1_%2").arg(m_paragraphKey).arg(j), word.raw);
            span.onTap = [recognizer](const QPointF &) {
                if (recognizer)
                    recognizer->tap();
            };
        }
        spans.push_back(std::move(span));
    }
    const auto backgrounds = spanBackgrounds();
    for (std::size_t j = 0; j < spans.size(); ++j)
        spans[j].background = backgrounds[j];
    TokenParagraphStyle style;
    style.font = core::widgetFont(extensiveEnglishSize(m_style.fontSizeValue), m_style.fontWeight, true);
    style.color = m_style.primary;
    style.lineHeight = 1.5;
    m_view->setContent(spans, style, m_content.annotations());
}

void ExtensiveParagraphText::openPhraseAt(int phraseIndex)
{
    if (phraseIndex < 0 || phraseIndex >= int(m_content.phrases().size()))
        return;
    const ExtensivePhrase &phrase = m_content.phrases()[std::size_t(phraseIndex)];
    openPhrase(phrase, QPointF());
}

void ExtensiveParagraphText::openPhrase(const ExtensivePhrase &phrase, const QPointF &globalPos)
{
    const auto anchor = m_view->globalAnchorForRange(
        phrase.range, globalPos.isNull() ? std::nullopt : std::optional<QPointF>(globalPos));
    if (!anchor || phrase.translation.trimmed().isEmpty())
        return;
    m_popupController.hide();
    m_openPhrase = phrase;
    m_popupController.show(*anchor, phrase.translation);
}

void ExtensiveParagraphText::closeBubble()
{
    m_popupController.hide();
}

void ExtensiveParagraphText::scheduleClose()
{
    if (!m_openPhrase)
        return;
    const ExtensivePhrase phrase = *m_openPhrase;
    QTimer::singleShot(0, this, [this, phrase]() {
        if (m_openPhrase && *m_openPhrase == phrase)
            closeBubble();
    });
}

void ExtensiveParagraphText::watchScrolling()
{
    for (const auto &connection : m_scrollConnections)
        disconnect(connection);
    m_scrollConnections.clear();
    const auto hide = [this]() { m_popupController.hide(); };
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(ancestor)) {
            m_scrollConnections.push_back(connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, hide));
            m_scrollConnections.push_back(connect(area->horizontalScrollBar(), &QScrollBar::valueChanged, this, hide));
        } else if (auto *pager = qobject_cast<ArticleTabPager *>(ancestor)) {
            m_scrollConnections.push_back(connect(pager, &ArticleTabPager::positionChanged, this, hide));
        }
    }
}

bool ExtensiveParagraphText::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::ParentChange:
        watchScrolling();
        scheduleClose();
        break;
    case QEvent::Resize:
        if (m_lastWidth >= 0 && m_lastWidth != width())
            scheduleClose();
        m_lastWidth = width();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

// ---- the list ----

ExtensiveParagraphListWidget::ExtensiveParagraphListWidget(QWidget *parent)
    : QWidget(parent), m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
}

void ExtensiveParagraphListWidget::setConfiguration(const std::vector<ExtensiveList> &paragraphs,
                                                    const std::vector<SpecialWords> &specialWords,
                                                    const ExtensiveParagraphStyle &style, const QString &highlight,
                                                    const ExtensiveParagraphHost &host)
{
    // Paragraphs are kept across configurations, so an open bubble survives a highlight change.
    if (m_texts.size() != int(paragraphs.size())) {
        for (QWidget *widget : m_texts)
            delete widget;
        for (QWidget *widget : m_chinese)
            delete widget;
        for (QWidget *widget : m_spaces)
            delete widget;
        m_texts.clear();
        m_chinese.clear();
        m_spaces.clear();
        for (int i = 0; i < int(paragraphs.size()); ++i) {
            auto *text = new ExtensiveParagraphText(i, this);
            auto *chinese = new QLabel(this);
            chinese->setObjectName(QStringLiteral("extensiveChinese"));
            chinese->setTextFormat(Qt::PlainText);
            chinese->setWordWrap(true);
            auto *space = new QWidget(this);
            m_column->addWidget(text);
            m_column->addWidget(chinese);
            m_column->addWidget(space);
            m_texts << text;
            m_chinese << chinese;
            m_spaces << space;
        }
    }
    const double space = style.paragraphSpace.value_or(SizeExtension::dh(12, 28));
    const SpecialWordIndex index(specialWords);
    for (int i = 0; i < int(paragraphs.size()); ++i) {
        const ExtensiveList &paragraph = paragraphs[std::size_t(i)];
        m_texts[i]->setConfiguration(paragraph, index, style, highlight, host);
        QLabel *chinese = m_chinese[i];
        chinese->setVisible(style.showChinese);
        chinese->setText(paragraph.sentenceCn.value_or(QString()));
        chinese->setFont(core::widgetFont(extensiveChineseSize(style.fontSizeValue), QFont::Normal));
        QPalette palette = chinese->palette();
        palette.setColor(QPalette::WindowText, style.secondary);
        chinese->setPalette(palette);
        m_spaces[i]->setFixedHeight(int(std::lround(space)));
    }
}

} // namespace article
