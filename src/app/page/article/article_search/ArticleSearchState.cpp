/*
 * Keeps the recent terms, the field's text and the last answer, and emits changed after each step
 * that alters them. submitSearch() is the main path: it trims the text, has addHotKey() remember
 * and store it, then starts bookSearch(). initData() reads the stored terms asynchronously, so
 * actions before its answer are recorded and merged afterwards, and store() writes nothing until
 * then.
 */
#include "ArticleSearchState.h"

#include "common/local/LocalStorage.h"
#include "common/repository/api/ApiRequest.h"
#include "common/repository/model/JsonNesting.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace browse {

ArticleSearchState::ArticleSearchState(QObject *parent) : QObject(parent) {}

QStringList ArticleSearchState::decodeTerms(const QString &stored)
{
    if (stored.isEmpty())
        return {};
    const auto json = model::json_nesting::parse<nlohmann::json>(stored);
    if (json.is_discarded() || !json.is_array())
        return {};
    QStringList terms;
    // An element that is not a text is kept as its JSON form: ["a", 12] gives "a" and "12".
    for (const auto &element : json)
        terms << (element.is_string() ? QString::fromStdString(element.get<std::string>())
                                      : QString::fromStdString(element.dump()));
    return terms;
}

core::Future<void> ArticleSearchState::initData()
{
    return core::LocalStorage::get(kHotKey).then(this, [this](const QString &stored) {
        // Set before anything below, or store() would still refuse to write and addHotKey() would
        // go on collecting early terms.
        m_recentLoaded = true;
        const QStringList early = std::exchange(m_earlyTerms, {});
        if (m_clearedEarly) {
            // The list the learner emptied stays empty, but for the terms searched since.
            store();
            emit changed();
            return;
        }
        m_recent = decodeTerms(stored);
        if (early.isEmpty()) {
            emit changed();
            return;
        }
        // Replayed from the oldest on, as each term goes to the front: stored [x] with early [b,
        // a] becomes [a, x], then [b, a, x].
        for (auto term = early.crbegin(); term != early.crend(); ++term)
            addHotKey(*term);
    });
}

void ArticleSearchState::setFieldText(const QString &text)
{
    m_term = text;
    m_hasText = !text.isEmpty();
    emit changed();
}

void ArticleSearchState::submitSearch(const QString &fieldText)
{
    m_term = fieldText.trimmed();
    if (m_term.isEmpty()) {
        m_hasText = false;
        m_results.reset();
        ++m_generation; // an answer still on its way is no longer wanted
        emit changed();
        return;
    }
    // m_term is already trimmed here, and bookSearch() reads it from the member.
    addHotKey(m_term);
    bookSearch();
}

void ArticleSearchState::addHotKey(const QString &term)
{
    if (!m_recentLoaded && !term.trimmed().isEmpty()) {
        m_earlyTerms.removeAll(term.trimmed());
        m_earlyTerms.prepend(term.trimmed());
    }
    if (m_recent.size() >= kMaxTerms)
        m_recent.removeLast();
    m_recent.removeAll(term);
    const QString trimmed = term.trimmed();
    if (!trimmed.isEmpty()) {
        m_recent.prepend(trimmed);
        store();
    }
    emit changed();
}

void ArticleSearchState::clearHistory()
{
    if (!m_recentLoaded) {
        m_clearedEarly = true;
        m_earlyTerms.clear();
    }
    m_recent.clear();
    store();
    emit changed();
}

void ArticleSearchState::store()
{
    if (!m_recentLoaded)
        return; // written once the stored terms are in, never a part of them over the whole
    nlohmann::json array = nlohmann::json::array();
    for (const QString &term : std::as_const(m_recent))
        array.push_back(term.toStdString());
    core::LocalStorage::save(kHotKey, QString::fromStdString(array.dump()));
}

core::Future<void> ArticleSearchState::bookSearch()
{
    if (m_term.isEmpty())
        return core::Future<void>::resolved();
    // Each search takes a new number: if the first holds 1 and a second raises the counter to 2,
    // the first answer finds 1 against 2 and is dropped.
    const quint64 generation = ++m_generation;
    auto api = std::make_shared<net::ApiRequest>();
    // The lambda holds a copy of api, which keeps the request object alive until the answer. A
    // failed search is swallowed and leaves the earlier results in place.
    return api->swSearchBook(m_term)
        .then(this,
              [this, generation, api](const model::sw_search_book::SwSearchBook &answer) {
                  if (generation != m_generation)
                      return;
                  m_results = answer;
                  emit changed();
              })
        .recover(this, [](const core::Failure &) {});
}

} // namespace browse
