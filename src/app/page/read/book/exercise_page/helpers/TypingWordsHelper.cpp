/*
 * Drives typed answers by deciding which blank holds the focus and when the sentence is done.
 * playVoiceCalled() focuses the blank chosen by the subclass's findNextSpace(); toNextSpace()
 * judges a blank and focuses the one after it, or celebrates when none follows and all are right.
 * Typed text, status and focus holders live in the entities, while the helper keeps just the
 * current focus target. The casts rely on the subclasses' makeEntity(), which create
 * WordsOnlineDictationEntity objects.
 */
#include "TypingWordsHelper.h"

namespace reader {

TypingWordsHelper::TypingWordsHelper(EnglishShowStatus cover, QObject *parent)
    : BaseWordHelper(parent), showStatus(cover)
{
}

void TypingWordsHelper::initHelper(const CatalogueDetailData &chapter, int startIndex)
{
    BaseWordHelper::initHelper(chapter, startIndex);
    auto *settings = settingsController();
    darkMode = settings->isDarkMode;
    // The stored settings may arrive after the start: the page still opens in the stored look.
    settings->loaded().then(this, [this, settings]() {
        if (settings)
            darkMode = settings->isDarkMode;
    });
    useSystemKeyboard = true;
}

WordsOnlineDictationEntity *TypingWordsHelper::entityAt(int position) const
{
    const auto &words = wordsList();
    if (position < 0 || position >= words.size())
        return nullptr;
    return static_cast<WordsOnlineDictationEntity *>(words[position]);
}

int TypingWordsHelper::findNearestSpaceIndex() const
{
    const auto &words = wordsList();
    for (int i = 0; i < words.size(); ++i) {
        auto *entity = static_cast<WordsOnlineDictationEntity *>(words[i]);
        if (entity->isSpace && entity->typedText().isEmpty())
            return i;
    }
    return -1;
}

WordsOnlineDictationEntity *WordsOnlineDictationHelper::findNextSpace() const
{
    if (const int i = findNearestSpaceIndex(); i >= 0)
        return entityAt(i);
    // With no empty blank left the first entity is taken, blank or not; in a sentence without
    // words entityAt(0) gives null and focusOn() then merely clears the focus.
    return entityAt(0);
}

WordsOnlineDictationEntity *KeyboardInputWordsHelper::findNextSpace() const
{
    // The -1 for "no empty blank" is out of range for entityAt(), which turns it into null.
    return entityAt(findNearestSpaceIndex());
}

int TypingWordsHelper::blankCount() const
{
    int count = 0;
    for (auto *word : wordsList())
        count += word->isSpace ? 1 : 0;
    return count;
}

int TypingWordsHelper::rightCount() const
{
    int count = 0;
    for (auto *word : wordsList())
        count += static_cast<WordsOnlineDictationEntity *>(word)->status() == WordsOnlineDictationStatus::right ? 1 : 0;
    return count;
}

bool TypingWordsHelper::canToNext() const { return rightCount() == blankCount(); }

void TypingWordsHelper::clearFocus()
{
    // All sentences are walked, not just the current one, because the focused blank may belong to
    // a sentence that was just left.
    for (const auto &sentence : sentenceList()) {
        for (auto *word : sentence.words) {
            auto *entity = static_cast<WordsOnlineDictationEntity *>(word);
            if (entity->isSpace) {
                entity->focusNode()->unfocus();
                entity->systemFocusNode()->unfocus();
            }
        }
    }
    m_focusTarget = nullptr;
}

void TypingWordsHelper::focusOn(WordsOnlineDictationEntity *entity)
{
    // Clearing comes first so that two blanks never hold the focus together; a null entity
    // therefore takes the focus away altogether.
    clearFocus();
    if (!entity)
        return;
    m_focusTarget = entity;
    (useSystemKeyboard() ? entity->systemFocusNode() : entity->focusNode())->requestFocus();
    emit focusRequested(entity);
}

void TypingWordsHelper::playVoiceCalled() { focusOn(findNextSpace()); }

void TypingWordsHelper::toNextSpace(const TextList *word)
{
    const auto &words = wordsList();
    int found = -1;
    for (int i = 0; i < words.size(); ++i) {
        // Matched by address, since two blanks of a sentence may hold the same text.
        if (words[i]->isSpace && &words[i]->word == word) {
            found = i;
            break;
        }
    }
    if (found >= 0) {
        entityAt(found)->judgeInputWords();
        // With blanks at positions 1, 3 and 4, an answer at 1 moves the focus to 3, whatever the
        // status of that blank.
        for (int i = found + 1; i < words.size(); ++i) {
            if (words[i]->isSpace) {
                focusOn(entityAt(i));
                return;
            }
        }
    }
    // Reached after the last blank, and also when `word` is no blank of this sentence. An earlier
    // blank may still be open, which ends the call without a celebration.
    for (auto *entity : words) {
        if (entity->isSpace &&
            static_cast<WordsOnlineDictationEntity *>(entity)->status() != WordsOnlineDictationStatus::right)
            return;
    }
    playConfettiIfNeeded();
    if (!isPlaying())
        turnLaterIfUnchanged(true);
}

void TypingWordsHelper::playConfettiIfNeeded()
{
    bool anyBlank = false;
    for (auto *word : wordsList()) {
        if (!word->isSpace)
            continue;
        anyBlank = true;
        if (static_cast<WordsOnlineDictationEntity *>(word)->status() != WordsOnlineDictationStatus::right)
            return;
    }
    if (anyBlank)
        emit confetti();
}

void TypingWordsHelper::clean()
{
    // The entities are reached through sentenceList(), so they are disposed of before the base
    // cleans up.
    for (const auto &sentence : sentenceList())
        for (auto *word : sentence.words)
            static_cast<WordsOnlineDictationEntity *>(word)->dispose();
    m_focusTarget = nullptr;
    BaseWordHelper::clean();
}

} // namespace reader
