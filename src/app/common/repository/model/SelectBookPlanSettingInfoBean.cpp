#include "common/repository/model/SelectBookPlanSettingInfoBean.h"

namespace net::select_book_plan_setting_info_bean {

using model::BeanReader;
using model::BeanWriter;

namespace {

// Each option is an array of whole numbers [words per day, days]; absent or null gives no
// options, anything but arrays of whole numbers fails the parse.
void readSetUpList(BeanReader &in, std::vector<std::vector<std::int64_t>> &field)
{
    static constexpr std::string_view kKey = "setUpList";
    field.clear();
    const Json *value = in.find(kKey);
    if (!value || value->is_null())
        return;
    if (!value->is_array())
        BeanReader::fail(kKey, "array", *value);
    for (const Json &option : *value) {
        if (!option.is_array())
            BeanReader::fail(kKey, "array of arrays", option);
        std::vector<std::int64_t> numbers;
        for (const Json &number : option) {
            if (!number.is_number_integer())
                BeanReader::fail(kKey, "array of integer arrays", number);
            numbers.push_back(number.get<std::int64_t>());
        }
        field.push_back(std::move(numbers));
    }
}

} // namespace

BookPlanSettingInfo BookPlanSettingInfo::fromJson(const Json &json)
{
    BeanReader in(json);
    BookPlanSettingInfo bean;
    readSetUpList(in, bean.setUpList);
    in.read("defaultNumIndex", bean.defaultNumIndex);
    return bean;
}

Json BookPlanSettingInfo::toJson() const
{
    BeanWriter out;
    out.writeValue("setUpList", setUpList);
    out.write("defaultNumIndex", defaultNumIndex);
    return out.take();
}

} // namespace net::select_book_plan_setting_info_bean
