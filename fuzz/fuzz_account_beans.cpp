// libFuzzer target: arbitrary bytes as an API server payload for the account, notebook,
// book-list, course and word-plan records.
#include "FuzzSupport.h"

#include "common/repository/model/AddSelfbookWordsResultBean.h"
#include "common/repository/model/AppVersion.h"
#include "common/repository/model/BookShelf.h"
#include "common/repository/model/ClassListData.h"
#include "common/repository/model/HomeTodayPlanBookInfoBean.h"
#include "common/repository/model/JudgeUserJumpWx.h"
#include "common/repository/model/LoginPlanBookInfoBean.h"
#include "common/repository/model/PageFeedback.h"
#include "common/repository/model/PlanWordListBean.h"
#include "common/repository/model/SelectBookPlanSettingInfoBean.h"
#include "common/repository/model/SelfBookListBean.h"
#include "common/repository/model/SelfbookWordListBean.h"
#include "common/repository/model/SpecialBookListBean.h"
#include "common/repository/model/SpecialBookTypeListBean.h"
#include "common/repository/model/StudyAllKindInfo.h"
#include "common/repository/model/UserDetail.h"
#include "common/repository/model/UserMenu.h"
#include "common/repository/model/UserVideoCourse.h"
#include "common/repository/model/VideoCourse.h"
#include "common/repository/model/VideoCourseDetail.h"

using fuzzing::roundTrip;

// One input is parsed once, and the same constant value is offered to one record type after
// another. A record that rejects it ends only its own attempt, because roundTrip catches the
// std::runtime_error inside, so the records after it still run. An exception of another kind
// leaves this function and ends the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto payload = fuzzing::jsonOf(fuzzing::bytesOf(data, size));
    // Text that breaks off, such as {"code":, arrives here as a discarded value and not as an
    // exception. Valid JSON of any kind goes on, so a bare 5 or an empty array reaches every
    // fromJson just as an object does.
    if (payload.is_discarded())
        return 0;
    roundTrip<net::user_detail::UserDetail>(payload);
    roundTrip<net::user_menu::UserMenu>(payload);
    roundTrip<net::judge_user_jump_wx::JudgeUserJumpWx>(payload);
    roundTrip<net::app_version::AppVersion>(payload);
    roundTrip<net::page_feedback::PageFeedback>(payload);
    roundTrip<net::class_list_data::ClassListData>(payload);
    roundTrip<net::self_book_list_bean::SelfBookListBean>(payload);
    roundTrip<net::selfbook_word_list_bean::SelfBookWordListBean>(payload);
    roundTrip<net::add_selfbook_words_result_bean::AddSelfBookWordsResultBean>(payload);
    roundTrip<net::book_shelf::BookShelf>(payload);
    roundTrip<net::special_book_list_bean::SpecialBookListBean>(payload);
    roundTrip<net::special_book_type_list_bean::SpecialBookTypeListBean>(payload);
    roundTrip<net::study_all_kind_info::StudyAllKindInfo>(payload);
    roundTrip<net::video_course::VideoCourse>(payload);
    roundTrip<net::video_course_detail::VideoCourseDetail>(payload);
    roundTrip<net::user_video_course::UserVideoCourse>(payload);
    // Both types come from the same namespace, yet each is tried as the root of the payload, so
    // PlanReviewDataInfo is read even when PlanWordListBean rejects the value.
    roundTrip<net::plan_word_list_bean::PlanWordListBean>(payload);
    roundTrip<net::plan_word_list_bean::PlanReviewDataInfo>(payload);
    roundTrip<net::select_book_plan_setting_info_bean::BookPlanSettingInfo>(payload);
    roundTrip<net::home_today_plan_book_info_bean::HomeTodayPlanBookInfoBean>(payload);
    roundTrip<net::login_plan_book_info_bean::LoginPlanBookInfoBean>(payload);
    // Zero tells libFuzzer that the input was handled, which leaves it free to keep the input for
    // its corpus if it reached new code.
    return 0;
}
