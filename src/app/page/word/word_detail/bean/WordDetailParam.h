#pragma once

// How any page opens word study: a title, where the word list comes from (`DetailType`) and
// the one parameter record of that kind. Build it with the factory of the kind and push the
// page with `WordDetailPage::push(context, param)`.

#include "common/repository/api/WordDetailParams.h"

#include <QMetaType>
#include <QString>

#include <optional>

namespace wordstudy {

// Where the word list and the details come from.
enum class DetailType {
    oneWordDetail,         // the new-word book; details in batches
    bookPageOneWordDetail, // only the given word
    bookCourseWordDetail,  // the words of a textbook course; details one at a time
    selfWordDetail,        // a custom notebook; details in batches
    planDetail,            // the word plan; details in batches
    planReviewDetail,      // one review day of the word plan; details in batches
};

struct WordDetailParam {
    QString title;
    DetailType detailType = DetailType::bookPageOneWordDetail;
    // Exactly the record of `detailType` is set.
    std::optional<net::OneWordDetailParams> oneWordDetailParams;
    std::optional<net::BookPageOneWordParams> bookPageOneWordParams;
    std::optional<net::BookCourseWordDetailParams> bookCourseWordDetailParams;
    std::optional<net::SelfWordDetailParams> selfWordDetailParams;
    std::optional<net::PlanDetailParams> planDetailParams;
    std::optional<net::PlanReviewDetailParams> planReviewDetailParams;

    static WordDetailParam oneWord(const QString &title, qint64 wordsBasicId);
    static WordDetailParam bookPageOneWord(const QString &title, qint64 wordsBasicId, const QString &wordName);
    static WordDetailParam bookCourseWord(const QString &title, const net::BookCourseWordDetailParams &params);
    static WordDetailParam selfWord(const QString &title, const net::SelfWordDetailParams &params);
    static WordDetailParam plan(const QString &title, const net::PlanDetailParams &params);
    static WordDetailParam planReview(const QString &title, const net::PlanReviewDetailParams &params);

    // The `wordsBasicId` of the record of `detailType`; nothing when that record is missing.
    std::optional<qint64> wordsBasicId() const;
    // The single-word kind has no word tabs and no previous/next row.
    bool isSingleWord() const { return detailType == DetailType::bookPageOneWordDetail; }
};

} // namespace wordstudy

Q_DECLARE_METATYPE(wordstudy::WordDetailParam)
