/*
 * Converts the study settings and their step entries to and from JSON, and supplies the default
 * record. The key strings must be the same in both directions, because a saved record is read back
 * through them; renaming one would lose the stored value.
 */
#include "page/word/word_detail/bean/WordDetailSetting.h"

#include "page/word/word_detail/bean/WordDetailUtils.h"

namespace wordstudy {

using model::BeanReader;
using model::BeanWriter;
using model::Json;

LearnOrderSetting LearnOrderSetting::fromJson(const Json &json)
{
    BeanReader in(json);
    LearnOrderSetting bean;
    in.read("type", bean.type);
    in.read("title", bean.title);
    in.read("isSwitch", bean.isSwitch);
    return bean;
}

Json LearnOrderSetting::toJson() const
{
    BeanWriter out;
    out.write("type", type);
    out.write("title", title);
    out.write("isSwitch", isSwitch);
    return out.take();
}

// Does not check that the steps make sense: WordDetailUtils::configFromText filters them
// afterwards, and catches the BeanError that reading may raise.
WordDetailSetting WordDetailSetting::fromJson(const Json &json)
{
    BeanReader in(json);
    WordDetailSetting bean;
    in.read("showCard", bean.showCard);
    in.read("autoRead", bean.autoRead);
    in.read("autoNext", bean.autoNext);
    in.read("learnOrderSetting", bean.learnOrderSetting);
    return bean;
}

Json WordDetailSetting::toJson() const
{
    BeanWriter out;
    out.write("showCard", showCard);
    out.write("autoRead", autoRead);
    out.write("autoNext", autoNext);
    out.write("learnOrderSetting", learnOrderSetting);
    return out.take();
}

// Sets every field, so saving this record writes explicit values.
WordDetailSetting WordDetailSetting::defaults()
{
    WordDetailSetting setting;
    setting.showCard = true;
    setting.autoRead = true;
    setting.autoNext = true;
    setting.learnOrderSetting = WordDetailUtils::defaultOrderSettingList();
    return setting;
}

} // namespace wordstudy
