/*
 * Builds the parameter that opens word study and reads the word id back out of it. Each factory
 * sets the title, the kind and the one record belonging to that kind, and leaves the other records
 * empty. WordDetailUtils later switches on the same kind and expects that record, so the two must
 * be set together.
 */
#include "page/word/word_detail/bean/WordDetailParam.h"

namespace wordstudy {

WordDetailParam WordDetailParam::oneWord(const QString &title, qint64 wordsBasicId)
{
    WordDetailParam param;
    param.title = title;
    param.detailType = DetailType::oneWordDetail;
    param.oneWordDetailParams = net::OneWordDetailParams{wordsBasicId};
    return param;
}

// The name travels with the id because the single-word kind gets its word list from this record,
// without a request that could supply the name.
WordDetailParam WordDetailParam::bookPageOneWord(const QString &title, qint64 wordsBasicId, const QString &wordName)
{
    WordDetailParam param;
    param.title = title;
    param.detailType = DetailType::bookPageOneWordDetail;
    param.bookPageOneWordParams = net::BookPageOneWordParams{wordsBasicId, wordName};
    return param;
}

WordDetailParam WordDetailParam::bookCourseWord(const QString &title, const net::BookCourseWordDetailParams &params)
{
    WordDetailParam param;
    param.title = title;
    param.detailType = DetailType::bookCourseWordDetail;
    param.bookCourseWordDetailParams = params;
    return param;
}

WordDetailParam WordDetailParam::selfWord(const QString &title, const net::SelfWordDetailParams &params)
{
    WordDetailParam param;
    param.title = title;
    param.detailType = DetailType::selfWordDetail;
    param.selfWordDetailParams = params;
    return param;
}

WordDetailParam WordDetailParam::plan(const QString &title, const net::PlanDetailParams &params)
{
    WordDetailParam param;
    param.title = title;
    param.detailType = DetailType::planDetail;
    param.planDetailParams = params;
    return param;
}

WordDetailParam WordDetailParam::planReview(const QString &title, const net::PlanReviewDetailParams &params)
{
    WordDetailParam param;
    param.title = title;
    param.detailType = DetailType::planReviewDetail;
    param.planReviewDetailParams = params;
    return param;
}

// Reads only the record that matches the kind, so a different record that happens to be set is
// ignored. For the notebook, plan and plan review kinds the answer can change:
// WordDetailUtils::getWordDetailBean writes the requested id into the record of the param it is
// given.
std::optional<qint64> WordDetailParam::wordsBasicId() const
{
    switch (detailType) {
    case DetailType::oneWordDetail:
        if (oneWordDetailParams)
            return oneWordDetailParams->wordsBasicId;
        break;
    case DetailType::bookPageOneWordDetail:
        if (bookPageOneWordParams)
            return bookPageOneWordParams->wordsBasicId;
        break;
    case DetailType::bookCourseWordDetail:
        if (bookCourseWordDetailParams)
            return bookCourseWordDetailParams->wordsBasicId;
        break;
    case DetailType::selfWordDetail:
        if (selfWordDetailParams)
            return selfWordDetailParams->wordsBasicId;
        break;
    case DetailType::planDetail:
        if (planDetailParams)
            return planDetailParams->wordsBasicId;
        break;
    case DetailType::planReviewDetail:
        if (planReviewDetailParams)
            return planReviewDetailParams->wordsBasicId;
        break;
    }
    // Reached through the breaks above when the matching record is empty. A new DetailType needs
    // its own case, or it ends here too.
    return std::nullopt;
}

} // namespace wordstudy
