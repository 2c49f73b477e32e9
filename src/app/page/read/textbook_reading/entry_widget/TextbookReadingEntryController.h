#pragma once

// What the chosen-textbook card and its choice sheets hold: the learner's home textbook, the
// grade and version being browsed (the selection) and the lists the sheets show, with the five
// textbook requests that fill them. A plain object owned by the page that shows the card, not
// a registered page controller; the card and the sheets read its fields directly.
//
// Each request writes its field only when it succeeds and is still the newest of its kind:
// the home textbook, the versions and the textbook list each carry a generation number, so an
// older answer that arrives late never replaces a newer one.

#include "common/repository/api/ApiRequest.h"
#include "core/async/Future.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace textbook {

using model::text_book_home_data::TextBookHomeData;
using model::textbook_grade_data::GradeKeyValue;
using model::textbook_grade_data::TextbookGradeItem;
using model::textbook_kind_by_grade_data::BookItem;
using model::textbook_kind_by_grade_data::BookStageResult;
using model::textbook_kind_by_grade_data::TextbookKindByGradeData;
using model::textbook_list::TextbookListData;

// A grade key as the grade sheet reads it: a whole number, or -1 when it is absent or no whole
// number.
qint64 gradeKeyNumber(const std::optional<QString> &key);

class TextbookReadingEntryController : public QObject {
    Q_OBJECT
public:
    explicit TextbookReadingEntryController(QObject *parent = nullptr);

    std::optional<TextbookKindByGradeData> kindByGrade;
    std::optional<std::vector<TextbookGradeItem>> gradeList;
    std::optional<TextbookListData> textbookList;
    std::optional<TextBookHomeData> homeTextbook;
    qint64 grade = 1;
    qint64 kindId = 1;
    QString gradeName;
    QString typeName;

    // The home textbook; an answer without "bookName" clears it and leaves the selection.
    core::Future<void> loadTextbookData();
    // The versions of `grade`.
    core::Future<void> loadBookKindByGrade();
    // The textbooks of `grade` and `kindId`.
    core::Future<void> loadBookGradeList();
    // Records the learner's choice; the number the server answered (1: recorded).
    core::Future<qint64> addChoiceTextbook(qint64 bookId);
    // The school stages with their grades.
    core::Future<void> getReadHomeGradeList();

    // A grade or version applied in a choice sheet takes effect together with its textbook
    // list: the selection changes only when that list has arrived; a failure changes nothing.
    core::Future<void> applyGrade(qint64 newGrade, const QString &newGradeName);
    core::Future<void> applyVersion(qint64 newKindId, const QString &newTypeName);

    // The selection starts again from the home textbook (before the textbook sheet opens).
    void resetSelectionFromHome();

    // The logged-in learner changed (none: logged out). The card never shows one learner's
    // textbook to another: it goes at once, and answers asked for before the change are
    // dropped. The same learner again (a refreshed account) keeps the card.
    void setLearner(const std::optional<QString> &learnerId);

signals:
    // A field changed; the card and open sheets read the controller again.
    void changed();

private:
    core::Future<void> requestGradeList(qint64 forGrade, qint64 forKind, std::function<void()> onApplied);

    net::ApiRequest m_api;
    quint64 m_homeGeneration = 0;
    quint64 m_kindGeneration = 0;
    quint64 m_listGeneration = 0;
    std::optional<QString> m_learner;
};

} // namespace textbook
