// libFuzzer target: arbitrary bytes as an API server payload for the article screens' and the
// reading home's records.
#include "FuzzSupport.h"

#include "common/repository/model/BannerInfo.h"
#include "common/repository/model/HomeDataInfo.h"
#include "common/repository/model/ShadowingDetailBean.h"
#include "common/repository/model/SwBookListByTime.h"
#include "common/repository/model/SwBookReadDetail.h"
#include "common/repository/model/SwBookReadOtherDetail.h"
#include "common/repository/model/SwBookSenAiDetail.h"
#include "common/repository/model/SwHomeData.h"
#include "common/repository/model/SwSearchBook.h"

using fuzzing::roundTrip;

// The nine record types are tried on one parsed value. roundTrip takes it by const reference and
// catches each record's std::runtime_error, so neither a change nor a rejection carries over to
// the next record and their order does not matter.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto payload = fuzzing::jsonOf(fuzzing::bytesOf(data, size));
    // Only text that could not be parsed stops here. A valid null or an empty object still goes to
    // every record, which has to accept it or fail with its declared error.
    if (payload.is_discarded())
        return 0;
    roundTrip<model::banner_info::BannerInfo>(payload);
    roundTrip<model::home_data_info::HomeDataInfo>(payload);
    roundTrip<model::shadowing_detail_bean::ShadowingDetailBean>(payload);
    roundTrip<model::sw_book_list_by_time::SwBookListByTime>(payload);
    roundTrip<model::sw_book_read_detail::SwBookReadDetail>(payload);
    roundTrip<model::sw_book_read_other_detail::SwBookReadOtherDetail>(payload);
    roundTrip<model::sw_book_sen_ai_detail::SwBookSenAIDetailModel>(payload);
    roundTrip<model::sw_home_data::SwHomeData>(payload);
    roundTrip<model::sw_search_book::SwSearchBook>(payload);
    return 0;
}
