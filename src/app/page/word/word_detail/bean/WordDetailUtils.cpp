/*
 * Loads word lists, word details and the study settings, choosing the request by the kind in the
 * WordDetailParam. Details pass through one process-wide map: both detail getters look there
 * first, and the batch requests fill it with every word they bring. The map is handed out by
 * reference and is never emptied here, so the page that uses it must clear it, or a later visit is
 * served the old details. Settings travel as JSON text through LocalStorage, and every text read
 * goes through configFromText before use.
 */
#include "page/word/word_detail/bean/WordDetailUtils.h"

#include "common/local/LocalStorage.h"
#include "common/repository/api/ReadApi.h"
#include "common/repository/model/JsonNesting.h"

#include <QSet>

namespace wordstudy {

namespace {

using model::word_detail_list_bean::WordDetailListBean;
using model::word_detail_top_bean::TopList;
using DetailResult = std::optional<WordDetailBean>;

// The context of the steps of these static routines: it lives as long as the process.
QObject &anchor()
{
    static QObject object;
    return object;
}

core::Failure badBatch()
{
    return core::Failure::of(QStringLiteral("单词详情数据异常"), QStringLiteral("bad_answer"));
}

core::Failure missingRecord()
{
    return core::Failure::of(QStringLiteral("单词参数缺失"), QStringLiteral("bad_param"));
}

// Caches every word of a batch under its id and answers the requested one. A batch that is
// not usable as a whole caches nothing.
core::Future<DetailResult> cacheBatch(const WordDetailListBean &batch, qint64 wordsBasicId)
{
    if (!batch.data)
        return core::Future<DetailResult>::failed(badBatch());
    // The ids are checked in a pass of their own before anything is inserted. With a single loop,
    // a third entry without an id would fail the call but leave the first two in the cache.
    for (const auto &detail : *batch.data) {
        if (!detail.autoId)
            return core::Future<DetailResult>::failed(badBatch());
    }
    auto &cache = WordDetailUtils::allWordsDetailMap();
    // An insert replaces an entry with the same id, so a newer batch refreshes words already held,
    // and the last of any duplicates in a batch wins.
    for (const auto &detail : *batch.data)
        cache.insert(*detail.autoId, detail);
    const auto found = cache.constFind(wordsBasicId);
    // A batch without the requested word still succeeds, with an empty result. Its other words
    // stay cached, while asking again for the absent one sends a new request.
    return core::Future<DetailResult>::resolved(found == cache.cend() ? DetailResult{} : DetailResult{*found});
}

core::Future<DetailResult> batch(core::Future<WordDetailListBean> request, qint64 wordsBasicId)
{
    // The id is captured by value because the answer arrives after this function has returned.
    return request.then(&anchor(), [wordsBasicId](const WordDetailListBean &answer) {
        return cacheBatch(answer, wordsBasicId);
    });
}

core::Future<std::optional<WordDetailTopBean>> someList(core::Future<WordDetailTopBean> request)
{
    return request.then(&anchor(), [](WordDetailTopBean list) { return std::optional<WordDetailTopBean>(std::move(list)); });
}

} // namespace

QHash<qint64, WordDetailBean> &WordDetailUtils::allWordsDetailMap()
{
    static QHash<qint64, WordDetailBean> cache;
    return cache;
}

// A cached word is answered before the kind is looked at, so param then stays untouched. The param
// is taken by mutable reference because three of the kinds store the requested id in it.
core::Future<DetailResult> WordDetailUtils::getWordDetailBean(qint64 wordsBasicId, WordDetailParam &param)
{
    const auto cached = allWordsDetailMap().constFind(wordsBasicId);
    if (cached != allWordsDetailMap().cend())
        return core::Future<DetailResult>::resolved(*cached);
    auto &api = net::WordDetailApi::instance();
    switch (param.detailType) {
    case DetailType::oneWordDetail:
        // This request needs only the id, so the record is neither required nor updated.
        return batch(api.userNewWordDetailList(wordsBasicId), wordsBasicId);
    case DetailType::bookPageOneWordDetail:
    case DetailType::bookCourseWordDetail:
        return getOneWordDetailBean(wordsBasicId);
    case DetailType::selfWordDetail:
        if (!param.selfWordDetailParams)
            break;
        // The request takes its word from the record, which still holds the id of an earlier call
        // until it is overwritten here. The caller's param keeps the new id afterwards, whether or
        // not the request succeeds.
        param.selfWordDetailParams->wordsBasicId = wordsBasicId;
        return batch(api.getUserSelfBookDetailList(*param.selfWordDetailParams), wordsBasicId);
    case DetailType::planDetail:
        if (!param.planDetailParams)
            break;
        param.planDetailParams->wordsBasicId = wordsBasicId;
        return batch(api.userBookPlanDetailWordList(*param.planDetailParams), wordsBasicId);
    case DetailType::planReviewDetail:
        if (!param.planReviewDetailParams)
            break;
        param.planReviewDetailParams->wordsBasicId = wordsBasicId;
        return batch(api.userPlanReviewWordDetail(*param.planReviewDetailParams), wordsBasicId);
    }
    // The cases above break out only when the record of their kind is empty, so no request has
    // been sent at this point.
    return core::Future<DetailResult>::failed(missingRecord());
}

core::Future<DetailResult> WordDetailUtils::getOneWordDetailBean(qint64 wordsBasicId)
{
    const auto cached = allWordsDetailMap().constFind(wordsBasicId);
    if (cached != allWordsDetailMap().cend())
        return core::Future<DetailResult>::resolved(*cached);
    return net::WordDetailApi::instance()
        .bookPageWordDetail(wordsBasicId)
        .then(&anchor(), [wordsBasicId](const WordDetailBean &detail) {
            // Stored under the requested id, not the autoId of the answer, so the next lookup with
            // the same id finds it whatever the answer contains.
            allWordsDetailMap().insert(wordsBasicId, detail);
            return DetailResult(detail);
        });
}

core::Future<std::optional<WordDetailTopBean>> WordDetailUtils::getWordDetailTopBean(const WordDetailParam &param)
{
    using Result = std::optional<WordDetailTopBean>;
    auto &api = net::WordDetailApi::instance();
    switch (param.detailType) {
    case DetailType::oneWordDetail:
        if (!param.oneWordDetailParams)
            break;
        return someList(api.userNewWordDetailTopList(param.oneWordDetailParams->wordsBasicId));
    case DetailType::bookPageOneWordDetail: {
        if (!param.bookPageOneWordParams)
            break;
        // One word needs no request: the list is made from the record, and position 0 is its only
        // entry.
        WordDetailTopBean list;
        list.topList = std::vector<TopList>{
            TopList{param.bookPageOneWordParams->wordsBasicId, param.bookPageOneWordParams->wordName}};
        list.wordsIndex = 0;
        return core::Future<Result>::resolved(list);
    }
    case DetailType::bookCourseWordDetail: {
        if (!param.bookCourseWordDetailParams)
            break;
        // Copied out of the record because the callback runs later, when the caller's param may
        // have changed or gone.
        const qint64 opening = param.bookCourseWordDetailParams->wordsBasicId;
        return api.getBookCourseWordsDetailTopList(*param.bookCourseWordDetailParams)
            .then(&anchor(), [opening](const std::vector<model::book_course_words_detail::BookCourseWordsDetail> &words) {
                WordDetailTopBean list;
                list.topList = std::vector<TopList>{};
                // Here −1 means not found yet, and it stays if no word matches. An empty course
                // gets 0 instead.
                qint64 index = words.empty() ? 0 : -1;
                for (const auto &word : words) {
                    // The position is the list size before the word is appended, and the test for
                    // a negative index keeps the first match. For the ids 7, 9, 9 and an opening
                    // word 9, the second word sets index 1 and the third leaves it alone.
                    if (index < 0 && word.wordsBasicId == opening)
                        index = qint64(list.topList->size());
                    list.topList->push_back(TopList{word.wordsBasicId, word.wordName});
                }
                list.wordsIndex = index;
                return Result(list);
            });
    }
    case DetailType::selfWordDetail:
        if (!param.selfWordDetailParams)
            break;
        return someList(api.getUserSelfBookTopList(*param.selfWordDetailParams));
    case DetailType::planDetail:
        if (!param.planDetailParams)
            break;
        return someList(
            api.userBookPlanDetailTopWordListAndIndex(param.planDetailParams->wordsBasicId, param.planDetailParams->planId));
    case DetailType::planReviewDetail:
        if (!param.planReviewDetailParams)
            break;
        return someList(api.userPlanReviewDetailTopList(*param.planReviewDetailParams));
    }
    return core::Future<Result>::failed(missingRecord());
}

void WordDetailUtils::handleDetailDispose(const WordDetailDisposeParam &dispose)
{
    const WordDetailParam &param = dispose.param;
    // A visit that opened no word sends no report.
    if (dispose.wordIds.empty())
        return;
    if (param.detailType == DetailType::planDetail && param.planDetailParams)
        net::WordStatusApi::instance().addBookPlanIdList(param.planDetailParams->planId, dispose.wordIds);
    else if (param.detailType == DetailType::planReviewDetail && param.planReviewDetailParams)
        net::WordStatusApi::instance().addBookPlanReviewedWords(param.planReviewDetailParams->planId, dispose.wordIds,
                                                               param.planReviewDetailParams->studyDay);
}

WordDetailSetting WordDetailUtils::configFromText(const QString &text)
{
    // Text that is not JSON comes back as a discarded value, which the next line tests along with
    // JSON that is not an object.
    const model::Json json = model::json_nesting::parse<model::Json>(text);
    if (json.is_discarded() || !json.is_object())
        return WordDetailSetting::defaults();
    WordDetailSetting setting;
    try {
        setting = WordDetailSetting::fromJson(json);
    } catch (const model::BeanError &) {
        return WordDetailSetting::defaults();
    }
    if (!setting.learnOrderSetting)
        return WordDetailSetting::defaults();
    std::vector<LearnOrderSetting> usable;
    QSet<qint64> seen;
    bool anyOn = false;
    for (const auto &entry : *setting.learnOrderSetting) {
        // Tests that a switch is present, not that it is on, so steps switched off stay in the
        // list. For steps 4 on, 9 on, 4 off, 0 off, the 9 is unknown and the second 4 repeats,
        // which leaves 4 on and 0 off in that order. Steps absent from the text are not added.
        if (!entry.type || !stepTypeOf(*entry.type) || !entry.isSwitch || seen.contains(*entry.type))
            continue;
        // Marked only once an entry is accepted, so one without a switch does not block a later
        // complete entry for the same step.
        seen.insert(*entry.type);
        anyOn = anyOn || *entry.isSwitch;
        usable.push_back(entry);
    }
    // With no step on there would be nothing to study. The whole record is replaced, so the stored
    // flags are dropped along with the list.
    if (!anyOn)
        return WordDetailSetting::defaults();
    setting.learnOrderSetting = std::move(usable);
    return setting;
}

core::Future<WordDetailSetting> WordDetailUtils::getConfig()
{
    // The preferences are read once per run; after that every page open parses the kept
    // record at once instead of waiting several turns of the event loop for it.
    if (const std::optional<QString> text = core::LocalStorage::known(kDetailConfigKey); text && !text->isEmpty())
        return core::Future<WordDetailSetting>::resolved(configFromText(*text));
    // Taken when the text is not known yet or is known to be empty. An empty text counts as
    // nothing stored, so the defaults are written before they are returned.
    return core::LocalStorage::get(kDetailConfigKey).then(&anchor(), [](const QString &text) {
        if (!text.isEmpty())
            return core::Future<WordDetailSetting>::resolved(configFromText(text));
        const WordDetailSetting setting = WordDetailSetting::defaults();
        return saveConfig(setting).then(&anchor(), [setting]() { return setting; });
    });
}

core::Future<void> WordDetailUtils::saveConfig(const WordDetailSetting &setting)
{
    // The JSON dump is UTF-8 and fromStdString decodes UTF-8, so the Chinese step titles survive
    // the round trip.
    return core::LocalStorage::save(kDetailConfigKey, QString::fromStdString(setting.toJson().dump()));
}

std::vector<LearnOrderSetting> WordDetailUtils::defaultOrderSettingList()
{
    std::vector<LearnOrderSetting> list;
    for (int i = 0; i < kStepTypeCount; ++i)
        list.push_back(LearnOrderSetting{i, titleMap().at(i), true});
    return list;
}

QString WordDetailUtils::stepIcon(StepType type)
{
    static const QStringList icons{
        QStringLiteral("assets/svg/wordDetail/step/wei_learn.svg"),
        QStringLiteral("assets/svg/wordDetail/step/wei_read.svg"),
        QStringLiteral("assets/svg/wordDetail/step/wei_practice.svg"),
        QStringLiteral("assets/svg/wordDetail/step/wei_spell.svg"),
        QStringLiteral("assets/svg/wordDetail/step/wei_write.svg"),
    };
    // Indexed by the step's number, so the icons must follow the enum order, and a new step needs
    // an entry here.
    return icons.at(indexOf(type));
}

std::vector<StepBean> WordDetailUtils::defaultStepList(std::function<void(StepType)> onTap)
{
    std::vector<StepBean> steps;
    for (int i = 0; i < kStepTypeCount; ++i)
        steps.push_back(StepBean{StepType(i), stepIcon(StepType(i)), onTap});
    return steps;
}

} // namespace wordstudy
