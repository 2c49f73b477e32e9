/*
 * Sends the requests for articles, past exams, textbooks and PDF export through the client given
 * at construction, and converts each answer to a typed result. Endpoints that answer with one
 * object go through postBean or getBean; those that answer with a list, a number, a single text or
 * a bare success call api::convert with a converter of their own. Article and exam endpoints come
 * in pairs that share result types and differ in path. Every request here is sent with the login
 * flag set.
 */
#include "common/repository/api/ApiRequest.h"

#include "common/repository/api/ApiSupport.h"

namespace net {

namespace {

constexpr int kSearchLimit = 16;
constexpr int kHistoryPageSize = 10;
constexpr int kCourseWordsPageSize = 16;
constexpr int kArticleBookType = 2;
constexpr int kAllWordsType = 0;

using namespace model;

} // namespace

// Posts a body and reads the answer as one T. T appears only in the return type, so callers must
// name it. The template is defined in this source file and not in the header, so it can be
// instantiated only by methods that also live here.
template <typename T>
core::Future<T> ApiRequest::postBean(const QString &path, const Json &body)
{
    return api::convert(m_client, api::postData(m_client, path, body, true), &api::bean<T>);
}

// The counterpart of postBean for requests without a body. It has no parameter for query values,
// so a caller must already have put them into the path, as loadBookKindByGrade does.
template <typename T>
core::Future<T> ApiRequest::getBean(const QString &path)
{
    return api::convert(m_client, api::getData(m_client, path, true), &api::bean<T>);
}

core::Future<sw_home_data::SwHomeData> ApiRequest::swHomeData()
{
    return getBean<sw_home_data::SwHomeData>(QStringLiteral("/swHome/swHomeData"));
}

core::Future<sw_book_list_by_time::SwBookListByTime> ApiRequest::swBookListByTime()
{
    return postBean<sw_book_list_by_time::SwBookListByTime>(QStringLiteral("/swHome/swBookListByTime"),
                                                            Json{{"timeStart", ""}});
}

// Paging is left to the caller: none of this file's page sizes is added to the body, so "pageSize"
// has to be in it already. The same holds for realExamListByKind.
core::Future<sw_book_list_by_time::SwBookListByTime> ApiRequest::swBookListByKind(const Json &body)
{
    return postBean<sw_book_list_by_time::SwBookListByTime>(QStringLiteral("/swHome/swBookListByKind"), body);
}

core::Future<sw_book_list_by_time::SwBookTimeList> ApiRequest::swBookTimeList()
{
    return getBean<sw_book_list_by_time::SwBookTimeList>(QStringLiteral("/swHome/swBookTimeList"));
}

// The caller chooses only the page number; the size is fixed at 10. Code that compares the length
// of a page with the page size has to use the same number.
core::Future<sw_book_list_by_time::SwBookTimeList> ApiRequest::swBookHistoryTimeList(qint64 pageNo)
{
    return postBean<sw_book_list_by_time::SwBookTimeList>(QStringLiteral("/swHome/swBookHistoryTimeList"),
                                                          Json{{"pageNo", pageNo}, {"pageSize", kHistoryPageSize}});
}

core::Future<sw_book_list_by_time::SwBookListByTime> ApiRequest::realExamListByKind(const Json &body)
{
    return postBean<sw_book_list_by_time::SwBookListByTime>(QStringLiteral("/real-exam-info/realExamListByKind"), body);
}

// Asks for at most 16 matches and offers no way to ask for more. The name travels inside the JSON
// body, so it needs no percent-encoding, unlike a value placed in a path.
core::Future<sw_search_book::SwSearchBook> ApiRequest::swSearchBook(const QString &searchName)
{
    return postBean<sw_search_book::SwSearchBook>(
        QStringLiteral("/swBook/swSearchBook"),
        Json{{"searchLimit", kSearchLimit}, {"searchName", searchName.toStdString()}});
}

core::Future<sw_book_read_detail::SwBookReadDetail> ApiRequest::swBookReadDetail(qint64 bookId)
{
    return postBean<sw_book_read_detail::SwBookReadDetail>(QStringLiteral("/swBook/swBookReadDetail"),
                                                           Json{{"bookId", bookId}});
}

core::Future<sw_book_read_other_detail::SwBookReadOtherDetail> ApiRequest::swBookReadOtherDetail(qint64 bookId)
{
    return postBean<sw_book_read_other_detail::SwBookReadOtherDetail>(QStringLiteral("/swBook/swBookReadOtherDetail"),
                                                                      Json{{"bookId", bookId}});
}

// Yields the same type as swBookReadDetail, so one reader can handle both. The exam's id is sent
// under the key "bookId" as well; only the path tells the server which kind is meant.
core::Future<sw_book_read_detail::SwBookReadDetail> ApiRequest::realExamReadDetail(qint64 bookId)
{
    return postBean<sw_book_read_detail::SwBookReadDetail>(QStringLiteral("/real-exam-info/realExamReadDetail"),
                                                           Json{{"bookId", bookId}});
}

core::Future<sw_book_read_other_detail::SwBookReadOtherDetail> ApiRequest::realExamReadOtherDetail(qint64 bookId)
{
    return postBean<sw_book_read_other_detail::SwBookReadOtherDetail>(
        QStringLiteral("/real-exam-info/realExamReadOtherDetail"), Json{{"bookId", bookId}});
}

core::Future<sw_book_sen_ai_detail::SwBookSenAIDetailModel> ApiRequest::swBookSenAlDetail(qint64 senId)
{
    return postBean<sw_book_sen_ai_detail::SwBookSenAIDetailModel>(QStringLiteral("/swBook/swBookSenAIDetail"),
                                                                   Json{{"senId", senId}});
}

// Takes a sentence id from the exam side and yields the same type as swBookSenAlDetail. The id
// alone does not show its origin, so the caller must pick the method that matches where the
// sentence came from.
core::Future<sw_book_sen_ai_detail::SwBookSenAIDetailModel> ApiRequest::realExamSenAIDetail(qint64 senId)
{
    return postBean<sw_book_sen_ai_detail::SwBookSenAIDetailModel>(QStringLiteral("/real-exam-info/realExamSenAIDetail"),
                                                                   Json{{"senId", senId}});
}

// Only the "pdfUrl" text is taken from the answer. If it is missing or not a string, textAt
// reports a failure instead of giving an empty address.
core::Future<QString> ApiRequest::swBookPdfUrl(const Json &body)
{
    return api::convert(m_client, api::postData(m_client, QStringLiteral("/exportPdf/swBookPdfUrl"), body, true),
                        [](const Json &data) { return api::textAt(data, "pdfUrl"); });
}

core::Future<QString> ApiRequest::realExamPdfUrl(const Json &body)
{
    return api::convert(m_client, api::postData(m_client, QStringLiteral("/exportPdf/realExamPdfUrl"), body, true),
                        [](const Json &data) { return api::textAt(data, "pdfUrl"); });
}

// The id is sent together with the fixed book type 2, and cancelCollectBook sends the same pair.
// Change the type in both or a book could be collected under one type and cancelled under another.
core::Future<bool> ApiRequest::collectBook(qint64 bookId)
{
    return api::convert(m_client,
                        api::postData(m_client, QStringLiteral("/user-collect-info/collectBook"),
                                      Json{{"bookId", bookId}, {"bookType", kArticleBookType}}, true),
                        [](const Json &) { return true; });
}

core::Future<bool> ApiRequest::cancelCollectBook(qint64 bookId)
{
    return api::convert(m_client,
                        api::postData(m_client, QStringLiteral("/user-collect-info/cancelCollectBook"),
                                      Json{{"bookId", bookId}, {"bookType", kArticleBookType}}, true),
                        [](const Json &) { return true; });
}

core::Future<text_book_home_data::TextBookHomeData> ApiRequest::loadHomeTextBook()
{
    return getBean<text_book_home_data::TextBookHomeData>(QStringLiteral("/textbook/loadHomeTextBook"));
}

// The answer is a list and not one object, so getBean does not fit and the list converter is
// passed directly.
core::Future<std::vector<textbook_grade_data::TextbookGradeItem>> ApiRequest::getReadHomeGradeList()
{
    return api::convert(m_client, api::getData(m_client, QStringLiteral("/textbook/getReadHomeGradeList"), true),
                        &api::list<textbook_grade_data::TextbookGradeItem>);
}

core::Future<textbook_kind_by_grade_data::TextbookKindByGradeData> ApiRequest::loadBookKindByGrade(qint64 grade)
{
    // The grade goes into the query string: 3 gives "/textbook/loadBookKindByGrade?grade=3".
    return getBean<textbook_kind_by_grade_data::TextbookKindByGradeData>(
        QStringLiteral("/textbook/loadBookKindByGrade?grade=") + api::encoded(grade));
}

core::Future<textbook_list::TextbookListData> ApiRequest::loadBookGradeList(qint64 grade, qint64 kindId)
{
    return postBean<textbook_list::TextbookListData>(QStringLiteral("/textbook/loadBookGradeList"),
                                                     Json{{"grade", grade}, {"kindId", kindId}});
}

// The answer must be a JSON integer; api::integer refuses 5.0 and the text "5" alike.
core::Future<qint64> ApiRequest::addChoiceTextbook(qint64 bookId)
{
    return api::convert(m_client,
                        api::postData(m_client, QStringLiteral("/textbook/addChoice"), Json{{"bookId", bookId}}, true),
                        &api::integer);
}

// Pages follow a word id, not a page number. If the 16 words of the first page end with id 512,
// the next call passes 512. The next page can therefore be requested only after the previous one
// has arrived.
core::Future<book_course_words::BookCourseWords> ApiRequest::getBookCourseWordsListByPage(qint64 bookId,
                                                                                         qint64 courseId,
                                                                                         qint64 startWordsId)
{
    return postBean<book_course_words::BookCourseWords>(QStringLiteral("/textbook/getBookCourseWordsListByPage"),
                                                        Json{{"bookId", bookId},
                                                             {"courseId", courseId},
                                                             {"pageSize", kCourseWordsPageSize},
                                                             {"startWordsId", startWordsId},
                                                             {"wordsType", kAllWordsType}});
}

// Gives the "richText" field as it came, with any markup still in it.
core::Future<QString> ApiRequest::getBookDisclaimerData()
{
    return api::convert(m_client, api::getData(m_client, QStringLiteral("/unit/getBookDisclaimerData"), true),
                        [](const Json &data) { return api::textAt(data, "richText"); });
}

} // namespace net
