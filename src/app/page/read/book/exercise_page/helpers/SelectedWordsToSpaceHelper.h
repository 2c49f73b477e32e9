#pragma once

// Choose words for blanks ("选词填空"): the marked words are left out of the sentence and offered
// as tiles in random order; the active blank takes the tapped tile. Blanks are answered
// strictly from left to right.

#include "BaseWordHelper.h"

#include <random>

namespace reader {

class SelectedWordsToSpaceHelper : public BaseWordHelper {
    Q_OBJECT
public:
    explicit SelectedWordsToSpaceHelper(QObject *parent = nullptr);
    QString engineName() const override { return QStringLiteral("SelectedWordsToSpaceHelper"); }

    void initHelper(const CatalogueDetailData &chapter, int startIndex) override;

    core::Observable<EnglishShowStatus> showStatus{EnglishShowStatus::hideCn};
    // The tile pool of the current sentence.
    const QList<SelectSpaceWordsEntity *> &shuffledWords() const { return m_shuffledWords; }

    void resetWordStatus();
    void activeSpace();
    QList<SelectSpaceWordsEntity *> generateShuffledWordsList() const;
    // The card's tile tap: marks the tile and judges it on the active blank.
    void tapTile(SelectSpaceWordsEntity *tile);
    void judgeSelectedWords(const TextList *word);
    void autoToNextSpace(SelectSpaceWordsEntity *blank);
    void playConfettiIfNeeded();
    SelectSpaceWordsEntity *activeBlank() const;

    // The marks a tile is shown as nothing (no width) in the card.
    static const QStringList &cardPunctuation();
    // Tests fix the shuffle.
    static void setShuffleSeedForTesting(std::optional<unsigned> seed);

signals:
    void poolChanged();

protected:
    WordEntityBase *makeEntity(const TextList &item, bool punctuation) override
    {
        return new SelectSpaceWordsEntity(item, !punctuation && item.inputType == 1);
    }
    bool canToNext() const override;
    void onCurrentIndexChanged() override;

private:
    SelectSpaceWordsEntity *at(int position) const;
    QList<SelectSpaceWordsEntity *> m_shuffledWords;
};

class OfflineDictationHelper : public BaseWordHelper {
    Q_OBJECT
public:
    explicit OfflineDictationHelper(QObject *parent = nullptr) : BaseWordHelper(parent) {}
    QString engineName() const override { return QStringLiteral("OfflineDictationHelper"); }

    core::Observable<EnglishShowStatus> showStatus{EnglishShowStatus::show};

protected:
    WordEntityBase *makeEntity(const TextList &item, bool) override { return new OfflineDictationEntity(item, false); }
    bool canToNext() const override { return enableAutoPlayNext(); }
    Duration autoNextDelay() const override
    {
        const int interval = settingIntervalTime();
        return interval > 0 ? Duration(std::chrono::seconds(interval)) : kTurnDelay;
    }
};

} // namespace reader
