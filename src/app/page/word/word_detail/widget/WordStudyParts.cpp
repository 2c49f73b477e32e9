#include "page/word/word_detail/widget/WordStudyParts.h"

#include "common/navigation/Navigator.h"
#include "core/extension/SizeExtension.h"
#include "page/word/word_detail/widget/an_other/StepWidgets.h"
#include "page/word/word_detail/widget/an_other/WordStudyStyle.h"
#include "widget/AssetPainter.h"
#include "widget/dialog/DialogRoute.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace wordstudy {

using core::SizeExtension;

namespace {

const QString kHiddenWord = QStringLiteral("**");

QLinearGradient blueGradient(const QRectF &box)
{
    QLinearGradient gradient(box.topLeft(), box.topRight());
    gradient.setColorAt(0, style::kGradientStart);
    gradient.setColorAt(1, style::kGradientEnd);
    return gradient;
}

} // namespace

// ---- word tabs

WordTab::WordTab(QWidget *parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void WordTab::setLook(const QString &text, bool current, const QFont &font, const QSize &size)
{
    const bool resized = size != m_size;
    setText(text);
    m_current = current;
    m_size = size;
    setFont(font);
    if (resized)
        updateGeometry();
    update();
}

void WordTab::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font());
    painter.setPen(m_current ? style::kTextDark : style::kTextGrey);
    const double underline = 3;
    painter.drawText(QRectF(rect()).adjusted(0, 0, 0, -underline - 2), Qt::AlignCenter, text());
    if (m_current) {
        const QFontMetricsF metrics(font());
        const double width = metrics.horizontalAdvance(text());
        const QRectF bar((width < rect().width() ? (rect().width() - width) / 2 : 0), rect().height() - underline - 1,
                         std::min(width, double(rect().width())), underline);
        core::fillRoundedRect(painter, bar, style::kBlue, underline / 2);
    }
}

WordTabBar::WordTabBar(std::function<void(int)> onTap, QWidget *parent) : QWidget(parent), m_onTap(std::move(onTap))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new SideScrollArea;
    m_scroll->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_strip = new QWidget;
    m_strip->setObjectName(QStringLiteral("wordTabStrip"));
    m_strip->setAttribute(Qt::WA_TranslucentBackground);
    m_strip->setStyleSheet(QStringLiteral("#wordTabStrip { background: transparent; }"));
    m_row = new QHBoxLayout(m_strip);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    m_row->addStretch();
    m_scroll->setWidget(m_strip);
    layout->addWidget(m_scroll);
    setFixedHeight(px(SizeExtension::dh(40, 40)));
}

QSize WordTabBar::tabSize(const QString &name) const
{
    const QFontMetricsF metrics(m_currentFont);
    return QSize(px(metrics.horizontalAdvance(name) + SizeExtension::dw(24, 20)), px(SizeExtension::dh(40, 40)));
}

void WordTabBar::applyLook(int index, bool hideCurrent)
{
    if (index < 0 || index >= m_tabs.size())
        return;
    const bool current = index == m_current;
    const QString &name = m_names.at(index);
    m_tabs[index]->setLook(current && hideCurrent ? kHiddenWord : name, current, current ? m_currentFont : m_otherFont,
                           tabSize(name));
}

void WordTabBar::setTabs(const QStringList &names, int current, bool hideCurrent)
{
    const int previous = m_current;
    m_current = current;
    if (names != m_names) {
        qDeleteAll(m_tabs);
        m_tabs.clear();
        m_names = names;
        m_currentFont = style::englishFont(SizeExtension::dr(17, 17), QFont::Bold);
        m_otherFont = style::englishFont(SizeExtension::dr(15, 15));
        m_strip->setUpdatesEnabled(false);
        for (int i = 0; i < names.size(); ++i) {
            auto *tab = new WordTab;
            connect(tab, &QAbstractButton::clicked, this, [this, i]() {
                // The tab moves at once; the page loads the word. The mask belongs to the step,
                // which a tap does not change, so it stays as it is.
                setTabs(m_names, i, m_hideCurrent);
                scrollToCurrent();
                if (m_onTap)
                    m_onTap(i);
            });
            m_row->insertWidget(i, tab);
            m_tabs.append(tab);
            applyLook(i, hideCurrent);
        }
        m_strip->setUpdatesEnabled(true);
    } else if (previous != current || hideCurrent != m_hideCurrent) {
        // Only the tabs whose look changes are touched: a long list stays quick.
        applyLook(previous, hideCurrent);
        applyLook(current, hideCurrent);
    }
    m_hideCurrent = hideCurrent;
    if (previous != current)
        scrollToCurrent();
}

void WordTabBar::scrollToCurrent()
{
    if (m_current < 0 || m_current >= m_tabs.size())
        return;
    m_scroll->ensureWidgetVisible(m_tabs[m_current], px(SizeExtension::dw(48, 32)), 0);
}

// ---- step bar

StepBar::StepBar(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(px(SizeExtension::dh(56, 56)));
}

double StepBar::nodeSize() const
{
    return SizeExtension::dr(36, 32);
}

QSize StepBar::sizeHint() const
{
    return QSize(px(SizeExtension::dw(850, 340)), px(SizeExtension::dh(56, 56)));
}

void StepBar::setSteps(const std::vector<StepBean> &steps, int current)
{
    m_steps = steps;
    m_current = current;
    update();
}

QPointF StepBar::nodeCentre(int i) const
{
    const int count = int(m_steps.size());
    if (count <= 1)
        return QPointF(width() / 2.0, height() / 2.0);
    const double margin = nodeSize() / 2 + SizeExtension::dw(12, 8);
    const double span = width() - 2 * margin;
    return QPointF(margin + span * i / (count - 1), height() / 2.0);
}

void StepBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double node = nodeSize();
    const double line = SizeExtension::dr(3, 3);
    const QColor lineOff(0xDD, 0xE6, 0xF0);
    for (int i = 0; i + 1 < int(m_steps.size()); ++i) {
        const QPointF from = nodeCentre(i);
        const QPointF to = nodeCentre(i + 1);
        const QRectF bar(from.x() + node / 2, from.y() - line / 2, to.x() - from.x() - node, line);
        const bool reached = i + 1 <= m_current;
        core::fillRoundedRect(painter, bar, reached ? QBrush(blueGradient(bar)) : QBrush(lineOff), line / 2);
    }
    for (int i = 0; i < int(m_steps.size()); ++i) {
        const QPointF centre = nodeCentre(i);
        const QRectF box(centre.x() - node / 2, centre.y() - node / 2, node, node);
        if (i <= m_current) {
            // The reached node: a white ring around a round blue tile with the step's title.
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::white);
            painter.drawEllipse(box);
            const double ring = SizeExtension::dr(2, 2);
            const QRectF tile = box.adjusted(ring, ring, -ring, -ring);
            painter.setBrush(blueGradient(tile));
            painter.drawEllipse(tile);
            painter.setPen(Qt::white);
            painter.setFont(style::font(SizeExtension::dr(16, 15), QFont::Bold));
            painter.drawText(tile, Qt::AlignCenter, titleOf(m_steps[size_t(i)].type));
        } else {
            core::paintAsset(painter, m_steps[size_t(i)].icon, box);
        }
    }
}

void StepBar::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    const double reach = nodeSize() / 2 + SizeExtension::dr(6, 6);
    for (int i = 0; i < int(m_steps.size()); ++i) {
        if (QLineF(at, nodeCentre(i)).length() <= reach) {
            const StepBean step = m_steps[size_t(i)];
            step.tap();
            return;
        }
    }
}

// ---- paged step views

StepPager::StepPager(QWidget *parent) : core::HorizontalPager(parent)
{
    setSlideDuration(kMoveMs);
    setSlideCurve(QEasingCurve::OutInCubic);
    connect(this, &core::HorizontalPager::dragStarted, this, [this]() { m_dragged = true; });
    connect(this, &core::HorizontalPager::settled, this, [this](int page) {
        if (auto done = std::exchange(m_whenSettled, {}))
            done();
        if (std::exchange(m_dragged, false))
            emit pageReported(page);
    });
}

void StepPager::moveTo(int page, bool animate, std::function<void()> done)
{
    m_whenSettled = std::move(done);
    if (animate && isVisible())
        animateTo(page);
    else
        jumpTo(page);
}

// ---- previous / next

WordMoveButton::WordMoveButton(const QString &text, QWidget *parent) : QAbstractButton(parent)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(px(SizeExtension::dw(180, 150)), px(SizeExtension::dh(35, 40)));
    setFont(style::font(SizeExtension::dr(15, 15), QFont::Medium));
}

void WordMoveButton::setFilled(bool filled)
{
    if (m_filled == filled)
        return;
    m_filled = filled;
    update();
}

void WordMoveButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    const double radius = box.height() / 2;
    if (m_filled) {
        core::fillRoundedRect(painter, box, blueGradient(box), radius);
        painter.setPen(Qt::white);
    } else {
        painter.setPen(QPen(style::kOutline, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, radius, radius);
        painter.setPen(style::kOutline);
    }
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

// ---- bottom sheet

namespace {

class StudySheetBarrier : public QWidget {
public:
    StudySheetBarrier(QWidget *content, double landscapeHeight, double portraitHeight)
        : m_landscape(landscapeHeight), m_portrait(portraitHeight)
    {
        setProperty("layoutOverlay", true);
        setProperty("layoutSeeThrough", true); // the page shows around the sheet
        m_sheet = new QWidget(this);
        m_sheet->setObjectName(QStringLiteral("studySheet"));
        auto *layout = new QVBoxLayout(m_sheet);
        const int radius = px(SizeExtension::dr(16, 16));
        layout->setContentsMargins(0, radius / 2, 0, 0);
        layout->addWidget(content);
        m_sheet->installEventFilter(this);
    }

    QWidget *sheet() const { return m_sheet; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const int wanted = px(SizeExtension::dh(m_landscape, m_portrait));
        const int sheetHeight = std::min(wanted, int(height() * 0.92));
        m_sheet->setGeometry(0, height() - sheetHeight, width(), sheetHeight);
    }
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), core::kDialogBarrierColor); }
    void mousePressEvent(QMouseEvent *event) override
    {
        event->accept();
        if (!m_sheet->geometry().contains(event->position().toPoint()))
            core::closeDialog(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_sheet && event->type() == QEvent::Paint) {
            QPainter painter(m_sheet);
            const double radius = SizeExtension::dr(16, 16);
            core::fillRoundedRect(painter, QRectF(m_sheet->rect()).adjusted(0, 0, 0, radius), Qt::white, radius);
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    QWidget *m_sheet = nullptr;
    double m_landscape;
    double m_portrait;
};

} // namespace

QWidget *showStudySheet(QWidget *context, QWidget *content, double landscapeHeight, double portraitHeight,
                        std::function<void()> onClosed)
{
    core::Navigator *navigator = core::Navigator::rootOf(context);
    if (!navigator) {
        delete content;
        return nullptr;
    }
    QPointer<QWidget> view(new StudySheetBarrier(content, landscapeHeight, portraitHeight));
    auto *route = new core::Route(core::RouteType::modalBottomSheet, core::RouteSettings{},
                                  [view](core::Route *) -> QWidget * { return view; });
    QPointer<QWidget> owner(context);
    navigator->push(route).then(context, [onClosed](const QVariant &) {
        if (onClosed)
            onClosed();
    });
    return view;
}

} // namespace wordstudy
