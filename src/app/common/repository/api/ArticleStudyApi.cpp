/*
 * Turns each collection, study-record, dubbing and category call into one request and one typed
 * future. A path and a JSON body go through post, which logs in by default, and the unwrapped data
 * then passes through a converter from ApiSupport or is dropped with toVoid. A converter that
 * throws fails the returned future, so callers handle a wrong shape like a failed request. Only
 * the dubbing lookup turns one particular failure back into a result.
 */
#include "common/repository/api/ArticleStudyApi.h"

#include "common/http/NetFailure.h"
#include "common/repository/api/ApiSupport.h"

namespace net {

namespace {

// The page size getKindBookList sends, since its callers pass only a page number. Routines that
// take a caller's body send the "pageSize" found in that body instead.
constexpr int kPageSize = 16;

using namespace model;

// Looked up at each use, so nothing here touches the client during static initialisation.
DioInstance &dio() { return DioInstance::instance(); }

// Gives back the raw unwrapped data. getKindBookList is the one caller that turns `login` off.
core::Future<Json> post(const QString &path, const Json &body, bool login = true)
{
    return api::postData(dio(), path, body, login);
}

// T occurs only in the return type, so callers have to name it.
template <typename T>
core::Future<T> postBean(const QString &path, const Json &body)
{
    return api::convert(dio(), post(path, body), &api::bean<T>);
}

// The server's own "no dubbing yet" answer (its code and msg), as opposed to any other failure.
bool isNoShadowing(const core::Failure &failure)
{
    // Details that are no map, or a map without "code", give an invalid QVariant here instead of
    // an error.
    const QVariant code = failure.details.toMap().value(QStringLiteral("code"));
    // All conditions must hold: a server failure with code 1 but another message stays a failure.
    // isValid keeps a missing code apart from a real 0, because toLongLong turns both into 0.
    return failure.code == failure_code::kServer && code.isValid() && code.toLongLong() == ShadowingApi::kNoShadowingCode &&
           failure.message == ShadowingApi::kNoShadowingMsg;
}

} // namespace

SwCollectApi &SwCollectApi::instance()
{
    // Built on the first call, and C++ makes that happen once even when several threads arrive
    // together.
    static SwCollectApi api;
    return api;
}

core::Future<std::vector<sw_book_read_other_detail::PhraseCollectList>> SwCollectApi::getPhraseCollectList(const Json &body)
{
    return api::convert(dio(), post(QStringLiteral("/swCollect/phraseCollectList"), body), [](const Json &data) {
        // The array sits inside an object. A missing "dataList" is read as null and fails, so an
        // empty collection has to arrive as "dataList": [].
        return api::listAt<sw_book_read_other_detail::PhraseCollectList>(data, "dataList");
    });
}

core::Future<std::vector<sw_book_read_other_detail::SentenceCollectList>>
SwCollectApi::sentenceCollectList(const Json &body)
{
    return api::convert(dio(), post(QStringLiteral("/swCollect/sentenceCollectList"), body), [](const Json &data) {
        return api::listAt<sw_book_read_other_detail::SentenceCollectList>(data, "dataList");
    });
}

core::Future<void> SwCollectApi::phraseCollect(const Json &body)
{
    // Success of the request is the whole result, so the shape of the answer is not checked.
    return post(QStringLiteral("/swCollect/phraseCollect"), body).toVoid();
}

core::Future<void> SwCollectApi::cancelPhraseCollect(const Json &body)
{
    return post(QStringLiteral("/swCollect/cancelPhraseCollect"), body).toVoid();
}

core::Future<void> SwCollectApi::sentenceCollect(const Json &body)
{
    return post(QStringLiteral("/swCollect/sentenceCollect"), body).toVoid();
}

core::Future<void> SwCollectApi::cancelSentenceCollect(const Json &body)
{
    return post(QStringLiteral("/swCollect/cancelSentenceCollect"), body).toVoid();
}

SwStudyApi &SwStudyApi::instance()
{
    static SwStudyApi api;
    return api;
}

core::Future<sw_study_record_bean::StudyRecordBean> SwStudyApi::getStudyRecordData(qint64 recordStatus)
{
    return postBean<sw_study_record_bean::StudyRecordBean>(QStringLiteral("/swStudy/studyRecord"),
                                                           Json{{"recordStatus", recordStatus}});
}

core::Future<sw_book_list_by_time::SwBookListByTime> SwStudyApi::getStudyBookListData(const Json &body)
{
    return postBean<sw_book_list_by_time::SwBookListByTime>(QStringLiteral("/swStudy/studyBookList"), body);
}

core::Future<sw_book_list_by_time::SwBookTimeList> SwStudyApi::getStudyReadBookDaysListData(const Json &body)
{
    return postBean<sw_book_list_by_time::SwBookTimeList>(QStringLiteral("/swStudy/studyReadBookDaysList"), body);
}

core::Future<sw_study_book_detail::SwStudyBookDetail> SwStudyApi::studyBookDetail(const Json &body)
{
    return postBean<sw_study_book_detail::SwStudyBookDetail>(QStringLiteral("/swStudy/studyBookDetail"), body);
}

core::Future<qint64> SwStudyApi::studyExerciseCompleted(const Json &body)
{
    // The answer must carry a number; one without data fails here.
    return api::convert(dio(), post(QStringLiteral("/swStudy/studyExerciseCompleted"), body), &api::integer);
}

ShadowingApi &ShadowingApi::instance()
{
    static ShadowingApi api;
    return api;
}

core::Future<void> ShadowingApi::saveUserReadShadowing(const Json &body)
{
    return post(QStringLiteral("/shadowing/saveUserReadShadowing"), body).toVoid();
}

// The recovery is attached after the bean conversion, so it sees failed requests and failed parses
// alike.
core::Future<shadowing_detail_bean::ShadowingDetailBean> ShadowingApi::loadUserShadowingReadBook(const Json &body)
{
    using shadowing_detail_bean::ShadowingDetailBean;
    // The server's toast has already been shown when the recovery runs; the page then shows
    // an article without a dubbing instead of an error.
    return postBean<ShadowingDetailBean>(QStringLiteral("/shadowing/loadUserShadowingReadBook"), body)
        .recover(&dio(), [](const core::Failure &failure) {
            // Passed on unchanged, so the caller still gets the original code, message and
            // details.
            if (!isNoShadowing(failure))
                return core::Future<ShadowingDetailBean>::failed(failure);
            ShadowingDetailBean empty;
            // Makes senList present with a default value rather than absent; the other fields keep
            // their defaults.
            empty.senList.emplace();
            return core::Future<ShadowingDetailBean>::resolved(empty);
        });
}

LearnApi &LearnApi::instance()
{
    static LearnApi api;
    return api;
}

core::Future<std::vector<study_all_kind_info::StudyAllKindInfo>> LearnApi::getStudyAllKindInfo()
{
    // Here the data itself must be the array, without the "dataList" wrapper of the collected
    // lists.
    return api::convert(dio(), api::getData(dio(), QStringLiteral("/home-info/getStudyAllKindInfo"), false),
                        &api::list<study_all_kind_info::StudyAllKindInfo>);
}

core::Future<std::vector<book_shelf::BookShelf>> LearnApi::getKindBookList(qint64 kindId, qint64 pageNo,
                                                                           qint64 parentKindId, qint64 listType)
{
    // Only 2 selects the "more" path; any other value, 0 or 3 for instance, falls through to the
    // ordinary list.
    const QString path = listType == kHomeMoreListType ? QStringLiteral("/home-info/getHomeMoreKindBookList")
                                                       : QStringLiteral("/home-info/getKindBookList");
    const Json body{{"kindId", kindId}, {"pageNo", pageNo}, {"pageSize", kPageSize}, {"parentKindId", parentKindId}};
    return api::convert(dio(), post(path, body, false), &api::list<book_shelf::BookShelf>);
}

} // namespace net
