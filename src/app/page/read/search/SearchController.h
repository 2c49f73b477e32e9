#pragma once

// What the book search holds without a screen: the learner's recent search terms (newest
// first, at most ten, kept under "hotKey" as a JSON array of strings) and the books found for
// the latest submitted term.

#include "common/repository/model/BookShelf.h"
#include "core/async/Future.h"

#include <QObject>
#include <QStringList>

#include <vector>

namespace browse {

inline const QString kHotKey = QStringLiteral("hotKey");
inline constexpr int kMaxRecentTerms = 10;

// The recent terms of a stored "hotKey" value: each element's text form, in stored order;
// nothing when the value is empty or not a JSON array.
QStringList parseRecentTerms(const QString &stored);
// The list after searching for `term`: the oldest entry goes when the list is full, then an
// entry equal to the term, then the trimmed term is put first.
QStringList addRecentTerm(QStringList terms, const QString &term);

class SearchController : public QObject {
    Q_OBJECT
public:
    explicit SearchController(QObject *parent = nullptr);

    const QStringList &recentTerms() const { return m_recent; }
    const std::vector<net::book_shelf::BookShelf> &results() const { return m_results; }
    bool hasText() const { return m_hasText; }
    QString currentTerm() const { return m_currentTerm; }

    // Reads the stored terms.
    core::Future<void> initData();
    // The field's text changed (untrimmed).
    void setFieldText(const QString &text);
    // Submits the field's text: a blank text shows the recent terms again and sends nothing;
    // any other text is remembered and searched for. Only the answer to the latest submitted
    // term is shown.
    void submitSearch(const QString &fieldText);
    // Empties the recent terms and stores "[]".
    void clearRecentTerms();
    // The learner cancelled the collection of a book found; its row, made again, shows that.
    void markNotCollected(qint64 bookId);

signals:
    void changed();

private:
    void addHotKey(const QString &term);
    core::Future<void> bookSearch();

    QStringList m_recent;
    std::vector<net::book_shelf::BookShelf> m_results;
    bool m_hasText = false;
    QString m_currentTerm;
    quint64 m_searchGeneration = 0;
};

} // namespace browse
