#pragma once

// The word entities of the sentence exercises: one per word item of a sentence. A blank is a
// word the learner answers; the typing exercises judge typed text, the choose-words exercise
// judges tapped tiles, pen-and-paper dictation judges nothing.

#include "common/keyboard/FocusNode.h"
#include "common/keyboard/TextEditingController.h"
#include "common/repository/model/CatalogueDetailData.h"
#include "core/base/Observable.h"
#include "core/utils/EventBusHelper.h"

#include <QColor>
#include <QObject>
#include <QPointer>

#include <functional>

namespace reader {

using TextList = model::catalogue_detail_data::TextList;

// The answer sounds ("assets/mp3/acoustics/..."); they play on the shared short-sound player
// unless a test installed its own sink.
class ExerciseSounds {
public:
    static inline const QString kSuccess = QStringLiteral("assets/mp3/acoustics/success-1.mp3");
    static inline const QString kFailure = QStringLiteral("assets/mp3/acoustics/failure-1.mp3");
    static void play(const QString &asset);
    static void setSinkForTesting(std::function<void(const QString &)> sink);
};

class WordEntityBase : public QObject {
    Q_OBJECT
public:
    WordEntityBase(TextList word, bool isSpace, QObject *parent = nullptr)
        : QObject(parent), word(std::move(word)), isSpace(isSpace)
    {
    }
    // The word item, kept untrimmed; identity of a word is the address of this member.
    const TextList word;
    const bool isSpace;
    QString answer() const { return word.words.value_or(QString()); }
};

class OfflineDictationEntity : public WordEntityBase {
    Q_OBJECT
public:
    using WordEntityBase::WordEntityBase;
};

enum class WordsOnlineDictationStatus { normal, right, wrong };

// Colour and sound of a typed word's status.
struct WordsOnlineDictationStatusExtension {
    static QColor color(WordsOnlineDictationStatus status, bool darkMode);
    // Empty for `normal`.
    static QString sound(WordsOnlineDictationStatus status);
};

class WordsOnlineDictationEntity : public WordEntityBase {
    Q_OBJECT
public:
    WordsOnlineDictationEntity(TextList word, bool isSpace, QObject *parent = nullptr);
    ~WordsOnlineDictationEntity() override;

    core::Observable<WordsOnlineDictationStatus> status{WordsOnlineDictationStatus::normal};
    core::Observable<bool> showTips{false};

    interaction::FocusNode *focusNode();
    interaction::FocusNode *systemFocusNode();
    interaction::TextEditingController *textEditingController();
    QString typedText() const { return m_text ? m_text->text() : QString(); }

    // The typed text and the answer, both cleaned, are equal; an absent answer never equals.
    bool isEqualWords() const;
    // Right: status right with its sound, true. Wrong non-empty text: wrong with its sound.
    // Empty: normal, no sound.
    bool judgeInputWords();
    // Ends the keyboard-event subscription and gives up and releases both focus holders.
    void dispose();

private:
    QPointer<interaction::FocusNode> m_focusNode;
    QPointer<interaction::FocusNode> m_systemFocusNode;
    QPointer<interaction::TextEditingController> m_text;
    core::EventSubscription m_keyboardEvents;
};

enum class SpaceStatus { normal, select };
enum class SpaceResult { normal, right, wrong };
enum class ShuffledWordsStatus { normal, select };

struct SpaceStateExtension {
    static QColor getBoardColor(SpaceStatus status, bool darkMode);
};
struct SpaceResultExtension {
    static QColor getColor(SpaceResult result, int wrongCount, bool darkMode);
};
struct SelectedWordsStatusExtension {
    static QColor getBorderColor(ShuffledWordsStatus status, bool darkMode);
};

class SelectSpaceWordsEntity : public WordEntityBase {
    Q_OBJECT
public:
    using WordEntityBase::WordEntityBase;

    core::Observable<int> wrongCount{0};
    core::Observable<SpaceStatus> spaceStatus{SpaceStatus::normal};
    core::Observable<SpaceResult> spaceResult{SpaceResult::normal};
    core::Observable<ShuffledWordsStatus> shuffledStatus{ShuffledWordsStatus::normal};

    // The word of the last tile tapped for this blank (a tile is a blank entity itself).
    const TextList *selectedWords() const { return m_selected; }
    // Stores the word and judges: the same text exactly is right, anything else wrong (one
    // more wrong try); the result's sound plays.
    void setSelectedWords(const TextList *word);

private:
    const TextList *m_selected = nullptr;
};

} // namespace reader
