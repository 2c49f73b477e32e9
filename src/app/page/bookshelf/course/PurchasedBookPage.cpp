/*
 * Shows the courses of one bought package as a scrolling column of cards over a background
 * picture. The constructor builds the fixed frame, then starts two loads, one for the package and
 * one for the id of the last studied course. Whichever answers first, its handler stores the
 * result in a member and calls rebuild(), which throws the cards away and makes them again from
 * those members. Taps lead to openCourse() or openTeacher(), which check the stored package again
 * before opening anything. When an opened course page is done, the last id is read again, so the
 * badge can move to another card.
 */
#include "page/bookshelf/course/PurchasedBookPage.h"

#include "common/config/AppSettings.h"
#include "common/navigation/RouteUtils.h"
#include "common/repository/api/BookshelfApi.h"
#include "common/service/VideoProgressService.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "page/bookshelf/course/CoursePlayerPages.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/CustomNetworkImage.h"
#include "core/widgets/ElidedLabel.h"
#include "widget/SeeThroughScroll.h"
#include "widget/dialog/PlatformDialog.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace bookshelf {

using core::SizeExtension;

namespace {

// Layouts and fixed sizes take whole pixels, while the scaled lengths are doubles; 10.5 becomes 11
// rather than being cut to 10.
int px(double v) { return qRound(v); }

// A white rounded card that runs `onTap` on a click (none: not tappable).
class CourseCard : public QWidget {
public:
    // The action is fixed for the card's life. A card that must become tappable later, such as the
    // teacher card once the package is there, is replaced by rebuild().
    explicit CourseCard(std::function<void()> onTap) : m_onTap(std::move(onTap))
    {
        if (m_onTap)
            setCursor(Qt::PointingHandCursor);
        // The card owns the effect. An alpha of 20 out of 255 makes the shadow about 8% black,
        // shifted down by two pixels.
        auto *shadow = new QGraphicsDropShadowEffect(this);
        shadow->setColor(QColor(0, 0, 0, 20));
        shadow->setOffset(0, 2);
        shadow->setBlurRadius(8);
        setGraphicsEffect(shadow);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        core::fillRoundedRect(painter, QRectF(rect()), QBrush(Qt::white), SizeExtension::r(12));
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A release can arrive with the pointer outside, since the widget that got the press keeps
        // the mouse until then. Sliding off the card before letting go therefore cancels the tap.
        if (m_onTap && rect().contains(event->position().toPoint()))
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

// The font size is scaled once, when the label is made, so a changed window size needs new labels;
// rebuild() makes them. The transparent ground lets the white card or the page picture show
// through.
QLabel *textLabel(const QString &text, double size, const QString &color, bool bold = false)
{
    auto *label = new QLabel(text);
    label->setFont(core::widgetFont(SizeExtension::fs(size), bold ? QFont::Bold : QFont::Normal));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color));
    return label;
}

// One line cut with "…" when the card is too narrow for it.
QLabel *elidedLabel(const QString &text, double size, const QString &color, bool bold = false)
{
    auto *label = new core::ElidedLabel(text);
    label->setFont(core::widgetFont(SizeExtension::fs(size), bold ? QFont::Bold : QFont::Normal));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color));
    return label;
}

QLabel *pill(const QString &text, const QString &color)
{
    auto *label = textLabel(text, 11, color);
    // This replaces the sheet textLabel() set, so the text colour has to be given again. The first
    // arg() fills both places marked %1, which keeps the border in the colour of the text.
    label->setStyleSheet(QStringLiteral("color: %1; border: 1px solid %1; border-radius: %2px; padding: 1px %3px;")
                             .arg(color)
                             .arg(px(SizeExtension::r(9)))
                             .arg(px(SizeExtension::r(6))));
    return label;
}

} // namespace

// The order matters: rebuild() writes to m_title and m_body, so both must exist before the first
// call. That first call runs with no package and puts up the placeholder cards, so the page is not
// empty while the loads are under way.
PurchasedBookPage::PurchasedBookPage(qint64 courseId, QWidget *parent) : QWidget(parent), m_courseId(courseId)
{
    setObjectName(QStringLiteral("PurchasedBookPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new QWidget;
    bar->setFixedHeight(px(SizeExtension::r(46)));
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(px(SizeExtension::dw(16, 12)), 0, px(SizeExtension::dw(16, 12)), 0);
    auto *back = new core::AssetIconButton(QStringLiteral("assets/svg/back.svg"),
                                           QSizeF(SizeExtension::r(24), SizeExtension::r(24)));
    connect(back, &core::AssetIconButton::clicked, this, [this] { core::RouteUtils::pop(this); });
    barRow->addWidget(back);
    m_title = new core::ElidedLabel;
    m_title->setFont(core::widgetFont(SizeExtension::fs(17), QFont::Bold));
    m_title->setStyleSheet(QStringLiteral("color: #191D31; background: transparent;"));
    barRow->addWidget(m_title, 1);
    column->addWidget(bar);

    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The content takes the width of the viewport, so with the horizontal bar off a long title is
    // shortened or wrapped instead of widening the page.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget;
    m_body = new QVBoxLayout(m_content);
    const int side = px(SizeExtension::dw(16, 12));
    m_body->setContentsMargins(side, px(SizeExtension::r(8)), side, px(SizeExtension::r(16)));
    m_body->setSpacing(px(SizeExtension::r(12)));
    core::setSeeThroughContent(scroll, m_content);
    column->addWidget(scroll, 1);

    rebuild();
    // The cards are made again in the turned window's sizes.
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this, [this]() {
        // rebuild() empties this layout but keeps it, so its margins and spacing are not renewed
        // there and must be set here.
        const int edge = px(SizeExtension::dw(16, 12));
        m_body->setContentsMargins(edge, px(SizeExtension::r(8)), edge, px(SizeExtension::r(16)));
        m_body->setSpacing(px(SizeExtension::r(12)));
        rebuild();
    });
    readLastDataId();
    QPointer<PurchasedBookPage> self(this);
    // Before this answer m_package is empty, which rebuild() takes as the sign to show
    // placeholders. An answer without a course list still ends that state.
    net::BookshelfApi::instance().getVideoCourseListById(courseId).then(this, [this](const net::video_course::VideoCourse &course) {
        m_package = course;
        rebuild();
    });
}

// Called once at construction and again after a course page closes. It redraws the whole column,
// as the badge is part of a card's layout.
void PurchasedBookPage::readLastDataId()
{
    media::VideoProgressService::getLastDataId().then(this, [this](const std::optional<std::int64_t> &id) {
        // An empty answer is stored too and takes the badge off all cards, since rebuild() needs
        // an id on both sides to match.
        m_lastDataId = id;
        rebuild();
    });
}

// The package's own title wins as soon as it is present, even if it is an empty text. The setting
// is used before the package arrives and when it has no title.
QString PurchasedBookPage::titleText() const
{
    if (m_package && m_package->backTitle)
        return *m_package->backTitle;
    return core::AppSettings::instance().value(kDefaultCourseTitleSetting);
}

// Makes the column anew from m_package and m_lastDataId, so it may be called at any time and in
// any order of the loads. Pointers from cards() are stale after it.
void PurchasedBookPage::rebuild()
{
    m_title->setFullText(titleText());
    while (auto *item = m_body->takeAt(0)) {
        if (auto *widget = item->widget()) {
            // deleteLater() waits for the event loop, and until then the widget is still a child
            // of the content. Without hide() the old card would be seen together with the new
            // ones.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt() hands the item over to the caller, and deleting it does not delete its widget.
        // The stretch at the end has no widget, so for it this is all there is to free.
        delete item;
    }
    // The list holds plain pointers to the cards just given up, so it must be emptied along with
    // them.
    m_cards.clear();
    m_badgeIndex = -1;
    m_body->addWidget(buildTeacherCard());
    m_body->addWidget(textLabel(kBoughtCoursesHeading, 17, QStringLiteral("#191D31"), true));
    if (!m_package) {
        net::video_course::CourseList placeholder;
        placeholder.title = kPlaceholderCourseTitle;
        placeholder.subTitle = kPlaceholderCourseSubtitle;
        for (int i = 0; i < kSlots; ++i) {
            auto *card = buildCourseCard(placeholder, true, false, i);
            m_body->addWidget(card);
            m_cards << card;
        }
    } else {
        // A package without a list counts as one with no courses: the heading stays and no card
        // follows, not even a placeholder.
        const auto entries = m_package->courseList.value_or(std::vector<net::video_course::CourseList>{});
        // At most four slots, and only the entries there are.
        const int shown = std::min<int>(kSlots, int(entries.size()));
        for (int i = 0; i < shown; ++i) {
            const auto &entry = entries[std::size_t(i)];
            // Both ids must be present; an entry without an id does not match a missing last id.
            const bool badge = entry.dataId && m_lastDataId && *entry.dataId == *m_lastDataId;
            // Should two entries share the id, both cards carry the badge and the index stays at
            // the first of them.
            if (badge && m_badgeIndex < 0)
                m_badgeIndex = i;
            auto *card = buildCourseCard(entry, false, badge, i);
            m_body->addWidget(card);
            m_cards << card;
        }
    }
    // Takes up the spare height, so a short list stays at the top with even gaps. The next
    // rebuild() removes it with the cards.
    m_body->addStretch(1);
}

QWidget *PurchasedBookPage::buildTeacherCard()
{
    // The card is tappable only with a web address; a missing or different one gives an empty
    // action and thus no hand cursor. openTeacher() makes the same test, so the two must change
    // together.
    const bool hasService = m_package && m_package->kfUrl
                            && (m_package->kfUrl->startsWith(QStringLiteral("https://"))
                                || m_package->kfUrl->startsWith(QStringLiteral("http://")));
    auto *card = new CourseCard(hasService ? std::function<void()>([this] { openTeacher(); }) : std::function<void()>());
    card->setObjectName(QStringLiteral("teacherCard"));
    auto *row = new QHBoxLayout(card);
    const int pad = px(SizeExtension::r(12));
    row->setContentsMargins(pad, pad, pad, pad);
    row->setSpacing(pad);
    core::CustomNetworkImage::Options options;
    options.width = SizeExtension::r(56);
    options.height = SizeExtension::r(56);
    options.fallbackAsset = QStringLiteral("assets/images/bookImage.png");
    // Before the package arrives the address is empty, and the same holds for a package without an
    // icon.
    auto *icon = new core::CustomNetworkImage(m_package ? m_package->iconUrl.value_or(QString()) : QString(), options);
    icon->setFixedSize(px(SizeExtension::r(56)), px(SizeExtension::r(56)));
    row->addWidget(icon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(px(SizeExtension::r(4)));
    texts->addWidget(elidedLabel(m_package ? m_package->title.value_or(QString()) : QString(), 16, QStringLiteral("#191D31"), true));
    auto *sub = textLabel(m_package ? m_package->subTitle.value_or(QString()) : QString(), 13, QStringLiteral("#8A8F99"));
    // Unlike the title above it, which is cut to one line, this text may run over several lines
    // and make the card taller.
    sub->setWordWrap(true);
    texts->addWidget(sub);
    row->addLayout(texts, 1);
    return card;
}

QWidget *PurchasedBookPage::buildCourseCard(const net::video_course::CourseList &entry, bool placeholder, bool badge,
                                            int index)
{
    // The action keeps the index and not the entry, which belongs to a local list in rebuild().
    // openCourse() looks the entry up again in m_package.
    auto *card = new CourseCard(placeholder ? std::function<void()>() : [this, index] { openCourse(index); });
    card->setObjectName(placeholder ? QStringLiteral("placeholderCourse") : QStringLiteral("courseCard"));
    auto *row = new QHBoxLayout(card);
    const int pad = px(SizeExtension::r(10));
    row->setContentsMargins(pad, pad, pad, pad);
    row->setSpacing(px(SizeExtension::r(12)));
    core::CustomNetworkImage::Options options;
    options.width = SizeExtension::r(110);
    options.height = SizeExtension::r(72);
    auto *picture = new core::CustomNetworkImage(entry.iconUrl.value_or(QString()), options);
    picture->setFixedSize(px(SizeExtension::r(110)), px(SizeExtension::r(72)));
    row->addWidget(picture);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(px(SizeExtension::r(4)));
    auto *first = new QHBoxLayout;
    first->setSpacing(px(SizeExtension::r(6)));
    auto *title = elidedLabel(entry.title.value_or(QString()), 16, QStringLiteral("#191D31"), true);
    title->setObjectName(QStringLiteral("courseTitle"));
    // The stretch gives the title the width left over, so a long title is shortened before the
    // badge is squeezed.
    first->addWidget(title, 1);
    if (badge) {
        auto *mark = textLabel(kLastStudiedText, 11, QStringLiteral("white"));
        mark->setObjectName(QStringLiteral("lastStudiedBadge"));
        mark->setStyleSheet(QStringLiteral("color: white; background: #FF8A00; border-radius: %1px; padding: 1px %2px;")
                                .arg(px(SizeExtension::r(8)))
                                .arg(px(SizeExtension::r(6))));
        first->addWidget(mark);
    }
    texts->addLayout(first);
    texts->addWidget(elidedLabel(entry.subTitle.value_or(QString()), 13, QStringLiteral("#8A8F99")));
    // A placeholder has no numbers, and the pills would read as zero lessons and zero minutes.
    if (!placeholder) {
        auto *pills = new QHBoxLayout;
        pills->setSpacing(px(SizeExtension::r(8)));
        pills->addWidget(pill(QStringLiteral("课程: %1节").arg(entry.section.value_or(0)), QStringLiteral("#2DB87D")));
        pills->addWidget(pill(QStringLiteral("时长: %1分钟").arg(entry.minute.value_or(0)), QStringLiteral("#FF8A00")));
        pills->addStretch(1);
        texts->addLayout(pills);
    }
    texts->addStretch(1);
    row->addLayout(texts, 1);
    return card;
}

void PurchasedBookPage::openCourse(int index)
{
    // The limit is the one rebuild() uses: of six courses, index 4 is refused, as no card stands
    // for it. Without a package the placeholders end here too.
    if (!m_package || !m_package->courseList || index < 0 || index >= std::min<int>(kSlots, int(m_package->courseList->size())))
        return;
    const auto &entry = (*m_package->courseList)[std::size_t(index)];
    const qint64 dataId = entry.dataId.value_or(0);
    QWidget *page = nullptr;
    // Type 2 opens the phonics page; another value or none opens the grammar page, which also gets
    // the course's title. A missing id is passed on as 0.
    if (entry.dataType.value_or(0) == 2)
        page = new NaturalPhonicsPage(dataId);
    else
        page = new GrammarCoursePage(dataId, entry.title.value_or(QString()));
    // The result of the closed page is not used, only the moment: by then the course just opened
    // may have become the last one.
    core::RouteUtils::push(this, page).then(this, [this](const QVariant &) { readLastDataId(); });
}

void PurchasedBookPage::openTeacher()
{
    if (!m_package || !m_package->kfUrl)
        return;
    const QString url = *m_package->kfUrl;
    // The method is public and can be called without the card, so the address is tested here as
    // well.
    if (!url.startsWith(QStringLiteral("https://")) && !url.startsWith(QStringLiteral("http://")))
        return;
    core::PlatformDialog::openSaveImageDialog(this, url);
}

void PurchasedBookPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The plain colour lies under the picture and shows wherever the picture leaves the page
    // uncovered or is see-through.
    painter.fillRect(rect(), QColor(0xEA, 0xF6, 0xFF));
    core::paintAsset(painter, QStringLiteral("assets/images/shelf/purchasedBookBg.png"), rect(), core::BoxFit::cover);
}

} // namespace bookshelf
