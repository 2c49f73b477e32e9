/*
 * Builds the article home from a header, which has a one-row and a two-row form, and a scrolling
 * column with the levels, the past-exam banner and the day's articles. Data flows one way: a
 * change in one of the controller's observables schedules a rebuild, and the column is made anew
 * from the values current at that time. Taps go back to the controller or to a route, and a new
 * selection returns through the same observables. Block sizes are computed from the viewport's
 * width, so a change of that width also leads to a rebuild.
 */
#include "ArticleIndexView.h"

#include "common/navigation/RouteUtils.h"
#include "core/base/RefreshController.h"
#include "core/device/DeviceUtil.h"
#include "core/device/DeviceUtils.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/ClearScrollBackground.h"
#include "core/widgets/EdgeFade.h"
#include "page/article/article_common/ArticleListNavigation.h"
#include "page/article/article_common/ArticleListWidgets.h"
#include "page/article/article_common/TitleArtwork.h"
#include "page/article/article_search/ArticleSearchPage.h"
#include "page/article/daily_update/DailyUpdateRoute.h"
#include "page/article/past_exam_classify/PastExamClassifyRoute.h"
#include "widget/AnimatedSvgColor.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/SearchTextField.h"
#include "widget/SmartRefreshWidget.h"
#include "widget/StatePages.h"
#include "widget/WidgetColors.h"
#include "widget/dialog/PlatformDialog.h"
#include "widget/list_row/ListRowParts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace browse {

using core::SizeExtension;

namespace {

const QString kStudyRecordRoute = QStringLiteral("/page/article/study_record");
const QColor kGrey(0x8E, 0x8F, 0x9A);
constexpr int kLevelPictures = 4; // levels with a drawn tab picture

QSizeF windowSize()
{
    // A size with a zero or negative side is replaced by 834 x 556, so the layout choices below
    // have a usable shape to work from.
    const QSizeF size = core::ScreenAdaptation::instance().windowSize();
    return size.isEmpty() ? QSizeF(834, 556) : size;
}

// ---- level tabs --------------------------------------------------------------------------

// One row of equal tabs; the selected one stands on its backdrop with the underline below.
class LevelTabBar : public QWidget {
public:
    // Keeps the controller and no copy of the levels: list and index are read again at each paint
    // and each click. A new selection becomes visible because ArticleIndexContent watches the
    // index and replaces the whole bar.
    LevelTabBar(ArticleIndexControllerController *controller) : m_controller(controller)
    {
        setObjectName(QStringLiteral("levelTabBar"));
        setFixedHeight(px(SizeExtension::r(46)));
        setCursor(Qt::PointingHandCursor);
    }

    int count() const { return int(m_controller->kindList().size()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Leaving here for an empty list also protects the division by n below.
        const int n = count();
        if (n == 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double tabWidth = double(width()) / n;
        const int selected = m_controller->currentKindIndex();
        const bool landscape = core::SizeExtension::isLandscapeWindow();
        // The selected tab's backdrop reaches 2.6 % of the row into each neighbouring tab.
        const double reach = 0.026 * width();
        // In a row 1000 wide with four levels, tab 1 spans 250 to 500 and the reach is 26, so its
        // backdrop runs from 224 to 526. Tab 0 has no left neighbour and runs from 0 to 276.
        double left = selected * tabWidth;
        double right = left + tabWidth;
        if (selected > 0)
            left -= reach;
        if (selected < n - 1)
            right += reach;
        const QRectF backdrop(left, 0, right - left, height());
        const QString backdropAsset = ArticleIndexView::levelBackdropFor(selected, n, landscape);
        if (n == 1) {
            // A single level gets both the left and the right picture.
            painter.save();
            painter.setClipRect(QRectF(0, 0, width() / 2.0, height()));
            // Both pictures are stretched over the whole backdrop, and the clip keeps one half of
            // each. The calls pretend there are two levels because levelBackdropFor(0, 1) would
            // give the left picture alone.
            core::paintAsset(painter, ArticleIndexView::levelBackdropFor(0, 2, landscape), backdrop, core::BoxFit::fill);
            painter.setClipRect(QRectF(width() / 2.0, 0, width() / 2.0, height()));
            core::paintAsset(painter, ArticleIndexView::levelBackdropFor(1, 2, landscape), backdrop, core::BoxFit::fill);
            painter.restore();
        } else {
            core::paintAsset(painter, backdropAsset, backdrop, core::BoxFit::fill);
        }
        const auto &levels = m_controller->kindList();
        for (int i = 0; i < n; ++i) {
            // The lowest r(8) of the bar is kept free for the underline. Of the bar's r(46), the
            // tab therefore gets r(38), and its picture starts r(6) below the top.
            const QRectF tab(i * tabWidth, 0, tabWidth, height() - SizeExtension::r(8));
            const QRectF picture = tab.adjusted(tabWidth * 0.1, SizeExtension::r(6), -tabWidth * 0.1, 0);
            if (i < kLevelPictures) {
                // File names count from 1: the selected level at index 0 uses L1-select.png, and
                // an unselected one at index 3 uses L4-unselect.png.
                const QString asset = QStringLiteral("assets/images/article/index/L%1-%2.png")
                                          .arg(i + 1)
                                          .arg(i == selected ? QStringLiteral("select") : QStringLiteral("unselect"));
                core::paintAsset(painter, asset, picture, core::BoxFit::contain);
            } else {
                // Beyond the drawn pictures a level shows its name.
                painter.setFont(core::widgetFont(SizeExtension::r(14), i == selected ? QFont::Bold : QFont::Medium));
                painter.setPen(i == selected ? QColor(Qt::white) : QColor(0x1B, 0x88, 0xEE));
                painter.drawText(picture, Qt::AlignCenter | Qt::TextSingleLine,
                                 levels[size_t(i)].kindName.value_or(QString()));
            }
            if (i == selected) {
                // The underline takes 40 % of the tab up to a limit of r(36). At scale 1 a tab 60
                // wide gets a line of 24, and one 250 wide gets 36.
                const double lineWidth = std::min(tabWidth * 0.4, SizeExtension::r(36));
                core::paintAsset(painter, QStringLiteral("assets/images/article/under_icon.png"),
                                 QRectF(tab.center().x() - lineWidth / 2, height() - SizeExtension::r(8), lineWidth,
                                        SizeExtension::r(6)),
                                 core::BoxFit::fill);
            }
        }
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const int n = count();
        if (n == 0 || event->button() != Qt::LeftButton)
            return;
        // A press that began on the bar can be released outside it, so the result is clamped. With
        // four levels on 400 pixels, x = 250 gives 2, x = 420 gives 4 and is brought back to 3,
        // and a negative x ends at 0.
        const int index = std::clamp(int(event->position().x() / (double(width()) / n)), 0, n - 1);
        m_controller->setCurrentKindIndex(index);
    }

private:
    ArticleIndexControllerController *m_controller;
};

// The blue panel under the tabs; the corner under a selected end tab is square.
class CategoryPanel : public QWidget {
public:
    // The flags are fixed for the panel's life; a new selection brings a new panel through the
    // rebuild.
    CategoryPanel(bool squareLeft, bool squareRight) : m_squareLeft(squareLeft), m_squareRight(squareRight)
    {
        setObjectName(QStringLiteral("categoryPanel"));
    }
    bool squareLeft() const { return m_squareLeft; }
    bool squareRight() const { return m_squareRight; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double r = SizeExtension::r(12);
        const QRectF box(rect());
        QPainterPath path;
        // The outline runs clockwise from the left edge. At a round corner the box's corner point
        // is the control point of the curve, which meets the two edges r away from it. A square
        // corner starts or ends its edge at the corner point itself.
        path.moveTo(box.left(), box.top() + (m_squareLeft ? 0 : r));
        if (m_squareLeft)
            path.lineTo(box.topLeft());
        else
            path.quadTo(box.topLeft(), QPointF(box.left() + r, box.top()));
        path.lineTo(box.right() - (m_squareRight ? 0 : r), box.top());
        if (!m_squareRight)
            path.quadTo(box.topRight(), QPointF(box.right(), box.top() + r));
        path.lineTo(box.right(), box.bottom() - r);
        path.quadTo(box.bottomRight(), QPointF(box.right() - r, box.bottom()));
        path.lineTo(box.left() + r, box.bottom());
        path.quadTo(box.bottomLeft(), QPointF(box.left(), box.bottom() - r));
        path.closeSubpath();
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, QColor(0x4A, 0xAE, 0xFF));
        gradient.setColorAt(1, QColor(0xEA, 0xF7, 0xFF));
        painter.fillPath(path, gradient);
    }

private:
    bool m_squareLeft;
    bool m_squareRight;
};

// A category's picture card (its name is in the picture).
QWidget *categoryCard(ArticleIndexControllerController *controller, const model::sw_home_data::ChildKindList &category,
                      double side)
{
    // The handler holds its own copy of the category. The reference passed in points into a list
    // local to levelBlock, which is gone by the time of a tap.
    auto *card = new TapArea([controller, category]() { controller->toArticleClassifyPage(category); });
    card->setObjectName(QStringLiteral("categoryCard"));
    card->setFixedSize(px(side), px(side));
    core::CustomNetworkImage::Options options;
    options.fit = core::BoxFit::cover;
    auto *image = new RoundedCover(category.kindImg.value_or(QString()), SizeExtension::r(10), options, false, card);
    // The image covers the whole card, so clicks have to pass through it to reach the TapArea
    // beneath.
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    image->setGeometry(0, 0, px(side), px(side));
    return card;
}

// ---- the day's article card --------------------------------------------------------------

class DailyCard : public TapArea {
public:
    // The parts are placed by hand inside the given cell and no layout moves them later. A
    // different cell size therefore needs a new card, which the content's rebuild supplies.
    DailyCard(const model::sw_book_list_by_time::BookInfoList &article, QSize cell, std::function<void()> onTap)
        : TapArea(std::move(onTap))
    {
        setObjectName(QStringLiteral("dailyCard"));
        setFixedSize(cell);
        const int tagReach = px(SizeExtension::r(4));
        const int textHeight = px(SizeExtension::r(44));
        // The body starts r(4) below the widget's top, leaving a strip for the tag to stand in. At
        // scale 1 a cell of 170 x 150 has a body 146 high, made up of a cover of 102 and a text
        // band of 44.
        const QRect body(0, tagReach, cell.width(), cell.height() - tagReach);
        m_body = body;
        const QRect coverBox(body.left(), body.top(), body.width(), body.height() - textHeight);

        core::CustomNetworkImage::Options options;
        options.fit = core::BoxFit::cover;
        auto *cover = new RoundedCover(article.bookImg.value_or(QString()), SizeExtension::r(8), options, true, this);
        cover->setObjectName(QStringLiteral("dailyCover"));
        cover->setGeometry(coverBox);
        cover->setAttribute(Qt::WA_TransparentForMouseEvents);

        const QFont badgeFont = core::widgetFont(SizeExtension::r(10));
        const int inset = px(SizeExtension::r(5));
        // An article without a word count gets no chip, while a count of 0 is still shown. The
        // chip is created after the cover because later siblings are stacked above earlier ones.
        if (article.wordNum) {
            RowChip::Style style;
            style.font = badgeFont;
            style.textColor = Qt::white;
            style.fill = QColor(0, 0, 0, 110);
            style.hPadding = SizeExtension::r(5);
            style.vPadding = SizeExtension::r(1);
            auto *chip = new RowChip(QString::number(*article.wordNum) + QStringLiteral("词"), style, this);
            chip->setObjectName(QStringLiteral("dailyWordBadge"));
            chip->setProperty("layoutOverlay", true);
            const QSize size = chip->sizeHint();
            chip->setGeometry(coverBox.right() - inset - size.width(), coverBox.top() + inset, size.width(), size.height());
        }
        if (const auto badge = studyBadge(article.studyStatus)) {
            RowChip::Style style;
            style.font = badgeFont;
            // studyBadge has returned a text here, so the status is 1 or 2 and the second colour
            // belongs to 2.
            style.textColor = article.studyStatus == 1 ? QColor(0xFF, 0x6F, 0x01) : QColor(0x03, 0xC9, 0x00);
            style.fill = QColor(255, 255, 255, 204);
            style.hPadding = SizeExtension::r(6);
            style.vPadding = SizeExtension::r(1);
            auto *chip = new RowChip(*badge, style, this);
            chip->setObjectName(QStringLiteral("dailyStudyBadge"));
            chip->setProperty("layoutOverlay", true);
            const QSize size = chip->sizeHint();
            // The study badge sits in the cover's lower right corner and is anchored by its own
            // size, so a longer text grows to the left. The word chip uses the upper right corner.
            chip->setGeometry(coverBox.right() - inset - size.width(), coverBox.bottom() - inset - size.height(),
                              size.width(), size.height());
        }
        auto *cn = new RowText(article.bookCnName.value_or(QString()),
                               {core::widgetFont(SizeExtension::r(13), QFont::Medium), core::widget_colors::kTitleDark, 1},
                               this);
        cn->setObjectName(QStringLiteral("dailyCnName"));
        // The line height comes from the text's own size hint, so the English name below follows
        // the real height of the font.
        const int lineHeight = cn->sizeHint().height();
        cn->setGeometry(body.left() + inset, coverBox.bottom() + px(SizeExtension::r(4)), body.width() - 2 * inset,
                        lineHeight);
        auto *en = new RowText(article.bookEnName.value_or(QString()),
                               {core::widgetFont(SizeExtension::r(11), QFont::Normal, true), kGrey, 1}, this);
        en->setObjectName(QStringLiteral("dailyEnName"));
        // Reads the Chinese name's geometry, so that has to be set first. QRect::bottom() is the
        // last row inside the rectangle, and adding 1 gives the first free one.
        en->setGeometry(body.left() + inset, cn->geometry().bottom() + 1, body.width() - 2 * inset,
                        en->sizeHint().height());
        if (article.kindTagImg && !article.kindTagImg->isEmpty()) {
            // The category tag sits on the card's upper-left corner, a little above it.
            core::CustomNetworkImage::Options tagOptions;
            tagOptions.fit = core::BoxFit::contain;
            auto *tag = new core::CustomNetworkImage(*article.kindTagImg, tagOptions, this);
            tag->setObjectName(QStringLiteral("dailyKindTag"));
            tag->setProperty("layoutOverlay", true);
            tag->setAttribute(Qt::WA_TransparentForMouseEvents);
            // Starts at the widget's top edge, which is r(4) above the body, and is created last
            // so that it lies over the cover.
            tag->setGeometry(0, 0, px(SizeExtension::r(44)), px(SizeExtension::r(18)));
        }
    }

    static std::optional<QString> studyBadge(const std::optional<std::int64_t> &status)
    {
        // Comparing an empty optional with a number is false, so a missing status falls through to
        // nullopt just as values other than 1 and 2 do.
        if (status == 1)
            return QStringLiteral("学习中");
        if (status == 2)
            return QStringLiteral("已学完");
        return std::nullopt;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Fills the body and not the whole widget, which leaves the strip above it clear around
        // the tag.
        core::fillRoundedRect(painter, QRectF(m_body), QColor(0xF6, 0xF8, 0xFC), SizeExtension::r(8));
    }

private:
    QRect m_body;
};

// ---- the content -------------------------------------------------------------------------

class ArticleIndexContent : public QWidget {
public:
    explicit ArticleIndexContent(ArticleIndexControllerController *controller) : m_controller(controller)
    {
        setObjectName(QStringLiteral("articleIndexContent"));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_scroll = new QScrollArea;
        m_scroll->setObjectName(QStringLiteral("articleIndexScroll"));
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        core::clearScrollBackground(m_scroll);
        m_scroll->viewport()->setAutoFillBackground(false);
        core::SmartRefreshOptions options;
        options.pullUpEnabled = false;
        options.onRefresh = [controller]() { controller->refreshData(); };
        // The refresh widget and refreshData have to share this one RefreshController, because
        // refreshData ends the pull by calling refreshCompleted or refreshFailed on it.
        layout->addWidget(new core::SmartRefreshWidget(controller->refreshLastController(), m_scroll, options));

        // One load changes several of these values in turn; scheduleRebuild gathers the changes
        // made in one pass of the event loop into a single rebuild.
        auto schedule = [this]() { scheduleRebuild(); };
        controller->kindList.watch(this, schedule);
        controller->currentKindIndex.watch(this, schedule);
        controller->dailyBookList.watch(this, schedule);
        controller->dailyDate.watch(this, schedule);
        controller->realExamBannerUrl.watch(this, schedule);
        controller->realExamBannerPadUrl.watch(this, schedule);
        controller->realExamBannerLandscapeUrl.watch(this, schedule);
        connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this, schedule);
        // The blocks are sized from the viewport's width, which is only known once the page
        // has been laid out in its window (before that a widget has a default size): follow
        // the viewport itself, whose resize may come after this widget's own.
        m_scroll->viewport()->installEventFilter(this);
        // Gives the page content at once, even though the viewport may still have its default
        // width. The event filter replaces this build when the real width is known.
        rebuild();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Comparing with the built width keeps changes of height alone from causing a rebuild, and
        // stops a rebuild from starting another one when the width has stayed the same.
        if (watched == m_scroll->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            && m_builtWidth != m_scroll->viewport()->width())
            scheduleRebuild();
        // The base filter returns false, so the viewport still handles the event itself.
        return QWidget::eventFilter(watched, event);
    }

private:
    void scheduleRebuild()
    {
        if (m_pending)
            return;
        m_pending = true;
        // The delay lets the handler that caused the change finish first; a click on the tab bar,
        // for one, leads to the replacement of that very bar. With this widget as context, the
        // call is dropped if the widget is destroyed before then.
        QTimer::singleShot(0, this, [this]() {
            // Cleared before the rebuild, so that a change arriving during it can schedule
            // another.
            m_pending = false;
            rebuild();
        });
    }

    void rebuild()
    {
        // Read before the old column is taken out, so the reader's place survives a refresh or a
        // change of level.
        const int keep = m_scroll->verticalScrollBar()->value();
        m_builtWidth = m_scroll->viewport()->width();
        const double margin = SizeExtension::r(m_controller->sideMargin);
        // A viewport 800 wide with margins of 16 leaves 768 for the blocks. The lower limit of 0
        // covers a viewport narrower than its two margins.
        const double width = std::max(0.0, m_builtWidth - 2 * margin);
        auto *column = new QWidget;
        column->setObjectName(QStringLiteral("articleIndexColumn"));
        auto *box = new QVBoxLayout(column);
        box->setContentsMargins(px(margin), px(SizeExtension::r(6)), px(margin), px(SizeExtension::r(16)));
        box->setSpacing(px(SizeExtension::r(14)));
        // levelBlock reads the selected level without a check of its own, so it must not be called
        // with an empty list.
        if (!m_controller->kindList().empty())
            box->addWidget(levelBlock(width));
        if (QWidget *banner = bannerBlock(width))
            box->addWidget(banner);
        box->addWidget(dailyBlock(width));
        box->addStretch();
        // takeWidget hands ownership to the caller, so the old column has to be deleted here. Left
        // in place, it would be destroyed immediately by setWidget, possibly while one of its
        // children is still handling an event.
        if (QWidget *old = m_scroll->takeWidget()) {
            old->hide();
            old->deleteLater();
        }
        m_scroll->setWidget(column);
        // Has to come after setWidget, which turns the automatic background on.
        column->setAutoFillBackground(false); // the panel below shows through
        // The bar clamps the value to its current range, so a column that became shorter ends at
        // its own bottom.
        m_scroll->verticalScrollBar()->setValue(keep);
    }

    QWidget *levelBlock(double width)
    {
        auto *block = new QWidget;
        block->setObjectName(QStringLiteral("levelBlock"));
        auto *column = new QVBoxLayout(block);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(new LevelTabBar(m_controller));
        const int n = int(m_controller->kindList().size());
        const int selected = m_controller->currentKindIndex();
        // With four levels, selecting index 0 squares the left corner and index 3 the right one,
        // while 1 and 2 leave both round. A single level is first and last at once and squares
        // both.
        auto *panel = new CategoryPanel(selected == 0, selected == n - 1);
        // The index is in range because the controller corrects it right after replacing the list,
        // and this code runs later from the event loop. A level without categories gives an empty
        // panel.
        const auto categories =
            m_controller->kindList()[size_t(selected)].childKindList.value_or(std::vector<model::sw_home_data::ChildKindList>{});
        const int pad = px(SizeExtension::r(12));
        if (core::SizeExtension::isLandscapeWindow()) {
            // One horizontally scrolling row.
            const double side = SizeExtension::r(92);
            // At scale 1 this is 92 for the card and 12 above and below, 116 in total.
            panel->setFixedHeight(px(side) + 2 * pad);
            auto *scroll = new QScrollArea(panel);
            scroll->setObjectName(QStringLiteral("categoryRow"));
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            // A strip dragged sideways fades out where it cuts its items.
            core::EdgeFade::install(scroll);
            scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            core::clearScrollBackground(scroll);
            scroll->viewport()->setAutoFillBackground(false);
            auto *row = new QWidget;
            auto *rowLayout = new QHBoxLayout(row);
            rowLayout->setContentsMargins(pad, pad, pad, pad);
            rowLayout->setSpacing(px(SizeExtension::r(10)));
            for (const auto &category : categories)
                rowLayout->addWidget(categoryCard(m_controller, category, side));
            rowLayout->addStretch();
            // The row is filled before this call because setWidget sizes it from its size hint.
            // The scroll area is not told to resize its widget, so the row keeps its full width
            // and can be scrolled when it is wider than the panel.
            scroll->setWidget(row);
            row->setAutoFillBackground(false); // the panel below shows through
            auto *panelLayout = new QVBoxLayout(panel);
            panelLayout->setContentsMargins(0, 0, 0, 0);
            panelLayout->addWidget(scroll);
        } else {
            // A grid of four columns that does not scroll.
            const bool pad600 = core::DeviceUtils::isPad(windowSize());
            const double aspect = pad600 ? 1.25 : 1.125;
            const double gap = SizeExtension::r(8);
            // At scale 1 a width of 768 less two pads of 12 and three gaps of 8 leaves 720, or 180
            // a column. The cell is then 144 high with the ratio 1.25 and 160 high with 1.125.
            const double cellWidth = (width - 2 * pad - 3 * gap) / 4;
            const double cellHeight = cellWidth / aspect;
            auto *grid = new QGridLayout(panel);
            grid->setObjectName(QStringLiteral("categoryGrid"));
            grid->setContentsMargins(pad, pad, pad, pad);
            grid->setHorizontalSpacing(px(gap));
            grid->setVerticalSpacing(px(gap));
            for (size_t i = 0; i < categories.size(); ++i) {
                // The cell is wider than it is high while the card is square, so the card takes
                // the shorter side and is centred in a box of the cell's size. This keeps the
                // columns equal.
                auto *cell = new QWidget;
                cell->setFixedSize(px(cellWidth), px(cellHeight));
                auto *cellLayout = new QHBoxLayout(cell);
                cellLayout->setContentsMargins(0, 0, 0, 0);
                cellLayout->addWidget(categoryCard(m_controller, categories[i], std::min(cellWidth, cellHeight)), 0,
                                      Qt::AlignCenter);
                grid->addWidget(cell, int(i) / 4, int(i) % 4);
            }
            // Rounds up: 4 categories need one row and 5 need two. Two rows of 144 with a gap of 8
            // and two pads of 12 make 320. With no category the gap term would be negative, so the
            // height is set to the two pads alone.
            const int rows = (int(categories.size()) + 3) / 4;
            panel->setFixedHeight(rows == 0 ? 2 * pad : px(rows * cellHeight + (rows - 1) * gap) + 2 * pad);
        }
        column->addWidget(panel);
        return block;
    }

    QWidget *bannerBlock(double width)
    {
        const QSizeF window = windowSize();
        const QString url = ArticleIndexView::bannerUrlFor(*m_controller, window);
        // Without a picture for this window shape the block is left out, and rebuild adds nothing
        // in its place.
        if (url.isEmpty())
            return nullptr;
        const bool fullWidth = !core::DeviceUtils::isLandscape(window) && core::DeviceUtils::isPad(window);
        // Only a first guess while the picture loads: once it has arrived the box takes the
        // picture's own shape, so a banner of any proportions spans the width uncut.
        const double guess = width * (core::DeviceUtils::isLandscape(window) ? 0.16 : 0.3);
        // The tap leads to the past-exam categories and needs nothing from the controller.
        auto *banner = new TapArea([]() { PastExamClassifyRoute::toPage(); });
        banner->setObjectName(QStringLiteral("pastExamBanner"));
        banner->setProperty("bannerUrl", url);
        banner->setFixedHeight(px(guess));
        core::CustomNetworkImage::Options options;
        // An upright pad fills the box and may crop while the height is still the guess. The other
        // shapes show the whole picture and may leave free space until then.
        options.fit = fullWidth ? core::BoxFit::cover : core::BoxFit::contain;
        auto *image = new RoundedCover(url, SizeExtension::r(10), options, false, banner);
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *layout = new QHBoxLayout(banner);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(image);
        // The width is captured by value and belongs to this one build; a new width brings a new
        // banner. A picture of 1200 x 300 on a width of 768 gives a height of 192. A failed or
        // empty picture keeps the guessed height.
        const auto takePictureShape = [banner, image, width]() {
            const QImage picture = image->image();
            if (image->phase() == core::CustomNetworkImage::Phase::shown && !picture.isNull() && picture.width() > 0)
                banner->setFixedHeight(px(width * picture.height() / double(picture.width())));
        };
        // The banner is the context object, so the connection ends with it.
        QObject::connect(image, &core::CustomNetworkImage::phaseChanged, banner, takePictureShape);
        // Covers an image that is already shown when the connection is made, since its phase
        // change would have gone by unheard.
        takePictureShape();
        return banner;
    }

    QWidget *dailyBlock(double width)
    {
        auto *card = new QWidget;
        card->setObjectName(QStringLiteral("dailyBlock"));
        card->setAttribute(Qt::WA_StyledBackground);
        // The selector names this widget, so the white background and the round corners are not
        // passed on to the labels and cards inside it.
        card->setStyleSheet(QStringLiteral("QWidget#dailyBlock { background: white; border-radius: %1px; }")
                                .arg(px(SizeExtension::r(12))));
        auto *column = new QVBoxLayout(card);
        const int pad = px(SizeExtension::r(12));
        column->setContentsMargins(pad, pad, pad, pad);
        column->setSpacing(px(SizeExtension::r(12)));

        auto *header = new QHBoxLayout;
        header->setSpacing(px(SizeExtension::r(6)));
        const double icon = SizeExtension::r(18);
        header->addWidget(new core::AssetIconView(QStringLiteral("assets/images/article/calendar_icon.png"), QSizeF(icon, icon)));
        auto *date = new QLabel(m_controller->dailyDate());
        date->setObjectName(QStringLiteral("dailyDate"));
        // Plain text keeps the label from reading the date string as markup.
        date->setTextFormat(Qt::PlainText);
        date->setFont(core::widgetFont(SizeExtension::r(16), QFont::Bold, true));
        date->setStyleSheet(QStringLiteral("color: %1;").arg(core::widget_colors::kTitleDark.name()));
        header->addWidget(date);
        auto *label = new QLabel(QStringLiteral("当天更新"));
        label->setFont(core::widgetFont(SizeExtension::r(13)));
        label->setStyleSheet(QStringLiteral("color: %1;").arg(kGrey.name()));
        header->addWidget(label);
        // Takes up the free width, which keeps the date at the left and pushes the button to the
        // right edge.
        header->addStretch();
        GradientPill::Style moreStyle;
        moreStyle.font = core::widgetFont(SizeExtension::r(13));
        moreStyle.textColor = kGrey;
        moreStyle.gradient = false;
        moreStyle.trailingIcon = QStringLiteral("assets/svg/read/moreIcon.svg");
        moreStyle.iconSize = SizeExtension::r(14);
        moreStyle.hPadding = 0;
        moreStyle.height = 22 * core::ScreenAdaptation::instance().scaleRadius();
        auto *more = new GradientPill(QStringLiteral("更多"), moreStyle, []() { DailyUpdateRoute::toPage(); });
        more->setObjectName(QStringLiteral("dailyMore"));
        header->addWidget(more);
        column->addLayout(header);

        const auto &articles = m_controller->dailyBookList();
        // Tested after the header has been added, so the date and the way to older articles remain
        // on a day without any.
        if (articles.empty()) {
            auto *empty = new core::EmptyPage(QStringLiteral("暂无数据"));
            empty->setObjectName(QStringLiteral("dailyEmpty"));
            empty->setFixedHeight(px(SizeExtension::r(120)));
            column->addWidget(empty);
            return card;
        }
        const QSizeF window = windowSize();
        const int columns = ArticleIndexView::dailyColumnsFor(window);
        const double aspect = core::DeviceUtils::isLandscape(window) ? 1.135 : 1.143;
        const double gap = SizeExtension::r(10);
        const double inner = width - 2 * pad;
        const double cellWidth = (inner - (columns - 1) * gap) / columns;
        // The width is rounded down so that a row cannot outgrow the card. With 744 inside, five
        // columns and gaps of 10, a cell comes to 140.8; five of 140 make 740 with the gaps,
        // whereas 141 would need 745.
        const QSize cell(int(std::floor(cellWidth)), px(cellWidth / aspect));
        auto *grid = new QGridLayout;
        grid->setObjectName(QStringLiteral("dailyGrid"));
        grid->setHorizontalSpacing(px(gap));
        grid->setVerticalSpacing(px(gap));
        // Keeps the cards together at the upper left instead of spreading spare width between the
        // columns.
        grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        for (size_t i = 0; i < articles.size(); ++i) {
            // Copied for the tap handler, because the list this refers to is replaced by the next
            // refresh.
            const auto article = articles[i];
            QPointer<ArticleIndexControllerController> controller(m_controller);
            // Made without a handler at first, because the handler needs the finished card as the
            // context for opening the reader.
            auto *dailyCard = new DailyCard(article, cell, {});
            QPointer<DailyCard> self(dailyCard);
            // Both pointers turn null when their object is deleted, so a handler that outlives the
            // card or the controller does nothing.
            dailyCard->setOnTap([controller, self, article]() {
                if (controller && self)
                    controller->openArticle(self, article);
            });
            // With three columns, article 4 goes to row 1, column 1.
            grid->addWidget(dailyCard, int(i) / columns, int(i) % columns);
        }
        column->addLayout(grid);
        return card;
    }

    ArticleIndexControllerController *m_controller;
    QScrollArea *m_scroll;
    // The viewport width the blocks were last sized for; -1 equals no real width.
    int m_builtWidth = -1;
    bool m_pending = false;
};

// ---- the header --------------------------------------------------------------------------

class ArticleIndexHeader : public QWidget {
public:
    ArticleIndexHeader()
    {
        setObjectName(QStringLiteral("articleIndexHeader"));
        m_layout = new QVBoxLayout(this);
        connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this, [this]() {
            // With the header as context, a pending rebuild is dropped if the header goes away
            // first.
            QTimer::singleShot(0, this, [this]() { rebuild(); });
        });
        rebuild();
    }

private:
    void rebuild()
    {
        const bool isPad = core::DeviceUtils::isPad(windowSize());
        // A window change that leaves the pad test as it was keeps the header as it stands. The
        // first call finds m_built empty and goes on to build.
        if (m_built && *m_built == isPad)
            return;
        m_built = isPad;
        // A layout item does not own its widget, so the two are deleted separately. The entries
        // are whole rows, and deleting a row takes the title, field and buttons inside it along.
        while (QLayoutItem *item = m_layout->takeAt(0)) {
            if (item->widget()) {
                item->widget()->hide();
                item->widget()->deleteLater();
            }
            delete item;
        }
        const int side = px(SizeExtension::dw(16, 12));
        m_layout->setContentsMargins(side, px(SizeExtension::r(8)), side, px(SizeExtension::r(8)));
        m_layout->setSpacing(px(SizeExtension::r(10)));

        // The picture's right part, beside the badge, is left clear for the title.
        auto *title = new TitleArtwork(QStringLiteral("assets/images/article/title.png"),
                                       QSizeF(SizeExtension::r(240 * 30 / 56.0), SizeExtension::r(30)),
                                       {QStringLiteral("时文"), QRectF(62 / 240.0, 0, 178 / 240.0, 1),
                                        core::widget_colors::kTitleDark, SizeExtension::r(20)});
        title->setObjectName(QStringLiteral("articleTitle"));
        auto *search = new core::SearchTextField([this]() {
            // Login is asked for at the moment of the tap, and nothing is pushed when the check
            // returns false. The header itself is the context for both steps.
            if (core::PlatformDialog::checkLogin(this))
                core::RouteUtils::push(this, new ArticleSearchPage);
        });
        search->setObjectName(QStringLiteral("articleSearchField"));
        GradientPill::Style style;
        style.font = core::widgetFont(SizeExtension::r(13), QFont::Medium);
        style.trailingIcon = QStringLiteral("assets/svg/icon/icon_arrow_right_1.svg");
        style.iconSize = SizeExtension::r(12);
        // The button takes its height from the search field so that the two line up in one row;
        // the field has to exist before this.
        style.height = search->sizeHint().height();
        auto *records = new GradientPill(QStringLiteral("学习记录"), style, [this]() {
            if (core::PlatformDialog::checkLogin(this))
                openNamedRoute(kStudyRecordRoute);
        });
        records->setObjectName(QStringLiteral("studyRecordButton"));
        auto *player = new core::AnimatedSvgColor;

        auto *first = new QWidget;
        auto *firstRow = new QHBoxLayout(first);
        firstRow->setContentsMargins(0, 0, 0, 0);
        firstRow->setSpacing(px(SizeExtension::r(10)));
        firstRow->addWidget(title);
        if (isPad) {
            // The stretch factor gives the field the width that the title, the button and the
            // player leave over.
            firstRow->addWidget(search, 1);
            firstRow->addWidget(records);
            firstRow->addWidget(player);
            m_layout->addWidget(first);
            return;
        }
        firstRow->addStretch();
        firstRow->addWidget(player);
        m_layout->addWidget(first);
        auto *second = new QWidget;
        auto *secondRow = new QHBoxLayout(second);
        secondRow->setContentsMargins(0, 0, 0, 0);
        secondRow->setSpacing(px(SizeExtension::r(10)));
        // On a phone the field moves to a second row, so the title and the player have the first
        // one to themselves.
        secondRow->addWidget(search, 1);
        secondRow->addWidget(records);
        m_layout->addWidget(second);
    }

    QVBoxLayout *m_layout;
    std::optional<bool> m_built;
};

} // namespace

ArticleIndexView::ArticleIndexView() = default;

// The header gets no controller, since it shows none of the page's data and the content alone
// follows the observables.
QWidget *ArticleIndexView::buildAppBar() { return new ArticleIndexHeader; }

QWidget *ArticleIndexView::buildWidget() { return new ArticleIndexContent(controller()); }

core::PageDecoration ArticleIndexView::pageDecoration() const
{
    core::PageDecoration decoration;
    decoration.color = QColor(0xF4, 0xF6, 0xFA);
    // The tint fades out over the upper 45 % of the page; the last two stops share one colour, so
    // the rest is flat.
    decoration.gradient = {{0, QColor(0xDC, 0xF1, 0xFC)}, {0.45, QColor(0xF4, 0xF6, 0xFA)}, {1, QColor(0xF4, 0xF6, 0xFA)}};
    return decoration;
}

QString ArticleIndexView::bannerUrlFor(const ArticleIndexControllerController &controller, const QSizeF &window)
{
    // Orientation is tested before size, so a pad held sideways gets the landscape banner and not
    // the pad one. The order is the same in dailyColumnsFor, where such a window gets 5 columns.
    if (core::DeviceUtils::isLandscape(window))
        return controller.realExamBannerLandscapeUrl();
    if (core::DeviceUtils::isPad(window))
        return controller.realExamBannerPadUrl();
    return controller.realExamBannerUrl();
}

int ArticleIndexView::dailyColumnsFor(const QSizeF &window)
{
    if (core::DeviceUtils::isLandscape(window))
        return 5;
    return core::DeviceUtils::isPad(window) ? 3 : 2;
}

QString ArticleIndexView::levelBackdropFor(int index, int count, bool landscape)
{
    // The desktop counts as a phone-type device ("mobile") whatever the window's size.
    const QString layout = landscape ? QStringLiteral("landscape")
                                     : (core::DeviceUtil::deviceType == 2 ? QStringLiteral("pad") : QStringLiteral("mobile"));
    // Index 2 of 4 in landscape gives landscape_middle.png, and index 3 gives landscape_right.png.
    // Index 0 is tested first, so a single level counts as left.
    QString part = QStringLiteral("_middle.png");
    if (index == 0)
        part = QStringLiteral("_left.png");
    else if (index == count - 1)
        part = QStringLiteral("_right.png");
    return QStringLiteral("assets/images/article/index/") + layout + part;
}

} // namespace browse
