#pragma once

// The article search without its screen: the recent terms kept under "articleHotKey" (a JSON
// array of texts, newest first, at most 10), the field's text, and the answer of the search
// submitted last (an earlier search that answers later is dropped).

#include "common/repository/model/SwSearchBook.h"
#include "core/async/Future.h"

#include <QObject>
#include <QStringList>

#include <optional>

namespace browse {

class ArticleSearchState : public QObject {
    Q_OBJECT
public:
    static inline const QString kHotKey = QStringLiteral("articleHotKey");
    static constexpr int kMaxTerms = 10;

    explicit ArticleSearchState(QObject *parent = nullptr);

    const QStringList &recentTerms() const { return m_recent; }
    bool hasText() const { return m_hasText; }
    QString currentTerm() const { return m_term; }
    const std::optional<model::sw_search_book::SwSearchBook> &results() const { return m_results; }

    // Reads the recent terms (a stored value that is not a JSON array gives none).
    core::Future<void> initData();
    // The field's text changed (untrimmed).
    void setFieldText(const QString &text);
    // Submits the field's text: a non-empty trimmed term is remembered and searched; a blank
    // one drops the results and shows the recent terms.
    void submitSearch(const QString &fieldText);
    // Puts `term` first (the oldest goes when 10 are kept, before a duplicate is removed) and
    // stores the list.
    void addHotKey(const QString &term);
    // Empties the recent terms and stores "[]".
    void clearHistory();
    core::Future<void> bookSearch();

    // The recent terms of a stored value.
    static QStringList decodeTerms(const QString &stored);

signals:
    void changed();

private:
    void store();

    QStringList m_recent;
    // Until the stored terms have been read, what the learner does to the list is kept here
    // and applied on top of them, so a quick first search never overwrites the history.
    bool m_recentLoaded = false;
    QStringList m_earlyTerms; // newest first
    bool m_clearedEarly = false;
    bool m_hasText = false;
    QString m_term;
    std::optional<model::sw_search_book::SwSearchBook> m_results;
    quint64 m_generation = 0;
};

} // namespace browse
