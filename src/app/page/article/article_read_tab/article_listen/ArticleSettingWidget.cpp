/*
 * Builds the reading settings sheet and opens it at the bottom of the window. Buttons are made
 * first with the default choice marked; the stored text arrives later and moves the marks. A tap
 * goes through choose(), which updates the values, repaints the marks and saves the whole set. A
 * resized window leads, after a short quiet period, to a full rebuild of the buttons, while values
 * and selection live in members and carry over. The group number 0 to 3 ties together the texts,
 * the button lists, the selection and the switch in choose(), so their order must stay the same.
 */
#include "page/article/article_read_tab/article_listen/ArticleSettingWidget.h"

#include "common/audio/TimerSource.h"
#include "common/local/LocalStorage.h"
#include "common/navigation/Navigator.h"
#include "common/navigation/Route.h"
#include "core/extension/SizeExtension.h"
#include "page/article/article_read_tab/ArticleWidgets.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/FlowLayout.h"
#include "widget/dialog/DialogRoute.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace article {

using core::SizeExtension;

namespace {

const QString kSelectIcon = QStringLiteral("assets/svg/book/read/select.svg");
const QString kUnselectIcon = QStringLiteral("assets/svg/book/read/unselect.svg");
const QColor kDark(0x1D, 0x1D, 0x1F);
// Shared by the sheets of one run: a new sheet starts from the size the last one settled on. It
// begins as an invalid QSize, which isEmpty() reports as empty, and that is how the first sheet
// knows nothing has been measured.
QSize g_stableSize;

// Rounds to the nearest whole pixel, halves away from zero: 10.5 gives 11, 10.4 gives 10.
int px(double value)
{
    return int(std::lround(value));
}

// One decimal place, so 0.5 reads "0.5h" and 1 reads "1.0h".
QString hoursText(double hours)
{
    return QString::number(hours, 'f', 1) + QStringLiteral("h");
}

} // namespace

QSize ArticleSettingWidget::stableScreenSize()
{
    return g_stableSize;
}

ArticleSettingWidget::ArticleSettingWidget(QWidget *parent) : QWidget(parent), m_stable(g_stableSize)
{
    setObjectName(QStringLiteral("articleSettingWidget"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The buttons must exist before the stored text comes in, because refreshSelection() only
    // changes marks that are already there.
    buildContent();
    QPointer<ArticleSettingWidget> self(this);
    m_loaded = core::LocalStorage::get(kArticleReadSettingKey).then(this, [this](const QString &text) {
        // With nothing stored, the default values and the default selection of 4, 0, 0, 0 stay.
        if (text.isEmpty())
            return;
        m_values = ArticleSettingValues::fromStoredText(text);
        // The order is the group order: shutdown, size, weight, voice.
        m_selected = {m_values.shutdownIndex(), m_values.fontSizeIndex(), m_values.fontWeightIndex(),
                      m_values.pronunciationIndex()};
        refreshSelection();
    });
    // After the first frame: the size check without delay.
    QMetaObject::invokeMethod(this, [this]() {
        // Queued, because the sheet has no parent yet during construction and window() would give
        // the sheet itself. A size taken over from an earlier sheet is left alone here; a
        // difference from it is handled by checkScreenSize().
        if (window()->size() != m_stable && m_stable.isEmpty()) {
            m_stable = window()->size();
            g_stableSize = m_stable;
        }
    }, Qt::QueuedConnection);
}

// Makes the whole content in sizes worked out now, and runs both from the constructor and after a
// settled resize. It reads nothing from the old buttons: what is selected comes from m_selected.
void ArticleSettingWidget::buildContent()
{
    if (m_content)
        m_content->deleteLater();
    ++m_rebuilds;
    // These pointers belong to the old content, which is about to be deleted, so they are dropped
    // before anything can look through them.
    m_buttons.clear();
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("articleSettingContent"));
    layout()->addWidget(m_content);
    auto *column = new QVBoxLayout(m_content);
    const int side = px(SizeExtension::dw(24, 16));
    column->setContentsMargins(side, px(SizeExtension::dh(18, 18)), side, px(SizeExtension::dh(18, 24)));
    column->setSpacing(px(SizeExtension::dh(6, 8)));

    auto *title = new QHBoxLayout;
    auto *accent = new QWidget(m_content);
    accent->setFixedSize(px(SizeExtension::dr(3, 3)), px(SizeExtension::dr(16, 16)));
    accent->setAttribute(Qt::WA_StyledBackground);
    accent->setStyleSheet(QStringLiteral("background: #1B88EE; border-radius: 1px;"));
    title->addWidget(accent);
    title->addWidget(plainLabel(kListenSettingTitle, core::widgetFont(SizeExtension::dr(17, 18), QFont::DemiBold), kDark,
                                m_content));
    title->addStretch();
    column->addLayout(title);

    QList<QStringList> texts;
    QStringList hours;
    // The exact comparison with 0.0 picks out the entry that stands for no timer and gives it a
    // word in place of "0.0h".
    for (double h : kShutdownChoices)
        hours << (h == 0.0 ? QStringLiteral("无") : hoursText(h));
    QStringList sizes, weights, voices;
    for (const auto &info : reader::kFontSizes)
        sizes << QString::fromUtf8(info.label);
    for (const auto &info : reader::kFontWeights)
        weights << QString::fromUtf8(info.label);
    for (const auto &info : reader::kPronunciations)
        voices << QString::fromUtf8(info.label);
    // The position in this list is the group number that choose() and m_selected use.
    texts << hours << sizes << weights << voices;
    const QStringList labels{QStringLiteral("定时关闭"), QStringLiteral("字号"), QStringLiteral("粗细"),
                             QStringLiteral("发音")};
    for (int group = 0; group < 4; ++group) {
        auto *row = new QHBoxLayout;
        row->setSpacing(px(SizeExtension::dw(12, 8)));
        auto *label = plainLabel(labels[group], core::widgetFont(SizeExtension::dr(15, 15), QFont::Medium), kDark, m_content);
        label->setFixedWidth(px(SizeExtension::dw(72, 68)));
        row->addWidget(label, 0, Qt::AlignTop);
        auto *choices = new QWidget(m_content);
        auto *flow = new core::FlowLayout(px(SizeExtension::dw(16, 10)), px(SizeExtension::dh(8, 8)), choices);
        QList<QWidget *> buttons;
        for (int i = 0; i < texts[group].size(); ++i) {
            auto *button = new TapBox(BoxStyle{}, choices);
            button->setObjectName(QStringLiteral("settingChoice"));
            button->setTappable(true);
            auto *buttonRow = new QHBoxLayout(button);
            buttonRow->setContentsMargins(0, px(SizeExtension::dr(4, 4)), 0, px(SizeExtension::dr(4, 4)));
            buttonRow->setSpacing(px(SizeExtension::dr(4, 4)));
            const double icon = SizeExtension::dr(16, 16);
            // Made unselected for now; refreshSelection() finds it again by its object name and
            // sets the right icon.
            auto *mark = new core::AssetIconView(kUnselectIcon, QSizeF(icon, icon), button);
            mark->setObjectName(QStringLiteral("choiceMark"));
            // The icon and the text let the mouse through, so a press on either one reaches the
            // button underneath.
            mark->setAttribute(Qt::WA_TransparentForMouseEvents);
            buttonRow->addWidget(mark);
            auto *text = plainLabel(texts[group][i],
                                    core::widgetFont(SizeExtension::dr(14, 14), QFont::Normal, group == 0 && i < 4), kDark,
                                    button);
            text->setAttribute(Qt::WA_TransparentForMouseEvents);
            buttonRow->addWidget(text);
            // Group and index are captured by value, as the loop variables are gone when the tap
            // comes.
            connect(button, &TapBox::clicked, this, [this, group, i]() { choose(group, i); });
            flow->addWidget(button);
            buttons << button;
        }
        m_buttons << buttons;
        row->addWidget(choices, 1);
        column->addLayout(row);
        auto *divider = new QWidget(m_content);
        divider->setFixedHeight(1);
        divider->setAttribute(Qt::WA_StyledBackground);
        divider->setStyleSheet(QStringLiteral("background: #EEEEEE;"));
        column->addWidget(divider);
    }
    // The new marks are all unselected, so without this a rebuild would lose sight of the current
    // choice.
    refreshSelection();
}

void ArticleSettingWidget::refreshSelection()
{
    for (int group = 0; group < m_buttons.size(); ++group)
        for (int i = 0; i < m_buttons[group].size(); ++i)
            if (auto *mark = m_buttons[group][i]->findChild<core::AssetIconView *>(QStringLiteral("choiceMark")))
                mark->setAssetPath(i == m_selected[group] ? kSelectIcon : kUnselectIcon);
}

// Takes over one choice. The index is checked against the group's own table before anything
// changes, so an index past the end leaves values, marks and storage as they were.
void ArticleSettingWidget::choose(int group, int index)
{
    // A negative index has to stop here: the casts to size_t below would turn it into a huge one.
    if (group < 0 || group >= 4 || index < 0)
        return;
    switch (group) {
    case 0:
        if (index >= int(kShutdownChoices.size()))
            return;
        m_values.shutdown = kShutdownChoices[std::size_t(index)];
        break;
    case 1:
        if (index >= int(reader::kFontSizes.size()))
            return;
        m_values.fontSize = reader::kFontSizes[std::size_t(index)].value;
        break;
    case 2:
        if (index >= int(reader::kFontWeights.size()))
            return;
        m_values.fontWeight = reader::kFontWeights[std::size_t(index)].value;
        break;
    default:
        if (index >= int(reader::kPronunciations.size()))
            return;
        m_values.pronunciation = reader::kPronunciations[std::size_t(index)].value;
        break;
    }
    m_selected[group] = index;
    refreshSelection();
    // The complete set is written, not just the changed group, so the stored text can be read back
    // by itself.
    core::LocalStorage::save(kArticleReadSettingKey, m_values.toJsonText());
}

// The sheet's own resize is the cue to look at the window's size; the two are not the same.
void ArticleSettingWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    checkScreenSize();
}

// Waits until the window has stopped changing. Resizes at 0, 20 and 40 ms start timers for
// generations 1, 2 and 3; those firing at 60 and 80 ms find a newer generation and return, and the
// one at 100 ms rebuilds once.
void ArticleSettingWidget::checkScreenSize()
{
    const QSize screen = window()->size();
    if (screen == m_stable)
        return;
    const int generation = ++m_resizeGeneration;
    listenTimers().singleShot(this, std::chrono::milliseconds(kResizeSettleMs), [this, generation]() {
        if (generation != m_resizeGeneration)
            return;
        // Measured again, since the size seen when the timer started may be out of date.
        m_stable = window()->size();
        g_stableSize = m_stable;
        // Laid out anew for the settled size; the selections stay.
        buildContent();
    });
}

// Rounds only the top corners. The path reaches one radius below the widget and is clipped to it:
// with height 400 and radius 16 it ends at 416, so the lower curves start at 400 and fall outside.
void ArticleSettingWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = SizeExtension::dr(16, 16);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, radius), radius, radius);
    painter.setClipRect(rect());
    painter.fillPath(path, Qt::white);
}

namespace {

// The sheet's route: dims the page, keeps the sheet at the bottom, closes on a press above it.
class SettingSheetRoute : public QWidget {
public:
    // Adding the sheet to the layout makes it a child of this route widget, which then owns it.
    // The stretch above takes the spare height and pushes the sheet down.
    explicit SettingSheetRoute(ArticleSettingWidget *sheet) : m_sheet(sheet)
    {
        setObjectName(QStringLiteral("articleSettingSheet"));
        setProperty("layoutOverlay", true);
        setProperty("layoutSeeThrough", true); // the page shows around the sheet
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addStretch();
        layout->addWidget(sheet);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), core::kDialogBarrierColor); }
    void mousePressEvent(QMouseEvent *event) override
    {
        // Accepted even when it hits the sheet, so the press does not travel on to a parent
        // widget.
        event->accept();
        // A press the sheet ignored also arrives here, so the position decides: inside the sheet's
        // rectangle nothing happens, outside it the route closes.
        if (!m_sheet->geometry().contains(event->position().toPoint()))
            core::closeDialog(this);
    }

private:
    ArticleSettingWidget *m_sheet;
};

} // namespace

core::Future<QVariant> showArticleSettingSheet(QWidget *context)
{
    core::Navigator *navigator = core::Navigator::rootOf(context);
    // Without a navigator the future is settled at once with an empty value, so a caller waiting
    // for the sheet to close still goes on.
    if (!navigator)
        return core::Future<QVariant>::resolved(QVariant());
    // The builder runs later and holds the widget weakly: if it has been destroyed by then, the
    // builder returns null and not a dangling pointer.
    QPointer<QWidget> view(new SettingSheetRoute(new ArticleSettingWidget));
    return navigator->push(new core::Route(core::RouteType::modalBottomSheet, core::RouteSettings{},
                                           [view](core::Route *) -> QWidget * { return view; }));
}

} // namespace article
