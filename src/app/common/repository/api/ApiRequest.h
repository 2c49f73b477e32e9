#pragma once

// The endpoints of the article section, past exams, textbook choice and textbook words, PDF
// export and the textbook disclaimer. Unlike the other endpoint classes, one ApiRequest is made
// wherever it is needed (each page controller owns one); all of them share the one client.

#include "common/http/DioInstance.h"
#include "common/repository/model/BookCourseWords.h"
#include "common/repository/model/SwBookListByTime.h"
#include "common/repository/model/SwBookReadDetail.h"
#include "common/repository/model/SwBookReadOtherDetail.h"
#include "common/repository/model/SwBookSenAiDetail.h"
#include "common/repository/model/SwHomeData.h"
#include "common/repository/model/SwSearchBook.h"
#include "common/repository/model/TextBookHomeData.h"
#include "common/repository/model/TextbookGradeData.h"
#include "common/repository/model/TextbookKindByGradeData.h"
#include "common/repository/model/TextbookList.h"

#include <vector>

namespace net {

class ApiRequest {
public:
    explicit ApiRequest(DioInstance &client = DioInstance::instance()) : m_client(client) {}

    core::Future<model::sw_home_data::SwHomeData> swHomeData();
    core::Future<model::sw_book_list_by_time::SwBookListByTime> swBookListByTime();
    // `body`: "kindId", "pageNo", "pageSize", sent unchanged.
    core::Future<model::sw_book_list_by_time::SwBookListByTime> swBookListByKind(const Json &body);
    core::Future<model::sw_book_list_by_time::SwBookTimeList> swBookTimeList();
    core::Future<model::sw_book_list_by_time::SwBookTimeList> swBookHistoryTimeList(qint64 pageNo);
    core::Future<model::sw_book_list_by_time::SwBookListByTime> realExamListByKind(const Json &body);
    core::Future<model::sw_search_book::SwSearchBook> swSearchBook(const QString &searchName);
    core::Future<model::sw_book_read_detail::SwBookReadDetail> swBookReadDetail(qint64 bookId);
    core::Future<model::sw_book_read_other_detail::SwBookReadOtherDetail> swBookReadOtherDetail(qint64 bookId);
    core::Future<model::sw_book_read_detail::SwBookReadDetail> realExamReadDetail(qint64 bookId);
    core::Future<model::sw_book_read_other_detail::SwBookReadOtherDetail> realExamReadOtherDetail(qint64 bookId);
    core::Future<model::sw_book_sen_ai_detail::SwBookSenAIDetailModel> swBookSenAlDetail(qint64 senId);
    core::Future<model::sw_book_sen_ai_detail::SwBookSenAIDetailModel> realExamSenAIDetail(qint64 senId);
    // The address of the generated PDF. `body`: the include flags (1 include, 2 leave out) and
    // "swBookId" / "realExamId", sent unchanged.
    core::Future<QString> swBookPdfUrl(const Json &body);
    core::Future<QString> realExamPdfUrl(const Json &body);
    // True once the request succeeded, whatever the data holds.
    core::Future<bool> collectBook(qint64 bookId);
    core::Future<bool> cancelCollectBook(qint64 bookId);
    core::Future<model::text_book_home_data::TextBookHomeData> loadHomeTextBook();
    core::Future<std::vector<model::textbook_grade_data::TextbookGradeItem>> getReadHomeGradeList();
    core::Future<model::textbook_kind_by_grade_data::TextbookKindByGradeData> loadBookKindByGrade(qint64 grade);
    core::Future<model::textbook_list::TextbookListData> loadBookGradeList(qint64 grade, qint64 kindId);
    core::Future<qint64> addChoiceTextbook(qint64 bookId);
    // `startWordsId`: 0 for the first page, then the id of the last word already held.
    core::Future<model::book_course_words::BookCourseWords> getBookCourseWordsListByPage(qint64 bookId, qint64 courseId,
                                                                                        qint64 startWordsId);
    core::Future<QString> getBookDisclaimerData();

private:
    template <typename T>
    core::Future<T> postBean(const QString &path, const Json &body);
    template <typename T>
    core::Future<T> getBean(const QString &path);

    DioInstance &m_client;
};

} // namespace net
