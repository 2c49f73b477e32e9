/*
 * Turns a study record into the texts, option cards and right-or-wrong marks of an answer review,
 * and keeps the record and the selected question for the page. The functions that take a question
 * index only read the record, and an index outside its questions gives them an empty result
 * instead of a failure. The controller fetches the record by the "bookId" argument, stores it in
 * an observable and then pulls the selection back into range. Opening the article runs the same
 * fetch again once the pushed route completes.
 */
#include "page/article/study_record/error_record/ErrorRecordController.h"

#include "core/utils/VariantNumbers.h"
#include "common/navigation/Navigator.h"
#include "common/navigation/RouteUtils.h"
#include "common/repository/api/ArticleStudyApi.h"

#include <algorithm>
#include <cmath>

namespace browse {

namespace {

// An absent list reads as an empty one.
template <typename T>
const std::vector<T> &items(const std::optional<std::vector<T>> &list)
{
    // Static because a reference is returned: a local vector would be gone before the caller reads
    // it.
    static const std::vector<T> none;
    return list ? *list : none;
}

// The pointer leads into `detail`, so it must not outlive the record or a change to its question
// list.
const model::sw_study_book_detail::ExercisesList *questionAt(const SwStudyBookDetail &detail, int index)
{
    if (index < 0 || index >= static_cast<int>(items(detail.exercisesList).size()))
        return nullptr;
    return &items(detail.exercisesList)[static_cast<std::size_t>(index)];
}

} // namespace

QString accuracyText(const ExerciseHistory &attempt)
{
    // A missing count is taken as 0, so an attempt with only "rightNum" 4 gives 4 of 4, "100%".
    const qint64 right = attempt.rightNum.value_or(0);
    const qint64 wrong = attempt.wrongNum.value_or(0);
    if (right + wrong <= 0)
        return QStringLiteral("0%");
    // 1 right and 7 wrong give 12.5, and floor(13.0) makes "13%"; 2 right and 1 wrong give 66.67,
    // so "67%". The clamp matters when one count is negative: 5 and -2 would give 166.67 and end
    // as "100%".
    const double share = std::clamp(static_cast<double>(right) / static_cast<double>(right + wrong) * 100.0, 0.0, 100.0);
    return QString::number(static_cast<qint64>(std::floor(share + 0.5))) + QLatin1Char('%');
}

const model::sw_study_book_detail::LastExercise *lastAnswerOf(const SwStudyBookDetail &detail, int index)
{
    const auto *question = questionAt(detail, index);
    if (!question)
        return nullptr;
    // The server does not promise the answers in question order: match them by "orderNum".
    if (question->orderNum) {
        // The first entry wins when two carry the same number.
        for (const auto &entry : items(detail.lastExercise))
            if (entry.orderNum == question->orderNum)
                return &entry;
        // No fallback to the position here: the entry at that place may answer another question.
        return nullptr;
    }
    // Only the upper bound needs a check, as questionAt() has already turned down a negative
    // index.
    if (index < static_cast<int>(items(detail.lastExercise).size()))
        return &items(detail.lastExercise)[static_cast<std::size_t>(index)];
    return nullptr;
}

bool isQuestionWrong(const SwStudyBookDetail &detail, int index)
{
    const auto *entry = lastAnswerOf(detail, index);
    // A question with no entry, or an entry without a status, does not count as wrong.
    return entry && entry->correctStatus && *entry->correctStatus == 0;
}

std::optional<QString> chosenAnswer(const SwStudyBookDetail &detail, int index)
{
    const auto *entry = lastAnswerOf(detail, index);
    if (!entry || !entry->userSelectedOption)
        return std::nullopt;
    return *entry->userSelectedOption;
}

std::vector<OptionCard> optionCards(const SwStudyBookDetail &detail, int index)
{
    std::vector<OptionCard> cards;
    const auto *question = questionAt(detail, index);
    if (!question)
        return cards;
    const QString answer = question->ans.value_or(QString());
    const std::optional<QString> chosen = chosenAnswer(detail, index);
    for (const auto &option : items(question->opts)) {
        const QString key = option.k.value_or(QString());
        // With "ans" B and C chosen, B gives a card with wrong = false and C one with wrong =
        // true. With B chosen, or nothing chosen, B alone is left.
        const bool isChosen = chosen && key == *chosen;
        if (key != answer && !isChosen)
            continue;
        // An empty English text falls back to the Chinese one, just as an absent one does.
        const QString en = option.en.value_or(QString());
        const QString text = en.isEmpty() ? option.cn.value_or(QString()) : en;
        cards.push_back({key, key + QStringLiteral(". ") + text, isChosen && key != answer});
    }
    return cards;
}

QString questionText(const SwStudyBookDetail &detail, int index)
{
    const auto *question = questionAt(detail, index);
    if (!question)
        return {};
    // Here a present but empty English text is returned as it is; only an absent one leads to the
    // Chinese.
    if (question->qEn)
        return *question->qEn;
    return question->qCn.value_or(QString());
}

QString passageText(const SwStudyBookDetail &detail, int index)
{
    const auto *question = questionAt(detail, index);
    if (!question)
        return {};
    return QStringLiteral("原文：") + question->locEn.value_or(QString()) + QLatin1Char('\n')
           + question->locCn.value_or(QString()) + QLatin1Char('\n');
}

ErrorRecordController::ErrorRecordController(QVariantMap arguments, QObject *parent)
    : core::BaseController(parent), m_arguments(std::move(arguments))
{
}

std::optional<qint64> ErrorRecordController::argumentBookId() const
{
    return core::integerOf(m_arguments.value(QStringLiteral("bookId")));
}

QString ErrorRecordController::title() const
{
    // A title of another type, such as a number, is not converted; the default title is used.
    const QVariant title = m_arguments.value(QStringLiteral("title"));
    if (title.typeId() == QMetaType::QString)
        return title.toString();
    return kAnswerDetailTitle;
}

int ErrorRecordController::questionCount() const
{
    return bookDetail() ? static_cast<int>(items(bookDetail()->exercisesList).size()) : 0;
}

void ErrorRecordController::selectQuestion(int index)
{
    if (index >= 0 && index < questionCount())
        selectedIndex = index;
}

core::Future<void> ErrorRecordController::loadData()
{
    showLoading();
    return initStudyBookDetail().then(this, [this]() { showSuccess(); });
}

core::Future<void> ErrorRecordController::initStudyBookDetail()
{
    const auto id = argumentBookId();
    // Not a text for the learner: the error view shows its usual message.
    if (!id)
        return core::Future<void>::failed(core::Failure::of(QStringLiteral("no bookId"), QStringLiteral("no_book_id")));
    return net::SwStudyApi::instance()
        .studyBookDetail(nlohmann::ordered_json{{"bookId", *id}})
        .then(this, [this](const SwStudyBookDetail &detail) {
            // The record must be stored before the check, because questionCount() reads it. With
            // index 4 and a new record of 3 questions the selection goes to 0. Whoever watches the
            // record can still meet the old index, so it has to limit the index itself.
            bookDetail = detail;
            // A record fetched again may hold fewer questions than the one it replaces.
            if (selectedIndex() >= questionCount())
                selectedIndex = 0;
        });
}

qint64 ErrorRecordController::articleId() const
{
    return bookDetail() ? bookDetail()->bookId.value_or(1) : 1;
}

core::Future<void> ErrorRecordController::readAgain()
{
    return openArticle({{QStringLiteral("bookId"), articleId()}});
}

core::Future<void> ErrorRecordController::answerAgain()
{
    return openArticle({{QStringLiteral("bookId"), articleId()}, {QStringLiteral("routeTabIndex"), kPracticeTabIndex}});
}

core::Future<void> ErrorRecordController::openArticle(const QVariantMap &arguments)
{
    core::Navigator *navigator = core::RouteUtils::navigatorKey().currentState();
    // Without a navigator nothing is opened and nothing is fetched again.
    if (!navigator)
        return core::Future<void>::resolved();
    // This calls initStudyBookDetail() and not loadData(), which would switch the page to its
    // loading state.
    return navigator->pushNamed(kArticleReadRoute, arguments).then(this, [this](const QVariant &) {
        // The old record stays shown until the new one arrives; a failure keeps it.
        return initStudyBookDetail().recover(this, [](const core::Failure &) {});
    });
}

} // namespace browse
