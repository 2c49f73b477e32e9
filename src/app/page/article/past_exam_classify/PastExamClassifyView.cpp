/*
 * Builds the past-exam page's header, body and painted background, and supplies the route's page
 * factory. Taps on the header go to the controller, which holds the level names and the selected
 * index; changes to either come back through watches that redraw the tab row. The body hands the
 * controller to a shared list panel, so no paging is done here.
 */
#include "PastExamClassifyView.h"

#include "PastExamClassifyRoute.h"
#include "core/extension/SizeExtension.h"
#include "page/article/article_common/ArticleListNavigation.h"
#include "page/article/article_common/ArticleListPanel.h"
#include "page/article/article_common/ArticleListWidgets.h"
#include "widget/AssetIconView.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace browse {

using core::SizeExtension;

QWidget *PastExamClassifyView::buildAppBar()
{
    PastExamClassifyController *controller = this->controller();
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("pastExamHeader"));
    // Without a controller the header stays an empty widget that still carries its object name.
    if (!controller)
        return header;
    auto *row = new QHBoxLayout(header);
    const int side = px(SizeExtension::dw(16, 12));
    row->setContentsMargins(side, px(SizeExtension::r(6)), side, px(SizeExtension::r(4)));
    row->setSpacing(px(SizeExtension::r(12)));
    const double icon = SizeExtension::r(24);
    auto *back = new core::AssetIconButton(QStringLiteral("assets/svg/back.svg"), QSizeF(icon, icon));
    back->setObjectName(QStringLiteral("pageBack"));
    // The click handlers can outlive the controller, so they hold a guarded pointer that turns
    // null when it is destroyed and test it on each call.
    QPointer<PastExamClassifyController> guard(controller);
    QObject::connect(back, &core::AssetIconButton::clicked, back, [guard, back]() {
        if (guard)
            guard->onTapBack(back);
    });
    row->addWidget(back);
    auto *tabs = new TextTabRow([guard](int index) {
        if (guard)
            guard->onTapLevel(index);
    });
    tabs->setObjectName(QStringLiteral("examTabs"));
    row->addWidget(tabs, 1);
    // Names and selected index are passed together, so one function serves both watches. A level
    // without a name keeps its place as an empty label; leaving it out would shift the indexes
    // that onTapLevel receives.
    auto sync = [tabs, guard]() {
        if (!guard)
            return;
        QStringList names;
        for (const auto &level : guard->kindList())
            names << level.kindName.value_or(QString());
        tabs->setTabs(names, guard->currentLevelIndex());
    };
    controller->kindList.watch(tabs, sync);
    controller->currentLevelIndex.watch(tabs, sync);
    // Draws the tabs from the state already there; the watches are for later changes.
    sync();
    return header;
}

QWidget *PastExamClassifyView::buildWidget()
{
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("pastExamBody"));
    auto *outer = new QVBoxLayout(body);
    const int side = px(SizeExtension::r(controller()->sideMargin));
    // The bottom margin is 0 here and in the panel's column, so the list runs down to the lower
    // edge.
    outer->setContentsMargins(side, px(SizeExtension::r(6)), side, 0);
    auto *panel = new RoundedTopPanel(0.7, 16);
    panel->setObjectName(QStringLiteral("pastExamPanel"));
    outer->addWidget(panel);
    auto *column = new QVBoxLayout(panel);
    const int pad = px(SizeExtension::r(12));
    column->setContentsMargins(pad, pad, pad, 0);
    column->addWidget(new ArticleListPanel(controller(), false));
    return body;
}

core::PageDecoration PastExamClassifyView::pageDecoration() const
{
    core::PageDecoration decoration;
    decoration.color = Qt::white;
    return decoration;
}

// The background runs from the bottom centre to the top right: white, #F4F6FA, #DCF1FC,
// #DFF1FD, #8ED8FC.
void PastExamClassifyView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // The end points follow the widget's size: at 400 by 800 the gradient runs from (200, 800) to
    // (400, 0).
    QLinearGradient gradient(QPointF(width() / 2.0, height()), QPointF(width(), 0));
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(0.25, QColor(0xF4, 0xF6, 0xFA));
    gradient.setColorAt(0.5, QColor(0xDC, 0xF1, 0xFC));
    gradient.setColorAt(0.75, QColor(0xDF, 0xF1, 0xFD));
    gradient.setColorAt(1, QColor(0x8E, 0xD8, 0xFC));
    painter.fillRect(rect(), gradient);
    Q_UNUSED(event)
}

QWidget *PastExamClassifyRoute::page() const { return new PastExamClassifyView; }

core::Future<QVariant> PastExamClassifyRoute::toPage() { return openNamedRoute(kName); }

} // namespace browse
