#pragma once

// The two typing exercises: whole-sentence dictation ("键盘填词", every word a blank) and
// marked-word dictation ("在线听写", the marked words are blanks). A box is judged when its text
// matches or on Enter; a right box locks and the focus moves to the next blank; when every
// blank is right a burst plays and, with the audio stopped, the page turns 2 s later.

#include "BaseWordHelper.h"

namespace reader {

class TypingWordsHelper : public BaseWordHelper {
    Q_OBJECT
public:
    explicit TypingWordsHelper(EnglishShowStatus cover, QObject *parent = nullptr);

    void initHelper(const CatalogueDetailData &chapter, int startIndex) override;
    void clean() override;

    core::Observable<EnglishShowStatus> showStatus;

    WordsOnlineDictationEntity *entityAt(int position) const;
    // The position of the first blank whose typed text is empty, or -1.
    int findNearestSpaceIndex() const;
    // Where the focus goes when the audio starts; none when there is nowhere to go.
    virtual WordsOnlineDictationEntity *findNextSpace() const = 0;
    // Judges the blank of `word` (by identity) again and moves the focus on (see above).
    void toNextSpace(const TextList *word);
    void playConfettiIfNeeded();
    int blankCount() const;
    int rightCount() const;

    // The blank the engine last asked to focus (none after the focus was taken away).
    WordsOnlineDictationEntity *focusTarget() const { return m_focusTarget; }

signals:
    void focusRequested(reader::WordsOnlineDictationEntity *entity);

protected:
    bool canToNext() const override;
    void playVoiceCalled() override;
    void clearFocus();
    void focusOn(WordsOnlineDictationEntity *entity);

private:
    QPointer<WordsOnlineDictationEntity> m_focusTarget;
};

class WordsOnlineDictationHelper : public TypingWordsHelper {
    Q_OBJECT
public:
    explicit WordsOnlineDictationHelper(QObject *parent = nullptr) : TypingWordsHelper(EnglishShowStatus::show, parent) {}
    QString engineName() const override { return QStringLiteral("WordsOnlineDictationHelper"); }
    // The first empty blank, else the sentence's first entity, else none.
    WordsOnlineDictationEntity *findNextSpace() const override;

protected:
    WordEntityBase *makeEntity(const TextList &item, bool punctuation) override
    {
        return new WordsOnlineDictationEntity(item, !punctuation);
    }
};

class KeyboardInputWordsHelper : public TypingWordsHelper {
    Q_OBJECT
public:
    explicit KeyboardInputWordsHelper(QObject *parent = nullptr) : TypingWordsHelper(EnglishShowStatus::hideCn, parent) {}
    QString engineName() const override { return QStringLiteral("KeyboardInputWordsHelper"); }
    // The first empty blank, or none.
    WordsOnlineDictationEntity *findNextSpace() const override;

protected:
    WordEntityBase *makeEntity(const TextList &item, bool punctuation) override
    {
        return new WordsOnlineDictationEntity(item, !punctuation && item.inputType == 1);
    }
};

} // namespace reader
