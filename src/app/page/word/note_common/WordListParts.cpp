#include "page/word/note_common/WordListParts.h"

#include "core/extension/SizeExtension.h"
#include "page/word/note_common/NoteWidgets.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/SmartRefreshWidget.h"
#include "widget/StatePages.h"
#include "widget/WidgetColors.h"
#include "widget/media/BookWordVoiceWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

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

class CoverOption : public QLabel {
public:
    CoverOption(const QString &text, bool highlighted, std::function<void()> onTap)
        : QLabel(text), m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        setAlignment(Qt::AlignCenter);
        const int pad = px(SizeExtension::dw(10, 8));
        setContentsMargins(pad, 0, pad, 0);
        setFixedHeight(px(SizeExtension::dh(26, 26)));
        setHighlighted(highlighted);
    }
    bool highlighted() const { return m_highlighted; }
    // Changed in place: the options stay, so a tap never removes the option tapped.
    void setHighlighted(bool highlighted)
    {
        m_highlighted = highlighted;
        setFont(core::widgetFont(SizeExtension::dr(13, 12), highlighted ? QFont::Bold : QFont::Normal));
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, highlighted ? QColor(Qt::white) : QColor(0x4A, 0x52, 0x63));
        setPalette(palette);
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (m_highlighted) {
            QPainter painter(this);
            core::fillRoundedRect(painter, QRectF(rect()), kOptionBlue, height() / 2.0);
        }
        QLabel::paintEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    bool m_highlighted;
    std::function<void()> m_onTap;
};

// Plain text in one colour of its own, wrapped like the label would wrap it.
class TintedLabel : public QLabel {
public:
    using QLabel::QLabel;
    void setTint(const QColor &tint)
    {
        if (m_tint == tint)
            return;
        m_tint = tint;
        // Labels scrolled out of sight take the tint when they are painted next.
        if (!visibleRegion().isEmpty())
            update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(m_tint);
        painter.setFont(font());
        const int flags = int(alignment()) | (wordWrap() ? int(Qt::TextWordWrap) : 0);
        painter.drawText(contentsRect(), flags, text());
    }

private:
    QColor m_tint = Qt::black;
};

class OptionPill : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        core::fillRoundedRect(painter, QRectF(rect()), QColor(0xF0, 0xF3, 0xF7), height() / 2.0);
    }
};

} // namespace

WordListHeader::WordListHeader(WordListState &state, std::function<void(int)> onCover, QWidget *parent)
    : QWidget(parent), m_count(new QLabel)
{
    auto *row = new QHBoxLayout(this);
    const int pad = px(SizeExtension::dw(16, 12));
    row->setContentsMargins(pad, px(SizeExtension::h(10)), pad, px(SizeExtension::h(10)));
    auto *icon = new QLabel(QStringLiteral("▍"));
    icon->setStyleSheet(QStringLiteral("color: #059FFF;"));
    row->addWidget(icon);
    m_count->setFont(core::widgetFont(SizeExtension::dr(15, 14), QFont::Bold));
    m_count->setStyleSheet(QStringLiteral("color: #191D31;"));
    row->addWidget(m_count, 1);
    auto *pill = new OptionPill;
    auto *options = new QHBoxLayout(pill);
    options->setContentsMargins(2, 2, 2, 2);
    options->setSpacing(0);
    row->addWidget(pill);

    const auto showCount = [this, &state]() {
        m_count->setText(QStringLiteral("共 ") + state.countText() + QStringLiteral(" 个单词"));
    };
    const auto showOptions = [this, &state, options, onCover]() {
        if (!m_options.isEmpty()) {
            for (int value = kCoverNone; value <= kCoverEnglish; ++value)
                static_cast<CoverOption *>(m_options[value])->setHighlighted(state.coverIndex() == value);
            return;
        }
        for (int value = kCoverNone; value <= kCoverEnglish; ++value) {
            auto *option = new CoverOption(kCoverOptionTexts[value], state.coverIndex() == value, [onCover, value]() {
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

WordRowView::WordRowView(WordRowData data, bool covered, int coverMode, bool selected, QWidget *parent)
    : QWidget(parent), m_data(std::move(data)), m_covered(covered), m_coverMode(coverMode), m_selected(selected)
{
    setCursor(Qt::PointingHandCursor);
    setObjectName(QStringLiteral("wordRow"));
    auto *row = new QHBoxLayout(this);
    const int pad = px(SizeExtension::dw(14, 12));
    row->setContentsMargins(pad, px(SizeExtension::h(10)), pad, px(SizeExtension::h(10)));
    row->setSpacing(px(SizeExtension::w(10)));

    auto *left = new QVBoxLayout;
    left->setSpacing(px(SizeExtension::h(6)));
    m_word = new TintedLabel(m_data.wordName);
    m_word->setFont(core::widgetFont(SizeExtension::dr(18, 17), QFont::Bold, true));
    m_word->setWordWrap(true);
    m_word->setAttribute(Qt::WA_TransparentForMouseEvents);
    left->addWidget(m_word);
    auto *voice = new media::BookWordVoiceWidget(QStringLiteral("/") + m_data.wordSymbolEn + QStringLiteral("/"),
                                                 m_data.wordVoiceEn);
    m_voice = voice;
    left->addWidget(voice, 0, Qt::AlignLeft);
    left->addStretch();
    row->addLayout(left, 1);

    m_translation = new TintedLabel(joinedTranslations(m_data));
    m_translation->setWordWrap(true);
    m_translation->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_translation->setMinimumHeight(px(SizeExtension::h(82)));
    m_translation->setFont(core::widgetFont(SizeExtension::dr(14, 13)));
    const int tpad = px(SizeExtension::w(8));
    m_translation->setContentsMargins(tpad, tpad, tpad, tpad);
    m_translation->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_translation, 1);
    applyColors();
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
    const int tpad = px(SizeExtension::w(8));
    if (assetPath.isEmpty()) {
        m_translation->setContentsMargins(tpad, tpad, tpad, tpad);
        return;
    }
    const double side = SizeExtension::r(34);
    m_translation->setContentsMargins(tpad, tpad, tpad + px(side), tpad);
    m_endMark = new core::AssetIconView(assetPath, QSizeF(side, side), m_translation);
    m_endMark->setObjectName(QStringLiteral("wordEndMark"));
    m_endMark->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_translation->installEventFilter(this);
    placeEndMark();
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

bool WordRowView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_translation && event->type() == QEvent::Resize)
        placeEndMark();
    return QWidget::eventFilter(watched, event);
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
    : QWidget(parent), m_state(state), m_scroll(new QScrollArea), m_column(new QWidget)
{
    auto *stack = new QStackedLayout(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_rowsBox = new QVBoxLayout;
    m_rowsBox->setSpacing(0);
    column->addLayout(m_rowsBox);
    m_footer = new QLabel;
    m_footer->setAlignment(Qt::AlignCenter);
    m_footer->setFont(core::widgetFont(SizeExtension::dr(13, 12)));
    m_footer->setStyleSheet(QStringLiteral("color: #999999;"));
    m_footer->setFixedHeight(px(SizeExtension::h(36)));
    column->addWidget(m_footer);
    column->addStretch();
    m_column->setObjectName(QStringLiteral("wordListColumn"));
    m_column->setStyleSheet(QStringLiteral("#wordListColumn { background: white; }"));
    m_scroll->setWidget(m_column);
    core::SmartRefreshOptions options;
    options.onRefresh = std::move(onRefresh);
    options.onLoadMore = std::move(onLoadMore);
    m_refresh = new core::SmartRefreshWidget(state.refresh, m_scroll, options);
    m_empty = new core::EmptyPage(kNoWordsText);
    m_blank = new QWidget;
    stack->addWidget(m_refresh);
    stack->addWidget(m_empty);
    stack->addWidget(m_blank);
    state.loading.watch(this, [this]() { updateEmpty(); });
    QObject::connect(state.refresh, &core::RefreshController::phaseChanged, this, [this]() { updateEmpty(); });
    updateEmpty();
}

void WordListArea::setRows(int count, const RowFactory &factory)
{
    // A rebuild may come from a tap on one of the rows: old rows leave from the event loop.
    for (QWidget *old : std::as_const(m_rows)) {
        m_rowsBox->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    m_rows.clear();
    for (int i = 0; i < count; ++i) {
        QWidget *row = factory(i);
        m_rowsBox->addWidget(row);
        m_rows << row;
    }
    updateEmpty();
}

bool WordListArea::showsEmpty() const
{
    return static_cast<QStackedLayout *>(layout())->currentWidget() == m_empty;
}

QString WordListArea::footerText() const
{
    return m_footer->text();
}

void WordListArea::updateEmpty()
{
    auto *stack = static_cast<QStackedLayout *>(layout());
    if (!m_rows.isEmpty())
        stack->setCurrentWidget(m_refresh);
    else
        stack->setCurrentWidget(m_state.loading() ? m_blank : m_empty);
    m_footer->setText(m_state.refresh->noMoreData() ? kNoMoreDataText : QString());
    m_footer->setVisible(!m_rows.isEmpty());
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
