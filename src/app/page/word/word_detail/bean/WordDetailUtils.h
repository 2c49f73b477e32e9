#pragma once

// The data of word study: the word list of each kind, the details of the words with a cache
// for the open page, the study settings record, the default steps and the report of the plan
// words opened during a visit.

#include "common/repository/model/WordDetailBean.h"
#include "common/repository/model/WordDetailTopBean.h"
#include "core/async/Future.h"
#include "page/word/word_detail/bean/StepBean.h"
#include "page/word/word_detail/bean/WordDetailParam.h"
#include "page/word/word_detail/bean/WordDetailSetting.h"

#include <QHash>

#include <functional>
#include <optional>
#include <vector>

namespace wordstudy {

using model::word_detail_bean::WordDetailBean;
using model::word_detail_top_bean::WordDetailTopBean;

// What the page hands over when it closes: its parameter and the ids of the words opened
// during the visit, in order of first opening.
struct WordDetailDisposeParam {
    WordDetailParam param;
    std::vector<qint64> wordIds;
};

class WordDetailUtils {
public:
    // The details of the open page by word id. One word-study page is open at a time; it
    // empties the cache when it closes.
    static QHash<qint64, WordDetailBean> &allWordsDetailMap();

    // The word's detail, from the cache or by the request of the param's kind (the batch kinds
    // cache every word of the batch, and write the id into their record). Nothing when the
    // answer lacks the word; a failed request, or a batch entry without `autoId`, fails.
    static core::Future<std::optional<WordDetailBean>> getWordDetailBean(qint64 wordsBasicId, WordDetailParam &param);
    // The cached detail, else the single-word request, cached under the requested id.
    static core::Future<std::optional<WordDetailBean>> getOneWordDetailBean(qint64 wordsBasicId);
    // The word list of the param's kind. The course kind gives the position −1 when the opening
    // word is not in the course.
    static core::Future<std::optional<WordDetailTopBean>> getWordDetailTopBean(const WordDetailParam &param);
    // Reports the opened words of the two plan kinds; starts the request and returns.
    static void handleDetailDispose(const WordDetailDisposeParam &dispose);

    // The stored record. A first read stores the default record and returns it. A stored text
    // that is not a usable record (not JSON, a value of the wrong kind, no step list, no step
    // that can be studied) reads as the default record; entries of an unknown step, without a
    // switch, or repeating a step already listed are left out.
    static core::Future<WordDetailSetting> getConfig();
    static core::Future<void> saveConfig(const WordDetailSetting &setting);
    // The record a stored text stands for (the reading rules of getConfig).
    static WordDetailSetting configFromText(const QString &text);

    // The five steps in default order, all on: 学 0, 读 1, 练 2, 拼 3, 写 4 (a new list each call).
    static std::vector<LearnOrderSetting> defaultOrderSettingList();
    // The five step templates in default order; a tap calls `onTap` with the step.
    static std::vector<StepBean> defaultStepList(std::function<void(StepType)> onTap = {});
    // The icon of a step's node in the step bar.
    static QString stepIcon(StepType type);
};

} // namespace wordstudy
