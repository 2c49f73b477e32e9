#pragma once

// The answer review of one article: the record of its questions, the learner's last answers
// and past attempts, with one question selected. The rules that turn the record into what the
// page shows are free functions, so they can be checked without a screen.

#include "common/repository/model/SwStudyBookDetail.h"
#include "core/base/BaseController.h"
#include "core/base/Observable.h"

#include <QVariantMap>

#include <optional>
#include <vector>

namespace browse {

using model::sw_study_book_detail::ExerciseHistory;
using model::sw_study_book_detail::SwStudyBookDetail;

inline const QString kAnswerDetailTitle = QStringLiteral("答题详情");
inline const QString kErrorDetailTitle = QStringLiteral("错题详情");

// "85%": right / (right + wrong), rounded half up, 0 to 100; "0%" with no answers.
QString accuracyText(const ExerciseHistory &attempt);

// The entry of "lastExercise" that answers question `index`: the one with the question's
// "orderNum" (by position only for a question without one). nullptr when there is none.
const model::sw_study_book_detail::LastExercise *lastAnswerOf(const SwStudyBookDetail &detail, int index);

// Red chip: the last answer to the question has "correctStatus" 0.
bool isQuestionWrong(const SwStudyBookDetail &detail, int index);

// The key the learner chose for question `index`; nullopt when nothing was chosen.
std::optional<QString> chosenAnswer(const SwStudyBookDetail &detail, int index);

struct OptionCard {
    QString key;
    QString label; // "A. text"
    bool wrong = false; // the learner's wrong choice (red); otherwise the correct option (green)
};

// The correct option and, when different, the chosen one, in the order of "opts".
std::vector<OptionCard> optionCards(const SwStudyBookDetail &detail, int index);

// "q_en", else "q_cn", else empty.
QString questionText(const SwStudyBookDetail &detail, int index);

// "原文：" with the passage, English then Chinese, each followed by a line break.
QString passageText(const SwStudyBookDetail &detail, int index);

class ErrorRecordController : public core::BaseController {
    Q_OBJECT
public:
    static inline const QString kArticleReadRoute = QStringLiteral("/article_read_tab");
    static constexpr qint64 kPracticeTabIndex = 2;

    explicit ErrorRecordController(QVariantMap arguments, QObject *parent = nullptr);

    const QVariantMap &routeArguments() const { return m_arguments; }
    // The "bookId" argument when it is a whole number.
    std::optional<qint64> argumentBookId() const;
    // The page title: the "title" argument or "答题详情".
    QString title() const;

    core::Observable<int> selectedIndex{0};
    core::Observable<std::optional<SwStudyBookDetail>> bookDetail;

    int questionCount() const;
    void selectQuestion(int index);

    // Fetches the record and stores it; fails without a "bookId" argument (nothing is sent).
    core::Future<void> initStudyBookDetail();

    // The article of the record, or 1 when the record has none.
    qint64 articleId() const;
    // "再次阅读" / "重新答题": open the article, and when it closes fetch the record again in
    // the background (a failure keeps the record shown).
    core::Future<void> readAgain();
    core::Future<void> answerAgain();

protected:
    core::Future<void> loadData() override;

private:
    core::Future<void> openArticle(const QVariantMap &arguments);

    QVariantMap m_arguments;
};

} // namespace browse
