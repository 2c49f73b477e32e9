/*
 * Builds the bookshelf page: two quick cards, the word study entry, the bought courses and two
 * recently read pages, in one scroll area under a title bar. A change of user raises
 * m_userGeneration and reloads the courses and then the plan, whose answer in turn asks for
 * today's plan. Answers are stored in the optional members only if their generation still holds
 * and a learner is logged in, and redraw() then carries them to the widgets. Tab taps and swipes
 * meet in _onLastReadPageChanged, which keeps the tab bar, the pager and the pages' active flags
 * in step.
 */
#include "page/bookshelf/BookShelfPage.h"

#include "common/controller/UserInfoController.h"
#include "common/repository/api/BookshelfApi.h"
#include "common/navigation/RouteUtils.h"
#include "core/base/ControllerRegistry.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/ClearScrollBackground.h"
#include "page/bookshelf/BookShelfLastReadTabPage.h"
#include "page/bookshelf/BookshelfSourceTabBar.h"
#include "page/bookshelf/UserCollectBookPage.h"
#include "page/bookshelf/course/PurchasedBookPage.h"
#include "page/bookshelf/update_plan_logic/UpdatePlanDialog.h"
#include "page/bookshelf/update_plan_logic/UpdatePlanLogic.h"
#include "page/word/word_study_plan/WordsListPlanRoute.h"
#include "page/word/word_study_plan/book_list/BookListRoute.h"
#include "page/word/word_study_plan/widget/WordStudyEntry.h"
#include "page/word/word_study_review/WordsListReviewRoute.h"
#include "page/word/words_note_list/WordsNoteListRoute.h"
#include "widget/AnimatedSvgColor.h"
#include "widget/AssetIconView.h"
#include "widget/CustomNetworkImage.h"
#include "widget/dialog/PlatformDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTextLayout>
#include <QVBoxLayout>

namespace bookshelf {

using core::SizeExtension;

namespace {

int px(double v) { return qRound(v); }

// Text of at most two lines, the second cut with an ellipsis.
class TwoLineLabel : public QWidget {
public:
    TwoLineLabel(QString text, double designSize, QWidget *parent = nullptr) : QWidget(parent), m_text(std::move(text))
    {
        // The height is two lines even for a text that needs one, so cards side by side keep their
        // titles level.
        setObjectName(QStringLiteral("quickCardSubtitle"));
        core::followScreen(this, [this, designSize]() {
            QFont f = font();
            f.setPixelSize(px(SizeExtension::fs(designSize)));
            setFont(f);
            setFixedHeight(QFontMetrics(f).lineSpacing() * 2);
        });
        // The width hint is ignored, so a long text can't widen its card; the label takes the
        // width the layout leaves and wraps to it.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // The text is painted by hand, so assistive tools would find none without this name.
        setAccessibleName(m_text);
    }
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(QColor(0x8A, 0x8F, 0x99));
        const QFontMetrics fm(font());
        // drawText takes the baseline, not the top, so the first line starts one ascent down. With
        // an ascent of 11 and a line spacing of 14 the baselines are 11 and 25. The lines are
        // worked out on each paint, so a new width needs no extra handling.
        int y = fm.ascent();
        for (const QString &line : quickCardSubtitleLines(m_text, font(), width())) {
            painter.drawText(0, y, line);
            y += fm.lineSpacing();
        }
    }

private:
    QString m_text;
};

// A frame that runs its callback when the left button is released inside it. A press that slides
// off and ends outside does nothing, which lets the user back out of a tap.
class TapTile : public QFrame {
public:
    TapTile(std::function<void()> onTap, QWidget *parent = nullptr) : QFrame(parent), m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The callback is tested too, since calling an empty std::function throws.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
        QFrame::mouseReleaseEvent(event);
    }

private:
    std::function<void()> m_onTap;
};

// Builds one card with the texts centred vertically on the left and the icon on the right. The
// card has no parent yet; the layout it is added to gives it one.
QWidget *quickCard(const QString &title, const QString &subtitle, const QString &image, const QString &colour,
                   std::function<void()> onTap)
{
    auto *card = new TapTile(std::move(onTap));
    // The style sheet below selects by this name, so the background and the rounded corners apply
    // to the card and don't spill over to the labels inside it.
    card->setObjectName(QStringLiteral("quickCard"));
    auto *row = new QHBoxLayout(card);
    auto *texts = new QVBoxLayout;
    auto *titleLabel = new QLabel(title);
    auto *sub = new TwoLineLabel(subtitle, 12);
    texts->addStretch(1);
    texts->addWidget(titleLabel);
    texts->addWidget(sub);
    texts->addStretch(1);
    row->addLayout(texts, 1);
    auto *icon = new core::AssetIconView(image, QSizeF(52, 52));
    row->addWidget(icon, 0, Qt::AlignVCenter);
    // The captured widgets and layouts all belong to the card, so they live as long as the card
    // that the callback is registered with.
    core::followScreen(card, [card, colour, row, texts, titleLabel, icon]() {
        card->setStyleSheet(QStringLiteral("#quickCard { background: %1; border-radius: %2px; }")
                                .arg(colour)
                                .arg(px(SizeExtension::r(12))));
        row->setContentsMargins(px(SizeExtension::r(12)), px(SizeExtension::r(8)), px(SizeExtension::r(8)),
                                px(SizeExtension::r(8)));
        texts->setSpacing(px(SizeExtension::r(2)));
        titleLabel->setStyleSheet(
            QStringLiteral("font-weight: bold; font-size: %1px; color: #191D31; background: transparent;")
                .arg(px(SizeExtension::fs(16))));
        const double side = SizeExtension::r(52);
        icon->setIconSize(QSizeF(side, side));
        card->setFixedHeight(px(SizeExtension::r(80)));
    });
    return card;
}

// A section heading with weight 700 when bold and 500 otherwise, at the same size.
QLabel *heading(const QString &text, bool bold)
{
    auto *label = new QLabel(text);
    core::followScreen(label, [label, bold]() {
        label->setStyleSheet(QStringLiteral("font-size: %1px; font-weight: %2; color: #191D31; background: transparent;")
                                 .arg(px(SizeExtension::fs(16)))
                                 .arg(bold ? 700 : 500));
    });
    return label;
}

// A gap of `height` design units, in the portrait layout only when `portraitOnly`.
QWidget *gap(double height, bool portraitOnly = false)
{
    auto *spacer = new QWidget;
    core::followScreen(spacer, [spacer, height, portraitOnly]() {
        // The spacer stays in its layout at zero height in landscape, so turning the window back
        // only has to set the height again: gap(14, true) is 14 units in portrait and 0 in
        // landscape.
        spacer->setFixedHeight(portraitOnly && SizeExtension::isLandscapeWindow() ? 0 : px(SizeExtension::r(height)));
    });
    return spacer;
}

// Needs the controller, the login flag and a user record together. A flag that is set while the
// record is still absent counts as logged out.
bool isLogin()
{
    auto *user = core::UserInfoController::to();
    return user && user->isLogin.value() && user->user.value().has_value();
}

} // namespace

// Splits the text into one or two lines: the layout finds where the first line ends, and all the
// rest becomes the second line, elided to the width. An empty text gives a single empty line.
QStringList quickCardSubtitleLines(const QString &text, const QFont &font, int width)
{
    // Marks that close a phrase never start a line, even where a long word had to be broken
    // anywhere to fit.
    static const QString kNoLineStart = QStringLiteral("，。、；：？！）》」』】,.;:?!)");
    const QFontMetrics metrics(font);
    // The text layout breaks where Chinese and English text may break.
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    // Stands for the case that no line can be created: the whole text is then the first line.
    int firstLength = text.size();
    if (first.isValid()) {
        // A widget not laid out yet may have no width, and the layout gets at least one pixel to
        // break against.
        first.setLineWidth(std::max(width, 1));
        firstLength = first.textLength();
    }
    layout.endLayout();
    // While the second line would open with a closing mark, the break moves back one character so
    // that the mark takes its neighbour down with it. For 甲乙丙，丁 broken after three characters,
    // position 3 is the comma, so the break becomes 2 and the lines are 甲乙 and 丙，丁. It stops at 1
    // to keep the first line from becoming empty.
    while (firstLength > 1 && firstLength < text.size() && kNoLineStart.contains(text.at(firstLength)))
        --firstLength;
    QStringList lines{text.left(firstLength)};
    const QString rest = text.mid(firstLength);
    if (!rest.isEmpty())
        lines << metrics.elidedText(rest, Qt::ElideRight, width);
    return lines;
}

BookShelfPage::BookShelfPage(QWidget *parent) : QWidget(parent)
{
    // One plan dialog controller for the whole run; an earlier one stays and is used.
    _updatePlanLogic =
        core::ControllerRegistry::instance().put<notebook::UpdatePlanLogic>(new notebook::UpdatePlanLogic, {}, true);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto *titleBar = new QWidget;
    auto *titleRow = new QHBoxLayout(titleBar);
    auto *shelfIcon = new core::AssetIconView(QStringLiteral("assets/images/shelf/shelf_icon.png"), QSizeF(84, 28));
    titleRow->addWidget(shelfIcon);
    titleRow->addStretch(1);
    titleRow->addWidget(new core::AnimatedSvgColor);
    root->addWidget(titleBar);

    auto *panelHost = new QWidget;
    auto *hostLayout = new QVBoxLayout(panelHost);
    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("shelfPanel"));
    hostLayout->addWidget(panel);
    root->addWidget(panelHost, 1);

    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setSpacing(0);
    // The page takes its sizes from the window's scale here: a turned window lays it out anew
    // in place, with the plan, courses and recent reading it shows.
    core::followScreen(this, [titleBar, titleRow, shelfIcon, hostLayout, panel, panelLayout]() {
        titleBar->setFixedHeight(px(SizeExtension::r(46)));
        titleRow->setContentsMargins(px(SizeExtension::dw(16, 12)), 0, px(SizeExtension::dw(16, 12)), 0);
        const double iconHeight = SizeExtension::r(28);
        // The icon keeps the 84 by 28 proportion at any scale: a height of 35 gives a width of
        // 105.
        shelfIcon->setIconSize(QSizeF(iconHeight * 3, iconHeight));
        hostLayout->setContentsMargins(px(SizeExtension::dw(16, 12)), px(SizeExtension::r(20)),
                                       px(SizeExtension::dw(16, 12)), 0);
        panel->setStyleSheet(QStringLiteral("#shelfPanel { background: rgba(255, 255, 255, 153); border: 1px solid white;"
                                            " border-radius: %1px; }")
                                 .arg(px(SizeExtension::r(20))));
        const int inner = px(SizeExtension::r(12));
        // No margin at the bottom, so the scrolled content runs down to the panel's edge.
        panelLayout->setContentsMargins(inner, inner, inner, 0);
    });

    auto *header = new QWidget;
    m_header = new QVBoxLayout(header);
    m_header->setContentsMargins(0, 0, 0, 0);
    m_header->setSpacing(0);

    auto *cards = new QHBoxLayout;
    core::followScreen(this, [cards]() { cards->setSpacing(px(SizeExtension::r(12))); });
    m_noteCard = quickCard(QStringLiteral("生词本"), QStringLiteral("学习收藏单词，建立词本"),
                           QStringLiteral("assets/images/shelf/collectionIcon.png"), QStringLiteral("#E2F6FF"), [this] {
                               // checkLogin comes first in the handlers that open a learner's own
                               // pages; on false nothing opens.
                               if (!core::PlatformDialog::checkLogin(this))
                                   return;
                               notebook::WordsNoteListRoute::toPage(this);
                           });
    m_collectCard = quickCard(QStringLiteral("我的收藏"), QStringLiteral("收藏喜欢的书籍，查看历史阅读"),
                              QStringLiteral("assets/images/shelf/newWordsIcon.png"), QStringLiteral("#FFFEE8"), [this] {
                                  if (!core::PlatformDialog::checkLogin(this))
                                      return;
                                  core::RouteUtils::push(this, new UserCollectBookPage);
                              });
    cards->addWidget(m_noteCard, 1);
    cards->addWidget(m_collectCard, 1);
    m_header->addLayout(cards);

    m_planGap = gap(16);
    m_header->addWidget(m_planGap);
    // The plan data passed here is only the starting state; redraw() hands over later answers
    // through setBeans.
    m_entry = new notebook::WordStudyEntry([this] { onEditPlan(); }, _loginPlanBookInfo, _todayPlanInfo,
                                           [this] { onSwitchBook(); }, [this] { onNewLearn(); }, [this] { onReview(); });
    m_header->addWidget(m_entry);
    m_header->addWidget(gap(16));

    // An empty holder that keeps the courses' place between the plan and the recent reading.
    // rebuildCourseBlock fills, empties and hides it without touching the rest of the header.
    m_courseBlock = new QWidget;
    m_header->addWidget(m_courseBlock);

    m_header->addWidget(heading(kRecentReadingText, false));
    m_header->addWidget(gap(12));
    m_tabBar = new BookshelfSourceTabBar(kRecentlyReadKey, _lastReadType, [this](int type) { _onLastReadTypeChanged(type); });
    m_header->addWidget(m_tabBar);
    m_header->addWidget(gap(16));

    m_pages = new core::HorizontalPager;
    // Just one page starts active, the articles at index 0. The index order matters:
    // _onLastReadTypeChanged and _onLastReadPageChanged map 0 to articles and 1 to books.
    m_articles = new BookShelfLastReadTabPage(kSourceArticles, true);
    m_books = new BookShelfLastReadTabPage(kSourceBooks, false);
    m_pages->addPage(m_articles);
    m_pages->addPage(m_books);
    core::followScreen(m_pages, [pages = m_pages]() { pages->setMinimumHeight(px(SizeExtension::r(300))); });
    // A swipe ends here and goes through the same handler as a tab tap, so both leave the same
    // state behind.
    connect(m_pages, &core::HorizontalPager::settled, this, [this](int index) { _onLastReadPageChanged(index); });

    // The header scrolls away above the recently read pages.
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the viewport's size, and the pages, with the only stretch in it, take the
    // height that the header leaves.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("shelfBody"));
    body->setStyleSheet(QStringLiteral("#shelfBody { background: transparent; }"));
    core::clearScrollBackground(scroll);
    scroll->viewport()->setAutoFillBackground(false);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    bodyLayout->addWidget(header);
    bodyLayout->addWidget(m_pages, 1);
    scroll->setWidget(body);
    panelLayout->addWidget(scroll);

    // A new user record reloads the data, while the login flag alone only redraws what is already
    // held.
    if (auto *user = core::UserInfoController::to()) {
        user->user.watch(this, [this] { onUserChanged(); });
        user->isLogin.watch(this, [this] { redraw(); });
    }
    redraw();
    // A learner who is logged in before the page exists is loaded here, without waiting for a
    // change of user.
    if (isLogin()) {
        _loadUserVideoCourse();
        _loadPlanBookInfo();
    }
}

BookShelfLastReadTabPage *BookShelfPage::lastReadTab(int bookType) const
{
    // Any type other than kSourceBooks gives the articles page, so the result is one of the two
    // pages for every input.
    return bookType == kSourceBooks ? m_books : m_articles;
}

// Gives -1 while no course is shown, since rebuildCourseBlock clears m_carousel then.
int BookShelfPage::carouselIndex() const { return m_carousel ? m_carousel->currentIndex() : -1; }

void BookShelfPage::onUserChanged()
{
    // Raised before anything else, so requests still under way for the former user no longer match
    // when their answers come in.
    ++m_userGeneration;
    if (!core::UserInfoController::to() || !core::UserInfoController::to()->user.value()) {
        // Without a user nothing is requested; the held data is dropped and redraw() hides the
        // plan and the courses.
        _videoCourse.reset();
        _loginPlanBookInfo.reset();
        // The next learner must never see or open this learner's plan.
        _todayPlanInfo.reset();
        redraw();
        return;
    }
    _loadUserVideoCourse().then(this, [this] { return _loadPlanBookInfo(); });
}

core::Future<void> BookShelfPage::_loadUserVideoCourse()
{
    // Taken when the request is sent and compared when it is answered. If the user changes from
    // generation 4 to 5 in between, the answer still carries 4 and is dropped.
    const quint64 generation = m_userGeneration;
    return net::BookshelfApi::instance().getUserVideoCourseList().then(
        this, [this, generation](const net::user_video_course::UserVideoCourse &answer) {
            if (generation != m_userGeneration || !isLogin())
                return;
            _videoCourse = answer;
            redraw();
        });
}

// Loads the learner's plan book and then today's plan, in that order because the second request
// takes its book id from the first answer.
core::Future<void> BookShelfPage::_loadPlanBookInfo()
{
    const quint64 generation = m_userGeneration;
    return net::HomePlanApi::instance().getLoginPlanBookInfo().then(
        this, [this, generation](const net::login_plan_book_info_bean::LoginPlanBookInfoBean &answer) {
            if (generation != m_userGeneration || !isLogin())
                return;
            _loginPlanBookInfo = answer;
            homeTodayPlanBookInfo();
            // Shows the plan book right away; today's figures follow with a redraw of their own.
            redraw();
        });
}

core::Future<void> BookShelfPage::homeTodayPlanBookInfo()
{
    // Book id 0 is sent when no plan book is known or it has no id.
    const qint64 bookId = _loginPlanBookInfo ? _loginPlanBookInfo->bookId.value_or(0) : 0;
    const quint64 generation = m_userGeneration;
    // The generation can't tell two requests of the same learner apart, and returning from a study
    // page or a plan reload may each send one. With requests 7 and 8 under way only the answer to
    // 8 is kept, so a slow older answer can't overwrite a newer one.
    const quint64 request = ++m_todayRequest;
    return net::HomePlanApi::instance().homeTodayPlanBookInfo(bookId).then(
        this, [this, generation, request](const net::home_today_plan_book_info_bean::HomeTodayPlanBookInfoBean &answer) {
            if (generation != m_userGeneration || request != m_todayRequest || !isLogin())
                return;
            _todayPlanInfo = answer;
            redraw();
        });
}

// Brings the entry, the gap above it and the course block in line with the login state and the
// held data. It sends no request, so answers and user changes alike can call it.
void BookShelfPage::redraw()
{
    const bool login = isLogin();
    if (m_entry) {
        m_entry->setVisible(login);
        if (login)
            m_entry->setBeans(_loginPlanBookInfo, _todayPlanInfo);
    }
    if (m_planGap)
        m_planGap->setVisible(login);
    rebuildCourseBlock();
}

// Clears the course block and builds it again from _videoCourse. No course data, an answer without
// a list and an empty list end the same way, with the block hidden.
void BookShelfPage::rebuildCourseBlock()
{
    const auto entries = _videoCourse ? _videoCourse->dataList.value_or(decltype(_videoCourse->dataList)::value_type{})
                                      : decltype(_videoCourse->dataList)::value_type{};
    // The old layout has to go first, because a widget that still has a layout doesn't accept
    // another one.
    if (auto *old = m_courseBlock->layout()) {
        while (auto *item = old->takeAt(0)) {
            // takeAt hands over the layout item but not its widget, so the two are freed
            // separately. deleteLater leaves the widget alive until control is back in the event
            // loop, in case one of its handlers is still running.
            if (auto *w = item->widget())
                w->deleteLater();
            delete item;
        }
        delete old;
    }
    // Cleared before the early return, so that carouselIndex() doesn't reach for a carousel about
    // to be deleted.
    m_carousel = nullptr;
    if (entries.empty()) {
        m_courseBlock->setVisible(false);
        return;
    }
    auto *layout = new QVBoxLayout(m_courseBlock);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(heading(kBoughtCoursesText, true));
    layout->addWidget(gap(14, true));
    auto *carousel = new core::Carousel;
    core::followScreen(carousel, [carousel]() { carousel->setFixedHeight(px(SizeExtension::r(140))); });
    QList<QWidget *> items;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The tile keeps the index, not the course; openCourse looks it up again in the data held
        // at the time of the tap.
        auto *item = new TapTile([this, i] { openCourse(int(i)); });
        auto *itemLayout = new QVBoxLayout(item);
        itemLayout->setContentsMargins(0, 0, 0, 0);
        core::CustomNetworkImage::Options options;
        options.fit = core::BoxFit::contain;
        options.cornerRadius = SizeExtension::r(16);
        auto *picture = new core::CustomNetworkImage(entries[i].courseImageUrl.value_or(QString()), options);
        picture->setObjectName(QStringLiteral("coursePicture"));
        itemLayout->addWidget(picture);
        items << item;
    }
    // With more than one course it loops and turns by itself until the learner drags it.
    carousel->setItems(items);
    m_carousel = carousel;
    layout->addWidget(carousel);
    layout->addWidget(gap(16, true));
    // Undoes the hiding of an earlier rebuild that had no courses.
    m_courseBlock->setVisible(true);
}

void BookShelfPage::openCourse(int index)
{
    // The index was fixed when the tiles were built and the data may have been reset or replaced
    // since, so both are checked again before use.
    if (!_videoCourse || !_videoCourse->dataList || index < 0 || index >= int(_videoCourse->dataList->size()))
        return;
    const auto &entry = (*_videoCourse->dataList)[std::size_t(index)];
    core::RouteUtils::push(this, new PurchasedBookPage(entry.courseId.value_or(0)));
}

void BookShelfPage::_onLastReadTypeChanged(int type)
{
    // A tap on the tab already selected changes nothing.
    if (type == _lastReadType)
        return;
    _lastReadType = type;
    _onLastReadPageChanged(type == kSourceBooks ? 1 : 0);
}

// Takes a page index from a tab tap or from a settled swipe and applies it to the tab bar, the
// pager and both pages. An index other than 0 or 1 gives type 0: the pager stays put and neither
// page is active.
void BookShelfPage::_onLastReadPageChanged(int index)
{
    const int type = index == 0 ? kSourceArticles : index == 1 ? kSourceBooks : 0;
    _lastReadType = type;
    m_tabBar->setSelectedType(type);
    // After a tap the pager still aims at the other page and has to move. After a swipe it already
    // aims at this index, and without the comparison each settling would start another animation.
    if ((index == 0 || index == 1) && index != m_pages->targetIndex())
        m_pages->animateTo(index);
    // Both pages are told, so the one left goes inactive in the same step as the other becomes
    // active.
    m_articles->setActive(type == kSourceArticles);
    m_books->setActive(type == kSourceBooks);
}

void BookShelfPage::onEditPlan()
{
    if (!core::PlatformDialog::checkLogin(this))
        return;
    // The dialog works on the open state, the selection and the wheel controller kept in
    // _updatePlanLogic, not on state of this page. It gets homeTodayPlanBookInfo as a callback,
    // through which today's plan can be fetched again.
    notebook::showUpdatePlanDialog(this, _todayPlanInfo, _loginPlanBookInfo, [this] { return homeTodayPlanBookInfo(); },
                                   _updatePlanLogic->dialogOpen, _updatePlanLogic->selectedIndex, *_updatePlanLogic,
                                   _updatePlanLogic->wheelScrollViewController);
}

void BookShelfPage::onSwitchBook()
{
    if (!core::PlatformDialog::checkLogin(this))
        return;
    // Book and type fall back to 1 when no plan is loaded or the field is missing.
    QVariantMap arguments{
        {QStringLiteral("bookId"), _loginPlanBookInfo ? _loginPlanBookInfo->bookId.value_or(1) : qint64(1)},
        {QStringLiteral("typeId"), _loginPlanBookInfo ? _loginPlanBookInfo->readTypeId.value_or(1) : qint64(1)}};
    // Coming back reloads the plan book and not just today's plan, since another book may have
    // been chosen; _loadPlanBookInfo then asks for today's plan of that book.
    notebook::BookListRoute::toPage(this, QVariantList{arguments}).then(this, [this](const QVariant &) {
        _loadPlanBookInfo();
    });
}

void BookShelfPage::onNewLearn()
{
    if (!core::PlatformDialog::checkLogin(this))
        return;
    // Plan id 1 is used while today's plan is not loaded or has no id.
    const qint64 planId = _todayPlanInfo ? _todayPlanInfo->planId.value_or(1) : 1;
    notebook::WordsListPlanRoute::toPage(this, {{QStringLiteral("bookName"), QStringLiteral("计划学习")},
                                                {QStringLiteral("planId"), planId}})
        .then(this, [this](const QVariant &) { homeTodayPlanBookInfo(); });
}

// Follows the same path as onNewLearn, with the review page as its target, and also refreshes
// today's plan on return.
void BookShelfPage::onReview()
{
    if (!core::PlatformDialog::checkLogin(this))
        return;
    const qint64 planId = _todayPlanInfo ? _todayPlanInfo->planId.value_or(1) : 1;
    notebook::WordsListReviewRoute::toPage(this, {{QStringLiteral("planId"), planId},
                                                  {QStringLiteral("bookName"), QStringLiteral("计划复习")}})
        .then(this, [this](const QVariant &) { homeTodayPlanBookInfo(); });
}

} // namespace bookshelf
