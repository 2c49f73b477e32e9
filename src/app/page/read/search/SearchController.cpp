/*
 * Holds the state of a book search and tells its view through changed() when to read it again. A
 * submitted term first goes to the head of the recent list, which is written to local storage, and
 * is then sent to the server; the answer replaces the results. A generation counter ties each
 * answer to the submit that asked for it.
 */
#include "page/read/search/SearchController.h"

#include "common/local/LocalStorage.h"
#include "common/repository/api/ReadApi.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace browse {

QStringList parseRecentTerms(const QString &stored)
{
    if (stored.isEmpty())
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(stored.toUtf8());
    if (!document.isArray())
        return {};
    QStringList terms;
    // An element that is no string still gives a term: 12 becomes "12". Null, an object or an
    // array is written inside a one-element array whose brackets are then cut off, so "[null]"
    // gives "null".
    for (const QJsonValue &value : document.array()) {
        if (value.isString())
            terms << value.toString();
        else if (value.isDouble())
            terms << QString::number(value.toDouble());
        else if (value.isBool())
            terms << (value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        else
            terms << QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
    }
    return terms;
}

QStringList addRecentTerm(QStringList terms, const QString &term)
{
    // Room is made before the new term goes in: ten entries drop to nine, then grow to ten again.
    if (terms.size() >= kMaxRecentTerms)
        terms.removeLast();
    terms.removeAll(term);
    const QString trimmed = term.trimmed();
    if (!trimmed.isEmpty())
        terms.prepend(trimmed);
    return terms;
}

SearchController::SearchController(QObject *parent) : QObject(parent) {}

core::Future<void> SearchController::initData()
{
    return core::LocalStorage::get(kHotKey).then(this, [this](const QString &stored) {
        m_recent = parseRecentTerms(stored);
        emit changed();
    });
}

void SearchController::setFieldText(const QString &text)
{
    m_currentTerm = text;
    m_hasText = !text.isEmpty();
    emit changed();
}

void SearchController::submitSearch(const QString &fieldText)
{
    m_currentTerm = fieldText.trimmed();
    if (m_currentTerm.isEmpty()) {
        // A newer, blank submit also outdates an answer still on its way.
        ++m_searchGeneration;
        m_hasText = false;
        m_results.clear();
        emit changed();
        return;
    }
    // The hasText flag is not touched here, as it follows the field through setFieldText. The
    // previous results stay until the new answer arrives.
    addHotKey(m_currentTerm);
    bookSearch();
}

void SearchController::addHotKey(const QString &term)
{
    m_recent = addRecentTerm(m_recent, term);
    const QJsonDocument document(QJsonArray::fromStringList(m_recent));
    core::LocalStorage::save(kHotKey, QString::fromUtf8(document.toJson(QJsonDocument::Compact)));
    emit changed();
}

core::Future<void> SearchController::bookSearch()
{
    if (m_currentTerm.isEmpty())
        return core::Future<void>::resolved();
    const quint64 generation = ++m_searchGeneration;
    return net::ReadApi::instance().bookSearchList(m_currentTerm).then(
        this, [this, generation](const std::vector<net::book_shelf::BookShelf> &books) {
            // A later submit, blank or not, has raised the counter by now, so this answer is
            // dropped.
            if (generation != m_searchGeneration)
                return;
            m_results = books;
            emit changed();
        });
}

void SearchController::clearRecentTerms()
{
    m_recent.clear();
    core::LocalStorage::save(kHotKey, QStringLiteral("[]"));
    emit changed();
}

void SearchController::markNotCollected(qint64 bookId)
{
    // The held books change in place without changed(), so rows already built stay as they are.
    for (auto &book : m_results)
        if (book.bookId == bookId)
            book.collectStatus = 0;
}

} // namespace browse
