/*
 * Builds the two halves of the article category page and hands them to the page framework along
 * with its background and route. Header and body share no state of their own: a tap calls the
 * controller, its observed values change, and each half redraws from them. The header refills its
 * tabs directly in the watcher, while the body gathers changes into one rebuild on a later turn of
 * the event loop. The body keeps its widgets where it can, going from restyled pills, through a
 * new row of pills, to a new strip and list.
 */
#include "ClassifyView.h"

#include "ClassifyRoute.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/ClearScrollBackground.h"
#include "core/widgets/EdgeFade.h"
#include "page/article/article_common/ArticleListNavigation.h"
#include "page/article/article_common/ArticleListPanel.h"
#include "page/article/article_common/ArticleListWidgets.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/WidgetColors.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace browse {

using core::SizeExtension;

namespace {

// The handler receives the button itself, so the controller has a widget to navigate from. The
// button is also the connection's context, which ends the connection with it.
QWidget *backButton(std::function<void(QWidget *)> onTap)
{
    const double side = SizeExtension::r(24);
    auto *back = new core::AssetIconButton(QStringLiteral("assets/svg/back.svg"), QSizeF(side, side));
    back->setObjectName(QStringLiteral("pageBack"));
    QObject::connect(back, &core::AssetIconButton::clicked, back, [back, onTap]() { onTap(back); });
    return back;
}

// A level without a name still gets an empty entry, so positions here stay equal to the level
// indexes used by currentLevelIndex and onTapLevel.
QStringList levelNames(const std::vector<model::sw_home_data::KindList> &levels)
{
    QStringList names;
    for (const auto &level : levels)
        names << level.kindName.value_or(QString());
    return names;
}

// The header: back arrow and the level tabs.
class ClassifyHeader : public QWidget {
public:
    explicit ClassifyHeader(ClassifyController *controller)
    {
        setObjectName(QStringLiteral("classifyHeader"));
        auto *row = new QHBoxLayout(this);
        const int side = px(SizeExtension::dw(16, 12));
        row->setContentsMargins(side, px(SizeExtension::r(6)), side, px(SizeExtension::r(4)));
        row->setSpacing(px(SizeExtension::r(12)));
        // The callbacks hold a guarded pointer, so a tap or change that comes after the controller
        // is gone does nothing.
        QPointer<ClassifyController> guard(controller);
        row->addWidget(backButton([guard](QWidget *from) {
            if (guard)
                guard->onTapBack(from);
        }));
        auto *tabs = new TextTabRow([guard](int index) {
            if (guard)
                guard->onTapLevel(index);
        });
        tabs->setObjectName(QStringLiteral("levelTabs"));
        row->addWidget(tabs, 1);
        // Names and selection are read together whichever of the two changed, so the tabs get a
        // matching pair.
        auto sync = [tabs, guard]() {
            if (guard)
                tabs->setTabs(levelNames(guard->kindList()), guard->currentLevelIndex());
        };
        controller->kindList.watch(tabs, sync);
        controller->currentLevelIndex.watch(tabs, sync);
        // Fills the tabs from what the controller already holds, without waiting for a change.
        sync();
    }
};

// The category pills and, under them, the selected category's list.
class ClassifyBody : public QWidget {
public:
    explicit ClassifyBody(ClassifyController *controller) : m_controller(controller)
    {
        setObjectName(QStringLiteral("classifyBody"));
        auto *outer = new QVBoxLayout(this);
        const int side = px(SizeExtension::r(controller->sideMargin));
        outer->setContentsMargins(side, px(SizeExtension::r(6)), side, 0);
        m_panel = new RoundedTopPanel(0.7, 16);
        m_panel->setObjectName(QStringLiteral("classifyPanel"));
        outer->addWidget(m_panel);
        m_column = new QVBoxLayout(m_panel);
        const int pad = px(SizeExtension::r(12));
        m_column->setContentsMargins(pad, pad, pad, 0);
        m_column->setSpacing(px(SizeExtension::r(12)));
        auto schedule = [this]() { scheduleRebuild(); };
        controller->kindList.watch(this, schedule);
        controller->currentLevelIndex.watch(this, schedule);
        controller->currentCategoryIndex.watch(this, schedule);
        rebuild();
    }

private:
    // Several changes in one turn end in a single rebuild that reads the final values: if a tap
    // alters both level and category, the second call finds m_pending set and returns. The timer
    // has this widget as context, so it does not fire once the body is destroyed.
    void scheduleRebuild()
    {
        if (m_pending)
            return;
        m_pending = true;
        QTimer::singleShot(0, this, [this]() {
            // Cleared before rebuilding, so a change announced during the rebuild schedules
            // another pass instead of being lost.
            m_pending = false;
            rebuild();
        });
    }

    void rebuild()
    {
        const int level = m_controller->currentLevelIndex();
        const auto categories = m_controller->currentCategories();
        // The index can point outside the list, for instance while the list is empty; the shape
        // then uses -1 as its level.
        const bool valid = level >= 0 && level < int(m_controller->kindList().size());
        // The pills are made anew when the level or the number of categories changes; the list
        // stays while only the selected category changes (its answer replaces the rows).
        const auto shape = std::make_pair(valid ? level : -1, int(categories.size()));
        // Going from level 1 with 5 categories to level 2 with 5 gives (1, 5) against (2, 5), so
        // strip and list are replaced. A missing strip also forces this branch, which retries
        // after an earlier empty result.
        if (m_shape != shape || !m_pills) {
            m_shape = shape;
            clear();
            if (!valid || categories.empty())
                return;
            m_pills = new QScrollArea;
            m_pills->setObjectName(QStringLiteral("categoryPills"));
            m_pills->setFrameShape(QFrame::NoFrame);
            m_pills->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            // A strip dragged sideways fades out where it cuts its items.
            core::EdgeFade::install(m_pills);
            m_pills->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            core::clearScrollBackground(m_pills);
            m_pills->viewport()->setAutoFillBackground(false);
            m_pills->setFixedHeight(px(SizeExtension::r(30)));
            m_column->addWidget(m_pills);
            m_list = new ArticleListPanel(m_controller, true);
            m_column->addWidget(m_list, 1);
        }
        if (!m_pills)
            return;
        const int selected = m_controller->currentCategoryIndex();
        QStringList names;
        for (const auto &category : categories)
            names << category.kindName.value_or(QString());
        // Another category chosen: the same pills change their look; other categories get pills
        // of their own.
        if (m_pills->widget() && names == m_pillNames) {
            // Pills were appended in category order, so position i in this list is category i.
            for (int i = 0; i < m_pillWidgets.size(); ++i)
                if (m_pillWidgets[i])
                    showPill(m_pillWidgets[i], i == selected);
            return;
        }
        // A new row would lose the sideways scroll position, so it is read here and put back at
        // the end.
        const int keep = m_pills->horizontalScrollBar()->value();
        auto *row = new QWidget;
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(px(SizeExtension::r(8)));
        QPointer<ClassifyController> guard(m_controller);
        m_pillWidgets.clear();
        for (size_t i = 0; i < categories.size(); ++i) {
            auto *pill = new GradientPill(names[int(i)], pillStyle(int(i) == selected),
                                          [guard, i]() {
                                              if (guard)
                                                  guard->onTapCategory(int(i));
                                          });
            pill->setObjectName(QStringLiteral("categoryPill"));
            // Records the look the pill was built with; showPill compares against it.
            pill->setProperty("selected", int(i) == selected);
            layout->addWidget(pill);
            m_pillWidgets << pill;
        }
        layout->addStretch();
        // takeWidget passes ownership to the caller, so the old row has to be deleted here. It is
        // hidden at once because deleteLater only acts later.
        if (QWidget *old = m_pills->takeWidget()) {
            old->hide();
            old->deleteLater();
        }
        m_pills->setWidget(row);
        m_pillNames = names;
        // Must follow setWidget, which turns the background fill on.
        row->setAutoFillBackground(false); // the panel below shows through
        m_pills->horizontalScrollBar()->setValue(keep);
    }

    // An alpha of 51 out of 255 makes the ground of an unselected pill one fifth opaque.
    static GradientPill::Style pillStyle(bool selected)
    {
        GradientPill::Style style;
        style.font = core::widgetFont(SizeExtension::r(13), selected ? QFont::Medium : QFont::Normal);
        style.textColor = selected ? QColor(Qt::white) : core::widget_colors::kTitleDark;
        style.gradient = selected;
        style.ground = QColor(0x1B, 0x88, 0xEE, 51);
        style.hPadding = SizeExtension::r(14);
        style.height = SizeExtension::r(28);
        return style;
    }

    // Pills whose state is unchanged are left alone: moving from pill 2 to pill 4 restyles just
    // those two.
    static void showPill(GradientPill *pill, bool selected)
    {
        if (pill->property("selected").toBool() == selected)
            return;
        pill->setProperty("selected", selected);
        pill->setStyle(pillStyle(selected));
    }

    // deleteLater leaves both widgets alive for a while, so the guarded pointers would not turn
    // null by themselves yet. They are reset by hand, as rebuild tests m_pills right afterwards.
    void clear()
    {
        for (QWidget *old : {static_cast<QWidget *>(m_pills.data()), static_cast<QWidget *>(m_list.data())})
            if (old) {
                m_column->removeWidget(old);
                old->hide();
                old->deleteLater();
            }
        m_pills = nullptr;
        m_list = nullptr;
    }

    // Read by rebuild without a guard, so the controller has to outlive the body.
    ClassifyController *m_controller;
    QWidget *m_panel;
    QVBoxLayout *m_column;
    QPointer<QScrollArea> m_pills;
    QList<QPointer<GradientPill>> m_pillWidgets;
    QStringList m_pillNames;
    QPointer<ArticleListPanel> m_list;
    // Level and category count of the last build. The start value matches no computed shape, since
    // a level is at least -1 and a count at least 0, so the first rebuild takes the full path.
    std::pair<int, int> m_shape{-2, -2};
    bool m_pending = false;
};

} // namespace

QWidget *ClassifyView::buildAppBar() { return new ClassifyHeader(controller()); }

QWidget *ClassifyView::buildWidget() { return new ClassifyBody(controller()); }

// The last two gradient stops share one colour, so the fade ends at 0.4 and the rest is as flat as
// the plain colour.
core::PageDecoration ClassifyView::pageDecoration() const
{
    core::PageDecoration decoration;
    decoration.color = QColor(0xF4, 0xF6, 0xFA);
    decoration.gradient = {{0, QColor(0xBF, 0xE6, 0xFD)}, {0.4, QColor(0xF4, 0xF6, 0xFA)}, {1, QColor(0xF4, 0xF6, 0xFA)}};
    return decoration;
}

QWidget *ClassifyRoute::page() const { return new ClassifyView; }

core::Future<QVariant> ClassifyRoute::toPage(const QVariantMap &arguments) { return openNamedRoute(kName, arguments); }

} // namespace browse
