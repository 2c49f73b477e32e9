/*
 * Builds the course pages from widgets made anew as the data changes: top bar, speed menu, kinds
 * and videos, with sheets for all kinds and for the play source. The page watches its logic and
 * gathers a burst of changes into one rebuild(), which drops m_content and lays out the portrait
 * or landscape form. The video area outlives m_content, and refreshVideoArea swaps its content as
 * the play request or player changes, so listing another kind leaves the playing video alone. Taps
 * go to the logic and come back as changes. Kinds, videos and title are supplied by the grammar
 * and phonics subclasses.
 */
#include "page/bookshelf/course/CoursePlayerPages.h"

#include "common/audio/VideoPlayerController.h"
#include "common/navigation/Navigator.h"
#include "core/base/ControllerRegistry.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/EdgeFade.h"
#include "core/widgets/ElidedLabel.h"
#include "page/read/book/widget/BookSheet.h"
#include "page/read/read_home/ReadHomeWidgets.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/FlowLayout.h"
#include "widget/HorizontalPager.h"
#include "widget/media/ChewiePlayer.h"
#include "widget/media/VideoPlayerViews.h"
#include "widget/popup/PopupMenu.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace bookshelf {

using core::SizeExtension;

namespace {

int px(double v) { return qRound(v); }

const QString kBlue = QStringLiteral("#1B88EE");
const QString kDark = QStringLiteral("#191D31");
const QString kGrey = QStringLiteral("#8A8F99");

// Runs its callback when the mouse is released inside the widget; a press that is dragged out and
// let go elsewhere counts as a change of mind. The release is not handed to QWidget, so it stays
// accepted and does not go on to the parent.
class Tap : public QWidget {
public:
    explicit Tap(std::function<void()> onTap) : m_onTap(std::move(onTap)) { setCursor(Qt::PointingHandCursor); }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (m_onTap && rect().contains(event->position().toPoint()))
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

// The label has no parent, so the caller must put it into a layout or widget that owns it. Its
// style sheet has no selector; setting another one, as the speed button does, replaces the colour
// as well.
QLabel *label(const QString &text, double size, const QString &color, bool bold = false)
{
    auto *l = new QLabel(text);
    l->setFont(core::widgetFont(SizeExtension::fs(size), bold ? QFont::Bold : QFont::Normal));
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color));
    return l;
}

// One line of a title that may be longer than its room: cut with "…".
core::ElidedLabel *elidedLabel(const QString &text, double size, const QString &color, bool bold = false)
{
    auto *l = new core::ElidedLabel(text);
    l->setFont(core::widgetFont(SizeExtension::fs(size), bold ? QFont::Bold : QFont::Normal));
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color));
    return l;
}

// Filled through the palette, because a style sheet without a selector would also reach the player
// views placed inside.
QWidget *blackBox()
{
    auto *box = new QWidget;
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, Qt::black);
    box->setPalette(palette);
    return box;
}

// A kind label of the kind bar or tab bar: bold 16 dark with a light-blue bar when chosen.
QWidget *kindItem(const QString &name, bool selected, std::function<void()> onTap)
{
    auto *item = new Tap(std::move(onTap));
    item->setObjectName(selected ? QStringLiteral("kindSelected") : QStringLiteral("kind"));
    auto *column = new QVBoxLayout(item);
    column->setContentsMargins(px(SizeExtension::r(10)), 0, px(SizeExtension::r(10)), 0);
    column->setSpacing(px(SizeExtension::r(2)));
    column->addStretch(1);
    column->addWidget(label(name, selected ? 16 : 14, selected ? kDark : kGrey, selected), 0, Qt::AlignHCenter);
    // An unchosen item keeps the bar, only transparent, so the room below the name is the same
    // whether it is chosen or not.
    auto *bar = new QWidget;
    bar->setFixedSize(px(SizeExtension::r(20)), px(SizeExtension::r(4)));
    bar->setStyleSheet(selected ? QStringLiteral("background: #9FD3FF; border-radius: %1px;").arg(px(SizeExtension::r(2)))
                                : QStringLiteral("background: transparent;"));
    column->addWidget(bar, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return item;
}

// The kinds bar: the kind items in a horizontal scroll, the all-kinds icon at the right end.
// `offset` keeps the bar's scroll across rebuilds; `reveal` (>= 0) is a kind to bring into view.
QWidget *kindBar(const QStringList &names, int selected, std::function<void(int)> onTap, std::function<void()> onAll,
                 std::shared_ptr<int> offset = {}, int reveal = -1)
{
    auto *bar = new QWidget;
    bar->setFixedHeight(px(SizeExtension::dh(60, 50)));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, px(SizeExtension::r(10)), 0);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A strip dragged sideways fades out where it cuts its items.
    core::EdgeFade::install(scroll);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: white; }"));
    auto *items = new QWidget;
    items->setObjectName(QStringLiteral("kindItems"));
    items->setAttribute(Qt::WA_StyledBackground);
    items->setStyleSheet(QStringLiteral("#kindItems { background: white; }"));
    auto *itemsRow = new QHBoxLayout(items);
    itemsRow->setContentsMargins(0, 0, 0, 0);
    itemsRow->setSpacing(0);
    QList<QWidget *> kinds;
    for (int i = 0; i < names.size(); ++i) {
        kinds << kindItem(names[i], i == selected, [onTap, i] { onTap(i); });
        itemsRow->addWidget(kinds.last());
    }
    itemsRow->addStretch(1);
    scroll->setWidget(items);
    if (offset) {
        // The shared pointer lets the handler write the scroll where the next bar will read it,
        // since this bar is gone by then.
        QObject::connect(scroll->horizontalScrollBar(), &QScrollBar::valueChanged, scroll,
                         [offset](int value) { *offset = value; });
        // Once laid out: back where the learner left it, then the asked-for kind into view.
        QPointer<QScrollArea> area(scroll);
        QPointer<QWidget> target(reveal >= 0 && reveal < kinds.size() ? kinds[reveal] : nullptr);
        // Read now, because the new scroll bar may report values of its own before the timer runs
        // and so overwrite *offset.
        const int kept = *offset;
        QTimer::singleShot(0, scroll, [area, target, kept] {
            // The new bar must have its final geometry before it can be scrolled.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            // The value is held within the new bar's range. The asked-for kind comes second, so
            // the kept scroll moves only as far as that kind needs.
            area->horizontalScrollBar()->setValue(kept);
            if (target)
                area->ensureWidgetVisible(target, 0, 0);
        });
    }
    row->addWidget(scroll, 1);
    auto *all = new core::AssetIconButton(QStringLiteral("assets/svg/learn/all_icon.svg"),
                                          QSizeF(SizeExtension::r(22), SizeExtension::r(22)));
    all->setObjectName(QStringLiteral("allKinds"));
    QObject::connect(all, &core::AssetIconButton::clicked, all, [onAll] { onAll(); });
    row->addWidget(all);
    return bar;
}

// A sheet's title row with a thin line under it.
QWidget *sheetHeader(QWidget *sheet, const QString &title, bool centred, bool withClose)
{
    auto *header = new QWidget;
    header->setFixedHeight(px(SizeExtension::r(44)));
    header->setObjectName(QStringLiteral("sheetHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("#sheetHeader { border-bottom: 1px solid #EEEEEE; }"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(px(SizeExtension::r(16)), 0, px(SizeExtension::r(16)), 0);
    if (!centred) {
        auto *mark = new QLabel;
        mark->setFixedSize(px(SizeExtension::r(3)), px(SizeExtension::r(14)));
        mark->setStyleSheet(QStringLiteral("border-left: 3px dashed #9FD3FF;"));
        row->addWidget(mark);
    } else {
        // As wide as the close button at the other end, so the title stands in the middle of the
        // row.
        row->addSpacing(px(SizeExtension::r(22)));
        row->addStretch(1);
    }
    row->addWidget(label(title, 16, kDark, true));
    row->addStretch(1);
    if (withClose) {
        auto *close = new Tap([sheet] { reader::closeSheet(sheet); });
        close->setObjectName(QStringLiteral("closeSheet"));
        close->setFixedSize(px(SizeExtension::r(22)), px(SizeExtension::r(22)));
        auto *closeLayout = new QHBoxLayout(close);
        closeLayout->setContentsMargins(0, 0, 0, 0);
        closeLayout->addWidget(label(QStringLiteral("✕"), 16, kGrey), 0, Qt::AlignCenter);
        row->addWidget(close);
    }
    return header;
}

// A bottom sheet of a given height, rounded at the top.
class Sheet : public QWidget {
public:
    explicit Sheet(int height) : m_height(height) { setAttribute(Qt::WA_StyledBackground); }
    // The fixed height is given as hint and as minimum, so the content does not decide how tall
    // the sheet is and a layout does not squeeze it.
    QSize sizeHint() const override { return {QWidget::sizeHint().width(), m_height}; }
    QSize minimumSizeHint() const override { return {0, m_height}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The painted rectangle reaches one radius below the widget, where its lower corners are
        // cut off: at height 100 and radius 16 it ends at 116 and its lower arcs begin at 100, so
        // the visible bottom edge is square.
        const double radius = SizeExtension::r(16);
        core::fillRoundedRect(painter, QRectF(rect()).adjusted(0, 0, 0, radius), QBrush(Qt::white), radius);
    }

private:
    int m_height;
};

} // namespace

// ---- pure helpers ----

QStringList courseSpeedTexts()
{
    // Gives "0.5", "1.0", "1.2", "1.5" and "2", the last one without a decimal. The texts serve as
    // menu entries, as part of the items' object names and as input to setSpeed, so each must read
    // as a number above 0.
    QStringList texts;
    for (double value : {0.5, 1.0, 1.2, 1.5})
        texts << QString::number(value, 'f', 1);
    texts << QString::number(2);
    return texts;
}

// Shortens a name by putting "+" for the phrases about other sounds. The longest phrase must be
// replaced first: "ea组合的其他发音" becomes "ea+", whereas starting with the shortest would leave
// "ea组合的+".
QString courseDisplayName(const QString &name)
{
    if (name.isEmpty())
        return {};
    QString shown = name;
    shown.replace(QStringLiteral("组合的其他发音"), QStringLiteral("+"));
    shown.replace(QStringLiteral("的其他发音"), QStringLiteral("+"));
    shown.replace(QStringLiteral("其他发音"), QStringLiteral("+"));
    return shown;
}

// More than 3 Chinese characters or more than 20 others make a name long. "ea+" has 0 and 3 and is
// short; "字母组合" has 4 and is long; 20 Latin letters are still short, 21 are not. Digits, spaces
// and signs count as others.
bool isLongChineseName(const QString &displayName)
{
    if (displayName.isEmpty())
        return false;
    int chinese = 0;
    for (const QChar c : displayName)
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            ++chinese;
    return chinese > 3 || displayName.size() - chinese > 20;
}

// Fills rows from the front with three, two or one kinds and returns the count of each row; the
// counts add up to widths.size(). With widths 100, 100, 100, 250, 90, room 330 and gap 9, the
// first three need 318 and share a row, then 250 and 90 would need 349, so the answer is 3, 1, 1.
std::vector<int> packKindRows(const std::vector<double> &widths, double available, double gap)
{
    std::vector<int> rows;
    std::size_t next = 0;
    while (next < widths.size()) {
        const std::size_t left = widths.size() - next;
        if (left >= 3 && widths[next] + widths[next + 1] + widths[next + 2] + 2 * gap <= available)
            rows.push_back(3);
        else if (left >= 2 && widths[next] + widths[next + 1] + gap <= available)
            rows.push_back(2);
        else
            rows.push_back(1);
        // A row holds at least one kind, even one wider than the room, so the loop always moves
        // on.
        next += std::size_t(rows.back());
    }
    return rows;
}

// Adapts ChewiePlayerUtils to the maker the logic expects. An empty result is passed on as
// nothing, on which serveOne turns to the simple view.
CoursePlayerMaker defaultCoursePlayerMaker()
{
    return [](const QString &url, QObject *owner) {
        return media::ChewiePlayerUtils::createPlayer(url, owner)
            .then(owner, [](const std::optional<media::ChewieInitResult> &made) -> std::optional<CourseFullPlayer> {
                if (!made)
                    return std::nullopt;
                // The speed function may be kept longer than the controls live, so it holds a
                // guarded pointer and does nothing once they are gone.
                QPointer<media::ChewieController> controls = made->playerController;
                return CourseFullPlayer{made->videoPlayerController, made->playerController.data(),
                                        [controls](double speed) {
                                            if (controls)
                                                controls->setSpeed(speed);
                                            return core::Future<void>::resolved();
                                        }};
            });
    };
}

// ---- the shared page ----

CoursePlayerPageBase::CoursePlayerPageBase(CourseLogicBase *logic, QString registryTag, QWidget *parent)
    : QWidget(parent), m_logic(logic), m_tag(std::move(registryTag))
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_videoBox = blackBox();
    m_videoBox->setObjectName(QStringLiteral("videoArea"));
    m_videoLayout = new QVBoxLayout(m_videoBox);
    m_videoLayout->setContentsMargins(0, 0, 0, 0);
    m_videoBox->setParent(this);
    m_videoBox->hide();

    // Choosing a video can change its index, id and kind in a row; the flag lets only the first
    // change start a timer, so these end in one rebuild.
    auto queue = [this] {
        if (m_rebuildQueued)
            return;
        m_rebuildQueued = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared before rebuilding, so a change made during the rebuild queues another.
            m_rebuildQueued = false;
            rebuild();
        });
    };
    connect(m_logic, &CourseLogicBase::dataChanged, this, queue);
    m_logic->selectedKindId.watch(this, queue);
    m_logic->selectedVideoIndex.watch(this, queue);
    m_logic->selectedVideoId.watch(this, queue);
    m_logic->playingKindId.watch(this, queue);
    m_logic->speed.watch(this, queue);
    // The logic calls update() when a player is ready or the speed has been applied, which
    // concerns the video area and not the lists.
    connect(m_logic, &core::Controller::updated, this, [this] { refreshVideoArea(); });
    m_logic->playerTag.watch(this, [this] { refreshVideoArea(); });
}

CoursePlayerPageBase::~CoursePlayerPageBase() = default;

QList<bool> CoursePlayerPageBase::videoMarks() const { return m_marks; }

void CoursePlayerPageBase::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only a change between landscape and portrait needs a new layout: from 400 by 800 to 420 by
    // 800 the video is merely fitted again, to 800 by 400 the page is rebuilt. A square page
    // counts as portrait. Before the first rebuild m_content is null and nothing is done.
    const bool landscape = width() > height();
    if (landscape != m_landscape && m_content)
        rebuild();
    else if (!m_landscape && m_content && !m_spinnerShown)
        fitPortraitVideo();
}

void CoursePlayerPageBase::fitPortraitVideo()
{
    // The portrait video spans the page at 16:9, whatever width the page has come to since it
    // was built (a turning window passes through sizes of either shape).
    const int w = std::max(1, width());
    // Multiplying first keeps the whole-number division useful: a width of 390 gives a height of
    // 219, while 9 / 16 on its own would be 0.
    m_videoBox->setFixedSize(w, w * 9 / 16);
}

QWidget *CoursePlayerPageBase::buildTopBar(const QString &title)
{
    auto *bar = new QWidget;
    bar->setFixedHeight(px(SizeExtension::r(46)));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(px(SizeExtension::dw(16, 12)), 0, px(SizeExtension::dw(16, 12)), 0);
    auto *back = new core::AssetIconButton(QStringLiteral("assets/svg/icon/icon_left.svg"),
                                           QSizeF(SizeExtension::r(24), SizeExtension::r(24)));
    back->setObjectName(QStringLiteral("back"));
    connect(back, &core::AssetIconButton::clicked, this, [this] {
        if (auto *navigator = core::Navigator::of(this))
            navigator->pop();
    });
    row->addWidget(back);
    auto *titleLabel = elidedLabel(title, 17, kDark, true);
    titleLabel->setAlignment(Qt::AlignCenter);
    row->addWidget(titleLabel, 1);
    // A null title, as passed before the detail has come, leaves out the source button; the space
    // of the same width keeps the row balanced.
    if (!title.isNull()) {
        auto *settings = new core::AssetIconButton(QStringLiteral("assets/svg/icon/icon_setting.svg"),
                                                   QSizeF(SizeExtension::r(24), SizeExtension::r(24)));
        settings->setObjectName(QStringLiteral("sourceSettings"));
        connect(settings, &core::AssetIconButton::clicked, this, [this] { openSourceSheet(); });
        m_sourceButton = settings;
        row->addWidget(settings);
    } else {
        row->addSpacing(px(SizeExtension::r(24)));
    }
    return bar;
}

QWidget *CoursePlayerPageBase::buildCourseHeader()
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(px(SizeExtension::r(16)), px(SizeExtension::r(10)), px(SizeExtension::r(16)),
                            px(SizeExtension::r(10)));
    auto *texts = new QVBoxLayout;
    texts->addWidget(elidedLabel(m_logic->pageTitle(), 16, kDark, true));
    texts->addWidget(elidedLabel(m_logic->pageSubtitle(), 12, kGrey));
    row->addLayout(texts, 1);

    auto *trigger = label(kSpeedButtonText, 13, kDark);
    trigger->setObjectName(QStringLiteral("speedButton"));
    trigger->setStyleSheet(QStringLiteral("color: %1; border: 1px solid #C9CDD4; border-radius: %2px; padding: 2px %3px;")
                               .arg(kDark)
                               .arg(px(SizeExtension::r(12)))
                               .arg(px(SizeExtension::r(8))));
    QList<QWidget *> items;
    const double current = m_logic->speed();
    for (const QString &text : courseSpeedTexts()) {
        auto *item = new Tap([this, text] {
            (void)m_logic->setSpeed(text);
            // The speed change only queues a rebuild, so the menu still stands when it is closed
            // here.
            interaction::PopupMenu::pop(this);
        });
        item->setObjectName(QStringLiteral("speed_") + text);
        auto *itemRow = new QHBoxLayout(item);
        itemRow->setContentsMargins(px(SizeExtension::r(12)), px(SizeExtension::r(6)), px(SizeExtension::r(12)),
                                    px(SizeExtension::r(6)));
        // setSpeed refuses 0, for which qFuzzyCompare is unsuitable; a speed outside the list
        // marks no item.
        const bool chosen = qFuzzyCompare(text.toDouble(), current);
        itemRow->addWidget(label(text + QStringLiteral("X"), 14, chosen ? kBlue : kDark, chosen));
        if (chosen)
            item->setStyleSheet(QStringLiteral("background: #EAF4FF; border-radius: 6px;"));
        items << item;
    }
    row->addWidget(new interaction::VerticalPopupMenu(trigger, items), 0, Qt::AlignVCenter);
    return header;
}

// The background is bound to the row's object name, so it does not reach the label inside. The
// mark is fixed when the row is built; a changed choice shows because the page is rebuilt.
QWidget *CoursePlayerPageBase::buildVideoRow(const QString &name, bool marked, std::function<void()> onTap)
{
    auto *row = new Tap(std::move(onTap));
    row->setObjectName(marked ? QStringLiteral("videoMarked") : QStringLiteral("video"));
    row->setAttribute(Qt::WA_StyledBackground);
    row->setStyleSheet(marked ? QStringLiteral("#videoMarked { background: #EAF4FF; }") : QStringLiteral("#video { background: white; }"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(px(SizeExtension::r(16)), px(SizeExtension::r(12)), px(SizeExtension::r(16)),
                               px(SizeExtension::r(12)));
    auto *text = label(name, 16, marked ? kBlue : kDark, marked);
    text->setWordWrap(true);
    layout->addWidget(text, 1);
    return row;
}

// Drops the old content and builds the page for its present shape and data. The video box has to
// be taken back before m_content is deleted: laid out inside it, the box is its child and would be
// deleted with it.
void CoursePlayerPageBase::rebuild()
{
    m_landscape = width() > height();
    // The video area outlives every rebuild; it moves into the new layout.
    m_videoBox->setParent(this);
    m_videoBox->hide();
    if (m_content) {
        // deleteLater leaves the old content in place until the event loop gets to it; hidden, it
        // takes no room in the layout beside the new one.
        m_content->hide();
        m_content->deleteLater();
    }
    m_videoItems.clear();
    m_marks.clear();
    m_sourceButton = nullptr;
    m_content = new QWidget;
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    layout()->addWidget(m_content);

    if (!m_logic->courseDetail()) {
        // Until the detail has come: a spinner, with a way back.
        m_spinnerShown = true;
        column->addWidget(buildTopBar(QString()));
        column->addWidget(new browse::SmallSpinner, 1);
        return;
    }
    m_spinnerShown = false;
    column->addWidget(buildTopBar(topTitle()));
    auto divider = [] {
        auto *line = new QWidget;
        line->setFixedHeight(px(SizeExtension::r(4)));
        line->setStyleSheet(QStringLiteral("background: #F5F6F8;"));
        return line;
    };
    if (m_landscape) {
        auto *columns = new QHBoxLayout;
        columns->setSpacing(0);
        auto *left = new QVBoxLayout;
        left->setContentsMargins(px(SizeExtension::r(20)), px(SizeExtension::r(15)), 0, 0);
        left->setSpacing(0);
        m_videoBox->setFixedSize(px(SizeExtension::r(400)), px(SizeExtension::r(225)));
        left->addWidget(m_videoBox, 0, Qt::AlignLeft);
        left->addWidget(buildCourseHeader());
        left->addWidget(divider());
        left->addStretch(1);
        auto *right = new QVBoxLayout;
        right->setSpacing(0);
        right->addWidget(buildKinds());
        right->addWidget(buildVideos(), 1);
        columns->addLayout(left, 1);
        columns->addLayout(right, 1);
        column->addLayout(columns, 1);
    } else {
        fitPortraitVideo();
        column->addWidget(m_videoBox);
        column->addWidget(buildCourseHeader());
        column->addWidget(divider());
        column->addWidget(buildKinds());
        column->addWidget(buildVideos(), 1);
    }
    // setParent() hides a widget, so the box must be shown explicitly after it has been placed.
    m_videoBox->show();
    refreshVideoArea();
}

// Brings the video area in line with the logic's player type: the simple view, remade when
// playerTag changes, or the view of the full-featured player, remade when its controls object
// changes. Repeated calls are expected: an unchanged request or player returns early and its view
// stays in place.
void CoursePlayerPageBase::refreshVideoArea()
{
    auto replace = [this](QWidget *content) {
        if (m_videoContent) {
            m_videoContent->hide();
            m_videoContent->deleteLater();
        }
        m_videoContent = content;
        if (content)
            m_videoLayout->addWidget(content);
    };
    if (m_logic->playerType() == VideoPlayerType::tencent) {
        // Forgotten so that a later full-featured player is not taken for the one already shown
        // while another view stands in the box.
        m_shownControls = nullptr;
        const QString tag = m_logic->playerTag();
        const QString url = m_logic->currentVideoUrl();
        auto *current = qobject_cast<media::TencentVideoPlayerPage *>(m_videoContent);
        if (current && tag == m_shownTag) {
            // The same play request: a new speed restarts the video in the same view.
            current->player()->setParameters(url, m_logic->speed());
            return;
        }
        m_shownTag = tag;
        if (tag.isEmpty() || url.isEmpty()) {
            replace(nullptr);
            return;
        }
        replace(new media::TencentVideoPlayerPage(url, m_logic->speed()));
        return;
    }
    m_shownTag.clear();
    // The controls sit behind a QPointer in an optional, so both a player still being made and one
    // already deleted give null here and show the spinner.
    const auto &player = m_logic->fullPlayer();
    auto *controls = player ? qobject_cast<media::ChewieController *>(player->controls.data()) : nullptr;
    if (controls && controls == m_shownControls && m_videoContent)
        return;
    m_shownControls = controls;
    if (controls) {
        replace(new media::ChewiePlayerView(controls));
    } else {
        auto *spinner = new browse::SmallSpinner;
        spinner->setObjectName(QStringLiteral("videoSpinner"));
        replace(spinner);
    }
}

// Lists the kinds in boxes, as many to a row as packKindRows finds room for from their measured
// widths. A tap goes through kindFromSheet, so each page moves to the kind in its own way.
void CoursePlayerPageBase::openAllKinds()
{
    auto *sheet = new Sheet(px(window()->height() * 0.55));
    sheet->setObjectName(QStringLiteral("allKindsSheet"));
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(sheetHeader(sheet, kAllKindsTitle, true, true));
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: white; }"));
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("sheetBody"));
    body->setAttribute(Qt::WA_StyledBackground);
    body->setStyleSheet(QStringLiteral("#sheetBody { background: white; }"));
    auto *rows = new QVBoxLayout(body);
    const int pad = px(SizeExtension::r(16));
    rows->setContentsMargins(pad, pad, pad, pad);
    const double gap = kindGap();
    const bool phonics = qobject_cast<NaturalPhonicsLogic *>(m_logic) != nullptr;
    rows->setSpacing(px(SizeExtension::r(phonics ? 12 : 16)));
    // Must match the font of the unselected name labels below, as the row packing rests on widths
    // measured with it.
    const QFont font = core::widgetFont(SizeExtension::fs(14));
    const QFontMetricsF metrics(font);
    std::vector<double> widths;
    // Before scaling, the added 36 covers the box's side margins of 8 each and leaves 20 to spare.
    for (const auto &kind : m_logic->kindList())
        widths.push_back(metrics.horizontalAdvance(kind.kindName.value_or(QString())) + SizeExtension::r(36));
    const double available = std::max(1, window()->width()) - 2.0 * pad;
    std::size_t next = 0;
    // next runs on across the rows, so it is the kind's position in kindList(); the counts add up
    // to the number of kinds, so it stays in range.
    for (int count : packKindRows(widths, available, gap)) {
        auto *row = new QHBoxLayout;
        row->setSpacing(px(gap));
        for (int i = 0; i < count; ++i, ++next) {
            const auto &kind = m_logic->kindList()[next];
            const bool selected = kind.kindId.value_or(0) == m_logic->selectedKindId();
            const int position = int(next);
            auto *box = new Tap([this, sheet, position] {
                kindFromSheet(position);
                reader::closeSheet(sheet);
            });
            box->setObjectName(selected ? QStringLiteral("sheetKindSelected") : QStringLiteral("sheetKind"));
            box->setAttribute(Qt::WA_StyledBackground);
            box->setStyleSheet(selected ? QStringLiteral("#sheetKindSelected { background: #DDEDFC; border-radius: 8px; }")
                                        : QStringLiteral("#sheetKind { background: white; border: 1px solid #E5E6EB; border-radius: 8px; }"));
            auto *boxLayout = new QHBoxLayout(box);
            boxLayout->setContentsMargins(px(SizeExtension::r(8)), px(SizeExtension::r(8)), px(SizeExtension::r(8)),
                                          px(SizeExtension::r(8)));
            auto *name = label(kind.kindName.value_or(QString()), 14, selected ? kBlue : kDark, selected);
            name->setAlignment(Qt::AlignCenter);
            boxLayout->addWidget(name);
            row->addWidget(box, 1);
        }
        rows->addLayout(row);
    }
    if (phonics)
        rows->addSpacing(px(SizeExtension::dh(24, 12)));
    rows->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    reader::showSheet(this, sheet, reader::SheetSide::bottom);
}

void CoursePlayerPageBase::openSourceSheet()
{
    auto *sheet = new Sheet(px(SizeExtension::r(100)));
    sheet->setObjectName(QStringLiteral("sourceSheet"));
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(sheetHeader(sheet, kSourceSheetTitle, false, false));
    auto *row = new QHBoxLayout;
    row->setContentsMargins(px(SizeExtension::r(16)), 0, px(SizeExtension::r(16)), 0);
    row->setSpacing(px(SizeExtension::r(16)));
    row->addWidget(label(kSourceChoiceText, 14, kDark));
    // A tap may come when the page is gone, so the handler tests this pointer first.
    QPointer<CoursePlayerPageBase> self(this);
    for (const QString &source : m_logic->sources()) {
        auto *radio = new QRadioButton(source);
        radio->setObjectName(QStringLiteral("source_") + source);
        radio->setFont(core::widgetFont(SizeExtension::fs(14)));
        radio->setChecked(source == m_logic->selectedSource());
        // A tap on the source already chosen changes nothing; another closes the sheet and
        // switches.
        connect(radio, &QRadioButton::clicked, sheet, [self, sheet, source](bool) {
            if (!self || source == self->m_logic->selectedSource()) {
                if (self)
                    static_cast<QRadioButton *>(sheet->findChild<QRadioButton *>(QStringLiteral("source_") + source))
                        ->setChecked(true);
                return;
            }
            reader::closeSheet(sheet);
            self->chooseSource(source);
        });
        row->addWidget(radio);
    }
    row->addStretch(1);
    column->addLayout(row, 1);
    reader::showSheet(this, sheet, reader::SheetSide::bottom);
}

// The future is not needed: the logic calls update() when the switch is through, and the page
// refreshes its video area on that.
void CoursePlayerPageBase::chooseSource(const QString &source) { (void)m_logic->updateSource(source); }

// ---- grammar ----

GrammarCoursePage::GrammarCoursePage(qint64 courseId, QString title, QWidget *parent)
    : GrammarCoursePage(courseId, std::move(title), defaultCoursePlayerMaker(), parent)
{
}

// The tag holds the page's address, so two open pages, even of the same course, register their
// logics apart. rebuild() is called here and not in the base constructor because it relies on
// virtual functions of this class; with no detail yet it shows the spinner.
GrammarCoursePage::GrammarCoursePage(qint64 courseId, QString title, CoursePlayerMaker maker, QWidget *parent)
    : CoursePlayerPageBase(new GrammarCourseLogic(courseId, std::move(title), std::move(maker)),
                           QStringLiteral("_%1").arg(quintptr(this)), parent)
{
    setObjectName(QStringLiteral("GrammarCoursePage"));
    rebuild();
    core::ControllerRegistry::instance().put(grammar(), m_tag, true);
}

GrammarCoursePage::~GrammarCoursePage() { releaseLogic(); }

// Takes the logic out of the registry under its own type and tag. Clearing m_logic makes a
// repeated call do nothing.
void GrammarCoursePage::releaseLogic()
{
    if (m_logic)
        core::ControllerRegistry::instance().remove<GrammarCourseLogic>(m_tag, true);
    m_logic = nullptr;
}

// The bar shows the title the page was opened with, which beforeLoad copies into pageTitleText,
// while the detail's own title stands in the course header.
QString GrammarCoursePage::topTitle() const { return grammar()->pageTitleText(); }

QWidget *GrammarCoursePage::buildKinds()
{
    QStringList names;
    // Stays -1, which marks no item, when the listed kind is not among the kinds.
    int selected = -1;
    for (const auto &kind : m_logic->kindList()) {
        if (kind.kindId.value_or(0) == m_logic->selectedKindId())
            selected = int(names.size());
        names << kind.kindName.value_or(QString());
    }
    const int reveal = m_revealKind;
    // A reveal is used once; later rebuilds leave the bar where the learner has scrolled it.
    m_revealKind = -1;
    return kindBar(
        names, selected, [this](int position) { kindTapped(position); }, [this] { openAllKinds(); }, m_kindOffset,
        reveal);
}

QWidget *GrammarCoursePage::buildVideos()
{
    const auto &videos = m_logic->videoList();
    if (videos.empty()) {
        auto *empty = label(kNoVideoText, 14, kGrey);
        empty->setObjectName(QStringLiteral("noVideo"));
        empty->setAlignment(Qt::AlignCenter);
        return empty;
    }
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("videoList"));
    list->setAttribute(Qt::WA_StyledBackground);
    list->setStyleSheet(QStringLiteral("#videoList { background: white; }"));
    auto *outer = new QVBoxLayout(list);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *lines = new QWidget;
    lines->setObjectName(QStringLiteral("videoLines"));
    lines->setAttribute(Qt::WA_StyledBackground);
    // The grey shows through the 1 pixel spacing between the white rows and so draws the lines.
    lines->setStyleSheet(QStringLiteral("#videoLines { background: #F0F0F0; }"));
    outer->addWidget(lines);
    outer->addStretch(1);
    auto *column = new QVBoxLayout(lines);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    // The selected index belongs to the playing kind: with video 2 of kind 7 playing and kind 9
    // listed, row 2 of kind 9 must not be marked.
    const bool sameKind = m_logic->playingKindId() == m_logic->selectedKindId();
    for (int i = 0; i < int(videos.size()); ++i) {
        const bool marked = sameKind && i == m_logic->selectedVideoIndex();
        auto *row = buildVideoRow(videos[std::size_t(i)].videoName.value_or(QString()), marked,
                                  [this, i] { m_logic->selectVideo(i); });
        column->addWidget(row);
        m_videoItems << row;
        m_marks << marked;
    }
    scroll->setWidget(list);
    return scroll;
}

void GrammarCoursePage::kindFromSheet(int position)
{
    // The bar is built anew for the new kind; it then scrolls that kind into view.
    m_revealKind = position;
    kindTapped(position);
}

// Turns a position in the bar or sheet into a kind id. selectKind passes over the kind already
// listed.
void GrammarCoursePage::kindTapped(int position)
{
    if (position < 0 || position >= int(m_logic->kindList().size()))
        return;
    grammar()->selectKind(m_logic->kindList()[std::size_t(position)].kindId.value_or(0));
}

// ---- natural phonics ----

NaturalPhonicsPage::NaturalPhonicsPage(qint64 courseId, QWidget *parent)
    : NaturalPhonicsPage(courseId, defaultCoursePlayerMaker(), parent)
{
}

NaturalPhonicsPage::NaturalPhonicsPage(qint64 courseId, CoursePlayerMaker maker, QWidget *parent)
    : CoursePlayerPageBase(new NaturalPhonicsLogic(courseId, std::move(maker)), QStringLiteral("_%1").arg(quintptr(this)),
                           parent)
{
    setObjectName(QStringLiteral("NaturalPhonicsPage"));
    rebuild();
    core::ControllerRegistry::instance().put(phonics(), m_tag, true);
}

NaturalPhonicsPage::~NaturalPhonicsPage() { releaseLogic(); }

void NaturalPhonicsPage::releaseLogic()
{
    if (m_logic)
        core::ControllerRegistry::instance().remove<NaturalPhonicsLogic>(m_tag, true);
    m_logic = nullptr;
}

double NaturalPhonicsPage::kindGap() const { return SizeExtension::r(9); }

QString NaturalPhonicsPage::topTitle() const { return m_logic->pageTitle(); }

QWidget *NaturalPhonicsPage::buildKinds()
{
    auto *tabs = phonics()->tabController();
    // The detail is announced before kindsReady has made the tabs, so a rebuild can come while
    // there are none; an empty widget holds the place.
    if (!tabs)
        return new QWidget;
    // The property lives on the controller, so each controller is connected once however often the
    // bar is rebuilt, and a new one from another load is connected anew.
    if (tabs->property("watched").isNull()) {
        tabs->setProperty("watched", true);
        // The rebuild waits for the event loop, because the change may come from the pager or a
        // kind item that the rebuild will replace.
        connect(tabs, &CourseTabController::changed, this, [this] { QTimer::singleShot(0, this, [this] { rebuild(); }); });
    }
    // During an animation index() still gives the old tab, so the mark moves only when the
    // animation ends.
    return kindBar(phonics()->tabList(), tabs->index(), [this](int position) { kindTapped(position); },
                   [this] { openAllKinds(); });
}

QWidget *NaturalPhonicsPage::buildVideos()
{
    auto *tabs = phonics()->tabController();
    const auto &kinds = m_logic->kindList();
    // Without kinds the clamp below would have an upper bound of -1, below its lower one, so the
    // empty case leaves here.
    if (!tabs || kinds.empty()) {
        auto *empty = label(kNoVideoText, 14, kGrey);
        empty->setObjectName(QStringLiteral("noVideo"));
        empty->setAlignment(Qt::AlignCenter);
        return empty;
    }
    // One page per kind, which the learner can swipe; only the page of the tab in view is built,
    // the others when they come into view. A swipe moves the tabs, whose change lists that kind.
    const int index = std::clamp(tabs->index(), 0, int(kinds.size()) - 1);
    auto *pager = new core::HorizontalPager;
    pager->setObjectName(QStringLiteral("kindPager"));
    pager->setSlideDuration(CourseTabController::kAnimationMs);
    for (int i = 0; i < int(kinds.size()); ++i) {
        if (i == index)
            pager->addPage(buildKindPage(i, true));
        else
            pager->addLazyPage([this, i] { return buildKindPage(i, false); });
    }
    // Placed before settled is connected, so the first position is not taken for a swipe.
    pager->jumpTo(index);
    connect(pager, &core::HorizontalPager::settled, this, [this](int settled) {
        // jumpTo makes the logic list the kind and record the visit. The tab already in view is
        // passed over, since jumpTo would still cancel an animation under way.
        if (auto *tabs = phonics()->tabController(); tabs && settled != tabs->index())
            tabs->jumpTo(settled);
    });
    return pager;
}

// Builds one kind's page; `listed` is true for the tab in view, and only then do its items enter
// m_videoItems and m_marks. Videos come from the detail rather than videoList(), which holds just
// the listed kind, as a lazy page may belong to another.
QWidget *NaturalPhonicsPage::buildKindPage(int index, bool listed)
{
    const qint64 kindId = m_logic->kindList()[std::size_t(index)].kindId.value_or(0);
    const auto videos = m_logic->videosOfKind(kindId);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page fills itself: a sheet without a selector would reach every chip and label on it.
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    QPalette white = page->palette();
    white.setColor(QPalette::Window, Qt::white);
    page->setPalette(white);
    // One long name is enough to turn the whole page from chips into full-width rows, so a page
    // never mixes the two.
    bool longNames = false;
    for (const auto &video : videos)
        longNames = longNames || isLongChineseName(courseDisplayName(video.videoName.value_or(QString())));
    const bool playingKind = kindId == m_logic->playingKindId();
    // The mark goes by video id within the playing kind, so it stays right on pages whose kind is
    // not listed.
    auto markedAt = [&](const VideoList &video) {
        return playingKind && video.videoId.value_or(0) == m_logic->selectedVideoId();
    };
    if (longNames) {
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (int i = 0; i < int(videos.size()); ++i) {
            const bool marked = markedAt(videos[std::size_t(i)]);
            // selectVideo counts in the listed kind's videos, so i fits once this page is the tab
            // in view; both lists come from videosOfKind and have the same order.
            auto *row = buildVideoRow(courseDisplayName(videos[std::size_t(i)].videoName.value_or(QString())), marked,
                                      [this, i] { m_logic->selectVideo(i); });
            column->addWidget(row);
            if (listed) {
                m_videoItems << row;
                m_marks << marked;
            }
        }
        column->addStretch(1);
    } else {
        auto *flow = new core::FlowLayout(px(SizeExtension::r(10)), px(SizeExtension::r(16)), page);
        const int pad = px(SizeExtension::r(16));
        flow->setContentsMargins(pad, pad, pad, pad);
        for (int i = 0; i < int(videos.size()); ++i) {
            const bool marked = markedAt(videos[std::size_t(i)]);
            auto *chip = new Tap([this, i] { m_logic->selectVideo(i); });
            chip->setObjectName(marked ? QStringLiteral("chipMarked") : QStringLiteral("chip"));
            chip->setAttribute(Qt::WA_StyledBackground);
            chip->setStyleSheet(marked ? QStringLiteral("#chipMarked { background: #EAF4FF; border: 1px solid #1B88EE; border-radius: 10px; }")
                                       : QStringLiteral("#chip { background: white; border: 1px solid #EEEEEE; border-radius: 10px; }"));
            auto *chipLayout = new QHBoxLayout(chip);
            chipLayout->setContentsMargins(px(SizeExtension::r(14)), px(SizeExtension::r(8)), px(SizeExtension::r(14)),
                                           px(SizeExtension::r(8)));
            auto *name = label(courseDisplayName(videos[std::size_t(i)].videoName.value_or(QString())), 20,
                               marked ? kBlue : kDark, marked);
            chipLayout->addWidget(name, 0, Qt::AlignCenter);
            flow->addWidget(chip);
            if (listed) {
                m_videoItems << chip;
                m_marks << marked;
            }
        }
    }
    scroll->setWidget(page);
    return scroll;
}

// Listing waits for the animation: a tap on tab 2 from tab 0 leaves the old kind listed for 200
// ms, then the tab change lists the kind at position 2 and records the visit. A position out of
// range is ignored by animateTo.
void NaturalPhonicsPage::kindTapped(int position)
{
    auto *tabs = phonics()->tabController();
    if (tabs && position != tabs->index())
        tabs->animateTo(position);
}

} // namespace bookshelf
