/*
 * Builds the outer application's page table on first use and hands out one shared, read-only list.
 * The entries come from the route classes included above: the getPage template takes the class as
 * its argument, while the book info class supplies its entry through a static getPage of its own.
 * The list keeps the order written here and nothing in this code changes it later, so a new page
 * needs its route header included and an entry placed where it should register.
 */
#include "router/GetPagesConfig.h"

#include "page/article/article_index/ArticleIndexRoute.h"
#include "page/article/article_read_tab/ArticleReadTabRoute.h"
#include "page/article/classify/ClassifyRoute.h"
#include "page/article/daily_update/DailyUpdateRoute.h"
#include "page/article/past_exam_classify/PastExamClassifyRoute.h"
#include "page/article/study_record/StudyRecordRoute.h"
#include "page/article/study_record/dubbing_detail/DubbingDetailRoute.h"
#include "page/article/study_record/error_record/ErrorRecordRoute.h"
#include "page/read/book/info/BookInfoRoute.h"
#include "page/read/textbook_reading/TextbookReadingPageRoute.h"
#include "page/read/textbook_unit_list/TextbookUnitListPageRoute.h"
#include "page/spoken_ai/chat_details/ChatDetailsRoute.h"
#include "page/spoken_ai/spoken_ai_index/SpokenAiIndexRoute.h"
#include "page/word/word_study_plan/WordsListPlanRoute.h"
#include "page/word/word_study_plan/book_list/BookListRoute.h"
#include "page/word/word_study_review/WordsListReviewRoute.h"
#include "page/word/words_add/WordsAddRoute.h"
#include "page/word/words_batch_remove/WordsBatchRemoveRoute.h"
#include "page/word/words_list_custom_notebook/WordsListCustomNotebookRoute.h"
#include "page/word/words_note_list/WordsNoteListRoute.h"

namespace core {

const QList<GetPage> &GetPagesConfig::appPages()
{
    // Built during the first call, and C++ guarantees that concurrent first callers wait for one
    // build. Later calls skip the getPage calls entirely, so whatever an entry captures while
    // being built stays fixed for the run.
    static const QList<GetPage> pages = {
        getPage<spoken::ChatDetailsRoute>(),
        getPage<spoken::SpokenAiIndexRoute>(),
        getPage<browse::ArticleIndexRoute>(),
        getPage<browse::DailyUpdateRoute>(),
        getPage<article::ArticleReadTabRoute>(),
        getPage<browse::ClassifyRoute>(),
        getPage<browse::PastExamClassifyRoute>(),
        reader::BookInfoRoute::getPage(),
        getPage<textbook::TextbookUnitListPageRoute>(),
        getPage<textbook::TextbookReadingPageRoute>(),
        getPage<notebook::WordsNoteListRoute>(),
        getPage<notebook::WordsListCustomNotebookRoute>(),
        getPage<notebook::WordsAddRoute>(),
        getPage<browse::StudyRecordRoute>(),
        getPage<browse::ErrorRecordRoute>(),
        getPage<notebook::WordsBatchRemoveRoute>(),
        getPage<notebook::BookListRoute>(),
        getPage<notebook::WordsListPlanRoute>(),
        getPage<notebook::WordsListReviewRoute>(),
        getPage<browse::DubbingDetailRoute>(),
    };
    // Handing out a reference avoids copying; it stays valid until static objects are destroyed at
    // exit.
    return pages;
}

} // namespace core
