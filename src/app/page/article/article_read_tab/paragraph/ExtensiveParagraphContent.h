#pragma once

// One extensive-reading paragraph as text: its tokens joined with the spaces a reader
// expects (none before punctuation), each token's range in that text, the special words
// (multi-word expressions with a translation) found in it, and the underlines to draw: solid
// blue under flagged words, dashed under expressions. Built in one go and never changed.

#include "common/interaction/ParagraphAnnotations.h"
#include "common/repository/model/SwBookReadDetail.h"

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace article {

// The texts before which no space is put, and that never count as words.
const QStringList &articleSymbols();

// Whether the token `text` is followed by a space when `nextText` comes after it (both as
// received; absent texts are empty).
bool shouldAppendSpace(const QString &text, const QString &nextText);

// The tokens' texts joined as a reader expects them ("canal.", not "canal .").
QString readableText(const std::vector<model::sw_book_read_detail::TextList> &tokens);

struct ExtensiveWord {
    QString raw;     // the token as received
    QString display; // raw, followed by a space or not
    interaction::TextRange range; // the trimmed raw text in the paragraph
};

struct ExtensivePhrase {
    interaction::TextRange range;
    int firstToken = 0;
    int lastToken = 0; // inclusive
    QString text;
    QString translation;

    bool operator==(const ExtensivePhrase &) const = default;
};

struct SpecialWordEntry {
    QStringList elements; // trimmed
    QString words;        // the display text, may be empty
    bool hasWords = false;
    QString translation;
};

// An article's special words made ready to look for: one entry per distinct word list (a
// later entry with a translation replacing one without), grouped by their first element, each
// group longest first. Built once per article, shared by its paragraphs.
class SpecialWordIndex {
public:
    SpecialWordIndex() = default;
    explicit SpecialWordIndex(const std::vector<model::sw_book_read_detail::SpecialWords> &specialWords);

    bool isEmpty() const { return m_groups.empty(); }
    // The entries whose first element is `first`, longest first; null when none.
    const std::vector<SpecialWordEntry> *startingWith(const QString &first) const;

private:
    std::map<QString, std::vector<SpecialWordEntry>> m_groups;
};

class ExtensiveParagraphContent {
public:
    ExtensiveParagraphContent() = default;
    ExtensiveParagraphContent(const std::vector<model::sw_book_read_detail::TextList> &tokens,
                              const std::vector<model::sw_book_read_detail::SpecialWords> &specialWords);
    ExtensiveParagraphContent(const std::vector<model::sw_book_read_detail::TextList> &tokens,
                              const SpecialWordIndex &specialWords);

    const QString &text() const { return m_text; }
    const std::vector<ExtensiveWord> &words() const { return m_words; }
    const std::vector<ExtensivePhrase> &phrases() const { return m_phrases; }
    const std::vector<interaction::ParagraphAnnotation> &annotations() const { return m_annotations; }

    // The phrase covering token `index`, or null.
    const ExtensivePhrase *phraseAt(int index) const;

private:
    void findPhrases(const SpecialWordIndex &specialWords);

    QString m_text;
    std::vector<ExtensiveWord> m_words;
    std::vector<ExtensivePhrase> m_phrases;
    std::vector<interaction::ParagraphAnnotation> m_annotations;
    std::vector<int> m_phraseOfToken;
};

} // namespace article
