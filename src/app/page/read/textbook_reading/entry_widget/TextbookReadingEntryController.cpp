/*
 * Sends the textbook requests and stores their answers in public fields, then emits changed() so
 * that the card and the sheets read them again. The selection, a grade and a kind with their
 * names, steers the version and textbook list requests. It is replaced from the home textbook, or
 * by an applied choice once the matching list is there.
 */
#include "page/read/textbook_reading/entry_widget/TextbookReadingEntryController.h"

namespace textbook {

qint64 gradeKeyNumber(const std::optional<QString> &key)
{
    if (!key)
        return -1;
    // Spaces around the number are allowed: " 7 " gives 7, while "7a" and "3.5" give -1.
    bool ok = false;
    const qint64 number = key->trimmed().toLongLong(&ok);
    return ok ? number : -1;
}

TextbookReadingEntryController::TextbookReadingEntryController(QObject *parent) : QObject(parent) {}

core::Future<void> TextbookReadingEntryController::loadTextbookData()
{
    const quint64 generation = ++m_homeGeneration;
    return m_api.loadHomeTextBook().then(this, [this, generation](const TextBookHomeData &answer) {
        if (generation != m_homeGeneration)
            return;
        if (!answer.bookName) {
            homeTextbook.reset();
        } else {
            homeTextbook = answer;
            // A named textbook without its grade or version keeps the selection it had.
            resetSelectionFromHome();
        }
        emit changed();
    });
}

core::Future<void> TextbookReadingEntryController::loadBookKindByGrade()
{
    const quint64 generation = ++m_kindGeneration;
    return m_api.loadBookKindByGrade(grade).then(this, [this, generation](const TextbookKindByGradeData &answer) {
        if (generation != m_kindGeneration)
            return;
        kindByGrade = answer;
        emit changed();
    });
}

core::Future<void> TextbookReadingEntryController::loadBookGradeList()
{
    // The present selection is asked for again, so there is nothing to apply when the list
    // arrives.
    return requestGradeList(grade, kindId, {});
}

core::Future<void> TextbookReadingEntryController::applyGrade(qint64 newGrade, const QString &newGradeName)
{
    return requestGradeList(newGrade, kindId, [this, newGrade, newGradeName]() {
        grade = newGrade;
        gradeName = newGradeName;
    });
}

core::Future<void> TextbookReadingEntryController::applyVersion(qint64 newKindId, const QString &newTypeName)
{
    return requestGradeList(grade, newKindId, [this, newKindId, newTypeName]() {
        kindId = newKindId;
        typeName = newTypeName;
    });
}

core::Future<void> TextbookReadingEntryController::requestGradeList(qint64 forGrade, qint64 forKind,
                                                                    std::function<void()> onApplied)
{
    // Plain loads and both apply methods share this counter. If a version is applied while a grade
    // is still loading, the grade's answer is dropped together with its selection change.
    const quint64 generation = ++m_listGeneration;
    return m_api.loadBookGradeList(forGrade, forKind)
        .then(this, [this, generation, onApplied = std::move(onApplied)](const TextbookListData &answer) {
            if (generation != m_listGeneration)
                return;
            textbookList = answer;
            // The selection changes before changed() goes out, so listeners see the new list and
            // its grade or version together.
            if (onApplied)
                onApplied();
            emit changed();
        });
}

core::Future<qint64> TextbookReadingEntryController::addChoiceTextbook(qint64 bookId)
{
    return m_api.addChoiceTextbook(bookId);
}

core::Future<void> TextbookReadingEntryController::getReadHomeGradeList()
{
    // This request depends on no selection, so it needs no generation number.
    return m_api.getReadHomeGradeList().then(this, [this](const std::vector<TextbookGradeItem> &answer) {
        gradeList = answer;
        emit changed();
    });
}

void TextbookReadingEntryController::resetSelectionFromHome()
{
    if (!homeTextbook)
        return;
    const TextBookHomeData &home = *homeTextbook;
    // All four values are taken or none, so a number never stands beside the name of another grade
    // or version.
    if (!home.grade || !home.kindId || !home.gradeName || !home.typeName)
        return;
    grade = *home.grade;
    kindId = *home.kindId;
    gradeName = *home.gradeName;
    typeName = *home.typeName;
}

void TextbookReadingEntryController::setLearner(const std::optional<QString> &learnerId)
{
    if (learnerId == m_learner)
        return;
    m_learner = learnerId;
    // Raised even when no textbook is shown, because the previous learner's answer may still be on
    // its way.
    ++m_homeGeneration;
    if (homeTextbook) {
        homeTextbook.reset();
        emit changed();
    }
}

} // namespace textbook
