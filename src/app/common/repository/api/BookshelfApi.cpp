/*
 * Sends the requests for collected books, the word plan and word notebooks, and converts each
 * answer to a bean, a list, a plain value or nothing. BookshelfApi and HomePlanApi go through the
 * process-wide client with postBean, getBean and bookList. UserSelfBookApi may have been given
 * another client, so its routines spell out the same steps with m_client. The client that sends a
 * request is also the context of the step that converts its answer, and the two should stay the
 * same object.
 */
#include "common/repository/api/BookshelfApi.h"

#include "common/repository/api/ApiSupport.h"

namespace net {

namespace {

// Goes out through pageBody only. Routines that take a whole body, and getSelfBookWordsList, leave
// the page size to the caller.
constexpr int kPageSize = 16;

DioInstance &dio() { return DioInstance::instance(); }

// Takes the client as a parameter, unlike the helpers below, so that UserSelfBookApi can send
// through its own. Login is fixed to true for every POST here.
core::Future<Json> post(DioInstance &client, const QString &path, const Json &body)
{
    return api::postData(client, path, body, true);
}

// Bound to the process-wide client. Using it from UserSelfBookApi would bypass the client given to
// its constructor.
template <typename T>
core::Future<T> postBean(const QString &path, const Json &body)
{
    return api::convert(dio(), post(dio(), path, body), &api::bean<T>);
}

// The GET counterpart of postBean, with the same tie to the process-wide client; it sends no
// parameters.
template <typename T>
core::Future<T> getBean(const QString &path)
{
    return api::convert(dio(), api::getData(dio(), path, true), &api::bean<T>);
}

// One place for the paging fields, so the three lists that use it cannot drift apart. Type 2 and
// page 1 give {"bookType": 2, "pageNo": 1, "pageSize": 16}.
Json pageBody(qint64 bookType, qint64 pageNo)
{
    return Json{{"bookType", bookType}, {"pageNo", pageNo}, {"pageSize", kPageSize}};
}

// The data must itself be an array of objects; one element of another kind fails the whole page
// instead of being skipped.
core::Future<std::vector<book_shelf::BookShelf>> bookList(const QString &path, qint64 bookType, qint64 pageNo)
{
    return api::convert(dio(), post(dio(), path, pageBody(bookType, pageNo)), &api::list<book_shelf::BookShelf>);
}

// Suits endpoints whose answer has no fixed shape that matters: no particular kind of data is
// demanded, as api::boolean or api::integer would do.
core::Future<QString> textFormOf(DioInstance &client, const core::Future<Json> &data)
{
    return api::convert(client, data, [](const Json &value) { return model::textForm(value); });
}

} // namespace

BookshelfApi &BookshelfApi::instance()
{
    static BookshelfApi api;
    return api;
}

// A server answer of false is still a successful future, so callers have to look at the value and
// not just at success.
core::Future<bool> BookshelfApi::collectBook(qint64 bookId)
{
    return api::convert(dio(), post(dio(), QStringLiteral("/user-collect-info/collectBook"), Json{{"bookId", bookId}}),
                        &api::boolean);
}

core::Future<bool> BookshelfApi::cancelCollectBook(qint64 bookId)
{
    return api::convert(dio(),
                        post(dio(), QStringLiteral("/user-collect-info/cancelCollectBook"), Json{{"bookId", bookId}}),
                        &api::boolean);
}

core::Future<std::vector<book_shelf::BookShelf>> BookshelfApi::getCollectBookList(qint64 bookType, qint64 pageNo)
{
    return bookList(QStringLiteral("/user-collect-info/collectBookList"), bookType, pageNo);
}

core::Future<std::vector<book_shelf::BookShelf>> BookshelfApi::getLastReadBookList(qint64 bookType, qint64 pageNo)
{
    return bookList(QStringLiteral("/user-collect-info/lastReadBookList"), bookType, pageNo);
}

// Takes the same body as the two lists above, but the data is one bean rather than a bare array,
// so bookList does not fit.
core::Future<model::sw_book_list_by_time::SwBookTimeList> BookshelfApi::getLastSwReadBookDaysList(qint64 bookType,
                                                                                               qint64 pageNo)
{
    return postBean<model::sw_book_list_by_time::SwBookTimeList>(
        QStringLiteral("/user-collect-info/lastSwReadBookDaysList"), pageBody(bookType, pageNo));
}

core::Future<user_video_course::UserVideoCourse> BookshelfApi::getUserVideoCourseList()
{
    return getBean<user_video_course::UserVideoCourse>(QStringLiteral("/user-collect-info/getUserVideoCourseList"));
}

core::Future<video_course::VideoCourse> BookshelfApi::getVideoCourseListById(qint64 courseId)
{
    return postBean<video_course::VideoCourse>(QStringLiteral("/user-collect-info/getVideoCourseListById"),
                                               Json{{"courseId", courseId}});
}

core::Future<video_course_detail::VideoCourseDetail> BookshelfApi::getVideoCourseDetail(qint64 courseId)
{
    return postBean<video_course_detail::VideoCourseDetail>(QStringLiteral("/user-collect-info/getVideoCourseDetail"),
                                                            Json{{"courseId", courseId}});
}

HomePlanApi &HomePlanApi::instance()
{
    static HomePlanApi api;
    return api;
}

core::Future<login_plan_book_info_bean::LoginPlanBookInfoBean> HomePlanApi::getLoginPlanBookInfo()
{
    return getBean<login_plan_book_info_bean::LoginPlanBookInfoBean>(QStringLiteral("/homePlan/loginPlanBookInfo"));
}

core::Future<home_today_plan_book_info_bean::HomeTodayPlanBookInfoBean> HomePlanApi::homeTodayPlanBookInfo(qint64 bookId)
{
    return postBean<home_today_plan_book_info_bean::HomeTodayPlanBookInfoBean>(
        QStringLiteral("/homePlan/homeTodayPlanBookInfo"), Json{{"bookId", bookId}});
}

core::Future<std::vector<special_book_type_list_bean::SpecialBookTypeListBean>> HomePlanApi::specialBookTypeList()
{
    return api::convert(dio(), api::getData(dio(), QStringLiteral("/homePlan/specialBookTypeList"), true),
                        &api::list<special_book_type_list_bean::SpecialBookTypeListBean>);
}

// The body is sent as given: no page size is added, so a caller that omits "pageSize" sends none.
core::Future<special_book_list_bean::SpecialBookListBean> HomePlanApi::specialBookList(const Json &body)
{
    return postBean<special_book_list_bean::SpecialBookListBean>(QStringLiteral("/homePlan/specialBookList"), body);
}

core::Future<qint64> HomePlanApi::getStudyRecordData(qint64 bookId)
{
    // The converter expects text: "42" becomes 42, while a bare JSON number is of another kind and
    // fails. api::integer has the opposite expectation, so the two cannot be exchanged.
    return api::convert(dio(), post(dio(), QStringLiteral("/homePlan/choicePlanBook"), Json{{"bookId", bookId}}),
                        &api::wholeNumberFromText);
}

core::Future<select_book_plan_setting_info_bean::BookPlanSettingInfo> HomePlanApi::selectBookPlanSettingInfo(qint64 bookId)
{
    return postBean<select_book_plan_setting_info_bean::BookPlanSettingInfo>(
        QStringLiteral("/homePlan/selectBookPlanSettingInfo"), Json{{"bookId", bookId}});
}

core::Future<void> HomePlanApi::operateBookPlanInfo(const Json &body)
{
    // The data is dropped, so any successful answer completes the future.
    return post(dio(), QStringLiteral("/homePlan/operateBookPlanInfo"), body).toVoid();
}

core::Future<void> HomePlanApi::resetBookPlanInfo(qint64 bookId)
{
    return post(dio(), QStringLiteral("/homePlan/resetBookPlanInfo"), Json{{"bookId", bookId}}).toVoid();
}

core::Future<plan_word_list_bean::PlanWordListBean> HomePlanApi::userBookPlanListByPage(const Json &body)
{
    return postBean<plan_word_list_bean::PlanWordListBean>(QStringLiteral("/userBookPlan/userBookPlanListByPage"), body);
}

// Yields the same bean as userBookPlanListByPage but from the review path; the two bodies may
// differ in "studyDay", which nothing here checks.
core::Future<plan_word_list_bean::PlanWordListBean> HomePlanApi::getPlanReviewList(const Json &body)
{
    return postBean<plan_word_list_bean::PlanWordListBean>(QStringLiteral("/userBookPlanReview/getPlanReviewList"), body);
}

core::Future<plan_word_list_bean::PlanReviewDataInfo> HomePlanApi::getPlanReviewDataInfo(qint64 planId)
{
    return postBean<plan_word_list_bean::PlanReviewDataInfo>(QStringLiteral("/userBookPlanReview/getPlanReviewDataInfo"),
                                                             Json{{"planId", planId}});
}

// m_client is a reference, so the client must outlive this object and the requests started through
// it. The object itself is not captured by any step and may go away while a request is running.
core::Future<self_book_list_bean::SelfBookListBean> UserSelfBookApi::selfBookList()
{
    return api::convert(m_client, api::getData(m_client, QStringLiteral("/userSelfBook/selfBookList"), true),
                        &api::bean<self_book_list_bean::SelfBookListBean>);
}

core::Future<qint64> UserSelfBookApi::addSelfBookName(const QString &bookName)
{
    // The name becomes part of the URL, so it has to be encoded: "a&b" is sent as "a%26b", where a
    // bare "&" would end the value and start another parameter.
    const QString path = QStringLiteral("/userSelfBook/addSelfBookName?bookName=") + api::encoded(bookName);
    return api::convert(m_client, api::getData(m_client, path, true), &api::integer);
}

core::Future<QString> UserSelfBookApi::updateSelfBookName(qint64 bookId, const QString &bookName)
{
    // toStdString gives UTF-8, the encoding the JSON library needs for its strings. "bookCover" is
    // sent as an explicit null, which is not the same body as one without the key.
    const Json body{{"bookId", bookId}, {"bookName", bookName.toStdString()}, {"bookCover", nullptr}};
    return textFormOf(m_client, post(m_client, QStringLiteral("/userSelfBook/updateSelfBookName"), body));
}

core::Future<QString> UserSelfBookApi::deleteUserSelfBookById(qint64 bookId)
{
    return textFormOf(m_client,
                      post(m_client, QStringLiteral("/userSelfBook/deleteUserSelfBookById"), Json{{"bookId", bookId}}));
}

core::Future<add_selfbook_words_result_bean::AddSelfBookWordsResultBean>
UserSelfBookApi::addSelfBookWords(qint64 bookId, const QString &wordsName)
{
    // The words travel as one string; nothing here splits, trims or checks them for being empty.
    const Json body{{"bookId", bookId}, {"wordsName", wordsName.toStdString()}};
    return api::convert(m_client, post(m_client, QStringLiteral("/userSelfBook/addSelfBookWords"), body),
                        &api::bean<add_selfbook_words_result_bean::AddSelfBookWordsResultBean>);
}

core::Future<selfbook_word_list_bean::SelfBookWordListBean> UserSelfBookApi::getSelfBookWordsList(qint64 bookId,
                                                                                                qint64 pageNo,
                                                                                                qint64 pageSize)
{
    // Page size comes from the caller, so page numbers are only comparable between calls that use
    // the same size.
    const Json body{{"bookId", bookId}, {"pageNo", pageNo}, {"pageSize", pageSize}};
    return api::convert(m_client, post(m_client, QStringLiteral("/userSelfBook/getSelfBookWordsList"), body),
                        &api::bean<selfbook_word_list_bean::SelfBookWordListBean>);
}

core::Future<QString> UserSelfBookApi::removeSelfBookWords(qint64 bookId, qint64 wordsBasicId)
{
    const Json body{{"bookId", bookId}, {"wordsBasicId", wordsBasicId}};
    return textFormOf(m_client, post(m_client, QStringLiteral("/userSelfBook/removeSelfBookWords"), body));
}

core::Future<QString> UserSelfBookApi::removeBatchSelfBookWords(qint64 bookId, const std::vector<qint64> &idList)
{
    // Starts as an array so that an empty idList is sent as []. A default-built Json would be null
    // and, with nothing pushed, stay null.
    Json ids = Json::array();
    // Keeps the caller's order and any duplicates: 5, 7, 5 becomes [5,7,5].
    for (qint64 id : idList)
        ids.push_back(id);
    const Json body{{"bookId", bookId}, {"idList", ids}};
    return textFormOf(m_client, post(m_client, QStringLiteral("/userSelfBook/removeBatchSelfBookWords"), body));
}

core::Future<std::vector<self_book_list_bean::SelfBookItem>> UserSelfBookApi::getUserWordsBookList(qint64 wordId)
{
    // The id is a query value of a GET, so it goes into the path as text instead of into a body.
    const QString path = QStringLiteral("/userSelfBook/getUserWordsBookList?wordId=") + api::encoded(wordId);
    return api::convert(m_client, api::getData(m_client, path, true), &api::list<self_book_list_bean::SelfBookItem>);
}

} // namespace net
