/*
 * Builds the scrolling list of stages between a heading and a bottom bar. The controller's
 * observables drive the list: a tapped chip only sets the choice there, and a change of the choice
 * or of the class list makes fillStages throw away the blocks and build them again, so no chip is
 * restyled in place. The heading leaves at once, while the button asks the controller, whose
 * closeRequested signal then closes the page.
 */
#include "page/login/grade_level/GradeLevelPage.h"

#include "common/navigation/RouteUtils.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/ClearScrollBackground.h"
#include "page/login/grade_level/GradeChipGrid.h"
#include "widget/AssetPainter.h"
#include "widget/CustomButtonWidget.h"
#include "widget/CustomNetworkImage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace usercenter {

namespace {

using core::SizeExtension;

const QString kHeadingText = QStringLiteral("请选择阶段年级");
const QString kConfirmText = QStringLiteral("确定");
const QColor kStageNameColor(0x1D, 0x1D, 0x1F);
constexpr qreal kStageNameSkew = -0.1;
constexpr double kStageIconSize = 24;
constexpr double kStageNameSize = 17;
constexpr double kConfirmWidth = 325;
constexpr double kConfirmHeight = 64;

// Turns design units into whole pixels at the current scale. A size taken from it stays as it is
// after the scale changes unless it is set again.
int px(double designUnits) { return qRound(SizeExtension::r(designUnits)); }

// The stage's name in bold, slanted by a horizontal skew.
class SkewedTitle : public QWidget {
public:
    SkewedTitle(const QString &text, QWidget *parent) : QWidget(parent), m_text(text)
    {
        setObjectName(QStringLiteral("stageName"));
        setAccessibleName(text);
        const QFontMetrics metrics(titleFont());
        setFixedHeight(metrics.height() + 4);
        // A long stage name gives way to the window: it is cut with "…" instead of widening
        // the list beyond it.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QString text() const { return m_text; }
    // What is drawn at the current width.
    QString shownText() const
    {
        // The slant's room comes off first: a title 100 wide with 26 of room is cut to fit 74. A
        // widget narrower than the room gives 0 instead of a negative width.
        return QFontMetrics(titleFont()).elidedText(m_text, Qt::ElideRight, std::max(width() - slantRoom(), 0));
    }
    QSize sizeHint() const override
    {
        return {QFontMetrics(titleFont()).horizontalAdvance(m_text) + slantRoom(), height()};
    }
    // Far smaller than the hint for a long name, so the row can squeeze the title and shownText
    // cuts it; with the full text as the minimum, the list would outgrow the window.
    QSize minimumSizeHint() const override { return {slantRoom(), height()}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(titleFont());
        painter.setPen(kStageNameColor);
        // Slant about the baseline so the text stays inside the widget.
        painter.translate(0, height());
        // With the origin moved to the bottom edge, the shear leaves that edge in place and moves
        // each pixel above it 0.1 to the right, so in a widget 30 high the top leans 3 pixels.
        painter.shear(kStageNameSkew, 0);
        painter.translate(0, -height());
        painter.drawText(rect().adjusted(px(2), 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, shownText());
    }

    // The slant's lean at the top and the inset on the left.
    int slantRoom() const { return QFontMetrics(titleFont()).height() + px(2); }

    static QFont titleFont() { return core::widgetFont(SizeExtension::fs(kStageNameSize), QFont::Bold); }

private:
    QString m_text;
};

// A stage without an icon or a name still gets its header, with an empty string in its place. The
// icon's box has a fixed size, so the names start at the same distance from the left.
QWidget *stageHeader(const net::class_list_data::ClassData &stage, QWidget *parent)
{
    auto *header = new QWidget(parent);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(8));
    core::CustomNetworkImage::Options options;
    options.width = px(kStageIconSize);
    options.height = px(kStageIconSize);
    options.fit = core::BoxFit::cover;
    auto *icon = new core::CustomNetworkImage(stage.icon.value_or(QString()), options, header);
    icon->setFixedSize(px(kStageIconSize), px(kStageIconSize));
    row->addWidget(icon);
    row->addWidget(new SkewedTitle(stage.name.value_or(QString()), header));
    row->addStretch(1);
    return header;
}

} // namespace

GradeLevelPage::GradeLevelPage(QWidget *parent)
    : BaseView<GradeLevelController>([]() { return new GradeLevelController; }, parent)
{
    setObjectName(QStringLiteral("gradeLevelPage"));
}

core::PageDecoration GradeLevelPage::pageDecoration() const
{
    return core::PageDecoration{Qt::white, {{0.0, QColor(0xD9, 0xF4, 0xFF)}, {0.6, QColor(0xEE, 0xF8, 0xFF)}, {1.0, QColor(0xF5, 0xF5, 0xF7)}}};
}

QWidget *GradeLevelPage::buildWidget()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeading(page));

    auto *scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    core::clearScrollBackground(scroll);
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("stageList"));
    auto *stages = new QVBoxLayout(list);
    stages->setContentsMargins(px(20), px(8), px(20), px(20));
    stages->setSpacing(px(22));
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    column->addWidget(buildBottomBar(page));

    // Filled once by hand to show what the controller already holds; later changes come through
    // the two watches. The list must have its layout by now, since fillStages uses it.
    fillStages(list);
    controller()->classList.watch(list, [this, list]() { fillStages(list); });
    controller()->choice.watch(list, [this, list]() { fillStages(list); });
    return page;
}

QWidget *GradeLevelPage::buildHeading(QWidget *parent)
{
    auto *heading = new QPushButton(kHeadingText, parent);
    heading->setObjectName(QStringLiteral("gradeHeading"));
    heading->setFlat(true);
    heading->setFixedHeight(px(64));
    heading->setFont(core::widgetFont(SizeExtension::fs(20), QFont::Bold));
    heading->setStyleSheet(QStringLiteral("QPushButton { color: #1D1D1F; border: none; background: transparent; }"));
    // The heading is the way out without a choice.
    connect(heading, &QPushButton::clicked, this, [this]() { core::RouteUtils::pop(this); });
    return heading;
}

QWidget *GradeLevelPage::buildBottomBar(QWidget *parent)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("gradeBottomBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#gradeBottomBar { border-top: 1px solid rgba(0, 0, 0, 26); background: white; }"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(px(16), px(10), px(16), px(14));
    auto *confirm = new core::CustomButtonWidget(kConfirmText, QSize(px(kConfirmWidth), px(kConfirmHeight)),
                                                 [c = controller()]() { c->confirm(); }, bar);
    confirm->setObjectName(QStringLiteral("gradeConfirm"));
    // The button keeps to the turned window's scale.
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, confirm, [confirm, row]() {
        // Both were worked out at the old scale, so they are set again. The button is the
        // connection's context, which ends the connection when the button goes.
        row->setContentsMargins(px(16), px(10), px(16), px(14));
        confirm->setFixedSize(px(kConfirmWidth), px(kConfirmHeight));
    });
    row->addWidget(confirm, 0, Qt::AlignCenter);
    connect(controller(), &GradeLevelController::closeRequested, this, [this]() { core::RouteUtils::pop(this); });
    return bar;
}

// Rebuilds the blocks from the controller's list and choice. It can run repeatedly on the same
// widget and relies on the QVBoxLayout that buildWidget gave it; with no data only the closing
// stretch remains.
void GradeLevelPage::fillStages(QWidget *list)
{
    auto *stages = static_cast<QVBoxLayout *>(list->layout());
    while (QLayoutItem *item = stages->takeAt(0)) {
        // A tap can lead here through the choice while the tapped chip is still in its mouse
        // handler, so the old blocks are left for the event loop to delete. The closing stretch
        // has no widget.
        if (QWidget *old = item->widget())
            old->deleteLater();
        delete item;
    }
    const auto &classList = controller()->classList();
    const GradeChoice chosen = controller()->choice();
    // The conditional makes a copy, and the reference keeps it alive to the end of the function.
    const auto &data = classList ? classList->data : std::nullopt;
    for (int s = 0; data && s < int(data->size()); ++s) {
        const auto &stage = (*data)[size_t(s)];
        auto *block = new QWidget(list);
        block->setObjectName(QStringLiteral("stageBlock"));
        auto *blockColumn = new QVBoxLayout(block);
        blockColumn->setContentsMargins(0, 0, 0, 0);
        blockColumn->setSpacing(px(12));
        blockColumn->addWidget(stageHeader(stage, block));
        auto *grid = new GradeChipGrid(block);
        const auto &grades = stage.gradeData ? stage.gradeData->data : std::nullopt;
        for (int g = 0; grades && g < int(grades->size()); ++g) {
            // Positions are compared, not names: the third chip of the second stage is {1, 2}, and
            // an unset choice of {-1, -1} matches none. recordFor looks the grade up by the same
            // two positions, so s and g have to stay the indices of the data.
            const bool isChosen = chosen == GradeChoice{s, g};
            grid->addChip(new GradeChip((*grades)[size_t(g)].gradeName.value_or(QString()), isChosen,
                                        [c = controller(), s, g]() { c->selectGrade(s, g); }));
        }
        blockColumn->addWidget(grid);
        stages->addWidget(block);
    }
    // Takes up the spare height below, so a few stages stay at the top.
    stages->addStretch(1);
}

} // namespace usercenter
