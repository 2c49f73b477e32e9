/*
 * Turns one sentence's server data into coloured word chips and finds the chip to highlight at a
 * playback time. Both jobs rest on mapWordsToRenderedIndexes, which pairs two word lists by their
 * normalised forms: renderedWords uses it to put grammar colours on chips, activeWordIndex to get
 * from a spoken timing to a chip. Colour text goes through parseColor for chips and legend alike,
 * so both accept the same notations. Nothing is remembered between calls, so activeWordIndex must
 * be given the chips of the same sentence.
 */
#include "page/read/textbook_reading/textbook_reading_page/TextbookSentenceWords.h"

#include <QRegularExpression>

namespace textbook {

std::vector<TextbookRenderedWord> renderedWords(const TextbookSentence &sentence)
{
    std::vector<TextbookRenderedWord> words;
    for (const auto &item : sentence.textList) {
        const QString text = item.words.value_or(QString()).trimmed();
        if (!text.isEmpty())
            words.push_back({text, std::nullopt});
    }
    if (!words.empty()) {
        QStringList chips;
        for (const auto &word : words)
            chips << word.text;
        std::vector<std::optional<QString>> grammarTexts;
        // Runs parallel to grammarTexts. Blank grammar texts are left out of both lists, so
        // matched[i] and grammars[i] below speak of the same entry.
        std::vector<const model::textbook_unit_data::TextbookGrammar *> grammars;
        for (const auto &grammar : sentence.grammarList) {
            const QString text = grammar.text.value_or(QString()).trimmed();
            if (text.isEmpty())
                continue;
            grammarTexts.push_back(text);
            grammars.push_back(&grammar);
        }
        const std::vector<int> matched = mapWordsToRenderedIndexes(chips, grammarTexts);
        for (std::size_t i = 0; i < matched.size(); ++i)
            if (matched[i] >= 0)
                words[std::size_t(matched[i])].color = parseColor(grammars[i]->backgroundColor);
        return words;
    }
    // Blank text items fall through to here, but a grammar or timing list that has entries ends
    // the search even when all its texts are blank. The result is then empty and the later sources
    // are not tried.
    if (!sentence.grammarList.empty()) {
        for (const auto &grammar : sentence.grammarList) {
            const QString text = grammar.text.value_or(QString()).trimmed();
            if (!text.isEmpty())
                words.push_back({text, parseColor(grammar.backgroundColor)});
        }
        return words;
    }
    if (!sentence.sentenceWordsTimeData.empty()) {
        for (const auto &timing : sentence.sentenceWordsTimeData) {
            const QString text = timing.word.value_or(QString()).trimmed();
            if (!text.isEmpty())
                words.push_back({text, std::nullopt});
        }
        return words;
    }
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const QString &piece : sentence.displayEnglish().split(blanks, Qt::SkipEmptyParts))
        words.push_back({piece, std::nullopt});
    return words;
}

// "Don't," becomes "dont", so case and punctuation do not hinder a match. A word with no ASCII
// letter or digit, such as "—", becomes empty.
QString normalizeRenderedWord(const QString &word)
{
    const QString lower = word.trimmed().toLower();
    QString out;
    out.reserve(lower.size());
    for (const QChar c : lower)
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            out.append(c);
    return out;
}

// Chips "the cat the" with words "the dog the" give 0, -1, 2: the second "the" cannot take chip 0
// again because the search starts after the last match.
std::vector<int> mapWordsToRenderedIndexes(const QStringList &rendered, const std::vector<std::optional<QString>> &words)
{
    QStringList forms;
    forms.reserve(rendered.size());
    for (const QString &chip : rendered)
        forms << normalizeRenderedWord(chip);
    std::vector<int> result;
    result.reserve(words.size());
    int cursor = 0;
    for (const auto &word : words) {
        const QString form = normalizeRenderedWord(word.value_or(QString()));
        int found = -1;
        // Two words of pure punctuation both normalise to empty; without this test they would
        // count as a match.
        if (!form.isEmpty()) {
            for (int i = cursor; i < forms.size(); ++i) {
                if (forms[i] == form) {
                    found = i;
                    // The cursor moves only on a match, so a word that has no chip does not use up
                    // the chips behind it.
                    cursor = i + 1;
                    break;
                }
            }
        }
        result.push_back(found);
    }
    return result;
}

int activeWordIndex(const TextbookSentence &sentence, bool isSelected, bool playing, std::chrono::microseconds position,
                    const std::vector<TextbookRenderedWord> &rendered)
{
    if (!isSelected || !playing)
        return -1;
    const auto &timings = sentence.sentenceWordsTimeData;
    if (timings.empty())
        return -1;
    const qint64 ms = position.count() / 1000;
    if (ms < 0)
        return -1;
    int spoken = -1;
    for (std::size_t i = 0; i < timings.size(); ++i) {
        const auto &timing = timings[i];
        if (!timing.beginTime || !timing.endTime || *timing.endTime < *timing.beginTime)
            continue;
        // Both ends count and the first hit wins: with timings 0–400 and 400–900, position 400
        // gives the first.
        if (*timing.beginTime <= ms && ms <= *timing.endTime) {
            spoken = int(i);
            break;
        }
    }
    if (spoken < 0)
        return -1;
    QStringList chips;
    for (const auto &word : rendered)
        chips << word.text;
    std::vector<std::optional<QString>> timingWords;
    for (const auto &timing : timings)
        timingWords.push_back(timing.word);
    // The whole timing list is mapped, not just the spoken word, so a repeated word finds its own
    // chip: in "the cat the" timing 2 gives chip 2, where a lone lookup would give 0.
    const int matched = mapWordsToRenderedIndexes(chips, timingWords)[std::size_t(spoken)];
    if (matched >= 0)
        return matched;
    // Without a text match the position in the list serves instead, but only when there is one
    // chip per timing; otherwise the index could point at the wrong chip or past the end.
    return rendered.size() == timings.size() ? spoken : -1;
}

namespace {

std::optional<QColor> parseFunctional(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^rgba?\\(([^)]+)\\)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    QStringList pieces = match.captured(1).split(QLatin1Char(','));
    for (QString &piece : pieces)
        piece = piece.trimmed();
    if (pieces.size() < 3)
        return std::nullopt;
    int channels[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const qlonglong value = pieces[i].toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        // Keeps the low eight bits, so an out-of-range channel wraps instead of being clamped: 256
        // becomes 0 and 300 becomes 44.
        channels[i] = int(value & 0xFF);
    }
    double alpha = 1.0;
    // The fourth piece is read whether the text says rgb or rgba. "0.5" and "50%" both give 0.5,
    // and the clamp keeps the result within 0 to 1.
    if (pieces.size() >= 4) {
        const QString raw = pieces[3];
        QString digits = raw;
        digits.remove(QLatin1Char('%'));
        bool ok = false;
        double value = digits.toDouble(&ok);
        if (!ok)
            value = 1.0;
        if (raw.contains(QLatin1Char('%')))
            value /= 100.0;
        alpha = std::clamp(value, 0.0, 1.0);
    }
    QColor color(channels[0], channels[1], channels[2]);
    color.setAlphaF(float(alpha));
    return color;
}

std::optional<QColor> argbColor(const QString &hex)
{
    bool ok = false;
    const qulonglong value = hex.toULongLong(&ok, 16);
    if (!ok)
        return std::nullopt;
    const quint32 argb = quint32(value & 0xFFFFFFFFu);
    return QColor::fromRgba(argb);
}

} // namespace

std::optional<QColor> parseColor(const std::optional<QString> &text)
{
    const QString trimmed = text.value_or(QString()).trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (auto functional = parseFunctional(trimmed))
        return functional;
    QString lower = trimmed.toLower();
    if (lower.startsWith(QStringLiteral("0x")))
        return argbColor(lower.mid(2));
    if (lower.startsWith(QLatin1Char('#')))
        lower = lower.mid(1);
    // Short forms are widened step by step to eight digits: "#1b8" becomes "11bb88", then
    // "ff11bb88", which is opaque. Any other length is refused.
    if (lower.size() == 3) {
        QString doubled;
        for (const QChar c : lower)
            doubled.append(c).append(c);
        lower = doubled;
    }
    if (lower.size() == 6)
        lower.prepend(QStringLiteral("ff"));
    if (lower.size() != 8)
        return std::nullopt;
    return argbColor(lower);
}

std::vector<LegendEntry> syntaxLegend(const std::vector<TextbookSentence> &sentences)
{
    std::vector<LegendEntry> entries;
    for (const auto &sentence : sentences) {
        for (const auto &grammar : sentence.grammarList) {
            const QString tag = grammar.tagName.value_or(QString()).trimmed();
            const auto color = parseColor(grammar.backgroundColor);
            // An entry without a readable colour is passed over whole, so it neither adds a tag
            // nor replaces a colour found earlier.
            if (tag.isEmpty() || !color)
                continue;
            auto it = std::find_if(entries.begin(), entries.end(), [&](const LegendEntry &e) { return e.tag == tag; });
            if (it == entries.end())
                entries.push_back({tag, *color});
            else
                it->color = *color;
        }
    }
    return entries;
}

} // namespace textbook
