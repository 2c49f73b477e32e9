/*
 * Sends the reading, word-detail, word-lookup and word-plan requests and turns their answers into
 * beans, lists or a bare success. Nearly all routines choose a path, a body or query and a login
 * flag, then hand them to one of the local helpers, which pair the request with the matching
 * converter. The helper decides what shape is accepted: a bean, an array of objects, or anything
 * at all. Book and home pages are asked for without login, while the learner's words, plans and
 * notebooks need it.
 */
#include "common/repository/api/ReadApi.h"

#include "common/repository/api/ApiSupport.h"

namespace net {

namespace {

// Used by catalogueWordPageList alone; userNewWordPageList takes its page size from the caller.
constexpr int kPageSize = 16;
// Equal to kPageSize but sent as a different field, "searchLimit", so either can change without
// the other. The search has no page number, so this is all a caller can ask for.
constexpr int kSearchLimit = 16;

using namespace model;

DioInstance &dio() { return DioInstance::instance(); }

// `login` has no default here, so each routine has to state whether its request is signed.
template <typename T>
core::Future<T> postBean(const QString &path, const Json &body, bool login)
{
    return api::convert(dio(), api::postData(dio(), path, body, login), &api::bean<T>);
}

// `query` may be null for a GET without parameters. It is passed on as a pointer to the caller's
// object, not copied here.
template <typename T>
core::Future<T> getBean(const QString &path, bool login, Json *query = nullptr)
{
    return api::convert(dio(), api::getData(dio(), path, login, query), &api::bean<T>);
}

// For endpoints whose data is the array itself. An empty array gives an empty vector; null or an
// object fails the future.
template <typename T>
core::Future<std::vector<T>> getList(const QString &path, bool login, Json *query = nullptr)
{
    return api::convert(dio(), api::getData(dio(), path, login, query), &api::list<T>);
}

template <typename T>
core::Future<std::vector<T>> postList(const QString &path, const Json &body, bool login)
{
    return api::convert(dio(), api::postData(dio(), path, body, login), &api::list<T>);
}

// Any successful answer counts; the data is not read.
core::Future<bool> postDone(const QString &path, const Json &body, bool login)
{
    // The result is true or a failed future, never false. It differs from
    // BookshelfApi::collectBook, where the server's own true or false comes through.
    return api::convert(dio(), api::postData(dio(), path, body, login), [](const Json &) { return true; });
}

// Begins as an array so that no ids give [] and not null; 5 and 7 give [5,7]. Order and duplicates
// are kept.
Json idList(const std::vector<qint64> &ids)
{
    Json list = Json::array();
    for (qint64 id : ids)
        list.push_back(id);
    return list;
}

} // namespace

ReadApi &ReadApi::instance()
{
    static ReadApi api;
    return api;
}

core::Future<home_data_info::HomeDataInfo> ReadApi::getHomeDataInfo()
{
    return getBean<home_data_info::HomeDataInfo>(QStringLiteral("/home-info/getHomeDataInfo"), false);
}

core::Future<std::vector<banner_info::BannerInfo>> ReadApi::getBannerList()
{
    return getList<banner_info::BannerInfo>(QStringLiteral("/home-info/getBannerList"), false);
}

core::Future<std::vector<study_all_kind_info::StudyAllKindInfo>> ReadApi::getHomeMoreKindInfo()
{
    return getList<study_all_kind_info::StudyAllKindInfo>(QStringLiteral("/home-info/getHomeMoreKindInfo"), false);
}

core::Future<std::vector<study_all_kind_info::StudyAllKindInfo>> ReadApi::getAllKindInfo()
{
    return getList<study_all_kind_info::StudyAllKindInfo>(QStringLiteral("/home-info/getAllKindInfo"), false);
}

core::Future<std::vector<book_shelf::BookShelf>> ReadApi::bookSearchList(const QString &searchName)
{
    // The text goes out as UTF-8 and unchanged, an empty search included. It needs no
    // percent-encoding because it is in the body, not in the URL.
    return postList<book_shelf::BookShelf>(QStringLiteral("/home-info/bookSearchList"),
                                           Json{{"searchName", searchName.toStdString()}, {"searchLimit", kSearchLimit}},
                                           false);
}

core::Future<book_detail_data::BookDetailData> ReadApi::getBookDetailData(qint64 bookId)
{
    return postBean<book_detail_data::BookDetailData>(QStringLiteral("/book-info/bookDetailData"),
                                                      Json{{"bookId", bookId}}, false);
}

core::Future<catalogue_detail_data::CatalogueDetailData> ReadApi::getCatalogueDetailData(qint64 bookId,
                                                                                        qint64 catalogueId)
{
    return postBean<catalogue_detail_data::CatalogueDetailData>(QStringLiteral("/book-info/catalogueDetailData"),
                                                                Json{{"bookId", bookId}, {"catalogueId", catalogueId}},
                                                                false);
}

core::Future<std::vector<catalogue_word_kind_and_words::WordBeanList>>
ReadApi::catalogueWordPageList(qint64 bookId, qint64 catalogueId, qint64 pageNo)
{
    // `pageNo` counts pages of kPageSize words. The data is a bare array without a total, so a
    // caller learns about the end of the list only from what a page contains.
    return postList<catalogue_word_kind_and_words::WordBeanList>(
        QStringLiteral("/book-info/catalogueWordPageList"),
        Json{{"pageNo", pageNo}, {"pageSize", kPageSize}, {"bookId", bookId}, {"catalogueId", catalogueId}}, false);
}

core::Future<bool> ReadApi::addBookInfoWrong(qint64 bookId, qint64 catalogueId, const QString &wrongInfo)
{
    // Sent without login, so the body is all that this call itself says about the report.
    return postDone(QStringLiteral("/book-info/addBookInfoWrong"),
                    Json{{"bookId", bookId}, {"catalogueId", catalogueId}, {"wrongInfo", wrongInfo.toStdString()}},
                    false);
}

core::Future<user_new_word::UserNewWord> ReadApi::userNewWordPageList(qint64 pageNo, qint64 pageSize)
{
    // The result is one bean and not a vector, so this uses postBean although it is a paged list
    // like the one above.
    return postBean<user_new_word::UserNewWord>(QStringLiteral("/user-new-word/userNewWordPageList"),
                                                Json{{"pageNo", pageNo}, {"pageSize", pageSize}}, true);
}

core::Future<bool> ReadApi::addNewWord(qint64 wordsBasicId)
{
    // The future's value carries no news beyond success: it says that the request was accepted,
    // not whether the word was new to the list.
    return postDone(QStringLiteral("/user-new-word/addNewWord"), Json{{"wordsBasicId", wordsBasicId}}, true);
}

core::Future<bool> ReadApi::cancelNewWord(qint64 wordsBasicId)
{
    return postDone(QStringLiteral("/user-new-word/cancelNewWord"), Json{{"wordsBasicId", wordsBasicId}}, true);
}

core::Future<textbook_book_unit_info::TextbookBookUnitInfo> ReadApi::getBookUnitInfo(qint64 bookId)
{
    // A local whose address is handed to getData; the pointer is valid only until this routine
    // returns.
    Json query{{"bookId", bookId}};
    // Written out instead of calling getBean because of the extra check: an array or a text in
    // place of the unit info has to fail the future rather than pass for a unit without content.
    return api::convert(dio(), api::getData(dio(), QStringLiteral("/unit/getBookUnitInfo"), true, &query),
                        [](const Json &data) {
                            // The unit info reads leniently, so its root is checked here.
                            if (!data.is_object())
                                model::BeanReader::fail("data", "object", data);
                            return textbook_book_unit_info::TextbookBookUnitInfo::fromJson(data);
                        });
}

core::Future<std::vector<textbook_unit_data::TextbookUnitPageData>> ReadApi::getBookUnitPageAllList(qint64 unitId)
{
    Json query{{"unitId", unitId}};
    // No root check of its own is needed, since api::list rejects anything but an array of
    // objects.
    return getList<textbook_unit_data::TextbookUnitPageData>(QStringLiteral("/unit/getBookUnitPageAllList"), true,
                                                             &query);
}

WordDetailApi &WordDetailApi::instance()
{
    static WordDetailApi api;
    return api;
}

core::Future<word_detail_bean::WordDetailBean> WordDetailApi::bookPageWordDetail(qint64 wordsBasicId)
{
    // Signed, unlike the other "/book-info" requests in ReadApi, so the path prefix does not tell
    // whether login is needed.
    return postBean<word_detail_bean::WordDetailBean>(QStringLiteral("/book-info/wordsDetailInfo"),
                                                      Json{{"wordsBasicId", wordsBasicId}}, true);
}

core::Future<word_detail_list_bean::WordDetailListBean> WordDetailApi::userNewWordDetailList(qint64 wordsBasicId)
{
    return postBean<word_detail_list_bean::WordDetailListBean>(QStringLiteral("/user-new-word/userNewWordDetailList"),
                                                               Json{{"wordsBasicId", wordsBasicId}}, true);
}

// Takes the same id as userNewWordDetailList but yields a different bean. The word sources below
// follow the same pairing of a detail list and a top list, and both calls of a pair need the same
// ids to describe the same word.
core::Future<word_detail_top_bean::WordDetailTopBean> WordDetailApi::userNewWordDetailTopList(qint64 wordsBasicId)
{
    return postBean<word_detail_top_bean::WordDetailTopBean>(
        QStringLiteral("/user-new-word/userNewWordDetailTopWordList"), Json{{"wordsBasicId", wordsBasicId}}, true);
}

core::Future<word_detail_list_bean::WordDetailListBean>
WordDetailApi::getUserSelfBookDetailList(const SelfWordDetailParams &params)
{
    // The notebook id goes along with the word id, so the request names the word within one
    // notebook.
    return postBean<word_detail_list_bean::WordDetailListBean>(
        QStringLiteral("/userSelfBook/getSelfBookWordsDetailList"),
        Json{{"bookId", params.bookId}, {"wordsBasicId", params.wordsBasicId}}, true);
}

core::Future<word_detail_top_bean::WordDetailTopBean>
WordDetailApi::getUserSelfBookTopList(const SelfWordDetailParams &params)
{
    return postBean<word_detail_top_bean::WordDetailTopBean>(
        QStringLiteral("/userSelfBook/getUserSelfBookTopList"),
        Json{{"bookId", params.bookId}, {"wordsBasicId", params.wordsBasicId}}, true);
}

core::Future<word_detail_list_bean::WordDetailListBean>
WordDetailApi::userBookPlanDetailWordList(const PlanDetailParams &params)
{
    return postBean<word_detail_list_bean::WordDetailListBean>(
        QStringLiteral("/userBookPlan/userBookPlanDetailWordList"),
        Json{{"planId", params.planId}, {"wordsBasicId", params.wordsBasicId}}, true);
}

// Takes two plain numbers with the word first and the plan second. Both are qint64, so swapped
// arguments compile without a warning and ask for the wrong word; the detail list above avoids
// this with a params struct.
core::Future<word_detail_top_bean::WordDetailTopBean>
WordDetailApi::userBookPlanDetailTopWordListAndIndex(qint64 wordsBasicId, qint64 planId)
{
    return postBean<word_detail_top_bean::WordDetailTopBean>(
        QStringLiteral("/userBookPlan/userBookPlanDetailTopWordListAndIndex"),
        Json{{"wordsBasicId", wordsBasicId}, {"planId", planId}}, true);
}

namespace {

// Shared by the review detail and its top list, so the two requests always name the same plan, day
// and word fields.
Json reviewBody(const PlanReviewDetailParams &params)
{
    return Json{{"planId", params.planId}, {"studyDay", params.studyDay}, {"wordsBasicId", params.wordsBasicId}};
}

} // namespace

core::Future<word_detail_list_bean::WordDetailListBean>
WordDetailApi::userPlanReviewWordDetail(const PlanReviewDetailParams &params)
{
    return postBean<word_detail_list_bean::WordDetailListBean>(
        QStringLiteral("/userBookPlanReview/userPlanReviewWordDetail"), reviewBody(params), true);
}

core::Future<word_detail_top_bean::WordDetailTopBean>
WordDetailApi::userPlanReviewDetailTopList(const PlanReviewDetailParams &params)
{
    return postBean<word_detail_top_bean::WordDetailTopBean>(
        QStringLiteral("/userBookPlanReview/userPlanReviewDetailTopList"), reviewBody(params), true);
}

core::Future<std::vector<book_course_words_detail::BookCourseWordsDetail>>
WordDetailApi::getBookCourseWordsDetailTopList(const BookCourseWordDetailParams &params)
{
    // This top list comes as an array of beans, so it goes through postList where the other top
    // lists use postBean.
    return postList<book_course_words_detail::BookCourseWordsDetail>(
        QStringLiteral("/textbook/getBookCourseWordsDetailTopList"),
        Json{{"bookId", params.bookId},
             {"courseId", params.courseId},
             {"wordsBasicId", params.wordsBasicId},
             {"wordsType", params.wordsType}},
        true);
}

WordClickSearchApi &WordClickSearchApi::instance()
{
    static WordClickSearchApi api;
    return api;
}

core::Future<click_word_detail::WordClickData> WordClickSearchApi::wordsSearchDetail(const QString &wordsName)
{
    // Overrides the time limits for this request alone; the other requests here pass no options.
    // The limits are set per phase, for connecting, sending and receiving, so the lookup as a
    // whole is not bound to kTimeoutMs.
    Options quick;
    quick.connectTimeoutMs = kTimeoutMs;
    quick.sendTimeoutMs = kTimeoutMs;
    quick.receiveTimeoutMs = kTimeoutMs;
    return api::convert(dio(),
                        api::postData(dio(), QStringLiteral("/word-info/findWordsMeaning"),
                                      Json{{"wordsName", wordsName.toStdString()}}, true, quick),
                        &api::bean<click_word_detail::WordClickData>);
}

WordStatusApi &WordStatusApi::instance()
{
    static WordStatusApi api;
    return api;
}

core::Future<void> WordStatusApi::addBookPlanIdList(qint64 planId, const std::vector<qint64> &wordsBasicIdList)
{
    // An empty id list is not filtered out: the request is still made, with "wordsBasicIdList":
    // []. Callers with nothing to add should not call.
    return api::postData(dio(), QStringLiteral("/userBookPlan/addBookPlanIdList"),
                         Json{{"planId", planId}, {"wordsBasicIdList", idList(wordsBasicIdList)}}, true)
        .toVoid();
}

// The review counterpart of addBookPlanIdList. It also sends the study day, which must be the one
// the words were listed under in the review, since nothing here can check it.
core::Future<void> WordStatusApi::addBookPlanReviewedWords(qint64 planId, const std::vector<qint64> &wordsBasicIdList,
                                                           qint64 studyDay)
{
    return api::postData(dio(), QStringLiteral("/userBookPlanReview/addPlanReviewedWord"),
                         Json{{"planId", planId}, {"wordsBasicIdList", idList(wordsBasicIdList)}, {"studyDay", studyDay}},
                         true)
        .toVoid();
}

} // namespace net
