/*
 * Runs the exercise in which the blanks of the current sentence double as its tiles, and a tapped
 * tile is judged on the one active blank. Starting a chapter or changing the sentence builds a
 * shuffled pool, activates the first blank and emits poolChanged(). tapTile() then marks the tile
 * and hands its word to judgeSelectedWords(); a right word leaves the pool and autoToNextSpace()
 * moves the active mark on or, when no blank is open any more, ends the sentence. Which blank is
 * active is stored nowhere but in the entities' spaceStatus.
 */
#include "SelectedWordsToSpaceHelper.h"

#include <algorithm>

namespace reader {

namespace {
// One seed shared by all helpers of the process; while it is empty each shuffle draws a fresh one.
std::optional<unsigned> &shuffleSeed()
{
    static std::optional<unsigned> seed;
    return seed;
}
} // namespace

void SelectedWordsToSpaceHelper::setShuffleSeedForTesting(std::optional<unsigned> seed) { shuffleSeed() = seed; }

SelectedWordsToSpaceHelper::SelectedWordsToSpaceHelper(QObject *parent) : BaseWordHelper(parent) {}

const QStringList &SelectedWordsToSpaceHelper::cardPunctuation()
{
    static const QStringList list{QStringLiteral(","), QStringLiteral("."), QStringLiteral("!"), QStringLiteral("?"),
                                  QStringLiteral(";"), QStringLiteral(":"), QStringLiteral("("), QStringLiteral(")"),
                                  QStringLiteral("["), QStringLiteral("]"), QStringLiteral("{"), QStringLiteral("}"),
                                  QStringLiteral("-"), QStringLiteral("\""), QStringLiteral("'")};
    return list;
}

void SelectedWordsToSpaceHelper::initHelper(const CatalogueDetailData &chapter, int startIndex)
{
    BaseWordHelper::initHelper(chapter, startIndex);
    // The pool and the active blank are both read from wordsList(), so they are set up after the
    // base has taken the chapter, and poolChanged() comes last so that listeners find both ready.
    m_shuffledWords = generateShuffledWordsList();
    auto *settings = settingsController();
    darkMode = settings->isDarkMode;
    settings->loaded().then(this, [this, settings]() {
        if (settings)
            darkMode = settings->isDarkMode;
    });
    activeSpace();
    emit poolChanged();
}

SelectSpaceWordsEntity *SelectedWordsToSpaceHelper::at(int position) const
{
    const auto &words = wordsList();
    if (position < 0 || position >= words.size())
        return nullptr;
    return static_cast<SelectSpaceWordsEntity *>(words[position]);
}

void SelectedWordsToSpaceHelper::onCurrentIndexChanged()
{
    m_shuffledWords = generateShuffledWordsList();
    activeSpace();
    emit poolChanged();
}

void SelectedWordsToSpaceHelper::resetWordStatus()
{
    for (int i = 0; i < wordsList().size(); ++i) {
        if (at(i)->spaceStatus() == SpaceStatus::select)
            at(i)->spaceStatus = SpaceStatus::normal;
    }
}

void SelectedWordsToSpaceHelper::activeSpace()
{
    resetWordStatus();
    for (int i = 0; i < wordsList().size(); ++i) {
        // In a sentence without blanks nothing gets marked; activeBlank() then returns null and a
        // tap is not judged.
        if (at(i)->isSpace) {
            at(i)->spaceStatus = SpaceStatus::select;
            return;
        }
    }
}

QList<SelectSpaceWordsEntity *> SelectedWordsToSpaceHelper::generateShuffledWordsList() const
{
    QList<SelectSpaceWordsEntity *> pool;
    for (int i = 0; i < wordsList().size(); ++i) {
        auto *entity = at(i);
        // Blanks already answered right are left out, so a sentence entered again offers tiles
        // just for its open blanks.
        if (entity->isSpace && !isPunctuation(entity->answer().trimmed()) &&
            entity->spaceResult() != SpaceResult::right)
            pool.append(entity);
    }
    std::mt19937 random(shuffleSeed() ? *shuffleSeed() : std::random_device{}());
    std::shuffle(pool.begin(), pool.end(), random);
    return pool;
}

SelectSpaceWordsEntity *SelectedWordsToSpaceHelper::activeBlank() const
{
    for (int i = 0; i < wordsList().size(); ++i) {
        if (at(i)->spaceStatus() == SpaceStatus::select)
            return at(i);
    }
    return nullptr;
}

void SelectedWordsToSpaceHelper::tapTile(SelectSpaceWordsEntity *tile)
{
    for (auto *entry : m_shuffledWords) {
        if (entry->shuffledStatus() == ShuffledWordsStatus::select)
            entry->shuffledStatus = ShuffledWordsStatus::normal;
    }
    tile->shuffledStatus = ShuffledWordsStatus::select;
    judgeSelectedWords(&tile->word);
}

void SelectedWordsToSpaceHelper::judgeSelectedWords(const TextList *word)
{
    auto *blank = activeBlank();
    if (!blank)
        return;
    blank->setSelectedWords(word);
    // After a wrong word the blank stays active and the tile stays in the pool, still marked,
    // until the next tap moves the mark.
    if (blank->spaceResult() != SpaceResult::right)
        return;
    for (int i = 0; i < m_shuffledWords.size(); ++i) {
        // The tile is found by the address of its word, not by its text. If two blanks both read
        // "the" and the second one's tile fills the first, that tile goes and the other one, with
        // the same text, stays for the second blank.
        if (&m_shuffledWords[i]->word == word) {
            m_shuffledWords[i]->shuffledStatus = ShuffledWordsStatus::normal;
            m_shuffledWords.removeAt(i);
            break;
        }
    }
    emit poolChanged();
    autoToNextSpace(blank);
}

void SelectedWordsToSpaceHelper::autoToNextSpace(SelectSpaceWordsEntity *blank)
{
    const auto &words = wordsList();
    const int from = int(words.indexOf(blank));
    // A blank that is not in the current sentence gives -1, and the test on `from` then skips the
    // whole search.
    for (int i = from + 1; from >= 0 && i < words.size(); ++i) {
        if (at(i)->isSpace) {
            resetWordStatus();
            at(i)->spaceStatus = SpaceStatus::select;
            return;
        }
    }
    for (int i = 0; i < words.size(); ++i) {
        if (at(i)->isSpace && at(i)->spaceResult() != SpaceResult::right)
            return;
    }
    playConfettiIfNeeded();
    if (!isPlaying())
        turnLaterIfUnchanged(false);
}

void SelectedWordsToSpaceHelper::playConfettiIfNeeded()
{
    bool anyBlank = false;
    for (int i = 0; i < wordsList().size(); ++i) {
        if (!at(i)->isSpace)
            continue;
        anyBlank = true;
        if (at(i)->spaceResult() != SpaceResult::right)
            return;
    }
    if (anyBlank)
        emit confetti();
}

bool SelectedWordsToSpaceHelper::canToNext() const
{
    int blanks = 0;
    int right = 0;
    for (int i = 0; i < wordsList().size(); ++i) {
        blanks += at(i)->isSpace ? 1 : 0;
        right += at(i)->spaceResult() == SpaceResult::right ? 1 : 0;
    }
    // A sentence without blanks compares 0 with 0 and so counts as done.
    return blanks == right;
}

} // namespace reader
