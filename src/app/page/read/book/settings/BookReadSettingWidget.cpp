/*
 * Builds the settings sheet as one panel that is thrown away and made anew whenever something
 * changes. A tap goes through choose() or one of the toggles, which fill in a single field of a
 * ReadSettingChange and pass it to save(). The controller's watcher then calls rebuild(). Switches
 * are drawn from the stored setting, while the option groups are drawn from m_selection, which the
 * constructor fills and choose() updates. If there is no controller, the sheet shows
 * BookReadSetting::fresh() and changes are dropped.
 */
#include "BookReadSettingWidget.h"

#include "common/repository/api/ReadApi.h"
#include "core/extension/SizeExtension.h"
#include "page/read/book/BookReadSettingController.h"
#include "page/read/book/widget/BookUi.h"
#include "widget/AssetIconView.h"
#include "widget/InputDialogWidget.h"
#include "widget/dialog/PlatformDialog.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace reader {

using core::SizeExtension;

namespace {

// Hours are doubles, so they are compared within a tiny tolerance instead of with ==.
bool same(double a, double b) { return std::abs(a - b) < 1e-9; }

// An on/off switch in the accent colour.
class Switch : public ui::TapArea {
public:
    // The state is fixed when the switch is built. A tap just runs `onTap`; the new position
    // appears when rebuild() makes a new switch.
    Switch(bool on, std::function<void()> onTap) : TapArea(std::move(onTap)), m_on(on)
    {
        setFixedSize(int(SizeExtension::r(40)), int(SizeExtension::r(22)));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_on ? ui::kAccent : QColor(0xDD, 0xDD, 0xDD));
        const QRectF r = rect();
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        p.setBrush(Qt::white);
        // The knob keeps a gap of 2 on its outer sides. At 40 by 22 its diameter is 22 - 4 = 18,
        // and its left edge is at 2 when off and at 40 - 18 - 2 = 20 when on.
        const double d = r.height() - 4;
        p.drawEllipse(QRectF(m_on ? r.width() - d - 2 : 2, 2, d, d));
    }

private:
    bool m_on;
};

// The short dashed blue mark before a section title.
class TitleMark : public QWidget {
public:
    TitleMark() { setFixedSize(int(SizeExtension::w(4)), int(SizeExtension::h(14))); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The pen is as wide as the widget, so a line down the middle fills it from side to side.
        // Dash lengths are counted in pen widths and scale along with it.
        p.setPen(QPen(ui::kAccent, width(), Qt::DashLine));
        p.drawLine(QPointF(width() / 2.0, 0), QPointF(width() / 2.0, height()));
    }
};

QWidget *divider()
{
    auto *line = new QWidget;
    line->setFixedHeight(1);
    // A plain child widget does not paint its palette's background by itself; without this the
    // line would not show.
    line->setAutoFillBackground(true);
    line->setPalette(QPalette(ui::kDivider));
    return line;
}

// The white panel with rounded top corners.
class Panel : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        const double r = SizeExtension::r(15);
        // The rectangle reaches one radius below the widget, so its lower rounded corners are
        // clipped away and the bottom edge stays square.
        p.drawRoundedRect(QRectF(rect()).adjusted(0, 0, 0, r), r, r);
    }
};

// May be null, so callers test the result before using it.
BookReadSettingController *settings() { return BookReadSettingController::to(); }

void save(const ReadSettingChange &change)
{
    if (auto *s = settings())
        s->saveReadSetting(change);
}

} // namespace

int shutdownOptionFor(const std::optional<double> &shutdown)
{
    const double hours = shutdown.value_or(1.0);
    if (shutdown && same(hours, 0.0))
        return 4;
    for (int i = 0; i < 4; ++i)
        if (same(hours, kShutdownHours[size_t(i)]))
            return i;
    return 2;
}

// 1.5 gives "1.5h" and 2.0 gives "2.0h", with one decimal kept in both.
QString shutdownLabel(double hours)
{
    return same(hours, 0.0) ? QStringLiteral("无") : QString::number(hours, 'f', 1) + QLatin1Char('h');
}

BookReadSettingWidget::BookReadSettingWidget(qint64 bookId, qint64 catalogueId, std::optional<int> mediaType,
                                             QWidget *parent)
    : QWidget(parent), m_bookId(bookId), m_catalogueId(catalogueId), m_mediaType(mediaType)
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    const BookReadSetting setting = settings() ? settings()->readSetting() : BookReadSetting::fresh();
    // Position and language start at -1 when nothing is stored, which leaves their options
    // unmarked. The player kind falls back to its first option, and the timer always resolves to
    // one of the five.
    m_selection[size_t(Group::shutdown)] = shutdownOptionFor(setting.shutdown);
    m_selection[size_t(Group::position)] = setting.positionIndex.value_or(-1);
    m_selection[size_t(Group::language)] = setting.languageIndex.value_or(-1);
    m_selection[size_t(Group::playerKind)] = setting.playModel.value_or(0);
    // The watcher is tied to this widget and redraws the sheet when the stored setting changes,
    // including changes made elsewhere.
    if (auto *s = settings())
        s->readSetting.watch(this, [this] { rebuild(); });
    rebuild();
}

int BookReadSettingWidget::selected(Group group) const { return m_selection[size_t(group)]; }

// SheetBarrier::place() asks for this height at the window's width when it sizes a bottom sheet.
int BookReadSettingWidget::heightForWidth(int width) const { return m_column->totalHeightForWidth(width); }

// `index` must be a valid option of the group: for the timer it is used directly as an index into
// kShutdownHours, so 1 saves 1.5 hours. In the other groups the index itself is what gets saved.
void BookReadSettingWidget::choose(Group group, int index)
{
    m_selection[size_t(group)] = index;
    ReadSettingChange change;
    switch (group) {
    case Group::shutdown: change.shutdown = kShutdownHours[size_t(index)]; break;
    case Group::position: change.positionIndex = index; break;
    case Group::language: change.languageIndex = index; break;
    case Group::playerKind: change.playModel = index; break;
    }
    // Saving has to come before rebuild(). rebuild() sets the timer back to option 4 while the
    // stored value is 0, so in the other order a newly picked 1.5h would jump back to "无".
    save(change);
    rebuild();
}

void BookReadSettingWidget::toggleAutoPage()
{
    ReadSettingChange change;
    // An unset value counts as off, so the first toggle saves true. There is no rebuild() here;
    // the switch is redrawn through the watcher.
    change.autoPage = !(settings() && settings()->readSetting().autoPage == true);
    save(change);
}

void BookReadSettingWidget::toggleSubtitles()
{
    ReadSettingChange change;
    // Unset counts as off here too, and the redraw again comes from the watcher.
    change.isSwitch = !(settings() && settings()->readSetting().isSwitch == true);
    save(change);
}

void BookReadSettingWidget::openErrorReport()
{
    // Without a login the input dialog is not opened.
    if (!core::PlatformDialog::checkLogin(this))
        return;
    // The ids are copied so that the submit callback does not depend on this widget still being
    // there.
    const qint64 bookId = m_bookId;
    const qint64 catalogueId = m_catalogueId;
    core::InputDialogWidget::show(
        this,
        [bookId, catalogueId](const QString &text) {
            return net::ReadApi::instance().addBookInfoWrong(bookId, catalogueId, text).toVoid();
        },
        QStringLiteral("请输入，文章中的错误，非常感谢，这对我们至关重要。"));
}

QWidget *BookReadSettingWidget::sectionTitle(const QString &title)
{
    auto *w = new QWidget;
    auto *rowLayout = new QHBoxLayout(w);
    rowLayout->setContentsMargins(0, int(SizeExtension::h(12)), 0, int(SizeExtension::h(8)));
    rowLayout->setSpacing(int(SizeExtension::w(6)));
    rowLayout->addWidget(new TitleMark);
    rowLayout->addWidget(ui::label(title, 15, ui::kTitle, 700));
    rowLayout->addStretch();
    return w;
}

QWidget *BookReadSettingWidget::row(const QString &title, QWidget *trailing)
{
    // Titles are recorded as rows are made, so rowTitles() follows the order in which rebuild()
    // creates them. Section titles are not included.
    m_rowTitles.append(title);
    auto *w = new QWidget;
    w->setFixedHeight(int(SizeExtension::h(52)));
    auto *rowLayout = new QHBoxLayout(w);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->addWidget(ui::label(title, 14, ui::kGrey333));
    rowLayout->addStretch();
    rowLayout->addWidget(trailing);
    return w;
}

QWidget *BookReadSettingWidget::optionGroup(Group group, const QStringList &labels)
{
    auto *w = new QWidget;
    auto *rowLayout = new QHBoxLayout(w);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(int(SizeExtension::w(10)));
    for (int i = 0; i < labels.size(); ++i) {
        // The position of a label in `labels` is the index passed to choose(), so reordering the
        // labels would change the meaning of values already stored.
        auto *option = new ui::TapArea([this, group, i] { choose(group, i); });
        auto *optionRow = new QHBoxLayout(option);
        optionRow->setContentsMargins(0, 0, 0, 0);
        optionRow->setSpacing(4);
        // A selection of -1 equals no index, so the whole group shows the unselected icon.
        const bool chosen = selected(group) == i;
        optionRow->addWidget(new core::AssetIconView(
            chosen ? QStringLiteral("assets/svg/book/read/select.svg") : QStringLiteral("assets/svg/book/read/unselect.svg"),
            QSizeF(SizeExtension::r(12), SizeExtension::r(12))));
        optionRow->addWidget(ui::label(labels[i], SizeExtension::dw(12, 10), ui::kGrey999));
        rowLayout->addWidget(option);
    }
    return w;
}

void BookReadSettingWidget::rebuild()
{
    const BookReadSetting setting = settings() ? settings()->readSetting() : BookReadSetting::fresh();
    // A fresh or fired timer (stored 0) shows "无".
    if (setting.shutdown && same(*setting.shutdown, 0.0))
        m_selection[size_t(Group::shutdown)] = 4;
    if (m_body) {
        m_column->removeWidget(m_body);
        // The tap that led here may come from a widget inside the old body, whose handler is still
        // running. Deleting it immediately would destroy that widget under its own call;
        // deleteLater() waits for the event loop.
        m_body->deleteLater();
    }
    // row() appends to this list, so without clearing it the titles would double with each
    // rebuild.
    m_rowTitles.clear();
    m_body = new Panel;
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(int(SizeExtension::w(19)), int(SizeExtension::h(12)), int(SizeExtension::w(19)), 0);
    column->setSpacing(0);
    // An absent media type is not equal to 2, so such a chapter gets just the reading section
    // without subtitles or player choice.
    const bool video = m_mediaType == 2;
    if (video) {
        column->addWidget(sectionTitle(QStringLiteral("字幕设置")));
        column->addSpacing(int(SizeExtension::h(8)));
        column->addWidget(divider());
        column->addWidget(row(QStringLiteral("开关"), new Switch(setting.isSwitch == true, [this] { toggleSubtitles(); })));
        column->addWidget(divider());
        column->addWidget(row(QStringLiteral("位置"), optionGroup(Group::position, {QStringLiteral("顶部"), QStringLiteral("中间"), QStringLiteral("底部")})));
        column->addWidget(divider());
        column->addWidget(row(QStringLiteral("语言"), optionGroup(Group::language, {QStringLiteral("双语"), QStringLiteral("中文"), QStringLiteral("英文")})));
    }
    column->addWidget(sectionTitle(QStringLiteral("阅读设置")));
    column->addWidget(divider());
    column->addWidget(row(QStringLiteral("自动翻页"), new Switch(setting.autoPage == true, [this] { toggleAutoPage(); })));
    column->addWidget(divider());
    auto *chevron = ui::label(QStringLiteral("›"), 18, ui::kGrey999);
    auto *report = new ui::TapArea([this] { openErrorReport(); });
    auto *reportRow = new QHBoxLayout(report);
    reportRow->setContentsMargins(0, 0, 0, 0);
    // The whole row sits inside the tap area, so a tap on the title works as well as one on the
    // chevron.
    reportRow->addWidget(row(QStringLiteral("错误反馈"), chevron));
    column->addWidget(report);
    column->addWidget(divider());
    QStringList shutdownLabels;
    // The labels are made from kShutdownHours itself, which keeps option i and the hours saved by
    // choose() in step: "2.0h", "1.5h", "1.0h", "0.5h", "无".
    for (double hours : kShutdownHours)
        shutdownLabels.append(shutdownLabel(hours));
    column->addWidget(row(QStringLiteral("定时关闭"), optionGroup(Group::shutdown, shutdownLabels)));
    if (video) {
        column->addWidget(divider());
        column->addWidget(row(QStringLiteral("播放源选择"),
                              optionGroup(Group::playerKind, {QStringLiteral("播放源1"), QStringLiteral("播放源2")})));
    }
    column->addSpacing(int(SizeExtension::h(20)));
    m_column->addWidget(m_body);
}

} // namespace reader
