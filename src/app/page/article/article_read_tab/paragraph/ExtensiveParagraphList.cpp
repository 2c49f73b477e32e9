#include "page/article/article_read_tab/paragraph/ExtensiveParagraphList.h"

#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "page/article/article_read_tab/ArticleTabPager.h"
#include "page/article/article_read_tab/paragraph/TokenParagraphView.h"
#include "widget/AssetPainter.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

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

namespace {

TokenParagraphStyle englishStyle(const ExtensiveParagraphStyle &style)
{
    TokenParagraphStyle english;
    english.font = core::widgetFont(extensiveEnglishSize(style.fontSizeValue), style.fontWeight, true);
    english.color = style.primary;
    english.lineHeight = 1.5;
    return english;
}

} // namespace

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
    setConfiguration(ExtensiveParagraphContent(paragraph.textList.value_or(std::vector<model::sw_book_read_detail::TextList>{}),
                                               specialWords),
                     style, highlight, host);
}

void ExtensiveParagraphText::setConfiguration(const ExtensiveParagraphContent &content, const ExtensiveParagraphStyle &style,
                                              const QString &highlight, const ExtensiveParagraphHost &host)
{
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
    if (!sameText)
        m_content = content;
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
            // The host's recogniser is asked for at the tap, not for every word shown: a
            // paragraph comes into view without a look-up per word, and a tap always reaches
            // the host's current recogniser.
            span.onTap = [this, j](const QPointF &) {
                if (!m_host.recognizers)
                    return;
                const QPointer<WordTapRecognizer> recognizer = m_host.recognizers(
                    QStringLiteral("extensive_%1_%2").arg(m_paragraphKey).arg(j), m_content.words()[std::size_t(j)].raw);
                if (recognizer)
                    recognizer->tap();
            };
        }
        spans.push_back(std::move(span));
    }
    const auto backgrounds = spanBackgrounds();
    for (std::size_t j = 0; j < spans.size(); ++j)
        spans[j].background = backgrounds[j];
    m_view->setContent(spans, englishStyle(m_style), m_content.annotations());
}

void ExtensiveParagraphText::refreshSizes()
{
    if (m_configured)
        renderSpans();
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

// One paragraph's place in the list: its measured height until the paragraph is built, then
// the paragraph itself (its text, its Chinese line and the space after it).
class ExtensiveParagraphSlot : public QWidget {
public:
    ExtensiveParagraphSlot(ExtensiveParagraphListWidget *list, int index) : QWidget(list), m_list(list), m_index(index) {}

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        return layout() ? QWidget::heightForWidth(width) : m_list->measuredHeight(m_index, width);
    }
    QSize sizeHint() const override
    {
        if (layout())
            return QWidget::sizeHint();
        return {width(), width() > 0 ? heightForWidth(width()) : 0};
    }
    QSize minimumSizeHint() const override { return layout() ? QWidget::minimumSizeHint() : QSize(0, 0); }

private:
    ExtensiveParagraphListWidget *m_list;
    int m_index;
};

namespace {

// The paragraphs' texts as received, to tell new text from the same text highlighted anew.
QString contentKey(const std::vector<ExtensiveList> &paragraphs, const std::vector<SpecialWords> &specialWords)
{
    QString key;
    for (const ExtensiveList &paragraph : paragraphs) {
        for (const auto &token : paragraph.textList.value_or(std::vector<model::sw_book_read_detail::TextList>{})) {
            key += token.words.value_or(QString());
            key += QChar(token.underLine.value_or(0) == 1 ? 0x1F : 0x1D);
        }
        key += QChar(0x1E);
        key += paragraph.sentenceCn.value_or(QString());
        key += QChar(0x1E);
    }
    for (const SpecialWords &special : specialWords) {
        key += special.words.has_value() ? special.words.value() : QStringLiteral("\x01");
        key += QChar(0x1F);
        key += special.wordsList.join(QChar(0x1F));
        key += QChar(0x1F);
        key += special.translation.value_or(QString());
        key += QChar(0x1E);
    }
    return key;
}

} // namespace

// Measures paragraphs as their built views will lay them out: the text written into one
// never-shown paragraph as the view writes it, with its underlines' room below, and the Chinese
// line in a label like the built one. No widgets, taps or bubble per paragraph.
struct ExtensiveParagraphListWidget::Probe {
    Probe()
    {
        chinese.setTextFormat(Qt::PlainText);
        chinese.setWordWrap(true);
    }

    int englishHeight(const ExtensiveParagraphContent &content, const ExtensiveParagraphStyle &style, int width)
    {
        const TokenParagraphStyle english = englishStyle(style);
        QTextDocument *document = text.document();
        // A new default font lays out the text already there: only when it changes.
        if (!font || *font != english.font) {
            text.setFont(english.font);
            font = english.font;
        }
        {
            const QSignalBlocker blocker(document);
            document->clear();
            QTextCursor cursor(document);
            cursor.beginEditBlock();
            writeTokenText(cursor, content.text(), english);
            cursor.endEditBlock();
        }
        // As the annotated view measures a width: the text's height, and the underlines' room
        // below its last line.
        const int textHeight = text.heightForWidth(width);
        auto reaching = annotationsOnLastLine(content.annotations(), *document);
        if (reaching.empty())
            return textHeight;
        annotations.setAnnotations(std::move(reaching));
        text.setMeasureWidth(width);
        const int height = int(std::ceil(annotations.layout(text, textHeight)));
        text.setMeasureWidth(std::nullopt);
        return height;
    }

    // An underline hangs a few pixels below its line's text, and every line but the last has
    // half a line of space below it and a whole line after that: only the underlines of the
    // last line can reach below the text. Those, and the bars under the same phrases (they
    // move a phrase's dashes lower), are all the height depends on.
    static std::vector<interaction::ParagraphAnnotation> annotationsOnLastLine(
        const std::vector<interaction::ParagraphAnnotation> &all, const QTextDocument &document)
    {
        using interaction::ParagraphUnderline;
        const QTextBlock block = document.lastBlock();
        const QTextLayout *layout = block.layout();
        if (!layout || layout->lineCount() == 0)
            return all;
        const int lastLineStart = block.position() + layout->lineAt(layout->lineCount() - 1).textStart();
        std::vector<interaction::ParagraphAnnotation> reaching;
        std::vector<interaction::TextRange> phrases;
        for (const auto &annotation : all) {
            if (annotation.range.end <= lastLineStart)
                continue;
            reaching.push_back(annotation);
            if (annotation.underline == ParagraphUnderline::dashed)
                phrases.push_back(annotation.range);
        }
        for (const auto &annotation : all)
            if (annotation.underline == ParagraphUnderline::blue && annotation.range.end <= lastLineStart &&
                std::any_of(phrases.begin(), phrases.end(),
                            [&annotation](const interaction::TextRange &phrase) { return phrase.overlaps(annotation.range); }))
                reaching.push_back(annotation);
        return reaching;
    }

    interaction::RichParagraph text;
    interaction::RenderAnnotatedParagraph annotations;
    std::optional<QFont> font;
    QLabel chinese;
};

ExtensiveParagraphListWidget::ExtensiveParagraphListWidget(QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // A turned window: the same paragraphs (an open phrase bubble among them) take its font
    // sizes and spacing and are measured again.
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this, [this]() {
        m_guessMetrics.reset();
        for (int i = 0; i < paragraphCount(); ++i) {
            Paragraph &paragraph = m_paragraphs[std::size_t(i)];
            paragraph.measured.clear();
            if (paragraph.text) {
                paragraph.text->refreshSizes();
                configureBuilt(i);
            }
            paragraph.slot->updateGeometry();
        }
        buildNearView();
    });
}

ExtensiveParagraphListWidget::~ExtensiveParagraphListWidget()
{
    for (const auto &connection : m_scrollConnections)
        disconnect(connection);
}

void ExtensiveParagraphListWidget::setConfiguration(const std::vector<ExtensiveList> &paragraphs,
                                                    const std::vector<SpecialWords> &specialWords,
                                                    const ExtensiveParagraphStyle &style, const QString &highlight,
                                                    const ExtensiveParagraphHost &host)
{
    QString key = contentKey(paragraphs, specialWords);
    const bool sameLayout = key == m_contentKey && style == m_style && int(paragraphs.size()) == paragraphCount();
    m_style = style;
    m_highlight = highlight;
    m_host = host;
    if (sameLayout) {
        // A new highlight only repaints the built paragraphs; the others take it when built.
        for (int i = 0; i < paragraphCount(); ++i)
            if (m_paragraphs[std::size_t(i)].text)
                configureBuilt(i);
        return;
    }
    m_contentKey = std::move(key);
    m_guessMetrics.reset();
    // Paragraphs are kept across configurations, so an open bubble survives a change of style.
    if (int(paragraphs.size()) != paragraphCount()) {
        for (Paragraph &paragraph : m_paragraphs)
            delete paragraph.slot;
        m_paragraphs.clear();
        m_paragraphs.resize(paragraphs.size());
        for (int i = 0; i < paragraphCount(); ++i) {
            m_paragraphs[std::size_t(i)].slot = new ExtensiveParagraphSlot(this, i);
            layout()->addWidget(m_paragraphs[std::size_t(i)].slot);
        }
    }
    const SpecialWordIndex index(specialWords);
    for (int i = 0; i < paragraphCount(); ++i) {
        Paragraph &paragraph = m_paragraphs[std::size_t(i)];
        const ExtensiveList &source = paragraphs[std::size_t(i)];
        paragraph.content = ExtensiveParagraphContent(
            source.textList.value_or(std::vector<model::sw_book_read_detail::TextList>{}), index);
        paragraph.chineseText = source.sentenceCn.value_or(QString());
        paragraph.measured.clear();
        if (paragraph.text)
            configureBuilt(i);
        paragraph.slot->updateGeometry();
    }
    buildNearView();
}

QList<ExtensiveParagraphText *> ExtensiveParagraphListWidget::paragraphs() const
{
    QList<ExtensiveParagraphText *> built;
    for (const Paragraph &paragraph : m_paragraphs)
        if (paragraph.text)
            built << paragraph.text;
    return built;
}

QList<QLabel *> ExtensiveParagraphListWidget::chineseLines() const
{
    QList<QLabel *> built;
    for (const Paragraph &paragraph : m_paragraphs)
        if (paragraph.chinese)
            built << paragraph.chinese;
    return built;
}

ExtensiveParagraphText *ExtensiveParagraphListWidget::paragraphAt(int index)
{
    if (index < 0 || index >= paragraphCount())
        return nullptr;
    build(index);
    return m_paragraphs[std::size_t(index)].text;
}

bool ExtensiveParagraphListWidget::isBuilt(int index) const
{
    return index >= 0 && index < paragraphCount() && m_paragraphs[std::size_t(index)].text;
}

int ExtensiveParagraphListWidget::spaceHeight() const
{
    return int(std::lround(m_style.paragraphSpace.value_or(SizeExtension::dh(12, 28))));
}

void ExtensiveParagraphListWidget::styleChinese(QLabel *label, const QString &text) const
{
    label->setText(text);
    label->setFont(core::widgetFont(extensiveChineseSize(m_style.fontSizeValue), QFont::Normal));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, m_style.secondary);
    label->setPalette(palette);
    label->setForegroundRole(QPalette::WindowText);
}

// The height the built paragraph will take at `width`: its text laid out by a paragraph that is
// never shown, and its Chinese line by a label like the one it will have.
int ExtensiveParagraphListWidget::measuredHeight(int index, int width)
{
    Paragraph &paragraph = m_paragraphs[std::size_t(index)];
    for (const Paragraph::Measured &measured : paragraph.measured)
        if (measured.width == width)
            return measured.height;
    if (!isVisible()) {
        // Layouts try widths of their own before the list is shown: a guess from the text's
        // length will do until then, when every paragraph is measured at the shown width.
        if (!m_guessMetrics) {
            const QFontMetrics metrics(core::widgetFont(extensiveEnglishSize(m_style.fontSizeValue), m_style.fontWeight, true));
            m_guessMetrics = {metrics.averageCharWidth(), metrics.height()};
        }
        const auto [charWidth, lineHeight] = *m_guessMetrics;
        const int lines = 1 + int(paragraph.content.text().size()) * charWidth / std::max(1, width);
        return int(lines * lineHeight * 1.5) + spaceHeight();
    }
    if (!m_probe)
        m_probe = std::make_unique<Probe>();
    const int english = m_probe->englishHeight(paragraph.content, m_style, width);
    int height = english;
    if (m_style.showChinese) {
        styleChinese(&m_probe->chinese, paragraph.chineseText);
        height += m_probe->chinese.heightForWidth(width);
    }
    height += spaceHeight();
    if (paragraph.measured.size() >= 4)
        paragraph.measured.erase(paragraph.measured.begin());
    paragraph.measured.push_back({width, height, english});
    return height;
}

void ExtensiveParagraphListWidget::build(int index)
{
    Paragraph &paragraph = m_paragraphs[std::size_t(index)];
    if (paragraph.text)
        return;
    auto *column = new QVBoxLayout(paragraph.slot);
    column->setSpacing(0);
    paragraph.text = new ExtensiveParagraphText(index, paragraph.slot);
    column->addWidget(paragraph.text);
    // The text takes its place before it is written: it is laid out once, at its width, and
    // placing it then changes nothing. Its box gets the width too, or showing it would measure
    // the text at a new widget's default width first.
    const int width = paragraph.slot->width();
    int english = paragraph.text->view()->height();
    for (const Paragraph::Measured &measured : paragraph.measured)
        if (measured.width == width)
            english = measured.english;
    paragraph.text->resize(width, english);
    paragraph.text->view()->resize(width, english);
    configureBuilt(index);
    // Shown at once and placed now: the frame being painted holds the paragraph.
    paragraph.text->show();
    column->activate();
}

void ExtensiveParagraphListWidget::configureBuilt(int index)
{
    Paragraph &paragraph = m_paragraphs[std::size_t(index)];
    paragraph.text->setConfiguration(paragraph.content, m_style, m_highlight, m_host);
    if (m_style.showChinese && !paragraph.chinese) {
        paragraph.chinese = new QLabel(paragraph.slot);
        paragraph.chinese->setObjectName(QStringLiteral("extensiveChinese"));
        paragraph.chinese->setTextFormat(Qt::PlainText);
        paragraph.chinese->setWordWrap(true);
        paragraph.slot->layout()->addWidget(paragraph.chinese);
    }
    if (paragraph.chinese) {
        styleChinese(paragraph.chinese, paragraph.chineseText);
        paragraph.chinese->setVisible(m_style.showChinese);
    }
    paragraph.slot->layout()->setContentsMargins(0, 0, 0, spaceHeight());
}

// Builds the paragraphs that lie within a screen of the scroll area's view; without a scroll
// area around it the whole list is in view.
void ExtensiveParagraphListWidget::buildNearView()
{
    if (!isVisible() || m_paragraphs.empty())
        return;
    QRect reach = rect();
    QRect keep = rect();
    m_ahead = QRect();
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(ancestor)) {
            QWidget *viewport = area->viewport();
            const QRect view(mapFrom(viewport, QPoint(0, 0)), viewport->size());
            reach = view.adjusted(0, -view.height(), 0, view.height());
            // Paragraphs farther away go, so the widgets (and what a highlight repaints) follow
            // the view's height, not the article's length.
            keep = view.adjusted(0, -3 * view.height(), 0, 3 * view.height());
            // One more screen the way the view last moved is built while the event loop is
            // idle, so a scroll step mostly finds its paragraphs built.
            if (view.top() != m_lastViewTop) {
                m_aheadUp = view.top() < m_lastViewTop;
                m_lastViewTop = view.top();
            }
            m_ahead = m_aheadUp ? reach.adjusted(0, -view.height(), 0, 0) : reach.adjusted(0, 0, 0, view.height());
            break;
        }
    }
    for (int i = 0; i < paragraphCount(); ++i) {
        const QRect place = m_paragraphs[std::size_t(i)].slot->geometry();
        if (place.height() <= 0)
            continue;
        if (place.intersects(reach))
            build(i);
        else if (!place.intersects(keep))
            drop(i);
    }
    scheduleAhead();
}

// The unbuilt paragraph ahead of the view nearest to it, or -1.
int ExtensiveParagraphListWidget::nextAhead() const
{
    int next = -1;
    int distance = 0;
    const int middle = m_ahead.center().y();
    for (int i = 0; i < paragraphCount(); ++i) {
        const Paragraph &paragraph = m_paragraphs[std::size_t(i)];
        const QRect place = paragraph.slot->geometry();
        if (paragraph.text || place.height() <= 0 || !place.intersects(m_ahead))
            continue;
        const int away = std::abs(place.center().y() - middle);
        if (next < 0 || away < distance) {
            next = i;
            distance = away;
        }
    }
    return next;
}

void ExtensiveParagraphListWidget::scheduleAhead()
{
    if (m_aheadPending || m_ahead.isEmpty() || nextAhead() < 0)
        return;
    m_aheadPending = true;
    // One paragraph per pass of the event loop: input and painting come in between.
    QTimer::singleShot(0, this, [this]() {
        m_aheadPending = false;
        if (!isVisible())
            return;
        const int next = nextAhead();
        if (next < 0)
            return;
        build(next);
        scheduleAhead();
    });
}

void ExtensiveParagraphListWidget::drop(int index)
{
    Paragraph &paragraph = m_paragraphs[std::size_t(index)];
    if (!paragraph.text)
        return;
    // Later: the paragraph may be handling the event that moved the view.
    for (QWidget *widget : {static_cast<QWidget *>(paragraph.text), static_cast<QWidget *>(paragraph.chinese)}) {
        if (!widget)
            continue;
        widget->hide();
        widget->deleteLater();
    }
    paragraph.text = nullptr;
    paragraph.chinese = nullptr;
    // Without its layout the place keeps the measured height.
    delete paragraph.slot->layout();
    paragraph.slot->updateGeometry();
}

void ExtensiveParagraphListWidget::watchScrollAreas()
{
    for (const auto &connection : m_scrollConnections)
        disconnect(connection);
    m_scrollConnections.clear();
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget())
        if (auto *area = qobject_cast<QAbstractScrollArea *>(ancestor))
            m_scrollConnections.push_back(
                connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this]() { buildNearView(); }));
}

bool ExtensiveParagraphListWidget::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::ParentChange:
        watchScrollAreas();
        break;
    case QEvent::Show:
        watchScrollAreas();
        // The guessed heights give way to measured ones before the first frame.
        for (const Paragraph &paragraph : m_paragraphs)
            paragraph.slot->updateGeometry();
        layout()->activate();
        buildNearView();
        break;
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::LayoutRequest:
        buildNearView();
        break;
    default:
        break;
    }
    return handled;
}

} // namespace article
