#pragma once

// The parameter objects with which the word-study page is opened; the word endpoints read
// their ids.

#include <QString>
#include <QtGlobal>

namespace net {

// Opened from the new-word book.
struct OneWordDetailParams {
    qint64 wordsBasicId = 0;
};

// Opened for one word of a reading page (chapter word list, article key words, tutor words).
struct BookPageOneWordParams {
    qint64 wordsBasicId = 0;
    QString wordName;
};

// Opened from a notebook.
struct SelfWordDetailParams {
    qint64 bookId = 0;
    qint64 wordsBasicId = 0;
};

// Opened from a word plan.
struct PlanDetailParams {
    qint64 planId = 0;
    qint64 wordsBasicId = 0;
};

// Opened from a plan review.
struct PlanReviewDetailParams {
    qint64 planId = 0;
    qint64 studyDay = 0;
    qint64 wordsBasicId = 0;
};

// Opened from a textbook lesson.
struct BookCourseWordDetailParams {
    qint64 bookId = 0;
    qint64 courseId = 0;
    qint64 wordsBasicId = 0;
    qint64 wordsType = 0;
};

} // namespace net
