/*
 * Shows a controller's articles as one of three stacked pages: blank, the empty notice or the
 * refreshable list. Changes of the list, the loading flag or the panel's shape queue one rebuild,
 * which picks the page and hands the lazy list a row count, a height function and a row builder.
 * Rows and banner carry a callback that asks the controller to open their article. The controller
 * is held weakly, so the panel may outlive it. The banner has no layout of its own and places its
 * three layers when resized.
 */
#include "ArticleListPanel.h"

#include "ArticleListWidgets.h"
#include "ArticlePagedController.h"
#include "core/base/RefreshController.h"
#include "core/extension/SizeExtension.h"
#include "widget/AssetPainter.h"
#include "widget/SmartRefreshWidget.h"
#include "widget/StatePages.h"
#include "widget/daily_update_grouped_list_view/DailyUpdateItem.h"
#include "widget/list_row/LazyRowList.h"
#include "widget/list_row/ListRowParts.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace browse {

using core::SizeExtension;

ArticleListPanel::ArticleListPanel(ArticlePagedController *controller, bool allowBanner, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_allowBanner(allowBanner)
{
    setObjectName(QStringLiteral("articleListPanel"));
    m_stack = new QStackedLayout(this);
    m_blank = new QWidget;
    m_empty = new core::EmptyPage(QStringLiteral("暂无数据"));
    m_empty->setObjectName(QStringLiteral("articleListEmpty"));
    m_listHost = new QWidget;
    auto *hostLayout = new QVBoxLayout(m_listHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_blank);
    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_listHost);
    controller->bookList.watch(this, [this]() { scheduleRebuild(); });
    controller->isLoading.watch(this, [this]() { scheduleRebuild(); });
    // The first build runs directly, so the right page is chosen before the panel is shown; later
    // ones go through scheduleRebuild.
    rebuild();
}

bool ArticleListPanel::showsEmpty() const { return m_stack->currentWidget() == m_empty; }
bool ArticleListPanel::showsNothing() const { return m_stack->currentWidget() == m_blank; }

// Rebuilds only when the width changes or the area passes between tall and wide, because the
// banner's height follows the width and its presence follows the shape. With a width of 400, going
// from 800 to 700 high changes nothing, while going to 300 high queues a rebuild that drops the
// banner. A square counts as tall.
void ArticleListPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool tall = height() >= width();
    const bool wasTall = m_builtFor.height() >= m_builtFor.width();
    if (m_builtFor.isEmpty() || tall != wasTall || width() != m_builtFor.width())
        scheduleRebuild();
}

// Folds the changes of one event loop turn into a single rebuild: an arriving page changes both
// the list and the loading flag, and the rebuild then sees both new values.
void ArticleListPanel::scheduleRebuild()
{
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this]() {
        // Cleared before the rebuild, so a change made while it runs can queue another one.
        m_pending = false;
        rebuild();
    });
}

void ArticleListPanel::rebuild()
{
    if (!m_controller)
        return;
    // Recorded before the early return for an empty list too, so resizeEvent compares with the
    // size of the latest build.
    m_builtFor = size();
    const auto &articles = m_controller->bookList();
    if (articles.empty()) {
        m_stack->setCurrentWidget(m_controller->isLoading() ? m_blank : m_empty);
        return;
    }
    core::RefreshController *refresh = m_controller->listRefreshController();
    // The refresh widget is tied to one refresh controller, so another controller needs a new
    // widget and list; otherwise only the rows are set again. A destroyed controller reads as null
    // here, so a new one at the same address is not taken for it.
    if (!m_refresh || refresh != m_refreshController) {
        if (m_refresh) {
            // A hidden widget takes no room in the layout, so the old one does not share the host
            // with its successor until the event loop deletes it.
            m_refresh->hide();
            m_refresh->deleteLater();
        }
        m_refreshController = refresh;
        m_list = new LazyRowList;
        m_list->setObjectName(QStringLiteral("articleList"));
        core::SmartRefreshOptions options;
        QPointer<ArticlePagedController> controller = m_controller;
        options.onRefresh = [controller]() {
            if (controller)
                controller->refreshData();
        };
        options.onLoadMore = [controller]() {
            if (controller)
                controller->loadMore();
        };
        options.clampingPhysics = true;
        m_refresh = new core::SmartRefreshWidget(refresh, m_list, options);
        m_listHost->layout()->addWidget(m_refresh);
    }
    // A banner for the first article only where the area is taller than wide (or square).
    m_withBanner = m_allowBanner && height() >= width() && width() > 0;
    // The fraction is cut off: a width of 390 gives 218.4, so 218 pixels.
    const int bannerHeight = int(width() * 0.56);
    const int rows = int(articles.size());
    m_list->setRows(
        rows,
        [this, bannerHeight](int row) {
            // Must agree with buildRow: the banner row is the banner plus the same lower margin
            // that buildRow sets on its holder. Change the two together.
            return row == 0 && m_withBanner ? bannerHeight + int(SizeExtension::dr(20, 16))
                                             : DailyUpdateItem::heightWith(std::nullopt);
        },
        [this](int row) { return buildRow(row); });
    m_stack->setCurrentWidget(m_listHost);
}

// Makes the widget of one row when the list asks for it. Gives null for a row past the end, since
// the articles may have shrunk while the rebuild that sets the new row count is still waiting.
QWidget *ArticleListPanel::buildRow(int row)
{
    if (!m_controller || row >= int(m_controller->bookList().size()))
        return nullptr;
    // A copy, so the tap callback keeps its article when the controller's list is replaced.
    const auto article = m_controller->bookList()[size_t(row)];
    QPointer<ArticlePagedController> controller = m_controller;
    auto *holder = new QWidget;
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    // Both pointers are weak because the callback may run after the row or the controller has
    // gone; the tap then does nothing. The holder serves as the context for the login prompt.
    QPointer<QWidget> context(holder);
    auto open = [controller, context, article]() {
        if (controller && context)
            controller->openArticle(context, article);
    };
    if (row == 0 && m_withBanner) {
        layout->setContentsMargins(0, 0, 0, int(SizeExtension::dr(20, 16)));
        layout->addWidget(new ArticleBanner(article, open));
    } else {
        layout->addWidget(new DailyUpdateItem(article, open));
    }
    return holder;
}

// ---- banner --------------------------------------------------------------------------------

namespace {

// The chip comes back without a parent; the layout it is added to takes it over. An empty icon
// name, as for the date, gives an icon size of 0.
RowChip *darkChip(const QString &text, const QString &icon)
{
    RowChip::Style style;
    style.font = core::widgetFont(SizeExtension::r(11));
    style.textColor = Qt::white;
    style.fill = QColor(0, 0, 0, 110);
    style.iconAsset = icon;
    style.iconSize = icon.isEmpty() ? 0 : SizeExtension::r(12);
    style.hPadding = SizeExtension::r(8);
    style.vPadding = SizeExtension::r(3);
    return new RowChip(text, style);
}

// The dark fade under the banner's titles.
class ShadeBox : public QWidget {
protected:
    // The rounded box starts one radius above the widget, so its upper corners are clipped away
    // and only the lower two show, with the same radius as the cover. The fade still spans the
    // visible height, from clear at the top to an alpha of 150 at the foot.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, QColor(0, 0, 0, 0));
        gradient.setColorAt(1, QColor(0, 0, 0, 150));
        const double r = SizeExtension::r(12);
        core::fillRoundedRect(painter, QRectF(0, -r, width(), height() + r), gradient, r);
    }
};

} // namespace

// Creates the cover first, then the chip strip and the shaded titles, so that the later ones lie
// on top. The three layers let mouse events through, which leaves the tap to the banner itself.
ArticleBanner::ArticleBanner(const model::sw_book_list_by_time::BookInfoList &article, std::function<void()> onTap,
                             QWidget *parent)
    : QWidget(parent), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("articleBanner"));
    setCursor(Qt::PointingHandCursor);
    core::CustomNetworkImage::Options options;
    options.fit = core::BoxFit::cover;
    auto *cover = new RoundedCover(article.bookImg.value_or(QString()), SizeExtension::r(12), options, false, this);
    cover->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_cover = cover;

    m_top = new QWidget(this);
    m_top->setProperty("layoutOverlay", true);
    m_top->setProperty("layoutSeeThrough", true); // its texts lie on the banner picture
    m_top->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *top = new QHBoxLayout(m_top);
    top->setContentsMargins(px(SizeExtension::r(10)), px(SizeExtension::r(10)), px(SizeExtension::r(10)), 0);
    top->setSpacing(px(SizeExtension::r(6)));
    if (article.createTime)
        top->addWidget(darkChip(*article.createTime, {}), 0, Qt::AlignTop);
    top->addStretch();
    // A missing word count shows as 0, while the date and category chips are left out when the
    // article has none.
    auto *words = darkChip(QString::number(article.wordNum.value_or(0)) + QStringLiteral("词"),
                           QStringLiteral("assets/svg/article/word_number.svg"));
    words->setObjectName(QStringLiteral("bannerWordChip"));
    top->addWidget(words, 0, Qt::AlignTop);
    if (article.kindParentName)
        top->addWidget(darkChip(*article.kindParentName, QStringLiteral("assets/svg/article/classify.svg")), 0, Qt::AlignTop);

    m_bottom = new ShadeBox;
    m_bottom->setParent(this);
    m_bottom->setProperty("layoutOverlay", true);
    m_bottom->setProperty("layoutSeeThrough", true); // a shade that darkens the picture's foot
    m_bottom->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *bottom = new QVBoxLayout(m_bottom);
    const int pad = px(SizeExtension::r(12));
    bottom->setContentsMargins(pad, pad, pad, pad);
    bottom->setSpacing(px(SizeExtension::r(2)));
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(px(SizeExtension::r(6)));
    auto *cn = new RowText(article.bookCnName.value_or(QString()),
                           {core::widgetFont(SizeExtension::r(16), QFont::Medium), Qt::white, 1});
    cn->setObjectName(QStringLiteral("bannerCnName"));
    titleRow->addWidget(cn, 1);
    if (const auto badge = studyBadgeText(article.studyStatus)) {
        RowChip::Style style;
        style.font = core::widgetFont(SizeExtension::r(10));
        style.textColor = Qt::white;
        // Status 1 is orange; every other status that has a badge text is green.
        style.fill = article.studyStatus == 1 ? QColor(0xFF, 0x8D, 0x4C) : QColor(0x22, 0xCC, 0x77);
        style.radius = SizeExtension::r(4);
        style.hPadding = SizeExtension::r(5);
        style.vPadding = SizeExtension::r(1);
        auto *chip = new RowChip(*badge, style);
        chip->setObjectName(QStringLiteral("bannerStudyBadge"));
        titleRow->addWidget(chip);
    }
    bottom->addLayout(titleRow);
    auto *en = new RowText(article.bookEnName.value_or(QString()),
                           {core::widgetFont(SizeExtension::r(12), QFont::Normal, true), QColor(255, 255, 255, 220), 1});
    bottom->addWidget(en);
}

// Both strips span the full width at the height their contents ask for, the lower one resting on
// the bottom edge: in a banner 218 high, a strip of 60 starts at 158.
void ArticleBanner::resizeEvent(QResizeEvent *)
{
    m_cover->setGeometry(rect());
    m_top->setGeometry(0, 0, width(), m_top->sizeHint().height());
    const int bottomHeight = m_bottom->sizeHint().height();
    m_bottom->setGeometry(0, height() - bottomHeight, width(), bottomHeight);
}

// A tap counts only when the left button is released inside the banner, so sliding off cancels it.
void ArticleBanner::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) {
        // Called through a copy, because the action may lead to this banner being deleted, and its
        // stored callback with it. Nothing may touch the banner after the call.
        auto action = m_onTap;
        action();
    }
}

} // namespace browse
