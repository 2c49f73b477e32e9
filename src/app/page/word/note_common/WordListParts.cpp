#include "page/word/note_common/WordListParts.h"

#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "page/word/note_common/NoteWidgets.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/SmartRefreshWidget.h"
#include "core/widgets/PageStateViews.h"
#include "widget/StatePages.h"
#include "widget/TextBounds.h"
#include "widget/TintedLabel.h"
#include "widget/WidgetColors.h"
#include "widget/list_row/LazyRowList.h"
#include "widget/media/BookWordVoiceWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QFontMetrics>
#include <QHash>
#include <QResizeEvent>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <memory>

namespace notebook {

namespace {

using core::SizeExtension;

const QColor kSelectedOutline(0x17, 0xBA, 0xFF);
const QColor kTranslationBox(0xFA, 0xFB, 0xFB);
const QColor kWordColor(0x19, 0x1D, 0x31);
const QColor kTranslationColor(0x4A, 0x52, 0x63);
const QColor kDividerColor(0xEE, 0xEF, 0xF2);
const QColor kOptionBlue(0x05, 0x9F, 0xFF);

int px(double value) { return qRound(value); }

const QColor kWhitePillText(0x1B, 0x88, 0xEE);
const QColor kWhitePillOther(0x1D, 0x1D, 0x1F);
const QColor kWhitePillTrack(0xF5, 0xF5, 0xF5);
const QColor kFilledTrack(0xF0, 0xF3, 0xF7);

class CoverOption : public QLabel {
public:
    CoverOption(const QString &text, bool highlighted, CoverOptionLook look, std::function<void()> onTap)
        : QLabel(text), m_look(look), m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        setAlignment(Qt::AlignCenter);
        m_highlighted = highlighted;
        applySizes();
        // Its room and font are in design units: a turned window sizes it anew.
        QObject::connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this,
                         [this]() { applySizes(); });
    }
    void applySizes()
    {
        const int pad = px(SizeExtension::dw(10, 8));
        setContentsMargins(pad, 0, pad, 0);
        setFixedHeight(px(SizeExtension::dh(26, 26)));
        setHighlighted(m_highlighted);
    }
    bool highlighted() const { return m_highlighted; }
    // Changed in place: the options stay, so a tap never removes the option tapped.
    void setHighlighted(bool highlighted)
    {
        m_highlighted = highlighted;
        setFont(core::widgetFont(SizeExtension::dr(13, 12), highlighted ? QFont::Bold : QFont::Normal));
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, textColour());
        setPalette(palette);
        setForegroundRole(QPalette::WindowText);
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (m_highlighted) {
            QPainter painter(this);
            if (m_look == CoverOptionLook::whitePill) {
                // A faint shadow under the white pill lifts it off the grey track.
                const QRectF pill = QRectF(rect()).adjusted(1, 1, -1, -1);
                core::fillRoundedRect(painter, pill.translated(0, 1), QColor(0, 0, 0, 18), pill.height() / 2.0);
                core::fillRoundedRect(painter, pill, Qt::white, pill.height() / 2.0);
            } else {
                core::fillRoundedRect(painter, QRectF(rect()), kOptionBlue, height() / 2.0);
            }
        }
        QLabel::paintEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    QColor textColour() const
    {
        if (m_look == CoverOptionLook::whitePill)
            return m_highlighted ? kWhitePillText : kWhitePillOther;
        return m_highlighted ? QColor(Qt::white) : QColor(0x4A, 0x52, 0x63);
    }

    bool m_highlighted = false;
    CoverOptionLook m_look;
    std::function<void()> m_onTap;
};

using core::TintedLabel;

class OptionPill : public QWidget {
public:
    explicit OptionPill(QColor track) : m_track(track) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        core::fillRoundedRect(painter, QRectF(rect()), m_track, height() / 2.0);
    }

private:
    QColor m_track;
};

} // namespace

WordListHeader::WordListHeader(WordListState &state, std::function<void(int)> onCover, QWidget *parent,
                               CoverOptionLook look)
    : QWidget(parent), m_count(new QLabel)
{
    auto *row = new QHBoxLayout(this);
    const auto applySizes = [this, row]() {
        const int pad = px(SizeExtension::dw(16, 12));
        row->setContentsMargins(pad, px(SizeExtension::h(10)), pad, px(SizeExtension::h(10)));
        m_count->setFont(core::widgetFont(SizeExtension::dr(15, 14), QFont::Bold));
    };
    applySizes();
    // The margins and the count's font are in design units: a turned window sizes them anew.
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this, applySizes);
    auto *icon = new QLabel(QStringLiteral("▍"));
    icon->setStyleSheet(QStringLiteral("color: #059FFF;"));
    row->addWidget(icon);
    m_count->setStyleSheet(QStringLiteral("color: #191D31;"));
    row->addWidget(m_count, 1);
    auto *pill = new OptionPill(look == CoverOptionLook::whitePill ? kWhitePillTrack : kFilledTrack);
    auto *options = new QHBoxLayout(pill);
    options->setContentsMargins(2, 2, 2, 2);
    options->setSpacing(0);
    row->addWidget(pill);

    const auto showCount = [this, &state]() {
        m_count->setText(QStringLiteral("共 ") + state.countText() + QStringLiteral(" 个单词"));
    };
    const auto showOptions = [this, &state, options, onCover, look]() {
        if (!m_options.isEmpty()) {
            for (int value = kCoverNone; value <= kCoverEnglish; ++value)
                static_cast<CoverOption *>(m_options[value])->setHighlighted(state.coverIndex() == value);
            return;
        }
        for (int value = kCoverNone; value <= kCoverEnglish; ++value) {
            auto *option = new CoverOption(kCoverOptionTexts[value], state.coverIndex() == value, look, [onCover, value]() {
                if (onCover)
                    onCover(value);
            });
            options->addWidget(option);
            m_options << option;
        }
    };
    state.countText.watch(this, showCount);
    state.coverIndex.watch(this, showOptions);
    showCount();
    showOptions();
}

QString WordListHeader::countLine() const
{
    return m_count->text();
}

void WordListHeader::paintEvent(QPaintEvent *)
{
    paintCard(this, Qt::white, 12);
}

namespace {

// The fonts and spacings of a word row in the current layout, made once per layout.
struct RowMetrics {
    QFont wordFont;
    QFont translationFont;
    QFontMetrics word;
    QFontMetrics translation;
    int pad;
    int vpad;
    int spacing;
    int leftSpacing;
    int tpad;
    int minTranslation;
    int endMark;
    int voiceHeight;
    int latinLine;

    RowMetrics(const QFont &wordFont, const QFont &translationFont)
        : wordFont(wordFont), translationFont(translationFont), word(wordFont), translation(translationFont),
          pad(px(SizeExtension::dw(14, 12))), vpad(px(SizeExtension::h(10))), spacing(px(SizeExtension::w(10))),
          leftSpacing(px(SizeExtension::h(6))), tpad(px(SizeExtension::w(8))), minTranslation(px(SizeExtension::h(82))),
          endMark(px(SizeExtension::r(34))), voiceHeight(media::BookWordVoiceWidget::pillHeight()),
          latinLine(word.boundingRect(0, 0, 2000, 2000, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                                      QStringLiteral("Ag")).height()),
          wordBounds(wordFont), translationBounds(translationFont)
    {
    }

    // Width bounds from cached character advances: a list of thousands of words asks for the
    // same few hundred characters again and again, while shaping each text costs far more.
    core::TextBounds wordBounds;
    core::TextBounds translationBounds;
};

int g_rowMetricsGeneration = 0;

const RowMetrics &rowMetrics()
{
    static std::unique_ptr<RowMetrics> cached;
    static std::array<double, 6> key{};
    const std::array<double, 6> now{SizeExtension::dr(18, 17), SizeExtension::dr(14, 13), SizeExtension::dw(14, 12), SizeExtension::h(10),
                            SizeExtension::w(10),      SizeExtension::r(34)};
    if (!cached || key != now) {
        cached = std::make_unique<RowMetrics>(core::widgetFont(SizeExtension::dr(18, 17), QFont::Bold, true),
                                              core::widgetFont(SizeExtension::dr(14, 13)));
        key = now;
        ++g_rowMetricsGeneration;
    }
    return *cached;
}

constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;

// The height a wrapped label of this font needs at this width (what the label itself reports).
int wrappedHeight(const QFontMetrics &metrics, int width, const QString &text)
{
    return metrics.boundingRect(0, 0, std::max(1, width), 2000, kTextFlags, text).height();
}

// The width a wrapped label asks for when nothing limits it.
int wrappedHint(const QFontMetrics &metrics, const QString &text)
{
    const int tryWidth = metrics.averageCharWidth() * 80;
    QRect box = metrics.boundingRect(0, 0, tryWidth, 2000, kTextFlags, text);
    if (box.height() < 4 * metrics.lineSpacing() && box.width() > tryWidth / 2)
        box = metrics.boundingRect(0, 0, tryWidth / 2, 2000, kTextFlags, text);
    return box.width();
}

} // namespace

namespace {

// The two column widths of a row: equal shares; a column whose text asks for more than its
// half gets what it asks when the other still gets its own.
std::pair<int, int> columnWidths(const RowMetrics &m, const WordRowView::Sizing &s, int width)
{
    const int space = std::max(0, width - 2 * m.pad - m.spacing);
    int left = (space + 1) / 2;
    int right = space - left;
    const int rightExtra = 2 * m.tpad + (s.hasEndMark ? m.endMark : 0);
    const bool leftFits = s.wordAdvance <= left;
    const bool rightFits = s.translationAdvance + rightExtra <= right;
    if (!leftFits || !rightFits) {
        const int leftHint = leftFits ? 0 : wrappedHint(m.word, s.word);
        const int rightHint = rightFits ? 0 : wrappedHint(m.translation, s.translation) + rightExtra;
        if (leftHint + rightHint <= space) {
            if (leftHint > left) {
                left = leftHint;
                right = space - left;
            } else if (rightHint > right) {
                // The meanings widen only as far as the word beside them still has the room it
                // needs: a long meaning wraps, a word squeezed to a sliver cannot be read.
                const int wordNeed = std::min(left, leftFits ? s.wordAdvance : leftHint);
                right = std::min(rightHint, space - wordNeed);
                left = space - right;
            }
        } else if (leftHint > left && leftHint <= space * 2 / 3) {
            // Both ask for more than their half: the meanings wrap between any two Chinese
            // characters, a long English word (internationalization) cannot, so it takes what it
            // needs.
            left = leftHint;
            right = space - left;
        }
    }
    return {left, right};
}

bool isOneLatinLine(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() > 0xFF || c == QLatin1Char('\n'))
            return false;
    return true;
}

} // namespace

WordRowView::Sizing WordRowView::sizingFor(const WordRowData &data, bool hasEndMark, int extra, bool exact)
{
    const RowMetrics &m = rowMetrics();
    Sizing s;
    s.word = data.wordName;
    s.translation = joinedTranslations(data);
    // Bounds first: a long list sizes every row before its first paint, and nearly every word
    // and meaning fits its column by far. The texts are measured exactly only where a bound
    // leaves it open (exactAt()).
    s.wordAdvance = exact ? -1 : m.wordBounds.advanceBound(s.word);
    s.translationAdvance = exact ? -1 : m.translationBounds.advanceBound(s.translation);
    s.advancesExact = s.wordAdvance < 0 || s.translationAdvance < 0;
    if (s.advancesExact) {
        s.wordAdvance = m.word.horizontalAdvance(s.word);
        s.translationAdvance = m.translation.horizontalAdvance(s.translation);
    }
    s.wordIsLatin = isOneLatinLine(s.word);
    s.hasEndMark = hasEndMark;
    s.extra = extra;
    return s;
}

namespace {

// The sizing to lay a row out by at `width`: as it is when its bounds fit their columns (the
// exact widths fit then too, and nothing else in the layout reads them), else with the texts
// measured exactly.
WordRowView::Sizing exactAt(const RowMetrics &m, const WordRowView::Sizing &s, int width)
{
    if (s.advancesExact)
        return s;
    const int space = std::max(0, width - 2 * m.pad - m.spacing);
    const int left = (space + 1) / 2;
    const int right = space - left;
    const int rightExtra = 2 * m.tpad + (s.hasEndMark ? m.endMark : 0);
    if (s.wordAdvance <= left && s.translationAdvance + rightExtra <= right)
        return s;
    WordRowView::Sizing exact = s;
    exact.wordAdvance = m.word.horizontalAdvance(s.word);
    exact.translationAdvance = m.translation.horizontalAdvance(s.translation);
    exact.advancesExact = true;
    return exact;
}

} // namespace

int WordRowView::heightAt(const Sizing &sizing, int width)
{
    const RowMetrics &m = rowMetrics();
    const Sizing s = exactAt(m, sizing, width);
    const auto [left, right] = columnWidths(m, s, width);
    const int rightExtra = 2 * m.tpad + (s.hasEndMark ? m.endMark : 0);
    // One line of meanings is far shorter than the box's least height.
    int translationHeight = m.minTranslation;
    const bool oneTranslationLine = s.translationAdvance + rightExtra <= right && !s.translation.contains(QLatin1Char('\n'));
    if (!oneTranslationLine || 3 * m.translation.height() + 2 * m.tpad > m.minTranslation)
        translationHeight = std::max(m.minTranslation, wrappedHeight(m.translation, right - rightExtra, s.translation) + 2 * m.tpad);
    // A word of Latin letters on one line is as tall as any such line.
    const int wordHeight = s.wordIsLatin && s.wordAdvance <= left ? m.latinLine : wrappedHeight(m.word, left, s.word);
    const int content = std::max(wordHeight + m.leftSpacing + m.voiceHeight, translationHeight);
    return content + 2 * m.vpad + s.extra;
}

int WordRowView::metricsGeneration()
{
    rowMetrics();
    return g_rowMetricsGeneration;
}

WordRowView::Layout WordRowView::layoutFor(const WordRowData &data, int width, bool hasEndMark)
{
    const RowMetrics &m = rowMetrics();
    const Sizing s = exactAt(m, sizingFor(data, hasEndMark), width);
    const auto [left, right] = columnWidths(m, s, width);
    Layout layout;
    layout.leftWidth = left;
    const int wordHeight = wrappedHeight(m.word, left, data.wordName);
    layout.word = QRect(m.pad, m.vpad, left, wordHeight);
    layout.voice = QPoint(m.pad, m.vpad + wordHeight + m.leftSpacing);
    layout.height = heightAt(s, width);
    layout.translation = QRect(m.pad + left + m.spacing, m.vpad, right, layout.height - 2 * m.vpad);
    return layout;
}

WordRowView::WordRowView(WordRowData data, bool covered, int coverMode, bool selected, QWidget *parent)
    : QWidget(parent), m_data(std::move(data)), m_covered(covered), m_coverMode(coverMode), m_selected(selected)
{
    setCursor(Qt::PointingHandCursor);
    setObjectName(QStringLiteral("wordRow"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Placed by hand (place()) at the spots layoutFor() measured, so the row is exactly as tall
    // as the list reckoned.
    m_word = new TintedLabel(m_data.wordName, this);
    m_word->setWordWrap(true);
    m_word->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_voice = new media::BookWordVoiceWidget(QStringLiteral("/") + m_data.wordSymbolEn + QStringLiteral("/"), m_data.wordVoiceEn,
                                             false, this);

    m_translation = new TintedLabel(joinedTranslations(m_data), this);
    m_translation->setWordWrap(true);
    m_translation->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_translation->setAttribute(Qt::WA_TransparentForMouseEvents);
    applyMetrics();
    applyColors();
}

void WordRowView::applyMetrics()
{
    const RowMetrics &m = rowMetrics();
    m_fontsGeneration = g_rowMetricsGeneration;
    m_word->setFont(m.wordFont);
    m_translation->setMinimumHeight(m.minTranslation);
    m_translation->setFont(m.translationFont);
    // The end mark sits inside the meanings box, at its right end: the text keeps clear of it.
    const int endRoom = m_endMarkPath.isEmpty() ? 0 : m.endMark;
    m_translation->setContentsMargins(m.tpad, m.tpad, m.tpad + endRoom, m.tpad);
}

int WordRowView::heightForWidth(int width) const
{
    return heightFor(m_data, width, !m_endMarkPath.isEmpty());
}

QSize WordRowView::sizeHint() const
{
    const int width = this->width() > 0 ? this->width() : 400;
    return QSize(width, heightForWidth(width));
}

void WordRowView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void WordRowView::place()
{
    // A row built in the other layout takes this one's fonts before it is placed by them.
    if (m_fontsGeneration != metricsGeneration())
        applyMetrics();
    const Layout layout = layoutFor(m_data, width(), !m_endMarkPath.isEmpty());
    m_word->setGeometry(layout.word);
    const QSize voice = m_voice->sizeHint();
    m_voice->setGeometry(layout.voice.x(), layout.voice.y(), std::min(voice.width(), layout.leftWidth), m_voice->height());
    // The meanings fill the row's height, as the row may be given more than it measured.
    m_translation->setGeometry(layout.translation.x(), layout.translation.y(), layout.translation.width(),
                               std::max(layout.translation.height(), height() - 2 * rowMetrics().vpad));
    placeEndMark();
}

void WordRowView::applyColors()
{
    // A tint drawn by the label itself, not a style sheet or palette: a long list recolours all
    // its rows at once without restyling them.
    static_cast<TintedLabel *>(m_word)->setTint(wordColor());
    static_cast<TintedLabel *>(m_translation)->setTint(translationColor());
}

void WordRowView::setCovered(bool covered, int coverMode)
{
    if (m_covered == covered && m_coverMode == coverMode)
        return;
    m_covered = covered;
    m_coverMode = coverMode;
    applyColors();
}

void WordRowView::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void WordRowView::setEndMark(const QString &assetPath)
{
    if (m_endMarkPath == assetPath)
        return;
    m_endMarkPath = assetPath;
    delete m_endMark;
    m_endMark = nullptr;
    applyMetrics();
    if (assetPath.isEmpty()) {
        place();
        return;
    }
    const double side = SizeExtension::r(34);
    m_endMark = new core::AssetIconView(assetPath, QSizeF(side, side), m_translation);
    m_endMark->setObjectName(QStringLiteral("wordEndMark"));
    m_endMark->setAttribute(Qt::WA_TransparentForMouseEvents);
    place();
    m_endMark->show();
}

void WordRowView::placeEndMark()
{
    if (!m_endMark)
        return;
    const int side = m_endMark->sizeHint().width();
    m_endMark->setGeometry(m_translation->width() - side - px(SizeExtension::w(4)), (m_translation->height() - side) / 2, side,
                           side);
}

void WordRowView::setPlaying(bool playing)
{
    if (m_playing == playing)
        return;
    m_playing = playing;
    if (auto *voice = qobject_cast<media::BookWordVoiceWidget *>(m_voice))
        voice->setIsPlaying(playing);
}

QColor WordRowView::wordColor() const
{
    return m_covered && m_coverMode == kCoverEnglish ? QColor(Qt::white) : kWordColor;
}

QColor WordRowView::translationColor() const
{
    return m_covered && m_coverMode == kCoverChinese ? kTranslationBox : kTranslationColor;
}

void WordRowView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // The meanings' light box, under the meanings.
    core::fillRoundedRect(painter, QRectF(m_translation->geometry()), kTranslationBox, SizeExtension::r(6));
    painter.setBrush(Qt::NoBrush);
    painter.fillRect(QRect(0, height() - 1, width(), 1), kDividerColor);
    if (m_selected) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(kSelectedOutline, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), SizeExtension::r(8), SizeExtension::r(8));
    }
}

void WordRowView::mouseReleaseEvent(QMouseEvent *event)
{
    if (rect().contains(event->position().toPoint()) && onTap)
        onTap();
}

WordListArea::WordListArea(WordListState &state, std::function<void()> onRefresh, std::function<void()> onLoadMore,
                           QWidget *parent)
    : QWidget(parent), m_state(state), m_list(new browse::LazyRowList)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_list->setObjectName(QStringLiteral("wordList"));
    m_list->viewport()->setAutoFillBackground(true);
    QPalette ground = m_list->viewport()->palette();
    ground.setColor(QPalette::Window, Qt::white);
    m_list->viewport()->setPalette(ground);
    m_list->viewport()->installEventFilter(this);
    core::SmartRefreshOptions options;
    options.onRefresh = std::move(onRefresh);
    options.onLoadMore = std::move(onLoadMore);
    m_refresh = new core::SmartRefreshWidget(state.refresh, m_list, options);
    column->addWidget(m_refresh);
    // The empty text and the failure lie in the list's own viewport, so a pull or a wheel on
    // them still reaches the list (they ignore both) and an empty or failed first page can be
    // pulled again.
    m_placeholder = new QWidget(m_list->viewport());
    m_placeholder->setObjectName(QStringLiteral("wordListPlaceholder"));
    new QVBoxLayout(m_placeholder);
    m_placeholder->layout()->setContentsMargins(0, 0, 0, 0);
    state.loading.watch(this, [this]() { updateEmpty(); });
    state.failure.watch(this, [this]() { updateEmpty(); });
    QObject::connect(state.refresh, &core::RefreshController::phaseChanged, this, [this]() { updateEmpty(); });
    updateEmpty();
}

QAbstractScrollArea *WordListArea::scrollArea() const
{
    return m_list;
}

void WordListArea::setRows(int count, SizingOf sizingOf, RowFactory factory)
{
    m_count = std::max(0, count);
    m_sizingOf = std::move(sizingOf);
    m_sizings.clear();
    m_factory = std::move(factory);
    m_measuredWidth = m_list->isVisible() ? m_list->viewport()->width() : -1;
    // The footer follows the rows as one more row.
    m_list->setRows(
        m_count > 0 ? m_count + 1 : 0, [this](int row) { return measuredHeight(row); },
        [this](int row) { return buildRow(row); });
    updateEmpty();
}

int WordListArea::measuredHeight(int row)
{
    // Until the list is shown its width is not its own: rows are measured once it is.
    if (m_measuredWidth <= 0)
        return 0;
    if (row == m_count)
        return px(SizeExtension::h(36));
    if (!m_sizingOf)
        return 0;
    // The rows are asked in order: whether the fonts changed is asked once per pass, not per row.
    if (m_sizings.size() != std::size_t(m_count) || (row == 0 && m_sizingsGeneration != WordRowView::metricsGeneration())) {
        m_sizingsGeneration = WordRowView::metricsGeneration();
        m_sizings.clear();
        m_sizings.reserve(std::size_t(m_count));
        for (int i = 0; i < m_count; ++i)
            m_sizings.push_back(m_sizingOf(i));
    }
    return WordRowView::heightAt(m_sizings[std::size_t(row)], m_measuredWidth);
}

void WordListArea::resetSizes()
{
    m_sizings.clear();
    remeasure();
}

QWidget *WordListArea::buildRow(int row)
{
    if (row < m_count)
        return m_factory ? m_factory(row) : nullptr;
    auto *footer = new QLabel(m_footerText);
    footer->setObjectName(QStringLiteral("wordListFooter"));
    footer->setAlignment(Qt::AlignCenter);
    footer->setFont(core::widgetFont(SizeExtension::dr(13, 12)));
    footer->setStyleSheet(QStringLiteral("color: #999999;"));
    return footer;
}

void WordListArea::remeasure()
{
    m_measuredWidth = m_list->isVisible() ? m_list->viewport()->width() : -1;
    m_list->setHeights([this](int row) { return measuredHeight(row); });
}

bool WordListArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::Resize)
        m_placeholder->setGeometry(m_list->viewport()->rect());
    if (watched == m_list->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Show)
        && m_list->isVisible() && m_list->viewport()->width() != m_measuredWidth)
        remeasure();
    return QWidget::eventFilter(watched, event);
}

QWidget *WordListArea::builtRow(int position) const
{
    return position >= 0 && position < m_count ? m_list->rowWidget(position) : nullptr;
}

QWidget *WordListArea::revealRow(int position)
{
    if (position < 0 || position >= m_count)
        return nullptr;
    if (!m_list->isBuilt(position))
        m_list->jumpTo(m_list->rowOffset(position));
    return m_list->rowWidget(position);
}

void WordListArea::forEachBuiltRow(const std::function<void(int, QWidget *)> &visit) const
{
    for (int row = 0; row < m_count; ++row)
        if (QWidget *widget = m_list->rowWidget(row))
            visit(row, widget);
}

bool WordListArea::showsEmpty() const
{
    return m_placeholderKind == Placeholder::empty && m_placeholder->isVisible();
}

core::ErrorStateView *WordListArea::failureView() const
{
    return m_placeholderKind == Placeholder::failure && m_placeholder->isVisible()
               ? m_placeholder->findChild<core::ErrorStateView *>()
               : nullptr;
}

void WordListArea::showPlaceholder(Placeholder kind)
{
    const std::optional<core::FailureLook> failure = m_state.failure();
    if (kind == m_placeholderKind && (kind != Placeholder::failure || failure == m_shownFailure))
        return;
    m_placeholderKind = kind;
    m_shownFailure = kind == Placeholder::failure ? failure : std::nullopt;
    qDeleteAll(m_placeholder->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
    QWidget *shown = nullptr;
    if (kind == Placeholder::empty) {
        shown = new core::EmptyPage(kNoWordsText);
    } else if (kind == Placeholder::failure) {
        std::function<void()> retry;
        // After the click has ended: the pull replaces this view.
        if (failure->retryable)
            retry = [this]() { QTimer::singleShot(0, m_refresh, [refresh = m_refresh]() { refresh->pullDown(); }); };
        shown = new core::ErrorStateView(failure->message, std::move(retry));
    }
    if (shown) {
        m_placeholder->layout()->addWidget(shown);
        m_placeholder->setGeometry(m_list->viewport()->rect());
        m_placeholder->raise();
    }
    m_placeholder->setVisible(shown != nullptr);
}

void WordListArea::updateEmpty()
{
    if (m_count > 0 || m_state.loading())
        showPlaceholder(Placeholder::none);
    else if (m_state.failure())
        showPlaceholder(Placeholder::failure);
    else
        showPlaceholder(Placeholder::empty);
    const QString footer = m_state.refresh->noMoreData() ? kNoMoreDataText : QString();
    if (footer != m_footerText) {
        m_footerText = footer;
        if (m_count > 0)
            m_list->rebuildRow(m_count);
    }
}

QWidget *buildStartStudyButton(const QString &text, std::function<void()> onPressed)
{
    auto *button = new PillButton(text, 46);
    button->setObjectName(QStringLiteral("startStudy"));
    QObject::connect(button, &QPushButton::clicked, button, [onPressed]() {
        if (onPressed)
            onPressed();
    });
    return button;
}

} // namespace notebook
