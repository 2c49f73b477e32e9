#pragma once

// The study side of articles and the book categories: collected phrases and sentence patterns
// (SwCollectApi), study records and practice reports (SwStudyApi), dubbings (ShadowingApi) and
// the category tree with its books (LearnApi). Each class is one object per process
// (`instance`), without state. Routines that take the caller's map send it unchanged.

#include "common/http/DioInstance.h"
#include "common/repository/model/BookShelf.h"
#include "common/repository/model/ShadowingDetailBean.h"
#include "common/repository/model/StudyAllKindInfo.h"
#include "common/repository/model/SwBookListByTime.h"
#include "common/repository/model/SwBookReadOtherDetail.h"
#include "common/repository/model/SwStudyBookDetail.h"
#include "common/repository/model/SwStudyRecordBean.h"

#include <vector>

namespace net {

class SwCollectApi {
public:
    static SwCollectApi &instance();

    // `body`: "pageNo", "pageSize".
    core::Future<std::vector<model::sw_book_read_other_detail::PhraseCollectList>> getPhraseCollectList(const Json &body);
    core::Future<std::vector<model::sw_book_read_other_detail::SentenceCollectList>> sentenceCollectList(const Json &body);
    // `body`: "bookId" (the article), "orderNum" (the phrase or pattern in it).
    core::Future<void> phraseCollect(const Json &body);
    core::Future<void> cancelPhraseCollect(const Json &body);
    core::Future<void> sentenceCollect(const Json &body);
    core::Future<void> cancelSentenceCollect(const Json &body);
};

class SwStudyApi {
public:
    static SwStudyApi &instance();

    // `recordStatus`: 0 the figures in all, 1 today's.
    core::Future<model::sw_study_record_bean::StudyRecordBean> getStudyRecordData(qint64 recordStatus);
    // `body`: "pageNo", "pageSize", "recordStatus", "studyStatus".
    core::Future<model::sw_book_list_by_time::SwBookListByTime> getStudyBookListData(const Json &body);
    core::Future<model::sw_book_list_by_time::SwBookTimeList> getStudyReadBookDaysListData(const Json &body);
    // `body`: "bookId".
    core::Future<model::sw_study_book_detail::SwStudyBookDetail> studyBookDetail(const Json &body);
    // `body`: "bookId", "exerciseResultList".
    core::Future<qint64> studyExerciseCompleted(const Json &body);
};

class ShadowingApi {
public:
    // The server's answer when an article has no dubbing yet: an empty dubbing, not a failure.
    static constexpr qint64 kNoShadowingCode = 1;
    static inline const QString kNoShadowingMsg = QStringLiteral("未获取到跟读信息");

    static ShadowingApi &instance();

    // `body`: "readBookId", "score", "sentenceData".
    core::Future<void> saveUserReadShadowing(const Json &body);
    // `body`: "readBookId".
    core::Future<model::shadowing_detail_bean::ShadowingDetailBean> loadUserShadowingReadBook(const Json &body);
};

class LearnApi {
public:
    // The list type under which the book list shows the categories of the reading home's "more".
    static constexpr qint64 kHomeMoreListType = 2;

    static LearnApi &instance();

    core::Future<std::vector<study_all_kind_info::StudyAllKindInfo>> getStudyAllKindInfo();
    // `listType` picks the path only; it is not sent.
    core::Future<std::vector<book_shelf::BookShelf>> getKindBookList(qint64 kindId, qint64 pageNo, qint64 parentKindId,
                                                                     qint64 listType);
};

} // namespace net
