#pragma once

// The tab "书架": the quick-access cards ("生词本", "我的收藏"), the word-plan card with today's
// plan, the carousel of bought courses and the recently read articles and books. The page owns
// the plan book and today's plan; it drops answers that belong to a learner no longer logged
// in, and of overlapping reloads of today's plan it keeps the one started last.

#include "common/repository/model/HomeTodayPlanBookInfoBean.h"
#include "common/repository/model/LoginPlanBookInfoBean.h"
#include "common/repository/model/UserVideoCourse.h"
#include "core/async/Future.h"
#include "widget/Carousel.h"
#include "widget/HorizontalPager.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace notebook {
class UpdatePlanLogic;
class WordStudyEntry;
} // namespace notebook

namespace bookshelf {

class BookshelfSourceTabBar;
class BookShelfLastReadTabPage;

inline const QString kRecentReadingText = QStringLiteral("最近阅读");
inline const QString kBoughtCoursesText = QStringLiteral("已购课程");

// The lines of a quick card's subtitle `width` wide: at most two, broken only where the text
// may break (never before a Chinese comma or full stop), the second cut with "…" when text is
// left over.
QStringList quickCardSubtitleLines(const QString &text, const QFont &font, int width);

class BookShelfPage : public QWidget {
    Q_OBJECT
public:
    explicit BookShelfPage(QWidget *parent = nullptr);

    // Reloads today's plan of the plan book (the plan dialog awaits it).
    core::Future<void> homeTodayPlanBookInfo();

    int lastReadType() const { return _lastReadType; }
    void _onLastReadTypeChanged(int type);
    void _onLastReadPageChanged(int index);

    const std::optional<net::user_video_course::UserVideoCourse> &videoCourse() const { return _videoCourse; }
    const std::optional<net::login_plan_book_info_bean::LoginPlanBookInfoBean> &loginPlanBookInfo() const
    {
        return _loginPlanBookInfo;
    }
    const std::optional<net::home_today_plan_book_info_bean::HomeTodayPlanBookInfoBean> &todayPlanInfo() const
    {
        return _todayPlanInfo;
    }
    notebook::WordStudyEntry *wordStudyEntry() const { return m_entry; }
    QWidget *courseBlock() const { return m_courseBlock; }
    QWidget *wordNoteCard() const { return m_noteCard; }
    QWidget *collectCard() const { return m_collectCard; }
    BookshelfSourceTabBar *sourceTabBar() const { return m_tabBar; }
    BookShelfLastReadTabPage *lastReadTab(int bookType) const;
    // The course carousel, absent without courses.
    core::Carousel *carousel() const { return m_carousel; }
    core::HorizontalPager *lastReadPager() const { return m_pages; }
    int carouselIndex() const;

    // What the word-plan card's buttons open.
    void onEditPlan();
    void onSwitchBook();
    void onNewLearn();
    void onReview();
    void openCourse(int index);

private:
    core::Future<void> _loadUserVideoCourse();
    core::Future<void> _loadPlanBookInfo();
    void onUserChanged();
    void redraw();
    void rebuildCourseBlock();

    int _lastReadType = 2;
    notebook::UpdatePlanLogic *_updatePlanLogic = nullptr;
    std::optional<net::user_video_course::UserVideoCourse> _videoCourse;
    std::optional<net::login_plan_book_info_bean::LoginPlanBookInfoBean> _loginPlanBookInfo;
    std::optional<net::home_today_plan_book_info_bean::HomeTodayPlanBookInfoBean> _todayPlanInfo;
    // Bumped by every login and logout: an answer started under an older value is dropped.
    quint64 m_userGeneration = 0;
    // Bumped by every start of homeTodayPlanBookInfo: only the last one started stores.
    quint64 m_todayRequest = 0;

    QVBoxLayout *m_header = nullptr;
    QPointer<QWidget> m_noteCard;
    QPointer<QWidget> m_collectCard;
    notebook::WordStudyEntry *m_entry = nullptr;
    QPointer<QWidget> m_planGap;
    QPointer<QWidget> m_courseBlock;
    QPointer<core::Carousel> m_carousel;
    BookshelfSourceTabBar *m_tabBar = nullptr;
    core::HorizontalPager *m_pages = nullptr;
    BookShelfLastReadTabPage *m_articles = nullptr;
    BookShelfLastReadTabPage *m_books = nullptr;
};

} // namespace bookshelf
