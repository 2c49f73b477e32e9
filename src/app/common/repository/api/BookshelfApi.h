#pragma once

// The learner's own collections: collected and recently read books and video courses
// (BookshelfApi), the word plan (HomePlanApi), and word notebooks (UserSelfBookApi). The first
// two are one object per process (`instance`); a UserSelfBookApi is made wherever it is needed.
// None holds state, and every request is signed.

#include "common/http/DioInstance.h"
#include "common/repository/model/AddSelfbookWordsResultBean.h"
#include "common/repository/model/BookShelf.h"
#include "common/repository/model/HomeTodayPlanBookInfoBean.h"
#include "common/repository/model/HuoShanOcrBean.h"
#include "common/repository/model/LoginPlanBookInfoBean.h"
#include "common/repository/model/PlanWordListBean.h"
#include "common/repository/model/SelectBookPlanSettingInfoBean.h"
#include "common/repository/model/SelfBookListBean.h"
#include "common/repository/model/SelfbookWordListBean.h"
#include "common/repository/model/SpecialBookListBean.h"
#include "common/repository/model/SpecialBookTypeListBean.h"
#include "common/repository/model/SwBookListByTime.h"
#include "common/repository/model/UserVideoCourse.h"
#include "common/repository/model/VideoCourse.h"
#include "common/repository/model/VideoCourseDetail.h"

#include <vector>

namespace net {

class BookshelfApi {
public:
    static BookshelfApi &instance();

    // The server's answer (true or false); unlike the article page's collect, no "bookType".
    core::Future<bool> collectBook(qint64 bookId);
    core::Future<bool> cancelCollectBook(qint64 bookId);
    // `bookType`: 1 books, 2 articles.
    core::Future<std::vector<book_shelf::BookShelf>> getCollectBookList(qint64 bookType, qint64 pageNo);
    core::Future<std::vector<book_shelf::BookShelf>> getLastReadBookList(qint64 bookType, qint64 pageNo);
    core::Future<model::sw_book_list_by_time::SwBookTimeList> getLastSwReadBookDaysList(qint64 bookType, qint64 pageNo);
    core::Future<user_video_course::UserVideoCourse> getUserVideoCourseList();
    core::Future<video_course::VideoCourse> getVideoCourseListById(qint64 courseId);
    core::Future<video_course_detail::VideoCourseDetail> getVideoCourseDetail(qint64 courseId);
};

class HomePlanApi {
public:
    static HomePlanApi &instance();

    core::Future<login_plan_book_info_bean::LoginPlanBookInfoBean> getLoginPlanBookInfo();
    core::Future<home_today_plan_book_info_bean::HomeTodayPlanBookInfoBean> homeTodayPlanBookInfo(qint64 bookId);
    core::Future<std::vector<special_book_type_list_bean::SpecialBookTypeListBean>> specialBookTypeList();
    // `body`: "typeId", "pageNo", "pageSize".
    core::Future<special_book_list_bean::SpecialBookListBean> specialBookList(const Json &body);
    // Chooses `bookId` as the plan book ("/homePlan/choicePlanBook"); the server answers with a
    // whole number written as text.
    core::Future<qint64> getStudyRecordData(qint64 bookId);
    core::Future<select_book_plan_setting_info_bean::BookPlanSettingInfo> selectBookPlanSettingInfo(qint64 bookId);
    // `body`: "bookId", "wordDay", "wordNum".
    core::Future<void> operateBookPlanInfo(const Json &body);
    core::Future<void> resetBookPlanInfo(qint64 bookId);
    // `body`: "planId", "pageNo", "pageSize" (and "studyDay" for a review day), sent unchanged.
    core::Future<plan_word_list_bean::PlanWordListBean> userBookPlanListByPage(const Json &body);
    core::Future<plan_word_list_bean::PlanWordListBean> getPlanReviewList(const Json &body);
    core::Future<plan_word_list_bean::PlanReviewDataInfo> getPlanReviewDataInfo(qint64 planId);
};

class UserSelfBookApi {
public:
    explicit UserSelfBookApi(DioInstance &client = DioInstance::instance()) : m_client(client) {}

    core::Future<self_book_list_bean::SelfBookListBean> selfBookList();
    // A new photo-recognition token for every call.
    core::Future<media::huo_shan_ocr_bean::HuoShanOcrBean> getHuoShanOcrToken();
    // The new notebook's id (0 when none was made).
    core::Future<qint64> addSelfBookName(const QString &bookName);
    // The text results are the data's text form; callers only await them.
    core::Future<QString> updateSelfBookName(qint64 bookId, const QString &bookName);
    core::Future<QString> deleteUserSelfBookById(qint64 bookId);
    // `wordsName`: one word, or the words the learner typed or imported, as entered.
    core::Future<add_selfbook_words_result_bean::AddSelfBookWordsResultBean> addSelfBookWords(qint64 bookId,
                                                                                            const QString &wordsName);
    core::Future<selfbook_word_list_bean::SelfBookWordListBean> getSelfBookWordsList(qint64 bookId, qint64 pageNo,
                                                                                    qint64 pageSize);
    core::Future<QString> removeSelfBookWords(qint64 bookId, qint64 wordsBasicId);
    // `bookId` 0 is the default new-word book.
    core::Future<QString> removeBatchSelfBookWords(qint64 bookId, const std::vector<qint64> &idList);
    // The learner's notebooks, each marked whether it holds the word.
    core::Future<std::vector<self_book_list_bean::SelfBookItem>> getUserWordsBookList(qint64 wordId);

private:
    DioInstance &m_client;
};

} // namespace net
