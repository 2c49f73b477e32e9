/*
 * Judges single words and maps the results to colours and sounds. A typed blank compares its text
 * with its answer in judgeInputWords(), a choose-words blank compares a tapped tile's word in
 * setSelectedWords(); both set an observable result, from which the cards redraw, and play a sound
 * through ExerciseSounds. The extension structs are stateless look-ups. Focus holders and the text
 * controller are created on first request as children of their entity.
 */
#include "WordEntities.h"

#include "common/audio/TxVoiceUtils.h"
#include "core/extension/StringExtension.h"
#include "core/utils/AppEvents.h"

namespace reader {

namespace {
std::function<void(const QString &)> &soundSink()
{
    static std::function<void(const QString &)> sink;
    return sink;
}
} // namespace

void ExerciseSounds::play(const QString &asset)
{
    // The normal status has an empty sound path, so it can be passed here and stays silent.
    if (asset.isEmpty())
        return;
    if (soundSink()) {
        soundSink()(asset);
        return;
    }
    media::TxVoiceUtils::instance().playAsset(asset);
}

void ExerciseSounds::setSinkForTesting(std::function<void(const QString &)> sink) { soundSink() = std::move(sink); }

QColor WordsOnlineDictationStatusExtension::color(WordsOnlineDictationStatus status, bool darkMode)
{
    switch (status) {
    case WordsOnlineDictationStatus::right: return QColor(0x4C, 0xAF, 0x50);
    case WordsOnlineDictationStatus::wrong: return QColor(0xFF, 0x70, 0x4F);
    case WordsOnlineDictationStatus::normal: break;
    }
    return darkMode ? QColor(Qt::white) : QColor(Qt::black);
}

QString WordsOnlineDictationStatusExtension::sound(WordsOnlineDictationStatus status)
{
    switch (status) {
    case WordsOnlineDictationStatus::right: return ExerciseSounds::kSuccess;
    case WordsOnlineDictationStatus::wrong: return ExerciseSounds::kFailure;
    case WordsOnlineDictationStatus::normal: break;
    }
    return {};
}

WordsOnlineDictationEntity::WordsOnlineDictationEntity(TextList word, bool isSpace, QObject *parent)
    : WordEntityBase(std::move(word), isSpace, parent)
{
    if (!isSpace)
        return;
    // Deleting on the keyboard while this blank holds the focus takes back its judgement.
    m_keyboardEvents = core::EventBusHelper::eventBus().on<core::CustomKeyboardEvent>(
        this, [this](const core::CustomKeyboardEvent &event) {
            if (event.type != core::KeyboardEventType::deleteWords)
                return;
            // The members are read directly, because focusNode() and systemFocusNode() would
            // create a holder merely to ask it about the focus.
            if ((m_focusNode && m_focusNode->hasFocus()) || (m_systemFocusNode && m_systemFocusNode->hasFocus()))
                status = WordsOnlineDictationStatus::normal;
        });
}

WordsOnlineDictationEntity::~WordsOnlineDictationEntity() { m_keyboardEvents.cancel(); }

interaction::FocusNode *WordsOnlineDictationEntity::focusNode()
{
    if (!m_focusNode)
        m_focusNode = new interaction::FocusNode(this);
    return m_focusNode;
}

interaction::FocusNode *WordsOnlineDictationEntity::systemFocusNode()
{
    if (!m_systemFocusNode)
        m_systemFocusNode = new interaction::FocusNode(this);
    return m_systemFocusNode;
}

interaction::TextEditingController *WordsOnlineDictationEntity::textEditingController()
{
    if (!m_text)
        m_text = new interaction::TextEditingController(QString(), this);
    return m_text;
}

bool WordsOnlineDictationEntity::isEqualWords() const
{
    if (!word.words)
        return false;
    // Both sides go through the same cleaning, so differences that cleanInput() removes do not
    // count against the learner.
    return core::StringExtension::cleanInput(typedText()) == core::StringExtension::cleanInput(word.words->toLower());
}

bool WordsOnlineDictationEntity::judgeInputWords()
{
    // Equality is tested before emptiness: an answer that is present but empty is right with
    // nothing typed, whereas an absent one never is.
    if (isEqualWords()) {
        status = WordsOnlineDictationStatus::right;
        ExerciseSounds::play(WordsOnlineDictationStatusExtension::sound(WordsOnlineDictationStatus::right));
        return true;
    }
    if (!typedText().isEmpty()) {
        status = WordsOnlineDictationStatus::wrong;
        ExerciseSounds::play(WordsOnlineDictationStatusExtension::sound(WordsOnlineDictationStatus::wrong));
        return false;
    }
    status = WordsOnlineDictationStatus::normal;
    return false;
}

void WordsOnlineDictationEntity::dispose()
{
    m_keyboardEvents.cancel();
    for (auto *node : {m_focusNode.data(), m_systemFocusNode.data()}) {
        if (node) {
            node->unfocus();
            // Deletion waits for the event loop, so a holder whose own signal led here is not
            // destroyed in the middle of its work.
            node->deleteLater();
        }
    }
    // With the pointers cleared, a second dispose() finds nothing to release, and a later
    // focusNode() call makes a new holder instead of returning one about to be deleted. The text
    // controller is kept, so typedText() still answers.
    m_focusNode = nullptr;
    m_systemFocusNode = nullptr;
}

QColor SpaceStateExtension::getBoardColor(SpaceStatus status, bool darkMode)
{
    // The active blank has the same half-transparent blue in both looks, which is why this is
    // decided before darkMode.
    if (status == SpaceStatus::select) {
        QColor blue(0x21, 0x96, 0xF3);
        blue.setAlphaF(0.5);
        return blue;
    }
    if (darkMode) {
        QColor white(Qt::white);
        white.setAlphaF(0.7);
        return white;
    }
    return QColor(Qt::black);
}

QColor SpaceResultExtension::getColor(SpaceResult result, int wrongCount, bool darkMode)
{
    switch (result) {
    case SpaceResult::wrong: return QColor(0xF4, 0x43, 0x36);
    // A right word found after at most two wrong tries is blue; three or more tries turn it
    // orange.
    case SpaceResult::right: return wrongCount <= 2 ? QColor(0x8C, 0xC3, 0xF7) : QColor(0xF9, 0x84, 0x3A);
    case SpaceResult::normal: break;
    }
    return darkMode ? QColor(0xBD, 0xBD, 0xBD) : QColor(0x9E, 0x9E, 0x9E);
}

QColor SelectedWordsStatusExtension::getBorderColor(ShuffledWordsStatus status, bool darkMode)
{
    if (status == ShuffledWordsStatus::select)
        return QColor(Qt::transparent);
    if (darkMode) {
        QColor white(Qt::white);
        white.setAlphaF(0.24);
        return white;
    }
    return QColor(0, 0, 0, 100);
}

void SelectSpaceWordsEntity::setSelectedWords(const TextList *selected)
{
    m_selected = selected;
    // The texts must match exactly, including case and spaces: "Cat" does not fill a blank for
    // "cat". A null word counts as a wrong try.
    const bool right = selected && selected->words.value_or(QString()) == answer();
    if (right) {
        spaceResult = SpaceResult::right;
    } else {
        wrongCount = wrongCount() + 1;
        spaceResult = SpaceResult::wrong;
    }
    // The chosen word is a plain pointer nobody can watch. After two wrong tiles in a row the
    // result is wrong both times although the word changed, so the result is announced explicitly.
    spaceResult.refresh();
    ExerciseSounds::play(right ? ExerciseSounds::kSuccess : ExerciseSounds::kFailure);
}

} // namespace reader
