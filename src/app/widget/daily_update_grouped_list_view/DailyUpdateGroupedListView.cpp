/*
 * Lays out groups of articles as one vertical list whose sections are built on demand. The view
 * keeps the groups and gives LazyRowList a row count and two callbacks: one works out a section's
 * height from the data alone, the other builds its widget. A section places its children at
 * computed offsets instead of using a layout, so both callbacks must add up the same rounded parts
 * from the shared helpers. A tap goes from the article row through a lambda to the owner's
 * callback.
 */
#include "DailyUpdateGroupedListView.h"

#include "DailyUpdateItem.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "widget/AssetPainter.h"
#include "widget/WidgetColors.h"
#include "widget/list_row/LazyRowList.h"
#include "widget/list_row/ListRowParts.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace browse {

using core::SizeExtension;

namespace {

// Each length is rounded by itself and the whole numbers are then added. Parts of 6.4, 20.4 and
// 14.4 give 6 + 20 + 14 = 40, while rounding their sum would give 41, so the height and the
// offsets must both add rounded parts.
int px(double value) { return int(std::lround(value)); }

// Scaling happens here, so callers pass unscaled design values.
double pick(bool isLandscape, double landscape, double portrait)
{
    return SizeExtension::r(isLandscape ? landscape : portrait);
}

int titleTop(bool isLandscape) { return px(pick(isLandscape, 6, 4)); }
int titleBottom(bool isLandscape) { return px(pick(isLandscape, 14, 16)); }
int titleHeight() { return px(SizeExtension::r(20)); }
// Unlike the title helpers above, this returns an unscaled value, because
// DailyUpdateItem::heightWith() does the scaling.
double itemMargin(bool isLandscape) { return isLandscape ? 14 : 16; }

// Using the shorter side makes the answer independent of rotation: 600 x 1024 and 1024 x 600 are
// both large, 599 x 1200 is not.
bool isLargeWindow()
{
    const QSizeF window = core::ScreenAdaptation::instance().windowSize();
    return std::min(window.width(), window.height()) >= 600;
}

// The short blue bar before a group's title.
class AccentBar : public QWidget {
public:
    AccentBar()
    {
        setFixedSize(px(SizeExtension::r(4)), px(SizeExtension::r(14)));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, core::widget_colors::kGradientStart);
        gradient.setColorAt(1, core::widget_colors::kGradientEnd);
        // A radius of half the width turns both ends of the bar into semicircles.
        core::fillRoundedRect(painter, QRectF(rect()), gradient, width() / 2.0);
    }
};

// One group: its title row and its article lines, each placed at its exact offset.
class DailyUpdateGroupedSection : public QWidget {
public:
    // Creates the children and records where they belong; resizeEvent() sets their geometry once
    // the section has a width.
    DailyUpdateGroupedSection(const DailyUpdateGroupedListView::Group &group, bool isLandscape, double columnWidth,
                              double columnGap, const DailyUpdateGroupedListView::OnTap &onTap)
    {
        setObjectName(QStringLiteral("dailyUpdateSection"));
        int y = 0;
        const QString title = DailyUpdateGroupedListView::sectionTitle(group);
        // Without a title no row is made and y stays 0, so the articles start at the top edge.
        // sectionHeight() makes the same test.
        if (!title.isEmpty()) {
            auto *titleRow = new QWidget(this);
            titleRow->setObjectName(QStringLiteral("sectionTitleRow"));
            auto *row = new QHBoxLayout(titleRow);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(px(SizeExtension::r(6)));
            row->addWidget(new AccentBar, 0, Qt::AlignVCenter);
            auto *text = new RowText(title, {core::widgetFont(SizeExtension::r(15),
                                                              isLargeWindow() ? QFont::Normal : QFont::Medium, true),
                                             core::widget_colors::kTitleDark, 1});
            text->setObjectName(QStringLiteral("sectionTitle"));
            row->addWidget(text, 1, Qt::AlignVCenter);
            y += titleTop(isLandscape);
            // The zero width is a placeholder: resizeEvent() reads only y and the height from this
            // rectangle.
            m_titleGeometry = QRect(0, y, 0, titleHeight());
            m_titleRow = titleRow;
            y += titleHeight() + titleBottom(isLandscape);
        }
        m_firstLineY = y;
        m_itemHeight = DailyUpdateItem::heightWith(itemMargin(isLandscape));
        m_columnWidth = columnWidth;
        m_columnGap = columnGap;
        m_isLandscape = isLandscape;
        const auto articles = group.bookInfoList.value_or(std::vector<DailyUpdateGroupedListView::Article>{});
        const int perLine = isLandscape ? 2 : 1;
        for (size_t i = 0; i < articles.size(); ++i) {
            auto *item = new DailyUpdateItem(articles[i], {}, itemMargin(isLandscape), this);
            QPointer<DailyUpdateItem> guard(item);
            // The action is set after construction because it needs the item's own pointer. The
            // article and callback are copied, so they outlive this constructor's locals, and the
            // QPointer turns null if the item is deleted.
            item->setTapAction([onTap, guard, article = articles[i]]() {
                if (onTap && guard)
                    onTap(guard, article);
            });
            m_items.append({item, int(i) / perLine, int(i) % perLine});
        }
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        if (m_titleRow)
            m_titleRow->setGeometry(0, m_titleGeometry.y(), width(), m_titleGeometry.height());
        // Portrait rows follow the section's width, while landscape columns keep the width given
        // at construction, whatever size the section gets.
        const int columnWidth = m_isLandscape ? px(m_columnWidth) : width();
        for (const Placed &placed : std::as_const(m_items)) {
            const int x = placed.column == 0 ? 0 : px(m_columnWidth + m_columnGap);
            placed.item->setGeometry(x, m_firstLineY + placed.line * m_itemHeight, columnWidth, m_itemHeight);
        }
    }

private:
    struct Placed {
        DailyUpdateItem *item;
        int line;
        int column;
    };
    QWidget *m_titleRow = nullptr;
    QRect m_titleGeometry;
    QList<Placed> m_items;
    int m_firstLineY = 0;
    int m_itemHeight = 0;
    double m_columnWidth = 0;
    double m_columnGap = 0;
    bool m_isLandscape = false;
};

} // namespace

DailyUpdateGroupedListView::DailyUpdateGroupedListView(bool isLandscape, OnTap onTap, std::vector<Group> groups,
                                                       double columnGap, double horizontalInset, double contentWidth,
                                                       const QString &storageKey, QWidget *parent)
    : QWidget(parent), m_isLandscape(isLandscape), m_onTap(std::move(onTap)), m_groups(std::move(groups)),
      m_columnGap(columnGap), m_horizontalInset(horizontalInset), m_contentWidth(contentWidth)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_list = new LazyRowList(this);
    m_list->setObjectName(QStringLiteral("dailyUpdateGroupedList"));
    column->addWidget(m_list);
    // Both callbacks capture this and index m_groups, so the row count given here must stay equal
    // to the size of that vector.
    m_list->setRows(
        int(m_groups.size()), [this](int i) { return sectionHeight(m_groups[size_t(i)], m_isLandscape); },
        [this](int i) { return buildSection(i); });
    if (!storageKey.isEmpty())
        m_list->setStorageKey(storageKey);
}

QString DailyUpdateGroupedListView::sectionTitle(const Group &group)
{
    // An empty date counts as missing. The replacement works on a copy, so the group keeps its
    // dashes.
    if (group.date && !group.date->isEmpty())
        return QString(*group.date).replace(QLatin1Char('-'), QLatin1Char('.'));
    return group.dateTime.value_or(QString());
}

int DailyUpdateGroupedListView::lineCount(int articles, bool isLandscape)
{
    // Adding 1 before halving gives an odd last article its own line: 5 articles take 3 lines, 4
    // take 2.
    return isLandscape ? (articles + 1) / 2 : articles;
}

// Must match the offsets set in the section's constructor. Five landscape articles under a title
// need the title block plus three item heights; a missing article list adds nothing.
int DailyUpdateGroupedListView::sectionHeight(const Group &group, bool isLandscape)
{
    int height = 0;
    if (!sectionTitle(group).isEmpty())
        height += titleTop(isLandscape) + titleHeight() + titleBottom(isLandscape);
    const int articles = group.bookInfoList ? int(group.bookInfoList->size()) : 0;
    height += lineCount(articles, isLandscape) * DailyUpdateItem::heightWith(itemMargin(isLandscape));
    return height;
}

QWidget *DailyUpdateGroupedListView::buildSection(int index)
{
    // The section copies the articles and the callback, so it holds no reference into m_groups.
    return new DailyUpdateGroupedSection(m_groups[size_t(index)], m_isLandscape, columnWidth(), m_columnGap, m_onTap);
}

} // namespace browse
