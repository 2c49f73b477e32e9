#include "page/article/article_read_tab/paragraph/ExtensiveParagraphContent.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <map>

namespace article {

using model::sw_book_read_detail::SpecialWords;
using model::sw_book_read_detail::TextList;

const QStringList &articleSymbols()
{
    static const QStringList symbols{
        QStringLiteral("!"), QStringLiteral("?"), QStringLiteral("-"), QStringLiteral("'"),
        QStringLiteral("\""), QStringLiteral(","), QStringLiteral(":"), QStringLiteral(";"),
        QStringLiteral("."), QStringLiteral("..."), QStringLiteral("…"), QStringLiteral("("),
        QStringLiteral(")"), QStringLiteral("["), QStringLiteral("]"), QStringLiteral("{"),
        QStringLiteral("}")};
    return symbols;
}

bool shouldAppendSpace(const QString &text, const QString &nextText)
{
    const QString next = nextText.trimmed();
    return !text.trimmed().isEmpty() && !next.isEmpty() && !articleSymbols().contains(next);
}

QString readableText(const std::vector<TextList> &tokens)
{
    QString text;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const QString raw = tokens[i].words.value_or(QString());
        const QString next = i + 1 < tokens.size() ? tokens[i + 1].words.value_or(QString()) : QString();
        text += shouldAppendSpace(raw, next) ? raw + QLatin1Char(' ') : raw;
    }
    return text.trimmed();
}

namespace {

int leadingSpaces(const QString &text)
{
    int count = 0;
    while (count < text.size() && text.at(count).isSpace())
        ++count;
    return count;
}

} // namespace

SpecialWordIndex::SpecialWordIndex(const std::vector<SpecialWords> &specialWords)
{
    std::vector<QString> order;
    std::map<QString, SpecialWordEntry> byKey;
    for (const SpecialWords &special : specialWords) {
        if (special.wordsList.empty() || special.wordsList.front().trimmed().isEmpty())
            continue;
        SpecialWordEntry entry;
        QJsonArray keyArray;
        for (const QString &element : special.wordsList) {
            entry.elements << element.trimmed();
            keyArray.append(element.trimmed());
        }
        entry.hasWords = special.words.has_value();
        entry.words = special.words.value_or(QString());
        entry.translation = special.translation.value_or(QString());
        const QString key = QString::fromUtf8(QJsonDocument(keyArray).toJson(QJsonDocument::Compact));
        auto found = byKey.find(key);
        if (found == byKey.end()) {
            order.push_back(key);
            byKey.emplace(key, std::move(entry));
        } else if (found->second.translation.trimmed().isEmpty() && !entry.translation.trimmed().isEmpty()) {
            // A later entry with a translation takes the place of one without.
            found->second = std::move(entry);
        }
    }
    for (const QString &key : order) {
        const SpecialWordEntry &entry = byKey.at(key);
        m_groups[entry.elements.front()].push_back(entry);
    }
    for (auto &[first, entries] : m_groups)
        std::stable_sort(entries.begin(), entries.end(), [](const SpecialWordEntry &a, const SpecialWordEntry &b) {
            return a.elements.size() > b.elements.size();
        });
}

const std::vector<SpecialWordEntry> *SpecialWordIndex::startingWith(const QString &first) const
{
    const auto group = m_groups.find(first);
    return group == m_groups.end() ? nullptr : &group->second;
}

ExtensiveParagraphContent::ExtensiveParagraphContent(const std::vector<TextList> &tokens,
                                                     const std::vector<SpecialWords> &specialWords)
    : ExtensiveParagraphContent(tokens, SpecialWordIndex(specialWords))
{
}

ExtensiveParagraphContent::ExtensiveParagraphContent(const std::vector<TextList> &tokens,
                                                     const SpecialWordIndex &specialWords)
{
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const QString raw = tokens[i].words.value_or(QString());
        const QString next = i + 1 < tokens.size() ? tokens[i + 1].words.value_or(QString()) : QString();
        ExtensiveWord word;
        word.raw = raw;
        word.display = shouldAppendSpace(raw, next) ? raw + QLatin1Char(' ') : raw;
        const int start = int(m_text.size()) + leadingSpaces(raw);
        word.range = {start, start + int(raw.trimmed().size())};
        m_text += word.display;
        if (tokens[i].underLine.value_or(0) == 1 && word.range.start != word.range.end)
            m_annotations.push_back({word.range, interaction::ParagraphUnderline::blue});
        m_words.push_back(std::move(word));
    }
    m_phraseOfToken.assign(m_words.size(), -1);
    findPhrases(specialWords);
}

void ExtensiveParagraphContent::findPhrases(const SpecialWordIndex &specialWords)
{
    if (specialWords.isEmpty())
        return;
    const int count = int(m_words.size());
    int j = 0;
    while (j < count) {
        const auto *group = specialWords.startingWith(m_words[j].raw.trimmed());
        if (!group) {
            ++j;
            continue;
        }
        const SpecialWordEntry *match = nullptr;
        for (const SpecialWordEntry &entry : *group) {
            const int n = int(entry.elements.size());
            if (j + n > count)
                continue;
            bool equal = true;
            for (int k = 0; k < n && equal; ++k)
                equal = m_words[j + k].raw.trimmed() == entry.elements.at(k);
            if (equal) {
                match = &entry;
                break;
            }
        }
        if (!match) {
            ++j;
            continue;
        }
        const int last = j + int(match->elements.size()) - 1;
        const interaction::TextRange range{m_words[j].range.start, m_words[last].range.end};
        if (range.start < range.end) {
            ExtensivePhrase phrase;
            phrase.range = range;
            phrase.firstToken = j;
            phrase.lastToken = last;
            phrase.text = match->hasWords ? match->words : m_text.mid(range.start, range.end - range.start);
            phrase.translation = match->translation;
            for (int k = j; k <= last; ++k)
                m_phraseOfToken[k] = int(m_phrases.size());
            m_phrases.push_back(phrase);
        }
        j = last + 1;
    }
    for (const ExtensivePhrase &phrase : m_phrases)
        m_annotations.push_back({phrase.range, interaction::ParagraphUnderline::dashed});
}

const ExtensivePhrase *ExtensiveParagraphContent::phraseAt(int index) const
{
    if (index < 0 || index >= int(m_phraseOfToken.size()) || m_phraseOfToken[index] < 0)
        return nullptr;
    return &m_phrases[m_phraseOfToken[index]];
}

} // namespace article
