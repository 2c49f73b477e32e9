/*
 * Creates the engine that fits the exercise kind and stands between it and the sentence pager. An
 * engine's wish to turn arrives in helperListener, leaves as a page request, and comes back
 * through onPageChanged once the pager has settled; only then does the engine's index move. The
 * kind also decides which settings rows are offered. Closing detaches the listener before the
 * engine is cleaned.
 */
#include "ExercisePageController.h"

#include "helpers/SelectedWordsToSpaceHelper.h"
#include "helpers/TypingWordsHelper.h"

namespace reader {

QString exercisePageTitle(ExercisePageType type)
{
    switch (type) {
    case ExercisePageType::onlineDictation: return QStringLiteral("键盘填词");
    case ExercisePageType::wordToSpace: return QStringLiteral("选词填空");
    case ExercisePageType::offlineDictation: return QStringLiteral("纸笔听写");
    case ExercisePageType::inputWordsToSpace: return QStringLiteral("在线听写");
    }
    return {};
}

QString enumText(ExercisePageType type)
{
    // Indexed by the enum's value, so the names must stay in declaration order.
    static const char *const names[] = {"onlineDictation", "wordToSpace", "offlineDictation", "inputWordsToSpace"};
    return QStringLiteral("ExercisePageType.") + QLatin1String(names[int(type)]);
}

ExercisePageController::ExercisePageController(CatalogueDetailData chapter, ExercisePageType type, int startIndex,
                                               QObject *parent)
    : core::BaseController(parent), m_chapter(std::move(chapter)), m_type(type), m_startIndex(startIndex)
{
}

void ExercisePageController::onInit()
{
    core::BaseController::onInit();
    switch (m_type) {
    case ExercisePageType::onlineDictation: m_helper = new WordsOnlineDictationHelper(this); break;
    case ExercisePageType::wordToSpace: m_helper = new SelectedWordsToSpaceHelper(this); break;
    case ExercisePageType::offlineDictation: m_helper = new OfflineDictationHelper(this); break;
    case ExercisePageType::inputWordsToSpace: m_helper = new KeyboardInputWordsHelper(this); break;
    }
    // The listener is in place before initHelper, which already selects a sentence and starts its
    // voice.
    m_listenerId = m_helper->addListener([this](WordHelperActions action, int index) { helperListener(action, index); });
    // initialPage() lifts a negative start to 0 and initHelper limits the upper end, so a start of
    // 12 in a chapter of 10 sentences opens sentence 9.
    m_helper->initHelper(m_chapter, initialPage());
}

core::Future<void> ExercisePageController::loadData()
{
    // The chapter came in through the constructor, so there is nothing to fetch and the page can
    // show its content at once.
    showSuccess();
    return core::Future<void>::resolved();
}

int ExercisePageController::sentenceTotal() const
{
    return m_chapter.sentenceDtoList ? int(m_chapter.sentenceDtoList->size()) : 0;
}

void ExercisePageController::helperListener(WordHelperActions action, int index)
{
    // With 5 sentences, a next step from index 3 asks for page 4 and one from index 4 is dropped.
    // An empty chapter drops every request.
    int target = 0;
    if (action == WordHelperActions::toPreSentence) {
        if (index < 1)
            return;
        target = index - 1;
    } else {
        if (index < 0 || index >= sentenceTotal() - 1)
            return;
        target = index + 1;
    }
    emit pageRequested(target);
}

void ExercisePageController::onPageChanged(int page)
{
    // The engine moves first, so whoever reacts to the update reads the new sentence's state.
    if (m_helper)
        m_helper->setCurrentIndex(page);
    update();
}

ExercisePageController::SheetRows ExercisePageController::sheetRows() const
{
    // The values follow the field order of SheetRows: auto-next, dark mode, images, interval,
    // repeats.
    if (m_type == ExercisePageType::offlineDictation)
        return {true, false, true, true, true};
    return {false, true, false, false, false};
}

void ExercisePageController::darkModeChanged()
{
    // The engine's darkMode is a live copy of the stored setting, and the page watches the copy.
    // Offline dictation has no such row and is left alone.
    if (m_helper && m_type != ExercisePageType::offlineDictation)
        m_helper->darkMode = m_helper->isDarkMode();
}

void ExercisePageController::onClose()
{
    if (m_helper) {
        m_helper->removeListener(m_listenerId);
        m_helper->clean();
    }
    core::BaseController::onClose();
}

} // namespace reader
