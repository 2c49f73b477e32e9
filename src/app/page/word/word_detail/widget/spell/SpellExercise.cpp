/*
 * Runs a spelling exercise in which shuffled letter tiles are tapped into slots and checked at
 * once. ensureConfigured() fills the slots, tiles and answers once, until reset() clears them.
 * Taps lead to place() or undo(), and place() ends in checkAll(), which schedules either the
 * success report or a fresh try. m_placed holds the tiles in use and m_current the slot to fill
 * next. Steps that make a pending delayed action obsolete raise m_generation, and the action
 * compares its saved number before doing anything.
 */
#include "page/word/word_detail/widget/spell/SpellExercise.h"

#include "common/audio/TimerSource.h"
#include "core/utils/RandomUtils.h"
#include "core/utils/KeyedDebounce.h"
#include "page/word/word_detail/WordDetailController.h"
#include "page/word/word_detail/bean/audio/TxVoiceUtils.h"
#include "page/word/word_detail/widget/an_other/WordStudyStyle.h"

#include <algorithm>

namespace wordstudy {

namespace {

const QString kLetterSuccess = QStringLiteral("assets/mp3/acoustics/letter_success.mp3");
const QString kLetterFailure = QStringLiteral("assets/mp3/acoustics/letter_failure.mp3");
const QString kDing = QStringLiteral("assets/mp3/acoustics/ding.mp3");
const QString kFailure = QStringLiteral("assets/mp3/acoustics/failure.mp3");

SpellSound phonemeSound(const model::Text &fileNumber)
{
    if (const auto asset = LearnUtil::phonemeAsset(fileNumber))
        return {SpellSound::Kind::asset, *asset};
    return {};
}

SpellSound recordingSound(const model::Text &url)
{
    if (LearnUtil::isWebUrl(url))
        return {SpellSound::Kind::url, *url};
    return {};
}

} // namespace

SpellExercise::SpellExercise(QObject *parent) : QObject(parent), m_random(core::RandomUtils::instance().generator()) {}

// Status 1 or 2 takes the phonics pieces with phoneme sounds, 3 the syllables with their
// recordings; another or missing status leaves the exercise empty. Pieces "sh" and "ip" give
// answers 0: "sh" and 1: "ip", with a slot and a tile each. Slots carry the sound, tiles the
// colour. Repeated calls do nothing until reset(), even if the word brought no pieces.
void SpellExercise::ensureConfigured(const WordDetailBean &bean)
{
    if (m_initialised)
        return;
    m_initialised = true;
    ++m_generation;
    const int kind = bean.enWordsStatus ? int(bean.enWordsStatus->toInt()) : 0;
    auto add = [this](const QString &letters, const SpellSound &sound, const QColor &colour) {
        const int i = int(m_slots.size());
        m_answers.insert(i, letters);
        m_slots.append(SpellBean{letters, sound, false, false, -1, {}});
        m_tiles.append(SpellBean{letters, {}, false, false, -1, colour});
    };
    if ((kind == 1 || kind == 2) && bean.exercisePhonicsSplitData) {
        for (const auto &piece : bean.exercisePhonicsSplitData->letterSplitDataList.value_or(
                 std::vector<model::word_detail_bean::PhonicsLetterSplitDataList>{}))
            add(piece.wordsLetter.value_or(QString()), phonemeSound(piece.letterSymbolFile),
                LearnUtil::colorOf(piece.wordsTopShowColor, style::kTextDark));
    } else if (kind == 3 && bean.enSyllableSplitData) {
        for (const auto &piece : bean.enSyllableSplitData->letterSplitDataList.value_or(
                 std::vector<model::word_detail_bean::LetterSplitDataList>{}))
            add(piece.wordsLetter.value_or(QString()), recordingSound(piece.letterVoice),
                LearnUtil::colorOf(piece.wordsTopShowColor, style::kTextDark));
    }
    shuffleTiles(false);
    emit changed();
}

void SpellExercise::reset()
{
    // Drops a success or retry still waiting from the old word.
    ++m_generation;
    m_answers.clear();
    m_slots.clear();
    m_tiles.clear();
    m_placed.clear();
    m_current = 0;
    m_success = false;
    m_initialised = false;
    emit changed();
}

// Tiles are known by their position, so shuffling is only valid while none is placed. With
// mustChange the letters are compared, not the tiles: swapping the two "a" of "a", "b", "a" does
// not count as a change. If all letters are equal, no order could differ, so one shuffle is
// enough. The limit of 20 attempts bounds the loop, and the last order then stands.
void SpellExercise::shuffleTiles(bool mustChange)
{
    if (m_tiles.size() < 2)
        return;
    QStringList before;
    for (const SpellBean &tile : std::as_const(m_tiles))
        before << tile.spellLetter;
    const bool allSame = std::all_of(before.cbegin(), before.cend(), [&](const QString &t) { return t == before.first(); });
    for (int attempt = 0; attempt < 20; ++attempt) {
        std::shuffle(m_tiles.begin(), m_tiles.end(), m_random);
        if (!mustChange || allSame)
            return;
        QStringList after;
        for (const SpellBean &tile : std::as_const(m_tiles))
            after << tile.spellLetter;
        if (after != before)
            return;
    }
}

void SpellExercise::play(const SpellSound &sound)
{
    if (sound.kind == SpellSound::Kind::url)
        TxVoiceUtils::instance().playNetUrl(WordVoiceType::other, sound.source);
    else if (sound.kind == SpellSound::Kind::asset)
        TxVoiceUtils::instance().playAsset(WordVoiceType::other, sound.source);
}

QString SpellExercise::listItem(const SpellSound &sound)
{
    return sound.kind == SpellSound::Kind::none ? QString() : sound.source;
}

void SpellExercise::tapTile(int tile)
{
    if (tile < 0 || tile >= m_tiles.size())
        return;
    if (m_placed.contains(tile))
        undo(tile);
    else
        place(tile);
}

// A filled slot gives its tile back; an empty one becomes the next to fill. Choosing a slot needs
// no new generation, since delayed actions are only scheduled once every slot is filled.
void SpellExercise::tapSlot(int slot)
{
    if (slot < 0 || slot >= m_slots.size())
        return;
    const SpellBean &bean = m_slots.at(slot);
    if (bean.isFill) {
        undo(bean.checkIndex);
        return;
    }
    play(bean.spellVoice);
    m_current = slot;
    emit changed();
}

// Raising the generation cancels a success or retry that was waiting on the full row. The freed
// slot gets its expected letters back, keeps its sound and becomes the current one, so the next
// tile lands there.
void SpellExercise::undo(int tile)
{
    ++m_generation;
    m_placed.remove(tile);
    m_success = false;
    for (int i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i].isFill && m_slots[i].checkIndex == tile) {
            m_current = i;
            m_slots[i] = SpellBean{m_answers.value(i), m_slots[i].spellVoice, false, false, -1, {}};
            play(m_slots[i].spellVoice);
            break;
        }
    }
    emit changed();
}

// Leaves m_current unchanged when every slot is filled; place() then sees a filled slot and adds
// no further sound.
void SpellExercise::moveToFirstEmpty()
{
    for (int i = 0; i < m_slots.size(); ++i) {
        if (!m_slots[i].isFill) {
            m_current = i;
            return;
        }
    }
}

// Compares letters, not positions, so either of two equal tiles is right in either slot. With
// answers "sh" and "ip", tapping "ip" first fills slot 0 as wrong, moves to slot 1 and queues the
// failure sound followed by that slot's sound. A wrong tile stays until it is undone or the row is
// full. While the current slot is filled, the tap is ignored.
void SpellExercise::place(int tile)
{
    if (m_current < 0 || m_current >= m_slots.size() || m_slots[m_current].isFill)
        return;
    ++m_generation;
    m_placed.insert(tile, 1);
    const QString letters = m_tiles[tile].spellLetter;
    const bool right = letters == m_answers.value(m_current);
    m_slots[m_current] = SpellBean{letters, m_slots[m_current].spellVoice, true, right, tile, {}};
    QStringList sounds{right ? kLetterSuccess : kLetterFailure};
    moveToFirstEmpty();
    if (!m_slots[m_current].isFill) {
        const QString next = listItem(m_slots[m_current].spellVoice);
        if (!next.isEmpty())
            sounds << next;
    }
    TxVoiceUtils::instance().playAudioList(sounds);
    emit changed();
    checkAll();
}

// Does nothing until the row is full. place() calls it right after filling a slot, so the list is
// not empty here; an empty one would pass both checks and count as solved.
void SpellExercise::checkAll()
{
    if (std::any_of(m_slots.cbegin(), m_slots.cend(), [](const SpellBean &slot) { return !slot.isFill; }))
        return;
    const int generation = m_generation;
    auto &timers = core::KeyedDebounce::timerSource();
    if (std::all_of(m_slots.cbegin(), m_slots.cend(), [](const SpellBean &slot) { return slot.isRight; })) {
        m_success = true;
        emit changed();
        // The step is reported only after the delay, so taking a tile back in the meantime
        // withdraws the success.
        timers.singleShot(this, kSuccessDelay, [this, generation]() {
            if (generation != m_generation)
                return;
            TxVoiceUtils::instance().playAsset(WordVoiceType::other, kDing);
            if (WordDetailController *details = WordDetailController::to())
                details->refreshDetailBack({AllStudyCallBack{StepType::spell, std::nullopt}});
        });
        return;
    }
    timers.singleShot(this, kResetDelay, [this, generation]() {
        if (generation != m_generation)
            return;
        ++m_generation;
        for (int i = 0; i < m_slots.size(); ++i)
            m_slots[i] = SpellBean{m_answers.value(i), m_slots[i].spellVoice, false, false, -1, {}};
        m_current = 0;
        // Must be cleared before the shuffle, because its keys are tile positions that mean other
        // tiles afterwards.
        m_placed.clear();
        shuffleTiles(true);
        TxVoiceUtils::instance().playAsset(WordVoiceType::other, kFailure);
        emit changed();
    });
}

} // namespace wordstudy
