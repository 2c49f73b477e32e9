#include "page/word/word_detail/WordDetailController.h"

#include "core/base/ControllerRegistry.h"
#include "page/word/word_detail/bean/WordDetailUtils.h"

namespace wordstudy {

WordDetailController *WordDetailController::to()
{
    return core::ControllerRegistry::instance().find<WordDetailController>();
}

void WordDetailController::onInit()
{
    // The record is there before the page builds its step views: the page looks this
    // controller up at the start of its load and reads the record itself only later.
    WordDetailUtils::getConfig().then(this, [this](const WordDetailSetting &setting) {
        refreshWordDetailSetting(setting);
    });
}

void WordDetailController::refreshDetailBack(const WordDetailBackState &state)
{
    detailBackState.set(state);
}

void WordDetailController::refreshWordDetailSetting(const WordDetailSetting &setting)
{
    wordDetailSettingState.set(WordDetailSettingState{setting});
}

void WordDetailController::refreshDetailState(const WordDetailBean &bean)
{
    detailState.set(WordDetailState{bean});
}

void WordDetailController::recordNewWordStatus(qint64 wordId, int status)
{
    auto &cache = WordDetailUtils::allWordsDetailMap();
    if (auto cached = cache.find(wordId); cached != cache.end())
        cached->newWordStatus = model::JsonNumber(status);
    std::optional<WordDetailBean> &published = detailState.edit().bean;
    if (published && published->autoId == wordId)
        published->newWordStatus = model::JsonNumber(status);
}

} // namespace wordstudy
