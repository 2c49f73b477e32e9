#pragma once

// The spell step's exercise without its widgets: the word cut into pieces (slots in word
// order, tiles shuffled), placing a tile into the current slot (judged at once), taking it
// back, and the end of a full row: all right -> success and, 300 ms later, the chime and the
// step-done message; any wrong -> 1 s later every slot empty again and the tiles in a new
// order. Both waits belong to the arrangement they started for: an undo, a reset or a new
// word drops them.

#include "page/word/word_detail/widget/learn/LearnUtil.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QObject>
#include <QRandomGenerator>

namespace wordstudy {

// A piece's sound: a phoneme sound the application built, or a syllable recording's address.
struct SpellSound {
    enum class Kind { none, asset, url };
    Kind kind = Kind::none;
    QString source;
};

struct SpellBean {
    QString spellLetter;
    SpellSound spellVoice;
    bool isFill = false;
    bool isRight = false;
    int checkIndex = -1;
    QColor letterColor;
};

inline const QString kNoSpellText = QStringLiteral("该单词暂无拼的练习");

class SpellExercise : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSuccessDelay{300};
    static constexpr std::chrono::milliseconds kResetDelay{1000};

    explicit SpellExercise(QObject *parent = nullptr);

    // Builds the pieces of `bean` unless already built for the current word.
    void ensureConfigured(const WordDetailBean &bean);
    // Forgets everything; the next ensureConfigured builds afresh.
    void reset();

    bool isInitialised() const { return m_initialised; }
    bool hasAnswers() const { return !m_answers.isEmpty(); }
    const QList<SpellBean> &spellSlots() const { return m_slots; }
    const QList<SpellBean> &tiles() const { return m_tiles; }
    int currentSlot() const { return m_current; }
    bool isPlaced(int tile) const { return m_placed.contains(tile); }
    bool isSuccess() const { return m_success; }

    void tapTile(int tile);
    void tapSlot(int slot);

signals:
    void changed();

private:
    void place(int tile);
    void undo(int tile);
    void checkAll();
    void shuffleTiles(bool mustChange);
    void moveToFirstEmpty();
    static void play(const SpellSound &sound);
    static QString listItem(const SpellSound &sound);

    bool m_initialised = false;
    QMap<int, QString> m_answers;
    QList<SpellBean> m_slots;
    QList<SpellBean> m_tiles;
    QMap<int, int> m_placed;
    int m_current = 0;
    bool m_success = false;
    // Moves on with every change of the arrangement; a wait that finds another one does nothing.
    int m_generation = 0;
    // The tiles' orders are drawn from here (core::RandomUtils::generator).
    QRandomGenerator m_random;
};

} // namespace wordstudy
