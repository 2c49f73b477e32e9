/*
 * Shows one tab page at a time above a row of tappable items. The constructor checks the lists,
 * builds the bar and ends in applySizes, which goes through showCurrent, so the first page is
 * already made there. A tap on an item reaches tap, which moves m_currentIndex and calls
 * showCurrent to make the page if needed, bring it to the front and restyle the items. The makers,
 * built pages and items share one index, so their order must stay the same.
 */
#include "page/tab_page/NavigationBarWidget.h"

#include "common/style/AppTextStyles.h"
#include "core/base_theme/AssetPath.h"
#include "core/extension/SizeExtension.h"
#include "page/tab_page/DraggableFloatingActionButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace core {

namespace {
const char *const kLengthMismatch = "tabItems、tabLabels、tabIcons、tabActiveIcon length must same！ ";
} // namespace

// One tab of the bar: its icon above its label, coloured by whether it is current.
class NavigationBarItem : public QWidget {
    Q_OBJECT
public:
    NavigationBarItem(QString label, QString icon, QString activeIcon, QColor inactiveColor, QWidget *parent)
        : QWidget(parent), m_icon(QPixmap::fromImage(readAssetImage(assetResourcePath(icon)))),
          m_activeIcon(QPixmap::fromImage(readAssetImage(assetResourcePath(activeIcon)))), m_inactiveColor(inactiveColor)
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        column->addStretch();
        m_iconLabel = new QLabel(this);
        m_iconLabel->setAlignment(Qt::AlignCenter);
        column->addWidget(m_iconLabel, 0, Qt::AlignHCenter);
        m_textLabel = new QLabel(std::move(label), this);
        m_textLabel->setAlignment(Qt::AlignCenter);
        column->addWidget(m_textLabel, 0, Qt::AlignHCenter);
        column->addStretch();
        setCursor(Qt::PointingHandCursor);
    }

    // Restyles the item for its state and size. It can run as often as needed, since it starts
    // from the stored full pictures and not from the last scaled one.
    void apply(bool active, QSizeF iconSize)
    {
        const QSize pixels(qRound(iconSize.width()), qRound(iconSize.height()));
        const qreal ratio = devicePixelRatioF();
        // Scaled in device pixels and then tagged with the ratio to stay sharp: an icon of 20 by
        // 20 at ratio 2 becomes 40 by 40 pixels, still shown as 20 by 20.
        QPixmap pixmap = (active ? m_activeIcon : m_icon).scaled(pixels * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        pixmap.setDevicePixelRatio(ratio);
        m_iconLabel->setPixmap(pixmap);
        m_iconLabel->setFixedSize(pixels);
        QFont font = AppTextStyles::english();
        // A pixel size must be above zero, so a very small window still gives 1.
        font.setPixelSize(std::max(1, qRound(SizeExtension::dr(10, 12))));
        font.setWeight(active ? QFont::Medium : QFont::Normal);
        m_textLabel->setFont(font);
        const QColor colour = active ? kActiveTabColor : m_inactiveColor;
        // Every resize passes here; parsing and re-polishing an unchanged sheet is wasted.
        const QString sheet = QStringLiteral("color: %1; background: transparent;").arg(colour.name());
        if (m_textLabel->styleSheet() != sheet)
            m_textLabel->setStyleSheet(sheet);
    }

    QString text() const { return m_textLabel->text(); }

signals:
    void tapped();

protected:
    // The item pressed also gets the release, so letting go outside it cancels the tap.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (rect().contains(event->position().toPoint()))
            emit tapped();
    }

private:
    // Decoded once; each size change only scales them.
    QPixmap m_icon;
    QPixmap m_activeIcon;
    QColor m_inactiveColor;
    QLabel *m_iconLabel;
    QLabel *m_textLabel;
};

NavigationBarWidget::NavigationBarWidget(QList<PageMaker> tabItems, QStringList tabLabels, QStringList tabIcons,
                                         QStringList tabActiveIcons, QColor inactiveColor, double iconWidth,
                                         double iconHeight, QWidget *parent)
    : QWidget(parent), m_labels(tabLabels), m_makers(std::move(tabItems)), m_iconWidth(iconWidth), m_iconHeight(iconHeight)
{
    // Checked before any child is made, because the loop below indexes all the lists up to this
    // length.
    const auto length = m_makers.size();
    if (tabLabels.size() != length || tabIcons.size() != length || tabActiveIcons.size() != length)
        throw std::invalid_argument(kLengthMismatch);
    // A null slot marks a page not made yet.
    m_built.resize(length, nullptr);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_pages = new QStackedWidget(this);
    column->addWidget(m_pages, 1);

    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("tabBar"));
    m_bar->setAttribute(Qt::WA_StyledBackground);
    m_bar->setStyleSheet(QStringLiteral("#tabBar { background: white; border-top: 1px solid #EEF0F3; }"));
    auto *row = new QHBoxLayout(m_bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (qsizetype i = 0; i < length; ++i) {
        auto *item = new NavigationBarItem(tabLabels[i], tabIcons[i], tabActiveIcons[i], inactiveColor, m_bar);
        connect(item, &NavigationBarItem::tapped, this, [this, i]() { tap(int(i)); });
        row->addWidget(item, 1);
        m_items.append(item);
    }
    column->addWidget(m_bar);
    applySizes();
}

QWidget *NavigationBarWidget::page(int index) const { return m_built.value(index); }

// The index is stored before showCurrent reads it, and the signal comes last, so a listener can
// already get the new page from page(index). With five tabs, 5 and -1 are ignored.
void NavigationBarWidget::tap(int index)
{
    if (index == m_currentIndex || index < 0 || index >= count())
        return;
    m_currentIndex = index;
    showCurrent();
    emit currentIndexChanged(index);
}

void NavigationBarWidget::applySizes()
{
    m_bar->setFixedHeight(std::max(1, qRound(SizeExtension::h(DraggableFloatingActionButton::kTabBarHeight))));
    showCurrent();
}

void NavigationBarWidget::setIconSize(double width, double height)
{
    m_iconWidth = width;
    m_iconHeight = height;
    applySizes();
}

// The page must join the stack before setCurrentWidget, which accepts only widgets the stack
// contains. addWidget also hands the page to the stack, which then owns it.
void NavigationBarWidget::showCurrent()
{
    if (m_currentIndex < m_built.size() && !m_built[m_currentIndex]) {
        m_built[m_currentIndex] = m_makers[m_currentIndex]();
        m_pages->addWidget(m_built[m_currentIndex]);
    }
    m_pages->setCurrentWidget(m_built.value(m_currentIndex));
    for (int i = 0; i < m_items.size(); ++i)
        m_items[i]->apply(i == m_currentIndex, QSizeF(m_iconWidth, m_iconHeight));
}

} // namespace core

#include "core/base_theme/AssetPath.h"
#include "NavigationBarWidget.moc"
