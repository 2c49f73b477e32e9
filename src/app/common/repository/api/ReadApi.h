/*
 * Declares the asynchronous calls that load reading and word-study data and report changes such as
 * added new words. Apart from the instance accessors, the calls return a core::Future, so a caller
 * chains on the result instead of reading it at once. The study page is mostly served by pairs of
 * calls for the same source: one yields a WordDetailListBean, its partner a WordDetailTopBean. Ids
 * travel as bare qint64 values or in the parameter objects of WordDetailParams.h.
 */
#pragma once

// Reading content and word data: the reading home, book search, book details and catalogues,
// content-error reports, the default new-word book and textbook units (ReadApi); the word
// lists and details of word study (WordDetailApi); a tapped word's meaning
// (WordClickSearchApi); the plan words opened during word study (WordStatusApi). Each class is
// one object per process (`instance`), without state.

#include "common/http/DioInstance.h"
#include "common/repository/api/WordDetailParams.h"
#include "common/repository/model/BannerInfo.h"
#include "common/repository/model/BookCourseWordsDetail.h"
#include "common/repository/model/BookDetailData.h"
#include "common/repository/model/BookShelf.h"
#include "common/repository/model/CatalogueDetailData.h"
#include "common/repository/model/CatalogueWordKindAndWords.h"
#include "common/repository/model/ClickWordDetail.h"
#include "common/repository/model/HomeDataInfo.h"
#include "common/repository/model/StudyAllKindInfo.h"
#include "common/repository/model/TextbookBookUnitInfo.h"
#include "common/repository/model/TextbookUnitData.h"
#include "common/repository/model/UserNewWord.h"
#include "common/repository/model/WordDetailBean.h"
#include "common/repository/model/WordDetailListBean.h"
#include "common/repository/model/WordDetailTopBean.h"

#include <vector>

namespace net {

class ReadApi {
public:
    static ReadApi &instance();

    core::Future<model::home_data_info::HomeDataInfo> getHomeDataInfo();
    core::Future<std::vector<model::banner_info::BannerInfo>> getBannerList();
    core::Future<std::vector<study_all_kind_info::StudyAllKindInfo>> getHomeMoreKindInfo();
    core::Future<std::vector<study_all_kind_info::StudyAllKindInfo>> getAllKindInfo();
    core::Future<std::vector<book_shelf::BookShelf>> bookSearchList(const QString &searchName);
    core::Future<model::book_detail_data::BookDetailData> getBookDetailData(qint64 bookId);
    // Both ids are qint64, so the compiler does not notice swapped arguments; the book comes first
    // here and in the calls below that take a catalogue.
    core::Future<model::catalogue_detail_data::CatalogueDetailData> getCatalogueDetailData(qint64 bookId,
                                                                                          qint64 catalogueId);
    // Takes a page number but no page size, unlike userNewWordPageList, so the caller has no say
    // in how many entries a page holds.
    core::Future<std::vector<model::catalogue_word_kind_and_words::WordBeanList>>
    catalogueWordPageList(qint64 bookId, qint64 catalogueId, qint64 pageNo);
    core::Future<bool> addBookInfoWrong(qint64 bookId, qint64 catalogueId, const QString &wrongInfo);
    // Without a second argument a page is asked for with 16 words. Keep pageSize unchanged while
    // walking through the pages, because another size moves the page boundaries and words would be
    // repeated or skipped.
    core::Future<model::user_new_word::UserNewWord> userNewWordPageList(qint64 pageNo, qint64 pageSize = 16);
    core::Future<bool> addNewWord(qint64 wordsBasicId);
    core::Future<bool> cancelNewWord(qint64 wordsBasicId);
    core::Future<model::textbook_book_unit_info::TextbookBookUnitInfo> getBookUnitInfo(qint64 bookId);
    // Keyed by the unit alone, not by the book that getBookUnitInfo takes.
    core::Future<std::vector<model::textbook_unit_data::TextbookUnitPageData>> getBookUnitPageAllList(qint64 unitId);
};

class WordDetailApi {
public:
    static WordDetailApi &instance();

    core::Future<model::word_detail_bean::WordDetailBean> bookPageWordDetail(qint64 wordsBasicId);
    core::Future<model::word_detail_list_bean::WordDetailListBean> userNewWordDetailList(qint64 wordsBasicId);
    core::Future<model::word_detail_top_bean::WordDetailTopBean> userNewWordDetailTopList(qint64 wordsBasicId);
    // Takes the same SelfWordDetailParams as getUserSelfBookTopList, so one object filled when the
    // page opens serves both calls.
    core::Future<model::word_detail_list_bean::WordDetailListBean> getUserSelfBookDetailList(const SelfWordDetailParams &params);
    core::Future<model::word_detail_top_bean::WordDetailTopBean> getUserSelfBookTopList(const SelfWordDetailParams &params);
    core::Future<model::word_detail_list_bean::WordDetailListBean> userBookPlanDetailWordList(const PlanDetailParams &params);
    // The word id comes first and the plan id second, the reverse of the field order in
    // PlanDetailParams, which the list call takes. Both are qint64, so a swap compiles silently.
    core::Future<model::word_detail_top_bean::WordDetailTopBean> userBookPlanDetailTopWordListAndIndex(qint64 wordsBasicId,
                                                                                                     qint64 planId);
    core::Future<model::word_detail_list_bean::WordDetailListBean> userPlanReviewWordDetail(const PlanReviewDetailParams &params);
    core::Future<model::word_detail_top_bean::WordDetailTopBean> userPlanReviewDetailTopList(const PlanReviewDetailParams &params);
    // The textbook lesson has no list partner here and yields a vector with one bean type instead
    // of a WordDetailTopBean.
    core::Future<std::vector<model::book_course_words_detail::BookCourseWordsDetail>>
    getBookCourseWordsDetailTopList(const BookCourseWordDetailParams &params);
};

class WordClickSearchApi {
public:
    // A tapped word's look-up gives up sooner than other requests: 5 s to connect, send and receive.
    static constexpr int kTimeoutMs = 5000;

    static WordClickSearchApi &instance();

    core::Future<model::click_word_detail::WordClickData> wordsSearchDetail(const QString &wordsName);
};

class WordStatusApi {
public:
    static WordStatusApi &instance();

    // Future<void> carries no value: the caller learns only that the call completed or failed.
    core::Future<void> addBookPlanIdList(qint64 planId, const std::vector<qint64> &wordsBasicIdList);
    // Needs the study day besides the plan, the same pair that PlanReviewDetailParams carries.
    core::Future<void> addBookPlanReviewedWords(qint64 planId, const std::vector<qint64> &wordsBasicIdList,
                                                qint64 studyDay);
};

} // namespace net
